/*
 * Tests the window that sets up a custom run from three rows: dungeon size, difficulty and number
 * of floors. The fixture supplies the art, two small dungeons, a hero and bare screens, and the
 * tests click at fixed scene positions or press pad buttons. A click on Start only marks the
 * window as generating; the draws after it build the "custom" dungeon, record the choices and
 * change the screen. Because of that delay, the tests look at the state both between click and
 * draw and after the draws. Arrow clicks likewise need an earlier draw, which places the arrows.
 */
#include "game/screens/CustomGameOptions.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/gui/ImageButton.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/rules/Hero.h"
#include "game/screens/OptionSelector.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Counts close notifications; the pad test resets it before adding its listener.
int custom_game_closed = 0;
void count_custom_game_close(Orvane::Object2d*)
{
    ++custom_game_closed;
}

// The window at the scene origin over a 300 x 400 panel (its top-left at (-150, -200)), so the rows' values sit
// at x 0 and y -130, -45 and 40, their arrows 100 px to either side and 5 px higher, and Start at (0, 165).
// Two ordinary dungeons share three themes ("a" twice); a warrior is the profile's hero.
class CustomGameOptionsTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"sub_menu", 0, 300, 400},
                                     {"resolution_apply_btn", 1, 80, 30},
                                     {"resolution_apply_btn_hover", 2, 80, 30},
                                     {"close_volume_btn", 3, 28, 28},
                                     {"close_volume_btn_over", 4, 28, 28},
                                     {"left_arrow_inactive", 5, 24, 28},
                                     {"left_arrow_active", 6, 24, 28},
                                     {"right_arrow_inactive", 7, 24, 28},
                                     {"right_arrow_active", 8, 24, 28}});
        // The themes must be in the database before the dungeons are added, because add_dungeon
        // looks them up by name.
        for (const char* name : {"a", "b", "c"})
        {
            auto* theme = new FloorTheme();
            theme->name = name;
            database.floor_themes.push_back(theme);
        }
        add_dungeon("mansion", {"a", "b"}, "boss_one");
        add_dungeon("rackan", {"a", "c"}, "boss_two");
        screens.add_screen(new Orvane::Screen("DungeonSelectScreen"));
        screens.add_screen(new Orvane::Screen("GameScreen"));
        screens.start();
        // The warrior is what a successful start is expected to count under "ChooseWarrior".
        profile->hero = new Hero(HeroClass_Warrior);
    }
    void TearDown() override
    {
        // The window goes first, while the screens, database and profile it was used with still
        // exist.
        window.reset();
        if (profile->hero != nullptr)
            profile->hero->release();
        // Cleared after the release, so the base fixture's teardown doesn't meet a pointer to a
        // hero already given up.
        profile->hero = nullptr;
        screens.clear_all();
        GuiInputFixture::TearDown();
    }

    // Builds a dungeon with one floor per theme name, numbered from 0. The room's name is derived
    // from the boss's, so a test can tell that boss and room were taken from the same dungeon.
    void add_dungeon(const std::string& name, std::vector<std::string> themes, const std::string& boss)
    {
        auto* dungeon = new DungeonDefinition(name);
        dungeon->final_boss_img = boss;
        dungeon->final_room = boss + "_room";
        for (size_t i = 0; i < themes.size(); ++i)
        {
            auto* floor = new DungeonFloor();
            floor->floor = static_cast<int>(i);
            floor->theme = database.find_floor_theme(themes[i]);
            dungeon->floors.push_back(floor);
        }
        database.dungeons.push_back(dungeon);
    }
    CustomGameOptions& open_window()
    {
        // The new window is constructed before the old one is destroyed, so on a second call both
        // exist for a moment.
        window = std::make_unique<CustomGameOptions>(Vector2<float>(0.0f, 0.0f));
        window->set_visible(true);
        return *window;
    }
    // Gives the selected labels in row order: size, difficulty, floors.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> labels;
        for (const OptionSelector* row : window->selectors)
            labels.push_back(row->selected_label());
        return labels;
    }
    int statistic(const char* key)
    {
        // Starts at -1, so a lookup that writes nothing shows up as a wrong count and not as a
        // plausible zero.
        int32_t value = -1;
        statistics.get_stat_int(key, &value);
        return value;
    }
    // The Start button's click, then the two draws that show the waiting message.
    void start_by_click()
    {
        window->on_mouse_up(Vector2<float>(0.0f, 165.0f));
        window->draw();
        window->draw();
    }
    // Returns an empty name when there is no current screen, so a comparison fails cleanly without
    // a null access.
    std::string current() const { return screens.get_current() ? screens.get_current()->get_name() : ""; }

    Database database{Database::EMPTY};
    ConfigManager config;
    LeaderboardsAPI_File statistics;
    Orvane::ScreenManager screens;
    std::unique_ptr<CustomGameOptions> window;
};

