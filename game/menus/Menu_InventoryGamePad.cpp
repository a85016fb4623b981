/*
 * Steers a cursor over the item grid and the equipment slots from key or pad input and fills a
 * panel with the item under it. A step only adds or subtracts one; update_cursor then wraps the
 * result, crosses to the other region where needed, sets the lights and refills or clears the
 * panel. popup_target links the parts: the face buttons act on it, a move of the window refills
 * the panel from it, and it is dropped when its item goes away. The actions themselves run in
 * Menu_Inventory, so a change of visibility, shop state or contents has to be followed by
 * update_cursor to bring panel and lights up to date.
 */
#include "game/menus/Menu_InventoryGamePad.h"

#include "engine/core/INI_Reader.h"
#include "engine/core/Sprite.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/ImageButton.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Item.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr const char* PAD_INVENTORY_MENUS_SHEET = "game_menus";
constexpr const char* CHARACTER_AREA = "equip_character";
const Orvane::Vector2<float> PANEL_SIZE(350.0f, 320.0f);
// Subtracted from the window's depth, as lower depth is drawn in front.
constexpr float PANEL_IN_FRONT = 0.00001f;
// Every step settles within two passes (one change of region); the bound only guards against a layout bug.
constexpr int MAX_SETTLE_PASSES = 4;
constexpr int EQUIP_MIDDLE_COLUMN = 1;
constexpr int EQUIP_BOTTOM_ROW = 2;

// The 3 x 3 arrangement of the seven slots, by row then column; -1 where the cursor never stops.
constexpr int EQUIPMENT_AT[Menu_InventoryGamePad::EQUIP_ROWS][Menu_InventoryGamePad::EQUIP_COLUMNS] = {
    {EquipmentSlot_Weapon, -1, EquipmentSlot_BodyArmor},
    {EquipmentSlot_Shield, -1, EquipmentSlot_Pants},
    {EquipmentSlot_Ring, EquipmentSlot_Head, EquipmentSlot_Boots},
};

// NaN or infinity from the layout file would carry over into each sum made with it, so such a
// coordinate counts as 0.
float finite_or_zero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}
} // namespace

Menu_InventoryGamePad::Menu_InventoryGamePad(const Orvane::Vector2<float>& position_value, int columns, int rows,
                                             float slot_size_value, float margin_value)
    : Menu_Inventory(position_value, columns, rows, slot_size_value, SECTION, margin_value)
{
    // The general menu's frame surrounds this window: it draws no frame and has no close button of its own.
    background->clear_texture();
    // The pointer is nulled after the release because container code such as
    // Menu_Item_Container::show tests close_button before using it.
    if (close_button != nullptr)
        close_button->release();
    close_button = nullptr;
    has_close_button = false;

    popup = new GeneralMenu_Properties_Label(PANEL_SIZE, depth);
    popup->clear();
    equip_character = new Orvane::Sprite(PAD_INVENTORY_MENUS_SHEET, CHARACTER_AREA);
    equip_character->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    const Orvane::Vector2<float> character_at =
        layout_reader != nullptr
            ? layout_reader->get_vector2(std::string(SECTION) + ":Mini_Char_Pos", Orvane::Vector2<float>(0.0f, 0.0f))
            : Orvane::Vector2<float>(0.0f, 0.0f);
    mini_char_pos = Orvane::Vector2<float>(finite_or_zero(character_at.x), finite_or_zero(character_at.y));
    equip_character->position = position + mini_char_pos;
    equip_character->depth = depth;
    // If the cells are not built yet, this places the panel, clears it and returns without
    // touching the cursor.
    update_cursor();
    cursor_in_grid = true;
}

Menu_InventoryGamePad::~Menu_InventoryGamePad()
{
    delete popup;
    popup = nullptr;
    delete equip_character;
    equip_character = nullptr;
}

// The arguments come column first, while the table is indexed row first: column 2, row 0 reads
// EQUIPMENT_AT[0][2], the body armor. Outside the 3 x 3 cells the answer is -1, the same as for a
// cell without a slot.
int Menu_InventoryGamePad::equipment_slot_at_cursor(int column, int row)
{
    if (column < 0 || column >= EQUIP_COLUMNS || row < 0 || row >= EQUIP_ROWS)
        return -1;
    return EQUIPMENT_AT[row][column];
}

// --- The cursor ---

void Menu_InventoryGamePad::switch_region()
{
    // Flips the region and puts out the lights of both, but leaves popup_target and the cursors
    // alone. The caller has to let update_cursor run afterwards, or nothing is lit and the target
    // no longer matches the emptied panel.
    cursor_in_grid = !cursor_in_grid;
    popup->clear();
    for (InventorySlot* slot : slots)
        slot->set_highlighted(false);
    clear_equipment_highlights();
}

