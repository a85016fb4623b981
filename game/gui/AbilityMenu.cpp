/*
 * Runs a pop-up list of abilities and turns mouse input into scrolling, hovering, picking and
 * switching the row form. A press stores its point and may start a drag, moves during the drag
 * scroll the list, and the release ends the drag and picks a row if the pointer has barely moved.
 * Changes of row form, height, position or scroll offset made here end in layout_scroll_bar, which
 * also sets the scrollable flag that the press and move handlers read. Frame, list, toggle and
 * scroll sprites are created in the constructor and live as long as the menu.
 */
#include "game/gui/AbilityMenu.h"
#include "engine/core/Sprite.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_Inventory.h"

#include <algorithm>
#include <cmath>

// Sections: construction; scroll bar and row order; showing and drawing; pointer input; placement.

namespace Murkhollow
{
namespace
{
constexpr const char* SHEET = "game_menus";
constexpr const char* FRAME_IMAGE = "shopkeeper_menu";
constexpr const char* TOGGLE_DETAILED = "btn_abilities_menu_detailed";
constexpr const char* TOGGLE_COMPACT = "btn_abilities_menu_compact";

constexpr float LIST_WIDTH_SHARE = 0.93f;
constexpr float COMPACT_LIST_WIDTH_SHARE = 0.9f;
constexpr float LIST_VIEW_SHARE = 0.92f;
constexpr float COMPACT_LIST_VIEW_SHARE = 0.91f;
constexpr float FRAME_BEHIND = 0.001f;
constexpr float LIST_IN_FRONT = 0.0000001f;
constexpr float SCROLL_PARTS_IN_FRONT = 0.00000011f;
constexpr float TOGGLE_INSET = 2.0f;

constexpr float ARROW_FROM_RIGHT = 25.0f;
constexpr float ARROW_FROM_TOP = 30.0f;
constexpr float SCROLL_TRACK_SHARE = 0.8f;

// False without a mouse instance, so on_mouse_up then neither closes the menu nor picks a row.
bool left_released()
{
    return Orvane::Mouse::instance != nullptr && Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT];
}
} // namespace

AbilityMenu::AbilityMenu(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    draggable = false;
    animated = true;
    slide_direction = Slide_Scale;
    position = at;
    home_position = at;

    frame = new Orvane::Sprite(SHEET, FRAME_IMAGE);
    // The frame hangs from its bottom-right corner, whatever size it is given next.
    frame->origin = frame->size;
    if (!ConfigManager::compact_interface())
        frame->set_size(FRAME_WIDTH, FRAME_HEIGHT);
    // Keeps the top edge on the screen: a 500-high frame hanging from y 420 would start at -80, so
    // its height is cut to 420.
    if (at.y - FRAME_HEIGHT < 0.0f)
        frame->set_height(std::max(at.y, 0.0f));
    frame->position = at;
    frame->depth = depth + FRAME_BEHIND;
    menu_size = frame->get_scaled_size();
    size = menu_size;

    // With the 400-wide frame the list is made 372 wide (400 * 0.93).
    const float width_share = ConfigManager::compact_interface() ? COMPACT_LIST_WIDTH_SHARE : LIST_WIDTH_SHARE;
    list = new AbilityTab(Orvane::Vector2<float>(frame->get_width() * width_share, frame->get_height()));
    list->sort_rows();
    list->visible_height = list->get_height() * LIST_VIEW_SHARE;
    list->set_active(true);

    compact_toggle = new ImageButton(SHEET, TOGGLE_DETAILED, TOGGLE_COMPACT);
    scroll_up_arrow = new Orvane::Sprite(SHEET, "arrow_up_scroll");
    scroll_down_arrow = new Orvane::Sprite(SHEET, "arrow_down_scroll");
    scroll_thumb = new Orvane::Sprite(SHEET, "scroll");
    scroll_track = new Orvane::Sprite(SHEET, "scroll_bar");
    // The list, toggle and scroll sprites must exist by now: this call and the next two write to
    // them without a null test.
    set_depth(depth);

    set_compact_rows(ConfigManager::compact_interface() ? 1 : 0);
    layout_scroll_bar();
}

