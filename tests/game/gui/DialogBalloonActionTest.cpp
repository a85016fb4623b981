/*
 * Checks when an action hint appears and how large its box is. Asking for a hint only starts a
 * wait, which update counts down, and hiding it in between cancels the wait. The box is measured
 * from the glyph, the words and the object it points at.
 */
#include "game/gui/DialogBalloonAction.h"
#include "engine/graphics/Font.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using DialogBalloonActionTest = GuiInputFixture;

TEST_F(DialogBalloonActionTest, AHintShowsOnlyAfterAQuarterSecond)
{
    DialogBalloonAction hint;
    Orvane::Sprite chest("menu", "frame");
    chest.position = Vector2<float>(300, 200);
    float scale = 1.0f;
    hint.show_action(Orvane::PadButton_A, "OPEN", &chest, scale, false);
    EXPECT_FALSE(hint.is_visible());

    float step = 200.0f;
    hint.set_visible(true);
    hint.update(step);
    hint.set_visible(false);
    step = 500.0f;
    hint.update(step);
    EXPECT_FALSE(hint.is_visible()); // shown and hidden within 250 ms: never on screen

    // The wait starts again from zero: had the earlier 200 counted, the 249 below would already
    // show the hint.
    hint.set_visible(true);
    step = 249.0f;
    hint.update(step);
    EXPECT_FALSE(hint.is_visible());
    step = 1.0f;
    hint.update(step);
    EXPECT_TRUE(hint.is_visible());
}

TEST_F(DialogBalloonActionTest, TheBoxHoldsGlyphAndWordsOrTheGlyphAlone)
{
    DialogBalloonAction hint;
    Orvane::Sprite chest("menu", "frame"); // 100 x 50 centred at (300, 200): top edge at 175
    chest.position = Vector2<float>(300, 200);
    float scale = 2.0f;
    hint.show_action(Orvane::PadButton_A, "USE", &chest, scale, true);
    const ImageButtonGamePadButton* glyph = hint.get_glyph();
    ASSERT_GT(glyph->get_width(), 0.0f);
    EXPECT_EQ(glyph->get_width(), 20.0f); // the 20 px glyph at scale 2 x 0.5
    EXPECT_EQ(hint.get_width(), glyph->get_width());
    EXPECT_EQ(hint.get_height(), glyph->get_height());
    // Centred over the chest and raised by half of the glyph's 20 px, so the box stands on the
    // chest's top edge.
    EXPECT_EQ(hint.position, Vector2<float>(300, 175 - 10));

    hint.show_action(Orvane::PadButton_A, "USE", &chest, scale, false);
    EXPECT_FALSE(hint.is_glyph_only());
    // The glyph's 20, the width of the words as scaled, and 7 more.
    EXPECT_EQ(hint.get_width(), 20.0f + hint.get_text()->get_scaled_size().x + 7.0f);
    EXPECT_EQ(hint.get_height(), 22.0f);
    ASSERT_NE(glyph->get_label(), nullptr);
    EXPECT_EQ(glyph->get_label()->get_text(), "USE");
}
} // namespace
