#include "game/world/TileType.h"

#include <cstddef>

namespace Murkhollow
{
namespace
{
// Indexed by TileType. Tile_Type5 has no letter of its own; '#' stands for it so that writing never yields a
// letter that would read back as something else than a wall.
const char TILE_LETTERS[TILE_TYPE_COUNT] = {'-', '#', '.', 's', 'S', '#', 'd', 'w', 'a', 'l', 'm'};
} // namespace

TileType tile_type_from_letter(char letter)
{
    for (int type = 0; type < TILE_TYPE_COUNT; ++type)
    {
        if (type != Tile_Type5 && TILE_LETTERS[type] == letter)
            return static_cast<TileType>(type);
    }
    return Tile_Wall;
}

const std::array<TileType, 256>& tile_types_by_letter()
{
    static const std::array<TileType, 256> TYPES = []
    {
        std::array<TileType, 256> types{};
        for (int letter = 0; letter < 256; ++letter)
            types[static_cast<std::size_t>(letter)] = tile_type_from_letter(static_cast<char>(letter));
        return types;
    }();
    return TYPES;
}

char tile_type_to_letter(TileType type)
{
    if (type < 0 || type >= TILE_TYPE_COUNT)
        return '#';
    return TILE_LETTERS[type];
}
} // namespace Murkhollow
