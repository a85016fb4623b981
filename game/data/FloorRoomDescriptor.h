#pragma once
#include "engine/core/Vector2.h"
#include "game/world/FloorDescriptor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// The kind of a room template; the names are those of the rooms file.
enum RoomType : std::int32_t
{
    Room_Regular = 0,
    Room_Hidden = 1,
    Room_DungeonEntrance = 2,
    Room_Shop = 3,
    Room_Boss = 4,
    Room_FinalBoss = 5,
    Room_Arena = 6,
};

// One room template of the rooms file: a small stored floor with its cells and object records, plus its kind and
// weight. The Database owns the templates.
class FloorRoomDescriptor : public FloorDescriptor
{
public:
    FloorRoomDescriptor() = default;
    ~FloorRoomDescriptor() override = default;

    // Any name other than the seven kinds (letter case included) logs and sets Room_Regular.
    void set_room_type(const std::string& type_name);

    std::vector<Orvane::Vector2<int>> entry_points; // the floor generator's working list; empty after loading
    std::int32_t room_type = Room_Regular;          // RoomType
    float probability = 0.0f;                       // relative chance among the templates of its type
};
} // namespace Murkhollow
