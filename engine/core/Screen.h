#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
// A named screen of the game (splash, main menu, the in-game screen ...), owned by the ScreenManager and found
// by its name. While it is current its controller is enabled, so the AnimationManager updates it every frame.
// Its layers of scenes come with the scene classes; a screen without scenes draws nothing.
class Screen : public Reference, public AnimationController
{
public:
    explicit Screen(const std::string& name);
    ~Screen() override;

    // Game screens build their contents, then call the base, which enables the per-frame update.
    virtual bool enter();
    virtual void shutdown();
    virtual void draw();
    virtual void on_resolution_changed(int width, int height);
};
} // namespace Orvane