void Menu_InventoryGamePad::toggle_region()
{
    switch_region();
    update_cursor();
}

void Menu_InventoryGamePad::move_up()
{
    if (cursor_in_grid)
        --grid_cursor.y;
    else
        --equip_cursor.y;
    update_cursor();
}

void Menu_InventoryGamePad::move_down()
{
    if (cursor_in_grid)
        ++grid_cursor.y;
    else
        ++equip_cursor.y;
    update_cursor();
}

void Menu_InventoryGamePad::move_left()
{
    if (cursor_in_grid)
        --grid_cursor.x;
    else
    {
        // From column 2 in row 0 the step gives 1, which is skipped to 0; in row 2 it stays 1, the
        // head. From column 0 it gives -1, which update_cursor wraps to column 2.
        --equip_cursor.x;
        // The head, alone in the middle column, is reached only along the bottom row.
        if (equip_cursor.x == EQUIP_MIDDLE_COLUMN && equip_cursor.y != EQUIP_BOTTOM_ROW)
            equip_cursor.x = 0;
    }
    update_cursor();
}

void Menu_InventoryGamePad::move_right()
{
    if (cursor_in_grid)
        ++grid_cursor.x;
    else
    {
        // The mirror of move_left: in the upper rows 0 becomes 1 and is skipped to 2, and 3 is
        // wrapped to 0 by update_cursor.
        ++equip_cursor.x;
        if (equip_cursor.x == EQUIP_MIDDLE_COLUMN && equip_cursor.y != EQUIP_BOTTOM_ROW)
            equip_cursor.x = EQUIP_COLUMNS - 1;
    }
    update_cursor();
}

void Menu_InventoryGamePad::update_cursor()
{
    // Each pass applies the rules of one region. A crossing sets the other region's cursor and
    // continues, so that the next pass checks that cursor by its own region's rules before
    // anything is lit.
    const int columns = grid_size.x;
    const int rows = grid_size.y;
    for (int pass = 0; pass < MAX_SETTLE_PASSES; ++pass)
    {
        popup->position = position + popup_offset;
        // Forgotten first, so that an empty cell leaves no target and the face buttons have
        // nothing to act on.
        popup_target = nullptr;
        if (cursor_in_grid)
        {
            // Without cells there is no valid index, so the panel is emptied and the cursor stays
            // as it is.
            if (columns <= 0 || rows <= 0 || slots.empty())
            {
                popup->clear();
                return;
            }
            if (grid_cursor.x < 0)
                grid_cursor.x = columns - 1;
            if (grid_cursor.y < 0)
            {
                // The equipment lies above the grid: its bottom row is next.
                grid_cursor.y = 0;
                switch_region();
                // Three grid columns share one equipment column: grid column 7 leads to 7 / 3 = 2,
                // the boots. From column 9 on the result is 3 or more, which the next pass wraps
                // to 0.
                equip_cursor = Orvane::Vector2<int>(grid_cursor.x / EQUIP_COLUMNS, EQUIP_BOTTOM_ROW);
                continue;
            }
            if (grid_cursor.x >= columns)
                grid_cursor.x = 0;
            if (grid_cursor.y >= rows)
            {
                // Past the grid's bottom the ring goes on at the equipment's top row.
                grid_cursor.y = rows - 1;
                switch_region();
                // Grid column 4 leads to equipment column 1, whose top cell has no slot; the next
                // pass moves the cursor down to the head.
                equip_cursor = Orvane::Vector2<int>(grid_cursor.x / EQUIP_COLUMNS, 0);
                continue;
            }
            // Row by row, as rebuild_slots creates the cells: with 10 columns, column 3 of row 2
            // is cell 23. The size check covers a grid_size that no longer fits the built cells.
            const size_t index = static_cast<size_t>(grid_cursor.y * columns + grid_cursor.x);
            if (index >= slots.size())
            {
                popup->clear();
                return;
            }
            light_grid_cell(static_cast<int>(index));
            if (Item* item = slots[index]->item)
                show_item_popup(item);
            else
                popup->clear();
            return;
        }
        if (equip_cursor.x < 0)
            equip_cursor.x = EQUIP_COLUMNS - 1;
        if (equip_cursor.x >= EQUIP_COLUMNS)
            equip_cursor.x = 0;
        // Tested before the middle column is pinned to the bottom row. In the other order a step
        // down from the head would be pulled back from row 3 to row 2 and never reach the grid.
        if (equip_cursor.y >= EQUIP_ROWS)
        {
            equip_cursor.y = EQUIP_BOTTOM_ROW;
            switch_region();
            // The reverse of the division by three: equipment column 2 leads to grid column 6. If
            // the grid has six columns or fewer, the next pass wraps that to 0.
            grid_cursor = Orvane::Vector2<int>(equip_cursor.x * EQUIP_COLUMNS, 0);
            continue;
        }
        // The head is the column's one slot, so each row is turned into the bottom one. A step up
        // from the head therefore ends on the head again.
        if (equip_cursor.x == EQUIP_MIDDLE_COLUMN)
            equip_cursor.y = EQUIP_BOTTOM_ROW;
        if (equip_cursor.y < 0)
        {
            equip_cursor.y = 0;
            switch_region();
            // Going up from the top row enters the grid at its last row, which closes the ring.
            grid_cursor = Orvane::Vector2<int>(equip_cursor.x * EQUIP_COLUMNS, rows - 1);
            continue;
        }
        const int slot_index = equipment_slot_at_cursor(equip_cursor.x, equip_cursor.y);
        light_equipment_slot(slot_index);
        // A cell without a slot gives -1, which must not be used as an index; it counts as nothing
        // worn.
        Equipment_Item* worn = slot_index >= 0 ? equipment_slots[static_cast<size_t>(slot_index)]->item : nullptr;
        if (worn != nullptr)
            show_equipment_popup(worn);
        else
            popup->clear();
        return;
    }
}

