#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

namespace Orvane
{
// An overlay drawn over every screen (the game's storage icon and achievement pop-up). The application updates
// it every frame while its controller is enabled and draws it after the screens; the AnimationManager never
// sees it. Whoever creates a component appends it to Application::components; the application releases what is
// left in the list at shut-down.
class ApplicationDrawableComponent : public Reference, public AnimationController
{
public:
    ApplicationDrawableComponent()
    {
        auto_register = false;
        screen_bound = false;
    }

    // Called once, when the main loop starts.
    virtual void initialize() = 0;
    virtual void draw() {}
    virtual void on_resolution_changed() {}
};
} // namespace Orvane
