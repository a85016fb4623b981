#pragma once

namespace Orvane
{
// Logs "OpenGL error 0x%x after %s (%s:%i)" when the driver reports an error; used through GL_CHECK.
void check_gl_error(const char* call, const char* file, int line);
} // namespace Orvane

// In debug builds every wrapped GL call is followed by a glGetError check that names the call, file and line.
#ifndef NDEBUG
#define GL_CHECK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        ::Orvane::check_gl_error(#call, __FILE__, __LINE__);                                                           \
    } while (0)
#else
#define GL_CHECK(call) call
#endif
