/*
 * Draws through the OpenGL device and checks the pixels that come back, so batches, viewports,
 * textures and captures are tested together against a real context. A test sets the viewport or
 * resolution, draws with a batch whose end or flush sends the geometry, and then reads single
 * pixels, a saved file or the whole buffer. The device outlives a single test, so whatever a test
 * changes on it can reach the next one; the fixture restores the virtual resolution and viewport.
 */
#include "engine/graphics/GraphicsDevice_OpenGL.h"

#include "engine/core/Application.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/LineManager.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/graphics/PrimitiveVertexList.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/ovImage.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>
#include <SDL.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace Orvane;

namespace
{
const Vector2<float> NO_ORIGIN;
const Vector2<float> UNIT_SCALE(1.0f, 1.0f);

std::vector<uint8_t> read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, which the callers' size checks then
    // catch. The stream buffer iterators skip no whitespace, so every byte arrives.
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class GfxGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip inside the base SetUp ends only that function, so it has to be asked for here
        // before the device is used.
        if (IsSkipped())
            return;
        batch.set_shader(load_program("base_sprite"));
        saved_virtual_width = gfx->virtual_width;
        saved_virtual_height = gfx->virtual_height;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown after a skipped SetUp as well, when there may be no device.
        if (gfx != nullptr)
        {
            gfx->virtual_width = saved_virtual_width;
            gfx->virtual_height = saved_virtual_height;
            gfx->set_full_viewport();
        }
        GLContextFixture::TearDown();
    }

    // A white quad over the whole of the current viewport.
    void fill_viewport()
    {
        // The quad starts at 0, 0 because batch coordinates count from the viewport's corner.
        // Pixels that stay black are therefore those outside the viewport.
        Viewport viewport = gfx->get_viewport();
        batch.begin();
        batch.draw(nullptr, Rectangle<float>(0, 0, viewport.width, viewport.height), Rectangle<float>(),
                   Rectangle<float>(), Color(255, 255, 255, 255), 0.0f, NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
        batch.end();
    }

    SpriteBatch batch;
    int saved_virtual_width = 0;
    int saved_virtual_height = 0;
};
} // namespace

TEST_F(GfxGLTest, WideVirtualResolutionIsLetterBoxed)
{
    gfx->virtual_width = 1280;
    gfx->virtual_height = 720;
    gfx->set_aspect_viewport(); // 640 x 480 holds 640 x 360, 60 pixels above and below
    fill_viewport();
    const uint32_t black = rgba(0, 0, 0), white = rgba(255, 255, 255);
    // The scale is 640 / 1280 = 0.5, so the picture is 360 rows high and fills rows 60 to 419. The
    // checks sit on both sides of each edge.
    EXPECT_TRUE(pixel_near(read_pixel(320, 59), black));
    EXPECT_TRUE(pixel_near(read_pixel(320, 60), white));
    EXPECT_TRUE(pixel_near(read_pixel(0, 240), white));
    EXPECT_TRUE(pixel_near(read_pixel(639, 419), white));
    EXPECT_TRUE(pixel_near(read_pixel(320, 420), black));
}

TEST_F(GfxGLTest, NarrowVirtualResolutionIsPillarBoxed)
{
    gfx->virtual_width = 400;
    gfx->virtual_height = 480;
    gfx->keep_aspect = true;
    gfx->set_aspect_viewport(); // 400 x 480 in the middle, 120 pixels left and right
    fill_viewport();
    const uint32_t black = rgba(0, 0, 0), white = rgba(255, 255, 255);
    // The height already fits, so the scale stays 1 and (640 - 400) / 2 = 120 columns remain on
    // each side. The picture fills columns 120 to 519.
    EXPECT_TRUE(pixel_near(read_pixel(119, 240), black));
    EXPECT_TRUE(pixel_near(read_pixel(120, 240), white));
    EXPECT_TRUE(pixel_near(read_pixel(519, 0), white));
    EXPECT_TRUE(pixel_near(read_pixel(520, 240), black));
}

