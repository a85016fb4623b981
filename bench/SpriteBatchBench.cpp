#include "engine/core/Application.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexShader.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The sprite batch against SDL_Renderer's OpenGL backend, drawing the same frames: N sprites of 32 x 32 from
// one alpha-blended texture at pseudo-random places on a 1280 x 720 back buffer, all at one depth (the common
// case of a sprite atlas). Each side draws into its own window and context; a frame ends by reading one pixel
// back, so the driver's work is inside the measured time. No buffer swap is timed (it would wait for vsync).
// The benchmark's time is the sprite batch's; the counters give SDL_Renderer's time and the ratio
// orvane / sdl (below 1: the sprite batch is faster). Without a display it reports why and measures nothing.
namespace
{
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SPRITE = 32;
constexpr int MAX_SPRITES = 20000;

class BenchApplication : public Orvane::Application
{
public:
    BenchApplication() : Orvane::Application({}) { window = new Orvane::Window_SDL(); }
    void run() override {}
};

struct Placement
{
    float x, y;
};

struct BenchContext
{
    std::string failure;
    std::unique_ptr<Orvane::OperativeSystem_Linux> os;
    std::unique_ptr<BenchApplication> application;
    std::unique_ptr<Orvane::GraphicsDevice_OpenGL> gfx;
    std::unique_ptr<Orvane::SpriteBatch> batch;
    std::unique_ptr<Orvane::Texture2D> texture;
    std::unique_ptr<Orvane::VertexShader> vertex;
    std::unique_ptr<Orvane::PixelShader> pixel;
    std::unique_ptr<Orvane::Shader> program;
    SDL_Window* sdl_window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sdl_texture = nullptr;
    std::vector<Placement> placements;

    ~BenchContext()
    {
        if (sdl_texture != nullptr)
            SDL_DestroyTexture(sdl_texture);
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (sdl_window != nullptr)
            SDL_DestroyWindow(sdl_window);
        make_engine_current();
        batch.reset();
        program.reset();
        vertex.reset();
        pixel.reset();
        texture.reset();
        gfx.reset();
        application.reset();
        os.reset();
        SDL_Quit();
    }

