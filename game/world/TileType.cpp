/*
 * Reads the stored letter of a floor cell back into its type, either by searching TILE_LETTERS or
 * through a table filled once from that search.
 */
#include "game/world/TileType.h"

#include <cstddef>

namespace Murkhollow
{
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
        // Callers index by the unsigned byte; one above 127 matches no letter and gives Tile_Wall.
        for (int letter = 0; letter < 256; ++letter)
            types[static_cast<std::size_t>(letter)] = tile_type_from_letter(static_cast<char>(letter));
        return types;
    }();
    return TYPES;
}

} // namespace Murkhollow
