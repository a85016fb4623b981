/*
 * Holds the device state that does not depend on a driver: resolutions, viewport geometry and a
 * cache of render states. Size changes are stored in the presentation parameters, then passed to
 * the screen manager and the application, except after toggle_fullscreen. State setters record the
 * new value before calling an apply_* hook, which the concrete device implements. The cache is
 * therefore right only while other code reports its direct driver changes. The constructor also
 * creates the PrimitiveBatch, which is reached through its own instance pointer.
 */
#include "engine/graphics/Gfx.h"

#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/graphics/PrimitiveBatch.h"

#include <cmath>

// Sections: construction; resolution and viewports; render-state cache; base answers of the GL-only operations.

namespace Orvane
{
Gfx* Gfx::instance = nullptr;

void quaternion_to_rotation_matrix(const Quaternion& q, float out[16])
{
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float length_squared = x * x + y * y + z * z + w * w;
    // Dividing is skipped for a length near zero, where it would blow up, and for one already
    // close to 1. An all-zero quaternion passes through unchanged and yields the identity matrix.
    if (length_squared > 0.00001f && std::fabs(length_squared - 1.0f) > 0.00001f)
    {
        float length = std::sqrt(length_squared);
        x /= length;
        y /= length;
        z /= length;
        w /= length;
    }
    const float values[16] = {
        1 - 2 * y * y - 2 * z * z,
        2 * x * y - 2 * z * w,
        2 * x * z + 2 * y * w,
        0,
        2 * x * y + 2 * z * w,
        1 - 2 * x * x - 2 * z * z,
        2 * y * z - 2 * x * w,
        0,
        2 * x * z - 2 * y * w,
        2 * y * z + 2 * x * w,
        1 - 2 * x * x - 2 * y * y,
        0,
        0,
        0,
        0,
        1,
    };
    for (int i = 0; i < 16; i++)
        out[i] = values[i];
}

Gfx::Gfx()
{
    instance = this;
    // Until set_virtual_resolution is called, the virtual size equals the default requested size,
    // 800 x 600.
    virtual_width = requested_width;
    virtual_height = requested_height;
    log_message(LogLevel_Info, format_string("Set Virtual Resolution: (%ix%i) ", virtual_width, virtual_height));
    presentation = new PresentationParameters();
    new PrimitiveBatch();
    log_message(LogLevel_Info, "Initialized PrimitiveManager");
}

Gfx::~Gfx()
{
    // The engine root normally deletes the PrimitiveBatch before the device; a device deleted on its own (tests,
    // a failed start-up) must not leave the batch it made behind.
    delete PrimitiveBatch::instance;
    delete presentation;
    presentation = nullptr;
    // Cleared only if it still points here, so destroying an older device does not drop a newer
    // one.
    if (instance == this)
        instance = nullptr;
}

int Gfx::get_back_buffer_width() const
{
    return presentation->back_buffer_width;
}

int Gfx::get_back_buffer_height() const
{
    return presentation->back_buffer_height;
}

void Gfx::set_resolution(int width, int height, bool fullscreen)
{
    requested_width = width;
    requested_height = height;
    requested_fullscreen = fullscreen;
    // Must run before the notifications, which pass on the size found in the presentation
    // parameters afterwards rather than the arguments.
    apply_resolution();
    if (ScreenManager::instance != nullptr)
        ScreenManager::instance->notify_resolution_changed(presentation->back_buffer_width,
                                                           presentation->back_buffer_height);
    if (Application::instance != nullptr)
        Application::instance->on_resolution_changed();
}

void Gfx::on_window_resized(int width, int height)
{
    if (width <= 0 || height <= 0 ||
        (width == presentation->back_buffer_width && height == presentation->back_buffer_height))
        return;
    presentation->back_buffer_width = width;
    presentation->back_buffer_height = height;
    // The requested size follows the window, so a later toggle_fullscreen starts from this size
    // and not from the one before the resize.
    requested_width = width;
    requested_height = height;
    log_message(LogLevel_Info, format_string("Window resized: (%ix%i)", width, height));
    if (ScreenManager::instance != nullptr)
        ScreenManager::instance->notify_resolution_changed(width, height);
    if (Application::instance != nullptr)
        Application::instance->on_resolution_changed();
}

void Gfx::apply_resolution()
{
    // The request goes into the presentation parameters before create_window, and is read back
    // after it. If window creation settles on another size or mode, the requested values then
    // agree with what was obtained.
    presentation->back_buffer_width = requested_width;
    presentation->back_buffer_height = requested_height;
    presentation->is_fullscreen = requested_fullscreen;
    create_window();
    requested_width = presentation->back_buffer_width;
    requested_height = presentation->back_buffer_height;
    requested_fullscreen = presentation->is_fullscreen;
    set_blend_mode(BlendMode_None);
    // A new or resized context may have lost the clear colour: force it out again.
    Color previous = clear_color;
    clear_color = Color(0, 0, 0, 0);
    set_clear_color(previous);
    log_message(LogLevel_Info,
                format_string("Set Resolution: (%ix%i) (%s) ", presentation->back_buffer_width,
                              presentation->back_buffer_height, presentation->is_fullscreen ? "Fullscreen" : "Window"));
}

void Gfx::toggle_fullscreen()
{
    requested_fullscreen = !requested_fullscreen;
    apply_resolution();
}

void Gfx::set_virtual_resolution(int width, int height)
{
    virtual_width = width;
    virtual_height = height;
    log_message(LogLevel_Info, format_string("Set Virtual Resolution: (%ix%i) ", width, height));
}

Vector2<float> Gfx::get_resolution_scale() const
{
    // A zero virtual size would divide by zero below, so it counts as no scaling. Otherwise a 1920
    // x 1080 back buffer over 800 x 600 gives (2.4, 1.8).
    if (!use_virtual_resolution || virtual_width == 0 || virtual_height == 0)
        return Vector2<float>(1.0f, 1.0f);
    return Vector2<float>(static_cast<float>(presentation->back_buffer_width) / static_cast<float>(virtual_width),
                          static_cast<float>(presentation->back_buffer_height) / static_cast<float>(virtual_height));
}

void Gfx::set_aspect_viewport()
{
    int back_width = presentation->back_buffer_width;
    int back_height = presentation->back_buffer_height;
    int reference_width = use_virtual_resolution ? virtual_width : back_width;
    int reference_height = use_virtual_resolution ? virtual_height : back_height;
    if (reference_width <= 0 || reference_height <= 0)
    {
        // A zero reference has no aspect; the whole back buffer is the only sensible area.
        set_full_viewport();
        return;
    }
    // Tries the full width first and falls back to the full height when the result is too tall.
    // With 1920 x 1080 and a reference of 800 x 600, the height would be 1440, so it becomes 1080
    // and the width 1440. Adding 0.5 rounds to the nearest pixel.
    float aspect = static_cast<float>(reference_width) / static_cast<float>(reference_height);
    int w = back_width;
    int h = static_cast<int>(static_cast<float>(back_width) / aspect + 0.5f);
    if (h > back_height)
    {
        h = back_height;
        // With keep_aspect clear the width stays that of the back buffer, so the picture fills it
        // and is stretched sideways.
        if (keep_aspect)
            w = static_cast<int>(static_cast<float>(back_height) * aspect + 0.5f);
    }
    // Centres the area: a width of 1440 in 1920 starts at 960 - 720 = 240.
    set_viewport(Viewport(back_width / 2 - w / 2, back_height / 2 - h / 2, w, h));
}

void Gfx::set_full_viewport()
{
    set_viewport(Viewport(0, 0, presentation->back_buffer_width, presentation->back_buffer_height));
}

Rectangle<float> Gfx::get_safe_area()
{
    float w = static_cast<float>(presentation->back_buffer_width);
    float h = static_cast<float>(presentation->back_buffer_height);
    float s = viewport_scaling;
    // Each side loses the fraction 1 - s. For a width of 1000 and s = 0.9, the area starts at 100
    // and is 800 wide; s = 1 gives the whole back buffer, and s = 0.5 shrinks it to nothing.
    return Rectangle<float>(w * (1.0f - s), h * (1.0f - s), w * (2.0f * s - 1.0f), h * (2.0f * s - 1.0f));
}

const DisplayModeCollection& Gfx::get_display_modes()
{
    // The list is requested while it is empty and then kept, so modes that change later are not
    // picked up.
    if (display_modes.empty() && OperativeSystem::instance != nullptr)
        OperativeSystem::instance->list_display_modes(display_modes);
    return display_modes;
}

void Gfx::get_desktop_display_mode(DisplayMode& mode)
{
    // Without an operating system object, the caller's mode is left untouched.
    if (OperativeSystem::instance != nullptr)
        OperativeSystem::instance->get_desktop_display_mode(mode);
}

void Gfx::draw_screens()
{
    if (ScreenManager::instance != nullptr)
        ScreenManager::instance->draw();
}

void Gfx::clear_color_and_depth()
{
    clear(Clear_Color | Clear_Depth);
}

void Gfx::begin_draw()
{
    clear(Clear_Color | Clear_Depth);
}

void Gfx::end_draw()
{
    current_camera = nullptr;
}

void Gfx::set_texture_filter(int minification, int magnification)
{
    min_filter = minification;
    mag_filter = magnification;
}

int Gfx::get_max_texture_size() const
{
    return max_texture_size;
}

void Gfx::log_device_info()
{
    log_message(LogLevel_Heading, format_string("Vendor: %s", vendor.c_str()));
    log_message(LogLevel_Heading, format_string("Device: %s", device.c_str()));
    log_message(LogLevel_Heading, format_string("Version(driver): %s", driver_version.c_str()));
    log_message(LogLevel_Heading, format_string("Description: %s", description.c_str()));
    log_message(LogLevel_Heading, format_string("Max Texture: %ix%i", max_texture_size, max_texture_size));
}

// Render-state cache. The cache is never read back from the driver: it starts with everything off and assumes
// nobody else changes these states (callers that do, say so through invalidate_viewport_cache).

void Gfx::set_viewport(const Viewport& new_viewport)
{
    if (viewport_valid && new_viewport == viewport)
        return;
    // The cache keeps the top-based rectangle and only the hook gets the flipped one. In a back
    // buffer 1080 high, y = 100 with height 200 is sent as 1080 - 100 - 200 = 780.
    viewport = new_viewport;
    viewport_valid = true;
    // Callers measure y from the top; the driver measures from the bottom.
    apply_viewport(viewport.x, presentation->back_buffer_height - viewport.y - viewport.height, viewport.width,
                   viewport.height);
}

void Gfx::invalidate_viewport_cache()
{
    // Only the flag is dropped: get_viewport still returns the last rectangle, and setting that
    // same one again now reaches the driver.
    viewport_valid = false;
}

void Gfx::set_clear_color(const Color& color)
{
    if (color == clear_color)
        return;
    clear_color = color;
    apply_clear_color(color);
}

bool Gfx::is_cap_enabled(int cap) const
{
    // The range test comes first so that a bad index never reads the array; such a value counts as
    // disabled.
    return cap >= 0 && cap < RenderCap_Count && caps[cap];
}

void Gfx::note_cap_state(int cap, bool enabled)
{
    // Values out of range are ignored without a log line, unlike in enable_cap and disable_cap.
    if (cap >= 0 && cap < RenderCap_Count)
        caps[cap] = enabled;
}

void Gfx::enable_cap(int cap)
{
    // RenderCap_Count is itself out of range, since valid indices run from 0 to 5.
    if (cap < 0 || cap >= RenderCap_Count)
    {
        log_message(LogLevel_Error, "Unrecognized cap to convert to GLenum");
        return;
    }
    if (caps[cap])
        return;
    caps[cap] = true;
    apply_cap(cap, true);
}

void Gfx::disable_cap(int cap)
{
    if (cap < 0 || cap >= RenderCap_Count)
    {
        log_message(LogLevel_Error, "Unrecognized cap to convert to GLenum");
        return;
    }
    if (!caps[cap])
        return;
    caps[cap] = false;
    apply_cap(cap, false);
}

void Gfx::set_blend_func(int source, int destination)
{
    if (source == blend_source && destination == blend_destination)
        return;
    // The pair is recorded before it is checked, so repeating the same bad pair logs one error and
    // not one per call.
    blend_source = source;
    blend_destination = destination;
    // The range test relies on the BlendFactor values running from 0 to 10 without gaps; a new
    // factor has to keep that and extend the upper bound.
    bool source_valid = source >= BlendFactor_Zero && source <= BlendFactor_SrcAlphaSaturate;
    bool destination_valid = destination >= BlendFactor_Zero && destination <= BlendFactor_SrcAlphaSaturate;
    if (!source_valid || !destination_valid)
    {
        log_message(LogLevel_Error, "Unrecognized blend to convert to GLenum");
        return;
    }
    apply_blend_func(source, destination);
}

void Gfx::set_blend_mode(int mode)
{
    if (mode == blend_mode)
        return;
    blend_mode = mode;
    // The cap and factor setters filter again by their own caches: going from alpha to additive
    // leaves blending on and sends only the new factors.
    switch (mode)
    {
    case BlendMode_Alpha:
        enable_cap(RenderCap_Blend);
        set_blend_func(BlendFactor_SrcAlpha, BlendFactor_OneMinusSrcAlpha);
        break;
    case BlendMode_Additive:
        enable_cap(RenderCap_Blend);
        set_blend_func(BlendFactor_SrcAlpha, BlendFactor_One);
        break;
    case BlendMode_InverseDestAlpha:
        enable_cap(RenderCap_Blend);
        set_blend_func(BlendFactor_OneMinusDstAlpha, BlendFactor_OneMinusSrcAlpha);
        break;
    default:
        // BlendMode_None and unknown modes switch blending off but keep the cached factors, so
        // returning to the previous mode needs only the capability.
        disable_cap(RenderCap_Blend);
        break;
    }
}

bool Gfx::save_screenshot(const std::string&, int, int, const Rectangle<float>*)
{
    // A device that does not override this reports failure and writes no file.
    return false;
}

ovImage* Gfx::grab_screen_image(int, int)
{
    // Callers must handle null, which is also the answer of a device without its own capture.
    return nullptr;
}
} // namespace Orvane
