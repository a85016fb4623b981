#include "game/world/CharacterIndications.h"
#include "tests/game/world/BlocksGLFixture.h"

using namespace Murkhollow;
using Orvane::Vector2;

// Floating texts drawn for real with the white glyphs of BlocksGLFixture's interface font: the font's texels are
// tinted by the colour of each text's kind. A glyph is 8 x 10 at scale 0.7, centred on x and standing on y.
using CharacterIndicationsGLTest = BlocksGLFixture;

TEST_F(CharacterIndicationsGLTest, TextsShowInTheColourOfTheirKindAndRise)
{
    CharacterIndications layer;
    layer.add(Indication_Damage, nullptr, "8", Vector2<float>(200.0f, 100.0f), 1000.0f);
    layer.add(Indication_Gain, nullptr, "8", Vector2<float>(400.0f, 100.0f), 1000.0f);
    layer.add(Indication_Gold, nullptr, "8", Vector2<float>(300.0f, 300.0f), 1000.0f);
    draw_alone(layer);
    // A whole glyph (5 x 7 pixels, give or take the edges) in each colour, just above its position.
    EXPECT_GE(count_color(190, 88, 20, 14, rgba(255, 0, 0)), 30);
    EXPECT_GE(count_color(390, 88, 20, 14, rgba(0, 255, 0)), 30);
    EXPECT_GE(count_color(290, 288, 20, 14, rgba(240, 240, 5)), 30);
    EXPECT_EQ(count_color(190, 101, 20, 10, rgba(255, 0, 0)), 0) << "nothing below the position";

    float ms = 500.0f;
    layer.update(ms);
    draw_alone(layer);
    EXPECT_EQ(count_color(190, 88, 20, 14, rgba(255, 0, 0)), 0);
    EXPECT_GE(count_color(190, 68, 20, 14, rgba(255, 0, 0)), 30) << "risen 20 pixels half-way through";
    EXPECT_EQ(drain_gl_errors(), 0u);
}
