#pragma once
#include "game/world/FloorDescriptor.h"

#include <array>
#include <climits>
#include <cstdint>

namespace TestSupport
{
// A cell's values, and what the save file holds for them.
struct CellCase
{
    int32_t type;
    uint8_t explored, reserved, room_revealed;
    int32_t room;

    void apply_to(Murkhollow::FloorCell& cell) const
    {
        cell.type = static_cast<Murkhollow::TileType>(type);
        cell.explored = explored;
        cell.reserved = reserved;
        cell.room_revealed = room_revealed;
        cell.room = room;
    }
    // The letter ('#' for a type outside the table), the three flags as '0' or '1', the room's low byte.
    std::array<uint8_t, 5> saved_bytes() const
    {
        const auto flag = [](uint8_t value) { return static_cast<uint8_t>(value != 0 ? '1' : '0'); };
        const bool lettered = type >= 0 && type < Murkhollow::TILE_TYPE_COUNT;
        return {static_cast<uint8_t>(lettered ? Murkhollow::TILE_LETTERS[type] : '#'), flag(explored), flag(reserved),
                flag(room_revealed), static_cast<uint8_t>(room)};
    }
};

// Types in and out of the letters' table at both ends, flags of every kind of byte, rooms past a byte both ways.
inline const CellCase CELL_CASES[] = {
    {Murkhollow::Tile_Walkable, 0, 0, 0, -1},
    {Murkhollow::Tile_Wall, 1, 1, 1, 0},
    {Murkhollow::Tile_Type5, 2, 0, 0x7f, 255},
    {Murkhollow::Tile_Swamp, 0x80, 0xff, 0, 256},
    {-1, 0, 0x81, 0x7e, 300},
    {Murkhollow::TILE_TYPE_COUNT, 0xfe, 1, 0x40, -129},
    {200, 0, 0, 1, 127},
    {INT_MIN, 1, 0, 0, 128},
    {Murkhollow::Tile_Door, 0, 0x80, 0x80, INT_MAX},
    {Murkhollow::Tile_StairsUp, 1, 1, 0, 77},
    {Murkhollow::Tile_Empty, 0x10, 0x01, 0xf0, 5},
    {Murkhollow::Tile_Lava, 3, 0, 0, -2},
    {Murkhollow::Tile_Acid, 0, 0, 0, 1},
    {Murkhollow::Tile_Water, 0xff, 0xff, 0xff, -256},
    {Murkhollow::Tile_StairsDown, 0, 2, 0, 9},
    {INT_MAX, 0, 0, 0, 0},
    {16, 1, 1, 1, 1},
};
} // namespace TestSupport
