/*
 * Shows an inventory as a grid of cells, beside the hero's worn equipment, stats and gold, and
 * turns clicks and pop-up choices into using, selling, equipping or dropping. The Inventory model
 * holds the grid's items: the window asks it for changes and updates its cells when
 * on_inventory_changed reports back. Worn items belong to the hero's Equipment, and the equipment
 * slots just mirror it, with the window listening for items that go away. Positions come from a
 * layout file. Frame, slots and gold follow the moving window, while the stats are placed from its
 * resting place and drawn once it stops sliding.
 */
#include "game/menus/Menu_Inventory.h"

#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/GlobalIniReader.h"
#include "game/data/Gold.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/MenuGeometry.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Weapon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// Sections: construction and layout; the grid's items and actions; equipment slots; stats panel; pointer, showing
// and placement; drawing.

namespace Murkhollow
{
namespace
{
constexpr const char* INVENTORY_PLACE_SOUND = "ingamemenu_place_item";
constexpr const char* DEFAULT_SECTION = "Menu_Inventory";
constexpr const char* LAYOUT_FILE = "gui/menu_positions.gui";
constexpr const char* INVENTORY_MENUS_SHEET = "game_menus";
constexpr const char* FRAME_AREA = "inventory_menu";
constexpr const char* CELL_AREA = "items_slot";
constexpr const char* CELL_HOVER_AREA = "items_slot_hover";
constexpr const char* GOLD_AREA = "gold";

constexpr float ICON_SHARE = 0.85f;
constexpr float EQUIP_HOVER_SIDE = 60.0f;
const Orvane::Vector2<float> CLOSE_BUTTON_FROM_RIGHT(30.0f, 30.0f);
const Orvane::Color EQUIP_HIGHLIGHT(116, 145, 78, 190);
constexpr float GOLD_FONT_SCALE = 1.1f;
// The gold line starts at this x in the window; its text begins this far right of the icon's origin.
constexpr float GOLD_ICON_X = 50.0f;
constexpr float GOLD_TEXT_GAP = 20.0f;
constexpr float GOLD_CLEARANCE = 8.0f; // between an item's pop-up and the gold line's well
// At the lower left of the visible screen: this far above its bottom, and 65 more when the screen is tall enough.
constexpr float RESIZE_ABOVE_BOTTOM = 5.0f;
constexpr float RESIZE_RAISE = 65.0f;

// Lower depth is drawn in front: the frame at the window's depth, the slots over it, the hover square over a slot,
// the worn items over both, the gold and the stats texts over everything.
constexpr float FRAME_BEHIND = 0.001f;
constexpr float EQUIP_SLOT_IN_FRONT = 0.00001f;
constexpr float EQUIP_HOVER_IN_FRONT = 0.00002f;
// This is measured from the slot and not from the window. A worn item therefore ends up 0.00004 in
// front of the window's depth, ahead of the hover square at 0.00002.
constexpr float WORN_ITEM_IN_FRONT_OF_SLOT = 0.00003f;
constexpr float STAT_ICON_IN_FRONT = 0.00001f;
constexpr float GOLD_IN_FRONT = 0.0001f;
constexpr float STATS_TEXT_IN_FRONT = 0.0002f;

const Orvane::Color HP_LOW(255, 0, 0, 255);
const Orvane::Color HP_HALF(255, 255, 0, 255);
const Orvane::Color HP_FINE(255, 255, 255, 255);
constexpr float HP_LOW_SHARE = 0.2f;
constexpr float HP_HALF_SHARE = 0.4f;

// The layout keys name the slots in this order; Left_Hand is the weapon and Right_Hand the shield.
struct SlotKey
{
    const char* name;
    int slot;
};
// An entry carries its own slot number, and the code indexes equipment_slots with that number, so
// the order of this table does not have to match the enum.
constexpr SlotKey SLOT_KEYS[EQUIPMENT_SLOT_COUNT] = {
    {"Head", EquipmentSlot_Head},   {"Left_Hand", EquipmentSlot_Weapon}, {"Right_Hand", EquipmentSlot_Shield},
    {"Foot", EquipmentSlot_Boots},  {"Ring1", EquipmentSlot_Ring},       {"BodyArmor", EquipmentSlot_BodyArmor},
    {"Pants", EquipmentSlot_Pants},
};
// Rows 8, 9 and 10 in that order.
constexpr const char* ICON_ROW_KEYS[3] = {"Attack", "Magic", "Defense"};
// Rows 0 to 7: the position keys and, for the four labels, the text.
struct TextRowKey
{
    const char* position_key;
    const char* label;
};
// A null label marks a value row, whose text refresh_stats writes. The keys are looked up exactly
// as spelled here, and the HP and Mana values end in _Val where the others end in _Pos.
constexpr TextRowKey TEXT_ROW_KEYS[8] = {
    {"STATS_LEVEL_LABEL_Pos", "Level"}, {"STATS_LEVEL_VALUE_Pos", nullptr}, {"STATS_XP_LABEL_Pos", "XP"},
    {"STATS_XP_VALUE_Pos", nullptr},    {"STATS_HP_LABEL_Pos", "HP"},       {"STATS_HP_VALUE_Val", nullptr},
    {"STATS_MANA_LABEL_Pos", "Mana"},   {"STATS_MANA_VALUE_Val", nullptr},
};

bool store_open()
{
    // A store that does not exist counts as closed, just like a hidden one. sell relies on this
    // answer before it uses StoreMenu::instance.
    return StoreMenu::instance != nullptr && StoreMenu::instance->is_visible();
}

Hero* current_hero()
{
    return GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
}

// Null without a game screen, without a hero or without equipment, so callers need a single check
// before they touch what is worn.
Equipment* hero_equipment()
{
    Hero* hero = current_hero();
    return hero != nullptr ? hero->equipment : nullptr;
}

void play_place_sound()
{
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(INVENTORY_PLACE_SOUND, false);
}

std::string name_or_none(const Orvane::Reference* object)
{
    return object != nullptr ? object->name : std::string("(none)");
}

std::string pair_text(int current, int maximum)
{
    return Orvane::format_string("%i/%i", current, maximum);
}
} // namespace

Menu_Inventory* Menu_Inventory::instance = nullptr;

// --- Construction and layout ---

Menu_Inventory::InventoryEquipSlot::InventoryEquipSlot()
{
    color = Orvane::Color(255, 255, 255, 255);
    depth = 0.5f;
}

void Menu_Inventory::InventoryEquipSlot::set_highlighted(bool value)
{
    highlighted = value;
    // Zero alpha is what draw_equipment_slots takes as "no hover square", so clearing the
    // highlight also stops the square from being drawn.
    highlight = value ? EQUIP_HIGHLIGHT : Orvane::Color(0, 0, 0, 0);
}

Menu_Inventory::StatRow::~StatRow()
{
    delete icon;
}

Menu_Inventory::Menu_Inventory()
    : Menu_Inventory(Orvane::Vector2<float>(0.0f, 0.0f), COLUMNS, ROWS, SLOT_SIZE, DEFAULT_SECTION, 0.0f)
{
}

Menu_Inventory::Menu_Inventory(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                               float margin_value)
    : Menu_Inventory(at, columns, rows, slot_size_value, DEFAULT_SECTION, margin_value)
{
}

Menu_Inventory::Menu_Inventory(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                               const std::string& section_name, float margin_value)
    : Menu_Item_Container(at, columns, rows, slot_size_value, margin_value)
{
    build(section_name);
}

// The order matters. The model comes first because it may be published as the current inventory.
// The slots, fonts and text rows must exist before load_layout fills them in, and load_layout must
// run before rebuild_slots, which needs the cell origin it reads.
void Menu_Inventory::build(const std::string& section_name)
{
    name = "Menu_Inventory";
    section = section_name;
    make_model();
    // The first window built becomes the shared instance and its inventory the current one. A
    // window built while that one exists keeps its own model and leaves both alone.
    if (instance == nullptr)
    {
        instance = this;
        Inventory::set_current(model);
    }

    background = new Orvane::Sprite(INVENTORY_MENUS_SHEET, FRAME_AREA);
    background->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    background->depth = depth + FRAME_BEHIND;
    background->position = position;

    // The grid's cells and hover squares are pictures here rather than the container's plain squares.
    delete slot_sprite;
    slot_sprite = new Orvane::Sprite(INVENTORY_MENUS_SHEET, CELL_AREA);
    slot_sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    slot_sprite->scale_to_fit(Orvane::Vector2<float>(slot_size, slot_size));
    delete slot_hover_sprite;
    slot_hover_sprite = new Orvane::Sprite(INVENTORY_MENUS_SHEET, CELL_HOVER_AREA);
    slot_hover_sprite->set_size(slot_size, slot_size);
    slot_hover_sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);

