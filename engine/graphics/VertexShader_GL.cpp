/*
 * Passes compiling and deletion to shared helpers, which work on this shader's OpenGL name.
 */
#include "engine/graphics/VertexShader_GL.h"

#include "engine/graphics/ShaderObject_GL.h"

namespace Orvane
{
VertexShader_GL::~VertexShader_GL()
{
    delete_shader_object(gl_name);
}

bool VertexShader_GL::compile()
{
    return compile_shader_object(*this, gl_name);
}
} // namespace Orvane
