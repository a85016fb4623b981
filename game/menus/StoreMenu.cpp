#include "game/menus/StoreMenu.h"
#include "game/rules/ShopKeeper.h"

namespace Murkhollow
{
StoreMenu* StoreMenu::instance = nullptr;

StoreMenu::StoreMenu() : Menu_Item_Container(COLUMNS, ROWS, SLOT_SIZE)
{
    name = "StoreMenu";
    instance = this;
}

StoreMenu::~StoreMenu()
{
    fill(nullptr);
    if (instance == this)
        instance = nullptr;
}

void StoreMenu::fill(ShopKeeper* new_keeper)
{
    if (keeper_reference != nullptr)
        keeper_reference->remove_listener(this);
    keeper = new_keeper;
    keeper_reference = new_keeper;
    if (keeper_reference != nullptr)
        keeper_reference->add_listener(this);
}

void StoreMenu::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == keeper_reference)
    {
        keeper = nullptr;
        keeper_reference = nullptr;
    }
    Menu_Item_Container::unlink(other);
}
} // namespace Murkhollow
