#pragma once
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture2D.h"

#include <string>
#include <vector>

// A graphics device without a driver for headless tests: render-state changes that would reach the driver are
// written to `calls` as text ("viewport 10 530 100 50", "cap 4 on", "blend_func 4 5", "clear_color 1 2 3 4"),
// and every mesh it makes records what it was asked to draw in `draws`.
class RecordingGfx : public Orvane::Gfx
{
public:
    struct Vertex
    {
        Orvane::Vector2<float> position;
        Orvane::Vector2<float> uv;
        Orvane::Color color;
    };
    struct Draw
    {
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        bool use_indices = false;
        bool textured = false; // the layout had a texture coordinate
        Orvane::Texture* texture = nullptr;
        int blend_mode = 0; // the device's mode at the time of the draw
        Orvane::Matrix projection;
        Orvane::Matrix model;
    };

    RecordingGfx();

    void clear(int flags) override;
    void draw_vertex_arrays(Orvane::PrimitiveVertexList** lists, int count) override;
    void begin_2d() override {}
    void end_2d() override {}
    void begin_3d(const Orvane::Vector3<float>&, const Orvane::Quaternion&) override {}
    void end_3d() override {}
    Orvane::Mesh* create_mesh() override;
    Orvane::Texture2D* create_texture() override;
    Orvane::Shader* create_shader() override { return nullptr; }
    Orvane::PixelShader* create_pixel_shader() override { return nullptr; }
    Orvane::VertexShader* create_vertex_shader() override { return nullptr; }
    Orvane::RenderTarget* create_render_target() override { return nullptr; }
    bool create_window() override;

    void set_back_buffer(int width, int height);
    // Vertices over every recorded draw.
    int total_vertices() const;

    std::vector<std::string> calls;
    std::vector<Draw> draws;
    // What create_window reports as the window's size (the window may not give what was asked).
    int window_width = -1;
    int window_height = -1;
    int primitive_lists_drawn = 0;
    // With record_draws clear, meshes only count their draws (recording allocates).
    bool record_draws = true;
    int meshes_drawn = 0;
    std::vector<int> primitive_vertex_counts;

protected:
    void apply_viewport(int x, int y_from_bottom, int width, int height) override;
    void apply_clear_color(const Orvane::Color& color) override;
    void apply_cap(int cap, bool enabled) override;
    void apply_blend_func(int source, int destination) override;
};

// A mesh that copies its vertices into the device's draw record instead of drawing.
class RecordingMesh : public Orvane::Mesh
{
public:
    explicit RecordingMesh(RecordingGfx* owner) : owner(owner) {}
    void draw() override;

private:
    RecordingGfx* owner;
};

// A texture with a size and nothing behind it.
class FakeTexture : public Orvane::Texture2D
{
public:
    FakeTexture(int w = 32, int h = 32);
    void create(int w, int h, bool) override;
    bool load_from_file(const std::string&) override { return false; }
    void update_pixels(const uint8_t*, int, int) override {}
    void update_from_image(const Orvane::ovImage*) override {}
};
