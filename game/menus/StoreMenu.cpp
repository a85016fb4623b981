#include "game/menus/StoreMenu.h"
#include "game/data/Database.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

namespace Murkhollow
{
namespace
{
// Equipment sells for this share of what the sell factor alone gives.
constexpr float EQUIPMENT_SELL_SHARE = 0.4f;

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
        set_slot_item(slots[static_cast<size_t>(free_cell)], item);
    if (GameScreen::instance != nullptr)
        GameScreen::instance->collect_gold(price.get_amount());
    if (!kept)
        item->release();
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
