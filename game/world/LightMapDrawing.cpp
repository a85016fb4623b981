/*
 * Builds a light map by adding lights onto an ambient level, then multiplies it over the scene. A
 * frame runs begin_light_map, draw_light for each light, end_light_map and, once the scene is
 * drawn, apply_light_map. With a render target the lights go straight into the map texture.
 * Without one they are drawn in a corner of the back buffer and copied out, after which the buffer
 * is cleared, so the map has to be finished before the scene is begun. Begin and end must get the
 * same map and target.
 */
#include "game/world/LightMapDrawing.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Light2d.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"

#include <GL/glew.h>

namespace Murkhollow
{
namespace
{
constexpr int LIGHT_MAP_SIZE = 512;

void add_quad_indices(Orvane::Mesh* mesh, int first)
{
    mesh->get_indices().add_quad(static_cast<uint32_t>(first));
    mesh->use_indices = true;
}

int map_side(Orvane::Texture* map, bool width)
{
    const int side = texture_side(map, width);
    // A texture without a known size, null included, counts as 512 on each side, so viewport and
    // copy sizes stay positive.
    return side > 0 ? side : LIGHT_MAP_SIZE;
}
} // namespace

Orvane::Mesh* make_textured_mesh(Orvane::Shader* shader)
{
    if (Orvane::Gfx::instance == nullptr)
        return nullptr;
    Orvane::Mesh* mesh = Orvane::Gfx::instance->create_mesh();
    mesh->set_primitive_type(Orvane::PrimitiveType_TriangleList);
    mesh->vertex_data.add_component(Orvane::VertexComponent_Position2D, Orvane::VertexFormat_Default, true);
    mesh->vertex_data.add_component(Orvane::VertexComponent_Color, Orvane::VertexFormat_Default, true);
    mesh->vertex_data.add_component(Orvane::VertexComponent_TexCoord, Orvane::VertexFormat_Default, true);
    auto* material = new Orvane::Material();
    material->set_shader(shader, false);
    mesh->set_material(material, true);
    return mesh;
}

void add_mesh_quad(Orvane::Mesh* mesh, const Orvane::Vector2<float>& top_left, const Orvane::Vector2<float>& extent,
                   const Orvane::Rectangle<float>& uv, const Orvane::Color& color)
{
    // Corners run top left, top right, bottom left, bottom right; us and vs below must keep that
    // order.
    const Orvane::Vector2<float> corners[4] = {top_left, top_left + Orvane::Vector2<float>(extent.x, 0.0f),
                                               top_left + Orvane::Vector2<float>(0.0f, extent.y), top_left + extent};
    // Here uv holds edges, not a size: width is the right u and height the bottom v. Passing (0,
    // 1, 1, 0) therefore flips the picture vertically.
    const float us[4] = {uv.x, uv.width, uv.x, uv.width};
    const float vs[4] = {uv.y, uv.y, uv.height, uv.height};
    const int first = mesh->vertex_data.add_quad(corners, us, vs, color);
    // When no quad was added, no indices may be added either, or they would point at vertices that
    // do not exist.
    if (first < 0)
        return;
    add_quad_indices(mesh, first);
}

int texture_side(Orvane::Texture* texture, bool width)
{
    auto* sized = dynamic_cast<Orvane::Texture2D*>(texture);
    if (sized == nullptr)
        return 0;
    return width ? sized->get_width() : sized->get_height();
}

Orvane::Texture* make_light_map_texture(const char* texture_name)
{
    if (Orvane::Gfx::instance == nullptr)
        return nullptr;
    Orvane::Texture2D* texture = Orvane::Gfx::instance->create_texture();
    texture->create(LIGHT_MAP_SIZE, LIGHT_MAP_SIZE, true);
    texture->name = texture_name;
    return texture;
}

Orvane::RenderTarget* make_light_map_target(Orvane::Texture* map)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // Null tells the caller to go without a target, which selects the back buffer path in
    // begin_light_map and end_light_map.
    if (gfx == nullptr || map == nullptr || map->get_handle() == 0)
        return nullptr;
    Orvane::RenderTarget* target = gfx->create_render_target();
    if (target == nullptr)
        return nullptr;
    if (!target->create(map_side(map, true), map_side(map, false)))
    {
        delete target;
        return nullptr;
    }
    target->set_texture(map);
    // A driver may have the extension and still refuse this texture as a colour buffer: then the copy it is.
    const Orvane::Viewport viewport = gfx->get_viewport();
    target->bind();
    const bool complete = glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
    target->unbind();
    // Binding the target can change the driver's viewport behind the device's cache, so the cache
    // is dropped before the saved viewport is set again.
    gfx->invalidate_viewport_cache();
    gfx->set_viewport(viewport);
    if (!complete)
    {
        delete target;
        return nullptr;
    }
    return target;
}

