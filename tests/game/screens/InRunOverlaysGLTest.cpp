// The in-run overlays drawn for real over the solid-block stand-in art: the death page's veil, red sentence and
// corner picture, the statistics rows' marks, the pause menu's veil over a bright floor and the tutorial's picture
// in the corner.
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/play/Profile.h"
#include "game/screens/DeathSplashScreen.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/Tutorial.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::DeathSplashPage1;
using Murkhollow::DeathSplashScreen;
using Murkhollow::StatisticsPage;
using Orvane::Vector2;

constexpr int OVERLAY_PICTURE_BLOCK = 0;
constexpr int OVERLAY_MARK_BLOCK = 1;
constexpr int OVERLAY_TEXT_BLOCK = 9;

class InRunOverlaysGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        // As in the committed sheet the corner picture and the row mark hang from their top-left corners (the code
        // anchors the picture itself), the frame and the buttons from their centres.
        add_overlay_sheet("game_menus", {{"game_over", OVERLAY_PICTURE_BLOCK, 28, 30},
                                        {"tiny_page", OVERLAY_MARK_BLOCK, 12, 14},
                                        {"menu_pause", 0, 370, 390},
                                        {"pause_menu_btn_bkg", 2, 300, 64},
                                        {"pause_menu_btn_bkg_over", 3, 300, 64},
                                        {"checkbox_ticked", 1, 24, 24},
                                        {"checkbox", 2, 16, 16},
                                        {"props_label_action_btn", 3, 100, 30},
                                        {"props_label_action_btn_hover", 4, 100, 30}});
        profile = std::make_unique<Murkhollow::Profile>();
    }
    void TearDown() override
    {
        profile.reset();
        GuiGLFixture::TearDown();
    }

    // Areas of the blocks; those named in `from_corner` have their origin at the top-left corner, the others at
    // their centre.
    void add_overlay_sheet(const std::string& name, const std::vector<GuiTestResources::Area>& areas,
                           const std::vector<std::string>& from_corner = {"game_over", "tiny_page"})
    {
        auto* sheet = new Orvane::SpriteSheet(name);
        for (const GuiTestResources::Area& wanted : areas)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = wanted.name;
            area->texture_name = "blocks";
            area->source = Orvane::Rectangle<float>(static_cast<float>(wanted.block * GuiTestResources::BLOCK), 0.0f,
                                                    wanted.width, wanted.height);
            const bool corner =
                std::find(from_corner.begin(), from_corner.end(), std::string(wanted.name)) != from_corner.end();
            area->origin = corner ? Vector2<float>(0.0f, 0.0f) : Vector2<float>(wanted.width, wanted.height) * 0.5f;
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    // The box (left, top, right, bottom) of the pixels near `color` within the rectangle; right < left when none.
    struct Box
    {
        int left = 1 << 20;
        int top = 1 << 20;
        int right = -1;
        int bottom = -1;
    };
    static Box box_of(uint32_t color, int x, int y, int w, int h)
    {
        Box box;
        const std::vector<uint32_t> pixels = read_pixels(x, y, w, h);
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column)
                if (pixel_near(pixels[static_cast<size_t>(row) * w + column], color, 8))
                {
                    box.left = std::min(box.left, x + column);
                    box.right = std::max(box.right, x + column);
                    box.top = std::min(box.top, y + row);
                    box.bottom = std::max(box.bottom, y + row);
                }
        return box;
    }

    std::unique_ptr<Murkhollow::Profile> profile;
};

TEST_F(InRunOverlaysGLTest, TheDeathPageShowsTheVeilARedSentenceAndThePictureEndingInTheCorner)
{
    DeathSplashScreen overlay(0.125f, Vector2<float>(WIDTH, HEIGHT));
    auto* page = static_cast<DeathSplashPage1*>(overlay.pages.front());
    page->message->set_text("You fell");
    page->resize(WIDTH, HEIGHT);
    draw_alone(overlay);

    const uint32_t veil = rgba(52, 52, 52);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{WIDTH - 3, 2}, std::pair{2, HEIGHT - 3}})
        EXPECT_TRUE(pixel_near(read_pixel(x, y), veil)) << x << "," << y;
    const Box text = box_of(rgba(255, 0, 0), WIDTH / 2 - 100, HEIGHT / 2 - 40, 200, 80);
    ASSERT_GE(text.right, text.left) << "red text at the centre";
    EXPECT_NEAR((text.left + text.right + 1) / 2.0, WIDTH / 2.0, 2.0);
    // Five times the 28 x 30 picture, its bottom-right corner 24 px inside the screen's, so that it is seen whole.
    const Box picture = box_of(block_color(OVERLAY_PICTURE_BLOCK), WIDTH - 200, HEIGHT - 200, 200, 200);
    EXPECT_EQ(picture.right, WIDTH - 1 - 24);
    EXPECT_EQ(picture.bottom, HEIGHT - 1 - 24);
    EXPECT_NEAR(picture.left, WIDTH - 140 - 24, 1);
    EXPECT_NEAR(picture.top, HEIGHT - 150 - 24, 1);
}

