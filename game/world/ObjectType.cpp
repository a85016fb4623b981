/*
 * Converts between ObjectType values and their text names through one table whose index is the
 * enum value, so the table's order must follow the enum.
 */
#include "game/world/ObjectType.h"

#include <array>

namespace Murkhollow
{
namespace
{
// Indexed by the ObjectType value; 0 to 13 are contiguous.
constexpr std::array<std::string_view, 14> OBJECT_TYPE_NAMES = {
    "entity",         "door",     "item",   "teleport_pad", "treasure_chest", "scenario",    "hazard",
    "item_container", "fountain", "shrine", "custom",       "loose_tile",     "quest_stone", "decor",
};
} // namespace

ObjectType object_type_from_name(std::string_view name)
{
    for (std::size_t i = 0; i < OBJECT_TYPE_NAMES.size(); ++i)
    {
        if (name == OBJECT_TYPE_NAMES[i])
            return static_cast<ObjectType>(i);
    }
    return Object_Unknown;
}

std::string object_type_to_name(ObjectType type)
{
    const auto index = static_cast<std::int32_t>(type);
    // The signed check comes before the cast to size_t, where -1 would wrap to a huge index.
    // Object_Unknown is 99, past the 14 names, so it gives "unknown".
    if (index < 0 || index >= static_cast<std::int32_t>(OBJECT_TYPE_NAMES.size()))
        return "unknown";
    return std::string(OBJECT_TYPE_NAMES[static_cast<std::size_t>(index)]);
}
} // namespace Murkhollow
