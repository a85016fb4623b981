#include "game/gui/AdventureLog.h"
#include "engine/core/Sprite.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int UNDER = 4, TEXT = 9;

// A log at (50, 50) holding the given white lines, drawn over a block of colour UNDER that covers the screen's corner.
class AdventureLogGLTest : public GuiGLFixture
{
protected:
    // The log is made here, once the fixture's resources hold its font.
    AdventureLog& draw_over_under(std::initializer_list<const char*> lines)
    {
        GuiTestResources::add_sheet(resources, "under", {{"under", UNDER, 300, 300}});
        Orvane::Sprite under("under", "under");
        under.origin = Vector2<float>(0, 0);
        under.position = Vector2<float>(0, 0);
        under.depth = 0.9f;

        log = std::make_unique<AdventureLog>();
        log->position = Vector2<float>(50, 50);
        log->depth = 0.5f;
        log->over_creature = over_creature;
        for (const char* line : lines)
            log->add_message(line, Orvane::Color(255, 255, 255, 255));

        gfx->clear(3);
        batch.begin();
        under.draw();
        log->draw();
        batch.end();
        return *log;
    }

    // Gone before the fixture's resources, as a log local to the test would be.
    void TearDown() override
    {
        log.reset();
        GuiGLFixture::TearDown();
    }

    bool over_creature = false;

private:
    std::unique_ptr<AdventureLog> log;
};

TEST_F(AdventureLogGLTest, BoxIsTranslucentBlackAndTheNewestLineSitsAtItsBottom)
{
    const AdventureLog& log = draw_over_under({"old", "new"});
    // The block's 200 under black at alpha 70 keeps 185 / 255 of it.
    EXPECT_TRUE(pixel_near(read_pixel(60, 60), rgba(0, 145, 145), 6));
    EXPECT_TRUE(pixel_near(read_pixel(20, 20), block_color(UNDER)));
    // The two lines stand in the lower part of the box, left-aligned at the margin.
    const int bottom = 50 + static_cast<int>(log.get_height());
    EXPECT_GT(count_color(55, bottom - 60, 40, 60, block_color(TEXT)), 100);
    EXPECT_EQ(count_color(50, 50, 400, 40, block_color(TEXT)), 0);
    EXPECT_EQ(count_color(50, 50, 5, bottom - 50, block_color(TEXT)), 0);
}
// Over any floor a line reads by its dark rim: a white line over a white-lit floor still shows its letters' edges.
TEST_F(AdventureLogGLTest, ALineKeepsADarkRimOverABrightFloor)
{
    const AdventureLog& log = draw_over_under({"line"});
    const int bottom = 50 + static_cast<int>(log.get_height());
    int dark = 0;
    for (uint32_t pixel : read_pixels(50, bottom - 40, 120, 40))
        dark += ((pixel >> 24 & 0xFF) < 60 && (pixel >> 16 & 0xFF) < 60 && (pixel >> 8 & 0xFF) < 60) ? 1 : 0;
    EXPECT_GT(dark, 20) << "no dark rim around the line";
    EXPECT_GT(count_color(50, bottom - 40, 120, 40, block_color(TEXT)), 50) << "the letters themselves";
}
// A creature under the box shows through it: the box and the letters are drawn faint while the screen says so.
TEST_F(AdventureLogGLTest, OverACreatureTheBoxAndTheLinesLetItShowThrough)
{
    struct Case
    {
        bool over_creature;
        int least_letters, most_letters; // pixels of the letters' own colour
        int box_green;                   // what the box leaves of the block's green (200) under it
    };
    for (const Case& c : {Case{false, 50, 100000, 145}, Case{true, 0, 0, 184}})
    {
        SCOPED_TRACE(c.over_creature ? "over a creature" : "over the bare floor");
        over_creature = c.over_creature;
        const AdventureLog& log = draw_over_under({"line"});
        const int bottom = 50 + static_cast<int>(log.get_height());
        const int letters = count_color(50, bottom - 40, 120, 40, block_color(TEXT));
        EXPECT_GE(letters, c.least_letters);
        EXPECT_LE(letters, c.most_letters);
        EXPECT_NEAR(static_cast<int>(read_pixel(60, 60) >> 16 & 0xFF), c.box_green, 6);
    }
}
} // namespace