void Menu_InventoryGamePad::light_grid_cell(int index)
{
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i]->set_highlighted(static_cast<int>(i) == index);
}

// An index of -1 matches no slot and so puts out all of them.
void Menu_InventoryGamePad::light_equipment_slot(int slot_index)
{
    for (int i = 0; i < EQUIPMENT_SLOT_COUNT; ++i)
        equipment_slots[static_cast<size_t>(i)]->set_highlighted(i == slot_index);
}

void Menu_InventoryGamePad::reset_cursors()
{
    // cursor_in_grid is kept, so the window comes back in the region last used. The lights and the
    // panel still show the old place until update_cursor runs.
    popup_target = nullptr;
    grid_cursor = Orvane::Vector2<int>(0, 0);
    equip_cursor = Orvane::Vector2<int>(0, 0);
}

// --- The panel ---

void Menu_InventoryGamePad::show_item_popup(Item* item)
{
    if (item == nullptr)
        return;
    const std::string actions = actions_for(item);
    popup->clear();
    popup->set_depth(depth - PANEL_IN_FRONT);
    popup->add_item_rows(item, position + popup_offset, actions, false);
    // The member pointer names Menu_Inventory, but the method is virtual, so a call through it
    // reaches this class's override with its handling of the lights.
    popup->action_callback = Properties_Label::ActionCallback(this, &Menu_Inventory::perform_item_action);
    popup_target = item;
}

void Menu_InventoryGamePad::show_equipment_popup(Item* item)
{
    if (item == nullptr)
        return;
    popup->clear();
    popup->set_depth(depth - PANEL_IN_FRONT);
    // A worn item is offered this one action, whatever actions_for would give for the same item in
    // the grid.
    popup->add_item_rows(item, position + popup_offset, "Unequip", false);
    popup->action_callback = Properties_Label::ActionCallback(this, &Menu_Inventory::perform_item_action);
    popup_target = item;
}

void Menu_InventoryGamePad::set_shop_open(bool open)
{
    // An unchanged state returns early, so repeated calls do not refill the panel.
    if (shop_open == open)
        return;
    shop_open = open;
    // "Sell" comes or goes on the panel.
    if (popup_target != nullptr)
        update_cursor();
}

bool Menu_InventoryGamePad::store_is_open() const
{
    // Without a StoreMenu instance the answer is false even while the flag is set.
    return shop_open && StoreMenu::instance != nullptr;
}

void Menu_InventoryGamePad::perform_item_action(const std::string& action, GameObject* target)
{
    // Runs first, because the lights cleared below are set by it. Afterwards only the action's
    // name is read, not the target, which the action may have removed.
    Menu_Inventory::perform_item_action(action, target);
    if (action == "Equip")
    {
        // The slot that took the item and the cell that took what was worn before light up in the mouse
        // interface; here only the cursor is lit, which the next update_cursor puts back.
        clear_equipment_highlights();
        for (InventorySlot* slot : slots)
            slot->set_highlighted(false);
    }
}

// --- Input ---

bool Menu_InventoryGamePad::on_key_input()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (keyboard == nullptr)
        return false;
    // The first match wins, so two arrows pressed together still make one step.
    if (keyboard->is_key_just_pressed(Orvane::KeyCode_Left))
        move_left();
    else if (keyboard->is_key_just_pressed(Orvane::KeyCode_Right))
        move_right();
    else if (keyboard->is_key_just_pressed(Orvane::KeyCode_Up))
        move_up();
    else if (keyboard->is_key_just_pressed(Orvane::KeyCode_Down))
        move_down();
    else
        return false;
    update_cursor();
    return true;
}

