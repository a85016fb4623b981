// The story pages drawn for real over the committed content: the banner's hero, the campfire's light map (0.1 grey
// everywhere, bright where the fire's light falls) multiplied over the intro's scene, and the ending's scene drawn
// unlit over the victory overlay's veil. The light map takes the back buffer's lower-left 512 x 512 pixels, so
// the window is made 800 x 600 for these tests and given back afterwards.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture.h"
#include "game/play/GameHooks.h"
#include "game/play/Profile.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/screens/IntroScreen.h"
#include "game/screens/StoryEndPage2.h"
#include "game/world/DungeonLight.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Murkhollow;
using namespace Orvane;

namespace
{
const std::string STORY_ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

class StoryPagesGLTest : public GLContextFixture
{
protected:
    static constexpr int W = 800;
    static constexpr int H = 600;
    // 0.1 of full intensity.
    static constexpr int AMBIENT = 26;

    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        resize(W, H);
        gfx->use_virtual_resolution = false;
        batch.set_shader(load_program("base_sprite"));
        resources.set_root_folder(STORY_ROOT);
        add_game_resource_folders(resources);
        resources.set_loader(ResourceType_AnimBank, load_anim_bank_resource);
        profile = std::make_unique<Profile>();
        camera = new Camera2d();
        camera->set_size(static_cast<float>(W), static_cast<float>(H));
        camera->origin = Vector2<float>(W / 2.0f, H / 2.0f);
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
        resize(WIDTH, HEIGHT);
        GLContextFixture::TearDown();
    }

    // The campfire's light mesh draws with the fixture's program, whatever the content's shader loader did.
    static void use_fixture_program(CampfirePage& page)
    {
        page.light_mesh->get_material()->set_shader(load_program("base_sprite"), false);
        // Steady light: the pulse would change the brightness between frames.
        page.fire_light->pulsing = false;
        page.fire_light->radius = 300.0f;
    }

    // A sprite of the white texture covering the whole screen in world coordinates (0, 0 at its centre).
    Sprite* full_screen_sprite(const Color& color, float depth)
    {
        auto* sprite = new Sprite();
        sprite->set_texture(resources.get_white_texture());
        sprite->origin = Vector2<float>(0.0f, 0.0f);
        sprite->set_size(static_cast<float>(W), static_cast<float>(H));
        sprite->position = Vector2<float>(-W / 2.0f, -H / 2.0f);
        sprite->color = color;
        sprite->depth = depth;
        return sprite;
    }

    void begin_frame()
    {
        gfx->set_clear_color(Color(0, 0, 0, 255));
        gfx->clear(3);
        batch.begin_sorted(BlendMode_Alpha, 1, camera->get_view_matrix());
    }

    // The pixel at (x, y) from the top of this window (the fixture's reader assumes its own height).
    static uint32_t story_pixel(int x, int y)
    {
        uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, H - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return rgba(p[0], p[1], p[2], p[3]);
    }

    static int grey_at(const std::vector<uint8_t>& pixels, int width, int x, int y)
    {
        return pixels[(static_cast<size_t>(y) * width + x) * 4];
    }

    LogManager log;
    SpriteBatch batch;
    ResourceManager resources;
    AnimationManager animations;
    std::unique_ptr<Profile> profile;
    Camera2d* camera = nullptr;
};

TEST_F(StoryPagesGLTest, BannerWithoutAHeroPlaysTheWarriorSlowedAndEnlarged)
{
    CutsceneEnteringFloor banner(Vector2<float>(W, H), 0.125f);
    banner.show_message("Floor 2", 7000.0f);
    Sprite* hero = banner.banner_page()->hero_sprite;
    ASSERT_NE(hero->animation, nullptr);
    ASSERT_NE(hero->animation->definition, nullptr);
    EXPECT_EQ(hero->animation->definition->name, "warrior_idle");
    EXPECT_FLOAT_EQ(hero->animation->speed_factor, 2.0f);
    EXPECT_EQ(hero->get_scale(), Vector2<float>(3.0f, 3.0f));
    EXPECT_TRUE(hero->is_flipped_x());
    banner.finish();
}

TEST_F(StoryPagesGLTest, IntroCampfireLightMapIsDimGreyWithTheFiresLightInTheMiddle)
{
    IntroScreen::PageStory2 page(Vector2<float>(W, H));
    use_fixture_program(page);
    page.drawables.push_back(full_screen_sprite(Color(255, 255, 255, 255), 0.95f));
    page.show();
    page.skip(); // past the title: the scene is shown

    begin_frame();
    page.draw();
    batch.end(0.0f);
    EXPECT_EQ(drain_gl_errors(), 0u);

    // The map: the whole screen squeezed into 512 x 512; its first row is the screen's bottom.
    ASSERT_NE(page.light_target->get_handle(), 0u);
    std::vector<uint8_t> map(512 * 512 * 4);
    glBindTexture(GL_TEXTURE_2D, page.light_target->get_handle());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, map.data());
    for (const auto& corner : {std::pair{2, 2}, std::pair{509, 2}, std::pair{2, 509}, std::pair{509, 509}})
        EXPECT_NEAR(grey_at(map, 512, corner.first, corner.second), AMBIENT, 3) << corner.first << "," << corner.second;
    EXPECT_GT(grey_at(map, 512, 256, 256), 150) << "the fire lights the middle";

    // The white sheet under the heroes is darkened to the map: dim in the corners, bright near the fire.
    const std::vector<uint32_t> corners = {story_pixel(3, 3), story_pixel(W - 4, 3), story_pixel(3, H - 4),
                                           story_pixel(W - 4, H - 4)};
    for (uint32_t pixel : corners)
        EXPECT_TRUE(pixel_near(pixel, rgba(AMBIENT, AMBIENT, AMBIENT), 4)) << std::hex << pixel;
    const uint32_t lit = story_pixel(W / 2, H / 2 - 150);
    EXPECT_GT(static_cast<int>(lit & 0xff), 150) << std::hex << lit;
    page.hide();
}

TEST_F(StoryPagesGLTest, EndingCampfireStandsUnlitOverTheVeil)
{
    VictorySplashScreen::StoryEndPage2 page(Vector2<float>(W, H));
    page.show();
    Sprite* veil = full_screen_sprite(Color(52, 52, 52, 255), 0.99f);
    begin_frame();
    veil->draw();
    page.draw();
    batch.end(0.0f);
    EXPECT_EQ(drain_gl_errors(), 0u);
    for (uint32_t pixel : {story_pixel(3, 3), story_pixel(W - 4, 3), story_pixel(3, H - 4), story_pixel(W - 4, H - 4)})
        EXPECT_TRUE(pixel_near(pixel, rgba(52, 52, 52), 3)) << std::hex << pixel;
    // The heroes stand in the middle, drawn through the page's own camera.
    int not_grey = 0;
    for (const uint32_t pixel : read_pixels(W / 2 - 120, H / 2 - 80 - (H - HEIGHT), 240, 200))
        not_grey += pixel_near(pixel, rgba(52, 52, 52), 3) ? 0 : 1;
    EXPECT_GT(not_grey, 200);
    veil->release();
    page.hide();
}
} // namespace
