/*
 * Forwards compiling and deletion to the ShaderObject_GL helpers, which update gl_name in place.
 */
#include "engine/graphics/PixelShader_GL.h"

#include "engine/graphics/ShaderObject_GL.h"

namespace Orvane
{
PixelShader_GL::~PixelShader_GL()
{
    delete_shader_object(gl_name);
}

bool PixelShader_GL::compile()
{
    return compile_shader_object(*this, gl_name);
}
} // namespace Orvane
