#pragma once
#include "engine/graphics/ShaderObject.h"

namespace Orvane
{
// The vertex stage of a program (resource type 4, files ending ".vs").
class VertexShader : public ShaderObject
{
public:
    VertexShader() : ShaderObject(ShaderStage_Vertex, ResourceType_VertexShader) {}
};
} // namespace Orvane
