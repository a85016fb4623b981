#include "game/screens/ControlsOptions.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/Font.h"
#include "engine/input/KeyCode.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Localization.h"
#include "game/gui/ImageButton.h"
#include "game/screens/MainScreen.h"
#include "support/TempFolder.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::ControlsOptions;
using Orvane::Vector2;

// The key-binding window as the main menu shows it, over a content root of its own: the window at the scene
// origin (the middle of the 640 x 480 window), its rows 25 apart from (-170, -150), Reset at (-90, 160) and Apply
// at (90, 160), 110 x 34 each, on a 440 x 320 panel. Glyphs advance 10 px, so a text of n letters is 10n wide.
// The settings start with the default keys and write config.ini to the test's user folder.
class ControlsOptionsTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        resources.set_root_folder(content.path().substr(0, content.path().size() - 1));
        std::filesystem::create_directories(content.path() + "gui");
        std::ofstream(content.path() + "gui/menu_positions.gui")
            << "[Main_Menu]\nGraphicOptions_Menu_Pos=0,0\nControls_KeyStart=-170,-150\n"
               "ControlsOptions_Menu_Reset_Btn_Pos=-90,160\nControlsOptions_Menu_Apply_Btn_Pos=90,160\n";
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"main_menu_selection_btn", 0, 100, 30},
                                     {"main_menu_selection_btn_hover", 1, 100, 30},
                                     {"logo_2", 2, 80, 40},
                                     {"sub_menu", 3, 440, 320},
                                     {"resolution_apply_btn", 4, 110, 34},
                                     {"resolution_apply_btn_hover", 5, 110, 34},
                                     {"close_volume_btn", 6, 28, 28},
                                     {"close_volume_btn_over", 7, 28, 28}});
        for (const char* name : {"CreateNewGameScreen", "GameScreen", "ChooseLanguageScreenName"})
            screens.add_screen(new Orvane::Screen(name));
        screens.add_screen(main_screen = new Murkhollow::MainScreen());
        screens.start();
    }
    void TearDown() override
    {
        screens.clear_all();
        localization.reset();
        GuiInputFixture::TearDown();
    }

    // The main menu on page Controls; returns its window.
    ControlsOptions& open()
    {
        screens.go_to_screen("MainScreen");
        main_screen->request_page(Murkhollow::MainMenuPage_Controls);
        window = nullptr;
        for (Orvane::Object2d* object : main_screen->get_front_scene()->get_objects())
            if (auto* found = dynamic_cast<ControlsOptions*>(object))
                window = found;
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // A translation file of the given lines, loaded as English.
    void translate(const std::map<std::string, std::string>& lines)
    {
        std::filesystem::create_directories(content.path() + "database/lang");
        std::ofstream file(content.path() + "database/lang/english.lang");
        file << "<lines>";
        for (const auto& [original, text] : lines)
            file << "<line original=\"" << original << "\">" << text << "</line>";
        file << "</lines>";
        file.close();
        localization = std::make_unique<Murkhollow::Localization>();
    }
    // Scene points are window pixels from the window's middle.
    void click_at(const Vector2<float>& at) { click(static_cast<int>(at.x) + 320, static_cast<int>(at.y) + 240); }
    void point_at(const Vector2<float>& at)
    {
        push_motion(static_cast<int>(at.x) + 320, static_cast<int>(at.y) + 240);
        pump_and_frame();
    }
    // Just inside the left end of the row's rectangle, halfway down.
    Vector2<float> in_row(int row) const
    {
        const Orvane::Rectangle<float>& r = window->key_rows[row].hit_rect;
        return Vector2<float>(r.x + 2.0f, r.y + r.height / 2.0f);
    }
    void click_row(int row) { click_at(in_row(row)); }
    int page() const { return main_screen->get_page(); }
    const ControlsOptions::KeyRow& row(int index) const { return window->key_rows[index]; }
    // key_0 to key_11 of config.ini, in order; empty when the file is missing.
    static std::vector<int> keys_in_file()
    {
        std::map<int, int> keys;
        std::ifstream file(Murkhollow::ConfigManager::config_path());
        std::string line;
        while (std::getline(file, line))
        {
            int index = 0;
            int key = 0;
            if (std::sscanf(line.c_str(), "key_%d=%d", &index, &key) == 2)
                keys[index] = key;
        }
        std::vector<int> ordered;
        for (const auto& [index, key] : keys)
            ordered.push_back(key);
        return ordered;
    }

    TestSupport::TempFolder content;
    Murkhollow::GlobalIniReader layouts;
    Murkhollow::ConfigManager config;
    std::unique_ptr<Murkhollow::Localization> localization;
    Orvane::ScreenManager screens;
    Murkhollow::MainScreen* main_screen = nullptr;
    ControlsOptions* window = nullptr;
};

