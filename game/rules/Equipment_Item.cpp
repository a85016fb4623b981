/*
 * Gives worn items their effects and their saved form. The operations list is the centre: equip
 * turns each entry into a modifier on the wearer, unequip takes the same modifiers back, and
 * count_modifiers lists them without touching a wearer. fill_prop writes the list as numbered text
 * values, and update_from_prop parses them into new operations.
 */
#include "game/rules/Equipment_Item.h"

#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusOperation.h"
#include "game/world/DungeonProp.h"


namespace Murkhollow
{
namespace
{
// Splits at every ':' and keeps empty parts, so "a::b" is three parts.
std::vector<std::string> split_consequence(const std::string& value)
{
    // Starting with one empty part means an empty string yields one part and "a:" yields two, so
    // the caller's count of three also catches missing pieces.
    std::vector<std::string> parts(1);
    for (char c : value)
    {
        if (c == ':')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}
} // namespace

Equipment_Item::Equipment_Item(EquipmentKind equipment_kind, float initial_power)
    : Item(ItemType_Equipment), kind(equipment_kind), power(initial_power)
{
    consumable = false;
    price.set_amount(100);
}

void Equipment_Item::equip(LiveObject* wearer)
{
    if (wearer == nullptr)
        return;
    for (const StatusOperation* consequence : operations)
        wearer->add_modifier(consequence->stat, consequence->kind, consequence->amount, consequence->turns, true);
}

void Equipment_Item::unequip(LiveObject* wearer)
{
    if (wearer == nullptr)
        return;
    // Removal finds a modifier by stat, kind and amount, so an operation must not be changed while
    // the item is worn, or its old modifier would stay behind.
    for (const StatusOperation* consequence : operations)
        wearer->remove_modifier(consequence->stat, consequence->kind, consequence->amount);
}

// Appends to `out` without clearing it, so the entries of several items can be gathered in one
// list.
void Equipment_Item::count_modifiers(std::vector<ModifierTrial::Entry>& out) const
{
    for (const StatusOperation* consequence : operations)
        out.push_back({consequence->stat, consequence->kind, consequence->amount});
}

Gold Equipment_Item::get_value() const
{
    return price.multiplied_by_count(stack_count).multiplied_by(power);
}

// The equipment part of the record; update_from_prop below reads the same keys back in the same order.
void Equipment_Item::fill_prop(DungeonProp& out)
{
    Item::fill_prop(out);
    out.add(EquipmentPropKeys::LABEL, label.c_str());
    out.add(EquipmentPropKeys::POWER, Orvane::float_to_text(power).c_str());
    out.add(EquipmentPropKeys::COST, Orvane::int_to_string(price.amount).c_str());
    // An item without consequences writes no count; on reading, the count then stays at its
    // starting 0.
    if (!operations.empty())
    {
        out.add(EquipmentPropKeys::USE_CONSEQUENCES,
                Orvane::int_to_string(static_cast<int>(operations.size())).c_str());
        for (size_t i = 0; i < operations.size(); ++i)
        {
            const StatusOperation* consequence = operations[i];
            // Amounts keep two decimals, so 1.234 is saved as "1.23", a loss that stays inside the
            // 0.01 tolerance used when a modifier is removed.
            const std::string value =
                Orvane::format_string("%s:%s:%.2f", stat_name_from_index(consequence->stat).c_str(),
                                      consequence->kind == Modifier_Multiply ? "*" : "+", consequence->amount);
            // The index fills the %i of the key, so the first entry is "consequence0".
            out.add(Orvane::format_string(EquipmentPropKeys::CONSEQUENCE, static_cast<int>(i)).c_str(), value.c_str());
        }
    }
    out.add(EquipmentPropKeys::RARITY, Orvane::format_string("%i", rarity).c_str());
}

void Equipment_Item::update_from_prop(const DungeonProp& prop)
{
    Item::update_from_prop(prop);
    // The base restore has already logged the mismatch of a record of another object type.
    if (prop.type != GameObject::type)
        return;
    // Read before the consequences so that the error message below can name the item.
    prop.get_string(EquipmentPropKeys::LABEL, label);
    prop.get_float(EquipmentPropKeys::POWER, power);
    int cost = 0;
    // The price is set only when the record yields a cost; otherwise the present one stays.
    if (prop.get_int(EquipmentPropKeys::COST, cost))
        price.set_amount(cost);

    int count = 0;
    prop.get_int(EquipmentPropKeys::USE_CONSEQUENCES, count);
    for (const std::string& value : indexed_values(prop, EquipmentPropKeys::CONSEQUENCE_PREFIX, count))
    {
        // "name:+:5" gives three parts: the stat name, the sign and the amount.
        const std::vector<std::string> parts = split_consequence(value);
        // A stat name no table knows would index no modifier list: it is as malformed as a wrong part count.
        const StatIndex stat = parts.size() == 3 ? stat_index_from_name(parts[0]) : Stat_None;
        if (stat == Stat_None)
        {
            Orvane::log_message(
                Orvane::LogLevel_Error,
                Orvane::format_string("consequence wrong configuration '%s' for %s", value.c_str(), label.c_str()));
            continue;
        }
        auto* consequence = new StatusOperation();
        consequence->stat = stat;
        // Only an exact "+" adds; every other sign, not just "*", is taken as multiply.
        consequence->kind = parts[1] == "+" ? Modifier_Add : Modifier_Multiply;
        consequence->amount = string_to_float(parts[2]);
        // These three fields are not in the saved text, so each restored consequence gets the same
        // fixed values. The turns value is what equip later hands to the wearer.
        consequence->affects_current = false;
        consequence->turns = -1;
        consequence->on_target = true;
        operations.push_back(consequence);
    }
    prop.get_int(EquipmentPropKeys::RARITY, rarity);
}
} // namespace Murkhollow
