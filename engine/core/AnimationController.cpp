/*
 * Keeps a controller's enabled flag and its place in the AnimationManager's lists in step, and
 * does nothing per frame unless a subclass overrides update.
 */
#include "engine/core/AnimationController.h"
#include "engine/core/AnimationManager.h"

namespace Orvane
{
AnimationController::AnimationController() = default;

AnimationController::~AnimationController()
{
    if (AnimationManager::instance)
        AnimationManager::instance->forget(this);
}

void AnimationController::set_enabled(bool on)
{
    if (auto_register && on != enabled && AnimationManager::instance)
    {
        if (on)
            AnimationManager::instance->add(this);
        else
            AnimationManager::instance->remove(this);
    }
    // Written last, because the test above needs the old value.
    enabled = on;
}

void AnimationController::update(float&)
{
}
} // namespace Orvane
