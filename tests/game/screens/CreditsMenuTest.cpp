/*
 * Builds the credits window over a 640 x 480 front end and checks its single scrolling page: the
 * layout of emblem and lines, the steady rise and restart, the trivia sentence and the ways of
 * closing. The fixture fills a database and a texture before a test builds its menu, and the menu
 * is given neither, only a position. Most tests reach into the page's own objects and drive time
 * by calling update with milliseconds. The last test goes through the main screen instead, where
 * closing the credits or the statistics has to bring back the main page.
 */
#include "game/screens/CreditsMenu.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/gui/GameDialogBox.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/screens/CreditsPag1.h"
#include "game/screens/MainScreen.h"
#include "game/screens/StatsTab_GlobalStats.h"
#include "game/screens/StatsTable.h"
#include "support/RecordingGfx.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace credits_menu_test
{
using Murkhollow::CreditsMenu;
using Murkhollow::CreditsPag1;
using Orvane::Vector2;

// Shared by the callback and the tests, so SetUp and the closing test set it back to 0 before they
// count.
int credits_closed = 0;
// A free function, because the close listener is built from a plain function pointer; the closed
// object it receives is ignored.
void count_credits_close(Orvane::Object2d*)
{
    ++credits_closed;
}

// The credits over the front-end fixture (640 x 480), with a 128 x 72 emblem and two trivia sentences.
class CreditsMenuTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        auto* emblem = new FakeTexture(128, 72);
        emblem->name = "quillfenworks_logo_tiny_transp";
        resources.add_resource(Orvane::ResourceType_Texture, emblem);
        // Starts from an empty database, so the two sentences put in next are the whole choice of
        // trivia.
        database = std::make_unique<Murkhollow::Database>(Murkhollow::Database::EMPTY);
        database->dictionary["TRIVIA_LINE"] = {"First sentence.", "Second sentence."};
        credits_closed = 0;
    }
    // The database goes before the base fixture is torn down, the reverse of the order in SetUp.
    void TearDown() override
    {
        database.reset();
        FrontEndFixture::TearDown();
    }
    // The cast is unchecked: it holds only as long as the menu's first page is a CreditsPag1.
    static CreditsPag1* page_of(CreditsMenu& menu) { return static_cast<CreditsPag1*>(menu.pages[0]); }

    std::unique_ptr<Murkhollow::Database> database;
};

// The expected layout is recomputed from the real widths and heights, so it holds for whatever
// font the fixture supplies. The 28 drawables are the emblem and 27 lines, which puts text n at
// drawable n + 1.
TEST_F(CreditsMenuTest, TheEmblemAndTwentySevenLinesWithGapsBeforeHeadingsAndAfterTheEmblem)
{
    CreditsMenu menu(Vector2<float>(0.0f, 0.0f));
    CreditsPag1* page = page_of(menu);
    ASSERT_EQ(page->drawables.size(), 28u);
    // The column is centred on the screen's middle line: half its widest line left of it.
    float widest = 0.0f;
    // The emblem takes part too, so it would set the column's left edge if it were wider than the
    // longest line.
    for (const Orvane::Object2d* object : page->drawables)
        widest = std::max(widest, object->get_width());
    EXPECT_EQ(page->start, Vector2<float>(std::floor(-widest / 2.0f), -100.0f));
    const std::vector<std::string> texts = CreditsPag1::line_texts();
    ASSERT_EQ(texts.size(), 27u);
    EXPECT_EQ(texts.front(), ">Programming");
    EXPECT_EQ(texts[12], ">Twitter");
    EXPECT_EQ(texts[13], "None: the game posts nowhere") << "no handle is invented";
    for (const std::string& text : texts)
        EXPECT_EQ(text.find("PURCHASE"), std::string::npos) << "nobody buys the game: " << text;
    EXPECT_EQ(texts.back(), "") << "the trivia line, filled when shown";

    EXPECT_EQ(page->drawables[0]->position, page->start) << "the emblem first";
    int headings = 0;
    for (size_t i = 1; i < page->drawables.size(); ++i)
    {
        const Orvane::Object2d* before = page->drawables[i - 1];
        const Orvane::Object2d* line = page->drawables[i];
        const bool heading = line->color == CreditsPag1::HEADING_COLOUR;
        headings += heading ? 1 : 0;
        // A plain line follows after 10 pixels and a heading after 20. The line right under the
        // emblem gets 30 more, so a heading there is 10 + 30 + 10 = 50 pixels down. The sum is
        // rounded up to a whole pixel.
        const float gap = 10.0f + (i == 1 ? 30.0f : 0.0f) + (heading ? 10.0f : 0.0f);
        EXPECT_FLOAT_EQ(line->position.y, std::ceil(before->position.y + before->get_height() + gap)) << i;
        EXPECT_FLOAT_EQ(line->position.x, page->start.x);
    }
    EXPECT_EQ(headings, 9);
    EXPECT_EQ(page->trivia, page->drawables.back());
}

