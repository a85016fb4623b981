#pragma once
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Item.h"
#include "game/rules/StatModifier.h"

#include <vector>

namespace Murkhollow
{
class LiveObject;

// Keys equipment adds to its record after the Item part.
namespace EquipmentPropKeys
{
constexpr const char* LABEL = "label";
constexpr const char* POWER = "power";
constexpr const char* COST = "cost";
constexpr const char* USE_CONSEQUENCES = "use_consequences"; // count of the keys below, only when there are any
constexpr const char* CONSEQUENCE = "consequence%i";         // "stat:+:amount" (add) or "stat:*:amount" (multiply)
constexpr const char* CONSEQUENCE_PREFIX = "consequence";    // CONSEQUENCE without its index
constexpr const char* RARITY = "rarity";
constexpr const char* ARMOR_TYPE = "armor_type";
constexpr const char* WEAPON_TYPE = "weapon_type";
constexpr const char* WEAPON_CATEGORY = "weapon_category";
} // namespace EquipmentPropKeys

// A weapon or armour: an item worn in an equipment slot instead of used up. Its operations are its use
// consequences, which become permanent modifiers on the wearer while it is worn.
class Equipment_Item : public Item
{
public:
    Equipment_Item(EquipmentKind equipment_kind, float initial_power);
    ~Equipment_Item() override = default;

    // One permanent modifier per use consequence; nothing on a null wearer.
    virtual void equip(LiveObject* wearer);
    // Takes back one matching modifier (same kind, value within 0.01) per use consequence.
    virtual void unequip(LiveObject* wearer);

    // The modifiers wearing it puts on its wearer, for reading what putting it on or off would change.
    virtual void count_modifiers(std::vector<ModifierTrial::Entry>& out) const;

    // Price times units times power, rounded up; never below 0.
    Gold get_value() const override;
    void fill_prop(DungeonProp& out) override;
    // A record of another object type restores nothing of the equipment part. A consequence that is not three
    // parts, or names no known stat, is logged and skipped; the others are still read.
    void update_from_prop(const DungeonProp& prop) override;

    EquipmentKind kind;
    // A weapon's damage term in attack resolution; an armour's absorption.
    float power;
};
} // namespace Murkhollow
