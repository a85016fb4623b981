/*
 * Fills the starting record for a new game's floors; any field it does not assign keeps the
 * header's default.
 */
#include "game/world/FloorGenParams.h"

namespace Murkhollow
{
FloorGenParams new_game_params(int size, const std::string& dungeon)
{
    FloorGenParams params;
    params.size = Orvane::Vector2<int>(size, size);
    params.max_room_size = Orvane::Vector2<int>(16, 16);
    params.min_room_size = Orvane::Vector2<int>(9, 9);
    params.max_objects = 650;
    params.random_items = 15;
    params.up_stairs = 0;
    params.down_stairs = 2;
    params.room_chance = 100;
    params.location_name = dungeon;
    // Multiplying before the integer division keeps the precision: 60 gives 25, 80 gives 45, 110
    // gives 85.
    params.monster_base = size * size * 45 / 6400;
    return params;
}
} // namespace Murkhollow
