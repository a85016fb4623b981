#include "game/menus/StoreMenu.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/Mouse.h"
#include "engine/core/INI_Reader.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Properties_Label.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Murkhollow
{
namespace
{
// Equipment sells for this share of what the sell factor alone gives.
constexpr float EQUIPMENT_SELL_SHARE = 0.4f;
constexpr const char* SOLD_STATISTIC = "SoldItems";
constexpr const char* BOUGHT_OUT_STATISTIC = "PurchasedAllShopKeeperItems";
constexpr const char* PURCHASED_STATISTIC = "PurchasedItems";
constexpr const char* PURCHASE_SOUND = "ingame_store_purchase";
constexpr const char* SELLING_LINES = "SHOPKEEPER_SELLING";
constexpr const char* BUY_ACTION = "Buy";
constexpr const char* UNBOUND_KEEPER = "Trying to add an item to an unbinded Shopkeeper";
constexpr const char* SLOT_IMAGE = "items_slot";
constexpr const char* SLOT_HOVER_IMAGE = "items_slot_hover";
constexpr const char* STORE_CLOSE_IMAGE = "close_btn";
constexpr const char* STORE_CLOSE_IMAGE_OVER = "close_btn_over";
constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* STORE_COMPACT_LAYOUT_FILE = "gui/menu_positions_compact.gui";
constexpr const char* SLOTS_START_KEY = "Store_Menu:ShopSlotsStart";
constexpr const char* SLOTS_GAP_KEY = "Store_Menu:ShopSlotsMargin";
// The close button sits this far from the frame's right edge, and this far below its top.
constexpr float CLOSE_LEFT_OF_RIGHT = 30.0f;
constexpr float CLOSE_BELOW_TOP = 5.0f;
// Icons leave a rim of their cell free, so that the cell's edge shows around them.
constexpr float STORE_ICON_SHARE = 0.85f;
constexpr float SELLING_LINE_CHANCE = 0.5f;
// With the compact interface the window hangs this far below the visible screen's top.
constexpr float COMPACT_BELOW_TOP = 20.0f;
// Lower depth is drawn in front: the frame behind the window, the prices in front of the icons and counts.
constexpr float STORE_FRAME_BEHIND = 0.001f;
constexpr float PRICE_IN_FRONT = 0.0004f;
// The count sits above and right of the icon's centre, clear of the price under the cell.
const Orvane::Vector2<float> COUNT_OFFSET(16.0f, -10.0f);
// The price's pen line lies this far below the gap's middle under the cell.
constexpr float PRICE_BELOW = 5.0f;

void add_statistic(const char* key, int amount)
{
    if (LeaderboardsAPI::instance == nullptr)
        return;
    const int32_t added = amount;
    LeaderboardsAPI::instance->add_stat_int(key, &added);
}

const DatabaseConfig& price_config()
{
    static const DatabaseConfig defaults;
    return Database::instance != nullptr ? Database::instance->config : defaults;
}
} // namespace

StoreMenu* StoreMenu::instance = nullptr;
const Orvane::Color StoreMenu::AFFORDABLE(255, 223, 0, 255);
const Orvane::Color StoreMenu::UNAFFORDABLE(255, 0, 0, 255);

StoreMenu::StoreMenu() : StoreMenu(Orvane::Vector2<float>(0.0f, 0.0f), COLUMNS, ROWS, SLOT_SIZE)
{
}

StoreMenu::StoreMenu(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value)
    : Menu_Item_Container(at, columns, rows, slot_size_value, 0.0f)
{
    name = "StoreMenu";
    // A right click on the keeper's goods must not use them for free; buying is the store's own action.
    use_enabled = false;
    count_offset = COUNT_OFFSET;
    instance = this;

    frame = new Orvane::Sprite(SHEET, FRAME);
    frame->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    frame->depth = depth + STORE_FRAME_BEHIND;
    frame->position = position;
    slot_sprite->set_sprite(SHEET, SLOT_IMAGE);
    slot_sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    slot_sprite->set_size(slot_size_value, slot_size_value);
    slot_hover_sprite->set_sprite(SHEET, SLOT_HOVER_IMAGE);
    slot_hover_sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    slot_hover_sprite->set_size(slot_size_value, slot_size_value);

    const Orvane::Vector2<float> frame_size = frame->get_scaled_size();
    // Without its picture the window keeps the grid's size, so that it still takes its clicks.
    if (frame_size.x > 0.0f && frame_size.y > 0.0f)
    {
        menu_size = frame_size;
        set_size(frame_size);
    }
    set_scale(1.0f);
    add_close_button(SHEET, STORE_CLOSE_IMAGE, STORE_CLOSE_IMAGE_OVER,
                     Orvane::Vector2<float>(menu_size.x - CLOSE_LEFT_OF_RIGHT, CLOSE_BELOW_TOP));

    price_font = new Orvane::Font(ui_font_name(), ui_font_size());
    price_font->set_alignment(Orvane::TextAlignment_Center);
    price_font->set_scale(1.0f);
    price_font->depth = depth - PRICE_IN_FRONT;

    icon_size = Orvane::Vector2<float>(slot_size_value * STORE_ICON_SHARE, slot_size_value * STORE_ICON_SHARE);
    draggable = false;
    load_layout();
    rebuild_slots();
    home_position = at;
    // The run's set-up makes it slide in from the right; a store made elsewhere shows at once.
    slide_direction = Slide_Left;
}

StoreMenu::~StoreMenu()
{
    fill(nullptr);
    if (instance == this)
        instance = nullptr;
    delete price_font;
    frame->release();
}

void StoreMenu::load_layout()
{
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    const char* file = ConfigManager::compact_interface() ? STORE_COMPACT_LAYOUT_FILE : LAYOUT_FILE;
    const Orvane::INI_Reader* layout = GlobalIniReader::get(Orvane::join_path(root, file));
    const Orvane::Vector2<float> none(0.0f, 0.0f);
    slots_start = layout->get_vector2(SLOTS_START_KEY, none);
    slots_gap = layout->get_vector2(SLOTS_GAP_KEY, none);
    // A damaged file must not throw the cells off the screen or lay them over each other.
    const auto sane = [](float value, float low, float high)
    { return std::isfinite(value) ? std::clamp(value, low, high) : 0.0f; };
    slots_start.x = sane(slots_start.x, 0.0f, std::max(menu_size.x, 0.0f));
    slots_start.y = sane(slots_start.y, 0.0f, std::max(menu_size.y, 0.0f));
    slots_gap.x = sane(slots_gap.x, 0.0f, slot_size * 4.0f);
    slots_gap.y = sane(slots_gap.y, 0.0f, slot_size * 4.0f);
}

void StoreMenu::rebuild_slots()
{
    // The base would release what its cells hold, and the keeper's goods are the keeper's.
    clear_cells();
    Menu_Item_Container::rebuild_slots();
    int index = 0;
    for (InventorySlot* slot : slots)
    {
        const int column = grid_size.x > 0 ? index % grid_size.x : 0;
        const int row = grid_size.x > 0 ? index / grid_size.x : 0;
        slot->offset =
            Orvane::Vector2<float>((margin.x + slot_size + slots_gap.x) * static_cast<float>(column) + slots_start.x,
                                   (margin.y + slot_size + slots_gap.y) * static_cast<float>(row) + slots_start.y);
        slot->rect =
            Orvane::Rectangle<float>(position.x + slot->offset.x, position.y + slot->offset.y, slot_size, slot_size);
        ++index;
    }
}

void StoreMenu::setup()
{
    // Goods shown keep their cells' indices: a new grid shows the keeper's stock again.
    ShopKeeper* shown = keeper;
    rebuild_slots();
    if (shown != nullptr)
        fill(shown);
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void StoreMenu::set_depth(float value)
{
    Menu_Item_Container::set_depth(value);
    frame->depth = value + STORE_FRAME_BEHIND;
    price_font->depth = depth - PRICE_IN_FRONT;
}

void StoreMenu::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Item_Container::on_moved(delta);
    frame->position = position;
}

void StoreMenu::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> visible_area;
    visible_screen_rectangle(&visible_area, 1.0f);
    position = Orvane::Vector2<float>(visible_area.x + visible_area.width - get_width(),
                                      visible_area.y + visible_area.height - (get_height() + ABOVE_BOTTOM));
    // On a screen less than 700 high the window would start above its top edge, and the close button and the
    // first row of goods with it, out of the player's reach.
    position.y = std::max(position.y, visible_area.y);
    if (ConfigManager::compact_interface())
        position.y = visible_area.y + COMPACT_BELOW_TOP;
    home_position = position;
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

bool StoreMenu::can_afford(const Item* item)
{
    return item != nullptr && buy_price(item).get_amount() <= get_player_gold().get_amount();
}

void StoreMenu::show_keeper_line(const std::string& text)
{
    if (keeper != nullptr)
        keeper->say(text);
}

void StoreMenu::on_inventory_full()
{
}

StoreMenu::InventorySlot* StoreMenu::slot_of(const Item* item) const
{
    InventorySlot* found = nullptr;
    for (InventorySlot* slot : slots)
    {
        if (item != nullptr && slot->item == item)
            found = slot;
    }
    return found;
}

void StoreMenu::show_item_properties(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    Properties_Label* label = Properties_Label::instance;
    if (label == nullptr)
        return;
    label->add_item_rows(slot->item, Orvane::Vector2<float>(slot->rect.x, slot->rect.y + slot->rect.height),
                         can_afford(slot->item) ? BUY_ACTION : "", true);
    // Over the store's own frame, clear of the action buttons under it.
    if (frame != nullptr)
        label->keep_inside(frame->get_bounds());
    label->action_callback = Properties_Label::ActionCallback(this, &StoreMenu::purchase);
}

void StoreMenu::purchase(const std::string& action, GameObject* target)
{
    if (action != BUY_ACTION)
        return;
    // Only an item, and only while a cell still shows it and the gold still covers it: the pop-up may have stayed
    // open while the good was sold out or the gold was spent.
    auto* item = dynamic_cast<Item*>(target);
    InventorySlot* slot = slot_of(item);
    if (slot == nullptr || !can_afford(item))
        return;
    buy_item(slot);
}

void StoreMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    if (!is_visible())
        return;
    BaseMenu::on_mouse_up(at);
    if (!is_visible())
        return; // closed by its button
    const float moved = std::hypot(at.x - press_position.x, at.y - press_position.y);
    if (moved >= slot_size)
        return; // a drag, not a click
    InventorySlot* under = slot_at(at);
    if (under != nullptr && under->item != nullptr)
        show_item_properties(under);
}

