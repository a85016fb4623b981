#pragma once
#include "game/gui/BaseMenu.h"

namespace Murkhollow
{
class AbilityMenu_Gamepad;
class ShopKeeper;

// The game pad's one window for the inventory, the store, the skills and the journal, shown as tabs. One exists
// while a game-pad run is played, reached through GeneralMenu_Gamepad::instance. So far it holds the skills tab's
// ability chooser, which the game-pad bar borrows, its bound shopkeeper and the tab shown; the tabs' contents come
// with the in-game menus.
class GeneralMenu_Gamepad : public BaseMenu
{
public:
    static GeneralMenu_Gamepad* instance;
    static constexpr int TAB_INVENTORY = 0;
    static constexpr int TAB_STORE = 1;

    GeneralMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& inventory_grid,
                        const Orvane::Vector2<int>& store_grid, float slot_size_value);
    ~GeneralMenu_Gamepad() override;
    GeneralMenu_Gamepad(const GeneralMenu_Gamepad&) = delete;
    GeneralMenu_Gamepad& operator=(const GeneralMenu_Gamepad&) = delete;

    // The shopkeeper whose store the store tab shows (not owned, listened to); null for none.
    void bind_shopkeeper(ShopKeeper* keeper);
    void switch_tab(int tab);
    // Lays the current tab out again.
    void setup_tab();
    void unlink(Orvane::Reference* other) override;

    AbilityMenu_Gamepad* ability_menu = nullptr; // owned
    ShopKeeper* shopkeeper = nullptr;
    int current_tab = TAB_INVENTORY;
    int tab_setups = 0;
    Orvane::Vector2<int> inventory_grid;
    Orvane::Vector2<int> store_grid;
    float slot_size = 0.0f;

private:
    Orvane::Reference* shopkeeper_reference = nullptr;
};
} // namespace Murkhollow
