#include "game/menus/inGameOptionsMenu.h"
#include "engine/graphics/Font.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/ImageButton.h"
#include "game/menus/CheckBox.h"
#include "game/menus/MiniMap.h"
#include "game/play/GameScreen.h"
#include "support/PlatformFixture.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/gui/GuiInputFixture.h"
#include "tests/game/menus/OptionsPanelArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Murkhollow;
using Orvane::Color;
using Orvane::Vector2;

namespace
{
const Color OPTIONS_WHITE(255, 255, 255, 255);
const Color OPTIONS_YELLOW(255, 255, 0, 255);
using OptionRows = std::array<bool, inGameOptionsMenu::Row_Count>;

int options_closed = 0;
void count_options_close(Orvane::Object2d*)
{
    ++options_closed;
}

// The window centred on the 640 x 480 screen. Its frame is 370 x 390 (370 x 370 in game-pad mode), so its top-left
// corner is (135, 45): the boxes (24 x 24) are centred at (175, 95 + 50 row), the labels start at (211, 102 + 50
// row), and the 100 x 30 buttons are centred at (245, 402) (OK) and (375, 402) (CANCEL). Sounds show as the log
// lines of sounds the silent sound device does not have.
class inGameOptionsMenuTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        log.add_logger(&logger);
        add_options_panel_art(resources);
        config = std::make_unique<ConfigManager>();
        sounds = std::make_unique<Orvane::SoundManager>(new TestSupport::SilentSoundDevice());
        game_sound = std::make_unique<GameSound>();
        options_closed = 0;
    }
    void TearDown() override
    {
        window.reset();
        GameScreen::instance = nullptr;
        game_sound.reset();
        sounds.reset();
        config.reset();
        log.remove_logger(&logger);
        GuiInputFixture::TearDown();
    }

    inGameOptionsMenu& open_window()
    {
        window = std::make_unique<inGameOptionsMenu>(Vector2<float>(320.0f, 240.0f));
        window->add_close_listener(cb::Callback1<void, Orvane::Object2d*>(count_options_close));
        window->set_visible(true);
        return *window;
    }
    static Vector2<float> box_at(int row) { return Vector2<float>(175.0f, 95.0f + 50.0f * static_cast<float>(row)); }
    static Vector2<float> ok_at() { return Vector2<float>(245.0f, 402.0f); }
    static Vector2<float> cancel_at() { return Vector2<float>(375.0f, 402.0f); }

    // A left click as an owner passes it on: the press, then the release, each in the frame that saw it.
    void click_window(const Vector2<float>& at)
    {
        push_motion(static_cast<int>(at.x), static_cast<int>(at.y));
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        window->on_mouse_down(at);
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
        window->on_mouse_up(at);
    }
    // The key as an owner passes it on, in the frame it went down; what the window answered.
    bool press_window_key(SDL_Keycode key)
    {
        push_key(key, true);
        pump_and_frame();
        const bool handled = window->on_key_input();
        push_key(key, false);
        pump_and_frame();
        return handled;
    }
    // The pad's button as an owner passes it on, in the frame it was let go.
    void tap_window_pad(SDL_GameControllerButton button)
    {
        VirtualPad& pad = *pads.back();
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
        EXPECT_TRUE(window->on_pad_button_pressed(pad.pad()));
    }

    OptionRows shown_boxes() const
    {
        OptionRows rows{};
        for (int row = 0; row < inGameOptionsMenu::Row_Count; ++row)
            rows[static_cast<size_t>(row)] = window->box(row)->checked;
        return rows;
    }
    OptionRows stored_settings() const
    {
        return {config->do_auto_loot,
                config->show_adventure_log,
                config->mouse_click_attack_only,
                config->break_movement_attacked,
                config->show_sticky_minimap,
                config->sticky_minimap_zoom != 1.0f};
    }
    static std::string file_bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    int times_played(const std::string& sound) const
    {
        const std::string line = "0:Unable to find sound " + sound + " in bank fx";
        return static_cast<int>(std::count(logger.lines.begin(), logger.lines.end(), line));
    }

    TestSupport::RecordingLogger logger;
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<Orvane::SoundManager> sounds;
    std::unique_ptr<GameSound> game_sound;
    GameScreen screen; // told only while it is GameScreen::instance
    std::unique_ptr<inGameOptionsMenu> window;
};

