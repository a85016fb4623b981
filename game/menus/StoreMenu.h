#pragma once
#include "engine/core/Color.h"
#include "game/data/Gold.h"
#include "game/menus/Menu_Item_Container.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GameObject;
class Item;
class ShopKeeper;

// The store window of a shopkeeper: 5 x 6 cells of 42 pixels. One exists while a mouse-and-keyboard run is played,
// reached through StoreMenu::instance. Its cells show the bound keeper's stock (the first goods when there are more
// than cells) without owning it: the keeper releases its goods, and whatever leaves a cell leaves the stock too.
// What the player sells joins the keeper's stock. Goods of no keeper (only without a bound keeper) are the store's.
// The window is the "shopkeeper_menu" frame at the right of the screen with the cells laid out by the [Store_Menu]
// section of the layout file, each good's buy price under its cell: gold-coloured when the player can pay it, red
// when not. A click on a good, with any button, opens the properties pop-up, with "Buy" when the player can pay.
class StoreMenu : public Menu_Item_Container
{
public:
    static StoreMenu* instance;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 6;
    static constexpr float SLOT_SIZE = 42.0f;
    static constexpr int COMPACT_COLUMNS = 4;
    static constexpr int COMPACT_ROWS = 4;

    static constexpr const char* SHEET = "game_menus";
    static constexpr const char* FRAME = "shopkeeper_menu";
    // The window's top stands this far above its height from the visible screen's bottom.
    static constexpr float ABOVE_BOTTOM = 200.0f;
    static const Orvane::Color AFFORDABLE;
    static const Orvane::Color UNAFFORDABLE;

    // At the origin with the full grid, until the screen places it (on_screen_resize).
    StoreMenu();
    StoreMenu(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value);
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

    // The buy price is at most the player's gold.
    static bool can_afford(const Item* item);

    // An item the player sold, which has left the inventory: the first free cell takes it (without one it is
    // released) and the player is paid its sell price either way. A bound keeper's stock gains it.
    void sell_item(Item* item);

    // Buys the good in the cell for the hero. Gold permitting, the inventory takes it whole (into its stacks first);
    // a stack with no free cell for it fills the stacks of its kind already carried, and only that part is paid and
    // leaves the store. With no room at all the hero says the bag is full and nothing changes. False when nothing
    // was bought.
    bool buy_item(InventorySlot* slot);
    // The pop-up's "Buy" ends here: buys the good when a cell still shows it and the player can still pay.
    void purchase(const std::string& action, GameObject* target);
    // The pop-up for the good in the cell, under it, with its buy price and "Buy" when it is affordable.
    void show_item_properties(InventorySlot* slot) override;
    // The bound keeper says the text; nothing without one.
    virtual void show_keeper_line(const std::string& text);
    // A purchase found no room in the inventory, after the notice was shown; nothing more here.
    virtual void on_inventory_full();
    // Reads where the cells start and the gaps between them from the layout file.
    void load_layout();

    void draw() override;
    // Each good's price under its cell: gold while the player can pay it, red otherwise.
    void draw_item_extras(Item* item) override;
    void setup() override;
    void set_depth(float value) override;
    // Any button's release on a good is a click; the left one on the close button closes.
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // At the right edge of the visible screen (a little below its top with the compact interface).
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void rebuild_slots() override;

    // Shows the store of `keeper` (not owned, listened to): its stock fills the cells in order.
    void fill(ShopKeeper* keeper);
    // A keeper that goes away calls this first: the store forgets it and hides without its closing line.
    void forget_keeper(const ShopKeeper* leaving);
    // The shopkeeper going away empties the store.
    void unlink(Orvane::Reference* other) override;
    // The shop is over: a bound keeper says its closing line and is unbound, and the cells let go of its goods.
    void close_shop();
    // Closing the store ends the shop (close_shop), clears the pop-up, closes an inventory the store opened and lets
    // the game screen forget the keeper. A store still sliding refuses, and then nothing of this happens either.
    void set_visible(bool value) override;
    // A good a cell takes joins the bound keeper's stock (once); without a keeper it is logged as an error.
    void on_item_added(Item* item) override;
    void on_item_removed(Item* item) override;

    ShopKeeper* keeper = nullptr;
    Orvane::Sprite* frame = nullptr;    // owned
    Orvane::Font* price_font = nullptr; // owned
    Orvane::Vector2<float> price_offset;
    Orvane::Vector2<float> slots_start; // the first cell's corner relative to the window
    Orvane::Vector2<float> slots_gap;   // added between neighbouring cells, across and down
    Orvane::Color affordable_colour = AFFORDABLE;
    Orvane::Color unaffordable_colour = UNAFFORDABLE;
    // The inventory was closed when the store opened, so closing the store closes it again.
    bool opened_inventory = false;

private:
    // Empties every cell, dropping the links; only goods of no keeper are released.
    void clear_cells();
    bool in_stock(const Item* item) const;
    // The last cell in index order that shows the item; null when none does.
    InventorySlot* slot_of(const Item* item) const;

    Orvane::Reference* keeper_reference = nullptr; // the same shopkeeper, compared with what goes away
};
} // namespace Murkhollow
