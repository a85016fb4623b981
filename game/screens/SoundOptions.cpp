/*
 * Builds the sound settings window from a layout file and turns pointer and pad input into changes
 * of the settings. Mouse drags and pad steps both change a slider's value, then go through
 * apply_music_volume or apply_fx_volume, which store it as a 0 to 1 share and have the settings
 * apply it. The two boxes write their flags straight to the settings. The constructor must run
 * layout() before anything else, since the input, focus and draw methods use the children without
 * null checks.
 */
#include "game/screens/SoundOptions.h"
#include "game/screens/GamepadMode.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/CheckBox.h"
#include "game/play/Profile.h"
#include "game/screens/SliderBar.h"

#include <algorithm>
#include <string>

namespace Murkhollow
{
namespace
{
const Orvane::Color SOUND_OPTIONS_WHITE(255, 255, 255, 255);
const Orvane::Color FOCUS_YELLOW(255, 255, 0, 255);
constexpr float CHILDREN_IN_FRONT = 0.00001f;
constexpr float SLIDER_MIN = 0.0f;
constexpr float SLIDER_MAX = 100.0f;
constexpr const char* SECTION = "Main_Menu";
constexpr const char* SOUND_OPTIONS_LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* COMPACT_LAYOUT_FILE = "gui/menu_positions_compact.gui";
constexpr const char* TOGGLE_SOUND = "checkbox_toggle";
constexpr const char* MENU_MUSIC = "main_menu_sounds";
constexpr const char* SAMPLE_EFFECT = "ingame_chest_open";

std::string key(const char* name)
{
    return Orvane::format_string("%s:%s", SECTION, name);
}

Orvane::Font* make_label(const std::string& text)
{
    auto* label = new Orvane::Font(ui_font_name(), ui_font_size());
    label->set_text(translated(text));
    label->set_scale(1.0f);
    label->refresh_layout();
    return label;
}

// The settings hold volumes as 0 to 1 while the slider runs from 0 to 100, so a volume of 0.4 puts
// the slider at 40. on_changed comes last because the knob is placed from the value.
void set_slider(SliderBar* slider, float volume)
{
    slider->min = SLIDER_MIN;
    slider->max = SLIDER_MAX;
    slider->value = std::clamp(volume * 100.0f, SLIDER_MIN, SLIDER_MAX);
    slider->on_changed();
}
} // namespace

float slider_fraction(float value, float minimum, float maximum)
{
    // An empty range has no share to compute; returning 0 avoids a division by zero. Otherwise 25
    // in a range of 0 to 100 gives 0.25.
    if (maximum == minimum)
        return 0.0f;
    return std::clamp(((value - minimum) * 100.0f / (maximum - minimum)) / 100.0f, 0.0f, 1.0f);
}

float slider_step(float value, float minimum, float maximum, float per_cent)
{
    if (maximum == minimum)
        return minimum;
    // The step is added in per cent of the range, not in value units. With a range of 0 to 100, 50
    // stepped by 5 becomes 55, and 98 would become 103 but is held at 100.
    const float p = (value - minimum) * 100.0f / (maximum - minimum);
    const float stepped = ((p + per_cent) / 100.0f) * (maximum - minimum) + minimum;
    // The bounds are ordered first because std::clamp requires the lower one first, which a
    // reversed range would not give.
    return std::clamp(stepped, std::min(minimum, maximum), std::max(minimum, maximum));
}

SoundOptions::SoundOptions(const Orvane::Vector2<float>& at, float window_depth)
    : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    // Position and depth must be set before layout(), which derives every child's place and depth
    // from them.
    position = at;
    depth = window_depth;
    panel = new Orvane::Sprite("main_menu", "sub_menu");
    panel->position = position;
    panel->depth = depth;
    layout();
    if (close_button != nullptr)
        close_button->set_button_depth(depth - CHILDREN_IN_FRONT);
    focus = ROW_SOUND;
}

SoundOptions::~SoundOptions()
{
    // The close button is not in this list; the children here are the ones this class creates
    // itself.
    for (Orvane::Object2d* child :
         std::initializer_list<Orvane::Object2d*>{panel, sound_box, ambient_box, music_slider, fx_slider, sound_label,
                                                  ambient_label, music_label, fx_label, pad_glyph})
        child->release();
}

