/*
 * Gives a new animation definition a placeholder name until another is assigned.
 */
#include "engine/graphics/SpriteAnimDefinition.h"

namespace Orvane
{
SpriteAnimDefinition::SpriteAnimDefinition() : Resource(ResourceType_AnimBank)
{
    name = "UnknownSpriteAnimDefinition";
}
} // namespace Orvane
