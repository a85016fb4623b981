#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
struct EntityStats;
struct EntityEquipment;

// Where on a floor a decoration may stand.
enum DecorationCorner
{
    Corner_All = 0,
    Corner_TopLeft = 1,
    Corner_TopRight = 2,
    Corner_BottomLeft = 3,
    Corner_BottomRight = 4,
};

// One monster of a floor theme. The stats and equipment belong to the Database.
struct FloorMonster
{
    std::string name; // a creature definition's name
    EntityStats* stats = nullptr;
    std::int32_t prob = 90; // relative weight on floors of the theme
    EntityEquipment* equipment = nullptr;
};

// One decoration of a floor theme.
struct FloorDecoration
{
    std::string name; // equal to image
    std::string image;
    std::string sheet;
    std::int32_t prob = 90;  // chance in percent
    std::int32_t corner = 0; // DecorationCorner
};

// What a floor build can afford of a theme: every cell of a floor draws its tile among the variants by weight, and
// each variant is an area of the tile sheet. The loader holds a theme's numbers to these.
constexpr std::int32_t MAX_TILE_VARIANTS = 64;
constexpr float MAX_TILE_WEIGHT = 10000.0f;

// The look and the monsters of the floors that use it. The Database owns the themes; its decorations are filed
// apart, in the Database's decoration tables.
struct FloorTheme
{
    std::string name;
    std::string sheet; // tile sheet
    std::int32_t n_floor_tiles = 1;
    std::int32_t n_wall_side = 1;
    std::int32_t n_wall_top = 1;
    std::vector<float> floor_tiles_prob; // weights of the floor-tile images
    std::vector<FloorMonster> monsters;  // in file order
    std::int32_t monsters_count = 10;
    // What the loader held to the limits above, "" when the file's numbers fitted; the content checker reports it.
    std::string held_numbers;
};
} // namespace Murkhollow
