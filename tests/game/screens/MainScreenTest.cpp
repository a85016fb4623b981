/*
 * Plays the main menu through keys, pads and frame steps, and checks its rows, pages, questions
 * and the screens it leads to. Tests enter the menu, with or without a save, pick rows through
 * choose() or single keys, then read the current page, the selected label, the dialogs' shared
 * instances and the application's quit flag. Random outcomes are fixed by seeding the next chance
 * before the key that draws it. Load attempts are recognised by the lines a recording logger has
 * gathered.
 */
#include "game/screens/MainScreen.h"
#include "engine/core/Random.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/gui/ImageButton.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/screens/MenuButtonList.h"
#include "support/PlatformFixture.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
// The main menu entered over the front-end fixture; the profile's save folder starts empty.
class MainScreenTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        log.add_logger(&logger);
    }
    void enter() { screens.go_to_screen("MainScreen"); }
    // Looked up at each call, because the first pad event builds the menu again and a kept list
    // would be out of date.
    MenuButtonList* rows(int page = MainMenuPage_Main) const { return main_screen->get_page_list(page); }
    std::vector<std::string> labels(int page = MainMenuPage_Main) const
    {
        std::vector<std::string> texts;
        for (ImageButton* row : rows(page)->buttons)
            texts.push_back(row->get_label()->get_text());
        return texts;
    }
    std::string selected_label(int page = MainMenuPage_Main) const
    {
        return rows(page)->buttons[rows(page)->selected]->get_label()->get_text();
    }
    // Moves the main list's selection to the labelled row and presses Enter.
    void choose(const std::string& label, int page = MainMenuPage_Main)
    {
        const std::vector<std::string> texts = labels(page);
        const auto found = std::find(texts.begin(), texts.end(), label);
        // This leaves choose() alone, not the calling test, which goes on without the key having
        // been pressed.
        ASSERT_NE(found, texts.end()) << label;
        // The position in the labels is the row's index: with no save, Options is row 2.
        rows(page)->select(static_cast<int>(found - texts.begin()));
        tap_key(SDLK_RETURN);
    }
    bool tried_to_load() const
    {
        // A load is told by a log line that names the save file, except for lines with "Using",
        // which do not count as an attempt. The lines are kept for the whole test, so once true
        // this stays true.
        return std::any_of(logger.lines.begin(), logger.lines.end(),
                           [](const std::string& line) {
                               return line.find("savefile_01.save") != std::string::npos &&
                                      line.find("Using") == std::string::npos;
                           });
    }

    TestSupport::RecordingLogger logger;
};

// A row that asks the menu for another page while its own page is being shown.
class RowAskingForAPage : public ImageButton
{
public:
    RowAskingForAPage(MainScreen* screen_value, int page_value)
        : ImageButton("main_menu", "main_menu_selection_btn", "main_menu_selection_btn_hover"), screen(screen_value),
          page(page_value)
    {
    }
    void set_visible(bool value) override
    {
        // The row is shown first, so the request comes while the menu is still busy showing the
        // page's rows.
        ImageButton::set_visible(value);
        // The exchange clears the page before the request runs, so a row shown again during that
        // request, or later, does not ask a second time.
        if (value && page != -1)
            screen->request_page(std::exchange(page, -1));
    }

private:
    MainScreen* screen;
    // The page to ask for, or -1 once it has been asked for.
    int page;
};

TEST_F(MainScreenTest, WithoutASaveNewGameLeadsAndGoesToHeroCreationUnasked)
{
    enter();
    EXPECT_EQ(labels(), (std::vector<std::string>{"New Game", "STATS", "Options", "Credits", "Exit"}));
    // With no save the Continue row still exists, but it is hidden and kept out of the list.
    ASSERT_NE(main_screen->get_detached_continue(), nullptr);
    EXPECT_FALSE(main_screen->get_detached_continue()->is_visible());
    // Actions go by what the row is, not by a fixed index: New Game is row 0 here and row 1 when
    // Continue leads.
    EXPECT_EQ(main_screen->main_action_of(0), MainScreen::MainAction_NewGame);
    EXPECT_EQ(selected_label(), "New Game");
    tap_key(SDLK_RETURN);
    EXPECT_EQ(current(), "CreateNewGameScreen");
    EXPECT_EQ(GameDialogBox::instance, nullptr) << "no question";
}

