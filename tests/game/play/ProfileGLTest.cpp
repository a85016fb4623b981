// The save's preview taken from a real back buffer: the frame on screen, scaled to 128 pixels wide, top row first,
// every pixel opaque.
#include "engine/core/ResourceManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "game/data/Database.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/world/Dungeon.h"
#include "game/world/FloorDescriptor.h"
#include "support/GLContextFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

using namespace Murkhollow;

namespace
{
// Saves a game on a live OpenGL context and compares the preview file with what was painted. SetUp
// builds a profile with a single 1 x 1 floor. The test then sets the device's scaling fields,
// paints the back buffer and saves, and it reads the preview's raw bytes back from the profile's
// folder. The device outlives the fixture object, so TearDown puts its scaling fields back.
class ProfileGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // GoogleTest still calls TearDown after a skip here, which is why TearDown checks gfx for
        // null.
        if (IsSkipped())
            return;
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        database.load_all();
        profile = std::make_unique<Profile>();
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Painter", "painter");
        profile->current_floor = 0;
        auto* floor = new FloorDescriptor();
        floor->size = Orvane::Vector2<int>(1, 1);
        floor->grid.assign(1, 1);
        dungeon.floors.push_back(floor);
    }
    void TearDown() override
    {
        profile.reset();
        if (gfx != nullptr)
        {
            gfx->use_virtual_resolution = virtual_scaling;
            gfx->virtual_width = virtual_width;
            gfx->virtual_height = virtual_height;
        }
        GLContextFixture::TearDown();
    }

    // The top half of the back buffer red, the bottom half blue.
    void paint_halves()
    {
        // glClear is bounded by the scissor box, not by the viewport. OpenGL counts rows from the
        // bottom, so the box starting at HEIGHT / 2 is the upper half.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, HEIGHT / 2, WIDTH, HEIGHT / 2);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(0, 0, WIDTH, HEIGHT / 2);
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    }

    std::vector<uint8_t> preview() const
    {
        std::ifstream file(profile->save_folder + "/painter.thumb", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    static uint32_t pixel_of(const std::vector<uint8_t>& image, int width, int x, int y)
    {
        // Four bytes a pixel, row by row: at width 128, pixel (127, 71) starts at (71 * 128 + 127)
        // * 4 = 36860, the last four bytes of a 128 x 72 image.
        const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return rgba(image[at], image[at + 1], image[at + 2], image[at + 3]);
    }

    TestSupport::TempFolder temp;
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
    Dungeon dungeon;
    std::unique_ptr<Profile> profile;
    // These three are read as the fixture is constructed, before the test overwrites the device's
    // fields.
    bool virtual_scaling = Orvane::Gfx::instance != nullptr && Orvane::Gfx::instance->use_virtual_resolution;
    int virtual_width = Orvane::Gfx::instance != nullptr ? Orvane::Gfx::instance->virtual_width : 0;
    int virtual_height = Orvane::Gfx::instance != nullptr ? Orvane::Gfx::instance->virtual_height : 0;
};
} // namespace

TEST_F(ProfileGLTest, PreviewIsTheFrameOnScreenScaledTo128Wide)
{
    struct Case
    {
        const char* what;
        bool virtual_scaling;
        // 128 * 480 / 640 = 96 and 128 * 720 / 1280 = 72.
        int height; // of the preview
    };
    // The back buffer is 640 x 480; with virtual scaling the virtual 1280 x 720 decides the proportions.
    const Case CASES[] = {{"the back buffer's 4:3", false, 96}, {"the virtual 16:9", true, 72}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        gfx->use_virtual_resolution = c.virtual_scaling;
        // Set in both cases, so the unscaled one also shows that the virtual size is ignored.
        gfx->virtual_width = 1280;
        gfx->virtual_height = 720;
        paint_halves();
        ASSERT_TRUE(profile->save_game());
        const std::vector<uint8_t> image = preview();
        // Fatal on a mismatch, because pixel_of indexes without a bounds check and a missing file
        // reads as an empty vector.
        ASSERT_EQ(image.size(), static_cast<size_t>(128 * c.height * 4));
        EXPECT_TRUE(pixel_near(pixel_of(image, 128, 0, 0), rgba(255, 0, 0)));
        // The checks stay off the seam, where scaling may mix the colours: at height 96 they use
        // rows 46 and 49.
        EXPECT_TRUE(pixel_near(pixel_of(image, 128, 127, c.height / 2 - 2), rgba(255, 0, 0)));
        EXPECT_TRUE(pixel_near(pixel_of(image, 128, 0, c.height / 2 + 1), rgba(0, 0, 255)));
        EXPECT_TRUE(pixel_near(pixel_of(image, 128, 127, c.height - 1), rgba(0, 0, 255)));
    }
}
