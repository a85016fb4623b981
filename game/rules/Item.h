#pragma once
#include "engine/core/Vector2.h"
#include "game/data/Gold.h"
#include "game/rules/StatusEffectRef.h"
#include "game/world/GameObject.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Murkhollow
{
class DungeonProp;
class LiveObject;
class StatusOperation;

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
// Owns its operations; the status effects it casts belong to the Database. Using, merging or a failed landing ends
// an item through release, which tells whoever links to it (inventory slots, equipment).
class Item : public GameObject
{
public:
    static constexpr const char* DEFAULT_NAME = "Unknown Item";
    static constexpr int TREASURE_STACK_LIMIT = 50;
    static constexpr int STACK_LIMIT = 20;

    explicit Item(ItemType item_type);
    ~Item() override;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // The ItemType of a data name ("eat", "quest" ...); any other text, letter case included, gives
    // ItemType_Regular.
    static ItemType type_from_name(std::string_view text);

    // Same type, name and stackable flag, and not this very item.
    virtual bool can_stack_with(const Item* other) const;
    // Moves as many units of `other` as fit below the stack limit. True when `other` was used up and released
    // (the caller must forget it); false when it stays, smaller or untouched.
    virtual bool merge_from(Item* other);
    // Adds n units when stackable, nothing otherwise; the count saturates instead of wrapping.
    virtual void add_to_stack(int n);
    // Takes n units. Refused (false, nothing changes) for a non-stackable item or a negative count. A shortfall
    // leaves 0 and `taken` (may be null) receives the units that were really there.
    bool take_from_stack(int n, int* taken);
    // The item's effects on `target`, then one unit spent; a used-up consumable stack and any non-stackable item
    // are released, so the caller must not touch the item afterwards unless it is stackable and still counted.
    virtual void use(LiveObject* user, LiveObject* target);
    // Hands a thrown item to the current floor at tile (x, y), only for items that land on the ground; its holders
    // let go first. When the floor refuses the tile (or there is no floor) the item is released.
    virtual void place_on_floor(int x, int y);
    // Price times units, never below 0.
    virtual Gold get_value() const;
    // The status effects (each by its chance, on the target or the user) and then the operations, all on target.
    virtual void apply_use_effects(LiveObject* user, LiveObject* target);

    // The argument is the size of a slot box, not a place: the sprite is drawn at its own position, scaled to the
    // box's width (or, for a tall picture, its height) around the centre of its source rectangle.
    void draw_at(const Orvane::Vector2<float>& box) override;

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    // The values of the record's keys prefix + "0", prefix + "1" ... below count, in index order, the first pair of
    // each key. It walks the record's pairs rather than the indices, so a damaged count cannot make it loop.
    static std::vector<std::string> indexed_values(const DungeonProp& prop, const std::string& prefix, int count);

    std::string description; // translated; shown by the properties pop-up
    ItemType type;
    bool stackable = false;
    std::int32_t stack_count = 1; // units in this stack
    std::int32_t stack_limit = STACK_LIMIT;
    std::vector<StatusOperation*> operations; // owned; for equipment, its use consequences
    std::vector<StatusEffectRef> effects;
    bool consumable = true;
    bool throw_able = false;
    bool throw_ground = false; // a thrown item lands on the floor
    Gold price{10};            // of one unit
    std::int32_t rarity = 0;
};
} // namespace Murkhollow
