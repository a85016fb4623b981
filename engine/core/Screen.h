#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

#include <string>
#include <vector>

namespace Orvane
{
class Scene2d;

// A named screen of the game (splash, main menu, the in-game screen ...), owned by the ScreenManager and found
// by its name. While it is current its controller is enabled, so the AnimationManager updates it every frame.
// It draws itself through its scenes, layers kept larger layer first; the screen owns them from add_scene until
// its shutdown, and a scene released by someone else leaves the list by itself.
class Screen : public Reference, public AnimationController
{
public:
    explicit Screen(const std::string& name);
    ~Screen() override;

    // Forgets a scene that was released.
    void unlink(Reference* released) override;
    // Game screens build their contents, then call the base, which enables the per-frame update.
    virtual bool enter();
    // Releases the scenes and stops the per-frame update.
    virtual void shutdown();
    virtual void draw();
    virtual void on_resolution_changed(int width, int height);

    // Takes ownership; a scene already listed is ignored. Equal layers keep their adding order.
    void add_scene(Scene2d* scene);
    void release_scenes();
    // The two halves of draw for screens that draw in their own way.
    void begin_draw();
    void end_draw();

    const std::vector<Scene2d*>& get_scenes() const { return scenes; }

protected:
    std::vector<Scene2d*> scenes;
};
} // namespace Orvane
