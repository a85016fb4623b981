/*
 * Keeps an interleaved vertex buffer whose layout can change while it holds vertices. Components
 * are switched on and off in a table; each change works out new offsets and a new stride, and
 * relayout carries the stored vertices over before the table takes effect. Adding vertices grows
 * the storage when needed, and the setters then copy values into enabled components only. Clearing
 * drops the vertices but keeps the storage for the next fill. A pointer into the buffer holds only
 * until a call that grows it or changes its layout.
 */
#include "engine/graphics/sbVertexData.h"

#include "engine/core/LogManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Orvane
{
// Size in bytes. An unknown format gives 0, so its component takes no room in the vertex and
// writes to it copy nothing.
int vertex_format_size(int format)
{
    switch (format)
    {
    case VertexFormat_Float1:
        return 4;
    case VertexFormat_Float2:
        return 8;
    case VertexFormat_Float3:
        return 12;
    case VertexFormat_Float4:
        return 16;
    case VertexFormat_Color:
    case VertexFormat_Int:
        return 4;
    default:
        return 0;
    }
}

// Components not listed here, the 2D position and texture coordinates among them, get two floats.
int vertex_component_default_format(int component)
{
    switch (component)
    {
    case VertexComponent_Position:
    case VertexComponent_Normal:
        return VertexFormat_Float3;
    case VertexComponent_Color:
    case VertexComponent_SecondaryColor:
        return VertexFormat_Color;
    case 13:
        return VertexFormat_Int;
    default:
        return VertexFormat_Float2;
    }
}

uint32_t pack_color(const Color& color)
{
    // Red lands in the lowest byte, so little-endian memory holds r, g, b, a in that order. Color
    // (255, 128, 0, 255) packs to 0xff0080ff. The masks keep an out-of-range channel from spilling
    // into its neighbours.
    return static_cast<uint32_t>(color.r & 0xff) | static_cast<uint32_t>(color.g & 0xff) << 8 |
           static_cast<uint32_t>(color.b & 0xff) << 16 | static_cast<uint32_t>(color.a & 0xff) << 24;
}

sbVertexData::~sbVertexData()
{
    // The buffer comes from calloc or realloc, so it must go back through free, not delete[].
    std::free(buffer);
}

// Writes the offsets into the table and returns the stride. A 2D position, one texture coordinate
// pair and a colour in their default formats get offsets 0, 8 and 16 and a stride of 20.
int sbVertexData::lay_out(VertexComponentInfo* table)
{
    // Positions and the normal first, then the texture coordinates, then the colours: a sprite vertex is
    // x, y, u, v, rgba. The position therefore always sits at offset 0.
    static const int LAYOUT_ORDER[VertexComponent_Count] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 3, 4, 13};
    int offset = 0;
    for (int i : LAYOUT_ORDER)
    {
        if (!table[i].enabled)
            continue;
        table[i].offset = offset;
        offset += table[i].size;
    }
    return offset;
}

// The table must be a separate copy, because moving the vertices needs the old and the new layout
// side by side.
void sbVertexData::relayout(const VertexComponentInfo* table, int new_stride)
{
    // For example, 2000 bytes hold 100 vertices at stride 20 and 166 at stride 12.
    if (buffer != nullptr && new_stride != stride && count == 0 && new_stride > 0)
    {
        // Nothing to move: the same bytes are reused at the new stride (the sprite batch switches between
        // textured and untextured runs on an empty buffer every frame, and must not allocate for it).
        capacity = buffer_size / new_stride;
    }
    else if (buffer != nullptr && new_stride != stride)
    {
        // The capacity in vertices stays and the byte size follows the stride. Removing the last
        // component makes the stride 0, hence the minimum of one byte.
        size_t bytes = static_cast<size_t>(capacity) * new_stride;
        uint8_t* moved = static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1));
        for (int v = 0; v < count; v++)
        {
            for (int c = 0; c < VertexComponent_Count; c++)
            {
                // Only what both layouts have survives; a new component stays zero.
                if (!components[c].enabled || !table[c].enabled)
                    continue;
                // Both layouts agree on the size here, since add_component leaves an enabled
                // component's format alone.
                std::memcpy(moved + static_cast<size_t>(v) * new_stride + table[c].offset,
                            buffer + static_cast<size_t>(v) * stride + components[c].offset, table[c].size);
            }
        }
        std::free(buffer);
        buffer = moved;
        buffer_size = static_cast<int>(bytes);
    }
    // Installed only after the move, which still reads the old offsets and stride.
    std::memcpy(components, table, sizeof(components));
    stride = new_stride;
    current_index = 0;
    // The previous pointer may refer to the freed block or to an old offset, so the current vertex
    // goes back to the first.
    current_vertex = buffer;
}

