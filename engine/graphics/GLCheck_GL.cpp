/*
 * Reads one pending error with glGetError and logs its code together with the call text and source
 * position.
 */
#include "engine/graphics/GLCheck.h"

#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"

#include <GL/glew.h>

namespace Orvane
{
void check_gl_error(const char* call, const char* file, int line)
{
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        log_message(LogLevel_Error, format_string("OpenGL error 0x%x after %s (%s:%i)", error, call, file, line));
}
} // namespace Orvane
