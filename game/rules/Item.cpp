#include "game/rules/Item.h"

#include "engine/core/StringUtils.h"
#include "game/world/DungeonProp.h"

#include <climits>

namespace Murkhollow
{
namespace
{
struct ItemTypeName
{
    const char* name;
    ItemType type;
};
// The names of the items file's "type" attribute. Type 1 has none: nothing carries it.
const ItemTypeName ITEM_TYPE_NAMES[] = {
    {"regular", ItemType_Regular},   {"equipment", ItemType_Equipment}, {"money", ItemType_Money},
    {"eat", ItemType_Eat},           {"drink", ItemType_Drink},         {"key", ItemType_Key},
    {"treasure", ItemType_Treasure}, {"book", ItemType_Book},           {"bait", ItemType_Bait},
    {"quest", ItemType_Quest},       {"custom", ItemType_Custom},
};
} // namespace

ItemType Item::type_from_name(const std::string& text)
{
    for (const ItemTypeName& entry : ITEM_TYPE_NAMES)
    {
        if (text == entry.name)
            return entry.type;
    }
    return ItemType_Regular;
}

Item::Item(ItemType item_type) : GameObject(Object_Item), type(item_type)
{
    name = DEFAULT_NAME;
    // Other creatures may stand on the tile an item lies on.
    walkable = true;
}

Item::~Item() = default;

void Item::add_to_stack(int n)
{
    if (!stackable)
        return;
    const long long sum = static_cast<long long>(stack_count) + n;
    stack_count = static_cast<std::int32_t>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}

void Item::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    if (stackable && stack_count > 1)
        out.add(ItemPropKeys::STACK_COUNT, Orvane::int_to_string(stack_count).c_str());
}

void Item::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    if (stackable)
        prop.get_int(ItemPropKeys::STACK_COUNT, stack_count);
}
} // namespace Murkhollow