    equip_hover_sprite = new Orvane::Sprite(INVENTORY_MENUS_SHEET, CELL_HOVER_AREA);
    equip_hover_sprite->set_size(EQUIP_HOVER_SIDE, EQUIP_HOVER_SIDE);
    equip_hover_sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);

    const Orvane::Vector2<float> frame_size = background->get_scaled_size();
    add_close_button(INVENTORY_MENUS_SHEET, "close_btn", "close_btn_over",
                     Orvane::Vector2<float>(frame_size.x - CLOSE_BUTTON_FROM_RIGHT.x, CLOSE_BUTTON_FROM_RIGHT.y));
    menu_size = frame_size;
    size = frame_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    icon_size = Orvane::Vector2<float>(slot_size * ICON_SHARE, slot_size * ICON_SHARE);
    draggable = false;

    for (InventoryEquipSlot*& slot : equipment_slots)
        slot = new InventoryEquipSlot();

    gold_font = new Orvane::Font(ui_font_name(), ui_font_size());
    gold_font->set_scale(GOLD_FONT_SCALE);
    gold_font->set_alignment(Orvane::TextAlignment_Right);
    gold_icon = new Orvane::Sprite(INVENTORY_MENUS_SHEET, GOLD_AREA);

    slot_origin = Orvane::Vector2<float>(17.0f, 245.0f);
    home_position = position;
    animated = true;
    slide_direction = Slide_Right;
    sell_enabled = true;
    use_enabled = true;
    glow_enabled = true;

    stats_font = new Orvane::Font(ui_font_name(), ui_font_size());
    // The text rows are made once here, and the labels get their translated words now. The three
    // rows with icons are made by add_stat_row during load_layout.
    for (int i = 0; i < Row_Attack; ++i)
    {
        auto* row = new StatRow();
        if (const char* label = TEXT_ROW_KEYS[i].label)
            row->text = translated(label);
        stat_rows[static_cast<size_t>(i)] = row;
    }

    // The reader is kept for the window's lifetime, because place_stat_rows and on_screen_resize
    // read positions from it again. Without a resource manager the layout path starts from an
    // empty root.
    const std::string root =
        Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder() : "";
    layout_reader = GlobalIniReader::get(Orvane::join_path(root, LAYOUT_FILE));
    // At zero the first update with the window visible fills in the stats straight away instead of
    // waiting a full interval.
    refresh_timer = 0.0f;
    load_layout();

    // The cells exist from the start, so that items can be given before the owner sets the window up.
    rebuild_slots();
    // The stats panel counts down in the animation updates.
    set_enabled(true);
}

