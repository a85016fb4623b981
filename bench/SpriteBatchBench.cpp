#include "BenchContext.h"
#include "Comparison.h"

#include "engine/graphics/Texture2D.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The sprite batch against SDL_Renderer's OpenGL backend, drawing the same frames: N sprites of 32 x 32 from one
// texture (the same pixels on both sides) at pseudo-random places on a 1280 x 720 back buffer, all at one depth
// (the common case of a sprite atlas), blended alike (source alpha, one minus source alpha), sampled alike:
//   BM_SpriteBatchVsSDLRenderer_Linear: both sides sample linearly (the engine's default).
//   BM_SpriteBatchVsSDLRenderer_Nearest: both sides sample the nearest texel (SDL_Renderer's default).
// Sprites of one depth are drawn in the order they are queued, as SDL_Renderer draws them, so both frames are read
// back whole before timing and compared ("same_pixels", 1 when both drew the same picture). A frame ends by
// reading one pixel back, so the driver's work is inside the measured time; no buffer swap is timed. Each
// repetition draws 30 frames on each side, the sides taking turns at going first; "ratio" is the median of our
// repetitions over SDL_Renderer's (bench/Comparison.h). "cpu_ns_per_sprite" is the engine's own CPU time per
// sprite (queueing, sorting, building the vertices and submitting them) without the driver's draw. Without a
// display it reports why and measures nothing.
namespace
{
constexpr int SPRITE = 32;
constexpr int MAX_SPRITES = 20000;

constexpr int FRAMES = 30;
constexpr int REPETITIONS = 9;

enum class Sampling
{
    Linear,
    Nearest,
};

struct Placement
{
    float x, y;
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

// The sprites and textures of this benchmark, on the shared context.
struct SpriteScene
{
    std::string failure;
    std::unique_ptr<Orvane::Texture2D> linear; // the engine's default sampling
    std::unique_ptr<Orvane::Texture2D> nearest;
    std::unique_ptr<Orvane::SpriteBatch> cpu_batch;
    SDL_Texture* sdl_linear = nullptr;
    SDL_Texture* sdl_nearest = nullptr; // SDL_Renderer's default
    std::vector<Placement> placements;

    ~SpriteScene()
    {
        if (sdl_linear != nullptr)
            SDL_DestroyTexture(sdl_linear);
        if (sdl_nearest != nullptr)
            SDL_DestroyTexture(sdl_nearest);
        Bench::context().make_engine_current();
        cpu_batch.reset();
        linear.reset();
        nearest.reset();
    }
};

SDL_Texture* make_sdl_texture(SDL_Renderer* renderer, const std::vector<uint8_t>& pixels, SDL_ScaleMode mode)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, SPRITE, SPRITE);
    if (texture == nullptr)
        return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), SPRITE * 4);
    SDL_SetTextureBlendMode(texture, Bench::sdl_alpha_blend());
    SDL_SetTextureScaleMode(texture, mode);
    return texture;
}

