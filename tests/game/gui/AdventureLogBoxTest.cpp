#include "engine/graphics/Font.h"
#include "game/gui/AdventureLog.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
using AdventureLogBoxTest = GuiInputFixture;

TEST_F(AdventureLogBoxTest, BoxIsSizedForSevenLinesAndWidensOnLargeScreens)
{
    AdventureLog log;
    EXPECT_EQ(log.get_name(), "AdventureLog");
    EXPECT_EQ(log.color, Orvane::Color(0, 0, 0, 70));
    EXPECT_NE(log.get_texture(), nullptr);
    const float letter = log.get_font()->measure_text("T").y;
    ASSERT_GT(letter, 0.0f);
    EXPECT_EQ(log.get_width(), 400.0f);
    // The free top margin, then seven rows of the font, each with the spacing the lines are drawn with.
    EXPECT_EQ(log.get_height(), 15.0f + 7.0f * (letter + 4.0f));

    gfx.get_presentation()->back_buffer_width = 1280;
    AdventureLog wide;
    EXPECT_EQ(wide.get_width(), 450.0f);
}

TEST_F(AdventureLogBoxTest, LinesFillTheBoxAndALongNewestLinePushesOldOnesOut)
{
    AdventureLog log;
    log.draw();
    EXPECT_EQ(log.get_drawn(), 0);
    for (int i = 0; i < 10; ++i)
        log.add_message("hit " + std::to_string(i), Orvane::Color(255, 255, 255, 255));
    log.draw();
    // Each one-row line takes its height and 4 pixels; the 15 pixels at the top stay free. Seven fit.
    const int short_lines = log.get_drawn();
    EXPECT_EQ(short_lines, 7);

    std::string long_line;
    for (int i = 0; i < 40; ++i)
        long_line += "word ";
    log.add_message(long_line, Orvane::Color(255, 0, 0, 255));
    log.draw();
    EXPECT_LT(log.get_drawn(), short_lines);
    EXPECT_GE(log.get_drawn(), 1);

    // No room under the top margin draws no line at all.
    log.margins.y = log.get_height();
    log.draw();
    EXPECT_EQ(log.get_drawn(), 0);
    log.set_visible(false);
    log.draw();
    EXPECT_EQ(log.get_drawn(), 0);
}
} // namespace
