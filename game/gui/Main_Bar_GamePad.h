#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/Main_Bar.h"

#include <vector>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class AbilitySlot;
class ImageButtonGamePadButton;

// The main bar of the game-pad layout. It keeps everything of Main_Bar but four things: both action containers
// always look selected (the pad fires each with its own button); the pad's glyphs stand beside the containers, the
// opener and an inventory icon; the abilities come from the general menu's chooser (AbilityMenu_Gamepad), which
// the bar borrows; and they are picked from a list of rows that slides in from the left edge of the screen while
// CHOOSE ABILITY is held, browsed with the d-pad or the sticks. Each step selects the ability under the cursor, so
// the player sees the row and its target marker move together. The list does not wrap.
//
// The glyphs show the bindings as they were when the bar was built. Owns its glyphs, the inventory icon and the
// list's rows; the chooser belongs to the general menu and must outlive the bar, which only clears its pointer
// (Main_Bar::ability_menu) when it goes.
class Main_Bar_GamePad : public Main_Bar
{
public:
    static constexpr float SELECTED_ROW_WIDTH = 400.0f;
    static constexpr float ROW_WIDTH = 350.0f;
    static constexpr float ROW_GAP = 10.0f;
    static constexpr float SLIDE_IN_MS = 150.0f;
    static constexpr float SLIDE_MS = 100.0f;
    static constexpr float CONTAINER_GAP = 20.0f;

    // GameScreen passes the visible screen rectangle, its general menu's chooser (not owned) and the depth 0.25.
    Main_Bar_GamePad(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& bar_size, AbilityMenu* chooser,
                     float depth_value);
    ~Main_Bar_GamePad() override;
    Main_Bar_GamePad(const Main_Bar_GamePad&) = delete;
    Main_Bar_GamePad& operator=(const Main_Bar_GamePad&) = delete;

    // Lays the rows out again, the selected ability's row 400 wide and centred on the screen's middle, and slides
    // them there: in from the left edge when the list was closed, from where they are otherwise.
    void open_ability_selection();
    // The rows stay where they are but are no longer drawn.
    void close_ability_selection();

    // The bar's parts and glyphs, then the open list's rows that are on the screen; not the chooser.
    void draw() override;
    void set_depth(float value) override;
    // Mouse presses and releases do nothing in this layout.
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // While the list is open every press is taken: up and left step back, down and right forward.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool holds_pad_focus(Orvane::GamePad* pad) override;
    // An open list takes the pad's frame.
    bool on_pad_update(Orvane::GamePad* pad) override;
    void on_screen_resize(int width, int height) override;
    // Both containers look selected; by_user plays no part, and nothing is said or played.
    void select_action(int index, bool by_user) override;
    // One row on or back (not past the ends, where the same ability is chosen again), selected at once, with the
    // ability action, the list re-laid and the pad's target re-aimed. Nothing with an empty list.
    void select_next_ability() override;
    void select_previous_ability() override;
    void close_selection() override;
    bool is_selection_open() const override;

    ImageButtonGamePadButton* weapon_glyph = nullptr;  // owned
    ImageButtonGamePadButton* ability_glyph = nullptr; // owned
    ImageButtonGamePadButton* choose_glyph = nullptr;  // owned
    bool list_open = false;
    std::vector<AbilitySlot*> list_rows;                 // owned; one per chooser row ever shown
    ImageButtonGamePadButton* inventory_glyph = nullptr; // owned
    Orvane::Sprite* inventory_icon = nullptr;            // owned
    bool reset_cursor_on_open = true;

private:
    // The chooser's cursor has moved: its ability is chosen and shown.
    void after_browse_step();
};
} // namespace Murkhollow
