#pragma once
#include "game/rules/Item.h"

namespace Murkhollow
{
// Keys a custom item adds to its record after the Item part.
namespace CustomItemPropKeys
{
constexpr const char* LABEL = "label";
constexpr const char* DESCRIPTION = "description";
constexpr const char* IMAGE = "image"; // the sprite's area name
constexpr const char* SHEET = "sheet";
constexpr const char* COST = "cost";
} // namespace CustomItemPropKeys

// An item without a definition (quest items, crafted items): its label, description, picture and price travel in
// its own record, since there is nothing to rebuild them from by name.
class Item_Custom : public Item
{
public:
    Item_Custom();
    ~Item_Custom() override = default;

    void fill_prop(DungeonProp& out) override;
    // A record without both an image and a sheet keeps the sprite the item has.
    void update_from_prop(const DungeonProp& prop) override;
};
} // namespace Murkhollow
