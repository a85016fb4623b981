/*
 * Holds the game's settings, reads them from an INI file and writes them back. Three tables tie
 * simple settings to their members, and set_defaults and read_config walk them; write_config
 * spells out its lines by hand, so a new setting needs both a table row and a write line.
 * reload_config restores the defaults and then lets the file override them, and read_config passes
 * language, viewport scaling, sound and background pausing on to the subsystems that exist at that
 * moment. Pad bindings are a list searched from the front, by action or by button, and the free
 * functions at the end build labels and button choices on it.
 */
#include "game/data/ConfigManager.h"
#include "engine/core/Application.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/PadButton.h"
#include "engine/sound/SoundManager.h"
#include "game/data/Localization.h"
#include "game/data/SafeFileWriter.h"
#include "game/data/SaveFolder.h"

#include <algorithm>
#include <cmath>

// Sections: the settings tables, defaults, reading, writing, bindings and their labels.

namespace Murkhollow
{
namespace
{
constexpr const char* CONFIG_FILE_NAME = "config.ini";
// The reader names a value by section, colon and key, so the width is asked for as "Global:width".
// write_config opens the same section with its [Global] line.
constexpr const char* SECTION = "Global:";
constexpr size_t MAX_LANGUAGE_LENGTH = 32;

// The index is shared with KEY_ACTION_LABELS and with the number in the file's "key_" lines, so
// reordering the actions would hand a player's saved keys to other actions.
constexpr int32_t DEFAULT_KEYS[KEY_ACTION_COUNT] = {87, 83, 65, 68, 80, 13, 73, 77, 81, 32, 88, 67};
const char* const KEY_ACTION_LABELS[KEY_ACTION_COUNT] = {
    "UP",           "DOWN",         "LEFT", "RIGHT",  "PICK ITEM",
    "WAIT TURN",    "INVENTORY",    "MAP",  "QUESTS", "Toggle atk/Skill",
    "Select Enemy", "Ranged Attack"};

struct DefaultBinding
{
    GamepadAction action;
    Orvane::PadButton button;
    const char* label;
};
// In file order; the first binding of a button wins its lookups.
const DefaultBinding DEFAULT_BINDINGS[] = {
    {GamepadAction_AbilityAttack, Orvane::PadButton_B, "ABILITY ATTACK"},
    {GamepadAction_WeaponAttack, Orvane::PadButton_A, "WEAPON ATTACK"},
    {GamepadAction_PickUse, Orvane::PadButton_X, "PICK/USE"},
    {GamepadAction_Inventory, Orvane::PadButton_Y, "INVENTORY"},
    {GamepadAction_PreviousEnemy, Orvane::PadButton_LeftTrigger, "PREVIOUS ENEMY"},
    {GamepadAction_NextEnemy, Orvane::PadButton_RightTrigger, "NEXT ENEMY"},
    {GamepadAction_ShowStatusEffects, Orvane::PadButton_LeftShoulder, "SHOW STATUS EFFECTS"},
    {GamepadAction_ChooseAbility, Orvane::PadButton_RightShoulder, "CHOOSE ABILITY"},
};

// One row per setting: its key, the default set_defaults gives, the value read when the key is missing, and for
// numbers the range a read value is clamped to.
struct BoolSetting
{
    const char* key;
    bool ConfigManager::*field;
    bool default_value;
    bool when_missing;
};
// In each row the two values agree, so a missing line gives the same result as a fresh set of
// defaults.
const BoolSetting BOOL_SETTINGS[] = {
    {"fullscreen", &ConfigManager::fullscreen, false, false},
    {"bypass_tex_size_check", &ConfigManager::bypass_tex_size_check, false, false},
    {"play_sounds", &ConfigManager::play_sounds, true, true},
    {"ambient_snd_only", &ConfigManager::ambient_snd_only, false, false},
    {"shown_tutorials", &ConfigManager::shown_tutorials, false, false},
    {"high_performance", &ConfigManager::high_performance, true, true},
    {"light_effects", &ConfigManager::light_effects, true, true},
    {"disable_in_background", &ConfigManager::disable_in_background, true, true},
    {"show_adventure_log", &ConfigManager::show_adventure_log, false, false},
    {"do_auto_loot", &ConfigManager::do_auto_loot, false, false},
    {"mouse_click_attack_only", &ConfigManager::mouse_click_attack_only, false, false},
    {"break_movement_attacked", &ConfigManager::break_movement_attacked, false, false},
    {"show_sticky_minimap", &ConfigManager::show_sticky_minimap, true, true},
    {"gp_vibration", &ConfigManager::gp_vibration, true, true},
};

// A NaN would pass every clamp below, so when_missing < 0 marks "keep the current value" instead.
constexpr double KEEP_CURRENT = -1.0;
struct FloatSetting
{
    const char* key;
    float ConfigManager::*field;
    float default_value;
    double when_missing;
    double low;
    double high;
};
// A missing sticky_minimap_zoom reads as 0 and is raised to its lower bound of 1.0, which is also
// its default.
const FloatSetting FLOAT_SETTINGS[] = {
    // A missing volume takes the default: read as 0 it muted the game and was written back so, for good.
    {"fx_vol", &ConfigManager::fx_vol, 0.8f, 0.8, 0.0, 1.0},
    {"music_vol", &ConfigManager::music_vol, 0.4f, 0.4, 0.0, 1.0},
    {"global_game_speed", &ConfigManager::global_game_speed, 1.0f, 1.0, 1.0, 2.0},
    {"sticky_minimap_zoom", &ConfigManager::sticky_minimap_zoom, 1.0f, 0.0, 1.0, 2.0},
    {"viewport_scaling", &ConfigManager::viewport_scaling, 1.0f, 1.0, 0.9, 1.0},
    {"gp_strenght", &ConfigManager::gp_strenght, 1.0f, 1.0, 0.1, 1.0},
    {"game_scale", &ConfigManager::game_scale, 3.0f, KEEP_CURRENT, 1.0, 4.0},
};

struct IntSetting
{
    const char* key;
    int32_t ConfigManager::*field;
    int32_t default_value;
    int32_t when_missing;
    int32_t low; // no upper bound
};
// INT32_MIN as the lower bound lets any number through, so the "last_" values arrive just as the
// file has them. A minimap below 128 is raised to 128.
const IntSetting INT_SETTINGS[] = {
    {"minimap", &ConfigManager::minimap, 256, 256, 128},
    {"last_difficulty", &ConfigManager::last_difficulty, 1, 1, INT32_MIN},
    {"last_custom_difficulty", &ConfigManager::last_custom_difficulty, 1, 1, INT32_MIN},
    {"last_custom_dungeon_size", &ConfigManager::last_custom_dungeon_size, 1, 1, INT32_MIN},
    {"last_custom_floor_count", &ConfigManager::last_custom_floor_count, 1, 1, INT32_MIN},
};

constexpr int MIN_WIDTH = 800;
constexpr int MIN_HEIGHT = 600;

std::string key_of(const std::string& name)
{
    return SECTION + name;
}

// Clamped in double first: a huge value must not reach the float conversion.
float read_float(const Orvane::INI_Reader& reader, const FloatSetting& setting, float current)
{
    // The fallback serves both a missing key and a value that is not finite: a music_vol read as
    // NaN becomes 0.4, while one of 7 is clamped to 1.0.
    double fallback = setting.when_missing == KEEP_CURRENT ? current : setting.when_missing;
    double value = reader.get_double(key_of(setting.key), fallback);
    if (!std::isfinite(value))
        value = fallback;
    return static_cast<float>(std::clamp(value, setting.low, setting.high));
}

// Null means the number is not an action with a default button, which gamepad_button_for_command
// uses as its test for commands that can be rebound.
const DefaultBinding* default_binding(int32_t action)
{
    for (const DefaultBinding& binding : DEFAULT_BINDINGS)
        if (binding.action == action)
            return &binding;
    return nullptr;
}

} // namespace

ConfigManager* ConfigManager::instance = nullptr;

ConfigManager::ConfigManager()
{
    instance = this;
    // Only defaults are set here; the file is not touched until reload_config or read_config is
    // called.
    set_defaults();
}

ConfigManager::~ConfigManager()
{
    // Leaves the pointer alone if a manager constructed later has taken it over.
    if (instance == this)
        instance = nullptr;
}

std::string ConfigManager::config_path()
{
    return get_save_folder() + "/" + CONFIG_FILE_NAME;
}

bool ConfigManager::compact_interface()
{
    // Without a manager the answer is the normal interface.
    return instance != nullptr && instance->compact_gui;
}

void ConfigManager::set_defaults()
{
    // The dot binds tighter than the member-pointer operator, so the row's field is fetched first
    // and then selects the member of this object.
    for (const BoolSetting& setting : BOOL_SETTINGS)
        this->*setting.field = setting.default_value;
    for (const FloatSetting& setting : FLOAT_SETTINGS)
        this->*setting.field = setting.default_value;
    for (const IntSetting& setting : INT_SETTINGS)
        this->*setting.field = setting.default_value;
    resolution = Orvane::Vector2<int>(1280, 720);
    language = "english";
    // The file has no line for this one, so each reload_config sets it back to false.
    compact_gui = false;
    set_default_keys();
    reset_gamepad_bindings();
}

void ConfigManager::set_default_keys()
{
    std::copy(std::begin(DEFAULT_KEYS), std::end(DEFAULT_KEYS), keys);
}

void ConfigManager::reset_gamepad_bindings()
{
    // Rebuilds the list in table order. rebind_gamepad_action only changes buttons in place, so a
    // rebinding doesn't disturb the order that decides shared buttons.
    gamepad_bindings.clear();
    for (const DefaultBinding& binding : DEFAULT_BINDINGS)
        gamepad_bindings.push_back({binding.action, binding.button});
}

bool ConfigManager::reload_config()
{
    // Needed before reading, because game_scale, the keyboard keys and a refused language keep the
    // member's present value, which would otherwise be left over from earlier use. It also means
    // that a failed load leaves the defaults in place.
    set_defaults();
    return read_config(config_path());
}

bool ConfigManager::read_config(const std::string& path)
{
    Orvane::INI_Reader reader;
    // Returns before any member is changed or any subsystem is told, so a direct caller keeps its
    // present settings.
    if (!reader.load(path))
        return false;

    // Once a file loads, a missing or small size is raised to 800 by 600; the default of 1280 by
    // 720 remains only when loading fails.
    resolution.x = std::max(MIN_WIDTH, reader.get_int(key_of("width"), 0));
    resolution.y = std::max(MIN_HEIGHT, reader.get_int(key_of("height"), 0));
    for (const BoolSetting& setting : BOOL_SETTINGS)
        this->*setting.field = reader.get_bool(key_of(setting.key), setting.when_missing);
    for (const FloatSetting& setting : FLOAT_SETTINGS)
        this->*setting.field = read_float(reader, setting, this->*setting.field);
    for (const IntSetting& setting : INT_SETTINGS)
        this->*setting.field = std::max(setting.low, reader.get_int(key_of(setting.key), setting.when_missing));

    // An empty value counts as missing. Names are compared in lower case, as the localisation takes them, so
    // "English" names the same language as "english".
    const std::string read_language = Orvane::to_lower(reader.get_string(key_of("language"), ""));
    // A refused name leaves the present language in place. Only a refused name that isn't empty is
    // logged, since an empty one just means that the line is missing.
    if (read_language.size() <= MAX_LANGUAGE_LENGTH && Localization::is_language_name(read_language))
        language = read_language;
    else if (!read_language.empty())
        Orvane::log_message(Orvane::LogLevel_Warning,
                            "Ignoring the language of config.ini: only letters, digits and _ are allowed; keeping " +
                                language);
    // The localisation settles on a language that loads and writes it back here.
    if (Localization::instance)
        Localization::instance->set_language(language);
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_viewport_scaling(viewport_scaling);

    // The reset comes first so that the lookup below yields the default button for an action whose
    // line is missing.
    reset_gamepad_bindings();
    for (const DefaultBinding& binding : DEFAULT_BINDINGS)
    {
        // The key carries the action's number, so renumbering GamepadAction would give saved
        // buttons to other actions.
        std::string key = key_of("gamepad_" + std::to_string(binding.action));
        rebind_gamepad_action(binding.action, reader.get_int(key, gamepad_button_for_action(binding.action)));
    }
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        keys[i] = reader.get_int(key_of("key_" + std::to_string(i)), keys[i]);

    apply_volumes();
    // A subsystem that doesn't exist at this moment is skipped and receives nothing from this
    // call.
    if (Orvane::SoundManager::instance)
    {
        Orvane::SoundManager::instance->sound_enabled = play_sounds;
        // Switching sounds off also stops those that are already playing.
        if (!play_sounds)
            Orvane::SoundManager::instance->stop_all();
    }
    if (Orvane::Application::instance)
        Orvane::Application::instance->pause_when_inactive = disable_in_background;
    return true;
}

void ConfigManager::apply_volumes() const
{
    if (!Orvane::SoundManager::instance)
        return;
    // The volumes are set whether or not play_sounds is on, so they are in place when sounds are
    // switched on again.
    Orvane::SoundManager::instance->set_category_volume("music", music_vol);
    Orvane::SoundManager::instance->set_category_volume("fx", fx_vol);
}

bool ConfigManager::write_config()
{
    using Orvane::format_string;
    SafeFileWriter file(config_path());
    if (!file.is_open())
        return false;
    // The section line must come before the values, because read_config looks for all of them
    // under it.
    file.write_text("#\n# Murkhollow Config File\n#\n\n[Global] \n");
    file.write_text(format_string("width=%i;\n", resolution.x));
    file.write_text(format_string("height=%i;\n", resolution.y));
    file.write_text(format_string("fullscreen=%i;\n", fullscreen ? 1 : 0));
    // One decimal is kept, so a volume of 0.44 comes back as 0.4 at the next read.
    file.write_text(format_string("fx_vol=%.1f;\n", static_cast<double>(fx_vol)));
    file.write_text(format_string("music_vol=%.1f;\n", static_cast<double>(music_vol)));
    file.write_text(format_string("play_sounds=%i;\n", play_sounds ? 1 : 0));
    file.write_text(format_string("ambient_snd_only=%i;\n", ambient_snd_only ? 1 : 0));
    file.write_text(format_string("shown_tutorials=%i;\n", shown_tutorials ? 1 : 0));
    file.write_text(format_string("high_performance=%i;\n", high_performance ? 1 : 0));
    file.write_text(format_string("disable_in_background=%i;\n", disable_in_background ? 1 : 0));
    // Older readers of the file expect this one line without ';'.
    file.write_text(format_string("global_game_speed=%.1f\n", static_cast<double>(global_game_speed)));
    file.write_text(format_string("show_adventure_log=%i;\n", show_adventure_log ? 1 : 0));
    file.write_text(format_string("do_auto_loot=%i;\n", do_auto_loot ? 1 : 0));
    file.write_text(format_string("mouse_click_attack_only=%i;\n", mouse_click_attack_only ? 1 : 0));
    file.write_text(format_string("break_movement_attacked=%i;\n", break_movement_attacked ? 1 : 0));
    file.write_text(format_string("show_sticky_minimap=%i;\n", show_sticky_minimap ? 1 : 0));
    file.write_text(format_string("sticky_minimap_zoom=%.1f;\n", static_cast<double>(sticky_minimap_zoom)));
    file.write_text(format_string("light_effects=%i;\n", light_effects ? 1 : 0));
    file.write_text(format_string("last_difficulty=%i;\n", last_difficulty));
    file.write_text(format_string("last_custom_difficulty=%i;\n", last_custom_difficulty));
    file.write_text(format_string("last_custom_dungeon_size=%i;\n", last_custom_dungeon_size));
    file.write_text(format_string("last_custom_floor_count=%i;\n", last_custom_floor_count));
    file.write_text("language=" + language + ";\n");
    // Two decimals, because with one the allowed range from 0.9 to 1.0 would shrink to its two
    // ends.
    file.write_text(format_string("#this is mostly for TV screens\nviewport_scaling=%.2f;\n",
                                  static_cast<double>(viewport_scaling)));
    file.write_text(format_string("#gamepad\ngp_vibration=%i;\n", gp_vibration ? 1 : 0));
    // Clamped to the range used for reading, so a value set outside it during play doesn't reach
    // the file.
    file.write_text(format_string("gp_strenght=%.1f;\n", static_cast<double>(std::clamp(gp_strenght, 0.1f, 1.0f))));
    // Written as a whole number: a scale of 2.6 comes back as 3.
    file.write_text(format_string("game_scale=%.0f;\n", static_cast<double>(game_scale)));
    // Writes the numbers of action and button, in the form read_config looks up again.
    for (const GamepadBinding& binding : gamepad_bindings)
        file.write_text(format_string("gamepad_%i=%i;\n", binding.action, binding.button));
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        file.write_text(format_string("key_%i=%i;\n", i, keys[i]));
    file.write_text(
        format_string("minimap=%i;\n #MiniMap quality, CPU bound, Power of 2 vals (128,256,512)\n", minimap));
    // The reader drops a last line without a line end, hence the final comment and its line break.
    file.write_text(format_string("bypass_tex_size_check=%i;\n #Bypass texture check", bypass_tex_size_check ? 1 : 0));
    // The text before ends inside a comment without a line break, so this continues that comment
    // and then closes the line.
    file.write_text("#This last linebreak is important, don't remove\n");
    // The caller gets the result of the commit; having opened the file is not yet success.
    return file.commit();
}

int32_t ConfigManager::gamepad_button_for_action(int32_t action) const
{
    for (const GamepadBinding& binding : gamepad_bindings)
        if (binding.action == action)
            return binding.button;
    // An action outside the list gets A instead of an error, so a caller that must tell the two
    // apart has to test the action first.
    return Orvane::PadButton_A;
}

int32_t ConfigManager::gamepad_action_for_button(int32_t button) const
{
    // Rebinding can leave two actions on one button, and the earlier entry answers: with the
    // inventory moved to A, pressing A still gives the weapon attack.
    for (const GamepadBinding& binding : gamepad_bindings)
        if (binding.button == button)
            return binding.action;
    return GamepadAction_WeaponAttack;
}

// The action that held the button before keeps it as well; nothing is swapped. An action that
// isn't in the list is ignored, not added.
void ConfigManager::rebind_gamepad_action(int32_t action, int32_t button)
{
    for (GamepadBinding& binding : gamepad_bindings)
    {
        if (binding.action == action)
        {
            binding.button = button;
            return;
        }
    }
}

std::string gamepad_action_label(int32_t button)
{
    // Only a binding names a button: the weapon attack that an unbound button falls back to when pressed is no
    // label of it.
    const DefaultBinding* binding = nullptr;
    if (ConfigManager::instance != nullptr)
    {
        for (const GamepadBinding& bound : ConfigManager::instance->gamepad_bindings)
            if (bound.button == button)
            {
                // The label belongs to the action and not to the button, so a rebound button shows
                // what it does now. Stopping at the first match agrees with
                // gamepad_action_for_button.
                binding = default_binding(bound.action);
                break;
            }
    }
    else
    {
        // Before a manager exists, the default table answers in the same order.
        for (const DefaultBinding& bound : DEFAULT_BINDINGS)
            if (bound.button == button)
            {
                binding = &bound;
                break;
            }
    }
    return binding ? translated(binding->label) : "";
}

std::string keyboard_action_label(int32_t index)
{
    // Guards the table access below, as the index may be any number.
    if (index < 0 || index >= KEY_ACTION_COUNT)
        return "?";
    return translated(KEY_ACTION_LABELS[index]);
}

int32_t gamepad_button_for_command(int32_t command)
{
    // Commands that are bindable actions follow the player's own binding. The test comes first, so
    // a case below with such a number would never be reached.
    if (default_binding(command))
    {
        return ConfigManager::instance ? ConfigManager::instance->gamepad_button_for_action(command)
                                       : default_binding(command)->button;
    }
    // The buttons from here on are fixed and don't follow rebinding. Several commands share a
    // button, and a number that isn't listed gives B.
    switch (command)
    {
    case 1:
    case 4:
    case 28:
    case 30:
    case 31:
    case 35:
        return Orvane::PadButton_Y;
    case 2:
    case 16:
    case 17:
    case 26:
    case 29:
        return Orvane::PadButton_A;
    case 3:
    case 15:
    case 32:
    case 34:
        return Orvane::PadButton_X;
    case 7:
        return Orvane::PadButton_Back;
    case 9:
    case 19:
        return Orvane::PadButton_RightShoulder;
    case 10:
    case 18:
        return Orvane::PadButton_LeftShoulder;
    case 22:
        return Orvane::PadButton_Start;
    case 23:
        return Orvane::PadButton_RightStick;
    case 24:
        return Orvane::PadButton_LeftTrigger;
    case 25:
        return Orvane::PadButton_RightTrigger;
    case 33:
        return Orvane::PadButton_LeftStick;
    default:
        return Orvane::PadButton_B;
    }
}
} // namespace Murkhollow
