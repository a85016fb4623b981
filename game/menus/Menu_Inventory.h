#pragma once
#include "game/menus/Menu_Item_Container.h"

#include <string>

namespace Murkhollow
{
// The hero's inventory window: 7 x 5 cells of 42 pixels. One exists while a run is played, reached through
// Menu_Inventory::instance.
class Menu_Inventory : public Menu_Item_Container
{
public:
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
    // The equipment cells show what the hero wears now; so far the inventory has no equipment cells, and this
    // only counts the requests.
    void refresh_equipment_slots();
    int equipment_refreshes = 0;
};
} // namespace Murkhollow
