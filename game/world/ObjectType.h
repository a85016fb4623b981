#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Murkhollow
{
// The kinds of objects on a floor. The numbers are stored in saved floor records and the names are used by the
// content databases and the floor console command, so neither may change.
enum ObjectType : std::int32_t
{
    Object_Entity = 0,
    Object_Door = 1,
    Object_Item = 2,
    Object_TeleportPad = 3,
    Object_TreasureChest = 4,
    Object_Scenario = 5,
    Object_Hazard = 6,
    Object_ItemContainer = 7,
    Object_Fountain = 8,
    Object_Shrine = 9,
    Object_Custom = 10,
    Object_LooseTile = 11,
    Object_QuestStone = 12,
    Object_Decor = 13,
    Object_Unknown = 99,
};

// Exact, case-sensitive match of the whole text; anything else (the empty text too) is Object_Unknown.
ObjectType object_type_from_name(std::string_view name);
// "unknown" for any value without a name of its own, Object_Unknown included.
std::string object_type_to_name(ObjectType type);
} // namespace Murkhollow
