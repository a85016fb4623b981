#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
// Type numbers of loaded assets; the resource manager keeps one list per number.
enum ResourceType
{
    ResourceType_SpriteSheet = 0,
    ResourceType_Texture = 1,
    ResourceType_AnimBank = 2,
    ResourceType_Font = 3,
    ResourceType_VertexShader = 4,
    ResourceType_PixelShader = 5,
    ResourceType_Gui = 6,
    ResourceType_SoundBank = 7,
    ResourceType_Script = 8,
    ResourceType_Mesh = 9,
    ResourceType_ParticleSystemDefs = 10,
    ResourceType_ShaderProgram = 11,
    ResourceType_Count = 12,
};

// Display name of a type for log lines and the console; "UnknownResource" for 11 and anything out of range.
std::string resource_type_name(int type);

// Base of every asset loaded from disk or made for the resource manager: a Reference with a type number.
class Resource : public Reference
{
public:
    explicit Resource(int type);
    ~Resource() override = default;

    int get_type() const { return type; }

private:
    int type;
};
} // namespace Orvane
