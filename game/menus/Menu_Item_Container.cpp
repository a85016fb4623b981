/*
 * Keeps items in a grid of cells, draws them and turns clicks into a look at the properties, a use
 * or a sale. setup builds the cells row by row; items then enter through set_slot_item, which also
 * makes the window a listener of the item, so that unlink can empty the cell when the item goes
 * elsewhere. The window's position and depth are the source for those of cells and items: on_moved
 * and set_depth pass changes on. Derived windows change the behaviour through the flags and the
 * overridable hooks.
 */
#include "game/menus/Menu_Item_Container.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/Mouse.h"
#include "game/data/GameSound.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/menus/MenuGeometry.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
const Orvane::Color SLOT_HIGHLIGHT(116, 145, 78, 255);
// A cell of 50 gets an icon of 45.
constexpr float CONTAINER_ICON_SHARE = 0.9f;
constexpr const char* PLACE_SOUND = "ingamemenu_place_item";
constexpr const char* GLOW_TEXTURE = "glow";
const Orvane::Color GLOW_START(255, 255, 0, 190);
const Orvane::Color GLOW_END(238, 221, 130, 0);
constexpr float GLOW_MS = 1000.0f;
constexpr float GLOW_SCALE = 1.6f;

// Lower depth is drawn in front: the squares over the window, the hover square over them, the glow and the
// counts over the icons.
constexpr float SQUARE_IN_FRONT = 0.0001f;
constexpr float HOVER_IN_FRONT = 0.0002f;
constexpr float GLOW_IN_FRONT = 0.0002f;
constexpr float ITEM_IN_FRONT = 0.0003f;
// Taken from the item's depth, not the window's. With the window at 0.5 the squares lie at 0.4999,
// hover and glow at 0.4998, icons at 0.4997 and counts at 0.4995.
constexpr float COUNT_IN_FRONT_OF_ITEM = 0.0002f;

// The caller owns the result. The origin is the upper-left corner because draw_cells places the
// squares by their corners; without a ResourceManager the square gets no texture.
Orvane::Sprite* white_square(float side)
{
    auto* square = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        square->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    square->set_size(side, side);
    square->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    return square;
}

// Without a mouse no button counts as released. The button is used as an index unchecked, so it
// has to be one of Mouse's constants.
bool mouse_released(int button)
{
    return Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[button];
}
} // namespace

void Menu_Item_Container::InventorySlot::set_highlighted(bool value)
{
    highlighted = value;
    // Zero alpha is what draw_cells tests to leave out the hover square.
    highlight = value ? SLOT_HIGHLIGHT : Orvane::Color(0, 0, 0, 0);
}

// No cells exist until setup has run; up to then an item that needs a cell is refused. The glow
// starts with zero alpha, so it is not drawn before the first highlight.
Menu_Item_Container::Menu_Item_Container(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                                         float margin_value)
    : BaseMenu(Orvane::Vector2<float>(static_cast<float>(columns) * slot_size_value + 2.0f * margin_value,
                                      static_cast<float>(rows) * slot_size_value + 2.0f * margin_value)),
      margin(margin_value, margin_value), grid_size(columns, rows), slot_size(slot_size_value),
      icon_size(slot_size_value * CONTAINER_ICON_SHARE, slot_size_value * CONTAINER_ICON_SHARE)
{
    position = at;
    draggable = true;
    slot_sprite = white_square(slot_size_value);
    slot_hover_sprite = white_square(slot_size_value);
    count_font = new Orvane::Font(ui_font_name(), ui_small_font_size());
    count_font->set_alignment(Orvane::TextAlignment_Right);
    count_font->set_scale(1.0f);
    count_font->color = Orvane::Color(255, 255, 255, 255);
    glow_sprite = new Orvane::Sprite(std::string(GLOW_TEXTURE));
    glow_sprite->color.a = 0;
}

Menu_Item_Container::~Menu_Item_Container()
{
    delete glow_sprite;
    delete count_font;
    delete slot_hover_sprite;
    delete slot_sprite;
    delete_slots();
}

void Menu_Item_Container::delete_slots()
{
    for (InventorySlot* slot : slots)
    {
        // The cell is emptied before the calls on the item, so that a callback into unlink finds
        // nothing left to clear. The window gives up one reference for each filled cell.
        Item* item = slot->item;
        slot->item = nullptr;
        if (item != nullptr)
        {
            item->remove_listener(this);
            item->release();
        }
        delete slot;
    }
    slots.clear();
}

void Menu_Item_Container::setup()
{
    rebuild_slots();
}

