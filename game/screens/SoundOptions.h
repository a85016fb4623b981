#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class CheckBox;
class ImageButtonGamePadButton;
class SliderBar;

// The main menu's sound settings: "Sound" (all sound on or off), "Ambient Only" (a run plays ambient sound instead
// of music) and the music and effects volumes. Every change reaches the settings and the sound manager at once:
// the sliders set the volumes while they move and the effects slider plays a sample effect. The window never
// writes config.ini; the main menu does whenever its Sound page is left. The boxes and sliders are set from the
// settings only when the window is built. The window stays where it was built (moving it moves no child) and
// takes every key offered to it. In pad mode `pad_glyph` shows the Y glyph, but it has no place and no action, so
// it is built and never drawn. Owns every child.
class SoundOptions : public BaseMenu
{
public:
    // Rows of the pad focus.
    static constexpr int ROW_SOUND = 0;
    static constexpr int ROW_AMBIENT = 1;
    static constexpr int ROW_MUSIC = 2;
    static constexpr int ROW_EFFECTS = 3;
    // A pad step moves a slider by this share of its range, in per cent.
    static constexpr float PAD_STEP = 5.0f;

    SoundOptions(const Orvane::Vector2<float>& at, float window_depth);
    ~SoundOptions() override;
    SoundOptions(const SoundOptions&) = delete;
    SoundOptions& operator=(const SoundOptions&) = delete;

    void set_visible(bool value) override;
    void draw() override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // Every key counts as used.
    bool on_key_input() override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    // The window stays where it was built.
    void on_moved(const Orvane::Vector2<float>& delta) override;

    // Clamped to the four rows; the focused row's label turns yellow.
    void set_focus(int row);
    // One pad step of the focused slider; nothing on the two box rows.
    void raise_volume();
    void lower_volume();
    // Off stops every sound; on plays the toggle sound and the menu music again.
    void toggle_sound();
    void toggle_ambient();
    // The effects volume from its slider, and a sample effect unless one still plays.
    void apply_fx_volume();
    void apply_music_volume();

    Orvane::Sprite* panel = nullptr;
    CheckBox* sound_box = nullptr;
    CheckBox* ambient_box = nullptr;
    SliderBar* music_slider = nullptr;
    SliderBar* fx_slider = nullptr;
    Orvane::Font* sound_label = nullptr;
    Orvane::Font* ambient_label = nullptr;
    Orvane::Font* music_label = nullptr;
    Orvane::Font* fx_label = nullptr;
    ImageButtonGamePadButton* pad_glyph = nullptr;
    int focus = ROW_SOUND;

private:
    void layout();
    void step_volume(float per_cent);
};

// The slider's value as a share of its range, 0 to 1.
float slider_fraction(float value, float minimum, float maximum);
// The value one pad step (per_cent of the range, signed) further, kept within the range.
float slider_step(float value, float minimum, float maximum, float per_cent);
} // namespace Murkhollow
