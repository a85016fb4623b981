#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "game/rules/ShopKeeper.h"

namespace Murkhollow
{
GeneralMenu_Gamepad* GeneralMenu_Gamepad::instance = nullptr;

namespace
{
// The skills tab's list fills the window's right half.
constexpr float ABILITY_LIST_WIDTH = 300.0f;
constexpr float ABILITY_LIST_HEIGHT = 400.0f;
} // namespace

GeneralMenu_Gamepad::GeneralMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& inventory,
                                         const Orvane::Vector2<int>& store, float slot_size_value)
    : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f)), inventory_grid(inventory), store_grid(store),
      slot_size(slot_size_value)
{
    name = "GeneralMenu_Gamepad";
    position = at;
    home_position = at;
    const Orvane::Vector2<float> extent(ABILITY_LIST_WIDTH, ABILITY_LIST_HEIGHT);
    ability_menu = new AbilityMenu_Gamepad(at + extent * 0.5f, extent);
    instance = this;
}

GeneralMenu_Gamepad::~GeneralMenu_Gamepad()
{
    bind_shopkeeper(nullptr);
    if (ability_menu != nullptr)
        ability_menu->release();
    ability_menu = nullptr;
    if (instance == this)
        instance = nullptr;
}

void GeneralMenu_Gamepad::bind_shopkeeper(ShopKeeper* keeper)
{
    if (shopkeeper_reference != nullptr)
        shopkeeper_reference->remove_listener(this);
    shopkeeper = keeper;
    shopkeeper_reference = keeper;
    if (shopkeeper_reference != nullptr)
        shopkeeper_reference->add_listener(this);
}

void GeneralMenu_Gamepad::switch_tab(int tab)
{
    current_tab = tab;
}

void GeneralMenu_Gamepad::setup_tab()
{
    ++tab_setups;
}

void GeneralMenu_Gamepad::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == ability_menu)
        ability_menu = nullptr;
    if (other != nullptr && other == shopkeeper_reference)
    {
        shopkeeper = nullptr;
        shopkeeper_reference = nullptr;
    }
    BaseMenu::unlink(other);
}
} // namespace Murkhollow