TEST_F(inGameOptionsMenuTest, BoxesShowTheStoredSettingsAndAnyZoomButOneChecksTheZoomBox)
{
    struct Case
    {
        float zoom;
        bool zoom_box;
    };
    const Case CASES[] = {{1.0f, false}, {1.5f, true}, {1.2f, true}, {2.0f, true}, {0.0f, true}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.zoom);
        config->do_auto_loot = true;
        config->show_adventure_log = false;
        config->mouse_click_attack_only = true;
        config->break_movement_attacked = false;
        config->show_sticky_minimap = true;
        config->sticky_minimap_zoom = c.zoom;
        open_window();
        EXPECT_EQ(shown_boxes(), (OptionRows{true, false, true, false, true, c.zoom_box}));
        // The marks sit on their boxes, wherever the window put them.
        for (int row = 0; row < inGameOptionsMenu::Row_Count; ++row)
            EXPECT_EQ(window->box(row)->check_mark->position, box_at(row)) << "row " << row;
    }
}

// Changes are thrown away by CANCEL (clicked, or chosen with the arrows and Enter) and by Escape: the settings and
// the file keep every byte, and the window opens again on the stored values.
TEST_F(inGameOptionsMenuTest, CancelAndEscapeLeaveTheSettingsAndTheFileUntouched)
{
    enum CancelWay
    {
        ClickCancel,
        Escape,
        RightThenEnter,
    };
    struct Case
    {
        const char* name;
        CancelWay way;
    };
    const Case CASES[] = {{"CANCEL clicked", ClickCancel}, {"Escape", Escape}, {"Right, then Enter", RightThenEnter}};
    config->show_adventure_log = true;
    config->sticky_minimap_zoom = 1.5f;
    ASSERT_TRUE(config->write_config());
    const std::string path = ConfigManager::config_path();
    const std::string bytes = file_bytes(path);
    const OptionRows stored = stored_settings();
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        options_closed = 0;
        open_window();
        for (int row : {0, 1, 4, 5})
            click_window(box_at(row));
        ASSERT_NE(shown_boxes(), stored) << "the clicks flipped boxes";
        if (c.way == ClickCancel)
            click_window(cancel_at());
        else if (c.way == Escape)
            EXPECT_TRUE(press_window_key(SDLK_ESCAPE));
        else
        {
            EXPECT_TRUE(press_window_key(SDLK_RIGHT));
            EXPECT_TRUE(press_window_key(SDLK_RETURN));
        }
        EXPECT_FALSE(window->is_visible());
        EXPECT_EQ(options_closed, 1);
        EXPECT_EQ(stored_settings(), stored);
        EXPECT_FLOAT_EQ(config->sticky_minimap_zoom, 1.5f);
        EXPECT_EQ(file_bytes(path), bytes);
        window->set_visible(true);
        EXPECT_EQ(shown_boxes(), stored) << "reopened on the stored values";
    }
}

TEST_F(inGameOptionsMenuTest, OkStoresEveryBoxWritesTheFileAndAZoomedMapIsOneAndAHalf)
{
    struct Case
    {
        float stored_zoom;
        int flipped_row; // -1: none
        float zoom_after;
        const char* zoom_line;
    };
    const Case CASES[] = {
        {1.0f, inGameOptionsMenu::Row_MinimapZoom, 1.5f, "sticky_minimap_zoom=1.5;"},
        {1.2f, -1, 1.5f, "sticky_minimap_zoom=1.5;"}, // another writer's zoom is written back as 1.5
        {1.5f, inGameOptionsMenu::Row_MinimapZoom, 1.0f, "sticky_minimap_zoom=1.0;"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.stored_zoom);
        config->set_defaults();
        config->sticky_minimap_zoom = c.stored_zoom;
        open_window();
        if (c.flipped_row >= 0)
            click_window(box_at(c.flipped_row));
        for (int row : {inGameOptionsMenu::Row_AutoLoot, inGameOptionsMenu::Row_StopWalkWhenAttacked})
            click_window(box_at(row));
        const OptionRows wanted = shown_boxes();
        click_window(ok_at());
        EXPECT_FALSE(window->is_visible());
        EXPECT_EQ(options_closed, 1);
        options_closed = 0;
        EXPECT_EQ(stored_settings(), wanted);
        EXPECT_FLOAT_EQ(config->sticky_minimap_zoom, c.zoom_after);
        const std::string file = file_bytes(ConfigManager::config_path());
        EXPECT_NE(file.find(c.zoom_line), std::string::npos) << file;
        EXPECT_NE(file.find("do_auto_loot=1;"), std::string::npos);
        EXPECT_NE(file.find("break_movement_attacked=1;"), std::string::npos);
        EXPECT_EQ(times_played("general_menu_selected"), 1);
        logger.lines.clear();
    }
}

