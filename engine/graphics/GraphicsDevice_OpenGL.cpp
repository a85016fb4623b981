#include "engine/graphics/GraphicsDevice_OpenGL.h"

#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Window.h"
#include "engine/graphics/GLCheck.h"
#include "engine/graphics/Mesh_GL.h"
#include "engine/graphics/PixelShader_GL.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/graphics/PrimitiveVertexList.h"
#include "engine/graphics/RenderTarget_GL.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/Shader_GL.h"
#include "engine/graphics/Texture2D_GL.h"
#include "engine/graphics/VertexShader_GL.h"

#include <GL/glew.h>

#include <cstdio>
#include <memory>
#include <new>

// Sections: start-up; render-state hooks; frame and matrices; vertex arrays; factories; back-buffer reads.

namespace Orvane
{
GraphicsDevice_OpenGL* GraphicsDevice_OpenGL::instance = nullptr;

namespace
{
const char* gl_string(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

GLenum cap_to_gl(int cap)
{
    static const GLenum CAPS[RenderCap_Count] = {GL_ALPHA_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST,
                                                 GL_DITHER,     GL_BLEND,        GL_TEXTURE_2D};
    return CAPS[cap];
}

GLenum blend_factor_to_gl(int factor)
{
    static const GLenum FACTORS[] = {GL_ZERO,
                                     GL_ONE,
                                     GL_SRC_COLOR,
                                     GL_ONE_MINUS_SRC_COLOR,
                                     GL_SRC_ALPHA,
                                     GL_ONE_MINUS_SRC_ALPHA,
                                     GL_DST_ALPHA,
                                     GL_DST_COLOR,
                                     GL_ONE_MINUS_DST_ALPHA,
                                     GL_ONE_MINUS_DST_COLOR,
                                     GL_SRC_ALPHA_SATURATE};
    return FACTORS[factor];
}
} // namespace

GraphicsDevice_OpenGL::GraphicsDevice_OpenGL()
{
    instance = this;
    presentation->back_buffer_width = 800;
    presentation->back_buffer_height = 600;
    presentation->is_fullscreen = false;
    log_message(LogLevel_Heading, "Render Device: OpenGL");
}

GraphicsDevice_OpenGL::~GraphicsDevice_OpenGL()
{
    if (white_texture != 0)
        glDeleteTextures(1, &white_texture);
    if (instance == this)
        instance = nullptr;
}

bool GraphicsDevice_OpenGL::create_window()
{
    Window* window = Application::instance != nullptr ? Application::instance->get_window() : nullptr;
    if (window == nullptr)
    {
        log_message(LogLevel_Error, "Cannot create the window: the application has no window object");
        return false;
    }
    if (!window->create(window->get_title(), 0, 0, presentation->back_buffer_width, presentation->back_buffer_height,
                        presentation->is_fullscreen))
    {
        // Without a window there is no context, and starting GLEW would only fail in a less clear way.
        log_message(LogLevel_Error, "Cannot create the window");
        return false;
    }
    presentation->back_buffer_width = window->get_width();
    presentation->back_buffer_height = window->get_height();
    return start_gl();
}

bool GraphicsDevice_OpenGL::start_gl()
{
    if (gl_started)
        return true;
    gl_started = true;
    GLenum result = glewInit();
    // Over EGL (SDL's offscreen driver) GLEW finds no GLX display although every entry point resolved; a
    // context that answers GL_VERSION is working.
    bool working = result == GLEW_OK || (result == GLEW_ERROR_NO_GLX_DISPLAY && glGetString(GL_VERSION) != nullptr);
    if (!working)
    {
        std::printf("Error:%s\n", reinterpret_cast<const char*>(glewGetErrorString(result)));
        std::fflush(stdout);
        gl_started = false;
        return false;
    }
    // GLEW leaves an error behind on some contexts; it must not be blamed on the first real call.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    log_message(LogLevel_Heading, "Initiating GL extensions");
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    max_texture_size = size;
    vendor = gl_string(GL_VENDOR);
    device = gl_string(GL_RENDERER);
    driver_version = gl_string(GL_VERSION);
    log_device_info();
    check_shader_support();
    return true;
}

bool GraphicsDevice_OpenGL::check_shader_support()
{
    if (shader_checked)
        return shading_language;
    shader_checked = true;
    if (!gl_started && !start_gl())
    {
        // Asked before any context exists: say no for now, and ask again once OpenGL is up.
        shader_checked = false;
        return false;
    }
    if (GLEW_VERSION_2_0)
    {
        log_message(LogLevel_Heading, "OpenGL 2.0 (or higher) is available!");
        shading_language = true;
    }
    else
    {
        if (GLEW_VERSION_1_5)
            log_message(LogLevel_Heading, "OpenGL 1.5 core functions are available");
        else if (GLEW_VERSION_1_4)
            log_message(LogLevel_Heading, "OpenGL 1.4 core functions are available");
        else if (GLEW_VERSION_1_3)
            log_message(LogLevel_Heading, "OpenGL 1.3 core functions are available");
        else if (GLEW_VERSION_1_2)
            log_message(LogLevel_Heading, "OpenGL 1.2 core functions are available");
        shading_language = false;
    }
    if (shading_language)
    {
        log_message(LogLevel_Heading, "[OK] OpenGL Shading Language is available!");
        log_message(LogLevel_Heading, format_string("GLSL Version: %s", gl_string(GL_SHADING_LANGUAGE_VERSION)));
    }
    else
    {
        log_message(LogLevel_Heading, "[FAILED] OpenGL Shading Language is not available...");
    }
    return shading_language;
}

unsigned GraphicsDevice_OpenGL::primitive_to_gl(int type)
{
    switch (type)
    {
    case PrimitiveType_Points:
        return GL_POINTS;
    case PrimitiveType_Lines:
        return GL_LINES;
    case PrimitiveType_LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType_LineLoop:
        return GL_LINE_LOOP;
    case PrimitiveType_TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType_TriangleFan:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

void GraphicsDevice_OpenGL::apply_viewport(int x, int y_from_bottom, int width, int height)
{
    GL_CHECK(glViewport(x, y_from_bottom, width, height));
}

void GraphicsDevice_OpenGL::apply_clear_color(const Color& color)
{
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

void GraphicsDevice_OpenGL::apply_cap(int cap, bool enabled)
{
    if (enabled)
        glEnable(cap_to_gl(cap));
    else
        glDisable(cap_to_gl(cap));
}

void GraphicsDevice_OpenGL::apply_blend_func(int source, int destination)
{
    glBlendFunc(blend_factor_to_gl(source), blend_factor_to_gl(destination));
}

void GraphicsDevice_OpenGL::clear(int flags)
{
    GLbitfield mask = 0;
    if (flags & Clear_Color)
        mask |= GL_COLOR_BUFFER_BIT;
    if (flags & Clear_Depth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if (flags & Clear_Stencil)
        mask |= GL_STENCIL_BUFFER_BIT;
    glClear(mask);
}

void GraphicsDevice_OpenGL::begin_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, presentation->back_buffer_width, presentation->back_buffer_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void GraphicsDevice_OpenGL::end_2d()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void GraphicsDevice_OpenGL::begin_3d(const Vector3<float>& position, const Quaternion& orientation)
{
    enable_cap(RenderCap_DepthTest);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-2, 2, -1.5, 1.5, 1, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-position.x, -position.y, -position.z);
    float rotation[16];
    quaternion_to_rotation_matrix(orientation, rotation);
    glMultMatrixf(rotation);
}

void GraphicsDevice_OpenGL::end_3d()
{
    glMatrixMode(GL_MODELVIEW);
    disable_cap(RenderCap_DepthTest);
}

void GraphicsDevice_OpenGL::draw_vertex_arrays(PrimitiveVertexList** lists, int count)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (int i = 0; i < count; i++)
    {
        PrimitiveVertexList* list = lists[i];
        last_list = list;
        if (list->texture != nullptr)
        {
            enable_cap(RenderCap_Texture2D);
            glBindTexture(GL_TEXTURE_2D, list->texture->get_handle());
        }
        else
        {
            disable_cap(RenderCap_Texture2D);
        }
        const uint8_t* base = reinterpret_cast<const uint8_t*>(list->vertices);
        glTexCoordPointer(2, GL_FLOAT, sizeof(PrimitiveVertex), base + 12);
        glVertexPointer(3, GL_FLOAT, sizeof(PrimitiveVertex), base);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PrimitiveVertex), base + 20);
        if (list->vertex_count > 0)
            glDrawArrays(primitive_to_gl(list->primitive_type), 0, list->vertex_count);
        list->vertex_count = 0;
        list->texture = nullptr;
    }
    disable_cap(RenderCap_Texture2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

unsigned GraphicsDevice_OpenGL::get_white_texture()
{
    if (white_texture != 0)
        return white_texture;
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_texture);
    glBindTexture(GL_TEXTURE_2D, white_texture);
    // Nearest and repeating: whatever the coordinates (an untextured mesh may carry none), every sample is the
    // one white texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return white_texture;
}

Mesh* GraphicsDevice_OpenGL::create_mesh()
{
    return new Mesh_GL();
}

Texture2D* GraphicsDevice_OpenGL::create_texture()
{
    return new Texture2D_GL();
}

Shader* GraphicsDevice_OpenGL::create_shader()
{
    return new Shader_GL();
}

PixelShader* GraphicsDevice_OpenGL::create_pixel_shader()
{
    return new PixelShader_GL();
}

VertexShader* GraphicsDevice_OpenGL::create_vertex_shader()
{
    return new VertexShader_GL();
}

RenderTarget* GraphicsDevice_OpenGL::create_render_target()
{
    return new RenderTarget_GL();
}

uint8_t* GraphicsDevice_OpenGL::read_rgb(int x, int y, int width, int height)
{
    if (!gl_started || width <= 0 || height <= 0)
        return nullptr;
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 3];
    if (pixels == nullptr)
        return nullptr;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GL_CHECK(glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels));
    return pixels;
}

bool GraphicsDevice_OpenGL::save_screenshot(const std::string& path, int width, int height,
                                            const Rectangle<float>* area)
{
    int back_width = presentation->back_buffer_width;
    int back_height = presentation->back_buffer_height;
    int x = 0, y = 0, read_width = back_width, read_height = back_height;
    if (area != nullptr)
    {
        x = static_cast<int>(area->x * back_width);
        y = static_cast<int>(area->y * back_height);
        read_width = static_cast<int>(area->width * back_width);
        read_height = static_cast<int>(area->height * back_height);
    }
    std::unique_ptr<uint8_t[]> pixels(read_rgb(x, y, read_width, read_height));
    if (pixels == nullptr)
        return false;
    return write_screenshot_tga(path, pixels.get(), read_width, read_height, width, height);
}

ovImage* GraphicsDevice_OpenGL::grab_screen_image(int width, int height)
{
    int back_width = presentation->back_buffer_width;
    int back_height = presentation->back_buffer_height;
    std::unique_ptr<uint8_t[]> pixels(read_rgb(0, 0, back_width, back_height));
    if (pixels == nullptr)
        return nullptr;
    return make_screen_image(pixels.get(), back_width, back_height, width, height);
}
} // namespace Orvane
