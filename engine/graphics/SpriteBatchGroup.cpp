/*
 * Queues draw records for one batch scope, puts them in order and turns runs of them into indexed
 * mesh draws. A caller takes records from new_item, fills them in, then calls sort and flush.
 * Flush relies on the order sort leaves, because it walks from the back and stops at the first
 * item that is not deep enough. On the way it gathers quads and particles in one shared mesh,
 * which it draws and empties whenever the next item needs other state. item_count marks the end of
 * the live records; those past it wait for reuse.
 */
#include "engine/graphics/SpriteBatchGroup.h"

#include "engine/core/Object2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/ParticleEmitter.h"
#include "engine/graphics/SpriteBatchItem.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Orvane
{
SpriteBatchGroup::SpriteBatchGroup() = default;

SpriteBatchGroup::~SpriteBatchGroup()
{
    // Places that were never used hold null, which delete accepts.
    for (SpriteBatchItem* item : items)
        delete item;
    items.clear();
    if (mesh != nullptr)
        mesh->release();
    mesh = nullptr;
}

SpriteBatchItem* SpriteBatchGroup::new_item()
{
    if (item_count >= static_cast<int>(items.size()))
        items.resize(items.size() + 10, nullptr);
    // A reference to the slot, so that a record made here is stored in the list and found again
    // next time.
    SpriteBatchItem*& item = items[item_count];
    if (item == nullptr)
        item = new SpriteBatchItem();
    item->order = item_count;
    item_count++;
    return item;
}

namespace
{
// Sorts by `key_before` and keeps equal keys in their queueing order when drawn: the flush draws from the back, so
// among equal keys the first queued goes last. A queue already in that order costs one pass, and one queued in
// queueing order (the common case of equal depths) two: it only needs turning round.
template <typename KeyBefore>
void sort_for_drawing(std::vector<SpriteBatchItem*>::iterator first, std::vector<SpriteBatchItem*>::iterator last,
                      KeyBefore key_before)
{
    const auto before = [&](const SpriteBatchItem* a, const SpriteBatchItem* b)
    { return key_before(a, b) || (!key_before(b, a) && a->order > b->order); };
    // Depths 1, 5, 1 queued in that order become 1 (third), 1 (first), 5. Drawn from the back,
    // that gives 5, then the first queued 1, then the third.
    if (std::is_sorted(first, last, before))
        return;
    if (std::is_sorted(first, last, [&](const SpriteBatchItem* a, const SpriteBatchItem* b) { return before(b, a); }))
    {
        std::reverse(first, last);
        return;
    }
    std::sort(first, last, before);
}
} // namespace

void SpriteBatchGroup::sort()
{
    auto first = items.begin();
    // Only the live part is sorted. Slots past item_count may be null, and the comparisons would
    // dereference them.
    auto last = items.begin() + item_count;
    switch (sort_mode)
    {
    case SpriteSortMode_DepthAscending:
        sort_for_drawing(first, last,
                         [](const SpriteBatchItem* a, const SpriteBatchItem* b) { return a->depth < b->depth; });
        break;
    case SpriteSortMode_DepthDescending:
        sort_for_drawing(first, last,
                         [](const SpriteBatchItem* a, const SpriteBatchItem* b) { return a->depth > b->depth; });
        break;
    case SpriteSortMode_Texture:
        // std::less gives a total order for pointers to unrelated objects, which a plain < does
        // not promise and std::sort needs.
        sort_for_drawing(first, last,
                         [](const SpriteBatchItem* a, const SpriteBatchItem* b)
                         { return std::less<const Texture*>()(a->texture, b->texture); });
        break;
    default:
        break;
    }
}

void SpriteBatchGroup::create_mesh(Shader* shader)
{
    // Without a device the mesh stays null, and flush checks for that.
    if (Gfx::instance == nullptr)
        return;
    mesh = Gfx::instance->create_mesh();
    mesh->set_primitive_type(PrimitiveType_TriangleList);
    // Texture coordinates are left out here because flush adds or removes that component as
    // textured and untextured runs alternate.
    mesh->vertex_data.add_component(VertexComponent_Position2D);
    mesh->vertex_data.add_component(VertexComponent_Color);
    Material* material = new Material();
    material->set_shader(shader, false);
    mesh->set_material(material, true);
}

void SpriteBatchGroup::draw_and_restart()
{
    // Draws with the texture and blend mode in force now, so flush must call this before it
    // changes either. Clearing afterwards makes the next run start again at vertex 0.
    mesh->draw();
    mesh->clear_indices();
    mesh->clear_vertices();
}

void SpriteBatchGroup::flush(float threshold, Shader* shader)
{
    if (mesh == nullptr)
        create_mesh(shader);
    if (mesh == nullptr)
    {
        // No device to draw with: what would have been drawn is dropped so the queue cannot grow without end.
        while (item_count > 0 && threshold < items[item_count - 1]->depth)
            item_count--;
        return;
    }
    mesh->clear_indices();
    mesh->clear_vertices();
    // Set on every flush, as the mesh outlives a scope and would otherwise keep the matrices of an
    // earlier one.
    mesh->projection = projection;
    mesh->model = transform;

    Material* material = mesh->get_material();
    Texture* previous_texture = nullptr;
    float previous_depth = -1.0f;
    int previous_blend = 0;
    int previous_kind = SpriteBatchItem_Quad;
    Gfx* gfx = Gfx::instance;

    for (int i = item_count - 1; i >= 0; i--)
    {
        SpriteBatchItem& item = *items[i];
        // With DepthAscending the items nearer the front are no deeper than this one, so nothing
        // after the break would have passed the threshold.
        if (threshold >= item.depth)
            break;
        item_count--;
        if (item.blend_mode != previous_blend || item.kind != previous_kind)
            draw_and_restart();
        if (item.kind != SpriteBatchItem_Mesh && (item.texture != previous_texture || item.depth != previous_depth))
        {
            // The pending quads still belong to the old texture and vertex layout, so they are
            // drawn before both change.
            draw_and_restart();
            if (item.texture != nullptr)
                mesh->vertex_data.add_component(VertexComponent_TexCoord);
            else
                mesh->vertex_data.remove_component(VertexComponent_TexCoord);
            material->set_texture(0, item.texture);
        }
        previous_kind = item.kind;
        previous_depth = item.depth;

        if (item.kind == SpriteBatchItem_Mesh)
        {
            add_mesh(item);
            continue;
        }
        previous_texture = item.texture;
        previous_blend = item.blend_mode;
        if (gfx != nullptr)
            gfx->set_blend_mode(item.blend_mode);
        if (item.kind == SpriteBatchItem_Particles)
            add_particles(item);
        else
            add_quad(item);
    }
    draw_and_restart();
}

void SpriteBatchGroup::add_mesh(SpriteBatchItem& item)
{
    // The mesh keeps the blend mode left by earlier items or by apply_states.
    if (item.mesh != nullptr)
        item.mesh->draw();
    item.mesh = nullptr;
}

void SpriteBatchGroup::add_particles(SpriteBatchItem& item)
{
    if (item.emitter != nullptr)
    {
        // A working copy, changed for each particle, so the queued record keeps its own origin,
        // flip and colour for the next one.
        SpriteBatchItem quad = item;
        quad.kind = SpriteBatchItem_Quad;
        quad.rotation = 0.0f;
        const ParticleEmitter& emitter = *item.emitter;
        // The smaller of the two counts keeps the index inside the vector when it holds fewer
        // particles than the emitter's maximum.
        int count = std::min<int>(emitter.max_particles, static_cast<int>(emitter.particles.size()));
        for (int p = 0; p < count; p++)
        {
            const Particle& particle = emitter.particles[p];
            if (particle.dead)
                continue;
            quad.destination =
                Rectangle<float>(particle.position.x, particle.position.y, item.source.width, item.source.height);
            // A scale of exactly 0 means "not scaled": the item's own size, and no origin shift (origin x 0).
            const bool unscaled = particle.scale == 0.0f;
            quad.scale = unscaled ? Vector2<float>(1.0f, 1.0f) : Vector2<float>(particle.scale, particle.scale);
            quad.origin = unscaled ? Vector2<float>() : item.origin;
            quad.flip = unscaled ? 0 : item.flip;
            quad.color = particle.color;
            add_quad(quad);
        }
    }
    item.emitter = nullptr;
}

void SpriteBatchGroup::add_quad(const SpriteBatchItem& item)
{
    float x = item.destination.x;
    float y = item.destination.y;
    float w = item.destination.width;
    float h = item.destination.height;
    Vector2<float> origin = item.origin;
    const Vector2<float>& s = item.scale;
    if (item.texture != nullptr)
    {
        // A mirrored picture turns about the mirrored pivot, so the sprite stays where it stood.
        if (item.flip & Object2d::FLIP_X)
            origin.x = w - origin.x;
        if (item.flip & Object2d::FLIP_Y)
            origin.y = h - origin.y;
    }
    bool scaled = s.x != 1.0f || s.y != 1.0f;
    if (scaled)
    {
        w *= s.x;
        h *= s.y;
    }
    if (origin.x != 0.0f || origin.y != 0.0f)
    {
        // Moves the top-left corner so that the origin lands on the destination point. With x 100,
        // origin 8 and scale 2, x becomes 84 and the pivot below is 84 + 16 = 100 again.
        x -= origin.x * s.x;
        y -= origin.y * s.y;
    }
    Vector2<float> corners[4] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    if (item.rotation != 0.0f)
    {
        Vector2<float> pivot(x + origin.x * s.x, y + origin.y * s.y);
        float c = std::cos(item.rotation);
        float n = std::sin(item.rotation);
        for (Vector2<float>& corner : corners)
        {
            float dx = corner.x - pivot.x;
            float dy = corner.y - pivot.y;
            // With y pointing down, a positive angle turns clockwise on screen.
            corner = Vector2<float>(pivot.x + dx * c - dy * n, pivot.y + dx * n + dy * c);
        }
    }

    int first = -1;
    if (item.texture != nullptr)
    {
        const Rectangle<float>& uv = item.texture_coordinates; // left, top, right, bottom
        // Follows the order of corners: top left, top right, bottom left, bottom right. The width
        // and height fields hold the right and bottom coordinates.
        const float us[4] = {uv.x, uv.width, uv.x, uv.width};
        const float vs[4] = {uv.y, uv.y, uv.height, uv.height};
        first = mesh->vertex_data.add_quad(corners, us, vs, item.color);
    }
    else
    {
        first = mesh->vertex_data.add_quad(corners, nullptr, nullptr, item.color);
    }
    // Without a first vertex there is nothing for indices to point at, so none are added.
    if (first < 0)
        return;
    mesh->get_indices().add_quad(static_cast<uint32_t>(first));
    mesh->use_indices = true;
}
} // namespace Orvane
