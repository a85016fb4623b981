#pragma once
#include "game/rules/NPC.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class DungeonProp;
class EquipmentDefinition;
class Item;
class ItemDefinition;

// The dungeon merchant of a shop room. It owns the goods it sells and replaces them all on its own schedule: the
// first round after it is placed, then every RESTOCK_MIN to RESTOCK_MAX rounds, and when the hero opens the store
// after the countdown ran out. The goods are made for the current floor: quality between level d and d + 2, where
// d is the floor's number + 1 (at least 1).
class ShopKeeper : public NPC
{
public:
    static constexpr int RESTOCK_MIN = 1500;
    static constexpr int RESTOCK_MAX = 1600;
    // Draws for the other goods stop after this many per good wanted, so a floor whose item list holds nothing
    // sellable (only money, or only items never chosen at random) still ends its restock.
    static constexpr int DRAWS_PER_GOOD = 20;
    static constexpr const char* EMPTY_LINES = "SHOPKEEPER_STORE_EMPTY";
    static constexpr const char* CLOSING_LINES = "SHOPKEEPER_STORE_CLOSING";

    ShopKeeper();
    // The stock goes with it.
    ~ShopKeeper() override;

    // Opens the store on it, restocks when the countdown has run out and, with nothing to sell, says so.
    void interact() override;
    // The store menus call this when they close.
    void say_store_closing();
    // One round: the countdown runs down and restocks at 0.
    void take_turn() override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    // Releases the stock and makes a new one for the current floor; the countdown starts again.
    void restock();

    // The store menus take sold items out of it.
    std::vector<Item*>& get_stock() { return stock; }
    const std::vector<Item*>& get_stock() const { return stock; }
    int get_turns_to_restock() const { return turns_to_restock; }
    void set_turns_to_restock(int rounds) { turns_to_restock = rounds; }

protected:
    // The makers of the goods, each with the quality range [lower_level, upper_level]; null when nothing could be
    // made. They go through the database's factories and, while the game runs, the item crafter.
    virtual Item* make_item(ItemDefinition* definition, int upper_level, int lower_level);
    virtual Item* make_weapon(EquipmentDefinition* definition, int upper_level, int lower_level);
    virtual Item* make_armor(EquipmentDefinition* definition, int upper_level, int lower_level);

private:
    void release_stock();
    void say_line(const char* sentence_id);
    // n picks of the three potions of one kind, cheapest most often.
    void add_potions(const char* const names[3], int upper_level, int lower_level);
    void add_equipment(const std::vector<EquipmentDefinition*>& definitions, bool weapons, int upper_level,
                       int lower_level);
    void add_other_goods(int floor_number, int upper_level, int lower_level);

    std::vector<Item*> stock; // owned
    int turns_to_restock = 1;
};
} // namespace Murkhollow
