/*
 * Checks the data side of meshes without a graphics driver. Vertex data is an interleaved byte
 * buffer whose layout can change while filled, and index data is a list that switches between 16
 * and 32 bits; both are tested through growth, clearing and their quad shortcuts, which are
 * compared with the equivalent single calls. The last tests cover who releases a mesh's material
 * and how a material forgets a shader. Raw bytes are read back through small helpers that look up
 * a component's offset.
 */
#include "engine/graphics/Mesh.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/IndexData.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/sbVertexData.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

using namespace Orvane;

namespace
{
// The layout must contain a 2D position, since the component's offset is used unchecked; the two
// helpers below ask the same of their components.
Vector2<float> position_of(const sbVertexData& data, int index)
{
    Vector2<float> p;
    // Eight bytes are two floats. Copying them out avoids reading a float through a byte pointer
    // that need not be aligned for it.
    std::memcpy(&p, data.get_vertex(index) + data.get_component(VertexComponent_Position2D).offset, 8);
    return p;
}

Vector2<float> uv_of(const sbVertexData& data, int index)
{
    Vector2<float> uv;
    std::memcpy(&uv, data.get_vertex(index) + data.get_component(VertexComponent_TexCoord).offset, 8);
    return uv;
}

uint32_t color_of(const sbVertexData& data, int index)
{
    uint32_t packed;
    std::memcpy(&packed, data.get_vertex(index) + data.get_component(VertexComponent_Color).offset, 4);
    return packed;
}
} // namespace

TEST(VertexLayoutTest, ComponentsAreLaidOutPositionTextureCoordinateColour)
{
    struct Step
    {
        int component;
        int stride;
        int color_offset; // -1: no colour yet
        int uv_offset;    // -1: no texture coordinate
    };
    // The components take 8, 4 and 8 bytes. Adding the texture coordinate last still moves the
    // colour from offset 8 to 16, so code must look offsets up again after a layout change.
    const Step steps[] = {
        {VertexComponent_Position2D, 8, -1, -1},
        {VertexComponent_Color, 12, 8, -1},
        {VertexComponent_TexCoord, 20, 16, 8}, // the texture coordinate goes before the colour
    };
    Mesh mesh;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.component);
        mesh.vertex_data.add_component(step.component);
        EXPECT_EQ(mesh.vertex_data.get_stride(), step.stride);
        EXPECT_EQ(mesh.vertex_data.get_component(VertexComponent_Position2D).offset, 0);
        if (step.color_offset >= 0)
        {
            EXPECT_EQ(mesh.vertex_data.get_component(VertexComponent_Color).offset, step.color_offset);
        }
        if (step.uv_offset >= 0)
        {
            EXPECT_EQ(mesh.vertex_data.get_component(VertexComponent_TexCoord).offset, step.uv_offset);
        }
    }
}

TEST(VertexLayoutTest, ChangingTheLayoutOfAFilledBufferKeepsEveryVertex)
{
    Mesh mesh;
    sbVertexData& data = mesh.vertex_data;
    data.add_component(VertexComponent_Position2D);
    data.add_component(VertexComponent_Color);
    // The index goes into both position and colour, so a vertex that is moved to the wrong slot or
    // only partly copied shows up. It stays below 256 and fits the red channel.
    for (int i = 0; i < 150; i++) // past the first growth step
        data.set_position_color(mesh.add_vertex(), Vector2<float>(i, -i), Color(i, 1, 2, 255));

    // The stride goes from 12 to 20, so the stored vertices have to be spread out and their
    // colours shifted; the new slots are expected to read as zero.
    data.add_component(VertexComponent_TexCoord);
    ASSERT_EQ(data.get_stride(), 20);
    for (int i = 0; i < 150; i++)
    {
        EXPECT_EQ(position_of(data, i), Vector2<float>(i, -i)) << i;
        EXPECT_EQ(uv_of(data, i), Vector2<float>(0, 0)) << i;
        EXPECT_EQ(color_of(data, i), pack_color(Color(i, 1, 2, 255))) << i;
    }

    data.remove_component(VertexComponent_TexCoord);
    ASSERT_EQ(data.get_stride(), 12);
    for (int i = 0; i < 150; i++)
    {
        EXPECT_EQ(position_of(data, i), Vector2<float>(i, -i)) << i;
        EXPECT_EQ(color_of(data, i), pack_color(Color(i, 1, 2, 255))) << i;
    }
}