void Menu_Item_Container::rebuild_slots()
{
    // Items still in the grid are released here, not carried over into the new cells.
    delete_slots();
    // A negative size becomes 0; cast to size_t it would ask reserve for an enormous count.
    const int columns = grid_size.x > 0 ? grid_size.x : 0;
    const int rows = grid_size.y > 0 ? grid_size.y : 0;
    slots.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            auto* slot = new InventorySlot();
            // The margin is the gap between neighbours: with a margin of 4 and cells of 40, column
            // 2 starts at 2 * 44 = 88. The offset is relative to the window, the rect is absolute
            // and has to follow each move.
            slot->offset = Orvane::Vector2<float>((margin.x + slot_size) * static_cast<float>(column),
                                                  (margin.y + slot_size) * static_cast<float>(row));
            slot->rect = Orvane::Rectangle<float>(position.x + slot->offset.x, position.y + slot->offset.y, slot_size,
                                                  slot_size);
            slots.push_back(slot);
        }
    }
}

bool Menu_Item_Container::add_item(Item* item, int play_sound)
{
    // True means the item has been dealt with, false that it found no place and stays the
    // caller's. Money never takes a cell, stackable items try the existing stacks first, and the
    // rest goes to the first free cell.
    if (item == nullptr)
        return false;
    if (item->type == ItemType_Money)
    {
        if (ClipBoard::instance != nullptr)
            return ClipBoard::instance->pick_up(item, this);
        // With no clipboard to take the money, the reference is released and the item still counts
        // as taken.
        item->release();
        return true;
    }
    if (item->stackable)
    {
        for (InventorySlot* slot : slots)
        {
            // The item itself is skipped, so a stack already in the grid is not merged into
            // itself. The first stack that accepts ends the search, and the item gets no cell of
            // its own.
            if (slot->item == nullptr || slot->item == item || !slot->item->merge_from(item))
                continue;
            if (play_sound != 0)
            {
                on_item_placed(slot->item);
                // Needed on this path only: an item that gets a new cell is highlighted by
                // show_in_slot, with or without sound.
                highlight_slot(slot);
            }
            return true;
        }
    }
    int index = 0;
    if (!first_free_slot(&index))
        return false;
    set_slot_item(slots[static_cast<size_t>(index)], item);
    if (play_sound != 0)
        on_item_placed(item);
    return true;
}

bool Menu_Item_Container::place_item_at(Item* item, int column, int row)
{
    // The column needs its own check, as the index alone would not reveal the mistake: with 5
    // columns, column 5 of row 0 gives index 5, the first cell of row 1.
    if (item == nullptr || column < 0 || row < 0 || column >= grid_size.x || row >= grid_size.y)
        return false;
    const size_t index = static_cast<size_t>(row) * static_cast<size_t>(grid_size.x) + static_cast<size_t>(column);
    if (index >= slots.size() || slots[index]->item != nullptr)
        return false;
    set_slot_item(slots[index], item);
    return true;
}

bool Menu_Item_Container::remove_item(Item* item)
{
    if (item == nullptr)
        return false;
    for (InventorySlot* slot : slots)
    {
        if (slot->item == item)
        {
            // The reference is not released: it passes to whoever asked for the removal.
            // on_item_removed is not called on this path either, unlike in unlink.
            slot->item = nullptr;
            item->remove_listener(this);
            return true;
        }
    }
    return false;
}

Menu_Item_Container::InventorySlot* Menu_Item_Container::slot_at(const Orvane::Vector2<float>& point) const
{
    // Compares with the absolute rects, which are right only while on_moved follows each change of
    // position. A point in the gap between two cells belongs to neither and gives null.
    for (InventorySlot* slot : slots)
    {
        if (slot->rect.contains(point))
            return slot;
    }
    return nullptr;
}

bool Menu_Item_Container::first_free_slot(int* index) const
{
    // Searches row by row from the upper left. In a full grid the index is set to the number of
    // cells, which is not a valid cell, so the result has to be checked before the index is used.
    for (size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i]->item == nullptr)
        {
            *index = static_cast<int>(i);
            return true;
        }
    }
    *index = static_cast<int>(slots.size());
    return false;
}

bool Menu_Item_Container::is_outside_slots(const Orvane::Vector2<float>& point) const
{
    return slot_at(point) == nullptr;
}