void begin_light_map(float ambient, Orvane::Texture* map, Orvane::RenderTarget* target)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return;
    const int map_width = map_side(map, true);
    const int map_height = map_side(map, false);
    // Ambient is the floor the lights add to: at 0.3, a spot no light reaches keeps 30% of its
    // colour when the map is applied.
    gfx->set_clear_color(Orvane::Color(ambient, ambient, ambient, 0.0f));
    if (target != nullptr)
    {
        // Clears only the map's own pixels.
        target->bind();
        // The same driver viewport as the back buffer's corner below, with the device's cache told of it.
        gfx->set_viewport(Orvane::Viewport(0, gfx->get_back_buffer_height() - map_height, map_width, map_height));
    }
    else
    {
        // The viewport counts y from the top: with a back buffer 720 high and a map of 512, y is
        // 208, which is the bottom left corner. That is where the copy in end_light_map reads
        // from.
        gfx->set_viewport(Orvane::Viewport(0, gfx->get_back_buffer_height() - map_height, map_width, map_height));
        gfx->clear_color_and_depth();
    }
    gfx->disable_cap(Orvane::RenderCap_Texture2D);
    gfx->enable_cap(Orvane::RenderCap_Blend);
    // Each light adds its colour scaled by its alpha, so overlapping lights sum up: 0.5 at alpha
    // 0.5 over an ambient of 0.2 gives 0.45.
    gfx->set_blend_func(Orvane::BlendFactor_SrcAlpha, Orvane::BlendFactor_One);
}

void draw_light(Orvane::Mesh* mesh, Orvane::Light2d* light)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    Orvane::Camera2d* camera = gfx != nullptr ? gfx->current_camera : nullptr;
    if (mesh == nullptr || light == nullptr || camera == nullptr)
        return;
    mesh->projection = Orvane::Matrix::create_screen_orthographic();
    mesh->model = camera->get_view_matrix();
    // One mesh can serve light after light, because its geometry is rebuilt here and drawn before
    // returning.
    mesh->clear_vertices();
    mesh->clear_indices();
    mesh->get_material()->set_texture(0, light->get_texture());
    // The quad is square and only the x scale counts: radius 100 at scale 1.5 gives a side of 300.
    const float side = 2.0f * light->get_scale().x * light->radius;
    Orvane::Vector2<float> top_left = light->position;
    // The origin acts as a switch: any non-zero component centres the quad on the position, while
    // (0, 0) makes the position its top left corner. The origin's actual value is not used.
    if (light->origin.x != 0.0f || light->origin.y != 0.0f)
        top_left -= Orvane::Vector2<float>(side * 0.5f, side * 0.5f);
    const Orvane::Rectangle<float> source = light->get_source_rectangle();
    const float texture_w = static_cast<float>(texture_side(light->get_texture(), true));
    const float texture_h = static_cast<float>(texture_side(light->get_texture(), false));
    Orvane::Rectangle<float> uv(0.0f, 0.0f, 1.0f, 1.0f);
    // Turns the pixel rectangle into texture edges: 64 pixels from x = 64 in a texture 256 wide
    // become u 0.25 to 0.5. With an unknown texture size the division is skipped and the whole
    // texture is used.
    if (texture_w > 0.0f && texture_h > 0.0f)
        uv = Orvane::Rectangle<float>(source.x / texture_w, source.y / texture_h, (source.x + source.width) / texture_w,
                                      (source.y + source.height) / texture_h);
    add_mesh_quad(mesh, top_left, Orvane::Vector2<float>(side, side), uv, light->color);
    mesh->draw();
}

