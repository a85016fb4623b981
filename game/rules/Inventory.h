#pragma once
#include "engine/core/Reference.h"

#include <functional>
#include <string>
#include <vector>

namespace Murkhollow
{
class Equipment;
class Equipment_Item;
class Item;

// One change of an inventory, as its views are told it.
struct InventoryChange
{
    enum Kind
    {
        // `item` now lies in cell `index`.
        Change_Placed,
        // `item`, the stack in cell `index`, took units of another item.
        Change_Merged,
        // Cell `index` no longer holds `item`, which the inventory moved or gave back.
        Change_Emptied,
        // `item` went away on its own (released, or taken by whoever told its listeners); the cells that held it
        // are emptied next.
        Change_Left,
    };

    Kind kind = Change_Placed;
    int index = -1;
    Item* item = nullptr;
    // The player should notice: a sound and a glow over the cell.
    bool announce = false;
};

// What a window showing an inventory implements to follow it.
class InventoryListener
{
public:
    virtual ~InventoryListener() = default;
    virtual void on_inventory_changed(const InventoryChange& change) = 0;
};

// The hero's inventory: a grid of cells, row by row, each holding at most one item or stack, and the operations on
// it that the rules, the world, the stores and the saves use: add (stacks merge first, then the first free cell),
// place at a cell, remove, find, and wearing or taking off equipment through the hero's equipment. The grid stays
// compact: an item that leaves moves every later item one cell forward. Windows show it and are told every change
// through InventoryListener; the inventory knows none of them.
// The inventory listens to every item in a cell, so that an item released or taken elsewhere (through its
// listeners) leaves its cell; it holds the items in the sense that its destruction releases those still in it.
class Inventory : public Orvane::Reference
{
public:
    // What becomes of money given to the inventory; true when it was taken. Without one money is released.
    using MoneyTaker = std::function<bool(Item*)>;

    // The result of wearing an item of the grid.
    struct EquipResult
    {
        // The equipment slot that took the item; -1 when it was not worn (it stays in the grid then).
        int slot = -1;
        // What was worn there before and found no free cell: the caller puts it somewhere.
        Equipment_Item* left_over = nullptr;
    };

    Inventory(int columns, int rows);
    // Releases the items still in its cells.
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // The hero's inventory: the one registered with set_current when there is one (a window standing alone, a
    // test), otherwise the current run's (Run::current()); null while there is none.
    static Inventory* current();
    // Not owned; null when that inventory goes, which gives the run's back.
    static void set_current(Inventory* inventory);

    int columns() const { return column_count; }
    int rows() const { return row_count; }
    int cell_count() const { return static_cast<int>(cells.size()); }
    // Null for an empty cell or an index outside the grid.
    Item* at(int index) const;
    // Whether some cell holds the item.
    bool holds(const Item* item) const;

    // Money goes to the money taker; a stack is first merged into the stacks already held, what is left takes the
    // first free cell. False when no cell is left (partial merges stay done).
    bool add(Item* item, bool announce);
    // Puts the item into the cell (column, row); false when that cell is outside the grid or taken. A column or
    // row outside the grid is refused rather than wrapped, since damaged saves can carry any numbers.
    bool place_at(Item* item, int column, int row);
    // Puts the item into cell `index`, whatever that cell held before (which stays alive); false for an index
    // outside the grid or no item.
    bool set_cell(int index, Item* item);
    // Empties every cell that holds the item (which stays alive, the caller's again) and closes the gap.
    bool remove(Item* item);
    // The first item of that name in cell order; null when none is held.
    Item* find(const std::string& item_name) const;
    // The first empty cell's index; false (index = number of cells) when every cell holds an item.
    bool first_free(int* index) const;
    // How many more units of `item` the stacks held could take.
    long long stack_room(const Item& item) const;
    // Adds up to `count` units of `like` to the stacks held that take it, in cell order; the units placed.
    int fill_stacks(const Item& like, int count);
    // Every cell empty; what was in one is released.
    void clear();
    // Every item after an empty cell moves forward (merging into an earlier stack where it can) until no gap is left.
    void compact();

    // Wears an item of the grid in the first slot it fits. What was worn there takes the first free cell, or is
    // handed back as left_over when none is free. An item the equipment refuses stays in the grid.
    EquipResult equip(Item* item, Equipment& equipment);
    // Takes the item out of `slot` of the equipment into the grid; null (nothing changes) when the slot is empty
    // or no cell is free.
    Equipment_Item* unequip(int slot, Equipment& equipment);

    // Listeners are told in the order they came; one may come or go while they are told.
    void add_inventory_listener(InventoryListener* listener);
    void remove_inventory_listener(InventoryListener* listener);
    void set_money_taker(MoneyTaker taker) { money_taker = std::move(taker); }

    // An item that goes leaves every cell that holds it.
    void unlink(Orvane::Reference* other) override;

private:
    void put(int index, Item* item, bool announce);
    // Cell `index` lets go of what it holds (which stays alive), without closing the gap.
    void empty(int index);
    void tell(const InventoryChange& change);

    int column_count;
    int row_count;
    std::vector<Item*> cells;
    std::vector<InventoryListener*> listeners;
    MoneyTaker money_taker;
    bool compacting = false;
};
} // namespace Murkhollow
