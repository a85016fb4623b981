/*
 * Sets up the engine and an SDL_Renderer side by side, once per process, and gives the drawing
 * benchmarks what they need to finish, read back and compare frames. context() runs create(),
 * which builds the engine side first and the SDL side second and stops at the first step that does
 * not work, leaving the reason in `failure`. Each side has an OpenGL context of its own, so
 * make_engine_current() has to come before engine calls that follow SDL_Renderer work. Both
 * readers return frames in one layout, which lets compare_frames() go pixel by pixel and
 * require_same_picture() judge the result.
 */
#include "BenchContext.h"

#include "Comparison.h"

#include "engine/core/StringUtils.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/Mesh.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Bench
{
namespace
{
// Exists to own a window for the graphics device. The benchmarks drive the frames themselves, so
// run() has nothing to do. The casts of get_window() to Window_SDL in this code rely on the window
// made here.
class BenchApplication : public Orvane::Application
{
public:
    BenchApplication() : Orvane::Application({}) { window = new Orvane::Window_SDL(); }
    void run() override {}
};

std::string source_folder()
{
    return MKH_SOURCE_DIR;
}

// Compiling is tried only once the source has loaded, and false stands for either step having
// failed.
bool load_stage(Orvane::ShaderObject& stage, const std::string& path)
{
    return stage.load_source(path) && stage.compile();
}

// The engine's back buffer after one swap: cleared white and read back whole, it must be lit everywhere.
std::string check_engine_buffer(Context& c)
{
    auto* window = static_cast<Orvane::Window_SDL*>(c.application->get_window());
    // The swap has to come before the clear, so that the buffer being measured is the resized one.
    SDL_GL_SwapWindow(window->get_sdl_window());
    c.gfx->invalidate_viewport_cache();
    c.gfx->set_full_viewport();
    c.gfx->set_clear_color(Orvane::Color(255, 255, 255, 255));
    c.gfx->clear(Orvane::Clear_Color);
    std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // Back to opaque black, so that the white of this check does not become the background of
    // later clears.
    c.gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
    const int64_t lit = count_white(frame.data(), int64_t(WIDTH) * HEIGHT);
    // Each of the 1280 x 720 = 921,600 pixels has to be white; one short is already a failure, and
    // the message gives the number found.
    if (lit != int64_t(WIDTH) * HEIGHT)
        return Orvane::format_string("the engine's back buffer lights %lld pixels, not %ix%i",
                                     static_cast<long long>(lit), WIDTH, HEIGHT);
    return "";
}

std::string check_sdl_buffer(Context& c)
{
    // Starting from 0 makes a size query that fills in nothing fail the check below.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(c.renderer, &width, &height);
    SDL_SetRenderDrawColor(c.renderer, 255, 255, 255, 255);
    SDL_RenderClear(c.renderer);
    std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    const SDL_Rect whole{0, 0, WIDTH, HEIGHT};
    // ABGR8888 names a packed 32-bit value, which on a little-endian machine lies in memory as R,
    // G, B, A: the byte order that count_white() and the engine's read-back use.
    SDL_RenderReadPixels(c.renderer, &whole, SDL_PIXELFORMAT_ABGR8888, frame.data(), WIDTH * 4);
    const int64_t lit = count_white(frame.data(), int64_t(WIDTH) * HEIGHT);
    if (width != WIDTH || height != HEIGHT || lit != int64_t(WIDTH) * HEIGHT)
        return Orvane::format_string("SDL_Renderer's output is %ix%i lighting %lld pixels, not %ix%i", width, height,
                                     static_cast<long long>(lit), WIDTH, HEIGHT);
    return "";
}

void create(Context& c)
{
    // Either variable is enough to go on: SDL_VIDEODRIVER can name a driver that needs no X
    // display.
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    {
        c.failure = "no display (set DISPLAY, e.g. under Xvfb)";
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        c.failure = std::string("SDL_Init failed: ") + SDL_GetError();
        return;
    }
    // SDL reads this attribute when it makes an OpenGL window, so it has to be set before the
    // engine's window exists.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (Orvane::OperativeSystem::instance == nullptr)
        c.os = std::make_unique<Orvane::OperativeSystem_Linux>();
    c.application = std::make_unique<BenchApplication>();
    c.gfx = std::make_unique<BenchGfx>();
    c.gfx->set_resolution(WIDTH, HEIGHT, false);
    if (!c.gfx->is_gl_started())
    {
        c.failure = "no OpenGL context for the engine";
        return;
    }
    // A frame in the game runs without vertical sync waits in between; so do the benchmark's.
    SDL_GL_SetSwapInterval(0);
    c.failure = check_engine_buffer(c);
    if (!c.failure.empty())
        return;
    const std::string shaders = source_folder() + "/GameResources/shaders/base_sprite";
    // The context takes ownership of what the device creates here, and its destructor has to
    // release these while the device still exists.
    c.vertex.reset(c.gfx->create_vertex_shader());
    c.pixel.reset(c.gfx->create_pixel_shader());
    c.program.reset(c.gfx->create_shader());
    if (!load_stage(*c.vertex, shaders + ".vs") || !load_stage(*c.pixel, shaders + ".ps"))
    {
        c.failure = "cannot compile " + shaders + ".vs/.ps";
        return;
    }
    c.program->add_shader_object(c.vertex.get());
    c.program->add_shader_object(c.pixel.get());
    c.program->link();
    c.batch = std::make_unique<Orvane::SpriteBatch>();
    c.batch->set_shader(c.program.get());

    // SDL reads these hints when it creates a renderer, so setting them after SDL_CreateRenderer
    // would not affect this one.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's own batching off unless asked for; the comparison is with it on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    c.sdl_window = SDL_CreateWindow("SDL_Renderer", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (c.sdl_window != nullptr)
        c.renderer = SDL_CreateRenderer(c.sdl_window, -1, SDL_RENDERER_ACCELERATED);
    // The driver hint is only a preference and SDL may settle on another backend, so the name of
    // the one in use is checked. The order of the tests matters: `info.name` is read only after
    // the query has filled it in.
    SDL_RendererInfo info{};
    if (c.renderer == nullptr || SDL_GetRendererInfo(c.renderer, &info) != 0 || std::string(info.name) != "opengl")
    {
        c.failure = std::string("no SDL_Renderer over OpenGL: ") + SDL_GetError();
        return;
    }
    c.failure = check_sdl_buffer(c);
}
} // namespace

// The flag is read at each call, so changing it affects only meshes made afterwards; a batch keeps
// the kind of mesh it was given.
Orvane::Mesh* BenchGfx::create_mesh()
{
    if (headless_meshes)
        return new Orvane::Mesh();
    return GraphicsDevice_OpenGL::create_mesh();
}

// Tears down in an order the parts depend on. The SDL side goes first, then the engine's context
// is made current so that the GL objects are deleted in the context that owns them. The batch goes
// before the program it draws with, the program before its stages, the device after the GL
// objects, the application with its window after the device, and SDL_Quit() last. The null checks
// let this run after create() stopped half way.
Context::~Context()
{
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (sdl_window != nullptr)
        SDL_DestroyWindow(sdl_window);
    make_engine_current();
    batch.reset();
    program.reset();
    vertex.reset();
    pixel.reset();
    gfx.reset();
    application.reset();
    os.reset();
    SDL_Quit();
}

// Does nothing when the setup never got as far as a running device, which lets the destructor call
// it after an early failure.
void Context::make_engine_current() const
{
    if (application == nullptr || gfx == nullptr || !gfx->is_gl_started())
        return;
    auto* window = static_cast<Orvane::Window_SDL*>(application->get_window());
    SDL_GL_MakeCurrent(window->get_sdl_window(), window->get_gl_context());
}

// The context is stored before create() fills it, so a failed setup is kept too: later calls
// return the same object with the same `failure` and do not try again.
Context& context()
{
    static std::unique_ptr<Context> shared;
    if (shared == nullptr)
    {
        shared = std::make_unique<Context>();
        create(*shared);
    }
    return *shared;
}

// SDL's own SDL_BLENDMODE_BLEND takes source alpha with a factor of one, which would differ in the
// alpha channel. Here alpha 0.5 drawn over 1.0 gives 0.5 * 0.5 + 1.0 * 0.5 = 0.75, where SDL's
// mode gives 1.0.
SDL_BlendMode sdl_alpha_blend()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_SRC_ALPHA,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// SDL_BLENDMODE_ADD leaves the destination's alpha as it was, while this mode adds the square of
// the source's alpha to it.
SDL_BlendMode sdl_additive_blend()
{
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
}

// Alpha is left out of the test. `rgba` must hold at least `pixels` * 4 bytes, and the sum grows
// by one for each pixel that passes.
int64_t count_white(const uint8_t* rgba, int64_t pixels)
{
    int64_t lit = 0;
    for (int64_t i = 0; i < pixels; ++i)
        lit += rgba[i * 4] == 255 && rgba[i * 4 + 1] == 255 && rgba[i * 4 + 2] == 255;
    return lit;
}
// With batching on, SDL holds draw commands back; reading a pixel makes it submit them and wait
// for the result. The point (x, y) has to lie inside the output.
void finish_sdl_frame(SDL_Renderer* renderer, int x, int y)
{
    SDL_Rect one{x, y, 1, 1};
    uint8_t pixel[4];
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    benchmark::DoNotOptimize(pixel[0]);
}

std::vector<uint8_t> read_engine_frame()
{
    std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    // OpenGL's rows run bottom up; SDL_Renderer's top down.
    std::vector<uint8_t> flipped(frame.size());
    const size_t row = static_cast<size_t>(WIDTH) * 4;
    // Row 0 of the read-back goes to row 719 and row 719 to row 0, each moved whole as 5120 bytes.
    for (int y = 0; y < HEIGHT; ++y)
        std::copy_n(&frame[static_cast<size_t>(y) * row], row, &flipped[static_cast<size_t>(HEIGHT - 1 - y) * row]);
    return flipped;
}

std::vector<uint8_t> read_sdl_frame(SDL_Renderer* renderer)
{
    std::vector<uint8_t> frame(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    const SDL_Rect whole{0, 0, WIDTH, HEIGHT};
    SDL_RenderReadPixels(renderer, &whole, SDL_PIXELFORMAT_ABGR8888, frame.data(), WIDTH * 4);
    return frame;
}

// Both frames must hold WIDTH * HEIGHT * 4 bytes, as the indexing does not check. A channel of 100
// against 108 still counts as equal, 100 against 109 does not, and one channel too far apart makes
// the whole pixel differ. Alpha is not compared.
FrameComparison compare_frames(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& peer,
                               const std::string& name)
{
    int64_t same = 0;
    int64_t lit = 0;
    const int64_t pixels = int64_t(WIDTH) * HEIGHT;
    for (int64_t i = 0; i < pixels; ++i)
    {
        const uint8_t* a = &ours[static_cast<size_t>(i) * 4];
        const uint8_t* b = &peer[static_cast<size_t>(i) * 4];
        bool close = true;
        for (int channel = 0; channel < 3; ++channel)
            close = close && std::abs(int(a[channel]) - int(b[channel])) <= 8;
        same += close;
        lit += a[0] + a[1] + a[2] > 0;
    }
    // The frames are written before any verdict, so pictures that fail the comparison can be
    // looked at. A file that cannot be opened is passed over and the figures are returned all the
    // same.
    if (const char* dump = std::getenv("MKH_BENCH_DUMP"))
    {
        for (const auto& [side, frame] : {std::pair{"_ours.rgba", &ours}, std::pair{"_peer.rgba", &peer}})
            if (FILE* out = std::fopen((std::string(dump) + "/" + name + side).c_str(), "wb"))
            {
                std::fwrite(frame->data(), 1, frame->size(), out);
                std::fclose(out);
            }
    }
    return {static_cast<double>(same) / static_cast<double>(pixels),
            static_cast<double>(lit) / static_cast<double>(pixels)};
}

// With 921,600 pixels and a limit of 0.999, up to 921 pixels may differ; 922 fail the benchmark.
bool require_same_picture(benchmark::State& state, const FrameComparison& check)
{
    return require(state, check.same >= MIN_SAME_PIXELS,
                   Orvane::format_string("same_pixels %.4f below %.3f: the two sides drew different pictures "
                                         "(MKH_BENCH_DUMP=folder keeps both)",
                                         check.same, MIN_SAME_PIXELS));
}

// The variable is read on the first call and the answer kept, so it cannot change during a run.
// Only the exact text "1" turns it on.
bool peer_skips_drawing()
{
    static const bool skips = []
    {
        const char* value = std::getenv("MKH_BENCH_PEER_SKIPS_DRAWING");
        return value != nullptr && std::string(value) == "1";
    }();
    return skips;
}
} // namespace Bench
