#pragma once
#include "engine/graphics/Gfx.h"

namespace Orvane
{
// The OpenGL graphics device, over GLEW in a compatibility context. OpenGL starts with the first create_window
// (the first set_resolution); until then no GL call is made. Every OpenGL call of the device lives here.
class GraphicsDevice_OpenGL : public Gfx
{
public:
    static GraphicsDevice_OpenGL* instance;

    GraphicsDevice_OpenGL();
    ~GraphicsDevice_OpenGL() override;

    void clear(int flags) override;
    void draw_vertex_arrays(PrimitiveVertexList** lists, int count) override;
    void begin_2d() override;
    void end_2d() override;
    void begin_3d(const Vector3<float>& position, const Quaternion& orientation) override;
    void end_3d() override;
    Mesh* create_mesh() override;
    Texture2D* create_texture() override;
    Shader* create_shader() override;
    PixelShader* create_pixel_shader() override;
    VertexShader* create_vertex_shader() override;
    RenderTarget* create_render_target() override;
    bool save_screenshot(const std::string& path, int width, int height, const Rectangle<float>* area) override;
    ovImage* grab_screen_image(int width, int height) override;
    bool create_window() override;

    // Does its work once; false (with an "Error:" line on standard output) when GLEW cannot start, and the next
    // call tries again.
    bool start_gl();
    // Whether GLSL programs can be used; asked once, then the stored answer.
    bool check_shader_support();
    bool is_gl_started() const { return gl_started; }

    // PrimitiveType to the OpenGL mode; anything unlisted is a triangle list.
    static unsigned primitive_to_gl(int type);
    // A 1 x 1 opaque white texture, made on first use in the current context and deleted with the device. Meshes
    // drawn without a texture sample it, so the sprite shader needs no branch: white times the vertex colour is
    // the vertex colour exactly.
    unsigned get_white_texture();

protected:
    void apply_viewport(int x, int y_from_bottom, int width, int height) override;
    void apply_clear_color(const Color& color) override;
    void apply_cap(int cap, bool enabled) override;
    void apply_blend_func(int source, int destination) override;

private:
    // The back buffer as RGB bytes, bottom row first, from (x, y) in OpenGL's bottom-up coordinates.
    uint8_t* read_rgb(int x, int y, int width, int height);

    bool gl_started = false;
    bool shading_language = false;
    bool shader_checked = false;
    PrimitiveVertexList* last_list = nullptr;
    unsigned white_texture = 0;
};
} // namespace Orvane
