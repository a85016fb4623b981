#pragma once
#include <cstdint>
#include <string>

namespace Murkhollow
{
// The map side of generated floors, chosen by the custom-game options: 60, 80 or 110 tiles.
enum DungeonSize : std::int32_t
{
    DungeonSize_60 = 0,
    DungeonSize_80 = 1,
    DungeonSize_110 = 2,
};

// "60x60", "80x80", "110x110"; any other number gives "regular".
std::string dungeon_size_name(int size);
// The three names, compared exactly; any other text gives DungeonSize_80.
DungeonSize dungeon_size_from_name(const std::string& name);
// The side of a generated floor in tiles: 60, 80 or 110; any other number gives 80.
int dungeon_size_tiles(int size);
} // namespace Murkhollow
