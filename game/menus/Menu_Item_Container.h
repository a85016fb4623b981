#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Murkhollow
{
class Item;

// The base window of every grid of item cells (the hero's inventory, the store). So far it only keeps the cells and
// places items in them; drawing, stacking and the click actions join with the in-game menus. The window listens to
// every item in a cell, so that an item that goes (or is taken away through its listeners) leaves its cell empty.
class Menu_Item_Container : public BaseMenu
{
public:
    // One cell of the grid; it does not own its item.
    struct InventorySlot
    {
        virtual ~InventorySlot() = default;
        Item* item = nullptr;
    };

    Menu_Item_Container(int columns, int rows, float slot_size_value);
    // Releases the items still in its cells.
    ~Menu_Item_Container() override;
    Menu_Item_Container(const Menu_Item_Container&) = delete;
    Menu_Item_Container& operator=(const Menu_Item_Container&) = delete;

    // Puts the item into the first free cell; false when every cell is taken.
    virtual bool add_item(Item* item, int flag);
    // Puts the item into the cell (column, row); false when that cell is outside the grid or taken.
    bool place_item_at(Item* item, int column, int row);
    // Empties the cell that holds the item, which is the caller's again; false when no cell holds it.
    bool remove_item(Item* item);
    // Empties every cell that holds the released object.
    void unlink(Orvane::Reference* other) override;

    Orvane::Vector2<int> grid_size; // columns, rows
    float slot_size = 0.0f;
    std::vector<InventorySlot*> slots; // row by row; owned
};
} // namespace Murkhollow