    void make_engine_current() const
    {
        if (application == nullptr || gfx == nullptr)
            return;
        auto* window = static_cast<Orvane::Window_SDL*>(application->get_window());
        SDL_GL_MakeCurrent(window->get_sdl_window(), window->get_gl_context());
    }
};

// A soft disc: opaque in the middle, fading to transparent at the rim.
std::vector<uint8_t> disc_pixels()
{
    std::vector<uint8_t> pixels(SPRITE * SPRITE * 4);
    for (int y = 0; y < SPRITE; y++)
        for (int x = 0; x < SPRITE; x++)
        {
            float dx = x - SPRITE / 2 + 0.5f, dy = y - SPRITE / 2 + 0.5f;
            float distance = std::sqrt(dx * dx + dy * dy) / (SPRITE / 2);
            uint8_t* p = &pixels[(y * SPRITE + x) * 4];
            p[0] = static_cast<uint8_t>(255 - x * 4);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = 160;
            p[3] = static_cast<uint8_t>(distance >= 1.0f ? 0 : 255 * (1.0f - distance * distance));
        }
    return pixels;
}

std::string source_folder()
{
    std::string file = __FILE__;
    size_t bench = file.rfind("/bench/");
    return bench == std::string::npos ? std::string(".") : file.substr(0, bench);
}

bool load_stage(Orvane::ShaderObject& stage, const std::string& path)
{
    return stage.load_source(path) && stage.compile();
}

std::unique_ptr<BenchContext> create_context()
{
    auto context = std::make_unique<BenchContext>();
    if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
    {
        context->failure = "no display (set DISPLAY, e.g. under Xvfb)";
        return context;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        context->failure = std::string("SDL_Init failed: ") + SDL_GetError();
        return context;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (Orvane::OperativeSystem::instance == nullptr)
        context->os = std::make_unique<Orvane::OperativeSystem_Linux>();
    context->application = std::make_unique<BenchApplication>();
    context->gfx = std::make_unique<Orvane::GraphicsDevice_OpenGL>();
    context->gfx->set_resolution(WIDTH, HEIGHT, false);
    if (!context->gfx->is_gl_started())
    {
        context->failure = "no OpenGL context for the sprite batch";
        context->gfx.reset();
        return context;
    }
    context->gfx->set_full_viewport();
    std::vector<uint8_t> pixels = disc_pixels();
    context->texture.reset(context->gfx->create_texture());
    context->texture->create(SPRITE, SPRITE, true);
    context->texture->update_pixels(pixels.data(), SPRITE, SPRITE);
    std::string shaders = source_folder() + "/GameResources/shaders/base_sprite";
    context->vertex.reset(context->gfx->create_vertex_shader());
    context->pixel.reset(context->gfx->create_pixel_shader());
    context->program.reset(context->gfx->create_shader());
    if (!load_stage(*context->vertex, shaders + ".vs") || !load_stage(*context->pixel, shaders + ".ps"))
    {
        context->failure = "cannot compile " + shaders + ".vs/.ps";
        context->gfx.reset();
        return context;
    }
    context->program->add_shader_object(context->vertex.get());
    context->program->add_shader_object(context->pixel.get());
    context->program->link();
    context->batch = std::make_unique<Orvane::SpriteBatch>();
    context->batch->set_shader(context->program.get());

    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's own batching off unless asked for; the comparison is with it on.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    context->sdl_window = SDL_CreateWindow("SDL_Renderer", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL);
    if (context->sdl_window != nullptr)
        context->renderer = SDL_CreateRenderer(context->sdl_window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (context->renderer == nullptr || SDL_GetRendererInfo(context->renderer, &info) != 0 ||
        std::string(info.name) != "opengl")
    {
        context->failure = std::string("no SDL_Renderer over OpenGL: ") + SDL_GetError();
        return context;
    }
    context->sdl_texture =
        SDL_CreateTexture(context->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SPRITE, SPRITE);
    SDL_UpdateTexture(context->sdl_texture, nullptr, pixels.data(), SPRITE * 4);
    SDL_SetTextureBlendMode(context->sdl_texture, SDL_BLENDMODE_BLEND);

    uint32_t state = 12345;
    context->placements.resize(MAX_SPRITES);
    for (Placement& placement : context->placements)
    {
        state = state * 1664525u + 1013904223u;
        placement.x = static_cast<float>((state >> 8) % (WIDTH - SPRITE));
        state = state * 1664525u + 1013904223u;
        placement.y = static_cast<float>((state >> 8) % (HEIGHT - SPRITE));
    }
    return context;
}

BenchContext* context()
{
    static std::unique_ptr<BenchContext> shared = create_context();
    return shared.get();
}

void draw_orvane_frame(BenchContext& c, int count)
{
    c.make_engine_current();
    c.gfx->clear(Orvane::Clear_Color);
    const Orvane::Rectangle<float> source(0, 0, SPRITE, SPRITE);
    const Orvane::Rectangle<float> uv(0, 0, 1, 1);
    const Orvane::Color white(255, 255, 255, 255);
    c.batch->begin();
    for (int i = 0; i < count; i++)
        c.batch->draw_at(c.texture.get(), Orvane::Vector2<float>(c.placements[i].x, c.placements[i].y), source, uv,
                         white, 0.0f, Orvane::Vector2<float>(), Orvane::Vector2<float>(1, 1), 0, 0.5f);
    c.batch->end();
    c.batch->reset_groups();
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

void draw_sdl_frame(BenchContext& c, int count)
{
    SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
    SDL_RenderClear(c.renderer);
    for (int i = 0; i < count; i++)
    {
        SDL_FRect destination{c.placements[i].x, c.placements[i].y, SPRITE, SPRITE};
        SDL_RenderCopyF(c.renderer, c.sdl_texture, nullptr, &destination);
    }
    SDL_Rect one{0, 0, 1, 1};
    uint8_t pixel[4];
    SDL_RenderReadPixels(c.renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
    benchmark::DoNotOptimize(pixel[0]);
}

double seconds_of(void (*frame)(BenchContext&, int), BenchContext& c, int count)
{
    auto start = std::chrono::steady_clock::now();
    frame(c, count);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpriteBatchVsSDLRenderer(benchmark::State& state)
{
    BenchContext* c = context();
    if (!c->failure.empty())
    {
        std::fprintf(stderr, "SpriteBatchBench skipped: %s\n", c->failure.c_str());
        state.SkipWithError(("skipped: " + c->failure).c_str());
        return;
    }
    int count = static_cast<int>(state.range(0));
    // Both sides warm up (first-frame allocations, shader compiles in the driver) before anything is timed.
    draw_orvane_frame(*c, count);
    draw_sdl_frame(*c, count);
    double orvane_total = 0.0, sdl_total = 0.0;
    for (auto _ : state)
    {
        double orvane = seconds_of(draw_orvane_frame, *c, count);
        double sdl = seconds_of(draw_sdl_frame, *c, count);
        orvane_total += orvane;
        sdl_total += sdl;
        state.SetIterationTime(orvane);
    }
    double frames = static_cast<double>(state.iterations());
    state.counters["orvane_ms"] = orvane_total / frames * 1000.0;
    state.counters["sdl_ms"] = sdl_total / frames * 1000.0;
    state.counters["ratio"] = sdl_total > 0.0 ? orvane_total / sdl_total : 0.0;
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK(BM_SpriteBatchVsSDLRenderer)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
