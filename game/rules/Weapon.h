#pragma once
#include "game/rules/Equipment_Item.h"

namespace Murkhollow
{
// A wielded weapon. A wearer who lacks the handling ability of its type ("bow_handling") is "unprepared" while
// wielding it.
class Weapon : public Equipment_Item
{
public:
    static constexpr const char* DEFAULT_NAME = "Unknown Weapon";
    static constexpr const char* UNPREPARED = "unprepared";

    Weapon(WeaponType weapon_type_value, WeaponCategory category_value);
    ~Weapon() override = default;

    // "unprepared" on a wearer without the handling ability, then the use consequences. Content without the
    // status effect costs one warning and nothing else.
    void equip(LiveObject* wearer) override;
    // Always takes "unprepared" off, whether or not this weapon put it on; then the use consequences.
    void unequip(LiveObject* wearer) override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    // The handling ability of the weapon's type: its type name followed by "_handling".
    std::string handling_ability() const;

    // Held as plain numbers: a saved or crafted value outside the enumerations must stay representable (any
    // category but 0 is written as ranged).
    std::int32_t weapon_type;
    std::int32_t category;
};
} // namespace Murkhollow
