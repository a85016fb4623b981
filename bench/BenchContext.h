#pragma once
#include "engine/core/Application.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/VertexShader.h"

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// What the comparisons with SDL_Renderer share, made once per process (one engine device exists at a time):
// the engine's window and device, its sprite batch with the "base_sprite" program, and an SDL_Renderer over
// OpenGL in a window of its own. Both back buffers are WIDTH x HEIGHT, which creation checks by clearing each
// and reading the whole frame back: the engine's window is made at another size and resized, and its back
// buffer takes the new size only at the next buffer swap.
namespace Bench
{
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// The engine's device, able to hand out meshes that never reach the driver: a batch whose group mesh is made
// while `headless_meshes` is set builds and submits its vertices as always, and its draws cost nothing.
class BenchGfx : public Orvane::GraphicsDevice_OpenGL
{
public:
    Orvane::Mesh* create_mesh() override;

    bool headless_meshes = false;
};

struct Context
{
    ~Context();

    // Makes the engine's context current; SDL_Renderer makes its own current itself.
    void make_engine_current() const;
    // Thread CPU time in seconds: the engine's own work, without the rasteriser's threads.
    static double thread_seconds();

    std::string failure; // empty when both sides are ready
    std::unique_ptr<Orvane::OperativeSystem_Linux> os;
    std::unique_ptr<Orvane::Application> application;
    std::unique_ptr<BenchGfx> gfx;
    std::unique_ptr<Orvane::VertexShader> vertex;
    std::unique_ptr<Orvane::PixelShader> pixel;
    std::unique_ptr<Orvane::Shader> program;
    std::unique_ptr<Orvane::SpriteBatch> batch;
    SDL_Window* sdl_window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// The shared context, made on first use; its `failure` says why a benchmark cannot run (no display, no GL).
Context& context();

// Both blends of the engine as SDL custom blend modes, factor for factor (colour and alpha alike), so both sides
// blend exactly the same way: BlendMode_Alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) and BlendMode_Additive
// (SRC_ALPHA, ONE).
SDL_BlendMode sdl_alpha_blend();
SDL_BlendMode sdl_additive_blend();

// Counts the pixels of a full-frame read-back whose colour channels are all 255.
int64_t count_white(const uint8_t* rgba, int64_t pixels);

// Reads one pixel of SDL_Renderer's frame back, so that the frame's time holds the driver's work.
void finish_sdl_frame(SDL_Renderer* renderer, int x, int y);

// Wall-clock seconds that one frame takes.
template <typename Frame>
double seconds_of(Frame frame)
{
    auto start = std::chrono::steady_clock::now();
    frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace Bench