TEST_F(MainScreenTest, WithASaveContinueIsFirstAndSelected)
{
    write_save();
    enter();
    EXPECT_EQ(labels(), (std::vector<std::string>{"Continue", "New Game", "STATS", "Options", "Credits", "Exit"}));
    EXPECT_EQ(rows()->buttons[0]->get_name(), "load_game_button");
    EXPECT_EQ(rows()->selected, 0);
    EXPECT_TRUE(rows()->buttons[0]->is_highlighted());
    EXPECT_EQ(main_screen->main_action_of(1), MainScreen::MainAction_NewGame);
}

// The menu follows the profile's list of slots, which the profile rescans after each save, delete or download; the
// menu never reads the save folder (nor the ghosts file with it) on its own.
TEST_F(MainScreenTest, ASaveMadeOrDeletedOnPageMainMovesContinueWithin300Ms)
{
    enter();
    step(16.0f);
    // Writes the file without telling the profile, so the 3010 ms of frames that follow must
    // change nothing.
    write_save();
    for (int frame = 0; frame < 10; ++frame)
        step(301.0f);
    EXPECT_EQ(labels().front(), "New Game") << "the folder is the profile's to read";

    profile->scan_save_slots();
    // Two frames of 301 ms together, just past the 300 ms in which the menu has to notice the new
    // list.
    step(150.0f);
    step(151.0f);
    EXPECT_EQ(labels().front(), "Continue") << "within 300 ms";
    EXPECT_EQ(rows()->selected, 0);
    EXPECT_TRUE(rows()->buttons[0]->is_visible());

    std::remove((profile->save_folder + "/savefile_01.save").c_str());
    // Deleting the file is not enough either: the menu moves Continue after the profile has
    // scanned again.
    profile->scan_save_slots();
    step(150.0f);
    step(151.0f);
    EXPECT_EQ(labels().front(), "New Game");
    // The row that was selected has left the list, so the selection must settle on the new first
    // row and light it up.
    EXPECT_EQ(rows()->selected, 0);
    EXPECT_TRUE(rows()->buttons[0]->is_highlighted());
    EXPECT_FALSE(main_screen->get_detached_continue()->is_visible());
}

TEST_F(MainScreenTest, EscapeFollowsThePageTableAndEveryPageOpensWithoutItsWindow)
{
    enter();
    struct Case
    {
        int page;
        int after_escape;
        bool dimmed;
    };
    // Each row gives the page, the page Escape leads to and whether the background is dimmed.
    // Escape on page Main stays there, and Controls opens undimmed although it is left for Options
    // like the other settings pages.
    const Case cases[] = {
        {MainMenuPage_Main, MainMenuPage_Main, false},       {MainMenuPage_Options, MainMenuPage_Main, false},
        {MainMenuPage_Credits, MainMenuPage_Main, true},     {MainMenuPage_Sound, MainMenuPage_Options, true},
        {MainMenuPage_Stats, MainMenuPage_Main, true},       {MainMenuPage_Game, MainMenuPage_Options, true},
        {MainMenuPage_Graphics, MainMenuPage_Options, true}, {MainMenuPage_Controls, MainMenuPage_Options, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        main_screen->request_page(c.page);
        EXPECT_EQ(main_screen->get_page(), c.page);
        EXPECT_EQ(main_screen->get_dim_overlay()->is_visible(), c.dimmed);
        EXPECT_EQ(rows(MainMenuPage_Main)->buttons[0]->is_visible(), c.page == MainMenuPage_Main);
        EXPECT_EQ(rows(MainMenuPage_Options)->buttons[0]->is_visible(), c.page == MainMenuPage_Options);
        tap_key(SDLK_ESCAPE);
        EXPECT_EQ(main_screen->get_page(), c.after_escape);
        // Holds for each case, since Escape ends on Main or Options and neither is dimmed.
        EXPECT_FALSE(main_screen->get_dim_overlay()->is_visible());
    }
    // The pad's B leaves the window pages too.
    const int id = plug_in_pad();
    // Binds the pad by hand, so that B is not spent as the first pad event, which would rebuild
    // the menu and do nothing else.
    profile->gamepad_mode = true;
    profile->gamepad_id = id;
    main_screen->request_page(MainMenuPage_Sound);
    settle_pads();
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Options);
}

