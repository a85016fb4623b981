/*
 * Checks how the settings are read from and written to config.ini, and how gamepad buttons, keys
 * and the language are resolved from them. The fixture points the data folder at a temporary one.
 * A test there writes a text, reloads it and compares the fields, or changes fields and compares
 * the file. A reload starts from the defaults and lays the file over them, so one settings object
 * can serve many rows of a table. Some results also reach the application object and the
 * localisation, which share the settings without being handed them.
 */
#include "game/data/ConfigManager.h"
#include "engine/core/Application_SDL.h"
#include "engine/core/ResourceManager.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "support/PlatformFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace Murkhollow;

namespace
{
// Members are built in the order they are declared, so the environment variable is in place before
// the application and the settings exist, and it outlasts both.
class ConfigManagerTest : public TestSupport::PlatformFixture
{
protected:
    std::string folder() const { return temp / "Murkhollow"; }
    std::string path() const { return folder() + "/config.ini"; }

    void write_config(const std::string& text)
    {
        std::filesystem::create_directories(folder());
        // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
        // statement, so a reload right after it sees the whole text.
        std::ofstream(path(), std::ios::binary) << text;
    }

    // Returns the bytes unchanged, or an empty text when the file cannot be opened, so a
    // comparison with expected contents fails for a missing file as well.
    std::string read_file(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Counts the logged lines that start with "1:", the prefix of a warning. Searching backwards
    // from position 0 matches at the start of the line alone.
    int warnings() const
    {
        int count = 0;
        for (const std::string& line : logger.lines)
            count += line.rfind("1:", 0) == 0 ? 1 : 0;
        return count;
    }

    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    Orvane::Application_SDL application{{}};
    ConfigManager config;
};

// What set_defaults writes, piece by piece.
const char* const DEFAULT_FILE = "#\n# Murkhollow Config File\n#\n\n[Global] \n"
                                 "width=1280;\nheight=720;\nfullscreen=0;\n"
                                 "fx_vol=0.8;\nmusic_vol=0.4;\n"
                                 "play_sounds=1;\nambient_snd_only=0;\nshown_tutorials=0;\nhigh_performance=1;\n"
                                 "disable_in_background=1;\n"
                                 "global_game_speed=1.0\n"
                                 "show_adventure_log=0;\ndo_auto_loot=0;\nmouse_click_attack_only=0;\n"
                                 "break_movement_attacked=0;\n"
                                 "show_sticky_minimap=1;\nsticky_minimap_zoom=1.0;\nlight_effects=1;\n"
                                 "last_difficulty=1;\nlast_custom_difficulty=1;\nlast_custom_dungeon_size=1;\n"
                                 "last_custom_floor_count=1;\n"
                                 "language=english;\n"
                                 "#this is mostly for TV screens\nviewport_scaling=1.00;\n"
                                 "#gamepad\ngp_vibration=1;\ngp_strenght=1.0;\n"
                                 "game_scale=3;\n"
                                 "gamepad_14=11;\ngamepad_13=10;\ngamepad_8=12;\ngamepad_21=13;\ngamepad_11=14;\n"
                                 "gamepad_12=15;\ngamepad_6=8;\ngamepad_5=9;\n"
                                 "key_0=87;\nkey_1=83;\nkey_2=65;\nkey_3=68;\nkey_4=80;\nkey_5=13;\nkey_6=73;\n"
                                 "key_7=77;\nkey_8=81;\nkey_9=32;\nkey_10=88;\nkey_11=67;\n"
                                 "minimap=256;\n #MiniMap quality, CPU bound, Power of 2 vals (128,256,512)\n"
                                 "bypass_tex_size_check=0;\n #Bypass texture check"
                                 "#This last linebreak is important, don't remove\n";
} // namespace

TEST_F(ConfigManagerTest, MissingFileKeepsTheDefaults)
{
    // Both values differ from the defaults on purpose. The language must be reset although there
    // is no file, while the application's flag must be left alone, which would not show if it
    // already held the default.
    application.pause_when_inactive = false;
    config.language = "german";
    EXPECT_FALSE(config.reload_config());
    EXPECT_EQ(config.resolution.x, 1280);
    EXPECT_EQ(config.resolution.y, 720);
    EXPECT_EQ(config.language, "english");
    EXPECT_FLOAT_EQ(config.game_scale, 3.0f);
    // Nothing was read, so nothing reaches the application, and nothing is written either.
    EXPECT_FALSE(application.pause_when_inactive);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// Each row writes a [Global] section with a single line, or with an empty one to stand for a
// missing key, and reads back one field. That differs from a missing file: the width then becomes
// 800 here, not the default 1280.
TEST_F(ConfigManagerTest, ValuesAreClampedAndNonFiniteNumbersCountAsMissing)
{
    struct ReadCase
    {
        const char* lines;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        // Widening to double lets one table hold int and float fields.
        double (*field)(const ConfigManager&);
        double expected;
    };
    auto width = [](const ConfigManager& c) { return double(c.resolution.x); };
    auto height = [](const ConfigManager& c) { return double(c.resolution.y); };
    auto fx = [](const ConfigManager& c) { return double(c.fx_vol); };
    auto music = [](const ConfigManager& c) { return double(c.music_vol); };
    auto scale = [](const ConfigManager& c) { return double(c.game_scale); };
    auto minimap = [](const ConfigManager& c) { return double(c.minimap); };
    auto zoom = [](const ConfigManager& c) { return double(c.sticky_minimap_zoom); };
    auto speed = [](const ConfigManager& c) { return double(c.global_game_speed); };
    auto viewport = [](const ConfigManager& c) { return double(c.viewport_scaling); };
    auto strength = [](const ConfigManager& c) { return double(c.gp_strenght); };
    // The rows run on the same object, but a reload restores the defaults first. The scale shows
    // it: the row before the missing one leaves 4.0, and the missing one still gives 3.0. Out of
    // range numbers are pulled to the nearest limit, such as 640 to 800 for the width or 3 to 2.0
    // for the game speed.
    const ReadCase CASES[] = {
        {"width=640;", width, 800},
        {"width=1920;", width, 1920},
        {"height=576;", height, 600},
        {"", width, 800}, // a missing size reads as 0 and is raised
        {"fx_vol=1.5;", fx, 1.0},
        {"fx_vol=-0.5;", fx, 0.0},
        // A missing volume takes its default, as a missing minimap does; a written 0 stays 0.
        {"", fx, 0.8},
        {"", music, 0.4},
        {"fx_vol=0;", fx, 0.0},
        {"music_vol=0.0;", music, 0.0},
        {"", minimap, 256},
        {"game_scale=0;", scale, 1.0},
        {"game_scale=9;", scale, 4.0},
        {"", scale, 3.0}, // missing keeps the current value
        {"minimap=64;", minimap, 128},
        {"minimap=512;", minimap, 512},
        {"", zoom, 1.0},
        {"global_game_speed=1.5", speed, 1.5},
        {"global_game_speed=3", speed, 2.0},
        {"viewport_scaling=0.5;", viewport, 0.9},
        {"gp_strenght=0.01;", strength, 0.1},
        // Not finite, or too large for a float: as if missing.
        {"fx_vol=nan;", fx, 0.8},
        {"music_vol=inf;", music, 0.4},
        {"global_game_speed=-nan", speed, 1.0},
        {"game_scale=nan;", scale, 3.0},
        {"gp_strenght=1e300;", strength, 1.0},
    };
    for (const ReadCase& c : CASES)
    {
        SCOPED_TRACE(c.lines);
        write_config(std::string("[Global]\n") + c.lines + "\n");
        ASSERT_TRUE(config.reload_config());
        // The expected number takes the same way through float as the field did. Otherwise 0.8
        // would fail, because the float nearest to it differs from the double.
        EXPECT_DOUBLE_EQ(c.field(config), static_cast<double>(static_cast<float>(c.expected)));
    }
}

// Checks that the background setting arrives both in the settings and in the application.
TEST_F(ConfigManagerTest, ReadsTheDisplayAndBackgroundSettings)
{
    struct ConfigCase
    {
        const char* text;
        int width;
        int height;
        bool fullscreen;
        bool pause;
    };
    // Keys left out show their fallback: no height gives the minimum of 600, no fullscreen gives
    // false, and no disable_in_background gives true. The second row also shows that "no" reads as
    // false.
    const ConfigCase CASES[] = {
        {"[Global]\nwidth=1024;\nheight=600;\nfullscreen=1;\ndisable_in_background=0;\n", 1024, 600, true, false},
        // Keys are found whatever their case.
        {"[GLOBAL]\nWIDTH=1920;\nDisable_In_Background=no;\n", 1920, 600, false, false},
        {"[Global]\nwidth=1024;\n", 1024, 600, false, true},
    };
    for (const ConfigCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        // Starting from the opposite value proves that the reload set the flag, rather than
        // finding it right by chance.
        application.pause_when_inactive = !c.pause;
        write_config(c.text);
        ASSERT_TRUE(config.reload_config());
        EXPECT_EQ(config.resolution.x, c.width);
        EXPECT_EQ(config.resolution.y, c.height);
        EXPECT_EQ(config.fullscreen, c.fullscreen);
        EXPECT_EQ(config.disable_in_background, c.pause);
        EXPECT_EQ(application.pause_when_inactive, c.pause);
    }
}

// Compares the entire file with the expected text, so spacing counts too: the blank after
// [Global], the game speed line without a semicolon, and the comments behind the last settings. A
// change to the writer's layout has to be made in both places.
TEST_F(ConfigManagerTest, DefaultsAreWrittenByteForByte)
{
    ASSERT_TRUE(config.write_config());
    EXPECT_EQ(read_file(path()), DEFAULT_FILE);
    // A finished write must not leave its temporary neighbour in the folder.
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    // The strength is held to 0.1..1.0 in the file, whatever the menus left in memory.
    config.gp_strenght = 0.05f;
    ASSERT_TRUE(config.write_config());
    EXPECT_NE(read_file(path()).find("\ngp_strenght=0.1;\n"), std::string::npos);
}

// The stored settings are given values that differ from the defaults and lie within the limits
// applied on reading. A setting that is dropped by the writer or overlooked by the reader would
// come back as its default and fail. A new setting needs a line in both halves of this test.
TEST_F(ConfigManagerTest, WriteThenReadKeepsEverySetting)
{
    config.play_sounds = false;
    config.ambient_snd_only = true;
    config.music_vol = 0.7f;
    config.fx_vol = 0.3f;
    config.resolution = Orvane::Vector2<int>(1366, 768);
    config.fullscreen = true;
    config.minimap = 512;
    config.light_effects = false;
    config.shown_tutorials = true;
    config.bypass_tex_size_check = true;
    config.high_performance = false;
    config.show_sticky_minimap = false;
    config.sticky_minimap_zoom = 1.5f;
    config.disable_in_background = false;
    config.global_game_speed = 1.5f;
    config.show_adventure_log = true;
    config.do_auto_loot = true;
    config.mouse_click_attack_only = true;
    config.break_movement_attacked = true;
    config.language = "russian";
    config.viewport_scaling = 0.95f;
    config.gp_strenght = 0.5f;
    config.gp_vibration = false;
    config.last_difficulty = 3;
    config.last_custom_difficulty = 2;
    config.last_custom_dungeon_size = 0;
    config.last_custom_floor_count = 7;
    config.game_scale = 2.0f;
    config.rebind_gamepad_action(GamepadAction_Inventory, 4);
    config.rebind_gamepad_action(GamepadAction_ChooseAbility, 14);
    config.keys[KeyAction_Up] = 38;
    config.keys[KeyAction_RangedAttack] = 9;
    // Set to show the opposite of the others: this one must not come back.
    config.compact_gui = true;
    ASSERT_TRUE(config.write_config());

    // A fresh object starts with the defaults, so matching values can come from the file alone.
    ConfigManager read;
    ASSERT_TRUE(read.reload_config());
    EXPECT_EQ(read.play_sounds, config.play_sounds);
    EXPECT_EQ(read.ambient_snd_only, config.ambient_snd_only);
    EXPECT_FLOAT_EQ(read.music_vol, config.music_vol);
    EXPECT_FLOAT_EQ(read.fx_vol, config.fx_vol);
    EXPECT_EQ(read.resolution.x, config.resolution.x);
    EXPECT_EQ(read.resolution.y, config.resolution.y);
    EXPECT_EQ(read.fullscreen, config.fullscreen);
    EXPECT_EQ(read.minimap, config.minimap);
    EXPECT_EQ(read.light_effects, config.light_effects);
    EXPECT_EQ(read.shown_tutorials, config.shown_tutorials);
    EXPECT_EQ(read.bypass_tex_size_check, config.bypass_tex_size_check);
    EXPECT_EQ(read.high_performance, config.high_performance);
    EXPECT_EQ(read.show_sticky_minimap, config.show_sticky_minimap);
    EXPECT_FLOAT_EQ(read.sticky_minimap_zoom, config.sticky_minimap_zoom);
    EXPECT_EQ(read.disable_in_background, config.disable_in_background);
    EXPECT_FLOAT_EQ(read.global_game_speed, config.global_game_speed);
    EXPECT_EQ(read.show_adventure_log, config.show_adventure_log);
    EXPECT_EQ(read.do_auto_loot, config.do_auto_loot);
    EXPECT_EQ(read.mouse_click_attack_only, config.mouse_click_attack_only);
    EXPECT_EQ(read.break_movement_attacked, config.break_movement_attacked);
    EXPECT_EQ(read.language, config.language);
    EXPECT_FLOAT_EQ(read.viewport_scaling, config.viewport_scaling);
    EXPECT_FLOAT_EQ(read.gp_strenght, config.gp_strenght);
    EXPECT_EQ(read.gp_vibration, config.gp_vibration);
    EXPECT_EQ(read.last_difficulty, config.last_difficulty);
    EXPECT_EQ(read.last_custom_difficulty, config.last_custom_difficulty);
    EXPECT_EQ(read.last_custom_dungeon_size, config.last_custom_dungeon_size);
    EXPECT_EQ(read.last_custom_floor_count, config.last_custom_floor_count);
    EXPECT_FLOAT_EQ(read.game_scale, config.game_scale);
    // The loop below indexes both lists by the size of one, so the sizes must agree first.
    ASSERT_EQ(read.gamepad_bindings.size(), config.gamepad_bindings.size());
    for (size_t i = 0; i < read.gamepad_bindings.size(); i++)
    {
        // Comparing position by position also covers the order, which decides the action when two
        // of them share a button.
        EXPECT_EQ(read.gamepad_bindings[i].action, config.gamepad_bindings[i].action);
        EXPECT_EQ(read.gamepad_bindings[i].button, config.gamepad_bindings[i].button);
    }
    for (int i = 0; i < KEY_ACTION_COUNT; i++)
        EXPECT_EQ(read.keys[i], config.keys[i]) << "key " << i;
    // The compact layout is never stored.
    EXPECT_FALSE(read.compact_gui);
}

// Follows one set of bindings through several changes, so the order of the steps matters: later
// expectations build on earlier rebinds.
TEST_F(ConfigManagerTest, GamepadBindingsShareButtonsAndFallBack)
{
    // An action without a binding is given the A button.
    EXPECT_EQ(config.gamepad_button_for_action(99), Orvane::PadButton_A);
    EXPECT_EQ(config.gamepad_action_for_button(3), GamepadAction_WeaponAttack);
    EXPECT_EQ(gamepad_action_label(Orvane::PadButton_X), "PICK/USE");
    // Pressing an unbound button falls back to the weapon attack, but no action names the button.
    EXPECT_EQ(gamepad_action_label(3), "");

    // Moves the weapon attack onto the button that the ability attack already has. Nothing is
    // swapped or removed, so A is left without an action and B serves two.
    config.rebind_gamepad_action(GamepadAction_WeaponAttack, Orvane::PadButton_B);
    EXPECT_EQ(gamepad_action_label(Orvane::PadButton_A), "") << "A lost its only action";
    EXPECT_EQ(config.gamepad_button_for_action(GamepadAction_AbilityAttack), Orvane::PadButton_B);
    EXPECT_EQ(config.gamepad_button_for_action(GamepadAction_WeaponAttack), Orvane::PadButton_B);
    // The first binding on the button wins.
    EXPECT_EQ(config.gamepad_action_for_button(Orvane::PadButton_B), GamepadAction_AbilityAttack);
    // An action without a binding gets none.
    config.rebind_gamepad_action(99, Orvane::PadButton_Y);
    // The unknown action 99 must not add a ninth binding, and Y must stay with the inventory.
    EXPECT_EQ(config.gamepad_bindings.size(), 8u);
    EXPECT_EQ(config.gamepad_action_for_button(Orvane::PadButton_Y), GamepadAction_Inventory);

    // Commands: the rebindable ones follow their binding, the others a fixed button.
    config.rebind_gamepad_action(GamepadAction_Inventory, Orvane::PadButton_Start);
    // Pairs of command and expected button, valid after the rebinds above. Command 21 gives Start
    // because the inventory was just moved there, and command 13 gives B because of the earlier
    // weapon attack change. Several commands share a button, and numbers without one of their own,
    // such as -4, end at 11.
    const std::pair<int, int> COMMANDS[] = {
        {21, Orvane::PadButton_Start},
        {13, Orvane::PadButton_B},
        {5, Orvane::PadButton_RightShoulder},
        {1, 13},
        {35, 13},
        {2, 10},
        {29, 10},
        {3, 12},
        {34, 12},
        {7, 5},
        {9, 9},
        {19, 9},
        {10, 8},
        {18, 8},
        {22, 4},
        {23, 7},
        {24, 14},
        {25, 15},
        {33, 6},
        {0, 11},
        {20, 11},
        {36, 11},
        {-4, 11},
    };
    for (const auto& [command, button] : COMMANDS)
        EXPECT_EQ(gamepad_button_for_command(command), button) << "command " << command;

    EXPECT_EQ(keyboard_action_label(0), "UP");
    EXPECT_EQ(keyboard_action_label(11), "Ranged Attack");
    // The key actions run from 0 to 11, so these two lie just outside the range on either side and
    // get the placeholder.
    EXPECT_EQ(keyboard_action_label(12), "?");
    EXPECT_EQ(keyboard_action_label(-1), "?");
}

// The file names some bindings, and the others keep their defaults: pick and use stays on X, and
// key 1 stays at 83. Entries for unknown actions, such as gamepad_99, add nothing, so there are
// still eight bindings. key_12 is one past the last key action.
TEST_F(ConfigManagerTest, BindingsAreReadOverTheDefaults)
{
    write_config("[Global]\ngamepad_13=11;\ngamepad_99=3;\ngamepad_5=15;\nkey_0=38;\nkey_12=1;\n");
    ASSERT_TRUE(config.reload_config());
    EXPECT_EQ(config.gamepad_button_for_action(GamepadAction_WeaponAttack), Orvane::PadButton_B);
    EXPECT_EQ(config.gamepad_button_for_action(GamepadAction_ChooseAbility), Orvane::PadButton_RightTrigger);
    EXPECT_EQ(config.gamepad_button_for_action(GamepadAction_PickUse), Orvane::PadButton_X);
    EXPECT_EQ(config.gamepad_bindings.size(), 8u);
    EXPECT_EQ(config.keys[0], 38);
    EXPECT_EQ(config.keys[1], 83);
}

// The name selects a file in the language folder, so path separators and dots are refused. A
// refused name is replaced by English and logged once, while an empty one falls back silently.
TEST_F(ConfigManagerTest, LanguageMustBeASimpleName)
{
    struct LanguageCase
    {
        const char* value;
        const char* expected;
        int warnings;
    };
    // The limit is 32 bytes, tested right at the edge and one past it. The last name holds a
    // two-byte UTF-8 letter. Its literal is split because the "a" that follows would otherwise be
    // read as another digit of the hex escape.
    const LanguageCase CASES[] = {
        {"russian", "russian", 0},
        {"pt_BR2", "pt_br2", 0}, // names are compared in lower case
        {"English", "english", 0},
        {"ENGLISH", "english", 0},
        {"", "english", 0}, // an empty value counts as missing
        {"../x", "english", 1},
        {"a/b", "english", 1},
        {"english\\..", "english", 1},
        {"abcdefghijabcdefghijabcdefghijab", "abcdefghijabcdefghijabcdefghijab", 0}, // 32 bytes
        {"abcdefghijabcdefghijabcdefghijabc", "english", 1},                         // 33 bytes
        {"fran\xc3\xa7"
         "ais",
         "english", 1},
    };
    for (const LanguageCase& c : CASES)
    {
        SCOPED_TRACE(c.value);
        // Clears the log so that the count below belongs to this row alone.
        logger.lines.clear();
        write_config(std::string("[Global]\nlanguage=") + c.value + ";\n");
        ASSERT_TRUE(config.reload_config());
        EXPECT_EQ(config.language, c.expected);
        EXPECT_EQ(warnings(), c.warnings);
    }
}

// A write that cannot finish must leave the earlier file byte for byte as it was, without a
// temporary file beside it. The new width of 1024 stays in memory and is stored by the second
// write.
TEST_F(ConfigManagerTest, FailedWriteKeepsTheOldFile)
{
    write_config(DEFAULT_FILE);
    config.resolution = Orvane::Vector2<int>(1024, 768);
    {
        // The block limits how long the folder is read-only. It has to be writable again before it
        // is removed and written anew below.
        TestSupport::ReadOnlyFolder read_only(folder());
        // Stops the test if the folder can still be written, since the write would then succeed
        // and prove nothing about failure.
        ASSERT_FALSE(read_only.writable()) << "the folder could not be made read-only";
        EXPECT_FALSE(config.write_config());
    }
    EXPECT_EQ(read_file(path()), DEFAULT_FILE);
    EXPECT_FALSE(std::filesystem::exists(path() + ".tmp"));

    // A missing save folder is made by the write.
    std::filesystem::remove_all(folder());
    EXPECT_TRUE(config.write_config());
    // Reading with a new object shows that the width came from the file and not from memory.
    ConfigManager read;
    ASSERT_TRUE(read.reload_config());
    EXPECT_EQ(read.resolution.x, 1024);
}

// The settings and the localisation agree on a language's name: config.ini may spell it in any case, or name one
// without a translation file, and the game starts in English either way, its texts translated rather than showing
// their keys; the settings then hold a name that loads, and config.ini is written with it.
TEST_F(ConfigManagerTest, ALanguageInAnyCaseOrWithoutAFileStartsInEnglishAndIsWrittenBackSo)
{
    std::filesystem::create_directories(temp / "database/lang");
    // English is the one translation provided, which makes "klingon" a well-formed name without a
    // file.
    std::ofstream(temp / "database/lang/english.lang")
        << "<lines><line original=\"ITEM_HP_TUBE\">Health tube</line></lines>";
    Orvane::ResourceManager resources;
    // The temporary path ends in a separator, which is cut off before it becomes the root folder.
    resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
    for (const char* written : {"English", "ENGLISH", "klingon"})
    {
        SCOPED_TRACE(written);
        write_config(std::string("[Global]\nlanguage=") + written + ";\n");
        ASSERT_TRUE(config.reload_config());
        // Built after the reload, since it takes its language from the settings. For "klingon",
        // which passes the name check, it is this step that falls back to English and puts that
        // name into the settings.
        Localization localization;
        EXPECT_EQ(localization.current_language(), "english");
        // A missing translation would show the key itself, so the translated text proves that the
        // file was loaded.
        EXPECT_EQ(localization.translate("ITEM_HP_TUBE"), "Health tube");
        EXPECT_EQ(config.language, "english");
        ASSERT_TRUE(config.write_config());
        EXPECT_NE(read_file(path()).find("\nlanguage=english;\n"), std::string::npos);
    }
}
