#include "game/menus/Menu_Item_Container.h"

#include "engine/input/Mouse.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Properties_Label.h"
#include "game/data/GameSound.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
const Orvane::Color SLOT_HIGHLIGHT(116, 145, 78, 255);
constexpr float ICON_SHARE = 0.9f;
constexpr const char* PLACE_SOUND = "ingamemenu_place_item";

bool mouse_released(int button)
{
    return Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[button];
}

float distance_between(const Orvane::Vector2<float>& a, const Orvane::Vector2<float>& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

void Menu_Item_Container::InventorySlot::set_highlighted(bool value)
{
    highlighted = value;
    highlight = value ? SLOT_HIGHLIGHT : Orvane::Color(0, 0, 0, 0);
}

Menu_Item_Container::Menu_Item_Container(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                                         float margin_value)
    : BaseMenu(Orvane::Vector2<float>(static_cast<float>(columns) * slot_size_value + 2.0f * margin_value,
                                      static_cast<float>(rows) * slot_size_value + 2.0f * margin_value)),
      margin(margin_value, margin_value), grid_size(columns, rows), slot_size(slot_size_value),
      icon_size(slot_size_value * ICON_SHARE, slot_size_value * ICON_SHARE)
{
    position = at;
    draggable = true;
}

Menu_Item_Container::~Menu_Item_Container()
{
    delete_slots();
}

void Menu_Item_Container::delete_slots()
{
    for (InventorySlot* slot : slots)
    {
        Item* item = slot->item;
        slot->item = nullptr;
        if (item != nullptr)
        {
            item->remove_listener(this);
            item->release();
        }
        delete slot;
    }
    slots.clear();
}

void Menu_Item_Container::setup()
{
    rebuild_slots();
}

void Menu_Item_Container::rebuild_slots()
{
    delete_slots();
    const int columns = grid_size.x > 0 ? grid_size.x : 0;
    const int rows = grid_size.y > 0 ? grid_size.y : 0;
    slots.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            auto* slot = new InventorySlot();
            slot->offset = Orvane::Vector2<float>((margin.x + slot_size) * static_cast<float>(column),
                                                  (margin.y + slot_size) * static_cast<float>(row));
            slot->rect = Orvane::Rectangle<float>(position.x + slot->offset.x, position.y + slot->offset.y, slot_size,
                                                  slot_size);
            slots.push_back(slot);
        }
    }
}

bool Menu_Item_Container::add_item(Item* item, int play_sound)
{
    if (item == nullptr)
        return false;
    if (item->type == ItemType_Money)
    {
        if (ClipBoard::instance != nullptr)
            return ClipBoard::instance->pick_up(item, this);
        item->release();
        return true;
    }
    if (item->stackable)
    {
        for (InventorySlot* slot : slots)
        {
            if (slot->item == nullptr || !slot->item->merge_from(item))
                continue;
            if (play_sound != 0)
            {
                on_item_placed(slot->item);
                highlight_slot(slot);
            }
            return true;
        }
    }
    int index = 0;
    if (!first_free_slot(&index))
        return false;
    set_slot_item(slots[static_cast<size_t>(index)], item);
    if (play_sound != 0)
        on_item_placed(item);
    return true;
}

bool Menu_Item_Container::place_item_at(Item* item, int column, int row)
{
    if (item == nullptr || column < 0 || row < 0 || column >= grid_size.x || row >= grid_size.y)
        return false;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(grid_size.x) + static_cast<size_t>(column);
    if (index >= slots.size() || slots[index]->item != nullptr)
        return false;
    set_slot_item(slots[index], item);
    return true;
}

bool Menu_Item_Container::remove_item(Item* item)
{
    if (item == nullptr)
        return false;
    for (InventorySlot* slot : slots)
    {
        if (slot->item == item)
        {
            slot->item = nullptr;
            item->remove_listener(this);
            return true;
        }
    }
    return false;
}

Menu_Item_Container::InventorySlot* Menu_Item_Container::slot_at(const Orvane::Vector2<float>& point) const
{
    for (InventorySlot* slot : slots)
    {
        if (slot->rect.contains(point))
            return slot;
    }
    return nullptr;
}

