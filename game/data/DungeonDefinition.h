#pragma once
#include <string>

namespace Murkhollow
{
// One dungeon of the floors file: a named run of floors. So far only its name, which the save game stores through
// Dungeon::get_location_name; its floors and presentation join it with the floors-file loader.
class DungeonDefinition
{
public:
    DungeonDefinition();
    explicit DungeonDefinition(const std::string& dungeon_name);

    std::string name;
};
} // namespace Murkhollow