void Menu_Item_Container::highlight_slot(InventorySlot* slot)
{
    // One sprite serves the whole window, so a new highlight takes the glow away from the cell
    // before.
    if (slot == nullptr || !is_visible() || !glow_enabled)
        return;
    glow_sprite->color = GLOW_START;
    glow_sprite->position = slot->rect.get_center();
    glow_sprite->depth = depth - GLOW_IN_FRONT;
    // Larger than the cell so that it shows around it: a cell of 40 gets a glow of 64.
    glow_sprite->set_size(slot->rect.width * GLOW_SCALE, slot->rect.height * GLOW_SCALE);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_color_lerp(glow_sprite, GLOW_END, GLOW_MS, false, nullptr, false);
    else
        glow_sprite->color = GLOW_END; // nothing would fade it
}

void Menu_Item_Container::set_slot_item(InventorySlot* slot, Item* item)
{
    // The window listens once per item: the old item keeps its link while another cell still holds it.
    if (Item* old = slot->item; old != nullptr && old != item)
    {
        // Emptied before the search, or the loop would find the old item in this very cell and
        // keep the link. The old item is not released here; add_item and place_item_at pass empty
        // cells only.
        slot->item = nullptr;
        bool held_elsewhere = false;
        for (const InventorySlot* other : slots)
            held_elsewhere = held_elsewhere || other->item == old;
        if (!held_elsewhere)
            old->remove_listener(this);
    }
    item->add_listener(this);
    show_in_slot(slot, item);
}

void Menu_Item_Container::show_in_slot(InventorySlot* slot, Item* item)
{
    // The item is drawn at its own position and depth, so both are set to the cell's here. The
    // listener link is not made here but in set_slot_item.
    item->position = slot->rect.get_center();
    item->depth = depth - ITEM_IN_FRONT;
    slot->item = item;
    on_item_added(item);
    highlight_slot(slot);
}

void Menu_Item_Container::show_item_properties(InventorySlot* slot)
{
    if (slot != nullptr && slot->item != nullptr && Properties_Label::instance != nullptr)
        Properties_Label::instance->add_item_rows(slot->item, slot->item->position, "", false);
}

void Menu_Item_Container::on_slot_pressed(InventorySlot* slot)
{
    if (slot == nullptr || slot->item == nullptr)
        return;
    // While the clipboard holds something, a press neither sells nor uses the item in the cell.
    if (ClipBoard::instance != nullptr && ClipBoard::instance->is_holding())
        return;
    StoreMenu* store = StoreMenu::instance;
    // An open store takes precedence over use. The comparison with this keeps a store from selling
    // its own goods to itself.
    if (sell_enabled && store != nullptr && store != this && store->is_visible())
    {
        int free_cell = 0;
        // Asked before the holders let go: with a full store the item would otherwise have left
        // its cell with nowhere to go.
        if (!store->first_free_slot(&free_cell))
            return;
        // Kept in a local because the notification empties slot->item.
        Item* item = slot->item;
        // Every holder lets go (this cell among them) before the store takes it.
        item->notify_listeners();
        store->sell_item(item);
        return;
    }
    if (use_enabled && GameScreen::instance != nullptr)
        GameScreen::instance->use_item(slot->item);
}

// Called for a filled cell under the pointer; does nothing unless overridden.
void Menu_Item_Container::on_slot_hovered(InventorySlot*)
{
}

void Menu_Item_Container::on_item_placed(Item*)
{
    if (GameSound::instance != nullptr)
        GameSound::instance->play_effect(PLACE_SOUND, true);
}

// Called once the item is in its cell with position and depth set.
void Menu_Item_Container::on_item_added(Item*)
{
}

// Called from unlink when the cell is already empty.
void Menu_Item_Container::on_item_removed(Item*)
{
}

void Menu_Item_Container::unlink(Orvane::Reference* other)
{
    // Goes through all the cells without stopping at a match, since an item may be held by more
    // than one.
    for (InventorySlot* slot : slots)
    {
        if (slot->item != nullptr && slot->item == other)
        {
            Item* item = slot->item;
            slot->item = nullptr;
            on_item_removed(item);
        }
    }
    BaseMenu::unlink(other);
}

void Menu_Item_Container::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    // Puts out lights left over from the last time the window was shown.
    if (value)
        highlight_only(nullptr);
}

// Leaves at most one cell lit; null puts out all of them.
void Menu_Item_Container::highlight_only(const InventorySlot* chosen)
{
    for (InventorySlot* slot : slots)
        slot->set_highlighted(slot == chosen);
}

void Menu_Item_Container::draw()
{
    // A sliding window is drawn even while it does not count as visible.
    if (!visible && !sliding)
        return;
    draw_cells();
    BaseMenu::draw();
}