TEST_F(CreditsMenuTest, ThePageRisesFiftyPixelsASecondAndStartsAgainBelowTheViewOnceTheLastLineHasLeft)
{
    CreditsMenu menu(Vector2<float>(0.0f, 0.0f));
    menu.set_visible(true);
    CreditsPag1* page = page_of(menu);
    const float first_y = page->drawables[0]->position.y;
    // One frame at 60 per second: 16.667 ms at 50 pixels a second is a rise of 0.8333 pixels. The
    // full second that follows adds 50, giving 50.8333 in total.
    float frame = 1000.0f / 60.0f;
    menu.update(frame);
    EXPECT_NEAR(page->drawables[0]->position.y, first_y - 0.8333f, 0.001f);
    float second = 1000.0f;
    menu.update(second);
    EXPECT_NEAR(page->drawables[0]->position.y, first_y - 50.8333f, 0.001f);

    // The view's lower edge is -240 + 480 = 240, which is the y where the emblem must reappear
    // after the restart.
    page->view = Orvane::Rectangle<float>(-320.0f, -240.0f, 640.0f, 480.0f);
    // Neither trivia sentence reads "stale", so a changed text proves that the restart chose a
    // sentence again.
    page->trivia->set_text("stale");
    float long_wait = 60000.0f; // 3000 pixels: everything is above the view
    menu.update(long_wait);
    EXPECT_EQ(page->drawables[0]->position, Vector2<float>(page->start.x, 240.0f)) << "just below the view";
    EXPECT_NE(page->trivia->get_text(), "stale");
}

// Hiding must also disable the menu, and showing it again must undo both the 25 pixels risen in
// 500 ms and the overwritten trivia text.
TEST_F(CreditsMenuTest, EachShowingStartsAtTheStartWithANewSentenceAndHiddenItStandsStill)
{
    CreditsMenu menu(Vector2<float>(0.0f, 0.0f));
    CreditsPag1* page = page_of(menu);
    menu.set_visible(true);
    EXPECT_TRUE(menu.is_enabled());
    float elapsed = 500.0f;
    menu.update(elapsed);
    page->trivia->set_text("stale");
    menu.set_visible(false);
    EXPECT_FALSE(menu.is_enabled());
    menu.set_visible(true);
    EXPECT_EQ(page->drawables[0]->position, page->start);
    const std::string sentence = page->trivia->get_text();
    // The sentence is drawn from two, so either one is accepted.
    EXPECT_TRUE(sentence == "First sentence." || sentence == "Second sentence.") << sentence;
}

TEST_F(CreditsMenuTest, CompactStartsFortyHigherAndWithoutTriviaTheLineIsEmptyButPlaced)
{
    Murkhollow::ConfigManager config;
    // Set before the menu is built, since the page's start is expected to include it: -100 - 40 =
    // -140.
    config.compact_gui = true;
    database->dictionary.erase("TRIVIA_LINE");
    CreditsMenu menu(Vector2<float>(0.0f, 0.0f));
    menu.set_visible(true);
    CreditsPag1* page = page_of(menu);
    EXPECT_FLOAT_EQ(page->start.y, -140.0f);
    EXPECT_EQ(page->drawables[0]->position, page->start);
    EXPECT_EQ(page->trivia->get_text(), "");
    // The second to last drawable is the heading over the trivia line. The trivia line is no
    // heading, so it keeps the plain gap of 10 pixels even with an empty text.
    const Orvane::Object2d* heading = page->drawables[page->drawables.size() - 2];
    EXPECT_FLOAT_EQ(page->trivia->position.y, std::ceil(heading->position.y + heading->get_height() + 10.0f));
}

