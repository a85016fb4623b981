#pragma once
#include <array>
#include <cstdint>

namespace Murkhollow
{
// What a floor cell is in the stored form of a floor. The values and their letters are part of the save game and of
// the room templates, so neither may change.
enum TileType : int32_t
{
    Tile_Empty = 0,      // '-' outside the dug dungeon
    Tile_Wall = 1,       // '#'
    Tile_Walkable = 2,   // '.'
    Tile_StairsDown = 3, // 's'
    Tile_StairsUp = 4,   // 'S'
    Tile_Type5 = 5,      // unused: no letter reads as it, written as '#'
    Tile_Door = 6,       // 'd'
    Tile_Water = 7,      // 'w'
    Tile_Acid = 8,       // 'a'
    Tile_Lava = 9,       // 'l'
    Tile_Swamp = 10,     // 'm'
};

constexpr int TILE_TYPE_COUNT = 11;

// Any character without a type of its own, '#' included, reads as Tile_Wall. A reader that finds no character at
// all should pass '#'.
TileType tile_type_from_letter(char letter);
// tile_type_from_letter of every byte, worked out once: the readers of room templates and saves ask it per cell.
const std::array<TileType, 256>& tile_types_by_letter();
// Indexed by TileType. Tile_Type5 has no letter of its own; '#' stands for it so that writing never yields a
// letter that would read back as something else than a wall.
inline constexpr char TILE_LETTERS[TILE_TYPE_COUNT] = {'-', '#', '.', 's', 'S', '#', 'd', 'w', 'a', 'l', 'm'};

// Tile_Wall, Tile_Type5 and every value outside 0..10 write as '#'. Inline: a save writes every cell's letter.
inline char tile_type_to_letter(TileType type)
{
    if (type < 0 || type >= TILE_TYPE_COUNT)
        return '#';
    return TILE_LETTERS[type];
}
} // namespace Murkhollow
