/*
 * Collects touch events between frames and hands them to listeners in batches. The entry points
 * change the active touches at once but only queue what happened; update then drains the began,
 * ended and moved queues in that order. Touch objects circulate between the active list and the
 * pool, so a pointer names a finger only until its end has been told.
 */
#include "engine/input/TouchManager.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

#include <algorithm>

namespace Orvane
{
TouchManager* TouchManager::instance = nullptr;

TouchManager::TouchManager()
{
    // The manager built last becomes the instance, which is why the destructor clears the pointer
    // only if it still names itself.
    instance = this;
}

TouchManager::~TouchManager()
{
    // Every touch is either active or pooled; the began/ended/moved lists only point into those.
    for (Touch* touch : active_touches)
        delete touch;
    for (Touch* touch : touch_pool)
        delete touch;
    if (instance == this)
        instance = nullptr;
}

void TouchManager::add_listener(TouchListener* listener)
{
    // The walk rereads the list's size at each step, so a listener appended directly would join
    // the list being told.
    if (dispatching)
        pending_adds.push_back(listener);
    else
        listeners.push_back(listener);
}

void TouchManager::remove_listener(TouchListener* listener)
{
    // Takes out one occurrence per call: a listener added twice is called twice and needs two
    // removals.
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found == listeners.end())
    {
        // Not yet merged: an add and a remove within the same callback cancel out.
        auto pending = std::find(pending_adds.begin(), pending_adds.end(), listener);
        if (pending != pending_adds.end())
            pending_adds.erase(pending);
        return;
    }
    // The entry is only emptied during a walk, so that the walk's indexes stay valid.
    if (dispatching)
    {
        *found = nullptr;
        has_empty_entries = true;
    }
    else
    {
        listeners.erase(found);
    }
}

Touch* TouchManager::touch_began(float x, float y)
{
    Touch* touch = nullptr;
    if (touch_pool.empty())
    {
        touch = new Touch();
    }
    else
    {
        touch = touch_pool.front();
        touch_pool.pop_front();
    }
    // A pooled touch still holds the position of its last use.
    touch->position = Vector2<float>(x, y);
    active_touches.push_back(touch);
    began.push_back(touch);
    return touch;
}

void TouchManager::touch_moved(Touch* touch, float x, float y)
{
    // The pointer is only compared, so null or a pooled touch is ignored.
    if (std::find(active_touches.begin(), active_touches.end(), touch) == active_touches.end())
        return;
    touch->position = Vector2<float>(x, y);
    // Moves to (10, 5) and then (12, 6) within one frame give one entry, and listeners read (12,
    // 6).
    if (std::find(moved.begin(), moved.end(), touch) == moved.end())
        moved.push_back(touch);
}

void TouchManager::touch_ended(Touch* touch)
{
    if (std::find(active_touches.begin(), active_touches.end(), touch) == active_touches.end())
        return;
    // A second entry would pool the touch twice, and two later fingers would share one object.
    if (std::find(ended.begin(), ended.end(), touch) == ended.end())
        ended.push_back(touch);
}

void TouchManager::tell_listeners(Notify notify, std::vector<Touch*>& touches)
{
    // By index: a callback may add (pending) or remove (emptied entry) listeners.
    for (size_t i = 0; i < listeners.size(); i++)
    {
        TouchListener* listener = listeners[i];
        if (!listener)
        {
            has_empty_entries = true;
            continue;
        }
        (listener->*notify)(touches);
    }
}

void TouchManager::merge()
{
    for (TouchListener* listener : pending_adds)
        listeners.push_back(listener);
    pending_adds.clear();
    if (has_empty_entries)
    {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
        has_empty_entries = false;
    }
}

void TouchManager::update()
{
    dispatching = true;
    has_empty_entries = false;
    if (!began.empty())
    {
        tell_listeners(&TouchListener::on_touches_began, began);
        began.clear();
    }
    // Merging between lists lets a listener added during the began calls hear of this frame's
    // ended touches.
    dispatching = false;
    merge();
    dispatching = true;

    if (!ended.empty())
    {
        tell_listeners(&TouchListener::on_touches_ended, ended);
        // Retired after the calls, so listeners still find these touches among the active ones.
        for (Touch* touch : ended)
        {
            active_touches.erase(std::remove(active_touches.begin(), active_touches.end(), touch),
                                 active_touches.end());
            touch_pool.push_back(touch);
        }
        ended.clear();
    }
    dispatching = false;
    merge();
    dispatching = true;

    if (!moved.empty())
    {
        tell_listeners(&TouchListener::on_touches_moved, moved);
        moved.clear();
    }
    dispatching = false;
    merge();
}

void TouchManager::reset()
{
    // The queues go too: an end left waiting would pool its touch again at the next update.
    began.clear();
    ended.clear();
    moved.clear();
    for (Touch* touch : active_touches)
        touch_pool.push_back(touch);
    active_touches.clear();
}
} // namespace Orvane
