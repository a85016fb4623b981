#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class CheckBox;
class ImageButton;

// The small window of play settings: six check boxes kept in ConfigManager and config.ini, and OK and CANCEL.
// OK stores the boxes, switches the corner minimap and the adventure log at once when a run is played, and writes
// the settings file; CANCEL and Escape throw the changes away, and the boxes start from the stored settings every
// time the window is shown. The keyboard only chooses between OK and CANCEL; the mouse flips the box it releases
// on; the pad walks the rows (A flips, B stores). In game-pad mode the buttons are hidden and a close button with
// the B glyph sits on the frame's right edge.
// Two owners create one: the pause menu (it draws the window and hands it input) and the main menu's Game page
// (no GameScreen there, so OK only stores and writes, and the pad's B leaves the closing to the main menu). The
// window is never registered with the menu manager and never dragged. Owns its frame and every child.
class inGameOptionsMenu : public BaseMenu
{
public:
    // The rows, top to bottom.
    enum Row : int
    {
        Row_AutoLoot = 0,
        Row_AdventureLog = 1,
        Row_ClickAttackOnly = 2,
        Row_StopWalkWhenAttacked = 3,
        Row_ShowMinimap = 4,
        Row_MinimapZoom = 5,
        Row_Count = 6,
    };
    static constexpr int BUTTON_OK = 0;
    static constexpr int BUTTON_CANCEL = 1;
    // What a checked "Minimap 2x zoom" stores, and what an unchecked one stores.
    static constexpr float ZOOMED_MINIMAP = 1.5f;
    static constexpr float PLAIN_MINIMAP = 1.0f;

    // Centred on `at`; the boxes show the stored settings.
    explicit inGameOptionsMenu(const Orvane::Vector2<float>& at);
    ~inGameOptionsMenu() override;
    inGameOptionsMenu(const inGameOptionsMenu&) = delete;
    inGameOptionsMenu& operator=(const inGameOptionsMenu&) = delete;

    // Showing focuses OK, un-highlights both buttons, reloads the boxes and, in game-pad mode, selects row 0.
    void set_visible(bool value) override;
    void draw() override;
    // Only the frame, and only while shown.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    // Never starts a drag.
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    // A left release: the close button, else OK or CANCEL, else the box under the pointer flips.
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // Left and right move the focus (clamped), Enter presses it, Escape cancels. False while hidden.
    bool on_key_input() override;
    // Up and down walk the rows (wrapping), A flips the selected row, B stores. Always true.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    // The frame follows the window; the children stay (layout_at moves everything).
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // Focus on OK (0) or CANCEL (1), clamped; the toggle sound even when the focus cannot move.
    void set_toggle(int index, bool play_sound);

    // 0 OK (store, hide, close), 1 CANCEL (hide, close); any other index only plays the sound.
    void press_button(int index);
    // The boxes to ConfigManager, the corner minimap and the adventure log when they exist, then config.ini.
    void apply_options();
    // The boxes from ConfigManager.
    void load_options();
    // Wraps: below 0 is row 5, above 5 row 0. The selected label turns yellow.
    void select_pad_row(int row);
    void toggle_pad_row();
    // The whole window centred anew on `at` (the owner's screen changed size).
    void layout_at(const Orvane::Vector2<float>& at);

    CheckBox* box(int row) const { return boxes[row]; }
    Orvane::Font* label(int row) const { return labels[row]; }

    Orvane::Sprite* panel = nullptr; // the frame
    int focus = BUTTON_OK;
    ImageButton* ok_button = nullptr;
    ImageButton* cancel_button = nullptr;
    // Box 0, label 0, ..., box 5, label 5, OK, CANCEL.
    std::vector<Orvane::Object2d*> children;
    CheckBox* boxes[Row_Count] = {};
    Orvane::Font* labels[Row_Count] = {};
    int pad_row = 0;

private:
    void build();
    // Rows and buttons on the grid around the window's position, then the frame widened for long labels.
    void place_children();
    void widen_for_labels();
    ImageButton* button(int index) const { return index == BUTTON_OK ? ok_button : cancel_button; }
};
} // namespace Murkhollow