// In a run OK switches the corner map and the adventure log at once; in the main menu there is neither a screen to
// tell nor a log, and OK only stores and writes.
TEST_F(inGameOptionsMenuTest, InARunOkSwitchesTheCornerMapAndTheLogAtOnce)
{
    GameScreen::instance = &screen;
    MiniMap map(Vector2<float>(320.0f, 240.0f), Vector2<float>(300.0f, 300.0f));
    AdventureLog adventure_log;
    struct Case
    {
        bool show_map, zoomed, show_log;
    };
    const Case CASES[] = {{false, false, true}, {true, true, false}, {true, false, true}, {false, true, false}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.show_map << c.zoomed << c.show_log);
        map.set_sticky(!c.show_map);
        adventure_log.set_visible(!c.show_log);
        config->show_sticky_minimap = !c.show_map;
        config->sticky_minimap_zoom = c.zoomed ? 1.0f : 1.5f;
        config->show_adventure_log = !c.show_log;
        open_window();
        for (int row : {inGameOptionsMenu::Row_ShowMinimap, inGameOptionsMenu::Row_MinimapZoom,
                        inGameOptionsMenu::Row_AdventureLog})
            click_window(box_at(row));
        click_window(ok_at());
        EXPECT_EQ(map.sticky, c.show_map);
        if (c.show_map)
        {
            EXPECT_FLOAT_EQ(map.sticky_size.x, 190.0f * (c.zoomed ? 1.5f : 1.0f));
        }
        EXPECT_EQ(adventure_log.is_visible(), c.show_log);
        EXPECT_EQ(config->show_sticky_minimap, c.show_map);
        EXPECT_EQ(config->show_adventure_log, c.show_log);
    }

    GameScreen::instance = nullptr;
    map.set_sticky(true);
    adventure_log.set_visible(true);
    config->show_sticky_minimap = true;
    open_window();
    click_window(box_at(inGameOptionsMenu::Row_ShowMinimap));
    click_window(ok_at());
    EXPECT_TRUE(map.sticky) << "without a run no screen switches the map";
    EXPECT_FALSE(config->show_sticky_minimap);
}

TEST_F(inGameOptionsMenuTest, WithoutARunOkOnlyStoresAndWritesTheSettings)
{
    ASSERT_EQ(GameScreen::instance, nullptr);
    ASSERT_EQ(AdventureLog::instance, nullptr);
    ASSERT_FALSE(std::filesystem::exists(ConfigManager::config_path()));
    open_window();
    click_window(box_at(inGameOptionsMenu::Row_AutoLoot));
    click_window(ok_at());
    EXPECT_TRUE(config->do_auto_loot);
    EXPECT_NE(file_bytes(ConfigManager::config_path()).find("do_auto_loot=1;"), std::string::npos);
    EXPECT_EQ(options_closed, 1);
}

// The pad has no cancel: B keeps the changes. In a run it also closes the window; in the main menu the menu closes
// it itself.
TEST_F(inGameOptionsMenuTest, ThePadsBStoresAndClosesOnlyInARun)
{
    profile->gamepad_mode = true;
    plug_in_pad();
    for (bool in_run : {false, true})
    {
        SCOPED_TRACE(in_run);
        GameScreen::instance = in_run ? &screen : nullptr;
        options_closed = 0;
        config->set_defaults();
        open_window();
        tap_window_pad(SDL_CONTROLLER_BUTTON_A);
        tap_window_pad(SDL_CONTROLLER_BUTTON_B);
        EXPECT_TRUE(config->do_auto_loot) << "row 0 was flipped and stored";
        EXPECT_NE(file_bytes(ConfigManager::config_path()).find("do_auto_loot=1;"), std::string::npos);
        EXPECT_EQ(window->is_visible(), !in_run);
        EXPECT_EQ(options_closed, in_run ? 1 : 0);
    }
}

