// The death overlay headless: its two pages, the statistics rows and their layout, the sentence's wrapping and the
// page flow back to the main menu.
#include "engine/core/ScreenManager.h"
#include "engine/core/Screen.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "game/data/GameStatistics.h"
#include "game/play/Profile.h"
#include "game/screens/DeathSplashScreen.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Size of the picture region in the test sheet, named apart from the 12 x 12 mark that stands
// beside the rows.
constexpr float DEATH_TEST_PICTURE_WIDTH = 40.0f;
constexpr float DEATH_TEST_PICTURE_HEIGHT = 20.0f;

class DeathSplashScreenTest : public GuiInputFixture
{
protected:
    // The base fixture comes first because it provides the resources to which the sheet is added.
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(
            resources, "game_menus",
            {{"game_over", 1, DEATH_TEST_PICTURE_WIDTH, DEATH_TEST_PICTURE_HEIGHT}, {"tiny_page", 2, 12.0f, 12.0f}});
    }

    // Reads the rows in their listed order, regardless of which of the page's two drawing lists
    // holds them.
    std::vector<std::string> row_texts(const StatisticsPage& page) const
    {
        std::vector<std::string> texts;
        for (const StatisticLine* row : page.rows)
            texts.push_back(row->text->get_text());
        return texts;
    }

    // The screen size given to the pages. Its centre, (320, 240), is the origin of the offsets
    // expected for the rows and the sentence.
    static const Vector2<float> death_test_screen;
};

const Vector2<float> DeathSplashScreenTest::death_test_screen(640.0f, 480.0f);
} // namespace

TEST_F(DeathSplashScreenTest, RowsFollowTheRunsFiguresInOrderWithTheMouseCounterOnlyOutsidePadMode)
{
    profile->statistics->counters[GameCounter_Walked] = 2.9f;
    profile->statistics->counters[GameCounter_Turns] = 41.0f;
    // Two kinds of monster with 3 and 4 kills make the total of 7 in the last row. The 5 ghosts
    // would turn it into 12 if they were counted.
    profile->statistics->set_named("rat", 3);
    profile->statistics->set_named("bat", 4);
    profile->statistics->counters[GameCounter_GhostsKilled] = 5.0f;
    struct Case
    {
        bool pad_mode;
        size_t rows;
    };
    for (const Case& c : {Case{false, 12}, Case{true, 11}})
    {
        SCOPED_TRACE(c.pad_mode);
        // Set before the page is built, because the rows are read straight after construction with
        // no refresh between.
        profile->gamepad_mode = c.pad_mode;
        StatisticsPage page(0.125f, death_test_screen);
        const std::vector<std::string> texts = row_texts(page);
        ASSERT_EQ(texts.size(), c.rows);
        // A search with rfind from position 0 can only match at the start, so this tests the
        // prefix and leaves the value open.
        EXPECT_EQ(texts[0].rfind("Adventure Points: ", 0), 0u);
        EXPECT_EQ(texts[1].rfind("Time played: ", 0), 0u);
        EXPECT_EQ(texts[2], GameStatistics::counter_name(GameCounter_Turns) + ": 41");
        EXPECT_EQ(texts[3], GameStatistics::counter_name(GameCounter_Walked) + ": 2 m") << "truncated, not rounded";
        std::vector<std::string> expected_names;
        // The rows follow the order of the counter enumeration, and pad mode drops the mouse
        // counter without leaving a gap, which is why 12 rows become 11.
        for (int i = GameCounter_Turns; i <= GameCounter_BossKilled; ++i)
            if (!(c.pad_mode && i == GameCounter_MousePressed))
                expected_names.push_back(GameStatistics::counter_name(i) + ": ");
        for (size_t i = 0; i < expected_names.size(); ++i)
            EXPECT_EQ(texts[2 + i].rfind(expected_names[i], 0), 0u) << texts[2 + i];
        EXPECT_EQ(texts.back(), "Monsters killed: 7") << "the ghosts' counter is never listed";
        // The first rows are drawn early, the rest late; every row is in exactly one list.
        EXPECT_EQ(page.drawables.size() + page.late_drawables.size(), c.rows + 1);
        EXPECT_EQ(page.drawables.size(), 1u + 5u) << "the picture, two figures and three counters";
        for (const StatisticLine* row : page.rows)
            EXPECT_EQ(row->get_area_name(), "tiny_page");
    }
}

