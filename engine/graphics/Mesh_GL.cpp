#include "engine/graphics/Mesh_GL.h"

#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

#include <GL/glew.h>

namespace Orvane
{
void Mesh_GL::draw()
{
    if (vertex_data.get_count() == 0)
        return;
    bool has_3d = vertex_data.has_component(VertexComponent_Position);
    if (!has_3d && !vertex_data.has_component(VertexComponent_Position2D))
        return;

    Shader* shader = material != nullptr ? material->get_shader() : nullptr;
    if (shader != nullptr && (!shader->is_linked() || !shader->is_supported()))
        shader = nullptr;
    if (shader != nullptr)
    {
        shader->begin();
        shader->set_matrix("model_mat", model);
        shader->set_matrix("perspective_mat", projection);
    }
    else
    {
        // Without a usable program the fixed pipeline takes the mesh's own matrices, so a mesh lands where the
        // program would have put it (a scene's camera included) rather than wherever the current matrices say.
        float values[16];
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        projection.to_array(values);
        glLoadMatrixf(values);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        model.to_array(values);
        glLoadMatrixf(values);
    }

    const uint8_t* buffer = vertex_data.get_buffer();
    int stride = vertex_data.get_stride();
    glEnableClientState(GL_VERTEX_ARRAY);
    bool has_color = vertex_data.has_component(VertexComponent_Color);
    if (has_color)
        glEnableClientState(GL_COLOR_ARRAY);
    else
        glColor4ub(255, 255, 255, 255); // the colour array would read other components as colours

    GLenum mode = GraphicsDevice_OpenGL::primitive_to_gl(primitive_type);
    Texture* texture = material != nullptr ? material->get_texture(0) : nullptr;
    bool textured = vertex_data.has_component(VertexComponent_TexCoord) && material != nullptr;
    Gfx* gfx = Gfx::instance;
    if (textured)
    {
        if (gfx != nullptr)
            gfx->enable_cap(RenderCap_Texture2D);
        glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->get_handle() : 0);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, buffer + vertex_data.get_component(VertexComponent_TexCoord).offset);
        if (shader != nullptr)
            shader->set_texture("tex", 0, texture);
    }
    else if (gfx != nullptr)
    {
        gfx->disable_cap(RenderCap_Texture2D);
    }
    // The sprite shader always samples unit 0 and multiplies by the vertex colour (a branch on a uniform costs
    // the software rasteriser on every pixel): a mesh without a texture samples a white one, which leaves the
    // vertex colour as it is, instead of being tinted by whatever unit 0 holds.
    if (shader != nullptr && !(textured && texture != nullptr) && GraphicsDevice_OpenGL::instance != nullptr)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, GraphicsDevice_OpenGL::instance->get_white_texture());
    }

    glVertexPointer(has_3d ? 3 : 2, GL_FLOAT, stride, buffer);
    if (has_color)
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, buffer + vertex_data.get_component(VertexComponent_Color).offset);

    if (use_indices)
    {
        const IndexData& list = *indices;
        if (list.get_count() > 0)
            glDrawElements(mode, list.get_count(), list.is_32bit() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                           list.get_data());
    }
    else
    {
        glDrawArrays(mode, 0, vertex_data.get_count());
    }

    if (shader != nullptr)
    {
        shader->end();
    }
    else
    {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (has_color)
        glDisableClientState(GL_COLOR_ARRAY);
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}
} // namespace Orvane
