/*
 * Drives a vertical list of menu buttons through direct calls, keyboard and game pad, and checks
 * that one row at a time carries the selected colour and hover picture. Input reaches the list in
 * two steps: an event is pushed and a frame is run, then the test calls the list's own navigation
 * method, because the list does not react by itself. The remaining tests cover what adding,
 * removing and recolouring rows does to the selection, to the shared row width and to hit testing.
 */
#include "game/screens/MenuButtonList.h"
#include "engine/graphics/Font.h"
#include "game/gui/ImageButton.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace Murkhollow;
using Orvane::Color;
using Orvane::Vector2;

namespace
{
// Both colours differ from the white that row() gives a new label, so a match proves that the list
// painted it.
const Color ROW_LIST_NORMAL(10, 20, 30, 255);
const Color ROW_LIST_SELECTED(200, 210, 220, 255);

// Rows of 100 x 30 ("main_menu" stand-ins) stacked 40 apart from (320, 100), labels in glyphs 10 px wide.
class MenuButtonListTest : public FrontEndFixture
{
protected:
    ImageButton* row(const std::string& label, int index)
    {
        auto* made = new ImageButton("main_menu", "main_menu_selection_btn", "main_menu_selection_btn_hover");
        made->set_label(label, "visitor1", 15, Color(255, 255, 255, 255), 1.0f, Orvane::TextAlignment_Center);
        made->set_button_position(Vector2<float>(320.0f, 100.0f + 40.0f * index));
        return made;
    }
    // The colours are set before the first row goes in, so the rows are added to a list that
    // already has them.
    void fill(int count)
    {
        list.set_colours(ROW_LIST_NORMAL, ROW_LIST_SELECTED);
        for (int i = 0; i < count; ++i)
            list.add_button(row("row" + std::to_string(i), i));
    }
    Color label_colour(int index) const { return list.buttons[index]->get_label()->color; }

    MenuButtonList list;
};

TEST_F(MenuButtonListTest, TheFirstRowStartsSelectedInItsColourAndHoverPicture)
{
    fill(3);
    EXPECT_EQ(list.selected, 0);
    EXPECT_EQ(label_colour(0), ROW_LIST_SELECTED);
    EXPECT_TRUE(list.buttons[0]->is_highlighted());
    EXPECT_EQ(list.buttons[0]->get_area_name(), "main_menu_selection_btn_hover");
    for (int i : {1, 2})
    {
        EXPECT_EQ(label_colour(i), ROW_LIST_NORMAL);
        EXPECT_EQ(list.buttons[i]->get_area_name(), "main_menu_selection_btn");
    }
}

TEST_F(MenuButtonListTest, SelectWrapsAtBothEndsAndIgnoresTheSelectedRow)
{
    fill(3);
    struct Case
    {
        int asked;
        int expected;
    };
    // An index out of range lands on the far end instead of being taken modulo the count: with
    // three rows, -5 gives 2 and 7 gives 0, where a modulo would give 1 for both. The cases run on
    // one list, each starting from the row the last one selected.
    const Case cases[] = {{-1, 2}, {3, 0}, {1, 1}, {-5, 2}, {7, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        list.select(c.asked);
        EXPECT_EQ(list.selected, c.expected);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(list.buttons[i]->is_highlighted(), i == c.expected);
            EXPECT_EQ(label_colour(i), i == c.expected ? ROW_LIST_SELECTED : ROW_LIST_NORMAL);
        }
    }
    // Selecting the selected row again leaves a colour set by hand alone: nothing was done.
    list.buttons[0]->get_label()->color = Color(1, 1, 1, 255);
    // Row 0 is already selected here, left so by the last case (7 became 0).
    list.select(0);
    EXPECT_EQ(label_colour(0), Color(1, 1, 1, 255));
}

TEST_F(MenuButtonListTest, ArrowsWrapAndOnlyTheListsDirectionCounts)
{
    fill(3);
    tap_key(SDLK_UP);
    EXPECT_EQ(list.selected, 0) << "the list is not told by itself";
    struct Step
    {
        SDL_Keycode key;
        int expected;
    };
    // Starting from row 0, up wraps to 2, down wraps back to 0, and down again gives 1. Left and
    // right leave it at 1 because the list is vertical by default.
    const Step steps[] = {{SDLK_UP, 2}, {SDLK_DOWN, 0}, {SDLK_DOWN, 1}, {SDLK_LEFT, 1}, {SDLK_RIGHT, 1}};
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.key);
        push_key(s.key, true);
        pump_and_frame();
        // The list is asked while the key is still down, and the key is released before the next
        // step so that each step is a new press.
        list.navigate_keys();
        push_key(s.key, false);
        pump_and_frame();
        EXPECT_EQ(list.selected, s.expected);
    }
    // With the directions swapped, left now steps back from row 1 to row 0.
    list.horizontal = true;
    list.vertical = false;
    push_key(SDLK_LEFT, true);
    pump_and_frame();
    list.navigate_keys();
    EXPECT_EQ(list.selected, 0);
}

