#include "game/gui/DialogBalloonAction.h"
#include "engine/input/PadButton.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int GLYPH = 5;
using DialogBalloonActionGLTest = GuiGLFixture;

TEST_F(DialogBalloonActionGLTest, AGlyphOnlyHintDrawsNoGreyBox)
{
    Orvane::Sprite chest("menu", "frame");
    chest.position = Vector2<float>(300, 200);
    DialogBalloonAction hint;
    hint.depth = 0.3f;
    // Light grey at alpha 234 over black.
    const uint32_t grey = rgba(186, 186, 186);
    struct Case
    {
        bool glyph_only;
        bool grey_expected;
    };
    for (const Case c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.glyph_only);
        float scale = 2.0f;
        hint.show_action(Orvane::PadButton_A, "USE", &chest, scale, c.glyph_only);
        hint.set_visible(false);
        hint.set_visible(true);
        float step = 250.0f;
        hint.update(step);
        ASSERT_TRUE(hint.is_visible());
        draw_alone(hint);
        EXPECT_GT(count_color(240, 120, 160, 80, block_color(GLYPH)), 100);
        EXPECT_EQ(count_color(240, 120, 160, 80, grey) > 0, c.grey_expected);
    }
}
// The hint's words stand in front of its light grey box, in black as a balloon's words: they lay behind the box, and
// white, they were lost on it.
TEST_F(DialogBalloonActionGLTest, TheWordsReadDarkOnTheLightBox)
{
    Orvane::Sprite chest("menu", "frame");
    chest.position = Vector2<float>(300, 200);
    DialogBalloonAction hint;
    hint.depth = 0.3f;
    float scale = 2.0f;
    hint.show_action(Orvane::PadButton_A, "USE", &chest, scale, false);
    hint.set_visible(true);
    float step = 250.0f;
    hint.update(step);
    ASSERT_TRUE(hint.is_visible());
    draw_alone(hint);
    // Inside the box, clear of its edges (the frame around it is cleared to black).
    const Orvane::Rectangle<float> box = hint.get_bounds();
    const int x = static_cast<int>(box.x) + 2;
    const int y = static_cast<int>(box.y) + 2;
    const int w = static_cast<int>(box.width) - 4;
    const int h = static_cast<int>(box.height) - 4;
    ASSERT_GT(w, 20);
    ASSERT_GT(h, 4);
    EXPECT_GT(count_color(x, y, w, h, rgba(0, 0, 0)), 20) << "no dark words on the box";
    EXPECT_EQ(count_color(x, y, w, h, rgba(255, 255, 255)), 0) << "white words on the light box";
}
} // namespace