void sbVertexData::add_component(int component, int format, bool normalized)
{
    if (component < 0 || component >= VertexComponent_Count)
    {
        log_message(LogLevel_Warning,
                    "Error in sbVertexData::add_component() - ComponentStruct doesn't have a default type!");
        return;
    }
    // An enabled component keeps its format, whatever is asked for; changing it takes a
    // remove_component first, which loses its values.
    if (components[component].enabled)
        return;
    if (format == VertexFormat_Default)
        format = vertex_component_default_format(component);
    VertexComponentInfo table[VertexComponent_Count];
    std::memcpy(table, components, sizeof(table));
    table[component].enabled = true;
    table[component].normalized = normalized;
    table[component].size = vertex_format_size(format);
    table[component].format = format;
    relayout(table, lay_out(table));
}

void sbVertexData::remove_component(int component)
{
    if (component < 0 || component >= VertexComponent_Count || !components[component].enabled)
        return;
    VertexComponentInfo table[VertexComponent_Count];
    std::memcpy(table, components, sizeof(table));
    // A default entry is disabled, so lay_out closes the gap and relayout drops the component's
    // data.
    table[component] = VertexComponentInfo();
    relayout(table, lay_out(table));
}

bool sbVertexData::has_component(int component) const
{
    return component >= 0 && component < VertexComponent_Count && components[component].enabled;
}

int sbVertexData::add_vertex()
{
    // Grows while one slot is still free: with a capacity of 100, the call that finds 99 vertices
    // reallocates.
    if (count + 1 >= capacity)
    {
        int grown = count + GROWTH;
        size_t bytes = static_cast<size_t>(grown) * stride;
        void* bigger = std::realloc(buffer, bytes > 0 ? bytes : 1);
        // A failed realloc leaves the old block valid, so the buffer and count stay unchanged.
        if (bigger == nullptr)
            return count > 0 ? count - 1 : 0;
        buffer = static_cast<uint8_t*>(bigger);
        capacity = grown;
        buffer_size = static_cast<int>(bytes);
    }
    count++;
    current_index = count - 1;
    current_vertex = buffer + static_cast<size_t>(current_index) * stride;
    return current_index;
}

