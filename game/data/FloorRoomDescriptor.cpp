/*
 * Turns a room type's name into its number by searching a table, and falls back to a regular room
 * with a logged error.
 */
#include "game/data/FloorRoomDescriptor.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"

namespace Murkhollow
{
namespace
{
struct RoomTypeName
{
    const char* name;
    RoomType type;
};
// Each row carries its own value, so row order is free. A new RoomType needs a row here, or its
// name ends up as a regular room.
const RoomTypeName ROOM_TYPE_NAMES[] = {
    {"regular", Room_Regular}, {"shop", Room_Shop},
    {"hidden", Room_Hidden},   {"dungeon_entrance", Room_DungeonEntrance},
    {"boss", Room_Boss},       {"final_boss", Room_FinalBoss},
    {"arena", Room_Arena},
};
} // namespace

void FloorRoomDescriptor::set_room_type(const std::string& type_name)
{
    for (const RoomTypeName& entry : ROOM_TYPE_NAMES)
    {
        if (type_name == entry.name)
        {
            room_type = entry.type;
            return;
        }
    }
    room_type = Room_Regular;
    Orvane::log_message(
        Orvane::LogLevel_Error,
        Orvane::format_string("Could not find room type (%s) defaulting to Regular Room", type_name.c_str()));
}
} // namespace Murkhollow
