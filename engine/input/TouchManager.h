#pragma once
#include <cstddef>
#include <list>
#include <vector>

namespace Orvane
{
class Touch;
class TouchListener;

// The touch-screen device. The desktop event pump feeds it nothing, so on this platform its listeners are never
// told; it still keeps its listener list, is updated and reset with the rest of the input. A platform with touch
// input reports through touch_began, touch_moved and touch_ended. Owns every touch point (active or pooled);
// listeners are not owned. Created and owned by Input; reached through TouchManager::instance.
class TouchManager
{
public:
    static TouchManager* instance;

    TouchManager();
    virtual ~TouchManager();

    // Tells began, then ended (whose touches then go back to the pool), then moved, each to every listener.
    virtual void update();
    // Every touch back to the pool; listeners are not told.
    void reset();

    // A listener removed while the listeners are being told is not called again and is compacted away after the
    // current call list; one added then is first told in the next list.
    void add_listener(TouchListener* listener);
    void remove_listener(TouchListener* listener);

    // Platform entry points. The returned touch stays valid until the update after touch_ended.
    Touch* touch_began(float x, float y);
    void touch_moved(Touch* touch, float x, float y);
    void touch_ended(Touch* touch);

    const std::vector<TouchListener*>& get_listeners() const { return listeners; }
    const std::vector<Touch*>& get_active_touches() const { return active_touches; }
    std::size_t get_pool_size() const { return touch_pool.size(); }

private:
    using Notify = void (TouchListener::*)(std::vector<Touch*>&);
    void tell_listeners(Notify notify, std::vector<Touch*>& touches);
    void merge();

    std::vector<Touch*> active_touches;
    std::list<Touch*> touch_pool;
    std::vector<TouchListener*> listeners; // an entry is nullptr once removed during dispatch
    std::vector<TouchListener*> pending_adds;
    std::vector<Touch*> began;
    std::vector<Touch*> ended;
    std::vector<Touch*> moved;
    bool dispatching = false;
    bool has_empty_entries = false;
};
} // namespace Orvane