TEST_F(InRunOverlaysGLTest, EachStatisticsRowsMarkStandsFivePixelsLeftOfItsText)
{
    StatisticsPage page(0.125f, Vector2<float>(WIDTH, HEIGHT));
    ASSERT_GE(page.rows.size(), 11u);
    draw_alone(page);
    for (size_t i = 0; i < page.rows.size(); ++i)
    {
        SCOPED_TRACE(i);
        const Murkhollow::StatisticLine* row = page.rows[i];
        const int top = static_cast<int>(row->position.y);
        const int x = static_cast<int>(row->text->position.x);
        const Box mark = box_of(block_color(OVERLAY_MARK_BLOCK), x - 40, top, 40, 14);
        // The stand-in glyphs rise above the text's position; the rows stand 24 pixels apart.
        const Box text = box_of(block_color(OVERLAY_TEXT_BLOCK), x - 40, top - 12, 80, 26);
        ASSERT_GE(mark.right, mark.left);
        ASSERT_GE(text.right, text.left);
        EXPECT_EQ(mark.right - mark.left + 1, 12);
        EXPECT_EQ(text.left - (mark.right + 1), 5) << "the gap between the mark and its text";
    }
}

TEST_F(InRunOverlaysGLTest, ThePauseMenuDarkensTheFloorBehindItToAboutAFifth)
{
    Orvane::Sprite floor;
    floor.set_texture(resources.get_white_texture());
    floor.origin = Vector2<float>(0.0f, 0.0f);
    floor.set_size(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    floor.color = Orvane::Color(250, 200, 150, 255);
    floor.depth = 0.9f;
    Murkhollow::PauseMenu menu(Vector2<float>(WIDTH / 2.0f, HEIGHT / 2.0f));
    menu.set_depth(0.125f);
    menu.set_visible(true);

    gfx->clear(3);
    batch.begin();
    floor.draw();
    menu.draw();
    batch.end();
    // Off the frame: the floor seen through the veil of alpha 210, 45 / 255 of its light.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{WIDTH - 10, HEIGHT - 10}})
    {
        const uint32_t pixel = read_pixel(x, y);
        EXPECT_TRUE(pixel_near(pixel, rgba(44, 35, 26), 3)) << std::hex << pixel;
    }
    const double share = static_cast<double>(read_pixel(10, 10) >> 24) / 250.0;
    EXPECT_NEAR(share, 0.18, 0.01);
    menu.set_visible(false);
}

TEST_F(InRunOverlaysGLTest, TheTutorialsMousePageEndsInTheCornerOverTheVeil)
{
    add_overlay_sheet("tutorial", {{"page1", OVERLAY_PICTURE_BLOCK, 200, 120}});
    // The committed picture hangs from its bottom-right corner.
    auto* sheet = static_cast<Orvane::SpriteSheet*>(resources.find_loaded(Orvane::ResourceType_SpriteSheet, "tutorial"));
    ASSERT_NE(sheet, nullptr);
    sheet->find_area("page1")->origin = Vector2<float>(200.0f, 120.0f);
    Orvane::Sprite floor;
    floor.set_texture(resources.get_white_texture());
    floor.origin = Vector2<float>(0.0f, 0.0f);
    floor.set_size(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
    floor.depth = 0.9f;
    auto* tutorial = new Murkhollow::Tutorial(Vector2<float>(WIDTH, HEIGHT), 0.16f);
    gfx->clear(3);
    batch.begin();
    floor.draw();
    tutorial->draw();
    batch.end();
    EXPECT_TRUE(pixel_near(read_pixel(10, 10), rgba(60, 60, 60), 3)) << "a white floor under the veil of alpha 195";
    const Box picture = box_of(block_color(OVERLAY_PICTURE_BLOCK), WIDTH - 300, HEIGHT - 200, 300, 200);
    EXPECT_EQ(picture.right, WIDTH - 1);
    EXPECT_EQ(picture.bottom, HEIGHT - 1);
    EXPECT_EQ(picture.left, WIDTH - 200);
    EXPECT_EQ(picture.top, HEIGHT - 120);
    tutorial->release();
}
} // namespace