TEST_F(inGameOptionsMenuTest, PadRowsWrapAndTheSelectedLabelIsYellow)
{
    profile->gamepad_mode = true;
    plug_in_pad();
    open_window();
    struct Step
    {
        SDL_GameControllerButton button;
        int row;
    };
    const Step STEPS[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 5},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
    };
    EXPECT_EQ(window->pad_row, 0) << "showing selects the first row";
    for (const Step& step : STEPS)
    {
        tap_window_pad(step.button);
        EXPECT_EQ(window->pad_row, step.row);
    }
    window->select_pad_row(5);
    tap_window_pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(window->pad_row, 0) << "down from the last row";
    tap_window_pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(window->pad_row, 5);
    for (int row = 0; row < inGameOptionsMenu::Row_Count; ++row)
        EXPECT_EQ(window->label(row)->color, row == 5 ? OPTIONS_YELLOW : OPTIONS_WHITE) << "row " << row;

    // A flips the selected row only, and nothing is stored until B.
    const OptionRows before = shown_boxes();
    tap_window_pad(SDL_CONTROLLER_BUTTON_A);
    OptionRows after = before;
    after[5] = !after[5];
    EXPECT_EQ(shown_boxes(), after);
    EXPECT_FLOAT_EQ(config->sticky_minimap_zoom, 1.0f);
}

TEST_F(inGameOptionsMenuTest, TheFocusIsClampedAndEveryArrowStillPlaysTheToggle)
{
    open_window();
    struct Step
    {
        SDL_Keycode key;
        int focus;
    };
    const Step STEPS[] = {{SDLK_LEFT, 0}, {SDLK_RIGHT, 1}, {SDLK_RIGHT, 1}, {SDLK_LEFT, 0}};
    int played = 0;
    for (const Step& step : STEPS)
    {
        EXPECT_TRUE(press_window_key(step.key));
        EXPECT_EQ(window->focus, step.focus);
        EXPECT_EQ(window->ok_button->is_highlighted(), step.focus == 0);
        EXPECT_EQ(window->cancel_button->is_highlighted(), step.focus == 1);
        EXPECT_EQ(times_played("general_menu_toggle"), ++played);
    }

    // The pointer moves the focus too, with the sound only when it changes.
    window->on_mouse_move(Vector2<float>(), cancel_at());
    EXPECT_EQ(window->focus, 1);
    EXPECT_EQ(times_played("general_menu_toggle"), played + 1);
    window->on_mouse_move(Vector2<float>(), cancel_at() + Vector2<float>(10.0f, 0.0f));
    EXPECT_EQ(times_played("general_menu_toggle"), played + 1);
    window->on_mouse_move(Vector2<float>(), Vector2<float>(320.0f, 240.0f));
    EXPECT_FALSE(window->ok_button->is_highlighted());
    EXPECT_FALSE(window->cancel_button->is_highlighted());
    EXPECT_EQ(window->focus, 1) << "off the buttons the focus stays";
}

// The keyboard only chooses between OK and CANCEL; a key the window does not use is not taken.
TEST_F(inGameOptionsMenuTest, NoKeyFlipsABox)
{
    config->do_auto_loot = true;
    open_window();
    const OptionRows before = shown_boxes();
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_UP, SDLK_DOWN, SDLK_a, SDLK_TAB, SDLK_1})
    {
        SCOPED_TRACE(key);
        EXPECT_FALSE(press_window_key(key));
        EXPECT_EQ(shown_boxes(), before);
    }
    EXPECT_TRUE(window->is_visible());
    window->set_visible(false);
    EXPECT_FALSE(press_window_key(SDLK_ESCAPE)) << "a hidden window takes no key";
    EXPECT_EQ(options_closed, 0);
}

