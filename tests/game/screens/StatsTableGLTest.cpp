/*
 * Draws a StatsTable into a real back buffer and counts pixels by colour to check its slide-in and
 * the clipping of its rows. The fixture puts a file store behind LeaderboardsAPI::instance before
 * any table is built, since the table takes its statistics from there. Time passes only through
 * animation->update, so a test can stop the slide part way, draw, and then let it finish.
 */
#include "game/screens/StatsTable.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/play/Profile.h"
#include "game/screens/StatsTab.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace stats_table_gl_test
{
using Murkhollow::StatsTable;
using Orvane::Vector2;

// Both are indices for block_color, which gives the colour that is searched for in the pixels.
constexpr int FRAME = 0, TEXT = 9;

// The window at the back buffer's centre (no camera: scene pixels are window pixels), its frame the blue block cut
// to the 640 x 480 back buffer's height, the statistics from a file store of zeroes.
class StatsTableGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skipped base set-up leaves nothing to draw with, so the rest is left out; TearDown
        // copes with the empty pointers.
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "main_menu", {{"sub_menu", FRAME, 440, 320}});
        store = std::make_unique<Murkhollow::LeaderboardsAPI_File>(temp_path("statistics.sav"));
        Murkhollow::LeaderboardsAPI::instance = store.get();
        profile = std::make_unique<Murkhollow::Profile>();
    }
    void TearDown() override
    {
        profile.reset();
        Murkhollow::LeaderboardsAPI::instance = nullptr;
        store.reset();
        GuiGLFixture::TearDown();
    }
    void draw(StatsTable& table)
    {
        gfx->clear(3);
        batch.begin();
        table.draw();
        batch.end();
    }
    // Text pixels inside the clip window, which starts 20 + (480 - 500) / 2 = 10 down and is 450 high.
    static int text_in_window() { return count_color(0, 10, 640, 450, block_color(TEXT)); }

    std::unique_ptr<Murkhollow::LeaderboardsAPI_File> store;
    std::unique_ptr<Murkhollow::Profile> profile;
};

TEST_F(StatsTableGLTest, TheWindowSlidesUpFromBelowAndShowsItsRowsOnceItRests)
{
    StatsTable table(Vector2<float>(320.0f, 240.0f));
    ASSERT_EQ(table.frame->get_scaled_size(), Vector2<float>(620.0f, 480.0f)) << "cut to the back buffer's height";
    table.set_visible(true);
    ASSERT_TRUE(table.is_sliding());

    // The slide is still running after 125 and is over by 325 in total.
    animation->update(125.0f);
    draw(table);
    const int frame_half_way = count_color(0, 0, 640, 480, block_color(FRAME));
    EXPECT_GT(frame_half_way, 0);
    // The bound is half the frame, 148800 pixels, plus 60 lines of 620, so 186000 of the full
    // 297600.
    EXPECT_LT(frame_half_way, 620 * 480 / 2 + 620 * 60) << "the frame is still partly below the screen";
    EXPECT_EQ(count_color(0, 0, 640, 480, block_color(TEXT)), 0) << "no rows while sliding";

    animation->update(200.0f);
    ASSERT_FALSE(table.is_sliding());
    draw(table);
    EXPECT_EQ(table.frame->position, Vector2<float>(320.0f, 240.0f));
    // More than half is asked for, not the full area, because the text and other parts cover some
    // of the frame.
    EXPECT_GT(count_color(0, 0, 640, 480, block_color(FRAME)), 620 * 480 / 2);
    const int rows_text = text_in_window();
    EXPECT_GT(rows_text, 1000) << "the statistics' rows";
    EXPECT_EQ(count_color(0, 0, 640, 10, block_color(TEXT)), 0) << "no row above the clip window";
    EXPECT_EQ(count_color(0, 460, 640, 20, block_color(TEXT)), 0) << "nor below it";
}
} // namespace stats_table_gl_test