// Minutes are cut down, never rounded up: 59999 ms is still 0h00m. They are padded to two digits,
// so 65 minutes read 1h05m.
TEST_F(DeathSplashScreenTest, PlayTimeCountsWholeMinutesWithoutLosingOne)
{
    struct Case
    {
        float ms;
        const char* expected;
    };
    for (const Case& c : {Case{45.0f * 60000.0f, "Time played: 0h45m"}, Case{65.0f * 60000.0f, "Time played: 1h05m"},
                          Case{0.0f, "Time played: 0h00m"}, Case{59999.0f, "Time played: 0h00m"}})
    {
        profile->play_time = c.ms;
        StatisticsPage page(0.125f, death_test_screen);
        EXPECT_EQ(page.rows[1]->text->get_text(), c.expected);
    }
    // Every exact minute of the first ten hours, as the in-game clock stores it.
    for (int minutes = 0; minutes < 600; ++minutes)
    {
        profile->play_time = static_cast<float>(minutes) * 60000.0f;
        StatisticsPage page(0.125f, death_test_screen);
        const std::string expected = Orvane::format_string("Time played: %ih%02im", minutes / 60, minutes % 60);
        ASSERT_EQ(page.rows[1]->text->get_text(), expected) << minutes;
    }
}

TEST_F(DeathSplashScreenTest, EachRowsMarkStandsLeftOfItsTextAndRowsStepDown)
{
    StatisticsPage page(0.125f, death_test_screen);
    ASSERT_FALSE(page.rows.empty());
    // The first text starts at (200, 125), measured from the centre and not from the screen's
    // corner.
    EXPECT_FLOAT_EQ(page.rows[0]->text->position.x, 320.0f - 120.0f);
    EXPECT_FLOAT_EQ(page.rows[0]->text->position.y, 240.0f - 115.0f);
    for (size_t i = 0; i < page.rows.size(); ++i)
    {
        const StatisticLine* row = page.rows[i];
        SCOPED_TRACE(row->text->get_text());
        // The mark ends 5 pixels before its text, so at x 195 in the first row.
        EXPECT_FLOAT_EQ(row->position.x + row->get_width() + 5.0f, row->text->position.x);
        // A text stands on its y: the mark is centred on the line above it, to the pixel.
        const float line_middle = row->text->position.y - row->text->get_line_height() / 2.0f;
        // Half a pixel of tolerance leaves room for the mark's position being rounded to a whole
        // pixel.
        EXPECT_NEAR(row->position.y + row->get_height() / 2.0f, line_middle, 0.5f);
        // The smaller depth is the nearer one here.
        EXPECT_LT(row->depth, page.picture->depth) << "rows stand in front of the picture";
        if (i > 0)
        {
            const StatisticLine* above = page.rows[i - 1];
            // The step uses the height of the row's mark, not of its text. From y 125, a mark 12
            // pixels high puts the next text at 125 + 12 + 10 = 147.
            EXPECT_FLOAT_EQ(row->text->position.y,
                            std::ceil(above->text->position.y + above->get_height() + 10.0f));
        }
    }
    EXPECT_EQ(page.picture->position, Vector2<float>(640.0f - 24.0f, 480.0f - 24.0f))
        << "the picture ends a little inside the corner";
    EXPECT_TRUE(page.picture->is_visible());
    // The third argument, left out above, says whether the run ended in death; with false the
    // picture exists but is hidden.
    const StatisticsPage won(0.125f, death_test_screen, false);
    EXPECT_FALSE(won.picture->is_visible()) << "no gravestone after a won run";
}

