#pragma once
#include "game/data/Gold.h"
#include "game/rules/Item.h"

namespace Murkhollow
{
// Gold lying on a floor: an item of type money whose Gold part is the pile's amount. Once an amount is set the
// stack count equals it and the pile shows one of three pictures by size.
class ItemGold : public Item, public Gold
{
public:
    static constexpr const char* SHEET = "common_items";

    // Amount 0, stackable, no picture until an amount is set.
    ItemGold();
    ~ItemGold() override;

    // The amount, the picture by size and the stack count, all at once.
    void set_amount(int value) override;
    // Unlike a plain stack, whose count grows by n, the pile's amount becomes n.
    void add_to_stack(int n) override;
    // A stored pile keeps its amount as its stack count: a count in the record becomes the amount again.
    void update_from_prop(const DungeonProp& prop) override;

    // "gold_3" up to 3 (0 and negative amounts too), "gold_6" from 4 to 9, "gold_10" from 10 on.
    static const char* image_for_amount(int value);
};
} // namespace Murkhollow