TEST_F(MenuButtonListTest, ThePadMovesOnReleaseAndWithTheStick)
{
    fill(3);
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pump_and_frame();
    list.navigate_pad(pad.pad());
    EXPECT_EQ(list.selected, 0) << "held, not yet released";
    // Unlike the keyboard, the pad's direction button moves the selection in the frame of its
    // release.
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    pump_and_frame();
    list.navigate_pad(pad.pad());
    EXPECT_EQ(list.selected, 1);
    // A negative vertical axis means the stick is pushed up, which steps from row 1 back to row 0
    // without waiting for a release.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, -32000);
    pump_and_frame();
    list.navigate_pad(pad.pad());
    EXPECT_EQ(list.selected, 0);
}

TEST_F(MenuButtonListTest, AWideLabelWidensEveryRowAndTheRowsAddedLater)
{
    fill(2);
    EXPECT_FLOAT_EQ(list.buttons[0]->get_width(), 100.0f);
    // Twelve glyphs 10 apart: 118 px of label, wider than the row less 10.
    list.add_button(row("abcdefghijkl", 2));
    const float label = list.buttons[2]->get_label()->get_width();
    ASSERT_GT(label + 10.0f, 100.0f);
    for (ImageButton* listed : list.buttons)
    {
        // A label of 118 px needs 128 with its margin of 10, more than the 100 px row, so all
        // three rows become 118 + 20 = 138 wide.
        EXPECT_FLOAT_EQ(listed->get_width(), label + 20.0f);
        EXPECT_FLOAT_EQ(listed->get_height(), 30.0f) << "the height is never changed";
    }
    EXPECT_EQ(list.buttons[0]->get_area_name(), "main_menu_selection_btn_hover") << "highlight kept";
    // This label is short, yet its row takes the widened size too, so the rows stay equal whatever
    // order they are added in.
    list.add_button(row("x", 3));
    EXPECT_FLOAT_EQ(list.buttons[3]->get_width(), label + 20.0f);
}

TEST_F(MenuButtonListTest, IndexAtFindsTheRowUnderAPointAndNoneBetweenRows)
{
    fill(3);
    // Rows are centred on their positions: row 0 covers y 85 to 115 and row 1 starts at 125, which
    // puts 117 in the gap. Across, they run from x 270 to 370, so x 100 misses.
    EXPECT_EQ(list.index_at(Vector2<float>(320, 100)), 0);
    EXPECT_EQ(list.index_at(Vector2<float>(300, 180)), 2);
    EXPECT_EQ(list.index_at(Vector2<float>(320, 117)), -1) << "between rows 0 and 1";
    EXPECT_EQ(list.index_at(Vector2<float>(100, 100)), -1);
}

TEST_F(MenuButtonListTest, SetColoursRecoloursEveryLabelWithTheNormalColour)
{
    fill(3);
    const Color normal(5, 6, 7, 255);
    // Row 0 is selected, and it too gets the normal colour. The selected colour shows only once
    // the selection moves to another row.
    list.set_colours(normal, Color(9, 9, 9, 255));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(label_colour(i), normal);
    list.select(2);
    EXPECT_EQ(label_colour(2), Color(9, 9, 9, 255));
}

TEST_F(MenuButtonListTest, AnEmptyListIgnoresSelectionAndNavigation)
{
    list.select(0);
    list.select(-1);
    // An empty list holds -1 as its selection, and neither 0 nor the wrapping -1 may turn that
    // into a row index.
    EXPECT_EQ(list.selected, -1);
    push_key(SDLK_DOWN, true);
    pump_and_frame();
    list.navigate_keys();
    EXPECT_EQ(list.selected, -1);
    EXPECT_EQ(list.index_at(Vector2<float>(0, 0)), -1);
}

TEST_F(MenuButtonListTest, ARowTakenOutAndPutBackKeepsTheSelectionOnItsRow)
{
    fill(3);
    ImageButton* first = list.buttons[0];
    list.select(2);
    // The return value is the index the row had, which is what insert() needs to put it back.
    EXPECT_EQ(list.take_out(first), 0);
    // The selected button is still the same one; its index drops from 2 to 1 because a row before
    // it left, and rises again when that row returns.
    EXPECT_EQ(list.selected, 1);
    EXPECT_EQ(list.count(), 2);
    list.insert(0, first);
    EXPECT_EQ(list.selected, 2);
    EXPECT_EQ(list.buttons[0], first);
    EXPECT_EQ(label_colour(0), ROW_LIST_NORMAL);
}
} // namespace
