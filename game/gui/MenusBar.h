#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/ImageButton.h"

#include <array>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
// The row of four picture buttons in the bottom-left corner of the mouse-and-keyboard game screen: inventory,
// journal, map and main menu. A click asks the in-game screen to toggle the button's menu (the main menu's button
// pauses the game); a button stays highlighted while its menu is open. Whether a menu is open is always read from
// the menu, so highlights follow menus opened by keys too, at least once a second. The bar never takes a key.
// With the compact interface the journal's button is left out and the others close up.
// Owns its buttons and its background; the menus belong to the screen: each button listens to its menu and
// forgets it when it goes.
class MenusBar : public BaseMenu
{
public:
    // A picture button bound to one menu.
    class MenuButton : public ImageButton
    {
    public:
        MenuButton(const std::string& image_name, const std::string& image_over_name, BaseMenu* bound_menu);
        ~MenuButton() override;
        MenuButton(const MenuButton&) = delete;
        MenuButton& operator=(const MenuButton&) = delete;

        // The menu going away is forgotten.
        void unlink(Orvane::Reference* other) override;
        bool menu_open() const;

        BaseMenu* menu = nullptr; // not owned; listened to
        bool disabled = false;    // neither placed, nor clickable, nor hover-highlighted
    };

    static constexpr int BUTTON_COUNT = 4;
    static constexpr int INVENTORY_BUTTON = 0;
    static constexpr int JOURNAL_BUTTON = 1;
    static constexpr int MAP_BUTTON = 2;
    static constexpr int MAIN_MENU_BUTTON = 3;
    static constexpr float SYNC_MS = 1000.0f;
    static constexpr float BUTTON_GAP = 15.0f;
    // Above the visible screen's bottom edge.
    static constexpr float BOTTOM_RISE = 40.0f;
    static constexpr const char* SOUND_CLICK = "ingame_menus_bar_button";

    // Binds the buttons to the run's inventory, journal, minimap and pause menu as they exist now.
    explicit MenusBar(const Orvane::Vector2<float>& at);
    ~MenusBar() override;
    MenusBar(const MenusBar&) = delete;
    MenusBar& operator=(const MenusBar&) = delete;

    // The buttons left to right from the bar's position, and the background under them.
    void layout_buttons();

    // The buttons only.
    void draw() override;
    // The background's area, which runs under the buttons.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    // A left click on a button toggles its menu.
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_mouse_away() override;
    // Re-synchronises the highlights; never takes the key.
    bool on_key_input() override;
    void on_screen_resize(int width, int height) override;
    // Re-synchronises the highlights every SYNC_MS.
    void update(float& elapsed_ms) override;

    MenuButton* get_button(int index) const { return buttons[static_cast<size_t>(index)]; }
    Orvane::Sprite* get_background() const { return background; }

    float sync_timer = 0.0f; // ms until the next re-synchronisation

private:
    // Every button highlighted exactly while its menu is open.
    void sync_highlights();

    std::array<MenuButton*, BUTTON_COUNT> buttons{}; // owned
    Orvane::Sprite* background = nullptr;            // owned; the pointer area, not drawn
};
} // namespace Murkhollow
