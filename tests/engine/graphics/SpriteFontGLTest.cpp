#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace Orvane;

// Text drawn through the shipped fonts, the resource manager and the sprite batch lands on screen inside the box
// that measuring gives, and nowhere else.
class SpriteFontGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        // Glyph texels land on whole pixels.
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        resources.add_folder(ResourceType_Font, "fonts", false);
        register_sprite_font_loader();
    }
    void TearDown() override
    {
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        GLContextFixture::TearDown();
    }

    // The red channel of the whole back buffer, rows from the top.
    static std::vector<uint8_t> read_red()
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint8_t> red(static_cast<size_t>(WIDTH) * HEIGHT);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
                red[static_cast<size_t>(y) * WIDTH + x] = rgba[(static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + x) * 4];
        return red;
    }

    ResourceManager resources;
    SpriteBatch batch;
};

TEST_F(SpriteFontGLTest, DrawnTextLiesInsideItsMeasuredBox)
{
    struct TextCase
    {
        const char* font;
        int size;
        const char* text;
        int alignment;
        Vector2<float> at;
    };
    // Letters without descenders: a descender hangs below the pen line, outside the measured box by design.
    const TextCase CASES[] = {
        {"visitor1", 24, "HILE", TextAlignment_Left, {100, 200}},
        {"console", 16, "LIE\nHILL", TextAlignment_Left, {300, 100}},
        {"visitor_russian", 20, "\xD0\x98\xD0\x9D\xD0\x9D", TextAlignment_Center, {320, 400}}, // ИНН
        {"jackeyfont", 32, "\xE4\xB8\x80\xE4\xBA\x8C", TextAlignment_Right, {600, 300}},       // 一二
    };
    for (const TextCase& c : CASES)
    {
        SCOPED_TRACE(c.font);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Font font(c.font, c.size);
        ASSERT_NE(font.get_sprite_font(), nullptr);
        font.set_alignment(c.alignment);
        batch.begin();
        font.draw_text_colored(c.at, c.text, Color(255, 255, 255, 255), 0.0f);
        batch.end();
        const Rectangle<float> box = font.get_bounds();
        ASSERT_GT(box.width, 0.0f);

        const std::vector<uint8_t> red = read_red();
        int lit_inside = 0;
        int lit_outside = 0;
        float lit_right = box.x;
        float lit_bottom = box.y;
        for (int y = 0; y < HEIGHT; ++y)
        {
            for (int x = 0; x < WIDTH; ++x)
            {
                if (red[static_cast<size_t>(y) * WIDTH + x] <= 8)
                    continue;
                const bool inside = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                (inside ? lit_inside : lit_outside)++;
                lit_right = std::max(lit_right, static_cast<float>(x));
                lit_bottom = std::max(lit_bottom, static_cast<float>(y));
            }
        }
        EXPECT_GT(lit_inside, 20);
        EXPECT_EQ(lit_outside, 0);
        // The ink fills the box: it reaches the last tenth of the width and the last line.
        EXPECT_GT(lit_right, box.x + box.width * 0.9f - 1.0f);
        EXPECT_GT(lit_bottom, box.y + box.height - font.get_line_height());
    }
}
