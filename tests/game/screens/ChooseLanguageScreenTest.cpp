/*
 * Runs the language screen with key, pad and mouse events against a folder of language files, and
 * checks the list, the highlighted row and what a choice changes. A test fills the folder first;
 * then enter creates the localization and switches to the screen, which reads the folder and picks
 * the highlight on each visit. Choosing a row changes the current language, writes it to the
 * settings file and leads to the main screen, while Escape leads there without either change.
 */
#include "game/screens/ChooseLanguageScreen.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "support/TempFolder.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// The language screen over a content root of its own, whose language folder the test fills before entering.
// The settings start in English; the main menu is a plain named screen.
class ChooseLanguageScreenTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        // The folder's path ends in a separator, which is cut off here for the root. The other
        // paths are put together by appending to it directly.
        resources.set_root_folder(content.path().substr(0, content.path().size() - 1));
        std::filesystem::create_directories(language_folder());
        screens.add_screen(new Orvane::Screen("MainScreen"));
        screens.add_screen(screen = new ChooseLanguageScreen());
        screens.start();
    }
    void TearDown() override
    {
        // Torn down in the reverse order of setting up: the screens go while the localization they
        // use still exists.
        screens.clear_all();
        localization.reset();
        GuiInputFixture::TearDown();
    }

    std::string language_folder() const { return content.path() + "database/lang"; }
    void add_file(const std::string& name)
    {
        // The stream is a temporary, so the file is closed and complete at the end of the
        // statement, before a localization or the screen can read it.
        std::ofstream(language_folder() + "/" + name) << "<lines><line original=\"Load\">" << name << "</line></lines>";
    }
    void add_languages()
    {
        // Three of the six count: english, japanese and russian, here out of order. GERMAN.LANG
        // fails on its upper-case ending, and english.lang.bak has .lang in the middle but not at
        // the end.
        for (const char* name :
             {"russian.lang", "english.lang", "japanese.lang", "GERMAN.LANG", "notes.txt", "english.lang.bak"})
            add_file(name);
    }
    // The localization starts after the files exist, in the configured language.
    void enter()
    {
        localization = std::make_unique<Localization>();
        screens.go_to_screen("ChooseLanguageScreenName");
    }
    // The pad manager ignores pads for 300 ms after a screen switch lets go of every input.
    void settle_pads()
    {
        // 25 frames outlast the 300 ms if each takes more than 12 ms.
        for (int frame = 0; frame < 25; ++frame)
            pump_and_frame();
    }
    std::string current() const { return screens.get_current() ? screens.get_current()->get_name() : ""; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const LanguageEntry& entry : screen->get_languages())
            result.push_back(entry.name);
        return result;
    }
    static std::string config_text()
    {
        std::ifstream file(ConfigManager::config_path());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Moves the pointer to a row's band, far to the side of its text. The camera looks at the world's origin from
    // the middle of the 640 x 480 window.
    void point_at_row(int row, int x)
    {
        const float y = screen->get_languages()[static_cast<size_t>(row)].position.y;
        // Adding 240 turns the world's height into the window's. One pixel less puts the pointer
        // just above the row's position, inside its band.
        push_motion(x, static_cast<int>(y) + 240 - 1);
        pump_and_frame();
    }

    TestSupport::TempFolder content;
    ConfigManager config;
    std::unique_ptr<Localization> localization;
    Orvane::ScreenManager screens;
    ChooseLanguageScreen* screen = nullptr;
};

TEST_F(ChooseLanguageScreenTest, ListsOnlyLangFilesSortedAndHighlightsTheCurrentLanguage)
{
    add_languages();
    enter();
    ASSERT_EQ(current(), "ChooseLanguageScreenName");
    EXPECT_EQ(names(), (std::vector<std::string>{"english", "japanese", "russian"}));
    EXPECT_EQ(screen->get_selected_language(), 0);
    screens.go_to_screen("MainScreen");
    localization->set_language("russian");
    screens.go_to_screen("ChooseLanguageScreenName");
    EXPECT_EQ(screen->get_selected_language(), 2);

    // A file added while away is listed on the next visit.
    screens.go_to_screen("MainScreen");
    // The new name sorts in after english, so russian moves from index 2 to 3. The highlight has
    // to follow the name and not the old number.
    add_file("finnish.lang");
    screens.go_to_screen("ChooseLanguageScreenName");
    EXPECT_EQ(names(), (std::vector<std::string>{"english", "finnish", "japanese", "russian"}));
    EXPECT_EQ(screen->get_selected_language(), 3);
}

TEST_F(ChooseLanguageScreenTest, TheFirstRowIsHighlightedWhenTheCurrentLanguageHasNoFile)
{
    add_languages();
    enter();
    // The localization is in English; its file goes away before the next visit.
    screens.go_to_screen("MainScreen");
    std::filesystem::remove(language_folder() + "/english.lang");
    // The language is switched while its file still exists and the file is removed afterwards, so
    // the current language is one the next list cannot contain.
    localization->set_language("russian");
    std::filesystem::remove(language_folder() + "/russian.lang");
    screens.go_to_screen("ChooseLanguageScreenName");
    EXPECT_EQ(names(), (std::vector<std::string>{"japanese"}));
    EXPECT_EQ(screen->get_selected_language(), 0);
}

