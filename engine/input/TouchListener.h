#pragma once
#include <vector>

namespace Orvane
{
class Touch;

// Told by the TouchManager with the touches that began, ended or moved since the last frame.
// The touches belong to the manager's pool and are only valid during the call.
class TouchListener
{
public:
    virtual void on_touches_began(std::vector<Touch*>& touches) { (void)touches; }
    virtual void on_touches_ended(std::vector<Touch*>& touches) { (void)touches; }
    virtual void on_touches_moved(std::vector<Touch*>& touches) { (void)touches; }

protected:
    // Listeners are never deleted through this interface.
    ~TouchListener() = default;
};
} // namespace Orvane
