#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/Menu_Inventory.h"

#include <string>

namespace Orvane
{
class GamePad;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GameObject;
class GeneralMenu_Properties_Label;
class Item;

// The hero's inventory as the game pad works it, inside the general menu's inventory tab, which creates it, sets it
// up and hands it drawing, depth and pad input. A cursor walks the item grid and the seven equipment slots; the cell
// or slot under it is lit and its item described at once in the window's own panel, whose glyph buttons tell which
// face button does what. Items, equipment, stats and the actions themselves are the mouse inventory's; the store
// counts as open while the general menu's store tab is on. Laid out by the section "Menu_Inventory_Gamepad".
// No frame and no close button of its own. Owns its panel and its picture of the hero.
class Menu_InventoryGamePad : public Menu_Inventory
{
public:
    static constexpr const char* SECTION = "Menu_Inventory_Gamepad";
    static constexpr int EQUIP_COLUMNS = 3;
    static constexpr int EQUIP_ROWS = 3;

    Menu_InventoryGamePad(const Orvane::Vector2<float>& position, int columns, int rows, float slot_size,
                          float margin);
    ~Menu_InventoryGamePad() override;
    Menu_InventoryGamePad(const Menu_InventoryGamePad&) = delete;
    Menu_InventoryGamePad& operator=(const Menu_InventoryGamePad&) = delete;

    // The EquipmentSlot under the equipment cursor's (column, row); -1 for the cells no step reaches.
    static int equipment_slot_at_cursor(int column, int row);

    // Settles the cursor after a step: wraps it, moves it between the grid and the equipment, lights what is under
    // it and describes its item.
    void update_cursor();
    void move_up();
    void move_down();
    void move_left();
    void move_right();
    // Jumps between the grid and the equipment; each keeps its own cursor.
    void toggle_region();
    void show_item_popup(Item* item);
    void show_equipment_popup(Item* item);
    // The general menu tells the window whether its store tab is on (a shop is open): then, and only then, items
    // can be sold, whichever tab shows.
    void set_shop_open(bool open);
    bool is_shop_open() const { return shop_open; }

    // The described item going away leaves no dangling target.
    void unlink(Orvane::Reference* other) override;
    // Every show or hide puts both cursors back on the first cell and slot.
    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // The arrow keys move the cursor.
    bool on_key_input() override;
    // The d-pad and left stick move the cursor, the right stick changes region, the face buttons run the panel's
    // actions on the item under the cursor.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    void show(bool value, bool animate) override;
    void set_home_position(const Orvane::Vector2<float>& at) override;
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // "Sell" acts while the general menu's store tab is on; after "Equip" the cursor is the only light left.
    void perform_item_action(const std::string& action, GameObject* target) override;

    Orvane::Vector2<int> grid_cursor;  // column, row in the item grid
    Orvane::Vector2<int> equip_cursor; // column, row over the equipment's 3 x 3 arrangement
    bool cursor_in_grid = true;
    GeneralMenu_Properties_Label* popup = nullptr; // owned
    Orvane::Vector2<float> popup_offset{330.0f, 170.0f};
    Orvane::Sprite* equip_character = nullptr; // owned
    Orvane::Vector2<float> mini_char_pos;
    Item* popup_target = nullptr; // the item the panel describes; null for none

protected:
    // The described item going away leaves no dangling target.
    void on_item_gone(Item* item) override;
    // The general menu's store tab being on, with a store window to sell to.
    bool store_is_open() const override;

private:
    // Both cursors to the first cell and slot, the panel's target forgotten.
    void reset_cursors();
    void switch_region();
    void light_grid_cell(int index);
    void light_equipment_slot(int slot_index);

    bool shop_open = false;
};
} // namespace Murkhollow