TEST_F(inGameOptionsMenuTest, APressNeverDragsTheWindow)
{
    open_window();
    window->draggable = true;
    const Vector2<float> inside(320.0f, 60.0f);
    push_motion(320, 60);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    window->on_mouse_down(inside);
    push_motion(420, 160);
    pump_and_frame();
    window->on_mouse_move(Vector2<float>(100.0f, 100.0f), Vector2<float>(420.0f, 160.0f));
    EXPECT_FALSE(window->dragging);
    EXPECT_EQ(window->position, Vector2<float>(320.0f, 240.0f));
    EXPECT_EQ(window->panel->position, Vector2<float>(320.0f, 240.0f));
    EXPECT_EQ(window->box(0)->position, box_at(0));
}

TEST_F(inGameOptionsMenuTest, GamePadModeHidesTheButtonsAndPutsTheCloseButtonOnTheRightEdge)
{
    profile->gamepad_mode = true;
    open_window();
    EXPECT_FLOAT_EQ(window->panel->get_height(), 370.0f) << "no room for buttons";
    EXPECT_FALSE(window->ok_button->is_visible());
    EXPECT_FALSE(window->cancel_button->is_visible());
    ASSERT_NE(window->close_button, nullptr);
    EXPECT_EQ(window->close_button->position, Vector2<float>(320.0f + 185.0f, 240.0f - 185.0f + 10.0f));

    // Clicks where the hidden buttons would be do nothing; the close button closes.
    click_window(Vector2<float>(245.0f, 402.0f));
    EXPECT_TRUE(window->is_visible());
    click_window(window->close_button->position);
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(options_closed, 1);
}

// A translated label wider than the frame widens it about the centre: every box and label moves left by half the
// growth, OK and CANCEL stay, and the label ends 20 px inside the new right edge. Moving the window keeps that.
TEST_F(inGameOptionsMenuTest, ALongTranslatedLabelWidensTheFrameAndLeavesTheButtonsInPlace)
{
    const std::string lang_folder = temp / "database/lang";
    std::filesystem::create_directories(lang_folder);
    // 40 glyphs of 10 px: the label ends near 211 + 400 = 611, beyond the frame's right edge at 505.
    const std::string long_label(40, 'W');
    std::ofstream(lang_folder + "/english.lang")
        << "<lines><line original=\"Show Minimap\">" << long_label << "</line></lines>";
    resources.set_root_folder(temp / "");
    Localization localization;
    ASSERT_EQ(translated("Show Minimap"), long_label);

    open_window();
    const float label_width = window->label(inGameOptionsMenu::Row_ShowMinimap)->get_width();
    ASSERT_GT(label_width, 390.0f);
    const float growth = 211.0f + label_width + 20.0f - 505.0f;
    EXPECT_FLOAT_EQ(window->panel->get_width(), 370.0f + growth);
    EXPECT_FLOAT_EQ(window->menu_size.x, 370.0f + growth);
    EXPECT_FLOAT_EQ(window->panel->get_height(), 390.0f);
    for (int row = 0; row < inGameOptionsMenu::Row_Count; ++row)
    {
        EXPECT_FLOAT_EQ(window->box(row)->position.x, 175.0f - growth / 2.0f) << "row " << row;
        EXPECT_FLOAT_EQ(window->label(row)->position.x, 211.0f - growth / 2.0f) << "row " << row;
    }
    EXPECT_EQ(window->ok_button->position, ok_at());
    EXPECT_EQ(window->cancel_button->position, cancel_at());
    const Orvane::Rectangle<float> frame = window->panel->get_bounds();
    const Orvane::Rectangle<float> label = window->label(inGameOptionsMenu::Row_ShowMinimap)->get_bounds();
    EXPECT_FLOAT_EQ(frame.x + frame.width - (label.x + label.width), 20.0f);

    // Laid out again elsewhere, the rows keep their place in the widened frame and it grows no further.
    window->layout_at(Vector2<float>(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(window->panel->get_width(), 370.0f + growth);
    EXPECT_EQ(window->panel->position, Vector2<float>(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(window->box(0)->position.x, 400.0f - (370.0f + growth) / 2.0f + 40.0f);
    EXPECT_FLOAT_EQ(window->box(0)->position.y, 300.0f - 195.0f + 50.0f);
}
} // namespace
