#include "game/menus/Menu_Inventory.h"

#include "engine/core/LogManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"

#include <cstdint>

namespace Murkhollow
{
namespace
{
constexpr const char* INVENTORY_PLACE_SOUND = "ingamemenu_place_item";

bool store_open()
{
    return StoreMenu::instance != nullptr && StoreMenu::instance->is_visible();
}

Equipment* hero_equipment()
{
    if (GameScreen::instance == nullptr || GameScreen::instance->hero == nullptr)
        return nullptr;
    return GameScreen::instance->hero->equipment;
}

void play_place_sound()
{
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(INVENTORY_PLACE_SOUND, false);
}

std::string name_or_none(const Orvane::Reference* object)
{
    return object != nullptr ? object->name : std::string("(none)");
}
} // namespace

Menu_Inventory* Menu_Inventory::instance = nullptr;

Menu_Inventory::Menu_Inventory()
    : Menu_Item_Container(Orvane::Vector2<float>(0.0f, 0.0f), COLUMNS, ROWS, SLOT_SIZE, 0.0f)
{
    // Its own layout of the cells comes with the window; until then the grid of the base serves.
    Menu_Item_Container::rebuild_slots();
    name = "Menu_Inventory";
    sell_enabled = true;
    use_enabled = true;
    glow_enabled = true;
    if (instance == nullptr)
        instance = this;
}

Menu_Inventory::~Menu_Inventory()
{
    // The worn items belong to the hero and outlive this window: they must not call it later.
    for (InventoryEquipSlot& slot : equipment_slots)
    {
        if (slot.item != nullptr)
            slot.item->remove_listener(this);
        slot.item = nullptr;
    }
    if (instance == this)
        instance = nullptr;
}

Item* Menu_Inventory::find_item(const std::string& item_name) const
{
    for (const InventorySlot* slot : slots)
    {
        if (slot != nullptr && slot->item != nullptr && slot->item->get_name() == item_name)
            return slot->item;
    }
    return nullptr;
}

bool Menu_Inventory::remove_item(Item* item)
{
    if (item == nullptr)
        return false;
    bool found = false;
    for (InventorySlot* slot : slots)
    {
        if (slot->item == item)
        {
            slot->item = nullptr;
            found = true;
        }
    }
    if (!found)
        return false;
    item->remove_listener(this);
    on_item_removed(item);
    return true;
}

void Menu_Inventory::refresh_equipment_slots()
{
    ++equipment_refreshes;
    const Equipment* equipment = hero_equipment();
    for (int index = 0; index < EQUIPMENT_SLOT_COUNT; ++index)
        set_equipment_slot_item(index, equipment != nullptr ? equipment->get_slot(index) : nullptr);
}

void Menu_Inventory::set_equipment_slot_item(int index, Equipment_Item* item)
{
    if (index < 0 || index >= EQUIPMENT_SLOT_COUNT)
        return;
    InventoryEquipSlot& slot = equipment_slots[static_cast<size_t>(index)];
    if (slot.item == item)
        return;
    Equipment_Item* old = slot.item;
    slot.item = item;
    if (old != nullptr)
    {
        bool shown_elsewhere = false;
        for (const InventoryEquipSlot& other : equipment_slots)
            shown_elsewhere = shown_elsewhere || other.item == old;
        if (!shown_elsewhere && find_item(old->get_name()) != old)
            old->remove_listener(this);
    }
    if (item != nullptr)
        item->add_listener(this);
}

std::string Menu_Inventory::actions_for(const Item* item) const
{
    std::string actions;
    const auto append = [&actions](const char* action)
    {
        if (!actions.empty())
            actions += "|";
        actions += action;
    };
    const bool trading = store_open();
    if (use_enabled && !trading)
    {
        if (item->type == ItemType_Drink)
            append("Drink");
        else if (item->type == ItemType_Eat)
            append("Eat");
        else if (item->type == ItemType_Book)
            append("Use");
    }
    if (item->type == ItemType_Equipment && !(trading && ConfigManager::compact_interface()))
        append("Equip");
    if (sell_enabled && trading)
        append("Sell");
    append("Drop");
    return actions;
}

void Menu_Inventory::show_item_properties(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    slot->set_highlighted(true);
    Properties_Label* label = Properties_Label::instance;
    if (label == nullptr)
        return;
    label->add_item_rows(slot->item, Orvane::Vector2<float>(slot->rect.x, slot->rect.y + slot->rect.height),
                         actions_for(slot->item), false);
    label->action_callback = Properties_Label::ActionCallback(this, &Menu_Inventory::perform_item_action);
}

void Menu_Inventory::on_slot_pressed(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    if (ClipBoard::instance != nullptr && ClipBoard::instance->is_holding())
        return;
    Item* item = slot->item;
    if (sell_enabled && store_open())
        sell(item);
    else if (item->type != ItemType_Equipment)
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->use_item(item);
    }
    else
        equip_from_grid(item);
}