TEST_F(MainScreenTest, APageAskedForDuringASwitchFollowsIt)
{
    enter();
    auto* row = new RowAskingForAPage(main_screen, MainMenuPage_Credits);
    // The row goes into the scene as well as into the list, so that it is a working button when
    // page Options shows its rows.
    main_screen->get_front_scene()->add_object(row);
    rows(MainMenuPage_Options)->add_button(row);

    main_screen->request_page(MainMenuPage_Options);
    // The request for Credits arrives in the middle of the switch to Options and is carried out
    // after it. Run inside it, the rest of the outer switch could leave Options' rows visible over
    // Credits, which the next checks rule out.
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Credits);
    EXPECT_FALSE(rows(MainMenuPage_Options)->buttons[0]->is_visible());
    EXPECT_FALSE(rows(MainMenuPage_Main)->buttons[0]->is_visible());
    EXPECT_TRUE(main_screen->get_dim_overlay()->is_visible());
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Main) << "the menu still follows its page table";
}

TEST_F(MainScreenTest, OptionsRowsLeadToTheirPagesAndTheLanguageScreen)
{
    enter();
    choose("Options");
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Options);
    EXPECT_EQ(labels(MainMenuPage_Options),
              (std::vector<std::string>{"Back", "Game", "Sound", "Graphics", "Key Binding", "Language"}));
    choose("Graphics", MainMenuPage_Options);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Graphics);
    // Goes back from Graphics to Options, whose list the next choose() works on.
    tap_key(SDLK_ESCAPE);
    choose("Back", MainMenuPage_Options);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Main);
    choose("Options");
    choose("Language", MainMenuPage_Options);
    EXPECT_EQ(current(), "ChooseLanguageScreenName");
}

TEST_F(MainScreenTest, ExitQuitsOrAsksAndNoSwallowsTheNextKey)
{
    enter();
    // Fixes the next draw at a chance of 0.2 as a miss: Exit then quits without a question. A hit,
    // as below, brings up the question.
    seed_next_chance(0.2f, false);
    choose("Exit");
    EXPECT_TRUE(application.quit_requested);

    // Quitting merely sets this flag here, so the test can clear it and go on with the same menu.
    application.quit_requested = false;
    seed_next_chance(0.2f, true);
    choose("Exit");
    EXPECT_FALSE(application.quit_requested);
    ASSERT_NE(GameDialogBox::instance, nullptr);
    EXPECT_TRUE(GameDialogBox::instance->is_visible());
    EXPECT_EQ(GameDialogBox::instance->get_message()->get_text(), "Already leaving? Are you sure??");
    EXPECT_TRUE(main_screen->is_input_blocked());
    tap_key(SDLK_DOWN);
    EXPECT_EQ(selected_label(), "Exit") << "the menu does not move under the question";
    tap_key(SDLK_RETURN); // No is preselected
    EXPECT_FALSE(application.quit_requested);
    EXPECT_FALSE(main_screen->is_input_blocked());
    // The first key after No is lost, so two presses of Up move the selection by one row, from
    // Exit to Credits.
    tap_key(SDLK_UP);
    EXPECT_EQ(selected_label(), "Exit") << "the key after No is swallowed";
    tap_key(SDLK_UP);
    EXPECT_EQ(selected_label(), "Credits");

    seed_next_chance(0.2f, true);
    choose("Exit");
    // No is preselected, so Left is needed to reach Yes.
    tap_key(SDLK_LEFT);
    tap_key(SDLK_RETURN);
    EXPECT_TRUE(application.quit_requested) << "Yes quits";
}