const std::vector<int> CONTROLS_DEFAULT_KEYS = {87, 83, 65, 68, 80, 13, 73, 77, 81, 32, 88, 67};

TEST_F(ControlsOptionsTest, OpensWithTheDefaultKeysLaidOutInRows)
{
    open();
    ASSERT_TRUE(window->is_visible());
    const std::vector<std::string> names = {"W", "S", "A", "D", "P", "Enter", "I", "M", "Q", "Space", "X", "C"};
    const std::vector<std::string> actions = {"UP",        "DOWN",      "LEFT",     "RIGHT",
                                              "PICK ITEM", "WAIT TURN", "INVENTORY", "MAP",
                                              "QUESTS",    "Toggle atk/Skill", "Select Enemy", "Ranged Attack"};
    for (int i = 0; i < Murkhollow::KEY_ACTION_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i).key, CONTROLS_DEFAULT_KEYS[static_cast<size_t>(i)]);
        EXPECT_EQ(row(i).key_text, names[static_cast<size_t>(i)]);
        EXPECT_EQ(row(i).action_text, actions[static_cast<size_t>(i)]);
        EXPECT_EQ(row(i).position, Vector2<float>(-170.0f, -150.0f + 25.0f * static_cast<float>(i)));
        // The font's line is 14 high and stands above the row's position: the rectangle is centred 7 above it.
        EXPECT_EQ(row(i).hit_rect, Orvane::Rectangle<float>(-170.0f, row(i).position.y - 18.0f, 300.0f, 22.0f));
    }
    EXPECT_FLOAT_EQ(window->key_column, 200.0f);
    EXPECT_FLOAT_EQ(window->panel->get_width(), 440.0f);
    EXPECT_FLOAT_EQ(window->panel->get_height(), 380.0f);
    EXPECT_EQ(window->apply_button->position, Vector2<float>(90.0f, 160.0f));
    EXPECT_EQ(window->reset_button->position, Vector2<float>(-90.0f, 160.0f));
    ASSERT_NE(window->close_button, nullptr);
    EXPECT_EQ(window->close_button->position, Vector2<float>(220.0f, -190.0f));
    EXPECT_TRUE(window->is_idle());
}

// The middle of every drawn action text lies in its own row's rectangle and in no other, and a click there makes
// that row wait.
TEST_F(ControlsOptionsTest, AClickOnARowsTextSelectsThatRow)
{
    open();
    for (int i = 0; i < Murkhollow::KEY_ACTION_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        window->font->draw_text_colored(row(i).position, row(i).action_text, row(i).color, 0.0f);
        const Orvane::Rectangle<float> text = window->font->get_bounds();
        const Vector2<float> middle(text.x + 2.0f, text.y + text.height / 2.0f);
        for (int other = 0; other < Murkhollow::KEY_ACTION_COUNT; ++other)
            EXPECT_EQ(row(other).hit_rect.contains(middle), other == i) << "row " << other;
        // The upper edge of the text too.
        const Vector2<float> top(text.x + 2.0f, text.y + 1.0f);
        if (i > 0)
        {
            EXPECT_FALSE(row(i - 1).hit_rect.contains(top));
        }
        click_at(middle);
        EXPECT_EQ(window->waiting_row, i);
    }
}

