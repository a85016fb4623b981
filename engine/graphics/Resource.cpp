/*
 * Maps type numbers to display names and gives a new resource a placeholder name.
 */
#include "engine/graphics/Resource.h"

namespace Orvane
{
std::string resource_type_name(int type)
{
    // The index is the type number, so entries must follow ResourceType: 3 gives "Font".
    static const char* const NAMES[] = {"SpriteSheet",       "Texture", "AnimBank",  "Font",   "Vertex Shader",
                                        "Pixel Shader",      "Gui",     "SoundBank", "Script", "Mesh",
                                        "ParticleSystemDefs"};
    if (type < 0 || type >= static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0])))
        return "UnknownResource";
    return NAMES[type];
}

Resource::Resource(int type) : type(type)
{
    name = "UnknownResource";
}
} // namespace Orvane
