/*
 * Draws small meshes in a real OpenGL context and reads pixels back to see where they landed and
 * in what colour. The helpers build a mesh with a pixel-sized projection and append indexed quads
 * to it. The cases cover drawing without a material, with a texture but no shader, with indices
 * beyond 16 bits, and with nothing drawable.
 */
#include "engine/graphics/Mesh.h"

#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>

#include <memory>

using namespace Orvane;

namespace
{
class MeshGLTest : public GLContextFixture
{
protected:
    std::unique_ptr<Mesh> make_mesh(bool textured)
    {
        std::unique_ptr<Mesh> mesh(gfx->create_mesh());
        // Top is 0 and bottom is HEIGHT, so y runs downwards and one unit is one pixel; the
        // coordinates passed to add_quad can be compared directly with those read back.
        mesh->projection = Matrix::create_orthographic_off_center(0, WIDTH, HEIGHT, 0, -1, 1);
        mesh->vertex_data.add_component(VertexComponent_Position2D);
        mesh->vertex_data.add_component(VertexComponent_Color);
        if (textured)
            mesh->vertex_data.add_component(VertexComponent_TexCoord);
        return mesh;
    }

    // A quad (x, y, size) as two indexed triangles starting at vertex `first`.
    static void add_quad(Mesh& mesh, float x, float y, float size, const Color& color)
    {
        int first = mesh.vertex_data.get_count();
        const float corners[4][2] = {{x, y}, {x + size, y}, {x, y + size}, {x + size, y + size}};
        for (const auto& corner : corners)
            mesh.vertex_data.set_vertex(mesh.add_vertex(), Vector2<float>(corner[0], corner[1]), 0.5f, 0.5f, color);
        // The corners run top left, top right, bottom left, bottom right, so the two triangles
        // share the diagonal 1-2. Adding `first` lets several quads or other vertices live in the
        // same mesh.
        for (int k : {0, 1, 2, 2, 1, 3})
            mesh.get_indices().add_index(static_cast<uint32_t>(first + k));
        mesh.use_indices = true;
    }
};
} // namespace

TEST_F(MeshGLTest, WithoutMaterialTheFixedPipelineUsesTheMeshsMatrices)
{
    std::unique_ptr<Mesh> mesh = make_mesh(false);
    // The quad then covers x from 140 to 170. Pixel 150 is inside, 50 is where it would be without
    // the model matrix, and 180 is just past its right edge.
    mesh->model = Matrix::create_translation(100, 0, 0);
    add_quad(*mesh, 40, 40, 30, Color(0, 255, 0, 255));
    // Whatever the current matrices hold must not matter.
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(300, 300, 0);
    mesh->draw();
    EXPECT_TRUE(pixel_near(read_pixel(150, 50), rgba(0, 255, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(180, 50), rgba(0, 0, 0)));
    GLfloat after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // OpenGL stores matrices by column, so element 12 is the x translation set above.
    EXPECT_EQ(after[12], 300.0f); // the caller's matrices come back
}

TEST_F(MeshGLTest, MaterialWithATextureButNoShaderStillTextures)
{
    // Declared before the mesh so that it outlives the material that points to it. The material
    // itself is handed over to the mesh.
    std::unique_ptr<Texture2D> texture(gfx->create_texture());
    texture->create(1, 1, true);
    const uint8_t magenta[4] = {255, 0, 255, 255};
    texture->update_pixels(magenta, 1, 1);
    std::unique_ptr<Mesh> mesh = make_mesh(true);
    Material* material = new Material();
    material->set_texture(0, texture.get());
    mesh->set_material(material, true);
    // White vertices leave a texel unchanged when the two are multiplied, so the pixel shows the
    // texture's own magenta.
    add_quad(*mesh, 40, 40, 30, Color(255, 255, 255, 255));
    mesh->draw();
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), rgba(255, 0, 255)));
}

TEST_F(MeshGLTest, IndicesAbove65535DrawThroughTheWideList)
{
    std::unique_ptr<Mesh> mesh = make_mesh(false);
    // Fill past the 16-bit range with degenerate vertices, then put the visible quad at the end.
    for (int i = 0; i < 65536; i++)
        mesh->vertex_data.set_position_color(mesh->add_vertex(), Vector2<float>(-10, -10), Color());
    // The quad uses indices 65536 to 65539. Cut to 16 bits they would be 0 to 3, which are
    // off-screen filler vertices, and the pixel would stay black.
    add_quad(*mesh, 100, 100, 20, Color(255, 255, 0, 255));
    ASSERT_TRUE(mesh->get_indices().is_32bit());
    mesh->draw();
    EXPECT_TRUE(pixel_near(read_pixel(110, 110), rgba(255, 255, 0)));
}

TEST_F(MeshGLTest, EmptyOrPositionlessMeshesDrawNothing)
{
    // This mesh has a layout but no vertices; the second has a vertex but no position component.
    // Neither may touch the screen.
    std::unique_ptr<Mesh> empty = make_mesh(false);
    empty->draw();
    std::unique_ptr<Mesh> colours_only(gfx->create_mesh());
    colours_only->vertex_data.add_component(VertexComponent_Color);
    colours_only->add_vertex();
    colours_only->draw();
    EXPECT_TRUE(pixel_near(read_pixel(0, 0), rgba(0, 0, 0)));
}
