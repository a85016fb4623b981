#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class Item;

// The base window of every grid of item cells (the hero's inventory, the store): it puts items into cells (stacking
// first, then the first free cell) and turns clicks on cells into actions. The window listens to every item in a
// cell, so that an item that goes (or is taken away through its listeners) leaves its cell empty. The window holds
// the items in the sense that its destruction releases those still in its cells.
// It draws a square per cell (one sprite moved from cell to cell), the icons fitted into 0.9 of a cell with their
// stack counts, a tinted square over the hovered cell and a short yellow glow where an item has just landed; while
// the window slides only the squares are drawn.
class Menu_Item_Container : public BaseMenu
{
public:
    // One cell of the grid; it does not own its item.
    struct InventorySlot
    {
        virtual ~InventorySlot() = default;
        virtual void set_highlighted(bool value);

        Orvane::Rectangle<float> rect; // on screen: window position + offset, slot size square
        Item* item = nullptr;
        Orvane::Vector2<float> offset; // top-left corner relative to the window's position
        Orvane::Color highlight{0, 0, 0, 0};
        bool highlighted = false;
    };

    // The cells are made by setup (rebuild_slots), not here.
    Menu_Item_Container(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                        float margin_value);
    // Releases the items still in its cells.
    ~Menu_Item_Container() override;
    Menu_Item_Container(const Menu_Item_Container&) = delete;
    Menu_Item_Container& operator=(const Menu_Item_Container&) = delete;

    // Money goes to the player; a stack is first merged into the stacks already held, what is left takes the
    // first free cell. False when no cell is left (partial merges stay done).
    virtual bool add_item(Item* item, int play_sound);
    // Empties the cell that holds the item, which is the caller's again; false when no cell holds it.
    bool remove_item(Item* item);
    // The first cell in index order whose rect contains the point (edges inside); null when none.
    InventorySlot* slot_at(const Orvane::Vector2<float>& point) const;
    // The first empty cell's index; false (index = number of cells) when every cell holds an item.
    bool first_free_slot(int* index) const;

    // Empties every cell that holds the released object.
    void unlink(Orvane::Reference* other) override;
    void set_visible(bool value) override;
    void draw() override;
    void setup() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_press_elsewhere() override;
    void show(bool value, bool animate) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;

    // Puts the item into the cell (column, row); false when that cell is outside the grid or taken. A column or
    // row outside the grid is refused rather than wrapped, since damaged saves can carry any numbers.
    virtual bool place_item_at(Item* item, int column, int row);
    virtual void rebuild_slots();
    virtual bool is_outside_slots(const Orvane::Vector2<float>& point) const;
    // Flashes the glow on the cell: yellow fading to transparent in a second; a new flash moves it to its cell.
    virtual void highlight_slot(InventorySlot* slot);
    // The window listens to the item, which the cell shows from now on.
    virtual void set_slot_item(InventorySlot* slot, Item* item);
    virtual void show_item_properties(InventorySlot* slot);
    // The right-click action: with selling enabled and the store open, the item goes to the store (nothing while
    // the store is full); otherwise it is used.
    virtual void on_slot_pressed(InventorySlot* slot);
    virtual void on_slot_hovered(InventorySlot* slot);
    virtual void on_item_placed(Item* item);
    virtual void on_item_added(Item* item);
    virtual void on_item_removed(Item* item);
    // The glow, then each cell's square, hover tint, icon and count; while the window slides only the squares.
    void draw_cells();
    // What a window adds under a drawn item's icon (the store its price); nothing here.
    virtual void draw_item_extras(Item* item);

    Orvane::Vector2<float> margin;  // gap between cells
    Orvane::Vector2<int> grid_size; // columns, rows
    float slot_size = 0.0f;
    std::vector<InventorySlot*> slots;           // row by row; owned
    Orvane::Sprite* slot_sprite = nullptr;       // drawn once per cell; owned
    Orvane::Sprite* slot_hover_sprite = nullptr; // over a highlighted cell, in its tint; owned
    Orvane::Vector2<float> icon_size;            // icons are fitted into 0.9 of a cell
    Orvane::Vector2<float> press_position;
    bool use_enabled = true;
    Orvane::Font* count_font = nullptr; // owned
    // The count's pen from the icon's centre, right-aligned: by default in the cell's lower right corner.
    Orvane::Vector2<float> count_offset{19.0f, 16.0f};
    bool sell_enabled = false;
    bool show_counts = true;
    bool glow_enabled = true;
    Orvane::Sprite* glow_sprite = nullptr; // transparent at rest; owned

protected:
    // The cell shows the item: placed on the cell, flashed, and on_item_added told.
    void show_in_slot(InventorySlot* slot, Item* item);

private:
    void highlight_only(const InventorySlot* chosen);
    void delete_slots();
};
} // namespace Murkhollow