// Returns the index of the first corner, or -1 with no vertex added when storage cannot grow. A
// null `us` means no texture coordinates, and neither array is then read.
int sbVertexData::add_quad(const Vector2<float> positions[4], const float us[4], const float vs[4],
                           const Color& color)
{
    constexpr int CORNERS = 4;
    // Grown exactly where four add_vertex calls would grow, so the storage ends the same size.
    for (int k = 0; k < CORNERS; k++)
    {
        // With capacity 100 and 97 vertices, k = 0 and 1 pass and k = 2 grows to 99 + GROWTH, just
        // as add_vertex would on finding 99.
        if (count + k + 1 < capacity)
            continue;
        int grown = count + k + GROWTH;
        size_t bytes = static_cast<size_t>(grown) * stride;
        void* bigger = std::realloc(buffer, bytes > 0 ? bytes : 1);
        if (bigger == nullptr)
            return -1;
        buffer = static_cast<uint8_t*>(bigger);
        capacity = grown;
        buffer_size = static_cast<int>(bytes);
    }
    const int first = count;
    count += CORNERS;
    current_index = count - 1;
    current_vertex = buffer + static_cast<size_t>(current_index) * stride;

    // The component checks and sizes are the same for the four corners: worked out once, as write() would.
    const VertexComponentInfo& position_info = components[VertexComponent_Position2D];
    const VertexComponentInfo& uv_info = components[VertexComponent_TexCoord];
    const VertexComponentInfo& color_info = components[VertexComponent_Color];
    // Each size is cut to what the component holds, so a corner cannot overwrite its neighbour; a
    // disabled component gets 0 and its copy does nothing.
    const size_t position_bytes = position_info.enabled ? std::min<size_t>(2 * sizeof(float), position_info.size) : 0;
    const size_t uv_bytes = uv_info.enabled && us != nullptr ? std::min<size_t>(2 * sizeof(float), uv_info.size) : 0;
    const size_t color_bytes = color_info.enabled ? std::min<size_t>(sizeof(uint32_t), color_info.size) : 0;
    const uint32_t packed = pack_color(color);
    uint8_t* vertex = buffer + static_cast<size_t>(first) * stride;
    if (position_bytes == 2 * sizeof(float) && uv_bytes == 2 * sizeof(float) && color_bytes == sizeof(uint32_t))
    {
        // The sprite layout: copies of a known size, which the compiler makes plain stores.
        for (int k = 0; k < CORNERS; k++, vertex += stride)
        {
            const float xy[2] = {positions[k].x, positions[k].y};
            const float uv[2] = {us[k], vs[k]};
            std::memcpy(vertex + position_info.offset, xy, sizeof(xy));
            std::memcpy(vertex + uv_info.offset, uv, sizeof(uv));
            std::memcpy(vertex + color_info.offset, &packed, sizeof(packed));
        }
        return first;
    }
    for (int k = 0; k < CORNERS; k++, vertex += stride)
    {
        const float xy[2] = {positions[k].x, positions[k].y};
        std::memcpy(vertex + position_info.offset, xy, position_bytes);
        // Guards the reads of `us` and `vs`, not just the copy, because both may be null here.
        if (uv_bytes > 0)
        {
            const float uv[2] = {us[k], vs[k]};
            std::memcpy(vertex + uv_info.offset, uv, uv_bytes);
        }
        std::memcpy(vertex + color_info.offset, &packed, color_bytes);
    }
    return first;
}

void sbVertexData::clear()
{
    count = 0;
    // No vertex is left to point at; the next add sets the pointer again.
    current_vertex = nullptr;
}

// Does not check the index, so callers do. The smaller size wins: a one-float texture coordinate
// takes only u, while a three-float position keeps its old third value.
void sbVertexData::write(int index, int component, const void* data, int bytes)
{
    const VertexComponentInfo& info = components[component];
    if (!info.enabled)
        return;
    std::memcpy(buffer + static_cast<size_t>(index) * stride + info.offset, data,
                bytes < info.size ? bytes : info.size);
}

// Overwrites a vertex added earlier and ignores any other index. Disabled components are skipped,
// so the same call works for layouts without texture coordinates.
void sbVertexData::set_vertex(int index, const Vector2<float>& position, float u, float v, const Color& color)
{
    if (index < 0 || index >= count)
        return;
    const float xy[2] = {position.x, position.y};
    const float uv[2] = {u, v};
    uint32_t packed = pack_color(color);
    write(index, VertexComponent_Position2D, xy, sizeof(xy));
    write(index, VertexComponent_TexCoord, uv, sizeof(uv));
    write(index, VertexComponent_Color, &packed, sizeof(packed));
}

// Leaves the texture coordinates of the vertex, if it has them, as they were.
void sbVertexData::set_position_color(int index, const Vector2<float>& position, const Color& color)
{
    if (index < 0 || index >= count)
        return;
    const float xy[2] = {position.x, position.y};
    uint32_t packed = pack_color(color);
    write(index, VertexComponent_Position2D, xy, sizeof(xy));
    write(index, VertexComponent_Color, &packed, sizeof(packed));
}
} // namespace Orvane
