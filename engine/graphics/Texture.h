#pragma once
#include "engine/graphics/Resource.h"

namespace Orvane
{
// A GPU texture resource (type 1). Textures live until their owner deletes them: release does nothing.
class Texture : public Resource
{
public:
    Texture() : Resource(ResourceType_Texture) {}
    ~Texture() override = default;

    void release() override {}
    // Makes an empty texture; a second call on a created texture does nothing.
    virtual void create(int width, int height, bool has_alpha) = 0;
    // The driver's name for the texture, 0 when it has none.
    virtual unsigned get_handle() const { return 0; }
    // Samples the texture with these TextureFilter values from now on, whatever the device's settings were when it
    // was made: pixel art drawn at whole multiples of its size stays sharp with nearest filtering.
    virtual void set_filters(int minification, int magnification)
    {
        (void)minification;
        (void)magnification;
    }
};
} // namespace Orvane