TEST_F(DeathSplashScreenTest, AWideSentenceWrapsAndRisesWhileAShortOneSitsAtTheCentre)
{
    // The constructor picks a message of its own, so the test replaces the text and calls resize
    // to lay it out again.
    DeathSplashPage1 page(0.125f, death_test_screen);
    EXPECT_EQ(page.message->color, Orvane::Color(255, 0, 0, 255));
    EXPECT_EQ(page.picture->position, Vector2<float>(640.0f - 24.0f, 480.0f - 24.0f));

    page.message->set_text("You\ndied");
    page.resize(640, 480);
    EXPECT_EQ(page.message->get_text(), "You died") << "line breaks become blanks";
    EXPECT_EQ(page.message->position, Vector2<float>(320.0f, 240.0f));

    const std::string wide = "The dark took you and nobody will ever sing of your deeds in the hall";
    page.message->set_text(wide);
    // Measures the new text before resize wraps it. The assertion after it makes sure the sentence
    // really is wider than the limit of 576 pixels, or the wrapping would go untested.
    page.message->refresh_layout();
    ASSERT_GT(page.message->get_width(), 640.0f * 0.9f);
    page.resize(640, 480);
    EXPECT_LE(page.message->get_width(), 640.0f * 0.9f);
    EXPECT_NE(page.message->get_text().find('\n'), std::string::npos);
    // A wrapped block rises by a third of its height, while its x stays on the centre line.
    EXPECT_FLOAT_EQ(page.message->position.y, 240.0f - page.message->get_height() / 3.0f);
    EXPECT_FLOAT_EQ(page.message->position.x, 320.0f);
}

TEST_F(DeathSplashScreenTest, TheFirstAdvanceShowsTheStatisticsAndTheSecondEntersTheMainMenu)
{
    // Declared outside the inner block, so the overlay is destroyed while the screens still exist.
    Orvane::ScreenManager screens;
    auto* main_menu = new Orvane::Screen("MainScreen");
    screens.add_screen(main_menu);
    {
        DeathSplashScreen overlay(0.125f, death_test_screen);
        // The constructor registers the overlay as the shared instance, and the check after the
        // block shows that its destruction clears it.
        EXPECT_EQ(DeathSplashScreen::instance, &overlay);
        EXPECT_EQ(overlay.color, Orvane::Color(52, 52, 52, 255));
        EXPECT_EQ(overlay.size, death_test_screen);
        ASSERT_EQ(overlay.pages.size(), 2u);
        EXPECT_NE(dynamic_cast<DeathSplashPage1*>(overlay.pages[0]), nullptr);
        EXPECT_NE(dynamic_cast<StatisticsPage*>(overlay.pages[1]), nullptr);
        EXPECT_EQ(overlay.current_page, 0);
        // Asks for page 1, which exists, so only the page changes and the main menu isn't entered
        // yet.
        overlay.show_page(overlay.current_page + 1);
        EXPECT_EQ(overlay.current_page, 1);
        EXPECT_NE(screens.get_current(), main_menu);
        // Asks for page 2, one past the last. The index stays at 1, still valid for the two pages,
        // and the main menu is entered instead.
        overlay.show_page(overlay.current_page + 1);
        EXPECT_EQ(overlay.current_page, 1);
        EXPECT_EQ(screens.get_current(), main_menu);

        // A resize has to reach the page that isn't showing as well, since both keep their own
        // copy of the screen size.
        overlay.resize(800, 600);
        EXPECT_EQ(overlay.size, Vector2<float>(800.0f, 600.0f));
        for (const Page* page : overlay.pages)
            EXPECT_EQ(page->screen_size, Vector2<float>(800.0f, 600.0f));
    }
    EXPECT_EQ(DeathSplashScreen::instance, nullptr);
    screens.clear_all();
}