void Menu_Inventory::perform_item_action(const std::string& action, GameObject* target)
{
    if (target == nullptr || target->get_type() != Object_Item)
        return;
    Item* item = static_cast<Item*>(target);
    if (action == "Eat" || action == "Drink" || action == "Use")
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->use_item(item);
    }
    else if (action == "Drop")
    {
        // Without a floor to drop onto the item would belong to nobody.
        if (GameScreen::instance == nullptr)
            return;
        item->notify_listeners();
        GameScreen::instance->drop_item_near_hero(item);
    }
    else if (action == "Sell")
    {
        if (store_open())
            sell(item);
    }
    else if (action == "Equip")
    {
        bool in_grid = false;
        for (const InventorySlot* slot : slots)
            in_grid = in_grid || slot->item == item;
        if (in_grid && item->type == ItemType_Equipment)
            equip_from_grid(item);
    }
    else if (action == "Unequip")
        unequip(item);
}

void Menu_Inventory::sell(Item* item)
{
    // Every holder lets go (its cell here among them) before the store takes it; the store counts the sale.
    item->notify_listeners();
    StoreMenu::instance->sell_item(item);
}

void Menu_Inventory::equip_from_grid(Item* item)
{
    auto* wearable = dynamic_cast<Equipment_Item*>(item);
    Equipment* equipment = hero_equipment();
    if (wearable == nullptr || equipment == nullptr)
        return;
    int slot_index = -1;
    for (int j = 0; j < EQUIPMENT_SLOT_COUNT && slot_index < 0; ++j)
    {
        if (Equipment::fits_slot(j, item))
            slot_index = j;
    }
    if (slot_index < 0)
        return;
    remove_item(item);
    Equipment_Item* previous = equipment->equip(slot_index, wearable, true);
    if (equipment->get_slot(slot_index) != wearable)
    {
        // Refused: it goes back rather than belonging to nobody.
        add_item(item, 0);
        return;
    }
    set_equipment_slot_item(slot_index, wearable);
    if (previous != nullptr)
    {
        int free_cell = 0;
        if (first_free_slot(&free_cell))
        {
            set_slot_item(slots[static_cast<size_t>(free_cell)], previous);
            on_item_added(previous);
        }
        else if (GameScreen::instance != nullptr)
            GameScreen::instance->drop_item_near_hero(previous);
    }
    play_place_sound();
}

void Menu_Inventory::unequip(Item* target)
{
    int free_cell = 0;
    if (!first_free_slot(&free_cell))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->show_notice(GameScreen::NOTICE_INVENTORY_FULL);
        return;
    }
    Equipment* equipment = hero_equipment();
    int shown_in = -1;
    for (int j = 0; j < EQUIPMENT_SLOT_COUNT && shown_in < 0; ++j)
    {
        if (equipment_slots[static_cast<size_t>(j)].item == target)
            shown_in = j;
    }
    if (equipment == nullptr || shown_in < 0)
        return;
    set_equipment_slot_item(shown_in, nullptr);
    Equipment_Item* returned = equipment->unequip(shown_in);
    if (returned == target)
    {
        add_item(target, 0);
        play_place_sound();
        return;
    }
    Orvane::log_message(Orvane::LogLevel_Error, "We requested the removal of " + name_or_none(target) +
                                                    " but Hero _Equipment class gave us " + name_or_none(returned));
    // The display was out of step with the hero: what the hero wore stays worn, and the target, when the hero
    // does not wear it elsewhere, comes back to the grid instead of belonging to nobody.
    if (returned != nullptr)
        equipment->equip(shown_in, returned, false);
    bool worn = false;
    for (const Equipment_Item* item : equipment->slots)
        worn = worn || item == target;
    refresh_equipment_slots();
    if (!worn)
        add_item(target, 0);
}

void Menu_Inventory::clear_equipment_highlights()
{
    for (InventoryEquipSlot& slot : equipment_slots)
        slot.highlighted = false;
}

void Menu_Inventory::unlink(Orvane::Reference* other)
{
    // A worn item that goes leaves the slot that shows it; the hero's equipment forgets it by its own link.
    for (InventoryEquipSlot& slot : equipment_slots)
    {
        if (slot.item != nullptr && slot.item == other)
            slot.item = nullptr;
    }
    Menu_Item_Container::unlink(other);
}

void Menu_Inventory::set_visible(bool value)
{
    Menu_Item_Container::set_visible(value);
    if (!value && Properties_Label::instance != nullptr)
        Properties_Label::instance->clear();
}

void Menu_Inventory::show(bool value, bool animate)
{
    Menu_Item_Container::show(value, animate);
    if (!value && Properties_Label::instance != nullptr)
        Properties_Label::instance->clear();
}

void Menu_Inventory::on_slot_hovered(InventorySlot*)
{
}

void Menu_Inventory::on_item_added(Item*)
{
    clear_equipment_highlights();
}

void Menu_Inventory::on_item_removed(Item*)
{
    // Moving an item can release it (a full merge into an earlier stack), which comes back here through unlink.
    if (compacting)
        return;
    compacting = true;
    for (size_t i = 1; i < slots.size(); ++i)
    {
        if (slots[i - 1]->item != nullptr)
            continue;
        size_t later = i;
        while (later < slots.size() && slots[later]->item == nullptr)
            ++later;
        if (later == slots.size())
            break;
        Item* item = slots[later]->item;
        add_item(item, 0);
        // The item now sits in an earlier cell (or merged and went); the window keeps listening to it once.
        if (slots[later]->item == item)
            slots[later]->item = nullptr;
    }
    compacting = false;
}
} // namespace Murkhollow
