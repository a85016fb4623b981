#pragma once
#include <string>

namespace Orvane
{
// What the graphics driver says about itself; filled by the device once OpenGL has started.
class GraphicsDeviceInformation
{
public:
    virtual ~GraphicsDeviceInformation() = default;

    std::string get_description() const { return description; }
    std::string get_device() const { return device; }
    std::string get_driver_version() const { return driver_version; }
    std::string get_vendor() const { return vendor; }

protected:
    std::string description;    // the OpenGL device leaves it empty
    std::string device;         // GL_RENDERER
    std::string driver_version; // GL_VERSION
    std::string vendor;         // GL_VENDOR
};
} // namespace Orvane
