#include "game/menus/StoreMenu_GamePad.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/Database.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Gold.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* GAMEPAD_LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* MINI_KEEPER_KEY = "StoreMenu_Gamepad:Mini_Char_Pos";
constexpr const char* MONEY_OFFSET_KEY = "StoreMenu_Gamepad:MoneyTextOffset";
constexpr const char* KEEPER_BANK = "shopkeeper";
constexpr const char* KEEPER_IDLE = "shopkeeper_idle";
constexpr const char* GOLD_IMAGE = "gold";
constexpr const char* FULL_LINES = "SHOPKEEPER_INVENTORY_FULL";
constexpr float KEEPER_SCALE = 3.0f;
// The page's cells stand further apart than the floating store's, under the tab buttons.
const Orvane::Vector2<float> PAGE_SLOTS_GAP(25.0f, 30.0f);
const Orvane::Vector2<float> PAGE_SLOTS_SHIFT(5.0f, 20.0f);
// The balloon's corner stands this far right of the figure's top-right corner.
constexpr float BALLOON_GAP = 5.0f;
// The gold text starts this far right of the window's left edge, and its words this far right of the icon's centre.
constexpr float MONEY_LEFT = 50.0f;
constexpr float MONEY_AFTER_ICON = 20.0f;
// The balloon's words sit this far above its middle, clear of its lower rim.
constexpr float BALLOON_TEXT_RAISE = 5.0f;
// Lower depth is drawn in front.
constexpr float PANEL_IN_FRONT = 0.0001f;
// A panel describing a good stands level with the keeper figure, in front of the cells.
constexpr float DESCRIBING_PANEL_IN_FRONT = 0.00001f;
constexpr float FIGURE_IN_FRONT = 0.00001f;
constexpr float BALLOON_IN_FRONT = 0.0001f;
constexpr float BALLOON_TEXT_IN_FRONT = 0.0001f;
} // namespace

StoreMenu_GamePad::DialogBalloonShopkeeper::DialogBalloonShopkeeper() : DialogBalloon(ui_font_name(), ui_font_size())
{
    name = "DialogBalloonShopkeeper";
    max_width = WRAP_WIDTH;
    // The one-pixel texture's centre: the balloon's position is its middle.
    origin = Orvane::Vector2<float>(0.5f, 0.5f);
    set_visible(false);
}

void StoreMenu_GamePad::DialogBalloonShopkeeper::say(const std::string& words, float duration_ms, float text_scale)
{
    show_words(words, text_scale, WRAP_WIDTH, duration_ms);
    set_enabled(true);
    set_visible(true);
}

void StoreMenu_GamePad::DialogBalloonShopkeeper::draw()
{
    const Orvane::Rectangle<float> box = get_bounds();
    const Orvane::Rectangle<float> words = text->get_bounds();
    text->position = position;
    text->position.y += (box.y + box.height / 2.0f - BALLOON_TEXT_RAISE) - (words.y + words.height / 2.0f);
    text->depth = depth - BALLOON_TEXT_IN_FRONT;
    text->draw();
    Orvane::Sprite::draw();
}

void StoreMenu_GamePad::DialogBalloonShopkeeper::update(float& elapsed_ms)
{
    // Its own countdown: the balloon never goes back to the creatures' pool.
    time_left -= elapsed_ms;
    if (time_left > 0.0f)
        return;
    time_left = 0.0f;
    set_visible(false);
    set_enabled(false);
}