TEST_F(MainScreenTest, ContinueShowsThePreviewAndAFailedLoadLeavesTheMenuUsable)
{
    write_save();
    enter();
    // A miss at a chance of 0.01 leads to the preview; a hit would bring the joke question
    // instead.
    seed_next_chance(0.01f, false);
    tap_key(SDLK_RETURN);
    ASSERT_NE(LoadGameDialog::instance, nullptr);
    EXPECT_TRUE(LoadGameDialog::instance->is_visible());
    EXPECT_TRUE(main_screen->is_input_blocked());
    tap_key(SDLK_RETURN); // Load is preselected; the stand-in file is no save
    EXPECT_TRUE(tried_to_load());
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_FALSE(main_screen->is_input_blocked());
    // The failed load must give the input back, and at once: unlike after No to Exit, this first
    // key already moves the selection.
    tap_key(SDLK_DOWN);
    EXPECT_EQ(selected_label(), "New Game");
}

TEST_F(MainScreenTest, TheRareJokeAsksForAFloppyAndItsYesLoads)
{
    write_save();
    enter();
    seed_next_chance(0.01f, true);
    tap_key(SDLK_RETURN);
    ASSERT_NE(GameDialogBox::instance, nullptr);
    const std::string text = GameDialogBox::instance->get_message()->get_text();
    const std::string prefix = "Please insert floppy disk #";
    // Searching backwards from position 0 can match at the start alone, so this tests that the
    // text begins with the prefix.
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    ASSERT_EQ(text.back(), '!');
    // The conversion stops at the exclamation mark: "57!" gives 57.
    const int disk = std::stoi(text.substr(prefix.size()));
    EXPECT_GE(disk, 20);
    EXPECT_LE(disk, 169);
    EXPECT_FALSE(tried_to_load());
    // This question starts on No, unlike the preview, which starts on Load; Enter alone would
    // decline.
    tap_key(SDLK_LEFT);
    tap_key(SDLK_RETURN);
    EXPECT_TRUE(tried_to_load());
    EXPECT_FALSE(main_screen->is_input_blocked());
}

TEST_F(MainScreenTest, ADeadHerosSaveDoesNothing)
{
    write_save();
    enter();
    // Marked after the menu was entered and without a new scan, so Continue is still the selected
    // row and the slot has to be checked when the row is chosen.
    profile->save_slots[0]->dead = true;
    tap_key(SDLK_RETURN);
    // No preview may have been made at all, or one may exist hidden; both count as nothing shown.
    EXPECT_TRUE(LoadGameDialog::instance == nullptr || !LoadGameDialog::instance->is_visible());
    EXPECT_FALSE(main_screen->is_input_blocked());
}

TEST_F(MainScreenTest, NewGameOverASaveAsksFirst)
{
    write_save();
    enter();
    choose("New Game");
    ASSERT_NE(GameDialogBox::instance, nullptr);
    std::string question = GameDialogBox::instance->get_message()->get_text();
    std::replace(question.begin(), question.end(), '\n', ' '); // wrapped to the box
    EXPECT_EQ(question, "Starting a new game will overwrite your current progress.");
    tap_key(SDLK_RETURN); // No
    EXPECT_EQ(current(), "MainScreen");
    // Enter must work straight after this No. Were it swallowed as after Exit's question, the last
    // Enter would just open the question and the screen would not change.
    choose("New Game");
    tap_key(SDLK_LEFT);
    tap_key(SDLK_RETURN);
    EXPECT_EQ(current(), "CreateNewGameScreen");
    EXPECT_EQ(profile->game_mode, 0);
}

