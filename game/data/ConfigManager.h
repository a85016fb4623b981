#pragma once
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// Index into ConfigManager::keys: the twelve configurable keyboard commands.
enum KeyAction : int
{
    KeyAction_Up = 0,
    KeyAction_Down = 1,
    KeyAction_Left = 2,
    KeyAction_Right = 3,
    KeyAction_PickItem = 4,
    KeyAction_WaitTurn = 5,
    KeyAction_Inventory = 6,
    KeyAction_Map = 7,
    KeyAction_Quests = 8,
    KeyAction_ToggleAttack = 9,
    KeyAction_SelectEnemy = 10,
    KeyAction_RangedAttack = 11,
};
constexpr int KEY_ACTION_COUNT = 12;
// The fixed save key: the game screen reads it before any bound key, so it is never a binding.
constexpr int SAVE_KEY = Orvane::KeyCode_F5;

// The input commands of the whole GUI (1 to 35). Only the eight named here can be rebound; the rest map to fixed
// buttons through gamepad_button_for_command.
enum GamepadAction : int
{
    GamepadAction_ChooseAbility = 5,
    GamepadAction_ShowStatusEffects = 6,
    GamepadAction_PickUse = 8,
    GamepadAction_PreviousEnemy = 11,
    GamepadAction_NextEnemy = 12,
    GamepadAction_WeaponAttack = 13,
    GamepadAction_AbilityAttack = 14,
    GamepadAction_Inventory = 21,
};

struct GamepadBinding
{
    int32_t action;
    int32_t button; // PadButton
};

// The user's settings and the keyboard and game-pad bindings, read from and written to config.ini in the save
// folder. Created by the start-up hook before the display mode is chosen and deleted at shut-down; reached through
// ConfigManager::instance. Menus change the fields directly and call write_config.
class ConfigManager
{
public:
    static ConfigManager* instance;

    ConfigManager();
    virtual ~ConfigManager();

    void set_defaults();
    void set_default_keys();
    void reset_gamepad_bindings();

    // Writes config.ini through a temporary file, so a failure keeps the old file whole. False when it could not
    // be written (nothing is reported to the player).
    bool write_config();
    // Defaults, then the save folder's config.ini; false (defaults kept) when the file is missing or unreadable.
    [[nodiscard]] bool reload_config();
    // Reads and applies every known key of the file at path; false, changing nothing, when it does not load.
    [[nodiscard]] bool read_config(const std::string& path);
    // The two volumes to the sound manager's categories "music" and "fx".
    void apply_volumes() const;

    Orvane::Vector2<int> get_resolution() const { return resolution; }

    // The button of the first binding of the action; the A button when the action has none.
    int32_t gamepad_button_for_action(int32_t action) const;
    // The action of the first binding on the button; WEAPON ATTACK when no binding uses it.
    int32_t gamepad_action_for_button(int32_t button) const;
    // Moves the action's first binding to the button. An action without a binding is ignored, and another action
    // on the same button keeps it: two actions may share a button.
    void rebind_gamepad_action(int32_t action, int32_t button);

    static std::string config_path();
    // The compact_gui setting of the settings in use; false without settings.
    static bool compact_interface();

    bool play_sounds = true;
    bool ambient_snd_only = false;
    float music_vol = 0.4f;
    float fx_vol = 0.8f;
    Orvane::Vector2<int> resolution{1280, 720};
    bool fullscreen = false;
    int32_t minimap = 256; // minimap texture size in pixels
    bool light_effects = true;
    bool shown_tutorials = false;
    bool bypass_tex_size_check = false; // stored and written only
    bool high_performance = true;       // stored and written only
    bool show_sticky_minimap = true;
    float sticky_minimap_zoom = 1.0f;
    // Copied into Application::pause_when_inactive whenever the settings are read.
    bool disable_in_background = true;
    float global_game_speed = 1.0f; // animation speed factor of a run
    bool show_adventure_log = false;
    bool do_auto_loot = false;
    bool mouse_click_attack_only = false;
    bool break_movement_attacked = false;
    // Part of the translation files' paths, so only letters, digits and '_' are ever taken from the file.
    std::string language = "english";
    bool compact_gui = false; // not stored in the file
    float viewport_scaling = 1.0f;
    float gp_strenght = 1.0f; // rumble strength, 0.1 to 1
    bool gp_vibration = true;
    int32_t keys[KEY_ACTION_COUNT] = {}; // KeyCode of each KeyAction
    int32_t last_difficulty = 1;
    std::vector<GamepadBinding> gamepad_bindings; // the rebindable actions, in file order
    int32_t last_custom_difficulty = 1;
    int32_t last_custom_dungeon_size = 1;
    int32_t last_custom_floor_count = 1;
    float game_scale = 3.0f; // zoom of the in-game camera
};

// The translated label of the action bound to the button; "" when no action is bound to it or the action has no
// label.
std::string gamepad_action_label(int32_t button);
// The translated label of a KeyAction; "?" for any other index.
std::string keyboard_action_label(int32_t index);
// The PadButton that carries a GUI command: the bound button for the rebindable ones, a fixed one for the rest.
int32_t gamepad_button_for_command(int32_t command);
} // namespace Murkhollow