TEST_F(ChooseLanguageScreenTest, ArrowKeysAndThePadWrapAroundTheList)
{
    add_languages();
    enter();
    struct Move
    {
        const char* how;
        int expected;
    };
    // Each expected row starts from the one before it: up from 0 wraps to 2, and down from 2 wraps
    // to 0.
    const Move moves[] = {{"up", 2},   {"down", 0},   {"down", 1},     {"down", 2},
                          {"down", 0}, {"pad up", 2}, {"pad down", 0}, {"pad down", 1}};
    plug_in_pad();
    settle_pads();
    for (const Move& move : moves)
    {
        const std::string how = move.how;
        if (how == "up")
            tap_key(SDLK_UP);
        else if (how == "down")
            tap_key(SDLK_DOWN);
        else
            tap_pad(*pads.back(), how == "pad up" ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(screen->get_selected_language(), move.expected) << how;
    }
    EXPECT_EQ(current(), "ChooseLanguageScreenName");
}

// Only the profile's pad counts, also while the game is played with the keyboard (the first pad then).
TEST_F(ChooseLanguageScreenTest, OnlyTheActivePadMovesAndChooses)
{
    add_languages();
    enter();
    for (const bool pad_mode : {false, true})
    {
        SCOPED_TRACE(pad_mode ? "pad mode" : "keyboard mode");
        pads.clear();
        const int first = plug_in_pad();
        const int second = plug_in_pad();
        settle_pads();
        profile->gamepad_mode = pad_mode;
        profile->gamepad_id = pad_mode ? second : first;
        VirtualPad& active = pad_mode ? *pads[1] : *pads[0];
        VirtualPad& other = pad_mode ? *pads[0] : *pads[1];
        // The highlight carries over between the two rounds: the first moves it from 0 to 1, the
        // second from 1 to 2.
        const int selected = screen->get_selected_language();
        tap_pad(other, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        tap_pad(other, SDL_CONTROLLER_BUTTON_A);
        EXPECT_EQ(screen->get_selected_language(), selected);
        EXPECT_EQ(current(), "ChooseLanguageScreenName");
        tap_pad(active, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        EXPECT_EQ(screen->get_selected_language(), (selected + 1) % 3);
    }
    profile->gamepad_mode = false;
    profile->gamepad_id = 0;
}

TEST_F(ChooseLanguageScreenTest, ThePointersHeightSelectsTheRowWhateverItsX)
{
    add_languages();
    enter();
    for (const int x : {0, 320, 639})
    {
        // Going to 2 and back to 1 makes each check need a change of row, so a pointer that is
        // ignored cannot pass.
        point_at_row(2, x);
        EXPECT_EQ(screen->get_selected_language(), 2) << x;
        point_at_row(1, x);
        EXPECT_EQ(screen->get_selected_language(), 1) << x;
    }
    // Above every band nothing changes.
    push_motion(320, 0);
    pump_and_frame();
    EXPECT_EQ(screen->get_selected_language(), 1);
}

TEST_F(ChooseLanguageScreenTest, ChoosingSetsTheLanguageWritesItAndGoesToTheMainMenu)
{
    for (const char* way : {"enter", "click", "pad"})
    {
        SCOPED_TRACE(way);
        // The way tried before left russian in the file and in the settings. Both are put back, or
        // this round could find the text it looks for without having written it.
        std::filesystem::remove(ConfigManager::config_path());
        add_languages();
        config.language = "english";
        // The pointer keeps its place across screens: it starts away from the rows, so that pointing is a move.
        push_motion(0, 0);
        pump_and_frame();
        enter();
        ASSERT_EQ(localization->current_language(), "english");
        point_at_row(2, 5);
        const std::string how = way;
        if (how == "enter")
            tap_key(SDLK_RETURN);
        else if (how == "click")
        {
            // The release chooses the highlighted row wherever it happens.
            push_button(SDL_BUTTON_LEFT, true);
            pump_and_frame();
            // The release is at height 5, above the rows, so row 2 stays highlighted.
            push_motion(600, 5);
            push_button(SDL_BUTTON_LEFT, false);
            pump_and_frame();
        }
        else
        {
            plug_in_pad();
            settle_pads();
            tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_A);
        }
        EXPECT_EQ(current(), "MainScreen");
        EXPECT_EQ(localization->current_language(), "russian");
        EXPECT_NE(config_text().find("language=russian"), std::string::npos) << config_text();
        screens.go_to_screen("MainScreen");
        pads.clear();
        // Let go before the next enter, whose assignment would otherwise construct the new
        // localization while the old one still exists.
        localization.reset();
    }
}

TEST_F(ChooseLanguageScreenTest, EscapeLeavesWithLanguageAndSettingsUnchanged)
{
    add_languages();
    enter();
    // Moves the highlight to japanese, so that leaving without a choice is told apart from
    // choosing the highlighted row.
    tap_key(SDLK_DOWN);
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_EQ(localization->current_language(), "english");
    EXPECT_FALSE(std::filesystem::exists(ConfigManager::config_path()));
}

TEST_F(ChooseLanguageScreenTest, AnEmptyFolderListsNothingAndChoosingDoesNothing)
{
    add_file("notes.txt");
    enter();
    EXPECT_TRUE(names().empty());
    plug_in_pad();
    settle_pads();
    // With no rows there is nothing to wrap around to: moving and choosing must not pick a row,
    // write settings or leave the screen.
    tap_key(SDLK_UP);
    tap_key(SDLK_DOWN);
    tap_key(SDLK_RETURN);
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_UP);
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_A);
    click(320, 240);
    screen->draw();
    EXPECT_EQ(current(), "ChooseLanguageScreenName");
    EXPECT_FALSE(std::filesystem::exists(ConfigManager::config_path()));
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(current(), "MainScreen");
}
} // namespace