TEST_F(CreditsMenuTest, AClickOrPadAOrBClosesTheWindow)
{
    const int id = plug_in_pad();
    profile->gamepad_id = id;
    struct Case
    {
        const char* what;
        SDL_GameControllerButton button; // INVALID for a click
    };
    const Case cases[] = {{"click", SDL_CONTROLLER_BUTTON_INVALID},
                          {"A", SDL_CONTROLLER_BUTTON_A},
                          {"B", SDL_CONTROLLER_BUTTON_B}};
    // A new window is built for each case, so one way of closing can't hide the failure of
    // another.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        credits_closed = 0;
        CreditsMenu menu(Vector2<float>(0.0f, 0.0f));
        menu.add_close_listener(CreditsMenu::CloseCallback(&count_credits_close));
        menu.set_visible(true);
        if (c.button == SDL_CONTROLLER_BUTTON_INVALID)
        {
            // Press and release go through two separate frames before the handler is called, so
            // the input state has seen the whole click. The pad branch does the same with its
            // button.
            push_button(SDL_BUTTON_LEFT, true);
            pump_and_frame();
            push_button(SDL_BUTTON_LEFT, false);
            pump_and_frame();
            menu.on_mouse_up(Vector2<float>(10.0f, 10.0f));
        }
        else
        {
            pads.back()->set_button(c.button, true);
            pump_and_frame();
            pads.back()->set_button(c.button, false);
            pump_and_frame();
            EXPECT_TRUE(menu.on_pad_button_pressed(pads.back()->pad()));
        }
        EXPECT_FALSE(menu.is_visible());
        EXPECT_EQ(credits_closed, 1);
        // Closing must not turn the page on the way out.
        EXPECT_EQ(menu.current_page, 0);
    }
}

TEST_F(CreditsMenuTest, TheMainMenuShowsPageMainAfterTheCreditsAndKeepsTheStatisticsWhileTheyAsk)
{
    Murkhollow::LeaderboardsAPI_File store(temp.path() + "/statistics.sav");
    // The store is a local variable, so the global pointer has to be cleared before the test
    // returns. The main screen is left first, while the store still exists.
    Murkhollow::LeaderboardsAPI::instance = &store;
    screens.go_to_screen("MainScreen");
    main_screen->request_page(Murkhollow::MainMenuPage_Credits);
    ASSERT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Credits);
    click(320, 240);
    EXPECT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Main);

    main_screen->request_page(Murkhollow::MainMenuPage_Stats);
    Murkhollow::StatsTable* table = nullptr;
    // The table isn't exposed by the main screen, so it is searched for by type among the front
    // scene's objects.
    for (Orvane::Object2d* object : main_screen->get_front_scene()->get_objects())
        if (auto* found = dynamic_cast<Murkhollow::StatsTable*>(object))
            table = found;
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->is_visible());
    auto* tab = static_cast<Murkhollow::StatsTab_GlobalStats*>(table->tabs[0]);
    EXPECT_EQ(tab->rows.size(), 44u);
    // With the question open, the first Escape may only dismiss it. The second, after another
    // step, leaves the statistics.
    tab->ask_reset();
    tap_key(SDLK_ESCAPE);
    EXPECT_FALSE(tab->asking_reset) << "Escape answered the question";
    EXPECT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Stats) << "and only the question";
    step();
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Main);
    screens.go_to_screen("GameScreen");
    Murkhollow::LeaderboardsAPI::instance = nullptr;
}
} // namespace credits_menu_test