StoreMenu_GamePad::StoreMenu_GamePad(const Orvane::Vector2<float>& position_value, int columns, int rows,
                                     float slot_size_value)
    : StoreMenu(position_value, columns, rows, slot_size_value)
{
    name = "StoreMenu_GamePad";
    // A page of the general menu: the menu draws the frame and closes with B.
    frame->set_visible(false);
    if (close_button != nullptr)
        close_button->release();
    close_button = nullptr;
    has_close_button = false;
    slots_gap = PAGE_SLOTS_GAP;
    slots_start += PAGE_SLOTS_SHIFT;

    props = new GeneralMenu_Properties_Label(Orvane::Vector2<float>(PANEL_WIDTH, PANEL_HEIGHT), depth);
    props->clear();

    mini_keeper = new Orvane::Sprite();
    mini_keeper->play_animation(KEEPER_BANK, KEEPER_IDLE, true);
    mini_keeper->set_scale(KEEPER_SCALE);
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    const Orvane::INI_Reader* layout = GlobalIniReader::get(Orvane::join_path(root, GAMEPAD_LAYOUT_FILE));
    const Orvane::Vector2<float> none(0.0f, 0.0f);
    mini_keeper_offset = layout->get_vector2(MINI_KEEPER_KEY, none);
    money_offset = layout->get_vector2(MONEY_OFFSET_KEY, none);

    balloon = new DialogBalloonShopkeeper();

    money_font = new Orvane::Font(ui_font_name(), ui_font_size());
    money_font->set_alignment(Orvane::TextAlignment_Right);
    money_font->set_scale(1.0f);
    money_font->position = position + money_offset;
    gold_icon = new Orvane::Sprite(SHEET, GOLD_IMAGE);
}

StoreMenu_GamePad::~StoreMenu_GamePad()
{
    delete balloon;
    props->release();
    mini_keeper->release();
    delete money_font;
    gold_icon->release();
}

void StoreMenu_GamePad::reload_layout()
{
    load_layout();
}

void StoreMenu_GamePad::set_visible(bool value)
{
    // Not the floating store's: the inventory is its own tab and the pop-up is not this page's. Nor does hiding the
    // page end the shop: another tab was chosen, and what is sold on the inventory tab meanwhile joins the bound
    // keeper's stock. The general menu ends the shop (close_shop) when it closes.
    Menu_Item_Container::set_visible(value);
    cursor = Orvane::Vector2<int>(0, 0);
    selected_item = nullptr;
    select_cursor_cell();
}

void StoreMenu_GamePad::draw()
{
    StoreMenu::draw();
    if (!is_visible())
        return;
    props->draw();
    mini_keeper->draw();
    money_font->draw();
    gold_icon->draw();
    if (balloon->is_visible())
        balloon->draw();
}

void StoreMenu_GamePad::set_depth(float value)
{
    StoreMenu::set_depth(value);
    frame->depth = value;
    mini_keeper->depth = value - FIGURE_IN_FRONT;
    props->set_depth(value - PANEL_IN_FRONT);
    balloon->depth = value;
    money_font->depth = mini_keeper->depth;
    gold_icon->depth = mini_keeper->depth;
}

bool StoreMenu_GamePad::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return false;
    // A restock since the last frame may have put another good under the cursor.
    const InventorySlot* under = cursor_slot();
    if (under != nullptr && under->item != selected_item)
        select_cursor_cell();
    const auto pushed = [pad](int button, int direction)
    { return pad->is_button_just_released(button) || pad->is_left_stick_pushed(direction); };
    if (pushed(Orvane::PadButton_DPadDown, Orvane::StickDirection_Down))
        ++cursor.y;
    else if (pushed(Orvane::PadButton_DPadUp, Orvane::StickDirection_Up))
        --cursor.y;
    else if (pushed(Orvane::PadButton_DPadLeft, Orvane::StickDirection_Left))
        --cursor.x;
    else if (pushed(Orvane::PadButton_DPadRight, Orvane::StickDirection_Right))
        ++cursor.x;
    else if (pad->is_button_just_released(Orvane::PadButton_A) && selected_item != nullptr)
    {
        std::string action;
        if (!props->action_for_button(Orvane::PadButton_A, action))
            return false;
        purchase(action, selected_item);
        select_cursor_cell();
        set_depth(depth);
        return true;
    }
    else
        return false;
    select_cursor_cell();
    return true;
}

