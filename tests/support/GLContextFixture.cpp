/*
 * Makes one SDL window with an OpenGL context in the first test's SetUp and lends its device to
 * later tests, putting the GL state back to a known start before each. The outcome of that single
 * attempt stays in one static record, so a failed context is reported again but not tried again.
 * Programs, stages and the temporary folder made by the helpers go into the same record and live
 * until the global test environment empties it. The pixel readers turn OpenGL's bottom-up rows
 * into top-down ones.
 */
#include "support/GLContextFixture.h"

#include "engine/core/Application.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexShader.h"

#include <GL/glew.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace Orvane;

namespace
{
// The application whose window the device creates; the tests drive frames themselves.
class TestApplication : public Application
{
public:
    TestApplication() : Application({}) { window = new Window_SDL(); }
    void run() override {}
};

// Once `tried` is set, a null `gfx` means that no test can draw, and `failure` then says why.
struct SharedContext
{
    bool tried = false;
    // No display was given at all: the tests are skipped. Given one, a context that cannot be made fails them.
    bool no_display = false;
    std::string failure;
    std::unique_ptr<OperativeSystem_Linux> os;
    std::unique_ptr<TestApplication> application;
    std::unique_ptr<GraphicsDevice_OpenGL> gfx;
    std::vector<std::unique_ptr<Shader>> programs;
    std::vector<std::unique_ptr<ShaderObject>> stages;
    std::string temp_folder;
};

SharedContext& shared()
{
    static SharedContext context;
    return context;
}

// The tests move the pointer and press its buttons through SDL's queue, with no window named. The X server's own
// pointer events name the window and are dropped: that pointer stays wherever it is, and on a server shared with
// other GL tests every window of theirs that closes over this one hands this one an enter event at that pointer's
// position, which undid a hover a test had just set.
int drop_server_pointer_events(void*, SDL_Event* event)
{
    // SDL queues an event when the filter returns 1 and discards it on 0. A motion pushed by a
    // test with windowID 0 gets through, the same motion carrying a real window's number does not;
    // keys and window events all pass.
    switch (event->type)
    {
    case SDL_MOUSEMOTION:
        return event->motion.windowID == 0 ? 1 : 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event->button.windowID == 0 ? 1 : 0;
    case SDL_MOUSEWHEEL:
        return event->wheel.windowID == 0 ? 1 : 0;
    default:
        return 1;
    }
}

void create_context()
{
    SharedContext& context = shared();
    // Set before the attempt, so that the early returns below count as well and later tests report
    // the stored failure at once.
    context.tried = true;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    {
        context.no_display = true;
        context.failure = "no DISPLAY and no SDL_VIDEODRIVER";
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        context.failure = std::string("SDL_Init failed: ") + SDL_GetError();
        return;
    }
    // Installed before the window exists, so none of that window's own pointer events reach the
    // queue.
    SDL_SetEventFilter(drop_server_pointer_events, nullptr);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (OperativeSystem::instance == nullptr)
        context.os = std::make_unique<OperativeSystem_Linux>();
    context.application = std::make_unique<TestApplication>();
    context.gfx = std::make_unique<GraphicsDevice_OpenGL>();
    context.gfx->set_resolution(GLContextFixture::WIDTH, GLContextFixture::HEIGHT, false);
    if (!context.gfx->is_gl_started())
    {
        context.failure = "no OpenGL context could be made";
        context.gfx.reset();
        return;
    }
    // The pixel readers compute rows from the constant HEIGHT, so another size would shift what
    // they read: in a buffer 600 rows high, read_pixel(0, 0) would read row 479 from the bottom,
    // 120 rows below the top.
    if (context.gfx->get_back_buffer_width() != GLContextFixture::WIDTH ||
        context.gfx->get_back_buffer_height() != GLContextFixture::HEIGHT)
    {
        context.failure = format_string("the window came out %ix%i", context.gfx->get_back_buffer_width(),
                                        context.gfx->get_back_buffer_height());
        context.gfx.reset();
    }
}

// Torn down after the last test, in the reverse order of creation.
class ContextEnvironment : public testing::Environment
{
public:
    void TearDown() override
    {
        SharedContext& context = shared();
        // Stages first: each tells its programs it is going, as the resource manager's clearing order does.
        context.stages.clear();
        context.programs.clear();
        context.gfx.reset();
        context.application.reset();
        context.os.reset();
        if (context.tried)
            SDL_Quit();
        // Tested apart from `tried`: temp_path() is static and can make the folder for a test that
        // never asked for a context.
        if (!context.temp_folder.empty())
            std::system(("rm -rf '" + context.temp_folder + "'").c_str());
    }
};

// Registered during static initialisation, before RUN_ALL_TESTS. GoogleTest owns and deletes the
// environment; the pointer is there only to make the call happen.
const testing::Environment* const environment = testing::AddGlobalTestEnvironment(new ContextEnvironment());
} // namespace