TEST_F(MainScreenTest, ADisplayChangeClosesAnOpenQuestionUnanswered)
{
    write_save();
    enter();
    seed_next_chance(0.01f, false);
    tap_key(SDLK_RETURN);
    ASSERT_TRUE(LoadGameDialog::instance->is_visible());
    main_screen->on_resolution_changed(800, 600);
    // The question has to close and the input be given back together, or the menu would stay
    // blocked with nothing left to answer. Closing must not count as Load, although that is the
    // preselected answer.
    EXPECT_FALSE(LoadGameDialog::instance->is_visible());
    EXPECT_FALSE(main_screen->is_input_blocked());
    EXPECT_FALSE(tried_to_load());
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Main);
    tap_key(SDLK_DOWN);
    EXPECT_EQ(selected_label(), "New Game");
}

TEST_F(MainScreenTest, TheFirstPadEventRebuildsInPadModeAndASecondPadIsIgnored)
{
    enter();
    const int first = plug_in_pad();
    plug_in_pad();
    settle_pads();
    // The first event binds this pad and rebuilds the menu. It must not also move the selection,
    // so New Game is still selected below.
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_TRUE(profile->gamepad_mode);
    EXPECT_EQ(profile->gamepad_id, first);
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_EQ(selected_label(), "New Game") << "the rebuilding event does nothing else";
    // The same row reads Key Binding when the menu is used with the keyboard.
    EXPECT_EQ(labels(MainMenuPage_Options)[4], "Controller");

    // The pads are settled again after the rebuild, before the second pad's press is tried.
    settle_pads();
    tap_pad(*pads[1], SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(selected_label(), "New Game") << "the second pad";
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(selected_label(), "STATS") << "the bound pad is still heard";
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Stats);
}

TEST_F(MainScreenTest, TheStatisticsTableAsksItsStoreAgainOnlyWhileItsPageIsShown)
{
    // Answers nothing until told to, and counts the questions.
    class LateStore : public LeaderboardsAPI
    {
    public:
        bool get_stat_int(const std::string&, int32_t* out) override
        {
            // Counts the question before answering, so unanswered ones are included; the table's
            // retries show up as a growing count.
            ++questions;
            *out = 1;
            return answering;
        }
        bool answering = false;
        int questions = 0;
    };
    // Has to exist before the menu is entered, because the table puts its first questions while it
    // is being made.
    LateStore store;
    enter();
    // Kept as a starting count rather than compared with a fixed number, so the test does not
    // depend on how many statistics the table asks for.
    const int asked = store.questions;
    ASSERT_GT(asked, 0) << "the table asks once when it is made";
    for (const int other : {MainMenuPage_Main, MainMenuPage_Options, MainMenuPage_Credits, MainMenuPage_Sound})
    {
        main_screen->request_page(other);
        for (int frame = 0; frame < 3; ++frame)
            step();
        EXPECT_EQ(store.questions, asked) << "page " << other;
    }

    main_screen->request_page(MainMenuPage_Stats);
    step();
    EXPECT_GT(store.questions, asked) << "asked again on its page";
    store.answering = true;
    step();
    // Taken after the step that got the answers, since that step still asks; from then on the
    // count must stand still.
    const int built = store.questions;
    step();
    step();
    EXPECT_EQ(store.questions, built) << "answered once, asked no more";
}

TEST_F(MainScreenTest, TheLayoutPutsTheLogoAboveTheRowsInsideTheWindow)
{
    enter();
    const Orvane::Rectangle<float> logo = main_screen->get_logo()->get_bounds();
    const Orvane::Rectangle<float> first = rows()->buttons[0]->get_bounds();
    const Orvane::Rectangle<float> last = rows()->buttons.back()->get_bounds();
    EXPECT_LT(logo.y + logo.height, first.y + 1.0f);
    EXPECT_LT(first.y, last.y);
    // The window is 640 wide, so its edges lie at -320 and 320.
    EXPECT_GE(logo.x, -320.0f) << "the scene's origin is the window centre";
    EXPECT_LE(logo.x + logo.width, 320.0f);
    // Rows 30 high, 10 apart.
    for (size_t i = 1; i < rows()->buttons.size(); ++i)
        EXPECT_FLOAT_EQ(rows()->buttons[i]->position.y - rows()->buttons[i - 1]->position.y, 40.0f);
}
} // namespace
