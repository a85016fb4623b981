/*
 * Runs one OpenGL shader program from linking to drawing. link attaches the compiled stages and
 * links them, begin makes the program current, the setters fill its uniforms and end goes back to
 * fixed-function drawing. glUniform calls act on the current program, so values have to be set
 * between begin and end. Without shader support, or before a successful link, begin and end do
 * nothing and the setters answer false.
 */
#include "engine/graphics/Shader_GL.h"

#include "engine/core/LogManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ShaderObject.h"
#include "engine/graphics/Texture.h"

#include <GL/glew.h>

#include <vector>

namespace Orvane
{
Shader_GL::Shader_GL()
{
    supported = GraphicsDevice_OpenGL::instance != nullptr && GraphicsDevice_OpenGL::instance->check_shader_support();
}

Shader_GL::~Shader_GL()
{
    // The handles are read from the stage objects, so these must still exist when the shader is
    // destroyed. They are detached here, not deleted, and this has to come before the program's
    // name is given up below.
    if (linked && supported)
    {
        for (ShaderObject* object : shader_objects)
            if (object->get_handle() != 0)
                glDetachShader(program, object->get_handle());
    }
    if (program != 0 && supported)
        glDeleteProgram(program);
}

bool Shader_GL::link()
{
    // A linked program is kept as it is: stages added to shader_objects after a successful link
    // have no effect on it.
    if (linked)
        return true;
    if (!supported)
        return false;
    if (program == 0)
        program = glCreateProgram();
    // Stages with handle 0 have no OpenGL shader to attach and are passed over.
    for (ShaderObject* object : shader_objects)
        if (object->get_handle() != 0)
            glAttachShader(program, object->get_handle());
    glLinkProgram(program);
    GLint status = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
    {
        linked = true;
        return true;
    }
    GLint log_length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &log_length);
    // The reported length includes the closing zero. When it is 0, the buffer still holds one zero
    // character, so the logged text is empty but terminated.
    std::vector<GLchar> info(log_length > 0 ? log_length : 1, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(info.size()), nullptr, info.data());
    log_message(LogLevel_Error, info.data());
    return false;
}

void Shader_GL::begin()
{
    if (!linked || !supported)
        return;
    glUseProgram(program);
    // Reading the error also clears it, so it does not turn up again at a later check.
    if (glGetError() != GL_NO_ERROR)
        log_message(LogLevel_Error, "An error occurred while beginning the Shader");
}

void Shader_GL::end()
{
    if (!linked || !supported)
        return;
    glUseProgram(0);
    if (texture_bound)
    {
        // glDisable acts on the active unit, and set_texture may have left another one selected,
        // so unit 0 is chosen first.
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_TEXTURE_2D);
        // The device's cache is told, or it would keep saying "on" and filter out the next fixed-function
        // textured draw's enable, which would then come out untextured.
        if (Gfx::instance != nullptr)
            Gfx::instance->note_cap_state(RenderCap_Texture2D, false);
    }
    texture_bound = false;
}

int Shader_GL::location_of(const std::string& name)
{
    // An unlinked program has no uniforms, and asking it would leave an OpenGL error behind.
    if (!supported || !linked)
        return -1;
    return glGetUniformLocation(program, name.c_str());
}

// The scalar, vector, matrix and texture setters share this pattern: the name is looked up on each
// call, a missing uniform gives false without touching OpenGL state, and otherwise the value goes
// to the current program.
bool Shader_GL::set_float(const std::string& name, float value)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform1f(location, value);
    return true;
}

bool Shader_GL::set_vector2(const std::string& name, const Vector2<float>& value)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform2f(location, value.x, value.y);
    return true;
}

bool Shader_GL::set_vector3(const std::string& name, const Vector3<float>& value)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform3f(location, value.x, value.y, value.z);
    return true;
}

bool Shader_GL::set_color(const std::string& name, const Color& color)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    // Shaders expect channels from 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
    glUniform4f(location, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    return true;
}

bool Shader_GL::set_vector4(const std::string& name, float x, float y, float z, float w)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform4f(location, x, y, z, w);
    return true;
}

bool Shader_GL::set_int(const std::string& name, int value)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform1i(location, value);
    return true;
}

bool Shader_GL::set_int2(const std::string& name, const Vector2<int>& value)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform2i(location, value.x, value.y);
    return true;
}

bool Shader_GL::set_int3(const std::string& name, int x, int y, int z)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    glUniform3i(location, x, y, z);
    return true;
}

bool Shader_GL::set_int4(const std::string& name, float x, float y, float z, float w)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    // The casts cut off the fraction toward zero, so 2.9 is sent as 2 and -1.5 as -1. Values must
    // fit in an int.
    glUniform4i(location, static_cast<int>(x), static_cast<int>(y), static_cast<int>(z), static_cast<int>(w));
    return true;
}

bool Shader_GL::set_matrix(const std::string& name, const Matrix& matrix)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    float values[16];
    matrix.to_array(values);
    // GL_FALSE means no transposing: OpenGL takes the 16 floats as they come, column by column.
    glUniformMatrix4fv(location, 1, GL_FALSE, values);
    return true;
}

bool Shader_GL::set_texture(const std::string& name, int unit, Texture* texture)
{
    int location = location_of(name);
    if (location == -1)
        return false;
    // The unit is selected before binding, since glBindTexture works on the active unit. Unit 2,
    // for example, selects GL_TEXTURE0 + 2. It stays active afterwards.
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->get_handle() : 0);
    // A sampler uniform holds the unit's number, not the texture's handle.
    glUniform1i(location, unit);
    texture_bound = true;
    return true;
}
} // namespace Orvane
