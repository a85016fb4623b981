// The main menu's background drawn for real over the committed content, in a 1280 x 720 window laid out as the main
// menu lays it out (base point 280 below the window centre). With "light_effects" the light map darkens everything
// to about 26/255 but the disc around the assassin; the crowd of monsters darkens the backdrop inside its
// silhouettes by its alpha (blend mode 3 over an opaque backdrop) and leaves everything else as it was.
#include "game/screens/Dynamic_Background.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/play/GameHooks.h"
#include "game/world/DungeonLight.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace Murkhollow;
using namespace Orvane;

namespace
{
const std::string BACKGROUND_ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

class DynamicBackgroundGLTest : public GLContextFixture
{
protected:
    static constexpr int W = 1280;
    static constexpr int H = 720;

    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        resize(W, H);
        gfx->use_virtual_resolution = false;
        batch.set_shader(load_program("base_sprite"));
        resources.set_root_folder(BACKGROUND_ROOT);
        add_game_resource_folders(resources);
        resources.set_loader(ResourceType_AnimBank, load_anim_bank_resource);
        camera = new Camera2d();
        camera->set_size(static_cast<float>(W), static_cast<float>(H));
        camera->origin = Vector2<float>(W / 2.0f, H / 2.0f);
        gfx->current_camera = camera;
        background = std::make_unique<Dynamic_Background>();
        background->get_light_mesh()->get_material()->set_shader(load_program("base_sprite"), false);
        // A steady light: the pulse would change the picture between two frames.
        background->get_light()->pulsing = false;
        background->get_light()->radius = 400.0f;
        background->move_base(Vector2<float>(0.0f, 280.0f));
        background->add_parallax(Vector2<float>(0.0f, 0.0f));
    }

    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        background.reset();
        gfx->current_camera = nullptr;
        camera->release();
        resources.clear_resources();
        gfx->use_virtual_resolution = true;
        resize(WIDTH, HEIGHT);
        GLContextFixture::TearDown();
    }

    // One frame of the background alone, as the main menu's back scene draws it; returns the whole frame, RGBA,
    // row by row from the top.
    std::vector<uint8_t> draw_frame(bool light_effects)
    {
        config.light_effects = light_effects;
        gfx->current_camera = camera;
        gfx->set_clear_color(Color(0, 0, 0, 255));
        gfx->clear(3);
        batch.begin_sorted(BlendMode_Alpha, 1, camera->get_view_matrix());
        background->draw();
        batch.end_all();
        std::vector<uint8_t> bottom_up(static_cast<size_t>(W) * H * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
        std::vector<uint8_t> frame(bottom_up.size());
        for (int y = 0; y < H; ++y)
            std::copy_n(bottom_up.begin() + static_cast<long>(H - 1 - y) * W * 4, W * 4,
                        frame.begin() + static_cast<long>(y) * W * 4);
        return frame;
    }

    // The brightest channel of a pixel.
    static int brightness(const std::vector<uint8_t>& frame, int x, int y)
    {
        const size_t i = (static_cast<size_t>(y) * W + x) * 4;
        return std::max({frame[i], frame[i + 1], frame[i + 2]});
    }

    // Window pixel of a scene point (the camera shows the scene centred on (0, 0)).
    static Vector2<int> window_of(const Vector2<float>& at)
    {
        return Vector2<int>(static_cast<int>(std::lround(at.x + W / 2.0f)),
                            static_cast<int>(std::lround(at.y + H / 2.0f)));
    }

    LogManager log;
    SpriteBatch batch;
    ResourceManager resources;
    AnimationManager animations;
    GlobalIniReader layouts;
    ConfigManager config;
    Camera2d* camera = nullptr;
    std::unique_ptr<Dynamic_Background> background;
};

TEST_F(DynamicBackgroundGLTest, LightEffectsDarkenTheCornersToATenthAndTheLightFollowsTheAssassin)
{
    const std::vector<uint8_t> unlit = draw_frame(false);
    const std::vector<uint8_t> lit = draw_frame(true);
    const Vector2<int> corners[] = {{4, 4}, {W - 5, 4}, {4, H - 5}, {W - 5, H - 5}};
    for (const Vector2<int>& corner : corners)
    {
        SCOPED_TRACE(testing::Message() << "corner " << corner.x << ", " << corner.y);
        const int full = brightness(unlit, corner.x, corner.y);
        ASSERT_GT(full, 30) << "the backdrop reaches the corner";
        EXPECT_NEAR(brightness(lit, corner.x, corner.y), full * 26.0 / 255.0, 3.0);
    }

    const Vector2<int> light = window_of(background->get_light()->position);
    const Rectangle<float> assassin = background->get_piece(Dynamic_Background::Piece_Assassin)->get_bounds();
    EXPECT_EQ(light,
              window_of(Vector2<float>(assassin.x + assassin.width / 2.0f, assassin.y + assassin.height / 2.0f)));
    // Near its middle the light leaves the picture as bright as unlit.
    const Vector2<int> beside(light.x - 60, light.y);
    EXPECT_GE(brightness(lit, beside.x, beside.y), brightness(unlit, beside.x, beside.y) * 9 / 10);

    // Moved with its piece, the light brightens the new place and leaves the old one dark.
    background->move_base(Vector2<float>(500.0f, 0.0f));
    background->add_parallax(Vector2<float>(0.0f, 0.0f));
    const std::vector<uint8_t> moved_unlit = draw_frame(false);
    const std::vector<uint8_t> moved = draw_frame(true);
    const Vector2<int> now = window_of(background->get_light()->position);
    EXPECT_EQ(now.x, light.x + 500);
    EXPECT_GE(brightness(moved, now.x - 60, now.y), brightness(moved_unlit, now.x - 60, now.y) * 9 / 10);
    EXPECT_LE(brightness(moved, beside.x, beside.y), brightness(moved_unlit, beside.x, beside.y) / 4 + 3);
}

TEST_F(DynamicBackgroundGLTest, TheCrowdDarkensTheBackdropInsideItsSilhouettesAndNowhereElse)
{
    Object2d* monsters = background->get_piece(Dynamic_Background::Piece_Monsters);
    const std::vector<uint8_t> with_crowd = draw_frame(false);
    monsters->set_visible(false);
    const std::vector<uint8_t> without = draw_frame(false);
    monsters->set_visible(true);

    const Rectangle<float> bounds = monsters->get_bounds();
    const Vector2<int> top_left = window_of(Vector2<float>(bounds.x, bounds.y));
    const Vector2<int> bottom_right = window_of(Vector2<float>(bounds.x + bounds.width, bounds.y + bounds.height));
    int darkened = 0;
    int changed_outside = 0;
    int brightened = 0;
    double strongest = 1.0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const int before = brightness(without, x, y);
            const int after = brightness(with_crowd, x, y);
            const bool inside = x >= top_left.x && x < bottom_right.x && y >= top_left.y && y < bottom_right.y;
            if (!inside && std::abs(after - before) > 1)
                ++changed_outside;
            if (after > before + 1)
                ++brightened;
            if (after < before - 2)
                ++darkened;
            if (before >= 40)
                strongest = std::min(strongest, static_cast<double>(after) / before);
        }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_EQ(brightened, 0) << "blend mode 3 over an opaque backdrop only takes light away";
    EXPECT_GT(darkened, 20000) << "the silhouettes cover a good part of the crowd's picture";
    // Alpha 90 of 255 inside a solid silhouette keeps 165/255 of the backdrop.
    EXPECT_NEAR(strongest, 165.0 / 255.0, 0.04);
}
} // namespace
