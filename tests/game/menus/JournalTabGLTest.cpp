#include "game/menus/JournalTab.h"
#include "engine/core/Sprite.h"
#include "game/data/ConfigManager.h"
#include "game/gui/GuiElement.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int BACKDROP = 0, ROW = 1;

// A row that paints a 300 x 300 block from its position down, where the tab draws it.
class BlockRow : public GuiElement
{
public:
    BlockRow() : picture("rows", "block")
    {
        picture.origin = Vector2<float>(0.0f, 0.0f);
        size = Vector2<float>(300.0f, 300.0f);
    }
    void draw() override
    {
        GuiElement::draw();
        picture.position = position;
        picture.depth = depth;
        picture.draw();
    }
    Orvane::Sprite picture;
};

// The tab at (50, 100) with a view of 100 pixels and one tall row at its top, over a backdrop drawn first and
// lying behind it: the row shows only inside the clip window, the backdrop everywhere else.
class JournalTabGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "rows", {{"block", ROW, 300, 300}, {"backdrop", BACKDROP, 100, 100}});
    }

    void draw_tab_over_backdrop()
    {
        Orvane::Sprite backdrop("rows", "backdrop");
        backdrop.origin = Vector2<float>(0.0f, 0.0f);
        backdrop.set_size(640.0f, 480.0f);
        backdrop.depth = 0.9f;
        JournalTab tab(Vector2<float>(300.0f, 100.0f), nullptr);
        tab.position = Vector2<float>(50.0f, 100.0f);
        auto* row = new BlockRow();
        row->position = tab.position;
        tab.rows.push_back(row);
        tab.set_depth(0.5f);
        tab.set_active(true);

        gfx->clear(3);
        batch.begin();
        backdrop.draw();
        tab.draw();
        batch.end();
    }
};

TEST_F(JournalTabGLTest, RowsShowOnlyInTheClipWindowBelowTheTabsTop)
{
    struct Case
    {
        bool compact;
        int clip_top;
    };
    for (const Case& c : {Case{false, 120}, Case{true, 110}})
    {
        SCOPED_TRACE(c.compact);
        ConfigManager settings;
        settings.compact_gui = c.compact;
        draw_tab_over_backdrop();
        const uint32_t row = block_color(ROW);
        const uint32_t backdrop = block_color(BACKDROP);
        EXPECT_TRUE(pixel_near(read_pixel(100, c.clip_top - 1), backdrop));
        EXPECT_TRUE(pixel_near(read_pixel(100, c.clip_top), row));
        EXPECT_TRUE(pixel_near(read_pixel(100, c.clip_top + 99), row));
        EXPECT_TRUE(pixel_near(read_pixel(100, c.clip_top + 100), backdrop));
        // The whole window, and nothing of the row beside it.
        EXPECT_EQ(count_color(50, c.clip_top, 300, 100, row), 300 * 100);
        EXPECT_EQ(count_color(0, 0, 640, 480, row), 300 * 100);
        EXPECT_TRUE(pixel_near(read_pixel(600, 400), backdrop));
    }
}

TEST_F(JournalTabGLTest, AnInactiveTabDrawsNothing)
{
    JournalTab tab(Vector2<float>(300.0f, 100.0f), nullptr);
    auto* row = new BlockRow();
    row->position = Vector2<float>(0.0f, 0.0f);
    tab.rows.push_back(row);
    draw_alone(tab);
    EXPECT_EQ(count_color(0, 0, 640, 480, block_color(ROW)), 0);
}
} // namespace
