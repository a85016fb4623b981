/*
 * Draws a real MiniMap with the game's own gui textures and checks it in two ways: by the bounds
 * its sprites report and by the pixels read back. The fixture points GameScreen::instance at a
 * screen of its own, through which a test switches the corner map on and off. A test makes the
 * map, tells it the screen size, opens the window or sets the corner mode, and then measures or
 * draws. The cases cover both modes, fitting to a small screen, the gamepad glyphs and the limit
 * on the texture's size.
 */
#include "game/menus/MiniMap.h"

#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Texture2D.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before gfx is used.
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        resources.add_folder(Orvane::ResourceType_Texture, "gui", false);
        GameScreen::instance = &screen;
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there may be no gfx to restore.
        if (gfx == nullptr)
            return;
        // The map goes while the game screen, the graphics device and the resources are still in
        // place.
        map.reset();
        GameScreen::instance = nullptr;
        gfx->use_virtual_resolution = true;
        GuiGLFixture::TearDown();
    }

    void make_map(float side)
    {
        map = std::make_unique<MiniMap>(Vector2<float>(100.0f, 100.0f), Vector2<float>(side, side));
        // The position given to the constructor is not where the window ends up; the screen size
        // passed here is what it is centred by.
        map->on_screen_resize(WIDTH, HEIGHT);
    }

    // 51 * 230 / 255 = 46 in each channel.
    static uint32_t map_grey() { return rgba(46, 46, 46); }
    static void expect_rectangle(const Rectangle<float>& got, const Rectangle<float>& expected)
    {
        EXPECT_NEAR(got.x, expected.x, 0.01f);
        EXPECT_NEAR(got.y, expected.y, 0.01f);
        EXPECT_NEAR(got.width, expected.width, 0.01f);
        EXPECT_NEAR(got.height, expected.height, 0.01f);
    }

    // Declared before the map, so that it outlives it.
    GameScreen screen;
    std::unique_ptr<MiniMap> map;
};

