#pragma once
#include "engine/core/Color.h"
#include "engine/core/DisplayMode.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/GraphicsDeviceInformation.h"
#include "engine/graphics/Viewport.h"

#include <string>

namespace Orvane
{
class Camera2d;
class Mesh;
class PixelShader;
class PresentationParameters;
class PrimitiveVertexList;
class RenderTarget;
class Shader;
class Texture2D;
class VertexShader;
class ovImage;

enum BlendMode
{
    BlendMode_None = 0,
    BlendMode_Alpha = 1,            // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    BlendMode_Additive = 2,         // SRC_ALPHA, ONE
    BlendMode_InverseDestAlpha = 3, // ONE_MINUS_DST_ALPHA, ONE_MINUS_SRC_ALPHA
};

// The OpenGL blend factors of these names; 7 and 8 are not in OpenGL's own order.
enum BlendFactor
{
    BlendFactor_Zero = 0,
    BlendFactor_One = 1,
    BlendFactor_SrcColor = 2,
    BlendFactor_OneMinusSrcColor = 3,
    BlendFactor_SrcAlpha = 4,
    BlendFactor_OneMinusSrcAlpha = 5,
    BlendFactor_DstAlpha = 6,
    BlendFactor_DstColor = 7,
    BlendFactor_OneMinusDstAlpha = 8,
    BlendFactor_OneMinusDstColor = 9,
    BlendFactor_SrcAlphaSaturate = 10,
};

enum RenderCap
{
    RenderCap_AlphaTest = 0,
    RenderCap_StencilTest = 1,
    RenderCap_DepthTest = 2,
    RenderCap_Dither = 3,
    RenderCap_Blend = 4,
    RenderCap_Texture2D = 5,
    RenderCap_Count = 6,
};

// Every value not listed (the engine uses 5) is a triangle list.
enum PrimitiveType
{
    PrimitiveType_Points = 1,
    PrimitiveType_Lines = 2,
    PrimitiveType_LineStrip = 3,
    PrimitiveType_LineLoop = 4,
    PrimitiveType_TriangleList = 5,
    PrimitiveType_TriangleStrip = 6,
    PrimitiveType_TriangleFan = 7,
};

// 0 and 1 select nearest filtering; 2 and every other value linear.
enum TextureFilter
{
    TextureFilter_Point = 0,
    TextureFilter_Nearest = 1,
    TextureFilter_Linear = 2,
};

enum ClearFlags
{
    Clear_Color = 1,
    Clear_Depth = 2,
    Clear_Stencil = 4,
};

// An orientation for the 3D projection, (x, y, z, w).
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

// The 16 values of the rotation, in OpenGL's column-major order; the quaternion is normalised first when its
// squared length is above 0.00001 and differs from 1 by more than 0.00001.
void quaternion_to_rotation_matrix(const Quaternion& q, float out[16]);

// The engine's one graphics device: back-buffer size and full-screen state, the virtual resolution that game
// coordinates are laid out in, the viewport, the clear colour and a cache of render states, and the factory of
// every GPU resource (the caller owns what create_* returns). Render-state setters compare with the cache first
// and only changes reach the driver, through the protected apply_* hooks of the implementation. Reached through
// Gfx::instance; the engine root creates and deletes it.
class Gfx : public GraphicsDeviceInformation
{
public:
    static Gfx* instance;

    Gfx();
    ~Gfx() override;
    Gfx(const Gfx&) = delete;
    Gfx& operator=(const Gfx&) = delete;