TEST_F(GfxGLTest, PrimitiveListsDrawColouredAndTexturedShapes)
{
    std::unique_ptr<Texture2D> texture(gfx->create_texture());
    texture->create(1, 1, true);
    // A single yellow texel drawn with white vertices must come out yellow; white would mean that
    // the texture was not applied.
    const uint8_t yellow[4] = {255, 255, 0, 255};
    texture->update_pixels(yellow, 1, 1);

    PrimitiveBatch& primitives = *PrimitiveBatch::instance;
    PrimitiveVertexList* triangle = primitives.begin(PrimitiveType_TriangleList, nullptr);
    triangle->add_vertex(Vector3<float>(10, 10, 0), 0, 0, Color(0, 0, 255, 255));
    triangle->add_vertex(Vector3<float>(110, 10, 0), 0, 0, Color(0, 0, 255, 255));
    triangle->add_vertex(Vector3<float>(10, 110, 0), 0, 0, Color(0, 0, 255, 255));
    PrimitiveVertexList* fan = primitives.begin(PrimitiveType_TriangleFan, texture.get());
    // The corners go round the square in order, because a fan joins each new one to the first:
    // corners 0, 1, 2 and then 0, 2, 3 cover it without a gap.
    const float corners[4][2] = {{200, 200}, {260, 200}, {260, 260}, {200, 260}};
    for (const auto& corner : corners)
        fan->add_vertex(Vector3<float>(corner[0], corner[1], 0), 0.5f, 0.5f, Color(255, 255, 255, 255));
    // The lists only collect vertices until this call, so it has to come before the pixels are
    // read. It also empties the batch, as the count below confirms.
    primitives.flush();
    LineManager lines;
    // A height of 100.5 runs through the middle of pixel row 100, so rounding cannot move the line
    // to a neighbouring row.
    lines.draw_line(Color(255, 0, 0, 255), Vector3<float>(300, 100.5f, 0), Vector3<float>(400, 100.5f, 0));

    // The triangle's long side is x + y = 120. This point adds up to 60 and lies inside; the next
    // adds up to 200 and lies outside.
    EXPECT_TRUE(pixel_near(read_pixel(30, 30), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(100, 100), rgba(0, 0, 0))); // beyond the diagonal
    EXPECT_TRUE(pixel_near(read_pixel(230, 230), rgba(255, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(350, 100), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(350, 103), rgba(0, 0, 0)));
    EXPECT_EQ(primitives.get_count(), 0);
    // Drawing the textured fan must not leave texturing switched on for whatever is drawn next.
    EXPECT_FALSE(gfx->is_cap_enabled(RenderCap_Texture2D));
}

TEST_F(GfxGLTest, ScreenshotIsA24BitTgaOfTheBackBuffer)
{
    gfx->set_clear_color(Color(255, 0, 0, 255));
    gfx->clear(Clear_Color);
    batch.begin();
    batch.draw(nullptr, Rectangle<float>(0, 0, 10, 10), Rectangle<float>(), Rectangle<float>(), Color(0, 255, 0, 255),
               0.0f, NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
    batch.end();

    std::string path = temp_path("screenshot0.tga");
    // Sizes of -1 and no area capture the whole back buffer at its own size.
    ASSERT_TRUE(gfx->save_screenshot(path, -1, -1, nullptr));
    std::vector<uint8_t> file = read_file(path);
    // An 18-byte header is followed by three bytes a pixel without row padding: 18 + 640 * 480 * 3
    // = 921618.
    ASSERT_EQ(file.size(), 18u + WIDTH * HEIGHT * 3);
    // These header bytes are little-endian: 0x0280 is the width 640, 0x01E0 the height 480, and
    // 0x18 the 24 bits a pixel. The final 0 means that rows run from the bottom up.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 12, file.begin() + 18),
              (std::vector<uint8_t>{0x80, 0x02, 0xE0, 0x01, 0x18, 0x00}));
    // The first pixel is the bottom-left one: red, stored blue-green-red.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 18, file.begin() + 21), (std::vector<uint8_t>{0, 0, 255}));
    // The top-left pixel starts the last row: the green square.
    size_t top_left = 18 + static_cast<size_t>(HEIGHT - 1) * WIDTH * 3;
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + top_left, file.begin() + top_left + 3),
              (std::vector<uint8_t>{0, 255, 0}));

    // A capture area in fractions of the back buffer, y from the bottom: the top-left quarter.
    Rectangle<float> area(0.0f, 0.5f, 0.5f, 0.5f);
    std::string quarter = temp_path("screenshot1.tga");
    // The area covers 320 x 240 pixels, so at 32 x 24 each stored pixel stands for 10 x 10 of
    // them, exactly the size of the green square.
    ASSERT_TRUE(gfx->save_screenshot(quarter, 32, 24, &area));
    file = read_file(quarter);
    ASSERT_EQ(file.size(), 18u + 32 * 24 * 3);
    size_t last_row = 18 + static_cast<size_t>(23) * 32 * 3;
    // Offset 1 within a pixel is green and offset 2 is red, as the order is blue, green, red.
    EXPECT_EQ(file[last_row + 1], 255); // green top-left corner survives the halving to 32 x 24
    EXPECT_EQ(file[18 + 2], 255);       // red below

    // The clear colour stays set on the device, and other tests expect a black background.
    gfx->set_clear_color(Color(0, 0, 0, 255));
}