TEST(VertexLayoutTest, RepeatedOrUnknownComponentsChangeNothing)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    log.add_logger(&logger);
    sbVertexData data;
    data.add_component(VertexComponent_Position2D);
    // The second request names a wider format and is still ignored: the first one wins and the
    // stride stays at 8.
    data.add_component(VertexComponent_Position2D, VertexFormat_Float4);
    EXPECT_EQ(data.get_stride(), 8);
    // Component 14 has no default type. It is refused both without a format and with an explicit
    // one, leaving the stride alone.
    data.add_component(14);
    data.add_component(14, VertexFormat_Float1);
    EXPECT_EQ(data.get_stride(), 8);
    EXPECT_TRUE(logger.has("1:Error in sbVertexData::add_component() - ComponentStruct doesn't have a default type!"));
    data.remove_component(VertexComponent_Color); // not there: nothing
    EXPECT_EQ(data.get_stride(), 8);
}

TEST(VertexLayoutTest, WritesSkipComponentsTheLayoutLacks)
{
    // A texture coordinate written into a layout without one must not land on the position.
    sbVertexData data;
    data.add_component(VertexComponent_Position2D);
    int vertex = data.add_vertex();
    data.set_vertex(vertex, Vector2<float>(3, 4), 0.5f, 0.25f, Color(1, 2, 3, 4));
    EXPECT_EQ(position_of(data, vertex), Vector2<float>(3, 4));
    // Only vertex 0 exists. The write must neither land in spare storage nor raise the count.
    data.set_vertex(7, Vector2<float>(9, 9), 0, 0, Color()); // beyond the count: ignored
    EXPECT_EQ(data.get_count(), 1);
}

TEST(VertexLayoutTest, BufferGrowsInStepsOf101AndKeepsItsStorageWhenCleared)
{
    Mesh mesh;
    mesh.vertex_data.add_component(VertexComponent_Position2D);
    mesh.add_vertex();
    // The capacities seen here fit count + 101 at the moment of growth: 0 + 101 for the first
    // vertex, then 100 + 101 = 201.
    EXPECT_EQ(mesh.vertex_data.get_capacity(), 101);
    for (int i = 1; i < 100; i++)
        mesh.add_vertex();
    EXPECT_EQ(mesh.vertex_data.get_capacity(), 101);
    // Growth comes while one slot is still free, so a full 101 vertices never sit in a buffer of
    // 101.
    mesh.add_vertex(); // the 101st
    EXPECT_EQ(mesh.vertex_data.get_capacity(), 201);
    // Keeping the storage means a mesh refilled every frame does not allocate again.
    mesh.clear_vertices();
    EXPECT_EQ(mesh.vertex_data.get_count(), 0);
    EXPECT_EQ(mesh.vertex_data.get_capacity(), 201);
}

