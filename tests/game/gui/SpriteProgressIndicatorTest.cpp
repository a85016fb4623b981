/*
 * Checks the numbers an indicator works out from its value and maximum, without drawing it: the
 * size and place of the dark overlay and the text of the count. Tests change both fields through
 * set(), which ends in on_changed(), and then read the overlay and the count back.
 */
#include "game/gui/SpriteProgressIndicator.h"
#include "engine/graphics/Font.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A 40 x 40 icon centred at (100, 100): its bounds run from (80, 80).
class SpriteProgressIndicatorTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "icons", {{"icon", 3, 40, 40}});
        indicator.set_sprite("icons", "icon");
        indicator.position = Vector2<float>(100, 100);
        indicator.overlay_size = Vector2<float>(40, 40);
    }
    // Both fields are written before on_changed(), so the overlay and the count are worked out
    // from a matching pair.
    void set(float value, float max)
    {
        indicator.value = value;
        indicator.max = max;
        indicator.on_changed();
    }
    std::string count_text() const { return indicator.get_count()->get_text(); }

    SpriteProgressIndicator indicator;
};

TEST_F(SpriteProgressIndicatorTest, OverlayDarkensFromTheTopAndTheCountShowsTheValue)
{
    set(2, 5);
    // Fetched once and read again after later changes: the indicator resizes this same sprite.
    const Orvane::Sprite* overlay = indicator.get_overlay();
    EXPECT_FLOAT_EQ(overlay->get_width(), 40.0f);
    // 2 / 5 of the icon's 40 pixels.
    EXPECT_FLOAT_EQ(overlay->get_height(), 16.0f);
    EXPECT_EQ(overlay->position, Vector2<float>(80, 80));
    EXPECT_LT(overlay->depth, indicator.depth);
    EXPECT_EQ(count_text(), "2");
    EXPECT_EQ(indicator.get_count()->position, Vector2<float>(100, 105));

    // The full-overlay flag covers the whole icon for any fraction but 0.
    indicator.full_overlay = true;
    set(1, 5);
    EXPECT_FLOAT_EQ(overlay->get_height(), 40.0f);
    set(0, 5);
    EXPECT_FLOAT_EQ(overlay->get_height(), 0.0f);
}

TEST_F(SpriteProgressIndicatorTest, CountIsKeptWhileTheTruncatedValueIsZero)
{
    struct Case
    {
        bool remaining;
        float value, max;
        const char* count;
        float overlay_height;
    };
    // Each case follows one that showed "4" (or "1" with the remaining count).
    const Case CASES[] = {
        {false, 0.0f, 5, "4", 0.0f},  {false, 0.6f, 5, "4", 4.8f}, {false, 0.0f, 0, "4", 0.0f},
        {true, 0.0f, 5, "5", 0.0f},   {true, 2.0f, 5, "3", 16.0f}, {true, 0.0f, 0, "1", 0.0f},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.remaining << " " << c.value << " of " << c.max);
        indicator.remaining_count = c.remaining;
        set(4.0f, 5.0f);
        // A known count is put up first, so that a count left alone can be told from one
        // rewritten.
        ASSERT_EQ(count_text(), c.remaining ? "1" : "4");
        set(c.value, c.max);
        // 0.6 truncates to 0 and leaves "4" standing, while the overlay still follows the
        // fraction: 0.6 / 5 * 40 = 4.8. With the remaining count, 2 of 5 gives 5 - 2 = 3, and 0 of
        // 0 leaves nothing to show, so "1" stays.
        EXPECT_EQ(count_text(), c.count);
        EXPECT_FLOAT_EQ(indicator.get_overlay()->get_height(), c.overlay_height);
    }
}
} // namespace
