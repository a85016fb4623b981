#include "game/world/TileType.h"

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

char tile_type_to_letter(TileType type)
{
    if (type < 0 || type >= TILE_TYPE_COUNT)
        return '#';
    return TILE_LETTERS[type];
}
} // namespace Murkhollow
