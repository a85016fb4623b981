/*
 * Checks the journal tab's scrolling arithmetic without drawing anything. A tab 100 pixels high is
 * placed at y 100 and given rows at chosen places; a test then runs an operation and compares the
 * rows' positions, or asks for the content height and the scroll fraction. Scrolling shows as a
 * change in the rows' own y, so a row above 100 is partly or wholly hidden.
 */
#include "game/menus/JournalTab.h"
#include "game/gui/GuiElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Tabs at y 100 with a view of 100 pixels: the bottom edge is at 200. Rows are given as (y, height).
constexpr float TOP = 100.0f;
constexpr float VIEW = 100.0f;
using Rows = std::vector<std::pair<float, float>>;

class Row : public GuiElement
{
public:
    Row(float y, float height)
    {
        position = Vector2<float>(10.0f, y);
        size = Vector2<float>(80.0f, height);
    }
};

// Fills the rows list directly, so a case can start already scrolled, out of order or past an
// edge.
class Tab : public JournalTab
{
public:
    explicit Tab(const Rows& rows_given) : JournalTab(Vector2<float>(100.0f, VIEW), nullptr)
    {
        position = Vector2<float>(10.0f, TOP);
        for (const auto& [y, height] : rows_given)
            rows.push_back(new Row(y, height));
    }
    // The rows' y, top to bottom.
    std::vector<float> row_tops() const
    {
        std::vector<float> out;
        for (const GuiElement* row : rows)
            out.push_back(row->position.y);
        // Some cases list their rows out of order, so the result goes by place and not by index in
        // the list.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(JournalTabTest, RowOperationsMoveTheRowsAsTheyMust)
{
    struct Case
    {
        const char* what;
        Rows rows;
        std::function<void(JournalTab&)> act;
        std::vector<float> expected;
    };
    // One scroll step is 25 pixels. scroll_by is clamped: rows ending at 300 move by -100 and not
    // -500, which brings their bottom to 200. scroll_up is not: a first row at 95 goes to 120,
    // past the tab's top. scroll_down still moves when the lowest bottom is exactly 200, but not
    // at 199. reset_scroll_to(85) shifts the rows by 100 - 85 = 15, so a first row at 40 lands on
    // 55.
    const Case CASES[] = {
        {"a short list stays at the top when scrolled up",
         {{100, 30}, {130, 30}},
         [](JournalTab& tab) { tab.scroll_by(-40.0f); },
         {100, 130}},
        {"a short list stays at the top when scrolled down",
         {{100, 30}, {130, 30}},
         [](JournalTab& tab) { tab.scroll_by(40.0f); },
         {100, 130}},
        {"scroll_by stops at the last row's bottom",
         {{100, 100}, {200, 100}},
         [](JournalTab& tab) { tab.scroll_by(-500.0f); },
         {0, 100}},
        {"scroll_by stops at the first row's top",
         {{0, 100}, {100, 100}},
         [](JournalTab& tab) { tab.scroll_by(500.0f); },
         {100, 200}},
        {"a last row ending on the bottom edge still scrolls down",
         {{100, 50}, {150, 50}},
         [](JournalTab& tab) { tab.scroll_down(); },
         {75, 125}},
        {"a last row above the bottom edge does not",
         {{100, 50}, {150, 49}},
         [](JournalTab& tab) { tab.scroll_down(); },
         {100, 150}},
        {"scroll_up moves a full step when 5 pixels are hidden",
         {{95, 50}, {145, 100}},
         [](JournalTab& tab) { tab.scroll_up(); },
         {120, 170}},
        {"scroll_up at the top does nothing",
         {{100, 50}, {150, 100}},
         [](JournalTab& tab) { tab.scroll_up(); },
         {100, 150}},
        {"rows out of order align by the highest",
         {{260, 40}, {180, 40}},
         [](JournalTab& tab) { tab.sort_rows(); },
         {100, 180}},
        {"rows out of order scroll by the lowest",
         {{150, 60}, {90, 60}},
         [](JournalTab& tab) { tab.scroll_down(); },
         {65, 125}},
        {"reset keeps the offset the first row had",
         {{40, 100}, {140, 100}, {240, 100}},
         [](JournalTab& tab) { tab.reset_scroll_to(85.0f); },
         {55, 155, 255}},
        {"the rows move with the tab",
         {{100, 30}, {130, 30}},
         [](JournalTab& tab) { tab.move_to(Vector2<float>(30.0f, 150.0f)); },
         {150, 180}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Tab tab(c.rows);
        c.act(tab);
        // Exact comparison of floats works because the positions and shifts are whole numbers.
        EXPECT_EQ(tab.row_tops(), c.expected);
    }
}

TEST(JournalTabTest, AnEmptyTabAnswersZeroAndMovesNothing)
{
    // There is no first or last row to measure from here, so the calls below must cope without
    // one.
    Tab tab(Rows{});
    EXPECT_FLOAT_EQ(tab.content_height(), 0.0f);
    EXPECT_FLOAT_EQ(tab.scroll_fraction(), 0.0f);
    tab.sort_rows();
    tab.scroll_up();
    tab.scroll_down();
    tab.scroll_by(-30.0f);
    tab.reset_scroll_to(50.0f);
    EXPECT_TRUE(tab.rows.empty());
    EXPECT_EQ(tab.position, Vector2<float>(10.0f, TOP));
}

TEST(JournalTabTest, ContentHeightAndScrollFraction)
{
    struct Case
    {
        const char* what;
        Rows rows;
        float content;
        float fraction;
    };
    // The content is the rows' height plus one step of 25: 200 + 25 = 225. The fraction is the
    // part hidden above the top divided by the rows' height less the view: a first row at 50 gives
    // 50 / (200 - 100) = 0.5. Results are held between 0 and 1, so a first row at 120 gives 0 and
    // one at -50 gives 1.
    const Case CASES[] = {
        {"at the top", {{100, 100}, {200, 100}}, 225, 0},
        {"half way", {{50, 100}, {150, 100}}, 225, 0.5f},
        {"at the bottom", {{0, 100}, {100, 100}}, 225, 1},
        {"a first row below the top", {{120, 100}, {220, 100}}, 225, 0},
        {"scrolled past the bottom", {{-50, 100}, {50, 100}}, 225, 1},
        {"a list that fits its view", {{100, 40}, {140, 40}}, 105, 0},
        {"a list exactly as tall as its view", {{100, 50}, {150, 50}}, 125, 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Tab tab(c.rows);
        EXPECT_FLOAT_EQ(tab.content_height(), c.content);
        EXPECT_FLOAT_EQ(tab.scroll_fraction(), c.fraction);
    }
}

// Rows exactly one view tall still scroll (their content is a step taller than the view) but hide nothing: the
// fraction's divisor is 0 there, which must give 0 rather than NaN wherever the rows stand.
TEST(JournalTabTest, RowsExactlyOneViewTallGiveAFiniteFraction)
{
    Tab tab(Rows{{100, 50}, {150, 50}});
    EXPECT_FLOAT_EQ(tab.scroll_fraction(), 0.0f);
    tab.scroll_down();
    // Fatal, because the fraction below tests nothing new unless the rows have moved.
    ASSERT_EQ(tab.row_tops(), (std::vector<float>{75, 125})) << "a list ending on the bottom edge still scrolls";
    // Now 25 pixels are hidden above the top, so a plain division would be 25 / 0, which is
    // infinite; before the scroll it would have been 0 / 0.
    const float fraction = tab.scroll_fraction();
    EXPECT_TRUE(std::isfinite(fraction));
    EXPECT_GE(fraction, 0.0f);
    EXPECT_LE(fraction, 1.0f);
}

TEST(JournalTabTest, RowsLieJustInFrontOfTheTabAndGoWithIt)
{
    Tab tab({{100, 30}});
    tab.set_depth(0.2f);
    // A smaller depth lies in front. The row was added before set_depth, so the call has to reach
    // rows already in the list.
    EXPECT_FLOAT_EQ(tab.rows[0]->depth, 0.2f - JournalTab::ROW_IN_FRONT);
    // A new tab starts inactive and has to be switched on with set_active.
    EXPECT_FALSE(tab.active);
    tab.set_active(true);
    EXPECT_TRUE(tab.active);
}
} // namespace