void SoundOptions::layout()
{
    const std::string root =
        Orvane::ResourceManager::instance ? Orvane::ResourceManager::instance->get_root_folder() : std::string();
    // The compact interface reads its own layout file, with the same keys in the same section.
    const Orvane::INI_Reader* ini = GlobalIniReader::get(
        Orvane::join_path(root, ConfigManager::compact_interface() ? COMPACT_LAYOUT_FILE : SOUND_OPTIONS_LAYOUT_FILE));
    const Orvane::Vector2<float> none(0.0f, 0.0f);
    // Offsets are relative to the window's position. Without a layout file, or for a key that
    // falls back to the default, the child sits exactly at the window's position.
    auto offset = [&](const char* name) { return ini ? ini->get_vector2(key(name), none) : none; };
    const float child_depth = depth - CHILDREN_IN_FRONT;
    const ConfigManager* config = ConfigManager::instance;

    const std::string box_image = ini ? ini->get_string(key("OptionsSoundCheckBox_Image")) : std::string();
    const std::string mark_image = ini ? ini->get_string(key("OptionsSoundCheckBox_ImageCheck")) : std::string();
    sound_box = new CheckBox("main_menu", box_image, mark_image);
    sound_box->position = position + offset("OptionsSoundCheckBox_Pos");
    sound_box->depth = child_depth;
    // Without settings the window shows sound as on, ambient only as off and both volumes at 0.
    sound_box->set_checked(config == nullptr || config->play_sounds);
    ambient_box = new CheckBox("main_menu", box_image, mark_image);
    ambient_box->position = position + offset("OptionsAmbientCheckBox_Pos");
    ambient_box->depth = child_depth;
    ambient_box->set_checked(config != nullptr && config->ambient_snd_only);

    music_slider = new SliderBar("main_menu", "volume_bar", "volume_btn");
    music_slider->position = position + offset("OptionsSoundMusic_Pos");
    music_slider->depth = child_depth;
    set_slider(music_slider, config ? config->music_vol : 0.0f);
    fx_slider = new SliderBar("main_menu", "volume_bar", "volume_btn");
    fx_slider->position = position + offset("OptionsSoundFx_Pos");
    fx_slider->depth = child_depth;
    set_slider(fx_slider, config ? config->fx_vol : 0.0f);

    add_close_button("main_menu", "close_volume_btn", "close_volume_btn_over", offset("OptionsSoundCloseBtn_Pos"));

    struct Placed
    {
        // A reference to the member pointer, so that the loop below fills sound_label and the
        // other label fields themselves, not copies of them.
        Orvane::Font*& label;
        const char* text;
        const char* key_name;
    };
    for (const Placed& placed : {Placed{sound_label, "Sound", "OptionsSound_SoundLBL_Pos"},
                                 Placed{ambient_label, "Ambient Only", "OptionsSound_AmbientLBL_Pos"},
                                 Placed{music_label, "Music", "OptionsSound_MusicLBL_Pos"},
                                 // The layout key is spelled so in the layout files.
                                 Placed{fx_label, "Effects", "OptionsSound_EffecsLBL_Pos"}})
    {
        placed.label = make_label(placed.text);
        placed.label->position = position + offset(placed.key_name);
        placed.label->depth = child_depth;
    }

    pad_glyph = new ImageButtonGamePadButton();
    if (gamepad_mode_on())
        pad_glyph->bind_button(Orvane::PadButton_Y, false);
    pad_glyph->set_button_depth(child_depth);
    // It has no place on the panel and no action: it is never drawn, so it must not catch the pointer either.
    pad_glyph->set_visible(false);
}

void SoundOptions::draw()
{
    // While the window slides, only the close button is left out; the panel and the other children
    // are still drawn.
    if (close_button != nullptr && visible && !sliding)
        close_button->draw();
    if (!visible)
        return;
    panel->draw();
    sound_box->draw();
    ambient_box->draw();
    music_slider->draw();
    fx_slider->draw();
    fx_label->draw();
    music_label->draw();
    sound_label->draw();
    ambient_label->draw();
}

void SoundOptions::set_visible(bool value)
{
    // Runs for showing and hiding alike: the close button loses its highlight either way, so none
    // is left over from the last time, and in pad mode the focus goes back to the first row.
    BaseMenu::set_visible(value);
    if (close_button != nullptr)
        close_button->set_highlighted(false);
    if (gamepad_mode_on())
        set_focus(ROW_SOUND);
}

void SoundOptions::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
}

void SoundOptions::on_mouse_down(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_down(at);
    // Both sliders get the press, and each tests it against its own knob, so the one that was hit
    // starts dragging.
    music_slider->begin_drag(at);
    fx_slider->begin_drag(at);
}

void SoundOptions::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    music_slider->drag_to(at);
    // drag_to does nothing on a slider that is not being dragged, and the check here keeps its
    // volume from being applied as well. Plain pointer moves over the window therefore change no
    // setting.
    if (music_slider->dragging)
        apply_music_volume();
    fx_slider->drag_to(at);
    if (fx_slider->dragging)
        apply_fx_volume();
}

void SoundOptions::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    // The boxes switch on the release, not on the press. At most one of them switches, since the
    // tests are chained.
    if (sound_box->contains(at))
        toggle_sound();
    else if (ambient_box->contains(at))
        toggle_ambient();
    else if (pad_glyph->is_visible() && pad_glyph->contains(at))
        return;
    // Ending the drag applies nothing: the last move has already stored the volume.
    music_slider->end_drag(at);
    fx_slider->end_drag(at);
}