void StoreMenu_GamePad::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    // Not the floating store's place at the screen's right edge: the page stands where its tab put it.
    position = home_position;
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void StoreMenu_GamePad::on_moved(const Orvane::Vector2<float>& delta)
{
    StoreMenu::on_moved(delta);
    mini_keeper->position = position + mini_keeper_offset;
    place_balloon();
    money_font->set_alignment(Orvane::TextAlignment_Left);
    money_font->position = Orvane::Vector2<float>(position.x + MONEY_LEFT, position.y + money_offset.y);
    gold_icon->position = money_font->position;
    money_font->position.x += gold_icon->origin.x + MONEY_AFTER_ICON;
    // The panel's rows were laid out where the page stood.
    if (is_visible())
        select_cursor_cell();
}

void StoreMenu_GamePad::place_balloon()
{
    const Orvane::Rectangle<float> figure = mini_keeper->get_bounds();
    const Orvane::Vector2<float> half = balloon->get_scaled_size() * 0.5f;
    balloon->position = Orvane::Vector2<float>(figure.x + figure.width + BALLOON_GAP + half.x, figure.y + half.y);
}

void StoreMenu_GamePad::show_keeper_line(const std::string& text)
{
    balloon->say(text, LINE_MS, LINE_SCALE);
    place_balloon();
    balloon->depth = depth - BALLOON_IN_FRONT;
}

void StoreMenu_GamePad::on_inventory_full()
{
    if (Database::instance != nullptr)
        show_keeper_line(Database::instance->random_sentence(FULL_LINES));
}

void StoreMenu_GamePad::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == selected_item)
        selected_item = nullptr;
    StoreMenu::unlink(other);
}

StoreMenu_GamePad::InventorySlot* StoreMenu_GamePad::cursor_slot() const
{
    const int index = cursor.y * grid_size.x + cursor.x;
    if (index < 0 || index >= static_cast<int>(slots.size()))
        return nullptr;
    return slots[static_cast<size_t>(index)];
}

void StoreMenu_GamePad::update(float& elapsed_ms)
{
    StoreMenu::update(elapsed_ms);
    // The keeper restocks on its own turns, refilling the cells without a word to the page.
    const InventorySlot* under = cursor_slot();
    if (is_visible() && under != nullptr && under->item != selected_item)
        select_cursor_cell();
    if (money_timer < 0.0f)
        return;
    money_timer -= elapsed_ms;
    // At 300 ms exactly, not a frame later: the text never lags a purchase by more.
    if (money_timer > 0.0f)
        return;
    money_font->set_text(get_player_gold().to_string());
    money_timer = MONEY_REFRESH_MS;
}

void StoreMenu_GamePad::select_cursor_cell()
{
    props->position = position + props_offset;
    selected_item = nullptr;
    cursor.x = std::clamp(cursor.x, 0, std::max(grid_size.x - 1, 0));
    cursor.y = std::clamp(cursor.y, 0, std::max(grid_size.y - 1, 0));
    const int chosen = cursor.y * grid_size.x + cursor.x;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
    {
        InventorySlot* slot = slots[static_cast<size_t>(i)];
        slot->set_highlighted(i == chosen);
        if (i != chosen)
            continue;
        if (slot->item != nullptr)
            show_selected_item(slot->item);
        else
            props->clear();
    }
}

void StoreMenu_GamePad::show_selected_item(Item* item)
{
    props->set_depth(depth - DESCRIBING_PANEL_IN_FRONT);
    if (keeper == nullptr || item == nullptr)
    {
        props->clear();
        selected_item = nullptr;
        return;
    }
    props->add_item_rows(item, position + props_offset, can_afford(item) ? "Buy" : "", true);
    props->action_callback = Properties_Label::ActionCallback(static_cast<StoreMenu*>(this), &StoreMenu::purchase);
    selected_item = item;
}
} // namespace Murkhollow
