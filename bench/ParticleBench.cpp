#include "BenchContext.h"
#include "Comparison.h"

#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleLinearGravityModifier.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/Texture2D.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One particle system whose single emitter keeps N particles alive (a long life, a gravity force and an alpha
// curve, as effects use them), N = 1000, 5000 and 20000:
//   BM_ParticleSystemUpdate: one frame's update.
//   BM_ParticleSystemDrawVsSDLRenderer: one frame's draw through the sprite batch on a 1280 x 720 back buffer,
//     against SDL_Renderer drawing the same quads (same places, sizes and colours, from the same 2 x 2 texture,
//     both sampling linearly, both blending additively as emitters do) on a buffer of the same size. The burst is
//     released fast enough and aged long enough (a second) to spread over the whole screen, as a real burst draws.
//     Both frames are read back whole and compared before timing ("same_pixels"). A frame ends by reading one
//     pixel back. Each repetition draws 30 frames on each side, the sides taking turns at going first; "ratio" is
//     the median of our repetitions over SDL_Renderer's (bench/Comparison.h).
// The draw needs a display; without one it reports why and measures nothing.
namespace
{
constexpr int TEXTURE_SIDE = 2;
constexpr int FRAMES = 30;
constexpr int REPETITIONS = 9;
// The burst's speeds run from 0 to 12.5 pixels a frame of 16.6 ms; aged 60 frames, it reaches 750 pixels from the
// middle, past the screen's corners.
constexpr float BURST_SPEED = 625.0f; // hundredths of a pixel a frame, the middle of the range
constexpr int BURST_FRAMES = 60;
constexpr float FRAME_MS = 16.6f;

std::unique_ptr<Orvane::ParticleSystem2D> make_system(int particles, bool spread)
{
    auto system = std::make_unique<Orvane::ParticleSystem2D>();
    Orvane::ParticleEmitter* e = system->new_emitter();
    system->emitters.push_back(e);
    e->set_max_particles(particles);
    e->release_quantity = particles;
    e->trigger_frequency = 1.0e9f;
    e->released_life = 1.0e9f;
    e->released_life_variation = 0.0f;
    e->released_speed = spread ? BURST_SPEED : 20.0f;
    e->released_speed_variation = spread ? BURST_SPEED : 10.0f;
    e->released_alpha = 1.0f;
    e->released_scale = 4.0f;
    e->released_scale_variation = 0.0f;
    e->color = Orvane::Color(255, 160, 40, 255);
    e->add_modifier(new Orvane::ParticleLinearGravityModifier(Orvane::Vector2<float>(0.0f, 1.0f), 0.001f));
    e->add_step(Orvane::ParticleCurve_Alpha, 0.0f, 255.0f);
    e->add_step(Orvane::ParticleCurve_Alpha, 1.0f, 0.0f);
    system->position = Orvane::Vector2<float>(Bench::WIDTH / 2.0f, Bench::HEIGHT / 2.0f);
    for (int frame = 0; frame < (spread ? BURST_FRAMES : 1); ++frame)
    {
        float elapsed = FRAME_MS;
        system->update(elapsed);
    }
    return system;
}

struct ParticleScene
{
    std::string failure;
    std::unique_ptr<Orvane::Texture2D> texture;
    SDL_Texture* sdl_texture = nullptr;

