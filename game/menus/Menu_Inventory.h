#pragma once
#include "game/menus/Menu_Item_Container.h"
#include "game/rules/Equipment.h"

#include <array>
#include <string>

namespace Murkhollow
{
class Equipment_Item;
class GameObject;

// The hero's inventory window: 7 x 5 cells of 42 pixels and the seven equipment slots. One exists while a run is
// played, reached through Menu_Inventory::instance. A left click on an item offers the actions that apply, a right
// click does the obvious one at once (sell to the open store, use, or put on), and the grid stays compact: an item
// that leaves moves every later item one cell forward.
class Menu_Inventory : public Menu_Item_Container
{
public:
    // One of the hero's equipment slots as the window shows it; it does not own its item.
    struct InventoryEquipSlot
    {
        Equipment_Item* item = nullptr;
        bool highlighted = false;
    };

    static Menu_Inventory* instance;
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 5;
    static constexpr float SLOT_SIZE = 42.0f;

    Menu_Inventory();
    ~Menu_Inventory() override;
    Menu_Inventory(const Menu_Inventory&) = delete;
    Menu_Inventory& operator=(const Menu_Inventory&) = delete;

    // The first item of that name in slot order; null when the hero carries none.
    Item* find_item(const std::string& item_name) const;
    // Empties every cell that holds the item (which stays alive, the caller's again) and closes the gap.
    bool remove_item(Item* item);
    // The equipment slots show what the hero wears now.
    void refresh_equipment_slots();
    // Shows the item in equipment slot `index` (null empties it); the window listens to what a slot shows.
    void set_equipment_slot_item(int index, Equipment_Item* item);
    // The pop-up's action buttons end here: "Drink", "Eat", "Use", "Drop", "Sell", "Equip", "Unequip".
    virtual void perform_item_action(const std::string& action, GameObject* target);
    // The actions a left click on the item offers, joined with "|" (for example "Drink|Drop").
    std::string actions_for(const Item* item) const;

    void unlink(Orvane::Reference* other) override;
    void set_visible(bool value) override;
    void show(bool value, bool animate) override;
    void show_item_properties(InventorySlot* slot) override;
    void on_slot_pressed(InventorySlot* slot) override;
    void on_slot_hovered(InventorySlot* slot) override;
    void on_item_added(Item* item) override;
    void on_item_removed(Item* item) override;

    std::array<InventoryEquipSlot, EQUIPMENT_SLOT_COUNT> equipment_slots{};
    int equipment_refreshes = 0;

private:
    void equip_from_grid(Item* item);
    void sell(Item* item);
    void unequip(Item* target);
    void clear_equipment_highlights();
    bool compacting = false;
};
} // namespace Murkhollow
