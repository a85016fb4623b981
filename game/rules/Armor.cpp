/*
 * Turns a worn piece's power into an absorption modifier on its wearer and takes the same amount
 * back when it comes off. The modifier is found again by stat, kind and value, not by the piece,
 * so power must stay the same between equip and unequip. Saving and loading let the base class go
 * first and then handle the armour type as a name.
 */
#include "game/rules/Armor.h"

#include "game/rules/LiveObject.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
Armor::Armor(ArmorType armor_type_value) : Equipment_Item(EquipmentKind_Armor, 0.0f), armor_type(armor_type_value)
{
    name = DEFAULT_NAME;
}

void Armor::equip(LiveObject* wearer)
{
    if (wearer != nullptr)
        wearer->add_modifier(Stat_ArmourAbsorption, Modifier_Add, power, 0, true);
    Equipment_Item::equip(wearer);
}

void Armor::unequip(LiveObject* wearer)
{
    if (wearer != nullptr)
        wearer->remove_modifier(Stat_ArmourAbsorption, Modifier_Add, power);
    Equipment_Item::unequip(wearer);
}

void Armor::count_modifiers(std::vector<ModifierTrial::Entry>& out) const
{
    out.push_back({Stat_ArmourAbsorption, Modifier_Add, power});
    Equipment_Item::count_modifiers(out);
}

void Armor::fill_prop(DungeonProp& out)
{
    Equipment_Item::fill_prop(out);
    out.add(EquipmentPropKeys::ARMOR_TYPE, armor_type_name(armor_type).c_str());
}

void Armor::update_from_prop(const DungeonProp& prop)
{
    Equipment_Item::update_from_prop(prop);
    std::string text;
    if (prop.get_string(EquipmentPropKeys::ARMOR_TYPE, text))
        armor_type = armor_type_from_name(text);
}
} // namespace Murkhollow