AbilityMenu::~AbilityMenu()
{
    delete scroll_track;
    delete scroll_thumb;
    delete scroll_down_arrow;
    delete scroll_up_arrow;
    delete compact_toggle;
    delete list;
    delete frame;
}

void AbilityMenu::set_compact_rows(std::int32_t value)
{
    // Any non-zero value counts as compact, so a restored number ends up as 0 or 1.
    compact_rows = value != 0 ? 1 : 0;
    compact_toggle->set_highlighted(compact_rows == 1);
    list->set_compact(compact_rows == 1);
    layout_scroll_bar();
}

void AbilityMenu::layout_scroll_bar()
{
    // Content exactly as high as the view still counts as scrollable. When the content is lower
    // than the view, the sprites keep their former places.
    if (list->visible_height > list->content_height())
    {
        scrollable = false;
        return;
    }
    scrollable = true;
    const float track_length = SCROLL_TRACK_SHARE * list->get_height();
    scroll_up_arrow->position =
        list->position + Orvane::Vector2<float>(list->get_width() - ARROW_FROM_RIGHT, ARROW_FROM_TOP);
    scroll_down_arrow->position = scroll_up_arrow->position + Orvane::Vector2<float>(0.0f, track_length);
    scroll_track->position = scroll_up_arrow->position;
    scroll_track->set_height(scroll_down_arrow->position.y - scroll_up_arrow->position.y);
    // The thumb starts half its own height plus half the arrow's below the up arrow. With heights
    // of 20 and 10 and a track of 400, it lies 15 below the arrow at fraction 0 and 215 below at
    // 0.5.
    const float thumb_y = scroll_up_arrow->position.y +
                          (scroll_thumb->get_height() + scroll_up_arrow->get_height()) / 2.0f +
                          track_length * list->scroll_fraction();
    scroll_thumb->position = Orvane::Vector2<float>(scroll_up_arrow->position.x, thumb_y);
}

void AbilityMenu::bring_cursor_row_to_front()
{
    const int cursor = list->cursor;
    if (cursor == 0 || cursor >= list->row_count())
        return;
    // The cursor follows its row to the front, while the local copy still holds the old place.
    // With cursor 2, rows A B C D become C A B D; rows after the cursor stay put.
    list->cursor = 0;
    std::rotate(list->rows.begin(), list->rows.begin() + cursor, list->rows.begin() + cursor + 1);
    list->place_rows();
}

void AbilityMenu::fit_height(float height)
{
    frame->set_height(height);
    menu_size.y = height;
    size.y = height;
    // A height of 400 leaves a view of 364. The rows are placed before the scroll bar is laid out,
    // because that step reads the content height and scroll fraction.
    list->visible_height = height * COMPACT_LIST_VIEW_SHARE;
    list->place_rows();
    layout_scroll_bar();
}

void AbilityMenu::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    // In the compact interface opening this menu closes a visible inventory, so the two are not
    // left open together.
    if (value && ConfigManager::compact_interface() && Menu_Inventory::instance != nullptr &&
        Menu_Inventory::instance->is_visible())
        Menu_Inventory::instance->set_visible(false);
    dragging_list = false;
}

void AbilityMenu::show(bool value, bool animate)
{
    if (animate)
    {
        set_visible(value);
        if (value)
            list->set_active(true);
        dragging_list = false;
        return;
    }
    // Without animation the flag is written directly, so neither BaseMenu::set_visible nor the
    // closing of the inventory above takes place.
    if (value != visible)
    {
        visible = value;
        if (!value)
        {
            if (close_button != nullptr)
                close_button->set_highlighted(false);
            dragging_list = false;
            return;
        }
    }
    if (value)
        list->set_active(true);
    dragging_list = false;
}

void AbilityMenu::draw()
{
    // A menu already hidden goes on drawing while it slides, so the closing animation can be seen.
    if (!visible && !sliding)
        return;
    BaseMenu::draw();
    if (sliding)
        frame->position = position;
    frame->draw();
    // During the animation only the frame follows the menu; the list and toggle appear once it has
    // ended.
    if (sliding)
        return;
    list->draw();
    compact_toggle->draw();
}

bool AbilityMenu::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