Menu_Inventory::~Menu_Inventory()
{
    // The worn items belong to the hero and outlive this window: they must not call it later.
    for (InventoryEquipSlot*& slot : equipment_slots)
    {
        if (slot->item != nullptr)
            slot->item->remove_listener(this);
        delete slot;
        slot = nullptr;
    }
    for (StatRow*& row : stat_rows)
    {
        delete row;
        row = nullptr;
    }
    delete stats_font;
    delete equip_hover_sprite;
    delete gold_icon;
    delete gold_font;
    delete background;
    if (instance == this)
        instance = nullptr;
    // This comes last in the body, while the base class and its cells still exist, because
    // drop_model clears the item pointers in those cells.
    drop_model();
}

void Menu_Inventory::make_model()
{
    // The window's own inventory has exactly the grid's size and is marked as owned, so drop_model
    // deletes it.
    attach_model(new Inventory(grid_size.x, grid_size.y), true);
}

// Swaps in an inventory that the window does not own. Dropping the old model empties the cells,
// and the new one's items are then shown by index. If the sizes differ the smaller one counts: 40
// cells over an inventory of 50 show the first 40.
void Menu_Inventory::show_inventory(Inventory& inventory)
{
    if (model == &inventory)
        return;
    drop_model();
    attach_model(&inventory, false);
    const size_t shown = std::min(slots.size(), static_cast<size_t>(inventory.cell_count()));
    for (size_t i = 0; i < shown; ++i)
        if (Item* item = inventory.at(static_cast<int>(i)))
            show_in_slot(slots[i], item);
}

// The inventory must not be null. From here on it holds two links to this window, the listener and
// the money taker, and drop_model has to undo both when the inventory lives on.
void Menu_Inventory::attach_model(Inventory* inventory, bool owned)
{
    model = inventory;
    owns_model = owned;
    model->add_inventory_listener(this);
    // Money given to the inventory goes to the player, as if picked up.
    model->set_money_taker(
        [this](Item* money)
        {
            // The clipboard decides whether the money is taken. Without a clipboard the money is
            // released and still reported as taken.
            if (ClipBoard::instance != nullptr)
                return ClipBoard::instance->pick_up(money, this);
            money->release();
            return true;
        });
}

void Menu_Inventory::drop_model()
{
    if (model == nullptr)
        return;
    // An inventory the window made releases what it holds; the cells only showed it.
    model->remove_inventory_listener(this);
    for (InventorySlot* slot : slots)
        slot->item = nullptr;
    Inventory* going = model;
    model = nullptr;
    if (!owns_model)
    {
        // The run's inventory stays with what it holds; money must no longer reach this window.
        going->set_money_taker(nullptr);
        return;
    }
    // The shared pointer must not be left on an inventory that is about to be deleted. Another
    // inventory that is current stays so.
    if (Inventory::current() == going)
        Inventory::set_current(nullptr);
    delete going;
}

std::string Menu_Inventory::layout_key(const std::string& key) const
{
    return section + ":" + key;
}

// Reads a position from the window's section, so "SlotItemsStart" becomes
// "Menu_Inventory:SlotItemsStart" under the default section. Coordinates that are not finite
// become 0 and huge ones are held at the limit, so 250000 comes back as 100000.
Orvane::Vector2<float> Menu_Inventory::layout_vector(const std::string& key) const
{
    const Orvane::Vector2<float> value =
        layout_reader->get_vector2(layout_key(key), Orvane::Vector2<float>(0.0f, 0.0f));
    return sane_layout_position(value);
}

// Fills in the places, pictures and sizes of the equipment slots and stat rows. It expects the
// slots, the text rows, the hover sprite and the stats font to exist already.
void Menu_Inventory::load_layout()
{
    money_offset = layout_vector("MoneyTextOffset");
    const std::string sheet = layout_reader->get_string(layout_key("sheet"));
    slot_origin = layout_vector("SlotItemsStart");

    const std::string prefix = "EquipmentSlot_";
    for (const SlotKey& key : SLOT_KEYS)
        equipment_slots[static_cast<size_t>(key.slot)]->offset = layout_vector(prefix + key.name + "_Pos");
    place_equipment_slots();
    for (const SlotKey& key : SLOT_KEYS)
    {
        InventoryEquipSlot* slot = equipment_slots[static_cast<size_t>(key.slot)];
        const std::string image = layout_reader->get_string(layout_key(prefix + key.name + "_Img"));
        // A slot without an image name in the file keeps the sprite it has.
        if (!image.empty())
            slot->set_sprite(sheet, image);
        const Orvane::Vector2<float> side = layout_vector(prefix + key.name + "_Size");
        // A negative size in the file is treated as zero, so a slot cannot get a turned-over area
        // for hit tests and centring.
        slot->set_size(std::max(side.x, 0.0f), std::max(side.y, 0.0f));
    }
    // One hover sprite serves the equipment slots in turn, and it takes its size from the head
    // slot.
    equip_hover_sprite->set_size(equipment_slots[EquipmentSlot_Head]->get_scaled_size());

    const float text_scale =
        sane_layout_number(static_cast<float>(layout_reader->get_double(layout_key("STATS_FONT_Size"), 0.0)));
    // The scale is set on the font before the icon rows are made, because add_stat_row copies it
    // from there. The eight text rows already exist and get it at the end of this method.
    stats_font->set_scale(text_scale);
    for (int i = 0; i < 3; ++i)
        add_stat_row(i);
    for (int i = 0; i < 3; ++i)
    {
        const std::string image =
            layout_reader->get_string(layout_key(std::string("Stat_") + ICON_ROW_KEYS[i] + "_Image"));
        if (!image.empty())
            stat_rows[static_cast<size_t>(Row_Attack + i)]->icon->set_sprite(sheet, image);
    }
    place_stat_rows();
    for (int i = 0; i < Row_Attack; ++i)
        stat_rows[static_cast<size_t>(i)]->scale = Orvane::Vector2<float>(text_scale, text_scale);
}

