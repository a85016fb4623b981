#include "engine/graphics/AnimHelper.h"
#include "engine/core/Object2d.h"

namespace Orvane
{
AnimHelper::AnimHelper()
{
    name = "AnimHelper";
}

AnimHelper::~AnimHelper()
{
    // The target must not keep telling a helper that is gone.
    unlink_target();
}

void AnimHelper::unlink(Reference* other)
{
    if (other != nullptr && other == target)
    {
        target = nullptr;
        set_enabled(false);
    }
    Reference::unlink(other);
}

void AnimHelper::update(float&)
{
}

void AnimHelper::add_callback(const cb::Callback1<void, Object2d*>& callback)
{
    callbacks.push_back(callback);
}

void AnimHelper::call_callbacks()
{
    // A callback may add callbacks; walk by index over the count taken now.
    const size_t count = callbacks.size();
    for (size_t i = 0; i < count && i < callbacks.size(); ++i)
    {
        cb::Callback1<void, Object2d*> callback = callbacks[i];
        callback(target);
    }
}

void AnimHelper::unlink_target()
{
    if (target == nullptr)
        return;
    Object2d* old = target;
    old->unlink(this);
    unlink(old);
}

void AnimHelper::link_target(Object2d* new_target)
{
    target = new_target;
    if (target == nullptr)
        return;
    target->add_listener(this);
    add_listener(target);
}
} // namespace Orvane