void GLContextFixture::SetUp()
{
    SharedContext& context = shared();
    if (!context.tried)
        create_context();
    if (context.gfx == nullptr && context.no_display)
        GTEST_SKIP() << "No OpenGL context: " << context.failure;
    // A display that was given but could not be used (an X server gone or refusing the connection) would
    // otherwise turn every drawing test into a silent skip.
    ASSERT_NE(context.gfx, nullptr) << "No OpenGL context on the display given: " << context.failure;
    // Stays null when the checks above skip or fail the test. GoogleTest runs TearDown() even
    // then, and it stops on the null pointer.
    gfx = context.gfx.get();
    // Every test starts from the same known state, whatever the previous one left.
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    gfx->set_blend_mode(0);
    gfx->enable_cap(5);
    gfx->disable_cap(5);
    gfx->invalidate_viewport_cache();
    gfx->set_full_viewport();
    gfx->set_clear_color(Color(0, 0, 0, 255));
    gfx->clear(3);
    gfx->begin_2d();
    // Discards errors left by earlier code or by this setup, so that the check in TearDown()
    // blames only what came after.
    drain_gl_errors();
}

void GLContextFixture::TearDown()
{
    if (gfx == nullptr)
        return;
    // Closes the begin_2d() of SetUp(), before the error check so that errors raised here are
    // counted too.
    gfx->end_2d();
    EXPECT_EQ(drain_gl_errors(), 0u) << "the test left an OpenGL error behind";
}

void GLContextFixture::resize(int width, int height)
{
    gfx->set_resolution(width, height, false);
    SDL_GL_SwapWindow(static_cast<Window_SDL*>(Application::instance->get_window())->get_sdl_window());
    gfx->invalidate_viewport_cache();
    gfx->set_full_viewport();
}

// Red takes the highest byte: rgba(255, 128, 0, 255) is 0xff8000ff. Each channel has to lie in 0
// to 255, or its extra bits spill into the others.
uint32_t GLContextFixture::rgba(int r, int g, int b, int a)
{
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 |
           static_cast<uint32_t>(a);
}

uint32_t GLContextFixture::read_pixel(int x, int y)
{
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, HEIGHT - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return rgba(p[0], p[1], p[2], p[3]);
}

std::vector<uint32_t> GLContextFixture::read_pixels(int x, int y, int w, int h)
{
    const size_t width = static_cast<size_t>(w);
    std::vector<uint8_t> bytes(width * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels wants the block's lowest row. For y = 10 and h = 4 that is row 466, and the
    // rows up to 469 follow; the loop below then takes the last of them as row 0 of the result.
    glReadPixels(x, HEIGHT - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<uint32_t> pixels(bytes.size() / 4);
    for (size_t row = 0; row < static_cast<size_t>(h); ++row)
    {
        // OpenGL's rows run from the bottom up.
        const uint8_t* source = &bytes[(static_cast<size_t>(h) - 1 - row) * width * 4];
        for (size_t column = 0; column < width; ++column, source += 4)
            pixels[row * width + column] = rgba(source[0], source[1], source[2], source[3]);
    }
    return pixels;
}

unsigned GLContextFixture::drain_gl_errors()
{
    unsigned first = 0;
    // Bounded because glGetError can keep returning an error for ever when no context is current.
    for (int i = 0; i < 32; i++)
    {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first == 0)
            first = error;
    }
    return first;
}

std::string GLContextFixture::temp_path(const std::string& file_name)
{
    SharedContext& context = shared();
    if (context.temp_folder.empty())
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char folder[] = "/tmp/mkh-gltest-XXXXXX";
        if (mkdtemp(folder) != nullptr)
            context.temp_folder = folder;
    }
    return context.temp_folder + "/" + file_name;
}

