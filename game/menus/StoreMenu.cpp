#include "game/menus/StoreMenu.h"
#include "game/data/Database.h"
#include "game/menus/Menu_Inventory.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
// Equipment sells for this share of what the sell factor alone gives.
constexpr float EQUIPMENT_SELL_SHARE = 0.4f;
constexpr const char* SOLD_STATISTIC = "SoldItems";
constexpr const char* BOUGHT_OUT_STATISTIC = "PurchasedAllShopKeeperItems";

void add_statistic(const char* key, int amount)
{
    if (LeaderboardsAPI::instance == nullptr)
        return;
    const int32_t added = amount;
    LeaderboardsAPI::instance->add_stat_int(key, &added);
}

// Room left in the stacks of the bag that would take some of `item`.
int stack_room(const Menu_Item_Container& bag, const Item& item)
{
    int room = 0;
    for (const Menu_Item_Container::InventorySlot* slot : bag.slots)
    {
        const Item* held = slot->item;
        if (held != nullptr && held->stackable && held->can_stack_with(&item) && held->stack_count >= 0)
            room += std::max(held->stack_limit - held->stack_count, 0);
    }
    return room;
}

const DatabaseConfig& price_config()
{
    static const DatabaseConfig defaults;
    return Database::instance != nullptr ? Database::instance->config : defaults;
}
} // namespace

StoreMenu* StoreMenu::instance = nullptr;

StoreMenu::StoreMenu() : Menu_Item_Container(Orvane::Vector2<float>(0.0f, 0.0f), COLUMNS, ROWS, SLOT_SIZE, 0.0f)
{
    // Its own layout of the cells comes with the window; until then the grid of the base serves.
    Menu_Item_Container::rebuild_slots();
    name = "StoreMenu";
    // A right click on the keeper's goods must not use them for free; buying is the store's own action.
    use_enabled = false;
    instance = this;
}

StoreMenu::~StoreMenu()
{
    fill(nullptr);
    if (instance == this)
        instance = nullptr;
}

Gold StoreMenu::buy_price(const Item* item)
{
    if (item == nullptr)
        return Gold(0);
    return item->get_value().multiplied_by(price_config().items_buy_value_mult);
}

Gold StoreMenu::sell_price(const Item* item)
{
    if (item == nullptr || item->type == ItemType_Money)
        return Gold(0);
    Gold price = item->get_value().multiplied_by(price_config().items_sell_value_mult);
    if (item->type == ItemType_Equipment)
        price = price.multiplied_by(EQUIPMENT_SELL_SHARE);
    return price;
}

void StoreMenu::sell_item(Item* item)
{
    if (item == nullptr)
        return;
    const Gold price = sell_price(item);
    int free_cell = 0;
    const bool kept = first_free_slot(&free_cell);
    if (kept)
    {
        set_slot_item(slots[static_cast<size_t>(free_cell)], item);
        if (keeper != nullptr)
            keeper->get_stock().push_back(item);
    }
    if (GameScreen::instance != nullptr)
        GameScreen::instance->collect_gold(price.get_amount());
    add_statistic(SOLD_STATISTIC, std::max(item->stack_count, 1));
    if (!kept)
        item->release();
}

void StoreMenu::on_slot_pressed(InventorySlot* slot)
{
    buy_item(slot);
}

bool StoreMenu::buy_item(InventorySlot* slot)
{
    Menu_Inventory* bag = Menu_Inventory::instance;
    if (slot == nullptr || slot->item == nullptr || bag == nullptr)
        return false;
    Item* good = slot->item;
    int free_cell = 0;
    const int room = stack_room(*bag, *good);
    const bool whole = bag->first_free_slot(&free_cell) || (good->stackable && room >= good->stack_count);
    if (!whole && (!good->stackable || room <= 0))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->show_notice(GameScreen::NOTICE_INVENTORY_FULL);
        return false;
    }
    const int all = good->stack_count;
    const int moved = whole ? all : room;
    // The price of the part bought, from the same rule as the whole.
    good->stack_count = moved;
    const Gold price = buy_price(good);
    good->stack_count = all;
    if (get_player_gold().get_amount() < price.get_amount())
        return false;
    subtract_player_gold(price);
    if (whole)
    {
        // The store and the stock let go before the bag takes it.
        good->notify_listeners();
        bag->add_item(good, 1);
    }
    else
    {
        good->stack_count = all - moved;
        int left = moved;
        for (InventorySlot* held : bag->slots)
        {
            Item* stack = held->item;
            if (left <= 0 || stack == nullptr || !stack->stackable || !stack->can_stack_with(good) ||
                stack->stack_count < 0)
                continue;
            const int taken = std::min(std::max(stack->stack_limit - stack->stack_count, 0), left);
            stack->add_to_stack(taken);
            left -= taken;
        }
        bag->on_item_placed(good);
    }
    if (whole && keeper != nullptr && keeper->get_stock().empty())
        add_statistic(BOUGHT_OUT_STATISTIC, 1);
    return true;
}

void StoreMenu::fill(ShopKeeper* new_keeper)
{
    clear_cells();
    if (keeper_reference != nullptr)
        keeper_reference->remove_listener(this);
    keeper = new_keeper;
    keeper_reference = new_keeper;
    if (keeper_reference == nullptr)
        return;
    keeper_reference->add_listener(this);
    const std::vector<Item*>& stock = new_keeper->get_stock();
    const size_t shown = std::min(stock.size(), slots.size());
    for (size_t i = 0; i < shown; ++i)
        set_slot_item(slots[i], stock[i]);
}

void StoreMenu::forget_keeper(const ShopKeeper* leaving)
{
    if (leaving == nullptr || leaving != keeper)
        return;
    fill(nullptr);
    set_visible(false);
}

bool StoreMenu::in_stock(const Item* item) const
{
    if (keeper == nullptr)
        return false;
    const std::vector<Item*>& stock = keeper->get_stock();
    return std::find(stock.begin(), stock.end(), item) != stock.end();
}

void StoreMenu::clear_cells()
{
    for (InventorySlot* slot : slots)
    {
        Item* item = slot->item;
        if (item == nullptr)
            continue;
        slot->item = nullptr;
        item->remove_listener(this);
        if (!in_stock(item))
            item->release();
    }
}

void StoreMenu::on_item_removed(Item* item)
{
    // Bought or gone: it is no longer for sale.
    if (keeper == nullptr)
        return;
    std::vector<Item*>& stock = keeper->get_stock();
    const auto found = std::find(stock.begin(), stock.end(), item);
    if (found != stock.end())
        stock.erase(found);
}

void StoreMenu::set_visible(bool value)
{
    const bool closing = !value && is_visible();
    Menu_Item_Container::set_visible(value);
    if (!closing)
        return;
    if (opened_inventory && Menu_Inventory::instance != nullptr)
        Menu_Inventory::instance->set_visible(false);
    opened_inventory = false;
    if (keeper != nullptr)
        keeper->say_store_closing();
}

void StoreMenu::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == keeper_reference)
    {
        // Its goods go with it; the cells only let go of them.
        for (InventorySlot* slot : slots)
        {
            if (slot->item != nullptr)
                slot->item->remove_listener(this);
            slot->item = nullptr;
        }
        keeper = nullptr;
        keeper_reference = nullptr;
    }
    Menu_Item_Container::unlink(other);
}
} // namespace Murkhollow