void Menu_Inventory::add_stat_row(int index)
{
    // A reference to the array entry, so the new row replaces the old one in place. On the first
    // call the entry is expected to be null, which delete accepts.
    StatRow*& row = stat_rows[static_cast<size_t>(Row_Attack + index)];
    delete row;
    row = new StatRow();
    row->icon = new Orvane::Sprite();
    row->scale = stats_font->scale;
}

// Rows are placed from home_position, the window's resting place, and not from its position of the
// moment. Whatever changes home_position has to call this afterwards, as setup, on_screen_resize
// and set_home_position do.
void Menu_Inventory::place_stat_rows()
{
    for (int i = 0; i < 3; ++i)
    {
        StatRow* row = stat_rows[static_cast<size_t>(Row_Attack + i)];
        const std::string stat = std::string("Stat_") + ICON_ROW_KEYS[i];
        if (row->icon != nullptr)
            row->icon->position = home_position + layout_vector(stat + "_Image_Pos");
        row->position = home_position + layout_vector(stat + "_Value_Pos");
    }
    for (int i = 0; i < Row_Attack; ++i)
        stat_rows[static_cast<size_t>(i)]->position = home_position + layout_vector(TEXT_ROW_KEYS[i].position_key);
}

void Menu_Inventory::rebuild_slots()
{
    // A negative grid size counts as zero. With no columns the count is zero too, so the loop
    // below never divides by it.
    const size_t columns = static_cast<size_t>(std::max(grid_size.x, 0));
    const size_t rows = static_cast<size_t>(std::max(grid_size.y, 0));
    const size_t count = columns * rows;
    // Every cell starts empty; what was still in one goes with it, as when the grid goes.
    model->clear();
    // The run's inventory keeps its grid: the window shows the cells it has room for.
    if (owns_model && (model->columns() != grid_size.x || model->rows() != grid_size.y))
    {
        // This is noted before drop_model, which clears the current inventory when it deletes it.
        // The replacement then takes over that role, and other code keeps finding an inventory
        // through Inventory::current.
        const bool current = Inventory::current() == model;
        drop_model();
        make_model();
        if (current)
            Inventory::set_current(model);
    }
    // Cells are taken off or added at the end, so the remaining ones keep their index, which is
    // also their index in the model.
    while (slots.size() > count)
    {
        delete slots.back();
        slots.pop_back();
    }
    while (slots.size() < count)
        slots.push_back(new InventorySlot());
    for (size_t i = 0; i < count; ++i)
    {
        InventorySlot* slot = slots[i];
        // Cells run row by row. With 10 columns, index 13 is column 3, row 1; at a cell size of 40
        // and a margin of 2 its offset is 126 across and 42 down from slot_origin.
        const float column = static_cast<float>(i % columns);
        const float row = static_cast<float>(i / columns);
        slot->offset = Orvane::Vector2<float>((margin.x + slot_size) * column + slot_origin.x,
                                              (margin.y + slot_size) * row + slot_origin.y);
        slot->rect =
            Orvane::Rectangle<float>(position.x + slot->offset.x, position.y + slot->offset.y, slot_size, slot_size);
        slot->set_highlighted(false);
    }
}