TEST_F(GfxGLTest, ScreenGrabComesTopRowFirst)
{
    batch.begin();
    batch.draw(nullptr, Rectangle<float>(0, 0, WIDTH, 48), Rectangle<float>(), Rectangle<float>(),
               Color(0, 255, 0, 255), 0.0f, NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
    batch.end();
    // The grab shrinks 640 x 480 by ten each way, so the 48 green rows at the top end up in the
    // first few image rows. OpenGL reads rows from the bottom, so a grab that was not turned over
    // would have green in row 47 instead. The caller owns the image.
    std::unique_ptr<ovImage> image(gfx->grab_screen_image(64, 48));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->get_width(), 64);
    EXPECT_EQ(image->get_height(), 48);
    EXPECT_EQ(image->get_pixel(10, 0), Color(0, 255, 0, 255));
    EXPECT_EQ(image->get_pixel(10, 47), Color(0, 0, 0, 255));
}

TEST_F(GfxGLTest, DeviceReportsWhatTheDriverIs)
{
    // The texts differ from one machine to the next, so only their presence is checked.
    EXPECT_FALSE(gfx->get_device().empty());
    EXPECT_FALSE(gfx->get_driver_version().empty());
    EXPECT_GE(gfx->get_max_texture_size(), 1024);
    EXPECT_TRUE(gfx->check_shader_support());
}

// The window is made at 800 x 600 and then resized, and the driver gives the back buffer its new size only
// at the next swap: anything that measures or reads the buffer (the benchmarks above all) must swap first.
TEST_F(GfxGLTest, AfterOneSwapTheWholeResizedBackBufferIsDrawn)
{
    constexpr int width = 1280, height = 720;
    gfx->set_resolution(width, height, false);
    auto* window = static_cast<Window_SDL*>(Application::instance->get_window());
    SDL_GL_SwapWindow(window->get_sdl_window());
    // The cached viewport dates from before the resize, so it is dropped before the full one is
    // set.
    gfx->invalidate_viewport_cache();
    gfx->set_full_viewport();
    gfx->set_clear_color(Color(255, 255, 255, 255));
    gfx->clear(Clear_Color);

    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 4);
    // With an alignment of 1 the rows are packed without padding, which is how the vector is sized
    // and walked.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    long lit = 0;
    // A pixel counts only if red, green and blue are all 255; alpha is ignored. Any part of the
    // 1280 x 720 buffer that the clear did not reach makes the total fall short of 921600.
    for (size_t i = 0; i < frame.size(); i += 4)
        lit += frame[i] == 255 && frame[i + 1] == 255 && frame[i + 2] == 255;
    EXPECT_EQ(lit, static_cast<long>(width) * height);

    // Back to the fixture's size for whatever runs after.
    gfx->set_resolution(WIDTH, HEIGHT, false);
    // Going back to the smaller size needs its own swap too, or the next test would start with the
    // large buffer.
    SDL_GL_SwapWindow(window->get_sdl_window());
    gfx->invalidate_viewport_cache();
    gfx->set_full_viewport();
}
