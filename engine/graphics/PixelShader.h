#pragma once
#include "engine/graphics/ShaderObject.h"

namespace Orvane
{
// The fragment stage of a program (resource type 5, files ending ".ps").
class PixelShader : public ShaderObject
{
public:
    PixelShader() : ShaderObject(ShaderStage_Pixel, ResourceType_PixelShader) {}
};
} // namespace Orvane