void Menu_Item_Container::draw_cells()
{
    if (glow_sprite->color.a != 0 && !sliding)
        glow_sprite->draw();
    for (InventorySlot* slot : slots)
    {
        // Taken from the current position, so the squares follow the window during a slide without
        // depending on the rects.
        const Orvane::Vector2<float> corner = position + slot->offset;
        slot_sprite->position = corner;
        slot_sprite->draw();
        if (slot->highlight.a != 0)
        {
            slot_hover_sprite->position = corner;
            slot_hover_sprite->color = slot->highlight;
            slot_hover_sprite->draw();
        }
        Item* item = slot->item;
        // During a slide the cells are drawn empty, without icons, counts or extras.
        if (item == nullptr || sliding)
            continue;
        item->draw_at(icon_size);
        if (show_counts && item->stack_count > 1)
        {
            // One font object writes all the counts, so text, layout and place are set anew for
            // each item before it is drawn.
            count_font->set_text(Orvane::int_to_string(item->stack_count));
            count_font->refresh_layout();
            count_font->position = item->position + count_offset;
            count_font->depth = item->depth - COUNT_IN_FRONT_OF_ITEM;
            count_font->draw();
        }
        draw_item_extras(item);
    }
}

void Menu_Item_Container::draw_item_extras(Item*)
{
}

void Menu_Item_Container::set_depth(float value)
{
    BaseMenu::set_depth(value);
    slot_sprite->depth = value - SQUARE_IN_FRONT;
    slot_hover_sprite->depth = value - HOVER_IN_FRONT;
    // Items carry their own depth and have to be moved along, or they could end up behind the
    // squares. The glow takes the new depth at its next highlight, the counts when they are drawn.
    for (InventorySlot* slot : slots)
    {
        if (slot->item != nullptr)
            slot->item->depth = value - ITEM_IN_FRONT;
    }
}

void Menu_Item_Container::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (!is_visible())
        return;
    // Hovering lights empty cells too, while a press lights filled ones only.
    InventorySlot* under = slot_at(at);
    highlight_only(under);
    if (under != nullptr && under->item != nullptr)
        on_slot_hovered(under);
}

void Menu_Item_Container::on_mouse_down(const Orvane::Vector2<float>& at)
{
    // Kept for on_mouse_up, which measures from here whether the release is a click.
    press_position = at;
    BaseMenu::on_mouse_down(at);
    InventorySlot* under = slot_at(at);
    highlight_only(under != nullptr && under->item != nullptr ? under : nullptr);
}

void Menu_Item_Container::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    // If the window still counts as dragged after the base has handled the release, no cell
    // reacts.
    if (dragging)
        return;
    // The pointer may move a little less than one cell: with cells of 40, a release 39 to the
    // right is a click, one 40 away is not. What counts is the cell under the release, not the one
    // under the press.
    const bool click = distance_between(press_position, at) < slot_size;
    // A right release ends here even if it hits no cell. Since on_slot_pressed is called from this
    // branch, a sale by right click needs use_enabled as well as sell_enabled.
    if (mouse_released(Orvane::Mouse::BUTTON_RIGHT) && use_enabled)
    {
        InventorySlot* under = click ? slot_at(at) : nullptr;
        if (under != nullptr)
            on_slot_pressed(under);
        return;
    }
    if (!mouse_released(Orvane::Mouse::BUTTON_LEFT) || !click)
        return;
    InventorySlot* under = slot_at(at);
    if (under != nullptr)
        show_item_properties(under);
    highlight_only(under != nullptr && under->item != nullptr ? under : nullptr);
}

void Menu_Item_Container::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    highlight_only(nullptr);
}

void Menu_Item_Container::show(bool value, bool animate)
{
    if (animate)
    {
        BaseMenu::show(value, animate);
        return;
    }
    // set_visible runs on a real change only, so showing a visible window again does not repeat
    // its work.
    if (value != is_visible())
        set_visible(value);
    // Otherwise the button could still be lit when the window is shown again.
    if (!value && close_button != nullptr)
        close_button->set_highlighted(false);
    // Covers the window that was already visible, for which set_visible was not called.
    if (value)
        highlight_only(nullptr);
}

void Menu_Item_Container::on_moved(const Orvane::Vector2<float>& delta)
{
    BaseMenu::on_moved(delta);
    for (InventorySlot* slot : slots)
    {
        // Computed from the position and not by adding delta, so rounding errors do not build up
        // and a call with a zero delta puts everything in place again.
        slot->rect.x = position.x + slot->offset.x;
        slot->rect.y = position.y + slot->offset.y;
        if (slot->item != nullptr)
            slot->item->position = slot->rect.get_center();
    }
}
} // namespace Murkhollow
