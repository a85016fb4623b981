/*
 * Turns a floor's size number into its text name or its side in tiles, and reads the name back,
 * with a fallback for unknown input.
 */
#include "game/play/DungeonSize.h"

namespace Murkhollow
{
namespace
{
constexpr int DUNGEON_SIZE_COUNT = 3;
// Indexed by DungeonSize, so the names must stay in the enum's order.
const char* const DUNGEON_SIZE_NAMES[DUNGEON_SIZE_COUNT] = {"60x60", "80x80", "110x110"};
} // namespace

std::string dungeon_size_name(int size)
{
    if (size < 0 || size >= DUNGEON_SIZE_COUNT)
        return "regular";
    return DUNGEON_SIZE_NAMES[size];
}

DungeonSize dungeon_size_from_name(const std::string& name)
{
    for (int size = 0; size < DUNGEON_SIZE_COUNT; ++size)
    {
        if (name == DUNGEON_SIZE_NAMES[size])
            return static_cast<DungeonSize>(size);
    }
    return DungeonSize_80;
}

int dungeon_size_tiles(int size)
{
    switch (size)
    {
    case DungeonSize_60:
        return 60;
    case DungeonSize_110:
        return 110;
    default:
        return 80;
    }
}
} // namespace Murkhollow