void end_light_map(Orvane::Texture* map, Orvane::RenderTarget* target, const Orvane::Color& clear_to)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return;
    if (target != nullptr)
    {
        target->unbind();
        // The target had its own viewport, so the cached one is dropped before the back buffer's
        // is set.
        gfx->invalidate_viewport_cache();
        gfx->set_aspect_viewport();
        // The back buffer was never drawn on: it still holds the frame's own clear.
        gfx->set_clear_color(clear_to);
        gfx->set_blend_func(Orvane::BlendFactor_SrcAlpha, Orvane::BlendFactor_OneMinusSrcAlpha);
        return;
    }
    gfx->set_aspect_viewport();
    // Only a real texture has anything to copy into; the headless device has none.
    const unsigned handle = map != nullptr ? map->get_handle() : 0;
    if (handle != 0)
    {
        glBindTexture(GL_TEXTURE_2D, handle);
        // Must come before the clear below, which wipes the lights off the back buffer so that the
        // scene starts on a clean one.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, map_side(map, true), map_side(map, false));
    }
    gfx->set_clear_color(clear_to);
    gfx->clear_color_and_depth();
    gfx->set_blend_func(Orvane::BlendFactor_SrcAlpha, Orvane::BlendFactor_OneMinusSrcAlpha);
}

void apply_light_map(Orvane::Mesh* mesh, Orvane::Texture* map)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Camera2d* camera = gfx != nullptr ? gfx->current_camera : nullptr;
    if (batch == nullptr || camera == nullptr || mesh == nullptr)
        return;
    // The batch is ended before the blend state changes and begun again at the end, so a caller
    // needs one open. It comes back with alpha blending and the camera's view matrix, whatever it
    // was begun with.
    batch->end(0.0f);
    gfx->enable_cap(Orvane::RenderCap_Blend);
    // The result is the map's colour times what is on screen: a pixel of 0.8 under a map value of
    // 0.5 becomes 0.4, and a map value of 1 leaves it unchanged.
    gfx->set_blend_func(Orvane::BlendFactor_DstColor, Orvane::BlendFactor_Zero);

    const Orvane::Viewport viewport = gfx->get_viewport();
    const float width = static_cast<float>(viewport.width);
    const float height = static_cast<float>(viewport.height);
    mesh->clear_vertices();
    mesh->clear_indices();
    mesh->get_material()->set_texture(0, map);
    // The copied texture is upside down: its first row is the bottom of the back buffer.
    add_mesh_quad(mesh, Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Vector2<float>(width, height),
                  Orvane::Rectangle<float>(0.0f, 1.0f, 1.0f, 0.0f), Orvane::Color(255, 255, 255, 255));
    // With top 0 and bottom at the height, y grows downward and one unit is one viewport pixel.
    // The identity model keeps the camera out, so the quad covers the viewport wherever the camera
    // looks.
    mesh->projection = Orvane::Matrix::create_orthographic_off_center(0.0f, width, height, 0.0f, -1.0f, 1.0f);
    mesh->model = Orvane::Matrix();
    mesh->draw();

    gfx->set_blend_func(Orvane::BlendFactor_SrcAlpha, Orvane::BlendFactor_OneMinusSrcAlpha);
    batch->begin_with_matrix(Orvane::BlendMode_Alpha, camera->get_view_matrix());
}
} // namespace Murkhollow
