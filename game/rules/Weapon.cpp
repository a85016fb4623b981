/*
 * Ties a weapon to the "unprepared" status effect and to the saved form of its type and category.
 * equip() and unequip() look the effect up by name on each call and then hand over to
 * Equipment_Item; the two prop methods extend the base class's in the same way.
 */
#include "game/rules/Weapon.h"

#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
namespace
{
// Null when there is no database or no such effect, so callers must test the result; `what`
// completes the warning's sentence.
StatusEffect* find_unprepared(const char* what)
{
    StatusEffect* effect = Database::instance ? Database::instance->find_status_effect(Weapon::UNPREPARED) : nullptr;
    if (effect == nullptr)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Unable to find status effect %s to %s", Weapon::UNPREPARED, what));
    return effect;
}
} // namespace

Weapon::Weapon(WeaponType weapon_type_value, WeaponCategory category_value)
    : Equipment_Item(EquipmentKind_Weapon, 1.0f), weapon_type(weapon_type_value), category(category_value)
{
    name = DEFAULT_NAME;
}

std::string Weapon::handling_ability() const
{
    return weapon_type_name(weapon_type) + "_handling";
}

void Weapon::equip(LiveObject* wearer)
{
    // A null wearer skips the effect but still reaches the base class.
    if (wearer != nullptr && !wearer->has_ability(handling_ability()))
    {
        if (StatusEffect* unprepared = find_unprepared("apply"))
            unprepared->apply(wearer);
    }
    Equipment_Item::equip(wearer);
}

void Weapon::unequip(LiveObject* wearer)
{
    if (wearer != nullptr)
    {
        if (StatusEffect* unprepared = find_unprepared("remove"))
            unprepared->remove(wearer);
    }
    Equipment_Item::unequip(wearer);
}

void Weapon::fill_prop(DungeonProp& out)
{
    Equipment_Item::fill_prop(out);
    // Type and category are stored as names, which update_from_prop() turns back into numbers.
    out.add(EquipmentPropKeys::WEAPON_TYPE, weapon_type_name(weapon_type).c_str());
    out.add(EquipmentPropKeys::WEAPON_CATEGORY, weapon_category_name(category).c_str());
}

void Weapon::update_from_prop(const DungeonProp& prop)
{
    Equipment_Item::update_from_prop(prop);
    std::string text;
    // A missing key leaves the value the weapon already has.
    if (prop.get_string(EquipmentPropKeys::WEAPON_TYPE, text))
        weapon_type = weapon_type_from_name(text);
    if (prop.get_string(EquipmentPropKeys::WEAPON_CATEGORY, text))
        category = weapon_category_from_name(text);
}
} // namespace Murkhollow