void Menu_Inventory::setup()
{
    rebuild_slots();
    // The owner may have moved the window since it was built; the panel is placed for where it rests now.
    place_stat_rows();
    // A zero move shifts nothing but makes on_moved place the frame, gold and equipment slots
    // again for the present position.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

// --- The grid's items and actions ---

Item* Menu_Inventory::find_item(const std::string& item_name) const
{
    return model->find(item_name);
}

bool Menu_Inventory::remove_item(Item* item)
{
    return model->remove(item);
}

// Like the other calls that pass an item on to the model, this does not touch the cells; they
// change when the model reports to on_inventory_changed.
bool Menu_Inventory::add_item(Item* item, int play_sound)
{
    return model->add(item, play_sound != 0);
}

bool Menu_Inventory::place_item_at(Item* item, int column, int row)
{
    return model->place_at(item, column, row);
}

void Menu_Inventory::set_slot_item(InventorySlot* slot, Item* item)
{
    // The cell's place in the vector is its index in the model. A slot that is not in this grid,
    // or a null item, changes nothing.
    const auto found = std::find(slots.begin(), slots.end(), slot);
    if (found != slots.end() && item != nullptr)
        model->set_cell(static_cast<int>(found - slots.begin()), item);
}

void Menu_Inventory::on_inventory_changed(const InventoryChange& change)
{
    // The model can be larger than the grid. A change in a cell the window does not show, such as
    // index 45 with 40 cells, gives a null slot here and leaves the display alone.
    InventorySlot* slot = change.index >= 0 && static_cast<size_t>(change.index) < slots.size()
                              ? slots[static_cast<size_t>(change.index)]
                              : nullptr;
    switch (change.kind)
    {
    case InventoryChange::Change_Placed:
        if (slot == nullptr)
            return;
        show_in_slot(slot, change.item);
        if (change.announce)
            on_item_placed(change.item);
        return;
    // The cell already shows the stack that grew, so there is nothing to put in it. The change is
    // just announced and the cell lit.
    case InventoryChange::Change_Merged:
        if (slot != nullptr && change.announce)
        {
            on_item_placed(change.item);
            highlight_slot(slot);
        }
        return;
    case InventoryChange::Change_Emptied:
        if (slot != nullptr)
            slot->item = nullptr;
        return;
    case InventoryChange::Change_Left:
        on_item_gone(change.item);
        return;
    }
}

void Menu_Inventory::on_item_gone(Item*)
{
}

// Builds the pop-up's choices, joined by "|". A drink gives "Drink|Drop" normally; with the store
// open, equipment gives "Equip|Sell|Drop", or "Sell|Drop" with the compact interface. The words
// must match those that perform_item_action compares, and the item must not be null.
std::string Menu_Inventory::actions_for(const Item* item) const
{
    std::string actions;
    const auto append = [&actions](const char* action)
    {
        if (!actions.empty())
            actions += "|";
        actions += action;
    };
    const bool trading = store_is_open();
    if (use_enabled && !trading)
    {
        if (item->type == ItemType_Drink)
            append("Drink");
        else if (item->type == ItemType_Eat)
            append("Eat");
        else if (item->type == ItemType_Book)
            append("Use");
    }
    if (item->type == ItemType_Equipment && !(trading && ConfigManager::compact_interface()))
        append("Equip");
    if (sell_enabled && trading)
        append("Sell");
    append("Drop");
    return actions;
}

void Menu_Inventory::show_item_properties(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    // The cell is lit even if there is no label to show the item's properties in.
    slot->set_highlighted(true);
    Properties_Label* label = Properties_Label::instance;
    if (label == nullptr)
        return;
    label->add_item_rows(slot->item, Orvane::Vector2<float>(slot->rect.x, slot->rect.y + slot->rect.height),
                         actions_for(slot->item), false);
    // The label is moved once its rows are in, since its size depends on them. The callback then
    // sends the chosen action back to this window.
    label->keep_inside(popup_area());
    label->action_callback = Properties_Label::ActionCallback(this, &Menu_Inventory::perform_item_action);
}

// The area for pop-ups is the frame, cut off above the gold line. With a frame from 100 to 600 and
// the gold starting at 560, the bottom becomes 552 and the height 452. A gold part without height
// is skipped, and the result is never negative.
Orvane::Rectangle<float> Menu_Inventory::popup_area() const
{
    const Orvane::Rectangle<float> frame = background->get_bounds();
    float bottom = frame.get_bottom();
    for (const Orvane::Object2d* gold_part :
         {static_cast<const Orvane::Object2d*>(gold_icon), static_cast<const Orvane::Object2d*>(gold_font)})
    {
        const Orvane::Rectangle<float> part = gold_part->get_bounds();
        if (part.height > 0.0f)
            bottom = std::min(bottom, part.y - GOLD_CLEARANCE);
    }
    return Orvane::Rectangle<float>(frame.x, frame.y, frame.width, std::max(0.0f, bottom - frame.y));
}

// A plain press takes the default action: sell while the store is open, otherwise use the item, or
// equip it if it is equipment. While the clipboard holds something the press does nothing here.
void Menu_Inventory::on_slot_pressed(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    if (ClipBoard::instance != nullptr && ClipBoard::instance->is_holding())
        return;
    Item* item = slot->item;
    if (sell_enabled && store_is_open())
        sell(item);
    else if (item->type != ItemType_Equipment)
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->use_item(item);
    }
    else
        equip_from_grid(item);
}

void Menu_Inventory::perform_item_action(const std::string& action, GameObject* target)
{
    // The callback hands over a general game object, so its type is checked before the cast. Null
    // and other kinds of object are ignored.
    if (target == nullptr || target->get_type() != Object_Item)
        return;
    Item* item = static_cast<Item*>(target);
    if (action == "Eat" || action == "Drink" || action == "Use")
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->use_item(item);
    }
    else if (action == "Drop")
    {
        // Without a floor to drop onto the item would belong to nobody.
        GameScreen* screen = GameScreen::instance;
        if (screen == nullptr)
            return;
        // It leaves the grid only for a tile that takes it: with none within reach it stays, and the player is told.
        Orvane::Vector2<int> tile;
        if (!screen->find_drop_tile(tile))
        {
            screen->show_notice(GameScreen::NOTICE_NO_ROOM_TO_DROP);
            return;
        }
        // The item's holders let go before the floor takes it, so no cell goes on showing
        // something that lies on the ground.
        item->notify_listeners();
        screen->drop_item_near_hero(item);
    }
    else if (action == "Sell")
    {
        // The store is checked again because it may have closed since the pop-up was filled.
        if (store_is_open())
            sell(item);
    }
    else if (action == "Equip")
    {
        // The pop-up may also be older than the grid's contents, so an item no longer shown in a
        // cell is not equipped from here.
        bool in_grid = false;
        for (const InventorySlot* slot : slots)
            in_grid = in_grid || slot->item == item;
        if (in_grid && item->type == ItemType_Equipment)
            equip_from_grid(item);
    }
    else if (action == "Unequip")
        unequip(item);
}

bool Menu_Inventory::store_is_open() const
{
    return store_open();
}

// Uses StoreMenu::instance without a check, so the store must be open. Both callers here make sure
// of that with store_is_open.
void Menu_Inventory::sell(Item* item)
{
    // Every holder lets go (its cell here among them) before the store takes it; the store counts the sale.
    item->notify_listeners();
    StoreMenu::instance->sell_item(item);
}

void Menu_Inventory::equip_from_grid(Item* item)
{
    Equipment* equipment = hero_equipment();
    if (equipment == nullptr)
        return;
    // The model does the exchange between grid and hero. A negative slot means it was refused, and
    // the display is then left as it was.
    const Inventory::EquipResult result = model->equip(item, *equipment);
    if (result.slot < 0)
        return;
    // The slot shows what the hero's equipment now reports, rather than assuming that the item
    // arrived.
    set_equipment_slot_item(result.slot, equipment->get_slot(result.slot));
    // What was worn before and found no cell lies by the hero.
    if (result.left_over != nullptr && GameScreen::instance != nullptr)
        GameScreen::instance->drop_item_near_hero(result.left_over);
    play_place_sound();
}

