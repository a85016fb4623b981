#pragma once

namespace Orvane
{
// The per-frame update interface. Anything that changes from frame to frame inherits it beside its main base;
// enabling it registers it with the AnimationManager, which then calls update every frame.
// Controllers with auto_register cleared are only flagged: their owner updates them itself.
// Controllers that must outlive a screen switch clear screen_bound after construction.
class AnimationController
{
public:
    AnimationController();
    // Leaves the manager's lists, so that no frame walks a controller that is gone.
    virtual ~AnimationController();

    // Registers on a change to enabled and unregisters on a change to disabled (with auto_register);
    // setting the value already held does nothing with the manager.
    virtual void set_enabled(bool on);
    // elapsed_ms refers to AnimationManager::elapsed_ms: the milliseconds of this frame.
    virtual void update(float& elapsed_ms);

    bool is_enabled() const { return enabled; }

    // Written directly by some owners; a controller found disabled in the update list is dropped from it.
    bool enabled = false;
    bool screen_bound = true;
    bool auto_register = true;
};
} // namespace Orvane
