/*
 * Saves an item's own label, description, sprite names and price to its record and restores them.
 * Both directions run the Item part first and then use the same five keys.
 */
#include "game/rules/Item_Custom.h"

#include "engine/core/StringUtils.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
Item_Custom::Item_Custom() : Item(ItemType_Custom)
{
}

// The custom part of the record; update_from_prop below reads it back.
void Item_Custom::fill_prop(DungeonProp& out)
{
    Item::fill_prop(out);
    out.add(CustomItemPropKeys::LABEL, label.c_str());
    out.add(CustomItemPropKeys::DESCRIPTION, description.c_str());
    out.add(CustomItemPropKeys::IMAGE, area_name.c_str());
    out.add(CustomItemPropKeys::SHEET, sheet_name.c_str());
    out.add(CustomItemPropKeys::COST, Orvane::int_to_string(price.amount).c_str());
}

void Item_Custom::update_from_prop(const DungeonProp& prop)
{
    Item::update_from_prop(prop);
    prop.get_string(CustomItemPropKeys::LABEL, label);
    prop.get_string(CustomItemPropKeys::DESCRIPTION, description);
    // Read into locals, so that the sheet and area names change only together, through set_sprite.
    std::string image;
    std::string sheet;
    prop.get_string(CustomItemPropKeys::IMAGE, image);
    prop.get_string(CustomItemPropKeys::SHEET, sheet);
    if (!image.empty() && !sheet.empty())
        set_sprite(sheet, image);
    int cost = 0;
    // Without a cost that get_int accepts, the price already set stays instead of becoming 0.
    if (prop.get_int(CustomItemPropKeys::COST, cost))
        price.set_amount(cost);
}
} // namespace Murkhollow
