#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/ImageButtonGamePadButton.h"

#include <vector>

namespace Orvane
{
class Font;
class GamePad;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class CheckBox;
class SliderBar;

// The main menu's controls window when the game is played with a pad: a "Vibration" box, a "Vibration Strength"
// slider and one row per remappable pad action (the glyph of its button, the action's name before it). The d-pad
// or left stick walks the rows (0 vibration, 1 strength, 2 to 9 the bindings, wrapping), left and right move the
// strength in tenths of its range, A flips the box or makes a binding row wait for a button, Y restores the
// defaults. While a row waits, the next of A, B, X, Y, the shoulders and the triggers goes to it and is swapped
// with the row that had it; any other input shows "USE_DIFFERENT_BUTTON" and keeps waiting, and B and Y are
// bindings, not Close and Reset (the owner must not take B while is_idle is false). The Y glyph of Reset stops
// reacting to Y while a row waits and reacts again once the wait ends.
// Bindings, vibration and strength reach ConfigManager at once; config.ini is written when a shown window hides,
// and only then (hiding a hidden window writes nothing). A strength step and switching vibration on give the bound
// pad a short test rumble when the game is in pad mode with vibration on.
// The pointer only closes the window through its close button; the keyboard does nothing here.
// Owns its frame, box, slider, labels, Reset button and binding rows.
class GamePadOptions : public BaseMenu
{
public:
    // One binding row: the glyph of `button` and, right-aligned before it, the name of the action bound to that
    // button. The owner does everything: the glyph's own reaction to the pad is off and it is never highlighted.
    class GamePadBinds : public ImageButtonGamePadButton
    {
    public:
        int button = Orvane::PadButton_A; // PadButton
        int action = 0;                   // GamepadAction
    };

    static constexpr int FOCUS_VIBRATION = 0;
    static constexpr int FOCUS_STRENGTH = 1;
    static constexpr int FOCUS_FIRST_BIND = 2;
    static constexpr int BIND_COUNT = 8;
    static constexpr float MIN_STRENGTH = 0.2f;
    static constexpr float MAX_STRENGTH = 1.0f;
    // Test rumbles: a strength step at half the strength, switching vibration on at the strength.
    static constexpr float STEP_RUMBLE_MS = 400.0f;
    static constexpr float SWITCH_ON_RUMBLE_MS = 300.0f;

    // Centred on `at`; the box, slider and rows show the settings in use (the defaults without ConfigManager).
    explicit GamePadOptions(const Orvane::Vector2<float>& at);
    ~GamePadOptions() override;
    GamePadOptions(const GamePadOptions&) = delete;
    GamePadOptions& operator=(const GamePadOptions&) = delete;

    // Focus on row 0 and the wait ended, both ways; a shown window that hides writes config.ini.
    void set_visible(bool value) override;
    void show(bool value, bool animate) override;
    void draw() override;
    void set_depth(float value) override;
    // Always true. Buttons count in the frame they are let go, stick directions in the frame they are pushed.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    // False while a binding row waits for a button.
    bool is_idle() const { return !waiting_for_button; }

    // The rows from ConfigManager's bindings (after restoring the default bindings when `reset`); ends a wait.
    void build_binds(bool reset);
    void layout();
    // Wraps: below 0 is the last binding row, past it row 0. The focused label turns yellow.
    void set_focus(int row);
    void activate_focused();
    // Row indexes count the binding rows from 0.
    void begin_rebind(int row);
    void show_use_different_button(int row);
    // Swaps: the row that had `button` takes the row's old one. Ends the wait.
    void rebind(int row, int button);
    // On the strength row only, one tenth of the range up or down, clamped, with a test rumble.
    void raise_strength();
    void lower_strength();
    void apply_strength();
    void toggle_vibration();
    // Vibration on, strength 1, the default bindings; written only when the window hides.
    void reset_defaults();
    // The rows, the box and the slider to ConfigManager, then config.ini.
    void commit();

    Orvane::Sprite* panel = nullptr;
    ImageButtonGamePadButton* reset_button = nullptr;
    SliderBar* strength_slider = nullptr;
    Orvane::Font* strength_label = nullptr;
    CheckBox* vibration_box = nullptr;
    Orvane::Font* vibration_label = nullptr;
    int focus = FOCUS_VIBRATION;
    std::vector<GamePadBinds*> binds;
    bool waiting_for_button = false;

private:
    void step_strength(float percent);
    void test_rumble(float strength, float duration_ms) const;
    // Ends a wait: the Y glyph reacts to Y again.
    void end_wait();
    void set_bind_label(GamePadBinds* row, const std::string& text, const Orvane::Color& color);
};
} // namespace Murkhollow
