#pragma once
#include "game/menus/Menu_Item_Container.h"
#include "game/world/Gold.h"

namespace Murkhollow
{
class Item;
class ShopKeeper;

// The store window of a shopkeeper: 5 x 6 cells of 42 pixels. One exists while a mouse-and-keyboard run is played,
// reached through StoreMenu::instance. So far it remembers whose store it shows and takes what the player sells; the
// goods, their prices on screen and buying come with the in-game menus.
class StoreMenu : public Menu_Item_Container
{
public:
    static StoreMenu* instance;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 6;
    static constexpr float SLOT_SIZE = 42.0f;

    StoreMenu();
    ~StoreMenu() override;
    StoreMenu(const StoreMenu&) = delete;
    StoreMenu& operator=(const StoreMenu&) = delete;

    // The two price rules of the game, from the item's value (the whole stack) and the difficulty's factors of the
    // content database. Without a database the factors a new configuration starts with apply.
    // What the player pays: the value times the buy factor, rounded up.
    static Gold buy_price(const Item* item);
    // What the player receives: money sells for nothing; anything else for the value times the sell factor,
    // rounded up, and equipment only for 40% of that again, so that worn gear cannot be farmed for gold.
    static Gold sell_price(const Item* item);

    // An item the player sold, which has left the inventory: the first free cell takes it (without one it is
    // released) and the player is paid its sell price either way.
    void sell_item(Item* item);

    // Shows the store of `keeper` (not owned, listened to).
    void fill(ShopKeeper* keeper);
    // The shopkeeper going away empties the store.
    void unlink(Orvane::Reference* other) override;

    ShopKeeper* keeper = nullptr;

private:
    Orvane::Reference* keeper_reference = nullptr; // the same shopkeeper, compared with what goes away
};
} // namespace Murkhollow