    ~ParticleScene()
    {
        if (sdl_texture != nullptr)
            SDL_DestroyTexture(sdl_texture);
        Bench::context().make_engine_current();
        texture.reset();
    }
};

std::unique_ptr<ParticleScene> create_scene()
{
    auto scene = std::make_unique<ParticleScene>();
    Bench::Context& c = Bench::context();
    if (!c.failure.empty())
    {
        scene->failure = c.failure;
        return scene;
    }
    c.make_engine_current();
    const uint8_t white[TEXTURE_SIDE * TEXTURE_SIDE * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                                            255, 255, 255, 255, 255, 255, 255, 255};
    scene->texture.reset(c.gfx->create_texture());
    scene->texture->create(TEXTURE_SIDE, TEXTURE_SIDE, true);
    scene->texture->update_pixels(white, TEXTURE_SIDE, TEXTURE_SIDE);
    scene->sdl_texture =
        SDL_CreateTexture(c.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, TEXTURE_SIDE, TEXTURE_SIDE);
    if (scene->sdl_texture == nullptr)
    {
        scene->failure = std::string("cannot make an SDL texture: ") + SDL_GetError();
        return scene;
    }
    SDL_UpdateTexture(scene->sdl_texture, nullptr, white, TEXTURE_SIDE * 4);
    SDL_SetTextureBlendMode(scene->sdl_texture, Bench::sdl_additive_blend());
    SDL_SetTextureScaleMode(scene->sdl_texture, SDL_ScaleModeLinear);
    return scene;
}

ParticleScene& scene()
{
    static std::unique_ptr<ParticleScene> shared = create_scene();
    return *shared;
}

void draw_engine(Orvane::ParticleSystem2D& system)
{
    Bench::Context& c = Bench::context();
    c.make_engine_current();
    c.gfx->clear(Orvane::Clear_Color);
    c.batch->begin();
    system.draw();
    c.batch->end();
    c.batch->reset_groups();
}

void draw_engine_frame(Orvane::ParticleSystem2D& system)
{
    draw_engine(system);
    uint8_t pixel[4];
    glReadPixels(Bench::WIDTH / 2, Bench::HEIGHT / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel[0]);
}

// The quads the batch makes of the emitter's live particles: its source size times the particle's scale, moved
// back by the origin times that scale, tinted with the particle's colour.
void draw_sdl(const Orvane::ParticleEmitter& emitter, SDL_Texture* texture)
{
    SDL_Renderer* renderer = Bench::context().renderer;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (Bench::peer_skips_drawing())
        return;
    const float width = emitter.source.width;
    const float height = emitter.source.height;
    for (const Orvane::Particle& particle : emitter.particles)
    {
        if (particle.dead)
            continue;
        const float scale = particle.scale == 0.0f ? 1.0f : particle.scale;
        const float shift = particle.scale;
        SDL_FRect destination{particle.position.x - emitter.origin.x * shift,
                              particle.position.y - emitter.origin.y * shift, width * scale, height * scale};
        auto channel = [](int value) { return static_cast<Uint8>(std::clamp(value, 0, 255)); };
        SDL_SetTextureColorMod(texture, channel(particle.color.r), channel(particle.color.g),
                               channel(particle.color.b));
        SDL_SetTextureAlphaMod(texture, channel(particle.color.a));
        SDL_RenderCopyF(renderer, texture, nullptr, &destination);
    }
}

void draw_sdl_frame(const Orvane::ParticleEmitter& emitter, SDL_Texture* texture)
{
    draw_sdl(emitter, texture);
    Bench::finish_sdl_frame(Bench::context().renderer, Bench::WIDTH / 2, Bench::HEIGHT / 2);
}

void BM_ParticleSystemUpdate(benchmark::State& state)
{
    const int particles = static_cast<int>(state.range(0));
    std::unique_ptr<Orvane::ParticleSystem2D> system = make_system(particles, false);
    for (auto _ : state)
    {
        float frame = FRAME_MS;
        system->update(frame);
        benchmark::DoNotOptimize(system->emitters[0]->particles[particles - 1].position);
    }
    state.counters["live"] = system->emitters[0]->alive_count;
    state.SetItemsProcessed(state.iterations() * particles);
}

void BM_ParticleSystemDrawVsSDLRenderer(benchmark::State& state)
{
    ParticleScene& s = scene();
    if (!s.failure.empty())
    {
        std::fprintf(stderr, "ParticleBench draw skipped: %s\n", s.failure.c_str());
        state.SkipWithError(("skipped: " + s.failure).c_str());
        return;
    }
    const int particles = static_cast<int>(state.range(0));
    Bench::Context& c = Bench::context();
    c.make_engine_current();
    std::unique_ptr<Orvane::ParticleSystem2D> system = make_system(particles, true);
    Orvane::ParticleEmitter& emitter = *system->emitters[0];
    emitter.set_texture(s.texture.get());
    Orvane::SpriteBatch* previous = Orvane::SpriteBatch::instance;
    Orvane::SpriteBatch::instance = c.batch.get();
    // One frame of each side read back whole, which also warms both up.
    draw_engine(*system);
    const std::vector<uint8_t> ours = Bench::read_engine_frame();
    draw_sdl(emitter, s.sdl_texture);
    const Bench::FrameComparison check =
        Bench::compare_frames(ours, Bench::read_sdl_frame(c.renderer), "particles_" + std::to_string(particles));
    if (!Bench::require_same_picture(state, check))
    {
        Orvane::SpriteBatch::instance = previous;
        return;
    }

    Bench::Samples samples;
    int repetition = 0;
    for (auto _ : state)
    {
        const double ours_per_frame = samples.take(
            repetition++, FRAMES, Bench::Clock::Wall, "Particles/" + std::to_string(particles),
            [&] { draw_engine_frame(*system); }, [&] { draw_sdl_frame(emitter, s.sdl_texture); });
        state.SetIterationTime(ours_per_frame);
    }
    Orvane::SpriteBatch::instance = previous;
    state.counters["live"] = emitter.alive_count;
    state.counters["same_pixels"] = check.same;
    state.counters["lit_pixels"] = check.lit;
    samples.report(state, "orvane_ms", "sdl_ms");
    state.SetItemsProcessed(state.iterations() * FRAMES * particles);
}
} // namespace

BENCHMARK(BM_ParticleSystemUpdate)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSystemDrawVsSDLRenderer)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(REPETITIONS)
    ->Apply(Bench::fixed_iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