bool AbilityMenu::contains(float x, float y) const
{
    if (!visible)
        return false;
    // A drag may carry the pointer outside the frame, so every point counts as inside until it
    // ends.
    if (dragging_list)
        return true;
    return frame->contains(x, y) || compact_toggle->contains(x, y);
}

void AbilityMenu::set_depth(float value)
{
    BaseMenu::set_depth(value);
    frame->depth = value;
    // Smaller depths lie nearer the viewer: the frame is at the back, then the list and track,
    // then the arrows, thumb and toggle.
    list->set_depth(value - LIST_IN_FRONT);
    scroll_track->depth = value - LIST_IN_FRONT;
    scroll_up_arrow->depth = value - SCROLL_PARTS_IN_FRONT;
    scroll_down_arrow->depth = value - SCROLL_PARTS_IN_FRONT;
    scroll_thumb->depth = value - SCROLL_PARTS_IN_FRONT;
    compact_toggle->set_button_depth(value - SCROLL_PARTS_IN_FRONT);
}

Orvane::Vector2<float> AbilityMenu::to_list_space(const Orvane::Vector2<float>& at)
{
    // With a top margin of 20, a screen y of 120 becomes 100 in the list.
    return Orvane::Vector2<float>(at.x, at.y - JournalTab::clip_top_margin());
}

void AbilityMenu::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (scrollable)
    {
        if (dragging_list)
        {
            // Scrolls by the distance since the last move, not since the press, so the stored
            // point must advance every time.
            list->scroll_by(at.y - last_drag_point.y);
            last_drag_point = at;
            layout_scroll_bar();
        }
        else if (Orvane::Mouse::instance != nullptr)
        {
            const float wheel = Orvane::Mouse::instance->current.wheel;
            const float previous_wheel = Orvane::Mouse::instance->previous.wheel;
            // Only the direction of the wheel counts: one move event scrolls one step, however far
            // the wheel turned.
            if (wheel > previous_wheel)
            {
                list->scroll_up();
                layout_scroll_bar();
            }
            else if (wheel < previous_wheel)
            {
                list->scroll_down();
                layout_scroll_bar();
            }
        }
    }
    if (!dragging_list)
        list->hover_at(to_list_space(at));
}

void AbilityMenu::on_mouse_down(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_down(at);
    if (scrollable)
    {
        // Any press on a scrollable list starts a drag, even one that ends as a pick; the distance
        // at release decides.
        dragging_list = true;
        last_drag_point = at;
    }
    // Stored for lists that do not scroll as well, because the release measures from it.
    press_point = at;
}

void AbilityMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const bool left = left_released();
    if (visible && left)
    {
        dragging = false;
        if (close_button != nullptr && close_button->contains(at))
            close();
    }
    dragging_list = false;
    const Orvane::Vector2<float> moved = at - press_point;
    // A move of (6, 8) is 10 long and still picks; (12, 0) does not, since the length must stay
    // below 12. A successful pick returns here, so the same click cannot also switch the toggle.
    if (left && std::hypot(moved.x, moved.y) < PICK_DISTANCE && list->click_row(to_list_space(at)))
    {
        set_visible(false);
        return;
    }
    if (compact_toggle->contains(at))
        set_compact_rows(compact_rows == 1 ? 0 : 1);
}

void AbilityMenu::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    dragging_list = false;
}

void AbilityMenu::on_moved(const Orvane::Vector2<float>& delta)
{
    BaseMenu::on_moved(delta);
    frame->position = position;
    frame->set_scale(get_scale());
    if (visible)
    {
        // Position is the bottom-right corner, so subtracting the size gives the list's top-left:
        // (900, 700) with a size of 400 by 500 gives (500, 200).
        list->move_to(position - get_scaled_size());
        list->set_active(true);
    }
    // Read after the frame has its new position and scale, because the toggle is placed from the
    // frame's right edge.
    const Orvane::Rectangle<float> bounds = frame->get_bounds();
    compact_toggle->set_button_position(Orvane::Vector2<float>(bounds.x + bounds.width - TOGGLE_INSET, bounds.y));
    layout_scroll_bar();
}

void AbilityMenu::update(float& elapsed_ms)
{
    if (!visible && !sliding)
        return;
    frame->set_scale(get_scale());
    list->update(elapsed_ms);
}
} // namespace Murkhollow
