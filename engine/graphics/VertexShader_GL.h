#pragma once
#include "engine/graphics/VertexShader.h"

namespace Orvane
{
// A vertex shader compiled by OpenGL; deletes its OpenGL shader with it.
class VertexShader_GL : public VertexShader
{
public:
    ~VertexShader_GL() override;
    bool compile() override;
    unsigned get_handle() const override { return gl_name; }

private:
    unsigned gl_name = 0;
};
} // namespace Orvane