// The defaults are the middle choices, index 1 in each row. Of the stored 7, -1 and 2, the first
// two fall back to 1 and the last is in range, giving "80x80", "hard" and "10".
TEST_F(CustomGameOptionsTest, OpensOnTheStoredRowsAndTakesOutOfRangeIndexesAsTheDefault)
{
    open_window();
    EXPECT_EQ(shown(), (std::vector<std::string>{"80x80", "hard", "7"}));
    EXPECT_EQ(window->find_selector(CustomGameOptions::ROW_FLOORS), window->selectors[2]);

    // A hand-edited config.ini must not index past the three choices.
    config.last_custom_dungeon_size = 7;
    config.last_custom_difficulty = -1;
    config.last_custom_floor_count = 2;
    open_window();
    EXPECT_EQ(shown(), (std::vector<std::string>{"80x80", "hard", "10"}));
}

TEST_F(CustomGameOptionsTest, CompactInterfaceEnlargesTheOverlayAndShiftsTheClose)
{
    struct Case
    {
        bool compact;
        Vector2<float> overlay_size, close_at;
    };
    // Compact mode makes the overlay 1.4 times as large: 640 x 480 becomes 896 x 672, and a width
    // of 800 becomes 1120. The close button moves 30 pixels left and 20 down.
    const Case CASES[] = {{false, {640.0f, 480.0f}, {150.0f, -200.0f}}, {true, {896.0f, 672.0f}, {120.0f, -180.0f}}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.compact);
        config.compact_gui = c.compact;
        open_window();
        EXPECT_FLOAT_EQ(window->overlay->get_width(), c.overlay_size.x);
        EXPECT_FLOAT_EQ(window->overlay->get_height(), c.overlay_size.y);
        ASSERT_NE(window->close_button, nullptr);
        EXPECT_EQ(window->close_button->position, c.close_at);
        // The back buffer's width is changed along with the resize call, then put back to 640 so
        // that the next case opens at the original size.
        gfx.get_presentation()->back_buffer_width = 800;
        window->on_screen_resize(800, 480);
        EXPECT_FLOAT_EQ(window->overlay->get_width(), c.compact ? 1120.0f : 800.0f);
        gfx.get_presentation()->back_buffer_width = 640;
    }
}