void StoreMenu::draw()
{
    if (!is_visible() && !sliding)
        return;
    if (sliding)
        frame->position = position;
    frame->draw();
    if (is_visible() && !sliding && keeper == nullptr)
    {
        // The keeper went (or was never bound) while the window slid: nothing is left to sell.
        set_visible(false);
        return;
    }
    draw_cells();
    BaseMenu::draw();
}

void StoreMenu::draw_item_extras(Item* item)
{
    const Gold price = buy_price(item);
    const Orvane::Vector2<float> under(item->position.x + price_offset.x, item->position.y + price_offset.y +
                                                                              slot_size / 2.0f + slots_gap.y / 2.0f +
                                                                              PRICE_BELOW);
    price_font->draw_text_full(under, price.to_string(),
                               price.get_amount() <= get_player_gold().get_amount() ? affordable_colour
                                                                                    : unaffordable_colour,
                               0.0f, price_font->depth);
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
    }
    if (GameScreen::instance != nullptr)
        GameScreen::instance->collect_gold(price.get_amount());
    add_statistic(SOLD_STATISTIC, std::max(item->stack_count, 1));
    if (!kept)
        item->release();
}

bool StoreMenu::buy_item(InventorySlot* slot)
{
    Inventory* bag = Inventory::current();
    if (slot == nullptr || slot->item == nullptr || bag == nullptr)
        return false;
    Item* good = slot->item;
    int free_cell = 0;
    const int64_t room = bag->stack_room(*good);
    const bool whole = bag->first_free(&free_cell) || (good->stackable && room >= good->stack_count);
    if (!whole && (!good->stackable || room <= 0))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->show_notice(GameScreen::NOTICE_INVENTORY_FULL);
        on_inventory_full();
        return false;
    }
    const int all = good->stack_count;
    // Less than the whole stack when not whole, so within an int.
    const int moved = whole ? all : static_cast<int>(std::min<int64_t>(room, all));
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
        bag->add(good, true);
    }
    else
    {
        good->stack_count = all - moved;
        bag->fill_stacks(*good, moved);
        // The bag's own sound for an item placed.
        Menu_Item_Container::on_item_placed(good);
    }
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(PURCHASE_SOUND, false);
    if (keeper != nullptr && Database::instance != nullptr && Orvane::random_chance(SELLING_LINE_CHANCE))
        show_keeper_line(Database::instance->random_sentence(SELLING_LINES));
    add_statistic(PURCHASED_STATISTIC, 1);
    // Only a whole good empties a shelf; a part bought leaves the rest for sale.
    if (whole && (keeper == nullptr || keeper->get_stock().empty()))
    {
        if (Achievements::instance != nullptr)
            Achievements::instance->increment(Achievement_BuyAllStock);
        add_statistic(BOUGHT_OUT_STATISTIC, 1);
    }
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

void StoreMenu::on_item_added(Item* item)
{
    // Whatever a cell takes is for sale: a good sold to the store joins the keeper's stock here.
    if (keeper == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, UNBOUND_KEEPER);
        return;
    }
    if (!in_stock(item))
        keeper->get_stock().push_back(item);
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

void StoreMenu::close_shop()
{
    if (keeper != nullptr)
        keeper->say_store_closing();
    fill(nullptr);
}

void StoreMenu::set_visible(bool value)
{
    const bool was_visible = is_visible();
    Menu_Item_Container::set_visible(value);
    // A slide under way refuses the change: the store, the inventory it opened and the keeper stay as they are.
    if (!was_visible || is_visible())
        return;
    if (opened_inventory && Menu_Inventory::instance != nullptr)
        Menu_Inventory::instance->set_visible(false);
    opened_inventory = false;
    // Nothing of a closed store can be bought: no keeper, no goods in the cells, no pop-up left with its "Buy".
    close_shop();
    if (Properties_Label::instance != nullptr)
        Properties_Label::instance->clear();
    // Every way of closing ends here, so that walking into the keeper opens the store again.
    if (GameScreen::instance != nullptr)
        GameScreen::instance->close_store();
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
