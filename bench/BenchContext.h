#pragma once
#include "engine/core/Application.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/PixelShader.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/VertexShader.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// The whole back buffer of each side, RGBA, top row first. The engine's context must be current for its own.
std::vector<uint8_t> read_engine_frame();
std::vector<uint8_t> read_sdl_frame(SDL_Renderer* renderer);

// How alike two frames of WIDTH x HEIGHT are: "same" is the share of pixels whose colour channels all lie within
// 8 of the other frame's (1 when both drew the same picture), "lit" the share of our pixels that are not black.
struct FrameComparison
{
    double same = 0.0;
    double lit = 0.0;
};
// With MKH_BENCH_DUMP=folder, both frames are also written there as raw RGBA, `name`_ours.rgba and
// `name`_peer.rgba (convert -size 1280x720 -depth 8 rgba:name_ours.rgba name_ours.png).
FrameComparison compare_frames(const std::vector<uint8_t>& ours, const std::vector<uint8_t>& peer,
                               const std::string& name);

// The share of same pixels below which the two sides did not draw the same picture.
constexpr double MIN_SAME_PIXELS = 0.999;
// Fails the benchmark, with the figures, unless both sides drew the same picture. Returns whether they did.
bool require_same_picture(benchmark::State& state, const FrameComparison& check);

// With MKH_BENCH_PEER_SKIPS_DRAWING=1 the peer clears its frames and draws nothing on them: the test suite's proof
// that a drawing benchmark whose sides drew different pictures fails.
bool peer_skips_drawing();
} // namespace Bench
