#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstddef>
#include <cstdint>

namespace Orvane
{
// What each part of a vertex means. Only position (3D or 2D), colour and the first texture coordinate are drawn;
// the others are layout-only.
enum VertexComponent
{
    VertexComponent_Position = 0,   // x, y, z
    VertexComponent_Position2D = 1, // x, y; drawn when component 0 is absent
    VertexComponent_Normal = 2,
    VertexComponent_Color = 3,
    VertexComponent_SecondaryColor = 4,
    VertexComponent_TexCoord = 5, // u, v of texture unit 0
    VertexComponent_TexCoord1 = 6,
    VertexComponent_Count = 14,
};

// How a component is stored; the size in bytes follows from it (0 for an unknown format).
enum VertexFormat
{
    VertexFormat_Default = 0, // the component's default, when adding
    VertexFormat_Float1 = 1,
    VertexFormat_Float2 = 2,
    VertexFormat_Float3 = 3,
    VertexFormat_Float4 = 4,
    VertexFormat_Color = 5, // 4 bytes: red in the lowest byte, then green, blue, alpha
    VertexFormat_Int = 6,
};

int vertex_format_size(int format);
int vertex_component_default_format(int component);
// r + g * 256 + b * 65536 + a * 16777216, each channel 0..255 (only the low byte of each is kept).
uint32_t pack_color(const Color& color);

// One entry of a vertex layout.
struct VertexComponentInfo
{
    bool enabled = false;
    uint8_t reserved = 0;
    bool normalized = false; // stored, not used when drawing
    int size = 0;            // bytes
    int offset = 0;          // bytes from the start of the vertex
    int format = 0;          // VertexFormat
};

// The CPU-side vertex buffer of a mesh with a layout that can change while it holds vertices: adding or removing
// a component moves every vertex's other components to their new offsets (a new component reads as zeros).
// Components are laid out positions first, texture coordinates next and colours last (x, y, u, v, rgba for a
// sprite vertex), so the position always sits at offset 0. Storage grows in steps
// of 101 vertices and is kept by clear, so a buffer refilled every frame stops allocating.
class sbVertexData
{
public:
    static constexpr int GROWTH = 101;

    sbVertexData() = default;
    ~sbVertexData();
    sbVertexData(const sbVertexData&) = delete;
    sbVertexData& operator=(const sbVertexData&) = delete;

    // Nothing when the component is already enabled (whatever the format). A component above 13 is refused with
    // a warning.
    void add_component(int component, int format = VertexFormat_Default, bool normalized = false);
    void remove_component(int component);
    bool has_component(int component) const;
    const VertexComponentInfo& get_component(int component) const { return components[component]; }

    // Appends one vertex slot, makes it current and returns its index.
    int add_vertex();
    // Appends four vertex slots as four add_vertex calls would (the same growth, the last one current) and writes
    // a quad into them: corner k at `positions[k]`, texture coordinate (us[k], vs[k]) and every colour `color`
    // (components that are not enabled are skipped, and so are the texture coordinates when `us` is null, as
    // set_position_color skips them). Returns the first slot's index, or -1 when the storage could
    // not grow, with nothing appended.
    int add_quad(const Vector2<float> positions[4], const float us[4], const float vs[4], const Color& color);
    // Vertex count := 0; the storage is kept.
    void clear();
    // Write the 2D position, texture coordinate and colour of vertex `index` (components that are not enabled
    // are skipped).
    void set_vertex(int index, const Vector2<float>& position, float u, float v, const Color& color);
    void set_position_color(int index, const Vector2<float>& position, const Color& color);

    int get_stride() const { return stride; }
    int get_count() const { return count; }
    int get_capacity() const { return capacity; }
    const uint8_t* get_buffer() const { return buffer; }
    uint8_t* get_vertex(int index) { return buffer + static_cast<size_t>(index) * stride; }
    const uint8_t* get_vertex(int index) const { return buffer + static_cast<size_t>(index) * stride; }
    int get_current_index() const { return current_index; }

private:
    // Gives `table` its offsets in layout order; returns the stride.
    static int lay_out(VertexComponentInfo* table);
    // Moves every vertex from the current layout to `table`.
    void relayout(const VertexComponentInfo* table, int new_stride);
    void write(int index, int component, const void* data, int bytes);

    uint8_t* current_vertex = nullptr;
    uint8_t* buffer = nullptr;
    int capacity = 0; // vertices
    int count = 0;
    int buffer_size = 0; // bytes
    int stride = 0;      // bytes per vertex
    VertexComponentInfo components[VertexComponent_Count];
    int current_index = 0;
};
} // namespace Orvane
