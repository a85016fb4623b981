#pragma once
#include "game/world/GameObject.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
class DungeonProp;

// The kind of an item. The numbers are saved in item lists and records, so they may not change. Value 1 has no
// data name: the item factories take 1 and 2 alike as equipment, and no item carries 1.
enum ItemType : std::int32_t
{
    ItemType_Regular = 0,
    ItemType_Equipment = 2,
    ItemType_Money = 3,
    ItemType_Eat = 4,
    ItemType_Drink = 5,
    ItemType_Key = 6,
    ItemType_Treasure = 7,
    ItemType_Book = 8,
    ItemType_Bait = 9,
    ItemType_Quest = 10,
    ItemType_Custom = 99,
};

// Keys an item adds to its record after the GameObject part.
namespace ItemPropKeys
{
constexpr const char* STACK_COUNT = "ib_stack_count"; // only when stackable and more than one unit
} // namespace ItemPropKeys

// Anything the hero can carry: a floor object (Object_Item) that can lie on a tile, and the same object in the
// inventory. Its name is its identity (a definition name, or a generated one for custom items).
// GameObject's `type` is the object kind and is always Object_Item here; Item's own `type`, which hides it, is the
// ItemType.
class Item : public GameObject
{
public:
    static constexpr const char* DEFAULT_NAME = "Unknown Item";

    explicit Item(ItemType item_type);
    ~Item() override;

    // The ItemType of a data name ("eat", "quest" ...); any other text, letter case included, gives
    // ItemType_Regular.
    static ItemType type_from_name(const std::string& text);

    // Adds n units when stackable, nothing otherwise; the count saturates instead of wrapping.
    virtual void add_to_stack(int n);

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    ItemType type;
    bool stackable = false;
    // Units in this stack.
    std::int32_t stack_count = 1;
};
} // namespace Murkhollow
