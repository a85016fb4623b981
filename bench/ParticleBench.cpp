#include "engine/core/Application.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/ParticleLinearGravityModifier.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/VertexShader.h"

#include <GL/glew.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// One particle system whose single emitter keeps 1000 particles alive (a long life, a gravity force and an alpha
// curve, as effects use them): the cost of one frame's update, and of one frame's draw through the sprite batch.
// The draw needs an OpenGL context; without one it reports why and measures nothing.
namespace
{
constexpr int PARTICLES = 1000;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

class BenchApplication : public Orvane::Application
{
public:
    BenchApplication() : Orvane::Application({}) { window = new Orvane::Window_SDL(); }
    void run() override {}
};

std::unique_ptr<Orvane::ParticleSystem2D> make_system()
{
    auto system = std::make_unique<Orvane::ParticleSystem2D>();
    Orvane::ParticleEmitter* e = system->new_emitter();
    system->emitters.push_back(e);
    e->set_max_particles(PARTICLES);
    e->release_quantity = PARTICLES;
    e->trigger_frequency = 1.0e9f;
    e->released_life = 1.0e9f;
    e->released_life_variation = 0.0f;
    e->released_speed = 20.0f;
    e->released_alpha = 1.0f;
    e->released_scale = 4.0f;
    e->released_scale_variation = 0.0f;
    e->color = Orvane::Color(255, 160, 40, 255);
    e->add_modifier(new Orvane::ParticleLinearGravityModifier(Orvane::Vector2<float>(0.0f, 1.0f), 0.001f));
    e->add_step(Orvane::ParticleCurve_Alpha, 0.0f, 255.0f);
    e->add_step(Orvane::ParticleCurve_Alpha, 1.0f, 0.0f);
    system->position = Orvane::Vector2<float>(WIDTH / 2.0f, HEIGHT / 2.0f);
    float first = 16.6f;
    system->update(first);
    return system;
}

struct DrawContext
{
    std::string failure;
    std::unique_ptr<Orvane::OperativeSystem_Linux> os;
    std::unique_ptr<BenchApplication> application;
    std::unique_ptr<Orvane::GraphicsDevice_OpenGL> own_gfx;
    Orvane::GraphicsDevice_OpenGL* gfx = nullptr;
    std::unique_ptr<Orvane::SpriteBatch> batch;
    std::unique_ptr<Orvane::Texture2D> texture;
    std::unique_ptr<Orvane::VertexShader> vertex;
    std::unique_ptr<Orvane::PixelShader> pixel;
    std::unique_ptr<Orvane::Shader> program;

    void make_current() const
    {
        if (Orvane::Application::instance == nullptr)
            return;
        auto* window = static_cast<Orvane::Window_SDL*>(Orvane::Application::instance->get_window());
        if (window != nullptr)
            SDL_GL_MakeCurrent(window->get_sdl_window(), window->get_gl_context());
    }
};

std::string source_folder()
{
    std::string file = __FILE__;
    size_t bench = file.rfind("/bench/");
    return bench == std::string::npos ? std::string(".") : file.substr(0, bench);
}

// Reuses the device another benchmark of this process made, since one engine device exists at a time.
DrawContext* create_draw_context()
{
    auto* c = new DrawContext();
    if (Orvane::Gfx::instance != nullptr && Orvane::Application::instance != nullptr)
    {
        c->gfx = static_cast<Orvane::GraphicsDevice_OpenGL*>(Orvane::Gfx::instance);
    }
    else
    {
        if (std::getenv("DISPLAY") == nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr)
        {
            c->failure = "no display (set DISPLAY, e.g. under Xvfb)";
            return c;
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
        {
            c->failure = std::string("SDL_Init failed: ") + SDL_GetError();
            return c;
        }
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        if (Orvane::OperativeSystem::instance == nullptr)
            c->os = std::make_unique<Orvane::OperativeSystem_Linux>();
        c->application = std::make_unique<BenchApplication>();
        c->own_gfx = std::make_unique<Orvane::GraphicsDevice_OpenGL>();
        c->own_gfx->set_resolution(WIDTH, HEIGHT, false);
        c->gfx = c->own_gfx.get();
    }
    if (!c->gfx->is_gl_started())
    {
        c->failure = "no OpenGL context";
        return c;
    }
    c->make_current();
    c->gfx->set_full_viewport();
    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    c->texture.reset(c->gfx->create_texture());
    c->texture->create(2, 2, true);
    c->texture->update_pixels(white, 2, 2);
    std::string shaders = source_folder() + "/GameResources/shaders/base_sprite";
    c->vertex.reset(c->gfx->create_vertex_shader());
    c->pixel.reset(c->gfx->create_pixel_shader());
    c->program.reset(c->gfx->create_shader());
    if (!c->vertex->load_source(shaders + ".vs") || !c->vertex->compile() || !c->pixel->load_source(shaders + ".ps") ||
        !c->pixel->compile())
    {
        c->failure = "cannot compile " + shaders + ".vs/.ps";
        return c;
    }
    c->program->add_shader_object(c->vertex.get());
    c->program->add_shader_object(c->pixel.get());
    c->program->link();
    c->batch = std::make_unique<Orvane::SpriteBatch>();
    c->batch->set_shader(c->program.get());
    return c;
}

// Kept until the process ends: its device may be the one other benchmarks find.
DrawContext* draw_context()
{
    static DrawContext* shared = create_draw_context();
    return shared;
}

void BM_ParticleSystemUpdate(benchmark::State& state)
{
    std::unique_ptr<Orvane::ParticleSystem2D> system = make_system();
    for (auto _ : state)
    {
        float frame = 16.6f;
        system->update(frame);
        benchmark::DoNotOptimize(system->emitters[0]->particles[PARTICLES - 1].position);
    }
    state.counters["live"] = system->emitters[0]->alive_count;
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}

void BM_ParticleSystemDraw(benchmark::State& state)
{
    DrawContext* c = draw_context();
    if (!c->failure.empty())
    {
        std::fprintf(stderr, "ParticleBench draw skipped: %s\n", c->failure.c_str());
        state.SkipWithError(("skipped: " + c->failure).c_str());
        return;
    }
    c->make_current();
    std::unique_ptr<Orvane::ParticleSystem2D> system = make_system();
    system->emitters[0]->set_texture(c->texture.get());
    Orvane::SpriteBatch* previous = Orvane::SpriteBatch::instance;
    Orvane::SpriteBatch::instance = c->batch.get();
    for (auto _ : state)
    {
        c->gfx->clear(Orvane::Clear_Color);
        c->batch->begin();
        system->draw();
        c->batch->end();
        c->batch->reset_groups();
        // Reading a pixel back keeps the driver's work inside the measured time.
        uint8_t pixel[4];
        glReadPixels(WIDTH / 2, HEIGHT / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel[0]);
    }
    Orvane::SpriteBatch::instance = previous;
    state.counters["live"] = system->emitters[0]->alive_count;
    state.SetItemsProcessed(state.iterations() * PARTICLES);
}
} // namespace

BENCHMARK(BM_ParticleSystemUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSystemDraw)->Unit(benchmark::kMicrosecond);
