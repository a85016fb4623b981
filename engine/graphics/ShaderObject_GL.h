#pragma once

namespace Orvane
{
class ShaderObject;

// Compiles a stage's source with OpenGL; shared by PixelShader_GL and VertexShader_GL. Writes the new shader name
// into `gl_name` (0 when shaders are unsupported) and answers as ShaderObject::compile does.
bool compile_shader_object(const ShaderObject& object, unsigned& gl_name);
void delete_shader_object(unsigned& gl_name);
} // namespace Orvane
