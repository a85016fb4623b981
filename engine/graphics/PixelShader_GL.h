#pragma once
#include "engine/graphics/PixelShader.h"

namespace Orvane
{
// A fragment shader compiled by OpenGL; deletes its OpenGL shader with it.
class PixelShader_GL : public PixelShader
{
public:
    ~PixelShader_GL() override;
    bool compile() override;
    unsigned get_handle() const override { return gl_name; }

private:
    unsigned gl_name = 0;
};
} // namespace Orvane