// A key another row has leaves the row waiting; a free key binds; the row's own key binds again; Escape ends the
// wait with the old key and never binds; an idle window leaves with Escape.
TEST_F(ControlsOptionsTest, AWaitingRowTakesAFreeKeyOrItsOwnAndEscapeCancels)
{
    open();
    point_at(in_row(2));
    EXPECT_EQ(row(2).color, Orvane::Color(255, 0, 0, 255));
    EXPECT_EQ(row(0).color, Orvane::Color(255, 255, 255, 255));

    click_row(0);
    EXPECT_FALSE(window->is_idle());
    EXPECT_EQ(window->waiting_row, 0);
    EXPECT_EQ(row(0).key_text, "Press key");
    EXPECT_EQ(row(0).color, Orvane::Color(255, 255, 0, 255));

    tap_key(SDLK_d);
    EXPECT_EQ(window->waiting_row, 0);
    EXPECT_EQ(row(0).key_text, "Press key");
    EXPECT_EQ(row(0).key, 87);

    tap_key(SDLK_l);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(row(0).key, 76);
    EXPECT_EQ(row(0).key_text, "L");
    EXPECT_EQ(row(0).color, Orvane::Color(255, 255, 255, 255));

    click_row(0);
    tap_key(SDLK_l);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(row(0).key, 76);

    // Clicking another row moves the wait there.
    click_row(0);
    click_row(1);
    EXPECT_EQ(window->waiting_row, 1);
    EXPECT_FALSE(row(0).waiting);
    EXPECT_EQ(row(0).key_text, "L");

    tap_key(SDLK_ESCAPE);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(row(1).key, 83);
    EXPECT_EQ(row(1).key_text, "S");
    EXPECT_EQ(page(), Murkhollow::MainMenuPage_Controls);
    for (const ControlsOptions::KeyRow& each : window->key_rows)
        EXPECT_NE(each.key, Orvane::KeyCode_Escape);

    // Nothing reached the settings without Apply.
    EXPECT_EQ(config.keys[0], 87);
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(page(), Murkhollow::MainMenuPage_Options);
}

// The game screen reads F5 as "save" before any bound key: no row takes it, each says why in red and waits on, so
// every action keeps a key of its own.
TEST_F(ControlsOptionsTest, EveryRowRefusesTheSaveKeyAndSaysWhy)
{
    translate({{"SAVE_KEY_RESERVED", "F5 saves the game"}, {"Press key", "Press key"}});
    open();
    for (int index = 0; index < Murkhollow::KEY_ACTION_COUNT; ++index)
    {
        SCOPED_TRACE(index);
        click_row(index);
        tap_key(SDLK_F5);
        EXPECT_EQ(window->waiting_row, index);
        EXPECT_EQ(row(index).key, CONTROLS_DEFAULT_KEYS[static_cast<size_t>(index)]);
        EXPECT_EQ(row(index).key_text, "F5 saves the game");
        EXPECT_EQ(row(index).color, Orvane::Color(255, 0, 0, 255));
        tap_key(SDLK_ESCAPE);
        EXPECT_TRUE(window->is_idle());
        EXPECT_EQ(row(index).color, Orvane::Color(255, 255, 255, 255));
    }

    // After a refusal a free key still binds.
    click_row(0);
    tap_key(SDLK_F5);
    tap_key(SDLK_l);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(row(0).key, 76);
    EXPECT_EQ(row(0).key_text, "L");
}

TEST_F(ControlsOptionsTest, KeysDownTogetherBindTheLowestAndANamelessKeyShowsAQuestionMark)
{
    open();
    click_row(0);
    push_key(SDLK_k, true);
    push_key(SDLK_j, true);
    pump_and_frame();
    push_key(SDLK_k, false);
    push_key(SDLK_j, false);
    pump_and_frame();
    EXPECT_EQ(row(0).key, 74);
    EXPECT_EQ(row(0).key_text, "J");

    click_row(1);
    tap_key(SDLK_QUOTE);
    EXPECT_EQ(row(1).key, Orvane::KeyCode_Quote);
    EXPECT_EQ(row(1).key_text, "?");
}

TEST_F(ControlsOptionsTest, ApplyWritesTheTwelveKeysAndShowsTheOptionsPage)
{
    open();
    click_row(0);
    tap_key(SDLK_k);
    click_at(window->apply_button->position);
    EXPECT_EQ(page(), Murkhollow::MainMenuPage_Options);
    EXPECT_FALSE(window->is_visible());
    std::vector<int> expected = CONTROLS_DEFAULT_KEYS;
    expected[0] = 75;
    EXPECT_EQ(keys_in_file(), expected);
    EXPECT_EQ(config.keys[0], 75);
}