TEST_F(MiniMapGLTest, TheOpenedWindowIsCentredOnTheScreenInsideItsFrame)
{
    make_map(200.0f);
    map->set_visible(true);
    // Centred: (640 - 200) / 2 = 220 and (480 - 200) / 2 = 140. The frame is 1.1 times as large,
    // 220 a side, and so starts 10 further out on each side.
    expect_rectangle(map->get_map_sprite()->get_bounds(), Rectangle<float>(220.0f, 140.0f, 200.0f, 200.0f));
    expect_rectangle(map->get_frame()->get_bounds(), Rectangle<float>(210.0f, 130.0f, 220.0f, 220.0f));

    draw_alone(*map);
    // The title and the close button stand over the map's top; below them the map fills its square.
    EXPECT_EQ(count_color(222, 200, 196, 138, map_grey()), 196 * 138);
    // The strip from y 142 to 200 lies on the map too, so a full count here would mean that the
    // title and button were not drawn.
    EXPECT_LT(count_color(222, 142, 196, 58, map_grey()), 196 * 58);
    // Between the map's edge and the frame's lies the backing square's rim; beyond it nothing.
    EXPECT_FALSE(pixel_near(read_pixel(320, 133), rgba(0, 0, 0), 8));
    // y 133 is between the frame's top at 130 and the map's at 140. The rim must differ from both
    // black and the map's grey, or it could not be told from a missing frame or a map drawn too
    // large.
    EXPECT_FALSE(pixel_near(read_pixel(320, 133), map_grey(), 8));
    EXPECT_TRUE(pixel_near(read_pixel(320, 126), rgba(0, 0, 0), 8));
    EXPECT_TRUE(pixel_near(read_pixel(205, 240), rgba(0, 0, 0), 8));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

// A window asked larger than the screen can hold keeps its frame, close button and margin inside the screen,
// whether it is made on that screen or the screen shrinks under it; its title stands centred over the map, left
// of the close button in the frame's top-right corner.
TEST_F(MiniMapGLTest, TheOpenedWindowFitsTheScreenWithItsTitleCentredClearOfTheCloseButton)
{
    struct Case
    {
        const char* name;
        float asked;
        bool made_larger_screen; // made on a 1280 x 720 screen, then the screen becomes 640 x 480
    };
    // A map of 480 would need a frame of 528, more than the screen's height. One of 500 needs 550,
    // which fits in 720 but not in 480.
    const Case cases[] = {
        {"asked larger than the screen", 480.0f, false},
        {"fitted after the screen shrank", 500.0f, true},
        {"small enough already", 200.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.made_larger_screen)
            resize(1280, 720);
        map = std::make_unique<MiniMap>(Vector2<float>(100.0f, 100.0f), Vector2<float>(c.asked, c.asked));
        // make_map is not used, since it passes 640 x 480 and the second case starts on the larger
        // buffer.
        map->on_screen_resize(gfx->get_back_buffer_width(), gfx->get_back_buffer_height());
        map->set_visible(true);
        if (c.made_larger_screen)
        {
            EXPECT_NEAR(map->get_map_sprite()->get_bounds().width, c.asked, 0.01f) << "room for it at 720";
            // The back buffer changes first, then the map is told, so both agree when it fits
            // itself again. This also leaves the next case its 640 x 480 screen.
            resize(WIDTH, HEIGHT);
            map->on_screen_resize(WIDTH, HEIGHT);
        }
        const Rectangle<float> frame = map->get_frame()->get_bounds();
        EXPECT_GE(frame.x, 0.0f);
        EXPECT_GE(frame.y, 0.0f);
        EXPECT_LE(frame.x + frame.width, static_cast<float>(WIDTH));
        EXPECT_LE(frame.y + frame.height, static_cast<float>(HEIGHT));
        const Rectangle<float> shown = map->get_map_sprite()->get_bounds();
        EXPECT_NEAR(shown.x + shown.width * 0.5f, WIDTH * 0.5f, 0.01f);
        EXPECT_NEAR(shown.y + shown.height * 0.5f, HEIGHT * 0.5f, 0.01f);
        // The height is the tighter side of the screen. The margin is taken off at both ends, and
        // the rest divided by the frame's scale, because the frame has to fit and not just the
        // map.
        EXPECT_NEAR(shown.width, std::min(c.asked, (HEIGHT - 2 * MiniMap::SCREEN_MARGIN) / MiniMap::FRAME_SCALE),
                    0.01f);
        ASSERT_NE(map->close_button, nullptr);
        EXPECT_NEAR(map->close_button->position.x, frame.x + frame.width, 0.01f) << "on the frame's corner";
        EXPECT_NEAR(map->close_button->position.y, frame.y + 5.0f, 0.01f);

        const Orvane::Font* title = map->get_title();
        EXPECT_NEAR(title->position.x, shown.x + shown.width * 0.5f, 0.01f) << "centred over the map";
        const float title_width = title->measure_text(title->get_text()).x;
        // The title's position is its centre, so half its measured width gives its right end,
        // which must stay more than 20 left of the button's position.
        EXPECT_LT(title->position.x + title_width * 0.5f, map->close_button->position.x - 20.0f);
        EXPECT_GT(title->position.y, frame.y) << "inside the frame";
        map.reset();
    }
}

TEST_F(MiniMapGLTest, TheCornerMapIsASquareOfTheStickyZoomNearTheTopRightCorner)
{
    make_map(250.0f);
    for (float zoom : {1.0f, 1.5f})
    {
        SCOPED_TRACE(zoom);
        screen.set_sticky_minimap(true, zoom);
        ASSERT_FALSE(map->is_visible());
        // At zoom 1 the side is 190 and the centre (529, 111), which leaves 16 to the top and
        // right edges. At 1.5 the side is 285 and the gap 24. The window's own side of 250 plays
        // no part.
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
    // Not passed to the map, and gone at the end of the test body, before TearDown destroys the
    // map.
    Profile profile;
    profile.gamepad_mode = true;
    make_map(200.0f);
    map->set_visible(true);
    const Rectangle<float> shown = map->get_map_sprite()->get_bounds();
    ImageButtonGamePadButton* zoom_in = map->get_zoom_in_button();
    ImageButtonGamePadButton* zoom_out = map->get_zoom_out_button();
    ASSERT_TRUE(zoom_in->is_visible());
    ASSERT_TRUE(zoom_out->is_visible());
    // The map ends at (420, 340), so the zoom-in glyph stands at (415, 335).
    EXPECT_NEAR(zoom_in->position.x, shown.x + shown.width - 5.0f, 0.01f);
    EXPECT_NEAR(zoom_in->position.y, shown.y + shown.height - 5.0f, 0.01f);
    EXPECT_NEAR(zoom_out->position.x, zoom_in->position.x, 0.01f);
    // The zoom-out glyph stands above the other by the glyph's height and a gap of 5.
    EXPECT_NEAR(zoom_out->position.y, shown.y + shown.height - zoom_in->get_height() - 10.0f, 0.01f);

    map->set_visible(false);
    EXPECT_FALSE(zoom_in->is_visible());
    EXPECT_FALSE(zoom_out->is_visible());
}

TEST_F(MiniMapGLTest, AnEnormousTextureSettingMakesATextureTheDeviceCanHold)
{
    ConfigManager config;
    // Set before the map is made, because the texture is checked without any later call that could
    // resize it.
    config.minimap = 100000000;
    make_map(200.0f);
    Orvane::Texture2D* texture = map->get_texture();
    ASSERT_NE(texture, nullptr);
    // The smaller of the map's own limit and the device's applies, so the expected side depends on
    // the machine.
    EXPECT_EQ(texture->get_width(), std::min(MiniMap::MAX_TEXTURE_SIDE, gfx->get_max_texture_size()));
    EXPECT_EQ(texture->get_height(), texture->get_width());
    map->set_visible(true);
    draw_alone(*map);
    EXPECT_TRUE(pixel_near(read_pixel(320, 240), map_grey(), 8));
    // OpenGL reports an error for a texture larger than the device allows, so none may be left
    // after the drawing.
    EXPECT_EQ(drain_gl_errors(), 0u);
}
} // namespace MiniMapGLTesting