void Menu_Inventory::unequip(Item* target)
{
    // Room in the grid is checked before anything is taken off, so a full inventory leaves the
    // item worn and the player gets a notice. The cell number itself is not needed.
    int free_cell = 0;
    if (!first_free_slot(&free_cell))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->show_notice(GameScreen::NOTICE_INVENTORY_FULL);
        return;
    }
    Equipment* equipment = hero_equipment();
    int shown_in = -1;
    for (int j = 0; j < EQUIPMENT_SLOT_COUNT && shown_in < 0; ++j)
    {
        if (equipment_slots[static_cast<size_t>(j)]->item == target)
            shown_in = j;
    }
    if (equipment == nullptr || shown_in < 0)
        return;
    // The slot is emptied first, which also ends the window's link to the item as a worn one,
    // before the item moves to the grid.
    set_equipment_slot_item(shown_in, nullptr);
    // The usual case: display and hero agree, and the model takes the item off and stores it. The
    // lines after this block deal with a display that disagreed.
    if (equipment->get_slot(shown_in) == target)
    {
        model->unequip(shown_in, *equipment);
        play_place_sound();
        return;
    }
    Equipment_Item* returned = equipment->unequip(shown_in);
    Orvane::log_message(Orvane::LogLevel_Error, "We requested the removal of " + name_or_none(target) +
                                                    " but Hero _Equipment class gave us " + name_or_none(returned));
    // The display was out of step with the hero: what the hero wore stays worn, and the target, when the hero
    // does not wear it elsewhere, comes back to the grid instead of belonging to nobody.
    if (returned != nullptr)
        equipment->equip(shown_in, returned, false);
    // The target may be worn in a slot other than the one that showed it. It goes to the grid just
    // when no slot of the hero holds it, so it cannot end up in both places.
    bool worn = false;
    for (const Equipment_Item* item : equipment->slots)
        worn = worn || item == target;
    refresh_equipment_slots();
    if (!worn)
        add_item(target, 0);
}

// --- Equipment slots ---

void Menu_Inventory::refresh_equipment_slots()
{
    show_worn_items(nullptr);
}

void Menu_Inventory::show_worn_items(const Orvane::Reference* going)
{
    // An item on its way out is shown nowhere: listening to it again would have it call this window once more.
    const Equipment* equipment = hero_equipment();
    for (int index = 0; index < EQUIPMENT_SLOT_COUNT; ++index)
    {
        Equipment_Item* worn = equipment != nullptr ? equipment->get_slot(index) : nullptr;
        if (worn != nullptr && worn == going)
            worn = nullptr;
        set_equipment_slot_item(index, worn);
    }
}

void Menu_Inventory::set_equipment_slot_item(int index, Equipment_Item* item)
{
    if (index < 0 || index >= EQUIPMENT_SLOT_COUNT)
        return;
    InventoryEquipSlot* slot = equipment_slots[static_cast<size_t>(index)];
    // Showing the same item again must stop here, or the window would add itself as a listener a
    // second time.
    if (slot->item == item)
        return;
    Equipment_Item* old = slot->item;
    // The new item is stored before the search below, so this slot no longer counts as showing the
    // old one.
    slot->item = item;
    if (old != nullptr)
    {
        // The window listens once per worn item: the old one keeps its link while another slot still shows it.
        bool shown_elsewhere = false;
        for (const InventoryEquipSlot* other : equipment_slots)
            shown_elsewhere = shown_elsewhere || other->item == old;
        if (!shown_elsewhere)
            old->remove_listener(this);
    }
    if (item == nullptr)
        return;
    item->add_listener(this);
    // Worn items are drawn at their own position and depth, so both are taken from the slot now
    // and kept up to date by place_equipment_slots and set_depth.
    item->position = slot->get_bounds().get_center();
    item->depth = slot->depth - WORN_ITEM_IN_FRONT_OF_SLOT;
}

Menu_Inventory::InventoryEquipSlot* Menu_Inventory::equipment_slot_at(const Orvane::Vector2<float>& point) const
{
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        if (slot->get_bounds().contains(point))
            return slot;
    }
    return nullptr;
}

// Gives -1 for null or for a slot that is not one of this window's.
int Menu_Inventory::equipment_slot_index(const InventoryEquipSlot* slot) const
{
    for (int index = 0; index < EQUIPMENT_SLOT_COUNT; ++index)
    {
        if (slot != nullptr && equipment_slots[static_cast<size_t>(index)] == slot)
            return index;
    }
    return -1;
}

void Menu_Inventory::clear_equipment_highlights()
{
    for (InventoryEquipSlot* slot : equipment_slots)
        slot->set_highlighted(false);
}

void Menu_Inventory::place_equipment_slots()
{
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        // Slots keep an offset from the window, so a new position needs just this sum. A worn item
        // is moved along, since it would otherwise stay where it was.
        slot->position = position + slot->offset;
        if (slot->item != nullptr)
        {
            slot->item->position = slot->get_bounds().get_center();
            slot->item->depth = slot->depth - WORN_ITEM_IN_FRONT_OF_SLOT;
        }
    }
}

void Menu_Inventory::unlink(Orvane::Reference* other)
{
    // A worn item that goes leaves the slot that shows it, and the slots show again what the hero still wears.
    bool was_worn = false;
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        if (slot->item != nullptr && slot->item == other)
        {
            // Cleared directly and not through set_equipment_slot_item, which would call
            // remove_listener on an item that is already telling its listeners that it goes.
            slot->item = nullptr;
            was_worn = true;
        }
    }
    // The going item is passed on so that it is not shown again, even if the hero's equipment
    // still lists it at this moment.
    if (was_worn)
        show_worn_items(other);
    Menu_Item_Container::unlink(other);
}

