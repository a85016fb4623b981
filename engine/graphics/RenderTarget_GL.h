#pragma once
#include "engine/graphics/RenderTarget.h"

namespace Orvane
{
// A render target over the EXT framebuffer-object extension.
class RenderTarget_GL : public RenderTarget
{
public:
    RenderTarget_GL();
    ~RenderTarget_GL() override;

    bool create(int width, int height) override;
    void set_texture(Texture* texture) override;
    void bind() override;
    void unbind() override;

    bool is_supported() const { return supported; }
    // For tests and the device's no-FBO path: behave as if the extension were missing.
    void set_supported(bool value) { supported = value; }

private:
    int width = 0;
    int height = 0;
    unsigned framebuffer = 0;  // 0 when none
    unsigned texture_name = 0; // 0 when none
    bool supported = false;
};
} // namespace Orvane