    virtual void apply_resolution();
    // Does not tell the screens; set_resolution does.
    virtual void toggle_fullscreen();
    // y measured from the top of the back buffer.
    virtual void set_viewport(const Viewport& viewport);
    virtual Rectangle<float> get_safe_area();
    virtual void set_clear_color(const Color& color);
    virtual void clear_color_and_depth();
    virtual void clear(int flags) = 0; // ClearFlags
    virtual void begin_draw();
    virtual void end_draw();
    virtual void draw_vertex_arrays(PrimitiveVertexList** lists, int count) = 0;
    // Projection over the back buffer in pixels, y down; pushes both matrix stacks.
    virtual void begin_2d() = 0;
    virtual void end_2d() = 0;
    virtual void begin_3d(const Vector3<float>& position, const Quaternion& orientation) = 0;
    virtual void end_3d() = 0;
    virtual Mesh* create_mesh() = 0;
    virtual Texture2D* create_texture() = 0;
    virtual Shader* create_shader() = 0;
    virtual PixelShader* create_pixel_shader() = 0;
    virtual VertexShader* create_vertex_shader() = 0;
    virtual RenderTarget* create_render_target() = 0;
    // Writes the back buffer as a 24-bit TGA; width and height -1 keep its size. `area` is in fractions of the
    // back buffer, y from the bottom edge; none captures all of it.
    virtual bool save_screenshot(const std::string& path, int width, int height, const Rectangle<float>* area);
    // The back buffer resized to width x height, top row first; the caller owns it. None when out of memory.
    virtual ovImage* grab_screen_image(int width, int height);
    // TextureFilter values for textures created from now on.
    virtual void set_texture_filter(int minification, int magnification);
    virtual int get_max_texture_size() const;
    virtual void log_device_info();
    virtual void enable_cap(int cap); // RenderCap
    virtual void disable_cap(int cap);
    virtual void set_blend_mode(int mode);                    // BlendMode
    virtual void set_blend_func(int source, int destination); // BlendFactor
    // Creates or resizes the program window and starts the driver on first use.
    virtual bool create_window() = 0;

    // Applies the size and tells the screen manager and then the application about it.
    void set_resolution(int width, int height, bool fullscreen);
    // The window was given another size from outside (a window manager's resize): the back buffer takes it and the
    // screen manager and the application are told, as after set_resolution, without resizing or moving the window
    // again. A size that is not positive, or the current one, changes nothing.
    void on_window_resized(int width, int height);
    void set_virtual_resolution(int width, int height);
    // Back buffer over virtual resolution, per axis; (1, 1) when use_virtual_resolution is clear.
    Vector2<float> get_resolution_scale() const;
    // The largest centred area of the reference aspect: bars above and below, or left and right (keep_aspect).
    void set_aspect_viewport();
    void set_full_viewport();
    Viewport get_viewport() const { return viewport; }
    void set_viewport_scaling(float scaling) { viewport_scaling = scaling; }
    const DisplayModeCollection& get_display_modes();
    void get_desktop_display_mode(DisplayMode& mode);
    void draw_screens();

    PresentationParameters* get_presentation() const { return presentation; }
    int get_back_buffer_width() const;
    int get_back_buffer_height() const;
    int get_min_texture_filter() const { return min_filter; }
    int get_mag_texture_filter() const { return mag_filter; }
    int get_blend_mode() const { return blend_mode; }
    bool is_cap_enabled(int cap) const;
    // For callers that switched a capability directly: the cache records it without a driver call.
    void note_cap_state(int cap, bool enabled);
    // Forget the cached viewport, for callers that changed the driver's viewport behind the cache's back.
    void invalidate_viewport_cache();

    Camera2d* current_camera = nullptr; // the scene being drawn; cleared by end_draw
    int virtual_width = 800;
    int virtual_height = 600;
    Color clear_color = Color(100, 149, 237, 255);
    bool keep_aspect = true;
    bool use_virtual_resolution = true;

protected:
    // The driver side of the render-state cache; called only on a change.
    virtual void apply_viewport(int x, int y_from_bottom, int width, int height) = 0;
    virtual void apply_clear_color(const Color& color) = 0;
    virtual void apply_cap(int cap, bool enabled) = 0;
    // Both factors are valid BlendFactor values.
    virtual void apply_blend_func(int source, int destination) = 0;

    int blend_mode = 0;
    bool caps[RenderCap_Count] = {};
    int blend_source = 0;
    int blend_destination = 0;
    Vector2<float> resolution_scale = Vector2<float>(1.0f, 1.0f);
    DisplayModeCollection display_modes;
    int max_texture_size = 0;
    PresentationParameters* presentation = nullptr;
    Viewport viewport;
    bool viewport_valid = true;
    int mag_filter = TextureFilter_Linear;
    int min_filter = TextureFilter_Linear;
    float viewport_scaling = 1.0f;
    int requested_height = 600;
    int requested_width = 800;
    bool requested_fullscreen = false;
};
} // namespace Orvane