// Keys chosen without Apply, and a wait left open, are gone when the window is shown again.
TEST_F(ControlsOptionsTest, ShowingAgainDropsUnappliedKeysAndAnOpenWait)
{
    open();
    click_row(0);
    tap_key(SDLK_k);
    click_row(3);
    click_at(window->close_button->position);
    EXPECT_EQ(page(), Murkhollow::MainMenuPage_Options);

    main_screen->request_page(Murkhollow::MainMenuPage_Controls);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(row(0).key, 87);
    EXPECT_EQ(row(0).key_text, "W");
    EXPECT_FALSE(row(3).waiting);
    EXPECT_EQ(row(3).key_text, "D");
    EXPECT_EQ(row(3).color, Orvane::Color(255, 255, 255, 255));
    EXPECT_FALSE(std::filesystem::exists(Murkhollow::ConfigManager::config_path()));
}

TEST_F(ControlsOptionsTest, ResetWritesTheDefaultKeysAtOnce)
{
    for (int i = 0; i < Murkhollow::KEY_ACTION_COUNT; ++i)
        config.keys[i] = Orvane::KeyCode_F1 + i;
    open();
    EXPECT_EQ(row(11).key_text, "F12");
    click_row(4);
    click_at(window->reset_button->position);
    EXPECT_EQ(keys_in_file(), CONTROLS_DEFAULT_KEYS);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(page(), Murkhollow::MainMenuPage_Controls);
    const std::vector<std::string> names = {"W", "S", "A", "D", "P", "Enter", "I", "M", "Q", "Space", "X", "C"};
    for (int i = 0; i < Murkhollow::KEY_ACTION_COUNT; ++i)
    {
        EXPECT_EQ(config.keys[i], CONTROLS_DEFAULT_KEYS[static_cast<size_t>(i)]);
        EXPECT_EQ(row(i).key_text, names[static_cast<size_t>(i)]);
        EXPECT_FALSE(row(i).waiting);
    }
}

// A 230-pixel action name widens the panel by 40 about its centre: the rows move 20 left, the key column 40
// right, and the rows' rectangles move with them, so the row under the pointer is the one that waits.
TEST_F(ControlsOptionsTest, ALongActionNameWidensThePanelAndTheRowsStayClickable)
{
    translate({{"UP", std::string(23, 'U')}, {"Apply", std::string(15, 'a')}});
    open();
    ASSERT_EQ(row(0).action_text, std::string(23, 'U'));
    EXPECT_FLOAT_EQ(window->panel->get_width(), 480.0f);
    EXPECT_FLOAT_EQ(window->menu_size.x, 480.0f);
    EXPECT_FLOAT_EQ(window->key_column, 240.0f);
    EXPECT_EQ(window->close_button->position, Vector2<float>(240.0f, -190.0f));
    for (int i = 0; i < Murkhollow::KEY_ACTION_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(row(i).position.x, -190.0f);
        EXPECT_FLOAT_EQ(row(i).hit_rect.x, -190.0f);
        EXPECT_FLOAT_EQ(row(i).hit_rect.width, 340.0f);
    }
    // A 150-pixel label stretches Apply to 170 and moves it a quarter of the growth to the right; Reset stays.
    EXPECT_FLOAT_EQ(window->apply_button->get_width(), 170.0f);
    EXPECT_FLOAT_EQ(window->apply_button->position.x, 90.0f + 15.0f);
    EXPECT_FLOAT_EQ(window->reset_button->position.x, -90.0f - 15.0f);

    // Left of where the rectangles began before the widening, and right of where they ended.
    click_at(Vector2<float>(-188.0f, row(5).position.y));
    EXPECT_EQ(window->waiting_row, 5);
    click_at(Vector2<float>(140.0f, row(2).position.y));
    EXPECT_EQ(window->waiting_row, 2);
    tap_key(SDLK_k);
    EXPECT_EQ(row(2).key, 75);
}
} // namespace