// The quad writer the sprite batch uses must leave the buffer exactly as four add_vertex and set_vertex (or
// set_position_color) calls would: the same bytes, count, current vertex and capacity, in every layout and
// across the points where the storage grows.
TEST(VertexLayoutTest, QuadWriterMatchesFourSingleVertexWrites)
{
    struct Layout
    {
        const char* what;
        std::vector<int> components;
        bool with_uv;
    };
    const Layout LAYOUTS[] = {
        {"sprite: position, texture coordinate, colour", {VertexComponent_Position2D, VertexComponent_TexCoord,
                                                          VertexComponent_Color},
         true},
        {"untextured: position and colour", {VertexComponent_Position2D, VertexComponent_Color}, false},
        {"no colour", {VertexComponent_Position2D, VertexComponent_TexCoord}, true},
    };
    // Top left, top right, bottom left, bottom right; the texture coordinates below use the same
    // corner order.
    const Vector2<float> corners[4] = {{1, 2}, {3, 2}, {1, 5}, {3, 5}};
    const float us[4] = {0.25f, 0.75f, 0.25f, 0.75f};
    const float vs[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    const Color color(10, 20, 30, 40);
    for (const Layout& layout : LAYOUTS)
    {
        SCOPED_TRACE(layout.what);
        sbVertexData bulk, single;
        for (int component : layout.components)
        {
            bulk.add_component(component);
            single.add_component(component);
        }
        // 60 quads cross the growth at 100 and 201 vertices, at every offset within a quad.
        for (int quad = 0; quad < 60; quad++)
        {
            // Adds 0, 1 or 2 loose vertices in turn, so quads do not always start at a multiple of
            // four. Over 60 rounds that is 240 quad vertices plus 60 loose ones, 300 in all,
            // enough for growth to fall inside different parts of a quad.
            for (int pad = 0; pad < quad % 3; pad++)
            {
                const int a = bulk.add_vertex();
                const int b = single.add_vertex();
                bulk.set_vertex(a, Vector2<float>(9, 9), 0.125f, 0.375f, Color(1, 1, 1, 1));
                single.set_vertex(b, Vector2<float>(9, 9), 0.125f, 0.375f, Color(1, 1, 1, 1));
            }
            // Null arrays ask the writer to leave texture coordinates alone, the counterpart of
            // set_position_color on the other buffer.
            const int first = bulk.add_quad(corners, layout.with_uv ? us : nullptr, layout.with_uv ? vs : nullptr,
                                            color);
            int expected_first = -1;
            for (int k = 0; k < 4; k++)
            {
                const int index = single.add_vertex();
                if (k == 0)
                    expected_first = index;
                if (layout.with_uv)
                    single.set_vertex(index, corners[k], us[k], vs[k], color);
                else
                    single.set_position_color(index, corners[k], color);
            }
            ASSERT_EQ(first, expected_first);
            ASSERT_EQ(bulk.get_count(), single.get_count());
            ASSERT_EQ(bulk.get_capacity(), single.get_capacity());
            ASSERT_EQ(bulk.get_current_index(), single.get_current_index());
            // Only the bytes in use are compared; spare storage past the count is not part of the
            // promise.
            ASSERT_EQ(std::memcmp(bulk.get_buffer(), single.get_buffer(),
                                  static_cast<size_t>(bulk.get_count()) * bulk.get_stride()),
                      0);
        }
    }

    // Given no texture coordinates, a layout that has them keeps what the slots held, as set_position_color does.
    sbVertexData kept;
    kept.add_component(VertexComponent_Position2D);
    kept.add_component(VertexComponent_TexCoord);
    kept.add_component(VertexComponent_Color);
    // Fills four slots with known texture coordinates. The clear below resets the count but not
    // the bytes, so the quad written next lands on these same slots.
    for (int k = 0; k < 4; k++)
        kept.set_vertex(kept.add_vertex(), Vector2<float>(), 0.125f, 0.375f, Color());
    kept.clear();
    ASSERT_EQ(kept.add_quad(corners, nullptr, nullptr, color), 0);
    for (int k = 0; k < 4; k++)
    {
        EXPECT_EQ(position_of(kept, k), corners[k]);
        EXPECT_EQ(uv_of(kept, k), Vector2<float>(0.125f, 0.375f));
        EXPECT_EQ(color_of(kept, k), pack_color(color));
    }
}

TEST(VertexLayoutTest, ColoursPackRedInTheLowestByte)
{
    // The packed value is 0x400080FF. Reading it back byte by byte gives red first on a
    // little-endian machine, the order in which the bytes lie in the vertex buffer.
    uint32_t packed = pack_color(Color(255, 128, 0, 64));
    uint8_t bytes[4];
    std::memcpy(bytes, &packed, 4);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0x40);
}

TEST(IndexDataTest, WidensOnTheFirstLargeIndexAndNarrowsAgainWhenCleared)
{
    IndexData indices;
    for (uint32_t i = 0; i < 10; i++)
        indices.add_index(i * 1000);
    EXPECT_FALSE(indices.is_32bit());
    // 70000 does not fit in 16 bits, so the ten entries already stored must be converted as well,
    // not just the new one.
    indices.add_index(70000);
    EXPECT_TRUE(indices.is_32bit());
    ASSERT_EQ(indices.get_count(), 11);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(indices.get_index(i), static_cast<uint32_t>(i * 1000));
    EXPECT_EQ(indices.get_index(10), 70000u);

    indices.clear();
    EXPECT_FALSE(indices.is_32bit());
    // Written and read after the list has narrowed, so both sides must have gone back to the same
    // entry width.
    indices.add_index(5);
    EXPECT_EQ(indices.get_index(0), 5u);
}

// The six indices of a quad, as six add_index calls would add them: through growth, the widening to 32 bits on
// a quad that reaches past 65535, and on a list already wide.
TEST(IndexDataTest, QuadIndicesMatchSixSingleAdds)
{
    // A quad reaches up to first + 3. 65532 ends at 65535 and still fits; 65534 needs 65536 at its
    // third index, so the widening falls in the middle of a quad. 8 then checks a small quad on a
    // list that is already wide.
    const std::vector<uint32_t> FIRSTS = {0, 4, 65528, 65532, 65534, 8, 70000};
    IndexData bulk, single;
    // The second round starts from cleared lists, which keeps a leftover width or capacity from
    // going unnoticed.
    for (int round = 0; round < 2; round++)
    {
        SCOPED_TRACE(round == 0 ? "16-bit until a quad needs more" : "after a clear");
        for (int fill = 0; fill < 300; fill++)
        {
            // Enough quads to pass the 1500-entry capacity before the large ones.
            const uint32_t first = static_cast<uint32_t>(fill) * 4;
            // 300 quads are 1800 indices, so the list grows before the special values arrive.
            bulk.add_quad(first);
            for (uint32_t offset : {0u, 1u, 2u, 2u, 1u, 3u})
                single.add_index(first + offset);
        }
        for (uint32_t first : FIRSTS)
        {
            bulk.add_quad(first);
            for (uint32_t offset : {0u, 1u, 2u, 2u, 1u, 3u})
                single.add_index(first + offset);
            ASSERT_EQ(bulk.is_32bit(), single.is_32bit()) << first;
            ASSERT_EQ(bulk.get_count(), single.get_count());
            ASSERT_EQ(bulk.get_capacity(), single.get_capacity());
        }
        for (int i = 0; i < single.get_count(); i++)
            ASSERT_EQ(bulk.get_index(i), single.get_index(i)) << i;
        bulk.clear();
        single.clear();
    }
}

