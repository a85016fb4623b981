#pragma once
#include "game/world/ItemProp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class Ability;

// A dead hero remembered by the profile, which a later run in the same dungeon at the same difficulty may meet
// again as a hostile creature carrying its loot. Records are pooled by the profile.
class GhostData
{
public:
    static constexpr int STAT_COUNT = 22;

    GhostData() = default;
    virtual ~GhostData() = default;

    // Empties the lists; the other fields are overwritten when the record is reused.
    void clear();

    std::string name;
    std::int32_t hero_class = 0;
    std::string dungeon_name;
    std::int32_t level = 1;
    std::int32_t floor = 0; // the floor where it died, which it haunts
    std::int32_t difficulty = 1;
    std::int32_t gold = 0;
    std::int32_t stats[STAT_COUNT] = {};
    std::vector<Ability*> abilities; // the Database's, in learning order
    std::vector<ItemProp> inventory; // in slot order, each at slot (0, 0)
    std::vector<ItemProp> equipment; // in slot order; the i-th read back at slot (i, 0)
};
} // namespace Murkhollow