bool Menu_InventoryGamePad::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return false;
    // Buttons count on release, the sticks on being pushed. The chain below takes the first match,
    // so one call makes one step or runs one action.
    const auto released = [pad](int button) { return pad->is_button_just_released(button); };
    if (released(Orvane::PadButton_DPadDown) || pad->is_left_stick_pushed(Orvane::StickDirection_Down))
        move_down();
    else if (released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
        move_up();
    else if (released(Orvane::PadButton_DPadLeft) || pad->is_left_stick_pushed(Orvane::StickDirection_Left))
        move_left();
    else if (released(Orvane::PadButton_DPadRight) || pad->is_left_stick_pushed(Orvane::StickDirection_Right))
        move_right();
    else if (pad->is_right_stick_pushed(Orvane::StickDirection_Up) ||
             pad->is_right_stick_pushed(Orvane::StickDirection_Down))
        toggle_region();
    else
    {
        if (popup_target == nullptr)
            return false;
        for (int button : {Orvane::PadButton_B, Orvane::PadButton_Y, Orvane::PadButton_A, Orvane::PadButton_X})
        {
            // perform_item_action still reads the name after the base has acted, so it is kept in
            // this local string and not in the panel's rows.
            std::string action;
            if (!released(button) || !popup->action_for_button(button, action))
                continue;
            perform_item_action(action, popup_target);
            // The action may have emptied or refilled the cell under the cursor, so the target is
            // looked up again.
            update_cursor();
            // Items the action moved take the window's depths.
            set_depth(depth);
            return true;
        }
        return false;
    }
    update_cursor();
    return true;
}

// --- Showing, drawing and placement ---

void Menu_InventoryGamePad::unlink(Orvane::Reference* other)
{
    // Without a target the face buttons do nothing until update_cursor finds a new one.
    if (other != nullptr && other == popup_target)
        popup_target = nullptr;
    Menu_Inventory::unlink(other);
}

void Menu_InventoryGamePad::on_item_gone(Item* item)
{
    if (item != nullptr && item == popup_target)
        popup_target = nullptr;
}

void Menu_InventoryGamePad::set_visible(bool value)
{
    // Dropped before the base call: if that moves the window, on_moved finds no target and does
    // not refill the panel with the previous item.
    popup_target = nullptr;
    Menu_Inventory::set_visible(value);
    reset_cursors();
    update_cursor();
}

void Menu_InventoryGamePad::show(bool value, bool animate)
{
    popup_target = nullptr;
    Menu_Inventory::show(value, animate);
    // Menu_Item_Container::show itself calls set_visible only for an unanimated change of state,
    // so the reset is repeated here to cover the other cases.
    reset_cursors();
    update_cursor();
}

void Menu_InventoryGamePad::draw()
{
    Menu_Inventory::draw();
    // The container's cells are drawn during a slide too; the panel and the picture wait for
    // is_visible().
    if (!is_visible())
        return;
    popup->draw();
    equip_character->draw();
}

void Menu_InventoryGamePad::set_depth(float value)
{
    Menu_Inventory::set_depth(value);
    // The same distance as when the panel is filled, so a refill does not change what lies in
    // front.
    popup->set_depth(value - PANEL_IN_FRONT);
    equip_character->depth = value;
}

void Menu_InventoryGamePad::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    Menu_Inventory::on_mouse_move(delta, at);
}

void Menu_InventoryGamePad::on_mouse_up(const Orvane::Vector2<float>& at)
{
    Menu_Inventory::on_mouse_up(at);
}

void Menu_InventoryGamePad::set_home_position(const Orvane::Vector2<float>& at)
{
    home_position = at;
    position = at;
    // The position is already set, so the distance is zero: cells, items, picture and panel are
    // placed from position itself.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    place_stat_rows();
}

void Menu_InventoryGamePad::on_screen_resize(int width, int height)
{
    Menu_Inventory::on_screen_resize(width, height);
    // Places the picture and the panel again from the position that the base call has left.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void Menu_InventoryGamePad::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Inventory::on_moved(delta);
    if (equip_character != nullptr)
        equip_character->position = position + mini_char_pos;
    // The panel is laid out where the window stood when it was filled. The general menu slides in after the
    // window was shown and filled: without this the panel stayed where the slide began, below the screen.
    if (popup_target != nullptr && popup != nullptr)
    {
        // The region tells how the panel was filled: an item in the grid gets its list of actions
        // back, a worn one gets "Unequip". With the default offset and the window at (100, 50),
        // the panel lands at (430, 220).
        Item* shown = popup_target;
        if (cursor_in_grid)
            show_item_popup(shown);
        else
            show_equipment_popup(shown);
    }
}
} // namespace Murkhollow
