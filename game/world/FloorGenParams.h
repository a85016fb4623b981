#pragma once
#include "engine/core/Vector2.h"

#include <string>

namespace Murkhollow
{
class GhostData;

// What the floor generator is asked to make. The new-game code fills one record and the dungeon changes its
// per-floor fields (stairs, counts, quotas) before each floor.
struct FloorGenParams
{
    static constexpr int ROOM_TYPE_COUNT = 7;    // RoomType values
    static constexpr int OBJECT_TYPE_COUNT = 14; // ObjectType values 0..13

    FloorGenParams()
    {
        for (int& quota : room_quotas)
            quota = 0;
        for (int& count : type_counts)
            count = -1;
    }

    Orvane::Vector2<int> size = Orvane::Vector2<int>(10, 10);
    // A new feature is a room when random_int(0, 100) <= room_chance, else a corridor.
    int room_chance = 100;
    int floor_index = 0;
    std::string location_name;
    std::string theme_name;
    // Rectangle rooms, walls included.
    Orvane::Vector2<int> min_room_size = Orvane::Vector2<int>(8, 8);
    Orvane::Vector2<int> max_room_size = Orvane::Vector2<int>(15, 15);
    // A corridor's length is random_int(min, max), which is min whenever max is not above it.
    int corridor_min_length = 6;
    int corridor_max_length = 2;
    int up_stairs = 1;
    int down_stairs = 1;
    int monster_count = 10;
    // The count the dungeon varies monster_count around.
    int monster_base = 45;
    // Digging stops when this many rooms and corridors exist.
    int max_rooms = 100;
    // Attempts at common objects; raised to 10 when below 1.
    int max_objects = 0;
    // Items lying on the floor.
    int random_items = 0;
    // Room templates of each RoomType still to place.
    int room_quotas[ROOM_TYPE_COUNT];
    int gold = 2000;
    // Remembered dead hero to place on this floor; not owned.
    GhostData* ghost = nullptr;
    // Counted objects to place by ObjectType; -1 means the type is not counted.
    int type_counts[OBJECT_TYPE_COUNT];
};

// The values a new game generates its dungeon with: square floors of `size` tiles (60, 80 or 110) of the dungeon
// named `dungeon`, rooms of 9 to 16 tiles, and monsters counted around size x size x 45 / 6400.
FloorGenParams new_game_params(int size, const std::string& dungeon);
} // namespace Murkhollow
