#pragma once
#include "game/rules/Equipment_Item.h"

namespace Murkhollow
{
// Worn armour: its power is armour absorption while it is worn, and its type names the one slot it fits.
class Armor : public Equipment_Item
{
public:
    static constexpr const char* DEFAULT_NAME = "Unknown Equipment";

    explicit Armor(ArmorType armor_type_value);
    ~Armor() override = default;

    // A permanent +power on armour absorption, then the use consequences.
    void equip(LiveObject* wearer) override;
    // Takes back one absorption modifier of the power, then the use consequences.
    void unequip(LiveObject* wearer) override;
    // The absorption of its power, then the use consequences.
    void count_modifiers(std::vector<ModifierTrial::Entry>& out) const override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    std::int32_t armor_type; // ArmorType
};
} // namespace Murkhollow
