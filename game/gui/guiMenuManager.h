#pragma once
#include "engine/core/Reference.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
class BaseMenu;

// The registry of the in-game screen's menus and the router of its input to them: menus are kept front to back,
// get their depths from that order (0.16 at the front towards 0.23), and the front-most menu hit by an event gets
// it while the others learn that they were not hit. One exists while the in-game screen is entered, reached
// through guiMenuManager::instance. The menus are not owned: the manager listens to each, and one released while
// registered leaves the list. A handler may re-order the menus, or release one, while a route runs: every route
// walks the menus as they stood when it began, skipping those released meanwhile.
class guiMenuManager : public Orvane::Reference
{
public:
    static guiMenuManager* instance;

    guiMenuManager();
    ~guiMenuManager() override;
    guiMenuManager(const guiMenuManager&) = delete;
    guiMenuManager& operator=(const guiMenuManager&) = delete;

    // A released menu leaves the list.
    void unlink(Orvane::Reference* other) override;

    // Appends; the menu keeps the depth its creator gave it until the first re-ordering.
    void add_menu(BaseMenu* menu);
    // Both re-assign every depth; nothing for a menu that is not registered.
    void bring_to_front(BaseMenu* menu);
    void send_to_back(BaseMenu* menu);

    // Each returns whether a menu took the event.
    bool route_mouse_down(const Orvane::Vector2<float>& at);
    bool route_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at);
    bool route_mouse_up(const Orvane::Vector2<float>& at);
    bool route_key_input();
    bool route_pad_button_pressed(Orvane::GamePad* pad);
    bool route_pad_update(Orvane::GamePad* pad);
    void broadcast_screen_resize(int width, int height);

    // (low, high): the depth band of the front-most dialog or menu, which game-pad glyph buttons must lie in.
    Orvane::Vector2<float> get_dialog_depth_range();

    const std::vector<BaseMenu*>& get_menus() const { return menus; }

private:
    void reassign_depths();
    // The menus as they stand, for a route to walk while its handlers may change the list.
    std::vector<BaseMenu*> snapshot() const { return menus; }
    bool is_registered(const BaseMenu* menu) const;

    std::vector<BaseMenu*> menus; // front first
};
} // namespace Murkhollow
