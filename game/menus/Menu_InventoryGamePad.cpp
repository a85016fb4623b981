#include "game/menus/Menu_InventoryGamePad.h"

#include "engine/core/Sprite.h"
#include "engine/input/GamePad.h"
#include "game/menus/GeneralMenu_Properties_Label.h"

namespace Murkhollow
{
Menu_InventoryGamePad::Menu_InventoryGamePad(const Orvane::Vector2<float>& position_value, int columns, int rows,
                                             float slot_size_value, float margin_value)
    : Menu_Inventory(position_value, columns, rows, slot_size_value, SECTION, margin_value)
{
    popup = new GeneralMenu_Properties_Label(Orvane::Vector2<float>(350.0f, 320.0f), depth);
    popup->clear();
    equip_character = new Orvane::Sprite(Properties_Label::SHEET, "equip_character");
}

Menu_InventoryGamePad::~Menu_InventoryGamePad()
{
    delete popup;
    delete equip_character;
}

int Menu_InventoryGamePad::equipment_slot_at_cursor(int, int)
{
    return -1;
}

void Menu_InventoryGamePad::update_cursor() {}
void Menu_InventoryGamePad::move_up() {}
void Menu_InventoryGamePad::move_down() {}
void Menu_InventoryGamePad::move_left() {}
void Menu_InventoryGamePad::move_right() {}
void Menu_InventoryGamePad::toggle_region() {}
void Menu_InventoryGamePad::show_item_popup(Item*) {}
void Menu_InventoryGamePad::show_equipment_popup(Item*) {}
void Menu_InventoryGamePad::reset_cursors() {}
void Menu_InventoryGamePad::set_shop_open(bool open)
{
    shop_open = open;
}
bool Menu_InventoryGamePad::store_is_open() const
{
    return shop_open;
}
void Menu_InventoryGamePad::switch_region() {}
void Menu_InventoryGamePad::light_grid_cell(int) {}
void Menu_InventoryGamePad::light_equipment_slot(int) {}

void Menu_InventoryGamePad::unlink(Orvane::Reference* other)
{
    Menu_Inventory::unlink(other);
}

void Menu_InventoryGamePad::set_visible(bool value)
{
    Menu_Inventory::set_visible(value);
}

void Menu_InventoryGamePad::draw()
{
    Menu_Inventory::draw();
}

void Menu_InventoryGamePad::set_depth(float value)
{
    Menu_Inventory::set_depth(value);
}

void Menu_InventoryGamePad::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    Menu_Inventory::on_mouse_move(delta, at);
}

void Menu_InventoryGamePad::on_mouse_up(const Orvane::Vector2<float>& at)
{
    Menu_Inventory::on_mouse_up(at);
}

bool Menu_InventoryGamePad::on_key_input()
{
    return false;
}

bool Menu_InventoryGamePad::on_pad_button_pressed(Orvane::GamePad*)
{
    return false;
}

void Menu_InventoryGamePad::show(bool value, bool animate)
{
    Menu_Inventory::show(value, animate);
}

void Menu_InventoryGamePad::set_home_position(const Orvane::Vector2<float>& at)
{
    Menu_Inventory::set_home_position(at);
}

void Menu_InventoryGamePad::on_screen_resize(int width, int height)
{
    Menu_Inventory::on_screen_resize(width, height);
}

void Menu_InventoryGamePad::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Inventory::on_moved(delta);
}

void Menu_InventoryGamePad::perform_item_action(const std::string& action, GameObject* target)
{
    Menu_Inventory::perform_item_action(action, target);
}
} // namespace Murkhollow
