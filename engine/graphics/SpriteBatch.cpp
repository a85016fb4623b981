/*
 * Collects sprites, particle emitters and meshes into groups and hands them to the graphics device
 * sorted. A begin method opens a group with its matrices, blend and sort mode, the draw methods
 * queue items into the current group, and end flushes and closes it. Groups nest like a stack in
 * open_groups, and closed ones wait in group_pool for reuse. In immediate mode the states are set
 * on opening and each draw call flushes at once.
 */
#include "engine/graphics/SpriteBatch.h"

#include "engine/graphics/ParticleEmitter.h"

#include "engine/core/ResourceManager.h"

#include "engine/graphics/Gfx.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/SpriteBatchItem.h"

namespace Orvane
{
SpriteBatch* SpriteBatch::instance = nullptr;

SpriteBatch::SpriteBatch()
{
    // The first batch created becomes the shared instance; later ones leave it alone.
    if (instance == nullptr)
        instance = this;
    group_pool.push_back(new SpriteBatchGroup());
}

SpriteBatch::~SpriteBatch()
{
    // A group sits in either the pool or the open list, never both, because each move clears the
    // slot it came from. That is why deleting both lists frees each group once.
    for (SpriteBatchGroup*& group : group_pool)
    {
        delete group;
        group = nullptr;
    }
    // Groups still open at shut-down belong to the batch as much as pooled ones.
    for (SpriteBatchGroup*& group : open_groups)
    {
        delete group;
        group = nullptr;
    }
    current_group = nullptr;
    if (instance == this)
        instance = nullptr;
}

Matrix SpriteBatch::viewport_projection()
{
    if (Gfx::instance == nullptr)
        return Matrix();
    Viewport viewport = Gfx::instance->get_viewport();
    // One unit is one viewport pixel: at 800 by 600 the bounds passed are 0, 800, 600 and 0.
    // Without a graphics device a default matrix is returned.
    return Matrix::create_orthographic_off_center(0.0f, static_cast<float>(viewport.width),
                                                  static_cast<float>(viewport.height), 0.0f, -1.0f, 1.0f);
}

int SpriteBatch::get_open_group_count() const
{
    // Closed groups leave null slots behind, so the size of the list is not the number of open
    // groups.
    int open = 0;
    for (SpriteBatchGroup* group : open_groups)
        if (group != nullptr)
            open++;
    return open;
}

void SpriteBatch::take_group()
{
    SpriteBatchGroup* group = nullptr;
    for (SpriteBatchGroup*& entry : group_pool)
    {
        if (entry != nullptr)
        {
            group = entry;
            // The slot is emptied, not erased, and takes a group back later. The lists therefore
            // stop growing once the deepest nesting has been reached.
            entry = nullptr;
            break;
        }
    }
    if (group == nullptr)
        group = new SpriteBatchGroup();
    // A group pooled by reset_groups may still count old items; they are dropped here.
    group->item_count = 0;
    bool placed = false;
    // Only the topmost group is ever closed singly, so empty slots lie above the open ones and the
    // first of them is the new top: A, B, null becomes A, B, C.
    for (SpriteBatchGroup*& entry : open_groups)
    {
        if (entry == nullptr)
        {
            entry = group;
            placed = true;
            break;
        }
    }
    if (!placed)
        open_groups.push_back(group);
    current_group = group;
}

// Closes the topmost group and makes the one below it current. False means that nothing was open
// or that the group still holds items; in the second case it stays open and current.
bool SpriteBatch::pop_group()
{
    int top = static_cast<int>(open_groups.size()) - 1;
    while (top >= 0 && open_groups[top] == nullptr)
        top--;
    if (top < 0)
    {
        current_group = nullptr;
        return false;
    }
    SpriteBatchGroup* group = open_groups[top];
    if (group->item_count != 0)
        return false;
    bool pooled = false;
    for (SpriteBatchGroup*& entry : group_pool)
    {
        if (entry == nullptr)
        {
            entry = group;
            pooled = true;
            break;
        }
    }
    if (!pooled)
        group_pool.push_back(group);
    open_groups[top] = nullptr;
    current_group = nullptr;
    // The next open group down becomes current again, so drawing goes on in the outer group after
    // a nested one ends. With none left, current_group stays null.
    for (int i = top - 1; i >= 0; i--)
    {
        if (open_groups[i] != nullptr)
        {
            current_group = open_groups[i];
            break;
        }
    }
    return true;
}

void SpriteBatch::open_group(int blend_mode, int sort_mode, const Matrix& transform)
{
    take_group();
    current_group->projection = viewport_projection();
    current_group->transform = transform;
    current_group->blend_mode = blend_mode;
    current_group->sort_mode = sort_mode;
    // Items of an immediate group are drawn as they come, so its states must be in place before
    // the first one. Other groups get theirs in end_group.
    if (sort_mode == SpriteSortMode_Immediate)
        apply_states();
}

void SpriteBatch::begin()
{
    open_group(BlendMode_Alpha, SpriteSortMode_DepthAscending, Matrix());
}

void SpriteBatch::begin_at(int blend_mode, const Vector2<float>& position, const Vector2<float>& scale)
{
    // The z scale of 1 and z offset of 0 leave depth alone, so placing a group does not disturb
    // its sorting.
    Matrix transform = Matrix::product(Matrix::create_scale(scale.x, scale.y, 1.0f),
                                       Matrix::create_translation(position.x, position.y, 0.0f));
    open_group(blend_mode, SpriteSortMode_DepthAscending, transform);
}

void SpriteBatch::begin_with_matrix(int blend_mode, const Matrix& transform)
{
    open_group(blend_mode, SpriteSortMode_DepthAscending, transform);
}

void SpriteBatch::begin_sorted(int blend_mode, int sort_mode, const Matrix& transform)
{
    open_group(blend_mode, sort_mode, transform);
}

// Called at the end of each draw method, even when nothing was queued. current_group must be set,
// which the draw methods ensure by taking a group when none is open.
void SpriteBatch::after_queue()
{
    if (current_group->sort_mode == SpriteSortMode_Immediate)
        flush(0.0f);
}

void SpriteBatch::draw(Texture* texture, const Rectangle<float>& destination, const Rectangle<float>& source,
                       const Rectangle<float>& texture_coordinates, const Color& color, float rotation,
                       const Vector2<float>& origin, const Vector2<float>& scale, int flip, float depth)
{
    if (current_group == nullptr)
        take_group();
    // Fully transparent quads are not queued, which saves sorting and drawing something invisible.
    if (color.a > 0)
    {
        SpriteBatchItem* item = current_group->new_item();
        item->texture = texture;
        item->destination = destination;
        item->source = source;
        item->texture_coordinates = texture_coordinates;
        item->color = color;
        item->rotation = rotation;
        item->origin = origin;
        item->scale = scale;
        item->flip = flip;
        item->depth = depth;
        // The blend mode is copied from the group at queue time, while draw_particles takes its
        // own as an argument.
        item->blend_mode = current_group->blend_mode;
        item->kind = SpriteBatchItem_Quad;
    }
    after_queue();
}

void SpriteBatch::draw_at(Texture* texture, const Vector2<float>& position, const Rectangle<float>& source,
                          const Rectangle<float>& texture_coordinates, const Color& color, float rotation,
                          const Vector2<float>& origin, const Vector2<float>& scale, int flip, float depth)
{
    // The destination takes its size from the source: a 32 by 48 source at (100, 50) gives the
    // rectangle (100, 50, 32, 48). scale is passed on separately.
    draw(texture, Rectangle<float>(position.x, position.y, source.width, source.height), source, texture_coordinates,
         color, rotation, origin, scale, flip, depth);
}

void SpriteBatch::draw_particles(ParticleEmitter* emitter, const Rectangle<float>& source,
                                 const Rectangle<float>& texture_coordinates, const Vector2<float>& origin, int flip,
                                 float depth, int blend_mode)
{
    if (current_group == nullptr)
        take_group();
    if (emitter != nullptr)
    {
        SpriteBatchItem* item = current_group->new_item();
        item->texture = emitter->get_texture();
        item->source = source;
        item->texture_coordinates = texture_coordinates;
        item->origin = origin;
        item->flip = flip;
        item->depth = depth;
        item->blend_mode = blend_mode;
        item->kind = SpriteBatchItem_Particles;
        // The item keeps a pointer to the emitter, which must therefore live until the group is
        // flushed.
        item->emitter = emitter;
    }
    after_queue();
}

void SpriteBatch::draw_mesh(Mesh* mesh, float depth, const Matrix& transform)
{
    if (current_group == nullptr)
        take_group();
    if (mesh != nullptr)
    {
        SpriteBatchItem* item = current_group->new_item();
        item->texture = nullptr;
        item->depth = depth;
        item->blend_mode = current_group->blend_mode;
        item->kind = SpriteBatchItem_Mesh;
        item->mesh = mesh;
        // The matrices are stored on the mesh, not on the item. Queueing the same mesh again
        // before the flush replaces its earlier transform.
        mesh->projection = viewport_projection();
        mesh->model = transform;
    }
    after_queue();
}

void SpriteBatch::end(float threshold)
{
    end_group(threshold);
}

// Flushes and closes the current group. The result is that of pop_group, so false tells the caller
// that no group was open or that the flush left items behind.
bool SpriteBatch::end_group(float threshold)
{
    if (current_group == nullptr)
        return false;
    if (current_group->sort_mode != SpriteSortMode_Immediate)
    {
        // States are set just before drawing, since a nested group may have changed them after
        // this one was opened. Immediate groups skip both steps, having drawn their items already.
        apply_states();
        flush(threshold);
    }
    return pop_group();
}

void SpriteBatch::end_all()
{
    // A group left holding items of depth 0 or below stays open and stops the loop; reset_groups takes it back.
    while (current_group != nullptr && end_group(0.0f))
    {
    }
}

void SpriteBatch::flush(float threshold)
{
    if (current_group == nullptr)
        return;
    // Sorting comes before the group's flush, which hands the items out in their final order.
    current_group->sort();
    // The shader is looked up only when a group makes its mesh; the mesh's material keeps it from then on.
    current_group->flush(threshold, current_group->mesh == nullptr ? find_shader() : nullptr);
}

void SpriteBatch::apply_states()
{
    if (current_group == nullptr || Gfx::instance == nullptr)
        return;
    Gfx::instance->set_blend_mode(current_group->blend_mode);
    Gfx::instance->disable_cap(RenderCap_AlphaTest);
    Gfx::instance->disable_cap(RenderCap_StencilTest);
    // With the depth test off, drawing order decides which sprite covers another, so depth acts
    // through the group's sorting.
    Gfx::instance->disable_cap(RenderCap_DepthTest);
}

// Moves every open group to the pool without drawing it. Items still queued are abandoned, as
// take_group sets the count to 0 on reuse.
void SpriteBatch::reset_groups()
{
    for (SpriteBatchGroup*& entry : open_groups)
    {
        if (entry == nullptr)
            continue;
        bool pooled = false;
        for (SpriteBatchGroup*& slot : group_pool)
        {
            if (slot == nullptr)
            {
                slot = entry;
                pooled = true;
                break;
            }
        }
        if (!pooled)
            group_pool.push_back(entry);
        entry = nullptr;
    }
    current_group = nullptr;
}

Shader* SpriteBatch::find_shader()
{
    // A shader set on the batch takes precedence over the standard one. The result is null when
    // neither it nor a resource manager exists.
    if (sprite_shader != nullptr)
        return sprite_shader;
    if (ResourceManager::instance != nullptr)
        return ResourceManager::instance->get_shader("base_sprite");
    return nullptr;
}
} // namespace Orvane
