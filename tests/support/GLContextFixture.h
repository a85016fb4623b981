#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
class GraphicsDevice_OpenGL;
class ResourceManager;
class Shader;
class Texture2D;
} // namespace Orvane

// One named colour of a swatch sheet.
struct Swatch
{
    const char* name;
    uint8_t r, g, b;
};

// A shown SDL window with an OpenGL context and a started graphics device, made through the engine's own path
// (an application window, Gfx::set_resolution) and shared by every GL test of the process, since contexts are
// slow to make. Each test starts with a black, cleared back buffer of WIDTH x HEIGHT, the full viewport, a 2D
// projection over it and no blending. Tests are skipped when neither DISPLAY nor SDL_VIDEODRIVER is set, and fail
// when a display was given but no context could be made on it.
class GLContextFixture : public testing::Test
{
public:
    static constexpr int WIDTH = 640;
    static constexpr int HEIGHT = 480;

    // RGBA of the back-buffer pixel at (x, y), y measured from the top.
    static uint32_t read_pixel(int x, int y);
    // The w x h block whose top-left pixel is (x, y), row by row from the top, read in one go: a read per pixel
    // waits for the driver each time, which made the counting tests take minutes under the sanitizers.
    static std::vector<uint32_t> read_pixels(int x, int y, int w, int h);
    static uint32_t rgba(int r, int g, int b, int a = 255);
    // Drains glGetError; returns the first error seen (0 when none).
    static unsigned drain_gl_errors();
    // A program linked from GameResources/shaders/<name>.vs and .ps through the engine's shader classes; owned
    // by the fixture and kept for the whole run.
    static Orvane::Shader* load_program(const std::string& name);
    // The same from source texts (either may be empty to leave that stage out), also owned by the fixture.
    static Orvane::Shader* build_program(const std::string& vertex_source, const std::string& pixel_source);
    // Path of a file in a fresh temporary folder of this process.
    static std::string temp_path(const std::string& file_name);

protected:
    void SetUp() override;
    void TearDown() override;

    // Adds to `resources` an opaque texture "palette" of one pixel per swatch, in order, and a sprite sheet
    // "swatches" that cuts it into one-pixel areas named after the swatches. Returns the texture, which the
    // resource manager owns.
    Orvane::Texture2D* add_swatch_sheet(Orvane::ResourceManager& resources, const std::vector<Swatch>& swatches);
    // Gives the window's back buffer a new size, which the driver applies at the next swap, and takes the full
    // viewport of it. A test that resizes puts WIDTH x HEIGHT back before it ends.
    void resize(int width, int height);

    Orvane::GraphicsDevice_OpenGL* gfx = nullptr;
};

// Channels of two RGBA values each within `tolerance` (llvmpipe rounds blends and filters its own way).
::testing::AssertionResult pixel_near(uint32_t actual, uint32_t expected, int tolerance = 2);
