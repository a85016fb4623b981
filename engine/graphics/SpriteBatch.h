#pragma once
#include "engine/core/Color.h"
#include "engine/core/Matrix.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class Mesh;
class ParticleEmitter;
class Shader;
class SpriteBatchGroup;
class Texture;

// Collects everything 2D drawn between a begin and an end (sprites, glyphs, solid quads and whole meshes), sorts
// it by depth or texture, and draws runs that share texture, depth, blend mode and kind as one indexed triangle
// list through a mesh with the "base_sprite" shader. Begin/end scopes nest, each with its own group of blend
// mode, sort mode and matrices. Groups, item records and meshes are reused, so a steady frame allocates nothing.
// One batch exists, SpriteBatch::instance, created by the engine root after the graphics device.
class SpriteBatch
{
public:
    static SpriteBatch* instance;

    SpriteBatch();
    virtual ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Draws what lies deeper than `threshold` (all positive depths with 0) and closes the group when nothing is
    // left in it; items at or above the threshold stay queued for a later end.
    virtual void end(float threshold = 0.0f);
    virtual void end_all();
    virtual void flush(float threshold);
    virtual void apply_states();

    // Blend alpha, sorted by depth, identity transform.
    void begin();
    // Transform scale(sx, sy, 1) x translation(x, y, 0).
    void begin_at(int blend_mode, const Vector2<float>& position, const Vector2<float>& scale);
    void begin_with_matrix(int blend_mode, const Matrix& transform);
    void begin_sorted(int blend_mode, int sort_mode, const Matrix& transform);

    // Nothing is queued for a colour with alpha 0 or less. `texture_coordinates` holds left u, top v, right u,
    // bottom v; `flip` 2 mirrors the origin horizontally and 4 vertically (textured items only).
    void draw(Texture* texture, const Rectangle<float>& destination, const Rectangle<float>& source,
              const Rectangle<float>& texture_coordinates, const Color& color, float rotation,
              const Vector2<float>& origin, const Vector2<float>& scale, int flip, float depth);
    // draw with the destination (position, source size).
    void draw_at(Texture* texture, const Vector2<float>& position, const Rectangle<float>& source,
                 const Rectangle<float>& texture_coordinates, const Color& color, float rotation,
                 const Vector2<float>& origin, const Vector2<float>& scale, int flip, float depth);
    // One item for every live particle of the emitter (not owned), each drawn unrotated at its position, sized by
    // the source times its scale and tinted with its colour.
    void draw_particles(ParticleEmitter* emitter, const Rectangle<float>& source,
                        const Rectangle<float>& texture_coordinates, const Vector2<float>& origin, int flip, float depth,
                        int blend_mode);
    // The mesh (not owned) is drawn in depth order with the batch's projection and `transform` as its model matrix.
    void draw_mesh(Mesh* mesh, float depth, const Matrix& transform);

    // Every open group goes back to the pool undrawn. Screens call it at the end of their draw.
    void reset_groups();
    // Orthographic projection over the device's current viewport in pixels, y down.
    static Matrix viewport_projection();

    // The shader new group meshes are given. When none was set, "base_sprite" is asked of the resource manager.
    void set_shader(Shader* shader) { sprite_shader = shader; }
    SpriteBatchGroup* get_current_group() const { return current_group; }
    int get_open_group_count() const;

private:
    void take_group();
    // end's work; answers whether the group was closed.
    bool end_group(float threshold);
    // False when the group still holds items and stays open.
    bool pop_group();
    void open_group(int blend_mode, int sort_mode, const Matrix& transform);
    void after_queue();
    Shader* find_shader();

    SpriteBatchGroup* current_group = nullptr;
    std::vector<SpriteBatchGroup*> group_pool;  // entries may be null
    std::vector<SpriteBatchGroup*> open_groups; // bottom first; popped entries are nulled
    Shader* sprite_shader = nullptr;
};
} // namespace Orvane
