/*
 * Keeps items in a flat vector read as a grid, row by row. Items enter a cell through put and
 * leave it through empty, and both write the cell before telling the listeners. remove and unlink
 * close the gap with compact, which feeds later items back through add, so an item can merge and
 * be released in the middle of a move. The inventory listens to its items so that one released
 * elsewhere is taken out by unlink.
 */
#include "game/rules/Inventory.h"

#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Item.h"
#include "game/rules/Run.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
// Not owned: the registered inventory clears this pointer in its own destructor, after which
// current() falls back on the run's.
Inventory* current_inventory = nullptr;
}

// Negative sizes become 0, and column_count and row_count are declared before cells, so the vector
// is sized from the clamped values.
Inventory::Inventory(int columns, int rows)
    : column_count(std::max(columns, 0)), row_count(std::max(rows, 0)),
      cells(static_cast<size_t>(column_count) * static_cast<size_t>(row_count), nullptr)
{
    name = "Inventory";
}

Inventory::~Inventory()
{
    for (Item*& cell : cells)
    {
        Item* item = cell;
        // The cell and the listener link are dropped before the release, so that the item's going
        // does not come back through unlink.
        cell = nullptr;
        if (item == nullptr)
            continue;
        item->remove_listener(this);
        item->release();
    }
    if (current_inventory == this)
        current_inventory = nullptr;
}

Inventory* Inventory::current()
{
    if (current_inventory != nullptr)
        return current_inventory;
    const Run* run = Run::current();
    return run != nullptr ? run->inventory : nullptr;
}

void Inventory::set_current(Inventory* inventory)
{
    current_inventory = inventory;
}

Item* Inventory::at(int index) const
{
    return index >= 0 && index < cell_count() ? cells[static_cast<size_t>(index)] : nullptr;
}

bool Inventory::holds(const Item* item) const
{
    return item != nullptr && std::find(cells.begin(), cells.end(), item) != cells.end();
}

bool Inventory::add(Item* item, bool announce)
{
    if (item == nullptr)
        return false;
    if (item->type == ItemType_Money)
    {
        if (money_taker)
            return money_taker(item);
        item->release();
        return true;
    }
    if (item->stackable)
    {
        // merge_from moves what fits even when it returns false, so the rest goes on to the next
        // stack: 5 units offered to a stack at 8 of 10 leave 3. True means the item was used up
        // and released, so it is not touched afterwards. The item itself is skipped because
        // compact passes in one the grid already holds.
        for (size_t i = 0; i < cells.size(); ++i)
        {
            Item* stack = cells[i];
            if (stack == nullptr || stack == item || !stack->merge_from(item))
                continue;
            tell({InventoryChange::Change_Merged, static_cast<int>(i), stack, announce});
            return true;
        }
    }
    int index = 0;
    if (!first_free(&index))
        return false;
    put(index, item, announce);
    return true;
}

bool Inventory::place_at(Item* item, int column, int row)
{
    if (item == nullptr || column < 0 || row < 0 || column >= column_count || row >= row_count)
        return false;
    const int index = row * column_count + column;
    if (at(index) != nullptr)
        return false;
    put(index, item, false);
    return true;
}

bool Inventory::set_cell(int index, Item* item)
{
    if (item == nullptr || index < 0 || index >= cell_count())
        return false;
    put(index, item, false);
    return true;
}

void Inventory::put(int index, Item* item, bool announce)
{
    // The inventory listens once per item: the old item keeps its link while another cell still holds it.
    Item* old = cells[static_cast<size_t>(index)];
    if (old != nullptr && old != item)
    {
        // The cell is cleared before the search so that holds finds the old item only in other
        // cells.
        cells[static_cast<size_t>(index)] = nullptr;
        if (!holds(old))
            old->remove_listener(this);
    }
    cells[static_cast<size_t>(index)] = item;
    item->add_listener(this);
    tell({InventoryChange::Change_Placed, index, item, announce});
}

bool Inventory::remove(Item* item)
{
    if (!holds(item))
        return false;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (cells[i] == item)
            empty(static_cast<int>(i));
    }
    item->remove_listener(this);
    compact();
    return true;
}

// The listener link is left to the caller, as compact empties a cell whose item now lies in
// another.
void Inventory::empty(int index)
{
    Item* item = cells[static_cast<size_t>(index)];
    cells[static_cast<size_t>(index)] = nullptr;
    tell({InventoryChange::Change_Emptied, index, item, false});
}

void Inventory::compact()
{
    // Moving an item can release it (a full merge into an earlier stack), which comes back here through unlink.
    if (compacting)
        return;
    compacting = true;
    // With A, gap, B, C and nothing to merge, B goes to cell 1 and its old cell 2 is emptied, then
    // C goes to cell 2. An item is briefly in two cells, so listeners hear of the new place before
    // the old one is emptied.
    for (size_t i = 1; i < cells.size(); ++i)
    {
        if (cells[i - 1] != nullptr)
            continue;
        size_t later = i;
        while (later < cells.size() && cells[later] == nullptr)
            ++later;
        if (later == cells.size())
            break;
        Item* item = cells[later];
        add(item, false);
        // The item now sits in an earlier cell (or merged and went); the inventory keeps listening to it once.
        if (cells[later] == item)
            empty(static_cast<int>(later));
    }
    compacting = false;
}

