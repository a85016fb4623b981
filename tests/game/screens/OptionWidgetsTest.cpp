/*
 * Exercises a slider bar and an arrow-operated choice row without a surrounding screen, by calling
 * their methods with chosen points. The slider's fields are written directly and on_changed() then
 * moves the knob to match; a drag goes through begin_drag(), drag_to() and end_drag(), and moves
 * count only after a begin that hit the knob's box. The choice row takes clicks through click_at()
 * and steps an index that its label and value lookups share.
 */
#include "game/gui/ImageButton.h"
#include "game/screens/OptionSelector.h"
#include "game/screens/SliderBar.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A 200 x 10 bar at (100.4, 50) whose 10 x 20 knob is centred on its own position: at value 0 the knob sits at
// x = ceil(103.4) = 104, its bounds run from (99, 40) to (109, 60) and the drag box to (129, 70).
class OptionWidgetsTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"volume_bar", 0, 200, 10},
                                     {"volume_btn", 1, 10, 20},
                                     {"left_arrow_inactive", 2, 24, 28},
                                     {"left_arrow_active", 3, 24, 28},
                                     {"right_arrow_inactive", 4, 24, 28},
                                     {"right_arrow_active", 5, 24, 28}});
    }
    // The position is a plain field, so on_changed() has to follow for the knob to take its place.
    // The fraction in 100.4 makes the rounding up visible. Passing an unknown bar image gives a
    // bar without width.
    static std::unique_ptr<SliderBar> option_widgets_slider(const char* bar_image = "volume_bar")
    {
        auto slider = std::make_unique<SliderBar>("main_menu", bar_image, "volume_btn");
        slider->position = Vector2<float>(100.4f, 50.0f);
        slider->on_changed();
        return slider;
    }
    // Writing the value alone would leave the knob where it was.
    static void option_widgets_set(SliderBar& slider, float value)
    {
        slider.value = value;
        slider.on_changed();
    }
};

TEST_F(OptionWidgetsTest, KnobTravelsOverNinetyFivePercentOnWholePixels)
{
    auto slider = option_widgets_slider();
    EXPECT_EQ(slider->min, 0.0f);
    EXPECT_EQ(slider->max, 100.0f);
    EXPECT_FALSE(slider->dragging);
    EXPECT_FLOAT_EQ(slider->get_knob()->position.x, 104.0f);
    EXPECT_FLOAT_EQ(slider->get_knob()->position.y, 50.0f);
    option_widgets_set(*slider, 100.0f);
    // This is ceil(293.4) = 294, so from 104 the knob travels 190 px, which is 95 percent of the
    // bar's 200.
    EXPECT_FLOAT_EQ(slider->get_knob()->position.x, std::ceil(100.4f + 3.0f + 0.95f * 200.0f));
    option_widgets_set(*slider, 50.0f);
    EXPECT_FLOAT_EQ(slider->get_knob()->position.x, 199.0f); // ceil(103.4 + 95)
}

TEST_F(OptionWidgetsTest, DragStartsOnlyInTheBoxWidenedRightAndDown)
{
    struct Case
    {
        float x, y;
        bool drags;
    };
    const Case CASES[] = {
        {99.0f, 45.0f, true},   // the knob's left edge
        {98.5f, 45.0f, false},  // just left
        {128.0f, 45.0f, true},  // right of the knob, within twice its width
        {129.5f, 45.0f, false}, // past it
        {104.0f, 69.0f, true},  // below, within half its height
        {104.0f, 70.5f, false}, // past it
        {104.0f, 39.5f, false}, // just above
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // A new slider for each case keeps a drag from one point from carrying over to the next.
        auto slider = option_widgets_slider();
        slider->begin_drag(Vector2<float>(c.x, c.y));
        EXPECT_EQ(slider->dragging, c.drags);
        // Ending is accepted far from the knob, and also when no drag had begun.
        slider->end_drag(Vector2<float>(0, 0));
        EXPECT_FALSE(slider->dragging);
    }
}

