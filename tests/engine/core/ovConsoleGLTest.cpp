#include "engine/core/ovConsole.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "support/GLContextFixture.h"
#include "support/TempFolder.h"

#include <GL/glew.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace Orvane;

namespace
{
// The console over a real TrueType font, drawn through the sprite batch into the test window and read back.
class ConsoleGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        batch.set_shader(load_program("base_sprite"));
        std::error_code error;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", temp / "console.ttf", error);
        ASSERT_FALSE(error) << error.message();
        std::FILE* file = std::fopen((temp / "console.xml").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<freetype file=\"console.ttf\" start_char=\"32\" end_char=\"126\"/>\n", file);
        std::fclose(file);
        resources.set_root_folder(temp.path());
        resources.set_loader(ResourceType_Font, load_sprite_font_resource);

        console = std::make_unique<ovConsole>();
        console->set_disabled(false);
        console->set_open(true);
        ASSERT_TRUE(console->is_open());
        ASSERT_NE(console->get_font()->get_sprite_font(), nullptr);
        line_height = static_cast<int>(console->get_font()->get_line_height());
    }
    void TearDown() override
    {
        console.reset();
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    void advance(float ms) { console->update(ms); }

    // The whole back buffer, top row first, as RGBA bytes.
    void grab()
    {
        gfx->clear_color_and_depth();
        console->draw(true);
        pixels.assign(static_cast<size_t>(WIDTH) * HEIGHT * 4, 0);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + x) * 4]; }
    // Pixels of the row band [top, bottom) that are close to the colour: glyph cores drawn at full coverage.
    int count(int top, int bottom, int r, int g, int b) const
    {
        int found = 0;
        for (int y = std::max(0, top); y < std::min(HEIGHT, bottom); ++y)
        {
            for (int x = 0; x < WIDTH; ++x)
            {
                const uint8_t* p = at(x, y);
                if (std::abs(p[0] - r) < 40 && std::abs(p[1] - g) < 40 && std::abs(p[2] - b) < 40)
                    found++;
            }
        }
        return found;
    }

    TestSupport::TempFolder temp;
    SpriteBatch batch;
    ResourceManager resources;
    std::unique_ptr<ovConsole> console;
    int line_height = 0;
    std::vector<uint8_t> pixels;
};
} // namespace

TEST_F(ConsoleGLTest, DrawsItsPanelLinesInTheirColoursAndTheInputOnceInPlace)
{
    console->write(LogLevel_Error, "FAILED");
    console->write(LogLevel_Warning, "WARNED");
    const int panel_height = (console->get_visible_count() + 3) * line_height;
    ASSERT_EQ(console->get_background_size().y, static_cast<float>(panel_height));

    // Still sliding in: the panel and the lines, but no input line yet.
    grab();
    // The background (93, 86, 87) at alpha 210 over black, across the top of the window and no further.
    const uint8_t* panel = at(WIDTH - 2, 2);
    EXPECT_NEAR(panel[0], 77, 3);
    EXPECT_NEAR(panel[1], 71, 3);
    EXPECT_NEAR(panel[2], 72, 3);
    EXPECT_EQ(at(WIDTH - 2, panel_height + 2)[0], 0);
    // Lines 1 and 2 are the greeting (white), then the red and the yellow line, each on its own row of text.
    auto band_top = [&](int line) { return line * line_height + 2; };
    EXPECT_GT(count(band_top(0), band_top(2), 255, 255, 255), 20);
    EXPECT_GT(count(band_top(2), band_top(3), 255, 0, 0), 20);
    EXPECT_EQ(count(band_top(2), band_top(3), 255, 255, 0), 0);
    EXPECT_GT(count(band_top(3), band_top(4), 255, 255, 0), 20);
    EXPECT_EQ(count(band_top(3), band_top(4), 255, 0, 0), 0);
    const int input_top = static_cast<int>(console->get_input_position().y) - line_height;
    EXPECT_EQ(count(input_top, panel_height, 255, 255, 255), 0);

    // In place: the separator and the prompt are drawn in white at the bottom of the panel.
    advance(250.0f);
    grab();
    EXPECT_GT(count(input_top, panel_height, 255, 255, 255), 20);

    // Closed and slid away: nothing at all.
    console->set_open(false);
    advance(250.0f);
    grab();
    EXPECT_EQ(count(0, HEIGHT, 77, 71, 72), 0);
    EXPECT_EQ(count(0, HEIGHT, 255, 255, 255), 0);
}
