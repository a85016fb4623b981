#include "game/menus/MiniMap.h"

#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MiniMapGLTesting
{
using namespace Murkhollow;
using Orvane::Rectangle;
using Orvane::Vector2;

// The map drawn for real in the 640 x 480 back buffer, with the game's own backing square. Without a floor the
// texture keeps its first picture, an even grey (51, 51, 51) that the window's alpha of 230 darkens over black.
class MiniMapGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        resources.add_folder(Orvane::ResourceType_Texture, "gui", false);
        GameScreen::instance = &screen;
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        map.reset();
        GameScreen::instance = nullptr;
        gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }

    void make_map(float side)
    {
        map = std::make_unique<MiniMap>(Vector2<float>(100.0f, 100.0f), Vector2<float>(side, side));
        map->on_screen_resize(WIDTH, HEIGHT);
    }

    static uint32_t map_grey() { return rgba(46, 46, 46); }
    static void expect_rectangle(const Rectangle<float>& got, const Rectangle<float>& expected)
    {
        EXPECT_NEAR(got.x, expected.x, 0.01f);
        EXPECT_NEAR(got.y, expected.y, 0.01f);
        EXPECT_NEAR(got.width, expected.width, 0.01f);
        EXPECT_NEAR(got.height, expected.height, 0.01f);
    }

    GameScreen screen;
    std::unique_ptr<MiniMap> map;
};

TEST_F(MiniMapGLTest, TheOpenedWindowIsCentredOnTheScreenInsideItsFrame)
{
    make_map(200.0f);
    map->set_visible(true);
    expect_rectangle(map->get_map_sprite()->get_bounds(), Rectangle<float>(220.0f, 140.0f, 200.0f, 200.0f));
    expect_rectangle(map->get_frame()->get_bounds(), Rectangle<float>(210.0f, 130.0f, 220.0f, 220.0f));

    draw_alone(*map);
    // The title and the close button stand over the map's top; below them the map fills its square.
    EXPECT_EQ(count_color(222, 200, 196, 138, map_grey()), 196 * 138);
    EXPECT_LT(count_color(222, 142, 196, 58, map_grey()), 196 * 58);
    // Between the map's edge and the frame's lies the backing square's rim; beyond it nothing.
    EXPECT_FALSE(pixel_near(read_pixel(320, 133), rgba(0, 0, 0), 8));
    EXPECT_FALSE(pixel_near(read_pixel(320, 133), map_grey(), 8));
    EXPECT_TRUE(pixel_near(read_pixel(320, 126), rgba(0, 0, 0), 8));
    EXPECT_TRUE(pixel_near(read_pixel(205, 240), rgba(0, 0, 0), 8));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(MiniMapGLTest, TheCornerMapIsASquareOfTheStickyZoomNearTheTopRightCorner)
{
    make_map(250.0f);
    for (float zoom : {1.0f, 1.5f})
    {
        SCOPED_TRACE(zoom);
        screen.set_sticky_minimap(true, zoom);
        ASSERT_FALSE(map->is_visible());
        const float side = 190.0f * zoom;
        const Vector2<float> centre(WIDTH - 111.0f * zoom, 111.0f * zoom);
        expect_rectangle(map->get_map_sprite()->get_bounds(),
                         Rectangle<float>(centre.x - side / 2, centre.y - side / 2, side, side));

        draw_alone(*map);
        EXPECT_TRUE(pixel_near(read_pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), map_grey(), 8));
        EXPECT_TRUE(pixel_near(read_pixel(320, 400), rgba(0, 0, 0), 8)) << "the window is closed";
    }
    screen.set_sticky_minimap(false, 1.0f);
    EXPECT_FALSE(map->is_enabled()) << "a hidden map without the corner mode redraws nothing";
    draw_alone(*map);
    EXPECT_EQ(count_color(0, 0, WIDTH, HEIGHT, rgba(0, 0, 0)), WIDTH * HEIGHT) << "no corner map";
}

TEST_F(MiniMapGLTest, InGamePadModeTheZoomGlyphsStandAtTheMapsBottomRightCorner)
{
    Profile profile;
    profile.gamepad_mode = true;
    make_map(200.0f);
    map->set_visible(true);
    const Rectangle<float> shown = map->get_map_sprite()->get_bounds();
    ImageButtonGamePadButton* zoom_in = map->get_zoom_in_button();
    ImageButtonGamePadButton* zoom_out = map->get_zoom_out_button();
    ASSERT_TRUE(zoom_in->is_visible());
    ASSERT_TRUE(zoom_out->is_visible());
    EXPECT_NEAR(zoom_in->position.x, shown.x + shown.width - 5.0f, 0.01f);
    EXPECT_NEAR(zoom_in->position.y, shown.y + shown.height - 5.0f, 0.01f);
    EXPECT_NEAR(zoom_out->position.x, zoom_in->position.x, 0.01f);
    EXPECT_NEAR(zoom_out->position.y, shown.y + shown.height - zoom_in->get_height() - 10.0f, 0.01f);

    map->set_visible(false);
    EXPECT_FALSE(zoom_in->is_visible());
    EXPECT_FALSE(zoom_out->is_visible());
}

TEST_F(MiniMapGLTest, AnEnormousTextureSettingMakesATextureTheDeviceCanHold)
{
    ConfigManager config;
    config.minimap = 100000000;
    make_map(200.0f);
    Orvane::Texture2D* texture = map->get_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_width(), std::min(MiniMap::MAX_TEXTURE_SIDE, gfx->get_max_texture_size()));
    EXPECT_EQ(texture->get_height(), texture->get_width());
    map->set_visible(true);
    draw_alone(*map);
    EXPECT_TRUE(pixel_near(read_pixel(320, 240), map_grey(), 8));
    EXPECT_EQ(drain_gl_errors(), 0u);
}
} // namespace MiniMapGLTesting
