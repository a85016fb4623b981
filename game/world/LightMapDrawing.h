#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

namespace Orvane
{
class Light2d;
class Mesh;
class RenderTarget;
class Shader;
class Texture;
} // namespace Orvane

namespace Murkhollow
{
// The steps shared by every light map of the game (the floor's, the campfire's, the menus' background): lights are
// drawn additively over a grey ambient straight into a texture through a render target, and that texture is later
// multiplied over the scene. Where the driver has no framebuffer objects they are drawn into the back buffer's
// lower-left corner instead and copied into the texture. Nothing is drawn without a graphics device.

// A textured, coloured triangle-list mesh drawn with `shader` (not owned); the caller releases the mesh.
Orvane::Mesh* make_textured_mesh(Orvane::Shader* shader);
// Four vertices: top-left, top-right, bottom-left, bottom-right; uv holds u_left, v_top, u_right, v_bottom.
void add_mesh_quad(Orvane::Mesh* mesh, const Orvane::Vector2<float>& top_left, const Orvane::Vector2<float>& extent,
                   const Orvane::Rectangle<float>& uv, const Orvane::Color& color);
// The texture's width (or height) in pixels; 0 when it has no size.
int texture_side(Orvane::Texture* texture, bool width);
// A 512 x 512 texture to copy a light map into, or null without a graphics device; the caller deletes it.
Orvane::Texture* make_light_map_texture(const char* texture_name);

// A render target drawing into `map`, or null where the device has no framebuffer objects (or none that takes
// `map`): the light map is then drawn on the back buffer and copied. The caller deletes it before `map`.
Orvane::RenderTarget* make_light_map_target(Orvane::Texture* map);

// Clears the map (through `target`, or the back buffer's corner without one) to `ambient` (grey fractions,
// alpha 0) and sets additive blending.
void begin_light_map(float ambient, Orvane::Texture* map, Orvane::RenderTarget* target);
// One light as a square of its radius around its position, through the current camera's view.
void draw_light(Orvane::Mesh* mesh, Orvane::Light2d* light);
// Draws go to the back buffer again with its viewport and the usual blending, and `clear_to` becomes the clear
// colour. Without a target the corner is first copied into `map` and the back buffer cleared to `clear_to`.
void end_light_map(Orvane::Texture* map, Orvane::RenderTarget* target, const Orvane::Color& clear_to);
// Ends the open sprite-batch group, multiplies `map` over the whole viewport and opens a new group with the
// current camera's view.
void apply_light_map(Orvane::Mesh* mesh, Orvane::Texture* map);
} // namespace Murkhollow
