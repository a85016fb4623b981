#pragma once
#include "game/menus/Menu_Item_Container.h"
#include "game/world/Gold.h"

namespace Murkhollow
{
class Item;
class ShopKeeper;

// The store window of a shopkeeper: 5 x 6 cells of 42 pixels. One exists while a mouse-and-keyboard run is played,
// reached through StoreMenu::instance. Its cells show the bound keeper's stock (the first goods when there are more
// than cells) without owning it: the keeper releases its goods, and whatever leaves a cell leaves the stock too.
// What the player sells joins the keeper's stock. Goods of no keeper (only without a bound keeper) are the store's.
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
    // released) and the player is paid its sell price either way. A bound keeper's stock gains it.
    void sell_item(Item* item);

    // Buys the good in the cell for the hero. Gold permitting, the inventory takes it whole (into its stacks first);
    // a stack with no free cell for it fills the stacks of its kind already carried, and only that part is paid and
    // leaves the store. With no room at all the hero says the bag is full and nothing changes. False when nothing
    // was bought.
    bool buy_item(InventorySlot* slot);
    // A right click on a good buys it.
    void on_slot_pressed(InventorySlot* slot) override;

    // Shows the store of `keeper` (not owned, listened to): its stock fills the cells in order.
    void fill(ShopKeeper* keeper);
    // A keeper that goes away calls this first: the store forgets it and hides without its closing line.
    void forget_keeper(const ShopKeeper* leaving);
    // The shopkeeper going away empties the store.
    void unlink(Orvane::Reference* other) override;
    // Hiding the store of a keeper makes it say its closing line, and closes an inventory it opened.
    void set_visible(bool value) override;
    void on_item_removed(Item* item) override;

    ShopKeeper* keeper = nullptr;
    // The inventory was closed when the store opened, so closing the store closes it again.
    bool opened_inventory = false;

private:
    // Empties every cell, dropping the links; only goods of no keeper are released.
    void clear_cells();
    bool in_stock(const Item* item) const;

    Orvane::Reference* keeper_reference = nullptr; // the same shopkeeper, compared with what goes away
};
} // namespace Murkhollow