TEST_F(CustomGameOptionsTest, StartFillsTheCustomDungeonAndRecordsTheChoices)
{
    open_window();
    window->selectors[0]->index = 2; // 110x110
    window->selectors[1]->index = 2; // hell
    window->selectors[2]->index = 2; // 10 floors
    // Replays the generator: the same seed gives the same numbers, so the draws made here predict
    // those of the window. The order matters: first one of the two dungeons for the boss, then one
    // of the four floor themes for each of the 10 floors. An extra or reordered draw in the window
    // would shift the results.
    Orvane::random_set_seed(77);
    std::vector<int> expected_draws{Orvane::random_int(0, 1)};
    for (int i = 0; i < 10; ++i)
        expected_draws.push_back(Orvane::random_int(0, 3));
    Orvane::random_set_seed(77);

    start_by_click();
    ASSERT_EQ(current(), "GameScreen");
    const DungeonDefinition* custom = database.find_dungeon("custom");
    ASSERT_NE(custom, nullptr);
    // Label and story are expected to be the same whichever dungeon the first draw picks; only the
    // boss and its room follow it.
    EXPECT_EQ(custom->label, "Mansion");
    EXPECT_EQ(custom->story, "OMPHAR_PLOT");
    EXPECT_EQ(custom->final_boss_img, expected_draws[0] == 0 ? "boss_one" : "boss_two");
    EXPECT_EQ(custom->final_room, custom->final_boss_img + "_room");
    // The lists are joined with the duplicate kept, so "a" fills two of four places and is drawn
    // twice as often as "b" or "c".
    const char* themes[] = {"a", "b", "a", "c"}; // every ordinary floor's theme, in list order
    ASSERT_EQ(custom->floors.size(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(custom->floors[i]->floor, i);
        // The level rises by two per floor: 1 on floor 0, 3 on floor 1 and 19 on floor 9.
        EXPECT_EQ(custom->floors[i]->monsters_level, 2 * i + 1);
        ASSERT_NE(custom->floors[i]->theme, nullptr);
        EXPECT_EQ(custom->floors[i]->theme->name, themes[expected_draws[i + 1]]);
    }

    EXPECT_EQ(statistic("ChooseCustom"), 1);
    EXPECT_EQ(statistic("NumGames"), 1);
    EXPECT_EQ(statistic("ChooseWarrior"), 1);
    EXPECT_EQ(profile->dungeon_name, "custom");
    EXPECT_EQ(profile->difficulty, Difficulty_Hell);
    EXPECT_EQ(profile->dungeon_size, DungeonSize_110);
    EXPECT_EQ(profile->game_mode, 0);

    // The indexes reach config.ini, and a new window opens on them.
    ConfigManager stored;
    // Reads the file into a separate object, which proves the indexes were written to disk and not
    // just kept in memory.
    ASSERT_TRUE(stored.reload_config());
    EXPECT_EQ(stored.last_custom_dungeon_size, 2);
    EXPECT_EQ(stored.last_custom_difficulty, 2);
    EXPECT_EQ(stored.last_custom_floor_count, 2);
    // Makes the fixture's config the shared instance again before another window is opened.
    ConfigManager::instance = &config;
    open_window();
    EXPECT_EQ(shown(), (std::vector<std::string>{"110x110", "hell", "10"}));

    // A second start replaces the floors of the one custom definition.
    screens.go_to_screen("DungeonSelectScreen");
    window->selectors[2]->index = 0;
    start_by_click();
    EXPECT_EQ(current(), "GameScreen");
    // The custom definition must be reused: after 10 floors it now holds 5, and it stays out of
    // the selectable dungeons, which are still the original two.
    int customs = 0;
    for (const DungeonDefinition* dungeon : database.dungeons)
        customs += dungeon->name == "custom" ? 1 : 0;
    EXPECT_EQ(customs, 1);
    EXPECT_EQ(database.find_dungeon("custom")->floors.size(), 5u);
    EXPECT_EQ(statistic("ChooseCustom"), 2);
    EXPECT_EQ(database.selectable_dungeons().size(), 2u);
}

// Stops between the click and the first draw, when the window is generating but nothing is built.
// Arrow, hover and pad input must then leave the rows, highlight and focus alone.
TEST_F(CustomGameOptionsTest, InputAfterStartChangesNothing)
{
    screens.go_to_screen("DungeonSelectScreen");
    open_window();
    window->draw(); // places the arrows
    window->on_mouse_up(Vector2<float>(0.0f, 165.0f));
    ASSERT_TRUE(window->generating);
    // The size row's value is at y -130 and its arrow 5 pixels higher, 100 to the right.
    const Vector2<float> right_arrow(100.0f, -135.0f);
    window->on_mouse_up(right_arrow);
    window->on_mouse_move(Vector2<float>(1.0f, 0.0f), right_arrow);
    plug_in_pad();
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    // The press is still reported as handled, although the focus stays on row 0.
    EXPECT_TRUE(window->on_pad_button_pressed(pads.back()->pad()));
    EXPECT_EQ(shown(), (std::vector<std::string>{"80x80", "hard", "7"}));
    EXPECT_FALSE(window->selectors[0]->right_arrow->is_highlighted());
    EXPECT_EQ(window->focus, 0);
    EXPECT_EQ(current(), "DungeonSelectScreen");
    EXPECT_EQ(database.find_dungeon("custom"), nullptr);
}

TEST_F(CustomGameOptionsTest, ArrowsStepTheRowsAndPadFocusWraps)
{
    open_window();
    window->on_mouse_up(Vector2<float>(100.0f, -135.0f)); // the size row's right arrow, once drawn
    EXPECT_EQ(shown()[0], "80x80");                       // arrows are placed by the first draw
    window->draw();
    window->on_mouse_up(Vector2<float>(100.0f, -135.0f));
    // The floors row is at y 40, so its arrows are at 35. One step left takes it from "7" to "5".
    window->on_mouse_up(Vector2<float>(-100.0f, 35.0f)); // the floors row's left arrow
    EXPECT_EQ(shown(), (std::vector<std::string>{"110x110", "hard", "5"}));
    window->on_mouse_move(Vector2<float>(1.0f, 0.0f), Vector2<float>(0.0f, 165.0f));
    EXPECT_TRUE(window->start_button->is_highlighted());

    struct Case
    {
        int from, to;
    };
    // One step past either end wraps round: -1 becomes the last row, 2, and 3 becomes row 0. The
    // focused row is yellow and the others white.
    for (const Case& c : {Case{-1, 2}, Case{3, 0}, Case{1, 1}})
    {
        SCOPED_TRACE(c.from);
        window->set_focus(c.from);
        EXPECT_EQ(window->focus, c.to);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(window->selectors[row]->color,
                      row == c.to ? Orvane::Color(255, 255, 0, 255) : Orvane::Color(255, 255, 255, 255));
    }
}

TEST_F(CustomGameOptionsTest, PadMovesTheFocusStepsItsRowAndBCloses)
{
    profile->gamepad_mode = true;
    open_window();
    custom_game_closed = 0;
    window->add_close_listener(BaseMenu::CloseCallback(&count_custom_game_close));
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    struct Case
    {
        SDL_GameControllerButton button;
        int focus;
        std::vector<std::string> shown;
    };
    // The cases build on each other, so their order matters. Up from row 0 wraps to row 2, where
    // the floors go from 7 to 10 and wrap to 5. Down wraps back to row 0, where the size goes from
    // 80x80 to 60x60 and wraps to 110x110.
    const Case CASES[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 2, {"80x80", "hard", "7"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2, {"80x80", "hard", "10"}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2, {"80x80", "hard", "5"}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, {"80x80", "hard", "5"}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {"60x60", "hard", "5"}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, {"110x110", "hard", "5"}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.button);
        tap_pad(pad, c.button);
        EXPECT_TRUE(window->on_pad_button_pressed(pad.pad()));
        EXPECT_EQ(window->focus, c.focus);
        EXPECT_EQ(shown(), c.shown);
    }
    // None of the direction presses may have closed the window, so the one notification after this
    // comes from B.
    EXPECT_EQ(custom_game_closed, 0);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_B);
    window->on_pad_button_pressed(pad.pad());
    EXPECT_EQ(custom_game_closed, 1);
    EXPECT_FALSE(window->visible);
}

