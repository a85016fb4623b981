#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
struct FloorTheme;

// One floor entry of a dungeon.
class DungeonFloor
{
public:
    std::int32_t floor = 0; // floor number
    std::int32_t monsters_level = 1;
    FloorTheme* theme = nullptr; // owned by the Database; null when the named theme does not exist
};

// One dungeon of the floors file: a named run of floors with its presentation. Owns its floor entries; the
// Database owns the definitions.
class DungeonDefinition
{
public:
    DungeonDefinition();
    explicit DungeonDefinition(const std::string& dungeon_name);
    ~DungeonDefinition();
    DungeonDefinition(const DungeonDefinition&) = delete;
    DungeonDefinition& operator=(const DungeonDefinition&) = delete;

    std::string name;
    std::string label;
    std::vector<DungeonFloor*> floors; // owned, in file order
    std::string final_boss_img;
    std::string final_boss_label;
    std::string final_room; // a room template the generator puts on the last floor
    std::string story;      // shown by the intro screen
};
} // namespace Murkhollow