bool SoundOptions::on_key_input()
{
    return true;
}

bool SoundOptions::on_pad_button_pressed(Orvane::GamePad* pad)
{
    // The result is true on every path, so a call without a pad, or with a button that has no use
    // here, counts as handled too.
    if (pad == nullptr)
        return true;
    auto released = [pad](int button) { return pad->is_button_just_released(button); };
    // One call carries out one action at most, and the order of the tests decides which: up and
    // down come before left and right, and those before A and B. The D-pad acts when a button is
    // let go, the stick while it reads as pushed.
    if (released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        set_focus(focus - 1);
    else if (released(Orvane::PadButton_DPadDown) || pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        set_focus(focus + 1);
    else if (released(Orvane::PadButton_DPadLeft) || pad->is_left_stick_pushed(Orvane::StickDirection_Left))
        lower_volume();
    else if (released(Orvane::PadButton_DPadRight) || pad->is_left_stick_pushed(Orvane::StickDirection_Right))
        raise_volume();
    else if (released(Orvane::PadButton_A))
    {
        // A acts on the two box rows only; on a slider row it does nothing, as left and right
        // change the volume there.
        if (focus == ROW_SOUND)
            toggle_sound();
        else if (focus == ROW_AMBIENT)
            toggle_ambient();
    }
    else if (released(Orvane::PadButton_B))
    {
        set_visible(false);
        close();
    }
    return true;
}

void SoundOptions::set_focus(int row)
{
    // The focus stops at the ends and does not wrap: up on row 0 stays on 0, down on row 3 stays
    // on 3.
    focus = std::clamp(row, static_cast<int>(ROW_SOUND), static_cast<int>(ROW_EFFECTS));
    // The order must match the ROW_ constants, which index this array. All four labels are
    // recoloured on each call, so the row that lost the focus turns white again.
    Orvane::Font* labels[] = {sound_label, ambient_label, music_label, fx_label};
    for (int i = ROW_SOUND; i <= ROW_EFFECTS; ++i)
        labels[i]->color = i == focus ? FOCUS_YELLOW : SOUND_OPTIONS_WHITE;
}

void SoundOptions::raise_volume()
{
    step_volume(PAD_STEP);
}

void SoundOptions::lower_volume()
{
    step_volume(-PAD_STEP);
}

void SoundOptions::step_volume(float per_cent)
{
    // The box rows have no slider, so left and right end here without touching a setting.
    SliderBar* slider = focus == ROW_MUSIC ? music_slider : (focus == ROW_EFFECTS ? fx_slider : nullptr);
    if (slider == nullptr)
        return;
    slider->value = slider_step(slider->value, slider->min, slider->max, per_cent);
    slider->on_changed();
    if (slider == music_slider)
        apply_music_volume();
    else
        apply_fx_volume();
}

void SoundOptions::toggle_sound()
{
    // The box is switched first, and its new state is then the one value passed to the settings
    // and the sound manager.
    sound_box->set_checked(!sound_box->checked);
    const bool on = sound_box->checked;
    if (ConfigManager::instance)
        ConfigManager::instance->play_sounds = on;
    Orvane::SoundManager* sounds = Orvane::SoundManager::instance;
    // Must come before the sounds at the end, so that sound is already enabled when they are
    // requested.
    if (sounds != nullptr)
        sounds->sound_enabled = on;
    if (!on)
    {
        if (sounds != nullptr)
            sounds->stop_all();
        return;
    }
    if (GameSound::instance)
    {
        GameSound::instance->play_effect(TOGGLE_SOUND, false);
        GameSound::instance->play_music(MENU_MUSIC);
    }
}

void SoundOptions::toggle_ambient()
{
    ambient_box->set_checked(!ambient_box->checked);
    if (ConfigManager::instance)
        ConfigManager::instance->ambient_snd_only = ambient_box->checked;
}

void SoundOptions::apply_music_volume()
{
    if (ConfigManager* config = ConfigManager::instance)
    {
        // The settings take the share, not the slider's own value: 40 on the 0 to 100 slider is
        // stored as 0.4.
        config->music_vol = slider_fraction(music_slider->value, music_slider->min, music_slider->max);
        config->apply_volumes();
    }
}

void SoundOptions::apply_fx_volume()
{
    if (ConfigManager* config = ConfigManager::instance)
    {
        config->fx_vol = slider_fraction(fx_slider->value, fx_slider->min, fx_slider->max);
        // Applied before the sample is started, so that the sample is requested with the new
        // volume in force.
        config->apply_volumes();
    }
    Orvane::SoundManager* sounds = Orvane::SoundManager::instance;
    // A drag calls this on each pointer move; without the check every move would start the sample
    // again. With no sound manager to ask, the sample is requested each time.
    if (GameSound::instance && !(sounds != nullptr && sounds->is_sound_playing(SAMPLE_EFFECT)))
        GameSound::instance->play_effect(SAMPLE_EFFECT, false);
}
} // namespace Murkhollow