TEST_F(OptionWidgetsTest, DraggingFollowsThePointerWithinTheRange)
{
    struct Case
    {
        float min, max, pointer_x, value;
    };
    // The pointer is measured over the bar's full 200 px from 100.4 and then held within the
    // range. At 200.4 it is halfway, so 0.2 + 0.5 * 0.8 = 0.6; at 150.4 it is a quarter along,
    // giving 25.
    const Case CASES[] = {
        {0.0f, 100.0f, 1000.0f, 100.0f}, // past the right end
        {0.0f, 100.0f, -50.0f, 0.0f},    // past the left end
        {0.2f, 1.0f, 200.4f, 0.6f},      // the bar's middle
        {0.0f, 100.0f, 150.4f, 25.0f},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max << " at " << c.pointer_x);
        auto slider = option_widgets_slider();
        slider->min = c.min;
        slider->max = c.max;
        // Starting from the minimum puts the value inside the range under test before the drag
        // begins.
        option_widgets_set(*slider, c.min);
        slider->begin_drag(slider->get_knob()->position);
        ASSERT_TRUE(slider->dragging);
        // The pointer is far below the bar here: once a drag runs, only its x matters.
        slider->drag_to(Vector2<float>(c.pointer_x, 300.0f));
        EXPECT_NEAR(slider->value, c.value, 1e-5f);
        // The knob snaps onto its track at once.
        const float f = (c.value - c.min) / (c.max - c.min);
        // The knob uses its own 190 px of travel, not the pointer's 200, so it need not sit
        // exactly under the pointer: at value 25 it is at ceil(150.9) = 151.
        EXPECT_FLOAT_EQ(slider->get_knob()->position.x, std::ceil(103.4f + f * 190.0f));
    }
}

TEST_F(OptionWidgetsTest, MovesWithoutADragOrOnABarWithoutWidthKeepTheValue)
{
    auto slider = option_widgets_slider();
    option_widgets_set(*slider, 30.0f);
    slider->begin_drag(Vector2<float>(0.0f, 0.0f)); // missed the knob
    // If a drag were running, this move would set the value to about 74.8, so an unchanged 30
    // shows that it was ignored.
    slider->drag_to(Vector2<float>(250.0f, 50.0f));
    EXPECT_EQ(slider->value, 30.0f);
    slider->drag_to(Vector2<float>(250.0f, 50.0f)); // never pressed at all
    EXPECT_EQ(slider->value, 30.0f);

    // A missing bar picture leaves the bar 0 wide: a drag keeps the value instead of dividing by that width.
    auto bare = option_widgets_slider("no_such_bar");
    ASSERT_EQ(bare->get_width(), 0.0f);
    option_widgets_set(*bare, 30.0f);
    bare->begin_drag(bare->get_knob()->position);
    // The drag must really have begun, or the kept value below would prove only that the press
    // missed.
    ASSERT_TRUE(bare->dragging);
    bare->drag_to(Vector2<float>(250.0f, 50.0f));
    EXPECT_EQ(bare->value, 30.0f);
    EXPECT_FALSE(std::isnan(bare->get_knob()->position.x));
}

TEST_F(OptionWidgetsTest, SelectorArrowsStepAndWrap)
{
    OptionSelector row("Floors:");
    EXPECT_EQ(row.title, "Floors:");
    EXPECT_EQ(row.color, Orvane::Color(255, 255, 255, 255));
    row.left_arrow->set_button_position(Vector2<float>(0.0f, 0.0f));
    row.right_arrow->set_button_position(Vector2<float>(200.0f, 0.0f));
    // The first two points are the arrows' centres. The third lies outside both, since each arrow
    // is only 24 wide.
    const Vector2<float> left(0.0f, 0.0f), right(200.0f, 0.0f), between(100.0f, 0.0f);

    // No choices: the arrows do nothing.
    row.click_at(right);
    row.click_at(left);
    EXPECT_EQ(row.index, 0);
    EXPECT_EQ(row.selected_label(), "");

    row.labels = {"5", "7", "10"};
    struct Case
    {
        int from;
        Vector2<float> at;
        int to;
    };
    // Right from the last choice wraps to the first and left from the first wraps to the last,
    // while a click between the arrows changes nothing.
    const Case CASES[] = {{2, right, 0}, {0, left, 2}, {0, right, 1}, {2, left, 1}, {1, between, 1}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.from << " clicked at " << c.at.x);
        // The index is set directly, so no case depends on the one before it.
        row.index = c.from;
        row.click_at(c.at);
        EXPECT_EQ(row.index, c.to);
    }
    EXPECT_EQ(row.selected_label(), "7");
    // With no values given, the label itself serves as the value. Once values exist they are
    // looked up by the same index, so index 1 gives "hard" and the two lists must keep the same
    // order.
    EXPECT_EQ(row.selected_value(), "7");
    row.values = {"normal", "hard", "hell"};
    EXPECT_EQ(row.selected_value(), "hard");
}
} // namespace