TEST(IndexDataTest, GrowsFrom1500ToTwiceAndTwo)
{
    IndexData indices;
    for (int i = 0; i < 1500; i++)
        indices.add_index(static_cast<uint32_t>(i));
    EXPECT_EQ(indices.get_capacity(), 1500);
    indices.add_index(1500);
    // 1500 * 2 + 2 = 3002, reached when the 1501st index no longer fits.
    EXPECT_EQ(indices.get_capacity(), 3002);
    for (int i = 0; i <= 1500; i++)
        ASSERT_EQ(indices.get_index(i), static_cast<uint32_t>(i));
}

TEST(MeshTest, PrimitiveTypeChangeEmptiesTheMesh)
{
    Mesh mesh;
    mesh.vertex_data.add_component(VertexComponent_Position2D);
    mesh.add_vertex();
    mesh.get_indices().add_index(0);
    mesh.use_indices = true;
    // Vertices, indices and the indexing flag go together, so callers have to choose the type
    // before filling the mesh.
    mesh.set_primitive_type(PrimitiveType_TriangleStrip);
    EXPECT_EQ(mesh.vertex_data.get_count(), 0);
    EXPECT_EQ(mesh.get_indices().get_count(), 0);
    EXPECT_FALSE(mesh.use_indices);
}

TEST(MeshTest, OwnedMaterialGoesWithTheMeshAndABorrowedOneStays)
{
    struct Watcher : Reference
    {
        // Runs when the watched object goes away. The base call keeps the listener bookkeeping in
        // order and must stay.
        void unlink(Reference* other) override
        {
            gone = true;
            Reference::unlink(other);
        }
        bool gone = false;
    };
    // Declared before the material they watch, so they still exist when it is destroyed at the end
    // of the test.
    Watcher owned_watch, borrowed_watch;
    Material borrowed;
    borrowed.add_listener(&borrowed_watch);
    {
        Mesh mesh;
        Material* owned = new Material();
        owned->add_listener(&owned_watch);
        mesh.set_material(owned, true);
        mesh.set_material(owned, true); // the same material again must not release it
        EXPECT_FALSE(owned_watch.gone);
    }
    EXPECT_TRUE(owned_watch.gone);
    {
        Mesh mesh;
        // False leaves ownership with the caller. The material lives on the stack here, so a mesh
        // that released it would do so a second time.
        mesh.set_material(&borrowed, false);
    }
    EXPECT_FALSE(borrowed_watch.gone);
}

namespace
{
// A program that needs no driver.
class NullShader : public Shader
{
public:
    bool link() override { return false; }
    void begin() override {}
    void end() override {}
    bool set_float(const std::string&, float) override { return false; }
    bool set_vector2(const std::string&, const Vector2<float>&) override { return false; }
    bool set_vector3(const std::string&, const Vector3<float>&) override { return false; }
    bool set_color(const std::string&, const Color&) override { return false; }
    bool set_vector4(const std::string&, float, float, float, float) override { return false; }
    bool set_int(const std::string&, int) override { return false; }
    bool set_int2(const std::string&, const Vector2<int>&) override { return false; }
    bool set_int3(const std::string&, int, int, int) override { return false; }
    bool set_int4(const std::string&, float, float, float, float) override { return false; }
    bool set_matrix(const std::string&, const Matrix&) override { return false; }
    bool set_texture(const std::string&, int, Texture*) override { return false; }
};
} // namespace

TEST(MaterialTest, ABorrowedShaderThatGoesAwayIsForgotten)
{
    auto shader = std::make_unique<NullShader>();
    Material material;
    material.set_shader(shader.get(), false);
    // The unique_ptr still owns the shader, so release() may only notify the listeners and must
    // not free the object.
    shader->auto_delete = false;
    shader->release(); // as the resource manager clears its resources
    EXPECT_EQ(material.get_shader(), nullptr);

    // A material that goes first leaves nothing behind for the shader to tell.
    auto other = std::make_unique<NullShader>();
    {
        Material short_lived;
        short_lived.set_shader(other.get(), false);
    }
    // An entry left here would be a pointer to a destroyed material, followed the next time the
    // shader is released.
    EXPECT_TRUE(other->get_listeners().empty());
}