// --- Stats panel ---

void Menu_Inventory::update(float& elapsed_ms)
{
    if (refresh_timer > 0.0f)
        refresh_timer -= elapsed_ms;
    // The timer also runs down while the window is hidden and then stays at or below zero, so the
    // stats are refreshed on the first update after it is shown for long enough.
    if (refresh_timer <= 0.0f && is_visible())
    {
        refresh_stats();
        refresh_timer = STATS_REFRESH_MS;
    }
}

void Menu_Inventory::refresh_stats()
{
    Hero* hero = current_hero();
    // Without a hero the rows keep their last texts.
    if (hero == nullptr)
        return;
    const Equipment* equipment = hero->equipment;
    // The cast gives null for an empty hand or an item that is not a weapon, and attack_rating is
    // called with that null.
    const auto* weapon =
        dynamic_cast<const Weapon*>(equipment != nullptr ? equipment->get_slot(EquipmentSlot_Weapon) : nullptr);
    stat_rows[Row_Attack]->text = Orvane::int_to_string(hero->attack_rating(weapon));
    stat_rows[Row_Magic]->text = Orvane::int_to_string(hero->get_stat(Stat_MagicPower));
    stat_rows[Row_Defense]->text = Orvane::int_to_string(hero->defense_rating());
    stat_rows[Row_Level]->text = Orvane::format_string("%i", hero->level);
    stat_rows[Row_Xp]->text = pair_text(hero->experience, hero->xp_for_next_level());

    const int max_hp = hero->get_stat(Stat_Hp);
    stat_rows[Row_Hp]->text = pair_text(hero->current_hp, max_hp);
    // The test keeps a maximum of zero out of the division. Of 100 HP, 19 are shown in red, 20 to
    // 39 in yellow and 40 or more in white.
    const float share = max_hp >= 1 ? static_cast<float>(hero->current_hp) / static_cast<float>(max_hp) : 0.0f;
    if (max_hp < 1 || share < HP_LOW_SHARE)
        stat_rows[Row_Hp]->colour = HP_LOW;
    else if (share < HP_HALF_SHARE)
        stat_rows[Row_Hp]->colour = HP_HALF;
    else
        stat_rows[Row_Hp]->colour = HP_FINE;
    stat_rows[Row_Mana]->text = pair_text(hero->current_mana, hero->get_stat(Stat_Mana));

    if (Profile::instance != nullptr)
    {
        gold_font->set_text(get_player_gold().to_string());
        // The layout is brought up to date at once because popup_area reads the bounds of the gold
        // text.
        gold_font->refresh_layout();
    }
}

// --- Pointer, showing and placement ---

void Menu_Inventory::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    Menu_Item_Container::on_mouse_move(delta, at);
    if (!is_visible())
        return;
    const InventoryEquipSlot* under = equipment_slot_at(at);
    // Comparing with the slot under the pointer lights that one and darkens the rest in a single
    // pass. With no slot there, all go dark.
    for (InventoryEquipSlot* slot : equipment_slots)
        slot->set_highlighted(slot == under);
}

void Menu_Inventory::on_mouse_up(const Orvane::Vector2<float>& at)
{
    Menu_Item_Container::on_mouse_up(at);
    release_over_equipment(at);
}

void Menu_Inventory::release_over_equipment(const Orvane::Vector2<float>& at)
{
    // A release that ends a drag, or follows a press elsewhere, is no click on a slot.
    if (!is_visible() || dragging || distance_between(press_position, at) >= slot_size)
        return;
    InventoryEquipSlot* under = equipment_slot_at(at);
    if (under == nullptr)
    {
        clear_equipment_highlights();
        return;
    }
    // An empty slot has nothing to take off, so no pop-up opens and the highlights stay as the
    // last mouse move left them.
    if (under->item == nullptr)
        return;
    for (InventoryEquipSlot* slot : equipment_slots)
        slot->set_highlighted(slot == under);
    Properties_Label* label = Properties_Label::instance;
    if (label == nullptr)
        return;
    const Orvane::Rectangle<float> bounds = under->get_bounds();
    label->add_item_rows(under->item, Orvane::Vector2<float>(under->position.x, bounds.y + bounds.height), "Unequip",
                         false);
    label->keep_inside(popup_area());
    label->action_callback = Properties_Label::ActionCallback(this, &Menu_Inventory::perform_item_action);
}

void Menu_Inventory::on_mouse_away()
{
    Menu_Item_Container::on_mouse_away();
    for (InventorySlot* slot : slots)
        slot->set_highlighted(false);
    clear_equipment_highlights();
}

void Menu_Inventory::on_press_elsewhere()
{
    Menu_Item_Container::on_press_elsewhere();
    clear_equipment_highlights();
}

void Menu_Inventory::set_visible(bool value)
{
    Menu_Item_Container::set_visible(value);
    // The pop-up does not stay behind when the window hides: its callback would still act on this
    // window's items.
    if (!value && Properties_Label::instance != nullptr)
        Properties_Label::instance->clear();
}

void Menu_Inventory::show(bool value, bool animate)
{
    // Without animate the window shows or hides at once, although it slides when toggled.
    const bool slides = animated;
    if (!animate)
        animated = false;
    Menu_Item_Container::show(value, animate);
    animated = slides;
    if (!value && Properties_Label::instance != nullptr)
        Properties_Label::instance->clear();
}

