/*
 * Frees a creature's animation entries with it and makes independent copies of the whole
 * definition.
 */
#include "game/data/EntityDefinition.h"

namespace Murkhollow
{
EntityDefinition::~EntityDefinition()
{
    for (EntityAnim* anim : anims)
        delete anim;
}

EntityDefinition* EntityDefinition::copy() const
{
    // The copy constructor is deleted, so members are copied by hand; a new field must be added
    // here too.
    EntityDefinition* twin = new EntityDefinition();
    twin->name = name;
    twin->description = description;
    twin->label = label;
    twin->center_offset = center_offset;
    twin->fly = fly;
    twin->kind = kind;
    twin->anims.reserve(anims.size());
    for (const EntityAnim* anim : anims)
        twin->anims.push_back(new EntityAnim(*anim));
    return twin;
}
} // namespace Murkhollow