Item* Inventory::find(const std::string& item_name) const
{
    for (Item* item : cells)
    {
        if (item != nullptr && item->get_name() == item_name)
            return item;
    }
    return nullptr;
}

bool Inventory::first_free(int* index) const
{
    for (size_t i = 0; i < cells.size(); ++i)
    {
        if (cells[i] == nullptr)
        {
            *index = static_cast<int>(i);
            return true;
        }
    }
    *index = cell_count();
    return false;
}

long long Inventory::stack_room(const Item& item) const
{
    long long room = 0;
    for (const Item* held : cells)
    {
        // can_stack_with refuses the item itself, and a stack over its limit counts as 0 instead
        // of lowering the sum: limits of 10 with 7 and 12 held give 3.
        if (held != nullptr && held->stackable && held->can_stack_with(&item) && held->stack_count >= 0)
            room += std::max<long long>(static_cast<long long>(held->stack_limit) - held->stack_count, 0);
    }
    return room;
}

// `like` only serves for matching and keeps its own count; the caller accounts for the units
// placed. Asking for 8 with stacks at 7 and 9 of 10 places 3 + 1 and returns 4.
int Inventory::fill_stacks(const Item& like, int count)
{
    int left = count;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        Item* stack = cells[i];
        if (left <= 0 || stack == nullptr || !stack->stackable || !stack->can_stack_with(&like) ||
            stack->stack_count < 0)
            continue;
        const int taken = std::min(std::max(stack->stack_limit - stack->stack_count, 0), left);
        stack->add_to_stack(taken);
        left -= taken;
        tell({InventoryChange::Change_Merged, static_cast<int>(i), stack, false});
    }
    return count - left;
}

void Inventory::clear()
{
    // Each item is noted once even if several cells hold it, so that it is released once, after
    // all cells are empty.
    std::vector<Item*> held;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        Item* item = cells[i];
        if (item == nullptr)
            continue;
        if (std::find(held.begin(), held.end(), item) == held.end())
            held.push_back(item);
        empty(static_cast<int>(i));
    }
    for (Item* item : held)
    {
        item->remove_listener(this);
        item->release();
    }
}

Inventory::EquipResult Inventory::equip(Item* item, Equipment& equipment)
{
    EquipResult result;
    auto* wearable = dynamic_cast<Equipment_Item*>(item);
    if (wearable == nullptr)
        return result;
    int slot = -1;
    for (int j = 0; j < EQUIPMENT_SLOT_COUNT && slot < 0; ++j)
    {
        if (Equipment::fits_slot(j, item))
            slot = j;
    }
    if (slot < 0)
        return result;
    // Leaving the grid first frees a cell, so even in a full grid the item worn before can take
    // that room.
    remove(item);
    Equipment_Item* previous = equipment.equip(slot, wearable, true);
    if (equipment.get_slot(slot) != wearable)
    {
        // Refused: it goes back rather than belonging to nobody.
        add(item, false);
        return result;
    }
    result.slot = slot;
    if (previous == nullptr)
        return result;
    int free_cell = 0;
    if (first_free(&free_cell))
        put(free_cell, previous, false);
    else
        result.left_over = previous;
    return result;
}

Equipment_Item* Inventory::unequip(int slot, Equipment& equipment)
{
    int free_cell = 0;
    // The free cell is looked for before anything is taken off, so an item does not leave its slot
    // without a place to go.
    if (equipment.get_slot(slot) == nullptr || !first_free(&free_cell))
        return nullptr;
    Equipment_Item* item = equipment.unequip(slot);
    if (item != nullptr)
        add(item, false);
    return item;
}

void Inventory::add_inventory_listener(InventoryListener* listener)
{
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Inventory::remove_inventory_listener(InventoryListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Inventory::tell(const InventoryChange& change)
{
    // A listener may come or go while the others are told: those gone meanwhile are skipped.
    const std::vector<InventoryListener*> told = listeners;
    for (InventoryListener* listener : told)
    {
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
            listener->on_inventory_changed(change);
    }
}

void Inventory::unlink(Orvane::Reference* other)
{
    // Only items listen here; an item being destroyed is compared, never asked.
    Item* item = nullptr;
    for (Item* held : cells)
    {
        if (held != nullptr && static_cast<Orvane::Reference*>(held) == other)
            item = held;
    }
    if (item != nullptr)
    {
        // Told while the cells still hold the item, with index -1 since it may lie in several.
        tell({InventoryChange::Change_Left, -1, item, false});
        for (size_t i = 0; i < cells.size(); ++i)
        {
            if (cells[i] == item)
            {
                empty(static_cast<int>(i));
                compact();
            }
        }
    }
    Orvane::Reference::unlink(other);
}
} // namespace Murkhollow
