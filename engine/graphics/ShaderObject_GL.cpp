/*
 * Compiles and deletes OpenGL shaders for the stage classes, which pass in their own handle to be
 * updated. Recompiling deletes the previous shader first, so a handle does not lose track of one.
 */
#include "engine/graphics/ShaderObject_GL.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ShaderObject.h"

#include <GL/glew.h>

#include <vector>

namespace Orvane
{
bool compile_shader_object(const ShaderObject& object, unsigned& gl_name)
{
    if (GraphicsDevice_OpenGL::instance == nullptr || !GraphicsDevice_OpenGL::instance->check_shader_support())
        return false;
    delete_shader_object(gl_name);
    gl_name = glCreateShader(object.get_stage() == ShaderStage_Pixel ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
    // Only the text goes to the compiler: the zero bytes a shortened file leaves at the end are not GLSL.
    const GLchar* text = object.get_source() != nullptr ? object.get_source() : "";
    // Passed explicitly because the source has no terminating zero; without a source it is 0.
    GLint length = object.get_text_length();
    glShaderSource(gl_name, 1, &text, &length);
    glCompileShader(gl_name);
    GLint status = GL_FALSE;
    glGetShaderiv(gl_name, GL_COMPILE_STATUS, &status);
    if (status == GL_FALSE)
    {
        GLint log_length = 0;
        glGetShaderiv(gl_name, GL_INFO_LOG_LENGTH, &log_length);
        // At least one zeroed character, so info.data() is a valid empty string when the driver
        // reports no log.
        std::vector<GLchar> info(log_length > 0 ? log_length : 1, '\0');
        glGetShaderInfoLog(gl_name, static_cast<GLsizei>(info.size()), nullptr, info.data());
        log_message(LogLevel_Error, info.data());
    }
    return true;
}

void delete_shader_object(unsigned& gl_name)
{
    // GLEW's function pointer is null until it has been loaded, and calling it then would crash.
    if (gl_name != 0 && glDeleteShader != nullptr)
        glDeleteShader(gl_name);
    gl_name = 0;
}
} // namespace Orvane
