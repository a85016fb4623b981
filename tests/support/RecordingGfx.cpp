/*
 * Replaces a graphics driver in tests by turning device work into data to assert on. State changes
 * become text in `calls`, in the order they reach the device, while a mesh from create_mesh keeps
 * a pointer back to its device and, when drawn, appends a decoded copy of its vertices, indices,
 * matrices and blend mode to `draws`. Because a mesh writes through that pointer, the device must
 * outlive the meshes it makes.
 */
#include "support/RecordingGfx.h"

#include "engine/core/StringUtils.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/graphics/PrimitiveVertexList.h"

#include <cstring>

using namespace Orvane;

RecordingGfx::RecordingGfx() = default;

void RecordingGfx::clear(int flags)
{
    calls.push_back(format_string("clear %i", flags));
}

void RecordingGfx::draw_vertex_arrays(PrimitiveVertexList** lists, int count)
{
    for (int i = 0; i < count; i++)
    {
        primitive_lists_drawn++;
        primitive_vertex_counts.push_back(lists[i]->vertex_count);
        // The list is used up as well as counted: one of 6 vertices records 6 and comes back with
        // 0, so drawing it again without refilling it records 0.
        lists[i]->vertex_count = 0;
        lists[i]->texture = nullptr;
    }
}

Mesh* RecordingGfx::create_mesh()
{
    return new RecordingMesh(this);
}

Texture2D* RecordingGfx::create_texture()
{
    return new FakeTexture();
}

bool RecordingGfx::create_window()
{
    calls.push_back(format_string("create_window %i %i %i", presentation->back_buffer_width,
                                  presentation->back_buffer_height, presentation->is_fullscreen ? 1 : 0));
    // The line logged above holds the size asked for. A positive window size then replaces it in
    // the presentation parameters, side by side; the default of -1 leaves that side as asked.
    if (window_width > 0)
        presentation->back_buffer_width = window_width;
    if (window_height > 0)
        presentation->back_buffer_height = window_height;
    return true;
}

void RecordingGfx::set_back_buffer(int width, int height)
{
    presentation->back_buffer_width = width;
    presentation->back_buffer_height = height;
}

int RecordingGfx::total_vertices() const
{
    int total = 0;
    for (const Draw& draw : draws)
        total += static_cast<int>(draw.vertices.size());
    return total;
}

void RecordingGfx::apply_viewport(int x, int y_from_bottom, int width, int height)
{
    calls.push_back(format_string("viewport %i %i %i %i", x, y_from_bottom, width, height));
}

void RecordingGfx::apply_clear_color(const Color& color)
{
    calls.push_back(format_string("clear_color %i %i %i %i", color.r, color.g, color.b, color.a));
}

void RecordingGfx::apply_cap(int cap, bool enabled)
{
    calls.push_back(format_string("cap %i %s", cap, enabled ? "on" : "off"));
}

void RecordingGfx::apply_blend_func(int source, int destination)
{
    calls.push_back(format_string("blend_func %i %i", source, destination));
}

void RecordingMesh::draw()
{
    // An empty mesh does not count as drawn, so meshes_drawn stays unchanged.
    if (vertex_data.get_count() == 0)
        return;
    owner->meshes_drawn++;
    if (!owner->record_draws)
        return;
    RecordingGfx::Draw record;
    record.textured = vertex_data.has_component(VertexComponent_TexCoord);
    record.texture = get_material() != nullptr ? get_material()->get_texture(0) : nullptr;
    record.blend_mode = owner->get_blend_mode();
    record.use_indices = use_indices;
    record.projection = projection;
    record.model = model;
    for (int i = 0; i < vertex_data.get_count(); i++)
    {
        // Offsets come from the mesh's own layout, so the order of its components does not matter.
        // The 8 bytes copied are two 4-byte floats.
        const uint8_t* vertex = vertex_data.get_vertex(i);
        RecordingGfx::Vertex out;
        if (vertex_data.has_component(VertexComponent_Position2D))
            std::memcpy(&out.position, vertex + vertex_data.get_component(VertexComponent_Position2D).offset, 8);
        if (record.textured)
            std::memcpy(&out.uv, vertex + vertex_data.get_component(VertexComponent_TexCoord).offset, 8);
        if (vertex_data.has_component(VertexComponent_Color))
        {
            const uint8_t* c = vertex + vertex_data.get_component(VertexComponent_Color).offset;
            out.color = Color(c[0], c[1], c[2], c[3]);
        }
        record.vertices.push_back(out);
    }
    for (int i = 0; i < get_indices().get_count(); i++)
        record.indices.push_back(get_indices().get_index(i));
    owner->draws.push_back(record);
}

FakeTexture::FakeTexture(int w, int h)
{
    width = w;
    height = h;
}

void FakeTexture::create(int w, int h, bool)
{
    // The first call fixes the size; later ones change nothing.
    if (created)
        return;
    width = w;
    height = h;
    created = true;
}