void Menu_Inventory::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    // Rests the window on the bottom edge and raises it if there is room. With a visible height of
    // 1080 from 0 and a window 600 high, y is 475 and then 410. At a height of 670 it is 65, and
    // raising it would leave 0, so it stays.
    float y = screen.y + screen.height - get_height() - RESIZE_ABOVE_BOTTOM;
    if (y - RESIZE_RAISE > RESIZE_ABOVE_BOTTOM)
        y -= RESIZE_RAISE;
    position = Orvane::Vector2<float>(screen.x, y);
    // This must come before place_stat_rows, which measures from the resting place.
    home_position = position;
    // The slots always follow the mouse layout's section, whichever section built the window.
    const std::string prefix = std::string(DEFAULT_SECTION) + ":EquipmentSlot_";
    for (const SlotKey& key : SLOT_KEYS)
    {
        const Orvane::Vector2<float> offset =
            layout_reader->get_vector2(prefix + key.name + "_Pos", Orvane::Vector2<float>(0.0f, 0.0f));
        equipment_slots[static_cast<size_t>(key.slot)]->offset = sane_layout_position(offset);
    }
    place_stat_rows();
    if (close_button != nullptr)
        close_button->position = position + close_button_offset;
    // The new offsets take effect here: on_moved puts the frame, the gold and the equipment slots
    // in place for the new position.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void Menu_Inventory::set_home_position(const Orvane::Vector2<float>& at)
{
    Menu_Item_Container::set_home_position(at);
    // The stats hang on the resting place, so they have to follow when it changes.
    place_stat_rows();
}

// The base class goes first, and the parts this class adds are then placed from the current
// position. They do not use delta, which is why calling this with a zero move is enough to place
// them afresh.
void Menu_Inventory::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Item_Container::on_moved(delta);
    background->position = position;
    place_gold();
    place_equipment_slots();
}

void Menu_Inventory::place_gold()
{
    // Only the offset's height counts: the line starts at a fixed x, the text a little right of the icon.
    gold_font->set_alignment(Orvane::TextAlignment_Left);
    gold_font->position = position + money_offset;
    gold_font->position.x = position.x + GOLD_ICON_X;
    // The icon takes the position before the text is pushed right. With the window at x 200 the
    // icon is at 250, and the text starts at 270 plus the icon's origin.
    gold_icon->position = gold_font->position;
    gold_font->position.x += gold_icon->origin.x + GOLD_TEXT_GAP;
}

// Hands the window's depth on to its parts. For 0.5 the frame is at 0.5, the slots and stat icons
// at 0.49999, the hover square at 0.49998, worn items at 0.49996, gold at 0.4999 and the stats
// text at 0.4998.
void Menu_Inventory::set_depth(float value)
{
    Menu_Item_Container::set_depth(value);
    background->depth = value;
    gold_font->depth = value - GOLD_IN_FRONT;
    gold_icon->depth = gold_font->depth;
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        slot->depth = value - EQUIP_SLOT_IN_FRONT;
        if (slot->item != nullptr)
            slot->item->depth = slot->depth - WORN_ITEM_IN_FRONT_OF_SLOT;
    }
    equip_hover_sprite->depth = value - EQUIP_HOVER_IN_FRONT;
    for (StatRow* row : stat_rows)
    {
        // Rows with text alone have no icon.
        if (row->icon != nullptr)
            row->icon->depth = value - STAT_ICON_IN_FRONT;
    }
    stats_font->depth = value - STATS_TEXT_IN_FRONT;
}

// --- Drawing ---

void Menu_Inventory::draw()
{
    // A window that is sliding out may already count as not visible, so it is still drawn until
    // the slide ends.
    if (!visible && !sliding)
        return;
    // During a slide the position changes from frame to frame, so the frame picture takes it up
    // just before it is drawn.
    if (sliding)
        background->position = position;
    background->draw();
    Menu_Item_Container::draw();
    draw_equipment_slots();
    // The gold and stats wait for the end of the slide. The stats are placed for the resting
    // window and would otherwise stand apart from the moving frame.
    if (sliding)
        return;
    gold_font->draw();
    gold_icon->draw();
    draw_stats();
}

void Menu_Inventory::draw_equipment_slots()
{
    for (InventoryEquipSlot* slot : equipment_slots)
    {
        // The slots follow a sliding window here. The worn items are not moved along, so they are
        // left out until the slide is over.
        if (sliding)
            slot->position = position + slot->offset;
        if (slot->highlight.a != 0)
        {
            // The one hover sprite is moved and coloured for whichever slot is lit, and drawn
            // before the slot itself.
            equip_hover_sprite->position = slot->position;
            equip_hover_sprite->color = slot->highlight;
            equip_hover_sprite->draw();
        }
        slot->draw();
        if (slot->item != nullptr && !sliding)
            slot->item->draw_at(slot->get_scaled_size());
    }
}

void Menu_Inventory::draw_stats()
{
    // One font draws all the rows, with the row's own position, colour and scale passed in. Rows
    // without text yet, such as values before the first refresh, are skipped.
    const auto draw_text = [this](const StatRow* row)
    {
        if (!row->text.empty())
            stats_font->draw_text_with(row->position, row->text, row->colour, 0.0f, stats_font->depth, row->scale);
    };
    for (int i = Row_Attack; i < STAT_ROW_COUNT; ++i)
    {
        const StatRow* row = stat_rows[static_cast<size_t>(i)];
        if (row->icon != nullptr)
            row->icon->draw();
        draw_text(row);
    }
    for (int i = 0; i < Row_Attack; ++i)
        draw_text(stat_rows[static_cast<size_t>(i)]);
}

// --- The grid's hooks ---

void Menu_Inventory::on_slot_hovered(InventorySlot*)
{
}

void Menu_Inventory::on_item_added(Item*)
{
    // An equipment slot that is still lit goes dark when an item enters the grid. The next mouse
    // move lights it again if the pointer is over it.
    clear_equipment_highlights();
}

void Menu_Inventory::on_item_removed(Item*)
{
    model->compact();
}
} // namespace Murkhollow
