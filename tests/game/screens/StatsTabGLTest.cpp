#include "game/screens/StatsTab.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Resource.h"
#include "engine/core/Sprite.h"
#include "game/data/Localization.h"
#include "game/gui/GuiElement.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace stats_tab_gl_test
{
using Murkhollow::GuiElement;
using Murkhollow::StatsTab;
using Orvane::Vector2;

constexpr int BACKDROP = 0, ROW = 1, LOW_ROW = 3;

// A row that paints a block of its size from its position down, where the tab draws it.
class PaintedRow : public GuiElement
{
public:
    PaintedRow(const char* area, float height) : picture("stats_rows", area)
    {
        picture.origin = Vector2<float>(0.0f, 0.0f);
        size = Vector2<float>(300.0f, height);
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

// A statistics tab 300 high with a clip window of 200 over the 640 x 480 back buffer, so the window is centred:
// it starts 20 + (480 - 300) / 2 = 110 pixels down. One row fills the window and runs past it; another lies below
// the window's end. A backdrop drawn first lies behind everything.
class StatsTabGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "stats_rows",
                                    {{"tall", ROW, 300, 260}, {"low", LOW_ROW, 300, 40}, {"backdrop", BACKDROP, 100, 100}});
    }

    void draw_tab(float scrolled)
    {
        Orvane::Sprite backdrop("stats_rows", "backdrop");
        backdrop.origin = Vector2<float>(0.0f, 0.0f);
        backdrop.set_size(640.0f, 480.0f);
        backdrop.depth = 0.9f;
        StatsTab tab(Vector2<float>(300.0f, 300.0f), nullptr);
        tab.visible_height = 200.0f;
        tab.move_to(Vector2<float>(50.0f, -150.0f));
        auto* tall = new PaintedRow("tall", 260.0f);
        auto* low = new PaintedRow("low", 40.0f);
        tall->position = tab.position;
        low->position = tab.position + Vector2<float>(0.0f, 270.0f);
        tab.rows = {tall, low};
        tab.set_depth(0.5f);
        tab.set_active(true);
        tab.scroll_by(scrolled);

        gfx->clear(3);
        batch.begin();
        backdrop.draw();
        tab.draw();
        batch.end();
    }
};

TEST_F(StatsTabGLTest, RowsShowOnlyInsideTheCentredClipWindow)
{
    draw_tab(0.0f);
    const uint32_t row = block_color(ROW);
    const uint32_t backdrop = block_color(BACKDROP);
    EXPECT_TRUE(pixel_near(read_pixel(100, 109), backdrop));
    EXPECT_TRUE(pixel_near(read_pixel(100, 110), row));
    EXPECT_TRUE(pixel_near(read_pixel(100, 309), row));
    EXPECT_TRUE(pixel_near(read_pixel(100, 310), backdrop));
    EXPECT_EQ(count_color(0, 0, 640, 480, row), 300 * 200) << "the row's 60 pixels past the window leave nothing";
    EXPECT_EQ(count_color(0, 0, 640, 480, block_color(LOW_ROW)), 0) << "the row below the window leaves nothing";
}

TEST_F(StatsTabGLTest, ScrolledRowsMoveInsideTheSameWindow)
{
    draw_tab(-110.0f); // as far as the rows go: the low row's bottom at the window's bottom
    const uint32_t row = block_color(ROW);
    const uint32_t low = block_color(LOW_ROW);
    EXPECT_EQ(count_color(0, 0, 640, 480, low), 300 * 40);
    EXPECT_TRUE(pixel_near(read_pixel(100, 309), low));
    EXPECT_TRUE(pixel_near(read_pixel(100, 110), row)) << "the tall row's lower part";
    EXPECT_EQ(count_color(0, 0, 640, 480, row), 300 * 150);
    EXPECT_TRUE(pixel_near(read_pixel(100, 310), block_color(BACKDROP)));
}
TEST_F(StatsTabGLTest, InJapaneseEveryRowIsDrawnFivePixelsLower)
{
    const std::filesystem::path root = std::filesystem::path(temp_path("japanese_root"));
    std::filesystem::create_directories(root / "database/lang");
    for (const char* language : {"english", "japanese"})
        std::ofstream(root / ("database/lang/" + std::string(language) + ".lang")) << "<lines></lines>";
    const std::string kept_root = resources.get_root_folder();
    resources.set_root_folder((root / "").string());
    // Entering Japanese rebuilds the fonts and frees their textures, here the blocks the rows are cut from: the
    // fonts stand aside meanwhile.
    std::vector<Orvane::Resource*> fonts;
    while (resources.get_resource_count(Orvane::ResourceType_Font) > 0)
    {
        fonts.push_back(resources.get_resource(Orvane::ResourceType_Font, 0));
        resources.remove_resource(Orvane::ResourceType_Font, fonts.back());
    }
    {
        Murkhollow::Localization localization;
        localization.set_language("japanese");
        ASSERT_EQ(localization.current_language(), "japanese");
        draw_tab(0.0f);
    }
    resources.set_root_folder(kept_root);
    for (Orvane::Resource* font : fonts)
        resources.add_resource(Orvane::ResourceType_Font, font);
    const uint32_t row = block_color(ROW);
    EXPECT_TRUE(pixel_near(read_pixel(100, 114), block_color(BACKDROP)));
    EXPECT_TRUE(pixel_near(read_pixel(100, 115), row));
    EXPECT_EQ(count_color(0, 0, 640, 480, row), 300 * 195) << "still cut at the window's end";
}
} // namespace stats_tab_gl_test
