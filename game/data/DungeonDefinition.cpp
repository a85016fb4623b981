/*
 * Deletes the floor entries along with their dungeon, but not the themes they point to.
 */
#include "game/data/DungeonDefinition.h"

namespace Murkhollow
{
DungeonDefinition::DungeonDefinition() = default;

DungeonDefinition::DungeonDefinition(const std::string& dungeon_name) : name(dungeon_name)
{
}

DungeonDefinition::~DungeonDefinition()
{
    for (DungeonFloor* floor : floors)
        delete floor;
}
} // namespace Murkhollow
