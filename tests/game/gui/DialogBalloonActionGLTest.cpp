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
} // namespace