Shader* GLContextFixture::build_program(const std::string& vertex_source, const std::string& pixel_source)
{
    SharedContext& context = shared();
    Shader* program = context.gfx->create_shader();
    const std::pair<const std::string*, ShaderObject*> stages[2] = {
        {&vertex_source, vertex_source.empty() ? nullptr : context.gfx->create_vertex_shader()},
        {&pixel_source, pixel_source.empty() ? nullptr : context.gfx->create_pixel_shader()},
    };
    for (const auto& [source, stage] : stages)
    {
        if (stage == nullptr)
            continue;
        // The number grows with each stage stored below and does not fall before teardown, so no
        // file name is used twice: with 4 stages held, the vertex source goes to stage4.glsl and
        // the pixel source to stage5.glsl.
        std::string path = temp_path(format_string("stage%zu.glsl", context.stages.size()));
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // load_source() opens it.
        std::ofstream(path, std::ios::binary) << *source;
        stage->load_source(path);
        stage->compile();
        program->add_shader_object(stage);
        context.stages.emplace_back(stage);
    }
    // Compile and link results are not checked here, unlike in load_program(); the caller has to
    // look at the returned program.
    program->link();
    context.programs.emplace_back(program);
    return program;
}

Shader* GLContextFixture::load_program(const std::string& name)
{
    SharedContext& context = shared();
    std::string base = std::string(MKH_SOURCE_DIR) + "/GameResources/shaders/" + name;
    Shader* program = context.gfx->create_shader();
    program->name = name;
    ShaderObject* vertex = context.gfx->create_vertex_shader();
    ShaderObject* pixel = context.gfx->create_pixel_shader();
    for (auto [stage, extension] : {std::pair<ShaderObject*, const char*>{vertex, ".vs"}, {pixel, ".ps"}})
    {
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value. After a
        // failure the loop goes on, so the stages and the program still reach their owners.
        EXPECT_TRUE(stage->load_source(base + extension)) << base << extension;
        EXPECT_TRUE(stage->compile());
        program->add_shader_object(stage);
        context.stages.emplace_back(stage);
    }
    EXPECT_TRUE(program->link()) << name;
    context.programs.emplace_back(program);
    return program;
}

testing::AssertionResult pixel_near(uint32_t actual, uint32_t expected, int tolerance)
{
    // Compares byte by byte, alpha included, as signed ints so that a difference can go below
    // zero. With tolerance 2, red 0xff against 0xfd passes (2 apart) and against 0xfc fails (3
    // apart).
    for (int shift = 0; shift < 32; shift += 8)
    {
        int a = static_cast<int>((actual >> shift) & 0xff);
        int e = static_cast<int>((expected >> shift) & 0xff);
        if (a - e > tolerance || e - a > tolerance)
            return testing::AssertionFailure()
                   << format_string("pixel %08x, expected %08x (tolerance %i)", actual, expected, tolerance);
    }
    return testing::AssertionSuccess();
}

Texture2D* GLContextFixture::add_swatch_sheet(ResourceManager& resources, const std::vector<Swatch>& swatches)
{
    const int count = static_cast<int>(swatches.size());
    std::vector<uint8_t> pixels;
    for (const Swatch& swatch : swatches)
        pixels.insert(pixels.end(), {swatch.r, swatch.g, swatch.b, 255});
    Texture2D* palette = gfx->create_texture();
    palette->create(count, 1, true);
    palette->update_pixels(pixels.data(), count, 1);
    palette->name = "palette";
    resources.add_resource(ResourceType_Texture, palette);

    auto* sheet = new SpriteSheet("swatches");
    for (int i = 0; i < count; ++i)
    {
        auto* area = new SpriteSheetArea();
        area->name = swatches[static_cast<size_t>(i)].name;
        // Has to match the name given to the texture above, since the area refers to it by name.
        area->texture_name = "palette";
        // In texels: the third swatch, i = 2, gets the one-pixel square starting at x = 2.
        area->source = Rectangle<float>(static_cast<float>(i), 0, 1, 1);
        sheet->add_area(area);
    }
    resources.add_resource(ResourceType_SpriteSheet, sheet);
    return palette;
}