bool Menu_Item_Container::first_free_slot(int* index) const
{
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i]->item == nullptr)
        {
            *index = static_cast<int>(i);
            return true;
        }
    }
    *index = static_cast<int>(slots.size());
    return false;
}

bool Menu_Item_Container::is_outside_slots(const Orvane::Vector2<float>& point) const
{
    return slot_at(point) == nullptr;
}

void Menu_Item_Container::highlight_slot(InventorySlot*)
{
    // The glow flash joins with the drawing of the grid.
}

void Menu_Item_Container::set_slot_item(InventorySlot* slot, Item* item)
{
    if (slot->item != nullptr)
        slot->item->remove_listener(this);
    item->position = slot->rect.get_center();
    item->depth = depth - 0.0003f;
    slot->item = item;
    item->add_listener(this);
    on_item_added(item);
    highlight_slot(slot);
}

void Menu_Item_Container::show_item_properties(InventorySlot* slot)
{
    if (slot != nullptr && slot->item != nullptr && Properties_Label::instance != nullptr)
        Properties_Label::instance->add_item_rows(slot->item, slot->item->position, "", false);
}

void Menu_Item_Container::on_slot_pressed(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    if (ClipBoard::instance != nullptr && ClipBoard::instance->is_holding())
        return;
    if (use_enabled && GameScreen::instance != nullptr)
        GameScreen::instance->use_item(slot->item);
}

void Menu_Item_Container::on_slot_hovered(InventorySlot*)
{
}

void Menu_Item_Container::on_item_placed(Item*)
{
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(PLACE_SOUND, true);
}

void Menu_Item_Container::on_item_added(Item*)
{
}

void Menu_Item_Container::on_item_removed(Item*)
{
}

void Menu_Item_Container::unlink(Orvane::Reference* other)
{
    for (InventorySlot* slot : slots)
    {
        if (slot->item != nullptr && slot->item == other)
        {
            Item* item = slot->item;
            slot->item = nullptr;
            on_item_removed(item);
        }
    }
    BaseMenu::unlink(other);
}

void Menu_Item_Container::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    if (value)
        highlight_only(nullptr);
}

void Menu_Item_Container::highlight_only(const InventorySlot* chosen)
{
    for (InventorySlot* slot : slots)
        slot->set_highlighted(slot == chosen);
}

void Menu_Item_Container::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (!is_visible())
        return;
    InventorySlot* under = slot_at(at);
    highlight_only(under);
    if (under != nullptr && under->item != nullptr)
        on_slot_hovered(under);
}

void Menu_Item_Container::on_mouse_down(const Orvane::Vector2<float>& at)
{
    press_position = at;
    BaseMenu::on_mouse_down(at);
    InventorySlot* under = slot_at(at);
    highlight_only(under != nullptr && under->item != nullptr ? under : nullptr);
}

void Menu_Item_Container::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    if (dragging)
        return;
    const bool click = distance_between(press_position, at) < slot_size;
    if (mouse_released(Orvane::Mouse::BUTTON_RIGHT) && use_enabled)
    {
        InventorySlot* under = click ? slot_at(at) : nullptr;
        if (under != nullptr)
            on_slot_pressed(under);
        return;
    }
    if (!mouse_released(Orvane::Mouse::BUTTON_LEFT) || !click)
        return;
    InventorySlot* under = slot_at(at);
    if (under != nullptr)
        show_item_properties(under);
    highlight_only(under != nullptr && under->item != nullptr ? under : nullptr);
}

void Menu_Item_Container::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    highlight_only(nullptr);
}

void Menu_Item_Container::show(bool value, bool animate)
{
    if (animate)
    {
        BaseMenu::show(value, animate);
        return;
    }
    if (value != is_visible())
        set_visible(value);
    if (!value && close_button != nullptr)
        close_button->set_highlighted(false);
    if (value)
        highlight_only(nullptr);
}

void Menu_Item_Container::on_moved(const Orvane::Vector2<float>& delta)
{
    BaseMenu::on_moved(delta);
    for (InventorySlot* slot : slots)
    {
        slot->rect.x = position.x + slot->offset.x;
        slot->rect.y = position.y + slot->offset.y;
        if (slot->item != nullptr)
            slot->item->position = slot->rect.get_center();
    }
}
} // namespace Murkhollow
