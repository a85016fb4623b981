// The victory overlay's first page drawn for real over the committed art: the lantern, grown, in front of its glow
// on the dark grey veil, and the congratulation under it.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/play/GameHooks.h"
#include "game/play/Profile.h"
#include "game/screens/VictorySplashScreen.h"
#include "support/GLContextFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::VictorySplashScreen;

class VictorySplashScreenGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->use_virtual_resolution = false;
        batch.set_shader(load_program("base_sprite"));
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        Murkhollow::add_game_resource_folders(resources);
        resources.set_loader(Orvane::ResourceType_Font, Orvane::load_sprite_font_resource);
        profile = std::make_unique<Murkhollow::Profile>();
        // Screen pixels: the world's (0, 0) at the top-left corner.
        camera = new Orvane::Camera2d();
        camera->set_size(static_cast<float>(WIDTH), static_cast<float>(HEIGHT));
        gfx->current_camera = camera;
    }

    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        profile.reset();
        gfx->current_camera = nullptr;
        camera->release();
        resources.clear_resources();
        gfx->use_virtual_resolution = true;
        GLContextFixture::TearDown();
    }

    // Mean of the red, green and blue channels over a block.
    static double mean_brightness(const std::vector<uint32_t>& pixels)
    {
        double sum = 0.0;
        for (uint32_t p : pixels)
            sum += ((p >> 24) & 0xff) + ((p >> 16) & 0xff) + ((p >> 8) & 0xff);
        return sum / (3.0 * static_cast<double>(pixels.size()));
    }

    Orvane::LogManager log;
    Orvane::SpriteBatch batch;
    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    std::unique_ptr<Murkhollow::Profile> profile;
    Orvane::Camera2d* camera = nullptr;
};
} // namespace

TEST_F(VictorySplashScreenGLTest, TheLanternPageIsBrighterAtTheLanternThanAtTheCorners)
{
    VictorySplashScreen overlay(0.125f, Orvane::Vector2<float>(WIDTH, HEIGHT));
    auto* page = dynamic_cast<VictorySplashScreen::StoryEndPage*>(overlay.pages.front());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->lantern->get_texture(), nullptr) << "the lantern's art is in the content";
    ASSERT_NE(page->glow->get_texture(), nullptr) << "the glow's art is in the content";
    for (int i = 0; i < 12; ++i)
        animations.update(100.0f); // the lantern has grown

    gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    gfx->clear(3);
    batch.begin_sorted(Orvane::BlendMode_Alpha, 1, camera->get_view_matrix());
    overlay.draw();
    batch.end(0.0f);
    EXPECT_EQ(drain_gl_errors(), 0u);

    for (uint32_t corner : {read_pixel(2, 2), read_pixel(WIDTH - 3, 2), read_pixel(2, HEIGHT - 3),
                            read_pixel(WIDTH - 3, HEIGHT - 3)})
        EXPECT_TRUE(pixel_near(corner, rgba(52, 52, 52), 2)) << std::hex << corner;
    // The lantern stands 30 above the centre, 168 pixels square once grown, in front of its pale glow.
    const double at_lantern = mean_brightness(read_pixels(WIDTH / 2 - 60, HEIGHT / 2 - 30 - 60, 120, 120));
    EXPECT_GT(at_lantern, 52.0 + 60.0);
    const uint32_t glow = read_pixel(WIDTH / 2 - 110, HEIGHT / 2 - 30);
    EXPECT_GT(static_cast<int>(glow >> 24), 200) << std::hex << glow;
    EXPECT_GT(static_cast<int>((glow >> 16) & 0xff), static_cast<int>((glow >> 8) & 0xff)) << "a warm white";

    // The congratulation, white, under the lantern: its line is anchored 210 + 168 + 20 from the top.
    ASSERT_NE(page->congrats_text->get_sprite_font(), nullptr);
    EXPECT_FLOAT_EQ(page->congrats_text->position.y, 398.0f);
    int white = 0;
    for (uint32_t p : read_pixels(WIDTH / 2 - 250, 368, 500, 60))
        white += pixel_near(p, rgba(255, 255, 255), 10) ? 1 : 0;
    EXPECT_GT(white, 300);
}
