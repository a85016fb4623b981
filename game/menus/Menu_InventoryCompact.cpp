/*
 * Lays the inventory window out as three tabbed pages in one frame: the item grid with the gold,
 * the worn equipment with the stats, and a list of open quests. The base window still owns the
 * frame, slots, gold and stat rows. This class adds the tab buttons, a character picture and the
 * quest text, and takes positions from its own layout file. current_tab decides which parts are
 * drawn and which of them get a mouse release. The added parts stand at absolute screen positions
 * worked out in on_moved, so any change of position has to pass through it before they are drawn
 * in the right place.
 */
#include "game/menus/Menu_InventoryCompact.h"

#include "engine/core/INI_Reader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/MenuGeometry.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Murkhollow
{
namespace
{
constexpr const char* MENUS_SHEET = "game_menus";
constexpr const char* COMPACT_LAYOUT_FILE = "gui/menu_positions_compact.gui";
constexpr const char* MINI_CHARACTER_AREA = "mini_character";

struct TabPictures
{
    const char* image;
    const char* image_over;
};
// The index of an entry is both the tab button's index and the page number given to select_tab, so
// the order here must follow the page constants.
constexpr TabPictures TAB_PICTURES[Menu_InventoryCompact::PAGE_COUNT] = {
    {"btn_inventory", "btn_inventory_over"},
    {"btn_character", "btn_character_over"},
    {"btn_journal", "btn_journal_over"},
};

// The tab row starts this far into the frame, its buttons this far apart; the quest text starts this far into the
// grid's area.
const Orvane::Vector2<float> TAB_ROW_START(10.0f, 10.0f);
constexpr float TAB_GAP = 2.0f;
const Orvane::Vector2<float> QUEST_TEXT_INSET(10.0f, 10.0f);
// The gold stands right of the tab row, its amount just under the icon.
constexpr float GOLD_RIGHT_OF_TABS = 30.0f;
constexpr float GOLD_BELOW_TABS_TOP = 25.0f;
constexpr float GOLD_TEXT_BELOW_ICON = 3.0f;
constexpr float QUEST_TEXT_WIDTH_SHARE = 0.95f;
// Subtracted from the window's depth, which gives the added parts a slightly different depth from
// the frame they lie on.
constexpr float PARTS_IN_FRONT = 0.00001f;
constexpr const char* NO_QUESTS = "No Quests";
} // namespace

Menu_InventoryCompact::Menu_InventoryCompact(const Orvane::Vector2<float>& at, int columns, int rows,
                                             float slot_size_value)
    : Menu_Inventory(at, columns, rows, slot_size_value, 0.0f)
{
    name = "Menu_InventoryCompact";
    for (int i = 0; i < PAGE_COUNT; ++i)
        tab_buttons[static_cast<size_t>(i)] = new ImageButton(MENUS_SHEET, TAB_PICTURES[i].image,
                                                              TAB_PICTURES[i].image_over);
    // Has to follow the loop above, as it highlights or clears every button. The quest font does
    // not exist yet, so the journal page could not be chosen here: place_quest_text uses the font
    // unchecked.
    select_tab(Page_Inventory);
    mini_character = new Orvane::Sprite(MENUS_SHEET, MINI_CHARACTER_AREA);
    mini_character->origin = Orvane::Vector2<float>(0.0f, 0.0f);

    // From here on the positions are the compact file's; pictures, sizes and the text scale stay the normal ones.
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    // Replaces the reader the base constructor left behind. The old one belongs to the cache and
    // is not deleted. The grid origin read next is needed by both the quest text and
    // rebuild_slots, so it comes before them.
    layout_reader = GlobalIniReader::get(Orvane::join_path(root, COMPACT_LAYOUT_FILE));
    slot_origin = sane_layout_position(
        layout_reader->get_vector2(section + ":SlotItemsStart", Orvane::Vector2<float>(0.0f, 0.0f)));

    quest_font = new Orvane::Font(ui_font_name(), ui_font_size());
    quest_font->set_alignment(Orvane::TextAlignment_Left);
    quest_font->position = slot_origin + position;
    // Items may be given before the owner sets the window up: the cells already stand where the compact file says.
    rebuild_slots();
}

// Frees only what this class created; the frame, gold, slots and stat rows belong to the base
// window.
Menu_InventoryCompact::~Menu_InventoryCompact()
{
    for (ImageButton*& button : tab_buttons)
    {
        delete button;
        button = nullptr;
    }
    delete mini_character;
    delete quest_font;
}

// An index outside the pages is ignored and the current page stays. The quest list is rebuilt on
// opening the journal, so it shows the quests of that moment.
void Menu_InventoryCompact::select_tab(int index)
{
    if (index < 0 || index >= PAGE_COUNT)
        return;
    current_tab = index;
    for (int i = 0; i < PAGE_COUNT; ++i)
        tab_buttons[static_cast<size_t>(i)]->set_highlighted(i == index);
    if (index == Page_Journal)
    {
        refresh_quest_list();
        place_quest_text();
    }
}

// A quest passed as leaving is skipped by pointer, so the list can be rebuilt while the journal
// still holds it. Without a quest manager, or with nothing left to list, the text is the "No
// Quests" line.
void Menu_InventoryCompact::refresh_quest_list(const Quest* leaving)
{
    if (quest_font == nullptr)
        return;
    std::vector<const Quest*> open;
    if (const QuestManager* journal = QuestManager::instance)
    {
        for (const Quest* quest : journal->quests)
        {
            if (quest != nullptr && quest != leaving)
                open.push_back(quest);
        }
    }
    // Written as it stands: the page has no translation of its own for it.
    std::string text = NO_QUESTS;
    if (!open.empty())
    {
        text.clear();
        // The cap keeps the first quests of the journal, and the loop writes them backwards. With
        // five open quests and a cap of three, the third is on top, then the second, then the
        // first.
        const int listed = std::min(static_cast<int>(open.size()), MAX_QUESTS_LISTED);
        for (int j = listed - 1; j >= 0; --j)
            text += "\n>" + open[static_cast<size_t>(j)]->title;
    }
    quest_font->set_text(text);
    quest_font->refresh_layout();
    // The wrap width follows the window: a window 400 wide wraps at 380.
    quest_font->wrap_to_width(get_width() * QUEST_TEXT_WIDTH_SHARE);
}

void Menu_InventoryCompact::place_quest_text()
{
    quest_font->position = slot_origin + position + QUEST_TEXT_INSET;
}

void Menu_InventoryCompact::setup()
{
    rebuild_slots();
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // Without a graphics instance the screen counts as 0 by 0.
    on_screen_resize(gfx != nullptr ? gfx->get_back_buffer_width() : 0,
                     gfx != nullptr ? gfx->get_back_buffer_height() : 0);
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void Menu_InventoryCompact::on_screen_resize(int width, int height)
{
    Menu_Inventory::on_screen_resize(width, height);
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

// The base goes first, so the gold placement below is the one that stands. Everything here is
// computed from position and not from delta, which is why a call with a zero delta simply puts all
// parts back in place.
void Menu_InventoryCompact::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Inventory::on_moved(delta);
    // Called by the base window while it is being built, before the tab row exists.
    if (tab_buttons[0] == nullptr || mini_character == nullptr || quest_font == nullptr)
        return;
    Orvane::Vector2<float> at = position + TAB_ROW_START;
    for (ImageButton* button : tab_buttons)
    {
        button->set_button_position(at);
        // With the window at (100, 200) and buttons 40 wide, the tabs start at x 110, 152 and 194.
        // That leaves at.x at 236, so the gold icon goes to (266, 235).
        at.x += button->get_width() + TAB_GAP;
    }
    gold_icon->position = Orvane::Vector2<float>(at.x + GOLD_RIGHT_OF_TABS,
                                                 position.y + TAB_ROW_START.y + GOLD_BELOW_TABS_TOP);
    gold_font->set_alignment(Orvane::TextAlignment_Left);
    gold_font->position =
        gold_icon->position + Orvane::Vector2<float>(0.0f, gold_icon->origin.y + GOLD_TEXT_BELOW_ICON);
    mini_character_offset = sane_layout_position(
        layout_reader->get_vector2(section + ":Mini_Char_Pos", Orvane::Vector2<float>(0.0f, 0.0f)));
    mini_character->position = position + mini_character_offset;
    refresh_quest_list();
    place_quest_text();
}

void Menu_InventoryCompact::set_depth(float value)
{
    Menu_Inventory::set_depth(value);
    for (ImageButton* button : tab_buttons)
        button->set_button_depth(value - PARTS_IN_FRONT);
    mini_character->depth = value - PARTS_IN_FRONT;
    quest_font->depth = value - PARTS_IN_FRONT;
}

void Menu_InventoryCompact::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    Menu_Item_Container::on_mouse_move(delta, at);
}

// Only the inventory page passes the release to the grid; on the other pages the cells are not
// drawn and must not react. Equipment slots answer on the character page alone.
void Menu_InventoryCompact::on_mouse_up(const Orvane::Vector2<float>& at)
{
    if (current_tab == Page_Inventory)
        Menu_Item_Container::on_mouse_up(at);
    else
        BaseMenu::on_mouse_up(at);
    if (current_tab == Page_Character)
        release_over_equipment(at);
    // Handling the release may have hidden the window, and a hidden window must not switch tabs.
    if (!is_visible())
        return;
    for (int i = 0; i < PAGE_COUNT; ++i)
    {
        if (tab_buttons[static_cast<size_t>(i)]->get_bounds().contains(at))
        {
            select_tab(i);
            return;
        }
    }
}

// During a slide only the frame and the cells or equipment slots are drawn. Tabs, gold, quest
// text, picture and stats wait until it ends, because their positions are not updated here.
void Menu_InventoryCompact::draw()
{
    if (!visible && !sliding)
        return;
    if (sliding)
        background->position = position;
    background->draw();
    if (!sliding)
    {
        for (ImageButton* button : tab_buttons)
            button->draw();
    }
    if (current_tab == Page_Inventory)
    {
        // Calls the container directly, passing over Menu_Inventory::draw, since this page chooses
        // for itself which of that window's parts appear.
        Menu_Item_Container::draw();
        if (!sliding)
        {
            gold_font->draw();
            gold_icon->draw();
        }
        return;
    }
    BaseMenu::draw();
    if (current_tab == Page_Character)
        draw_character_page();
    else if (!sliding)
        quest_font->draw();
}

void Menu_InventoryCompact::draw_character_page()
{
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        // The slot is placed again each frame of a slide from its offset to the window. The worn
        // item is left out until the slide is over.
        if (sliding)
            slot->position = position + slot->offset;
        slot->draw();
        if (slot->item != nullptr && !sliding)
            slot->item->draw_at(slot->get_scaled_size());
    }
    if (sliding)
        return;
    mini_character->draw();
    draw_stats();
}
} // namespace Murkhollow