// A start that can't build a dungeon must end the generating state, count no game and keep the
// current screen, so the player can go on using the window.
TEST_F(CustomGameOptionsTest, StartWithoutDungeonsOrThemesLogsAndStaysOpen)
{
    screens.go_to_screen("DungeonSelectScreen");
    open_window();
    // The floors are deleted by hand and the list is then emptied, so the database keeps no
    // pointers to freed floors. The dungeons are treated the same way further down.
    for (DungeonFloor* floor : database.dungeons[0]->floors)
        delete floor;
    database.dungeons[0]->floors.clear();
    for (DungeonFloor* floor : database.dungeons[1]->floors)
        delete floor;
    database.dungeons[1]->floors.clear();
    start_by_click(); // no theme to draw from
    EXPECT_EQ(current(), "DungeonSelectScreen");
    EXPECT_FALSE(window->generating);
    EXPECT_EQ(database.find_dungeon("custom"), nullptr);
    EXPECT_EQ(statistic("NumGames"), 0);

    for (DungeonDefinition* dungeon : database.dungeons)
        delete dungeon;
    database.dungeons.clear();
    start_by_click(); // no dungeon at all
    EXPECT_EQ(current(), "DungeonSelectScreen");
    // Still usable: the arrows step.
    window->draw();
    window->on_mouse_up(Vector2<float>(100.0f, -135.0f));
    EXPECT_EQ(shown()[0], "110x110");
}
} // namespace