std::unique_ptr<SpriteScene> create_scene()
{
    auto scene = std::make_unique<SpriteScene>();
    Bench::Context& c = Bench::context();
    if (!c.failure.empty())
    {
        scene->failure = c.failure;
        return scene;
    }
    c.make_engine_current();
    const std::vector<uint8_t> pixels = disc_pixels();
    // A texture takes the device's filter when it is made.
    c.gfx->set_texture_filter(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
    scene->nearest.reset(c.gfx->create_texture());
    scene->nearest->create(SPRITE, SPRITE, true);
    scene->nearest->update_pixels(pixels.data(), SPRITE, SPRITE);
    c.gfx->set_texture_filter(Orvane::TextureFilter_Linear, Orvane::TextureFilter_Linear);
    scene->linear.reset(c.gfx->create_texture());
    scene->linear->create(SPRITE, SPRITE, true);
    scene->linear->update_pixels(pixels.data(), SPRITE, SPRITE);
    scene->cpu_batch = std::make_unique<Orvane::SpriteBatch>();
    scene->cpu_batch->set_shader(c.program.get());

    scene->sdl_linear = make_sdl_texture(c.renderer, pixels, SDL_ScaleModeLinear);
    scene->sdl_nearest = make_sdl_texture(c.renderer, pixels, SDL_ScaleModeNearest);
    if (scene->sdl_linear == nullptr || scene->sdl_nearest == nullptr)
    {
        scene->failure = std::string("cannot make SDL textures: ") + SDL_GetError();
        return scene;
    }

    uint32_t state = 12345;
    scene->placements.resize(MAX_SPRITES);
    for (Placement& placement : scene->placements)
    {
        state = state * 1664525u + 1013904223u;
        placement.x = static_cast<float>((state >> 8) % (Bench::WIDTH - SPRITE));
        state = state * 1664525u + 1013904223u;
        placement.y = static_cast<float>((state >> 8) % (Bench::HEIGHT - SPRITE));
    }
    return scene;
}

SpriteScene& scene()
{
    static std::unique_ptr<SpriteScene> shared = create_scene();
    return *shared;
}

void queue_sprites(Orvane::SpriteBatch& batch, const SpriteScene& s, Orvane::Texture2D* texture, int count)
{
    const Orvane::Rectangle<float> source(0, 0, SPRITE, SPRITE);
    const Orvane::Rectangle<float> uv(0, 0, 1, 1);
    const Orvane::Color white(255, 255, 255, 255);
    batch.begin();
    for (int i = 0; i < count; i++)
        batch.draw_at(texture, Orvane::Vector2<float>(s.placements[i].x, s.placements[i].y), source, uv, white, 0.0f,
                      Orvane::Vector2<float>(), Orvane::Vector2<float>(1, 1), 0, 0.5f);
    batch.end();
    batch.reset_groups();
}

void draw_engine(const SpriteScene& s, Orvane::Texture2D* texture, int count)
{
    Bench::Context& c = Bench::context();
    c.make_engine_current();
    c.gfx->clear(Orvane::Clear_Color);
    queue_sprites(*c.batch, s, texture, count);
}

void draw_engine_frame(const SpriteScene& s, Orvane::Texture2D* texture, int count)
{
    draw_engine(s, texture, count);
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

// The engine's side without the driver: a batch whose mesh never draws. Thread CPU time, in seconds. Its flush
// still sets the device's blend state, so the engine's context must be the current one: set in SDL_Renderer's,
// the state would leave the engine's device believing its own context blends when it does not.
double engine_cpu_seconds(const SpriteScene& s, Orvane::Texture2D* texture, int count)
{
    Bench::context().make_engine_current();
    const double start = Bench::seconds(Bench::Clock::Thread);
    queue_sprites(*s.cpu_batch, s, texture, count);
    return Bench::seconds(Bench::Clock::Thread) - start;
}

void draw_sdl(const SpriteScene& s, SDL_Texture* texture, int count)
{
    SDL_Renderer* renderer = Bench::context().renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (Bench::peer_skips_drawing())
        return;
    for (int i = 0; i < count; i++)
    {
        SDL_FRect destination{s.placements[i].x, s.placements[i].y, SPRITE, SPRITE};
        SDL_RenderCopyF(renderer, texture, nullptr, &destination);
    }
}

void draw_sdl_frame(const SpriteScene& s, SDL_Texture* texture, int count)
{
    draw_sdl(s, texture, count);
    Bench::finish_sdl_frame(Bench::context().renderer, 0, 0);
}

void run_comparison(benchmark::State& state, Sampling sampling)
{
    SpriteScene& s = scene();
    if (!s.failure.empty())
    {
        std::fprintf(stderr, "SpriteBatchBench skipped: %s\n", s.failure.c_str());
        state.SkipWithError(("skipped: " + s.failure).c_str());
        return;
    }
    const int count = static_cast<int>(state.range(0));
    Orvane::Texture2D* texture = sampling == Sampling::Linear ? s.linear.get() : s.nearest.get();
    SDL_Texture* sdl_texture = sampling == Sampling::Linear ? s.sdl_linear : s.sdl_nearest;
    const std::string name =
        std::string("sprites_") + (sampling == Sampling::Linear ? "linear_" : "nearest_") + std::to_string(count);
    // The CPU batch's mesh is made on its first flush, while the device hands out meshes that never draw.
    Bench::Context& c = Bench::context();
    c.gfx->headless_meshes = true;
    engine_cpu_seconds(s, texture, count);
    c.gfx->headless_meshes = false;
    // One frame of each side read back whole; this also warms both up (first-frame allocations, shader compiles
    // in the driver) before anything is timed.
    draw_engine(s, texture, count);
    const std::vector<uint8_t> ours = Bench::read_engine_frame();
    draw_sdl(s, sdl_texture, count);
    const Bench::FrameComparison check = Bench::compare_frames(ours, Bench::read_sdl_frame(c.renderer), name);
    if (!Bench::require_same_picture(state, check))
        return;

    Bench::Samples samples;
    double cpu_total = 0.0;
    int repetition = 0;
    for (auto _ : state)
    {
        const double ours_per_frame = samples.take(
            repetition++, FRAMES, Bench::Clock::Wall, name, [&] { draw_engine_frame(s, texture, count); },
            [&] { draw_sdl_frame(s, sdl_texture, count); });
        cpu_total += engine_cpu_seconds(s, texture, count);
        state.SetIterationTime(ours_per_frame);
    }
    samples.report(state, "orvane_ms", "sdl_ms");
    state.counters["same_pixels"] = check.same;
    state.counters["lit_pixels"] = check.lit;
    state.counters["cpu_ns_per_sprite"] = cpu_total / static_cast<double>(state.iterations()) / count * 1e9;
    state.SetItemsProcessed(state.iterations() * FRAMES * count);
}

void BM_SpriteBatchVsSDLRenderer_Linear(benchmark::State& state)
{
    run_comparison(state, Sampling::Linear);
}

void BM_SpriteBatchVsSDLRenderer_Nearest(benchmark::State& state)
{
    run_comparison(state, Sampling::Nearest);
}
} // namespace

BENCHMARK(BM_SpriteBatchVsSDLRenderer_Linear)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpriteBatchVsSDLRenderer_Nearest)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
