/*
 * Runs a window with two tabs, the buttons that choose between them, a close button and a scroll
 * bar. Mouse and pad input arrives here and is handed on to current_tab, and after a wheel step, a
 * pad scroll or a tab switch update_scroll_bar puts the thumb where the list now stands.
 * select_tab keeps current_tab, the tabs' active flags and the lit button in step, so a switch
 * should go through it. The window's position is its centre, and on_moved works out the place of
 * each part from it.
 */
#include "game/screens/StatsTable.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Profile.h"
#include "game/screens/StatsTab.h"
#include "game/screens/StatsTab_Achievements.h"
#include "game/screens/StatsTab_GlobalStats.h"
#include <utility>

namespace Murkhollow
{
namespace
{
const char* const MENUS_SHEET = "game_menus";
const char* const MAIN_SHEET = "main_menu";
const Orvane::Color LABEL_COLOUR(255, 255, 255, 255);
constexpr float FRAME_BEHIND = 0.001f;
constexpr float CLOSE_IN_FRONT = 0.00001f;
constexpr float SCROLL_IN_FRONT = 0.00000001f;
constexpr float CLOSE_RIGHT_INSET = 10.0f;
constexpr float CLOSE_ABOVE_TOP = 5.0f;
constexpr float TAB_EXTRA_HEIGHT = 20.0f;
constexpr float TABS_INSET_X = 10.0f;
constexpr float THUMB_FROM_RIGHT = 65.0f;
constexpr float ARROWS_SHARE = 0.95f;
constexpr float ARROW_FROM_RIGHT = 80.0f;
constexpr float BUTTONS_ABOVE_FRAME = 20.0f;
constexpr float BUTTON_GAP = 10.0f;
constexpr float BUTTONS_INSET = 5.0f;
constexpr float GLYPH_OUTSIDE = 20.0f;
} // namespace

StatsTable::StatsTable(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    name = "StatsTable";
    position = at;
    draggable = false;
    // Read once: a change of the profile's mode shows only in a window built afterwards.
    pad_mode = Profile::instance != nullptr && Profile::instance->gamepad_mode;

    frame = new Orvane::Sprite();
    frame->set_sprite(MAIN_SHEET, "sub_menu");
    frame->set_size(FRAME_WIDTH, FRAME_HEIGHT);
    if (const Orvane::Gfx* gfx = Orvane::Gfx::instance)
    {
        const float buffer_width = static_cast<float>(gfx->get_back_buffer_width());
        const float buffer_height = static_cast<float>(gfx->get_back_buffer_height());
        // Each side is limited on its own, so a frame too wide for the screen gets narrower
        // without getting lower. A back buffer that reports 0 is ignored, as it would shrink the
        // frame to nothing.
        if (buffer_width > 0.0f && frame->get_width() > buffer_width)
            frame->set_width(buffer_width);
        if (buffer_height > 0.0f && frame->get_height() > buffer_height)
            frame->set_height(buffer_height);
    }
    frame->depth = depth + FRAME_BEHIND;
    frame->position = position;
    // Taken after the limits above, so the window, its close button and its tabs all follow the
    // size the frame really has.
    const Orvane::Vector2<float> frame_size = frame->get_scaled_size();
    size = frame_size;
    menu_size = frame_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);

    // The offset is counted from the centre with y growing downwards: 10 in from the right edge
    // and 5 above the top.
    add_close_button(MENUS_SHEET, "close_btn", "close_btn_over",
                     Orvane::Vector2<float>(frame_size.x / 2.0f - CLOSE_RIGHT_INSET,
                                            -frame_size.y / 2.0f - CLOSE_ABOVE_TOP));
    home_position = at;
    animated = true;
    slide_direction = Slide_Bottom;

    // These have to exist before create_tabs, because the tabs' constructors call
    // update_scroll_bar on this window, which may place them.
    arrow_up = new Orvane::Sprite(MENUS_SHEET, "arrow_up_scroll");
    arrow_down = new Orvane::Sprite(MENUS_SHEET, "arrow_down_scroll");
    thumb = new Orvane::Sprite(MENUS_SHEET, "scroll");
    track = new Orvane::Sprite(MENUS_SHEET, "scroll_bar");
    scrollable = true;
    dragging_rows = false;

    create_tabs();
    // A move by nothing, made for its effect: it places the frame, the tabs, the scroll bar and
    // the buttons for the first time.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    update_scroll_bar();
}

StatsTable::~StatsTable()
{
    // Cleared before the tabs go, so that update_scroll_bar returns early instead of reaching a
    // deleted tab.
    current_tab = nullptr;
    // The tabs are owned outright and deleted; the buttons, glyphs and sprites are released
    // instead.
    for (StatsTab* tab : tabs)
        delete tab;
    tabs.clear();
    for (ImageButton* button : tab_buttons)
        button->release();
    tab_buttons.clear();
    for (ImageButtonGamePadButton* glyph : pad_glyphs)
        glyph->release();
    pad_glyphs.clear();
    for (Orvane::Sprite* sprite : {arrow_up, arrow_down, thumb, track, frame})
        sprite->release();
}

void StatsTable::create_tabs()
{
    // Tabs are 20 higher than the window: a window 700 high gets tabs of 720.
    const Orvane::Vector2<float> tab_size = get_scaled_size() + Orvane::Vector2<float>(0.0f, TAB_EXTRA_HEIGHT);
    auto* stats = new StatsTab_GlobalStats(tab_size, this);
    stats->set_active(true);
    // Set before the second tab is made, because that tab's constructor already has the scroll bar
    // updated for the current one.
    current_tab = stats;
    tabs.push_back(stats);
    tabs.push_back(new StatsTab_Achievements(tab_size, this));
    if (tabs.size() > 1)
    {
        // The labels must stand in the order of the tabs: select_tab and the mouse handlers match
        // button and tab by index.
        for (const char* label : {"Stats", "Feats"})
        {
            auto* button = new ImageButton(MAIN_SHEET, "btn_tab", "btn_tab_hover");
            button->set_label(translated(label), ui_font_name(), ui_font_size(), LABEL_COLOUR, 1.0f,
                              Orvane::TextAlignment_Center);
            tab_buttons.push_back(button);
        }
    }
    // Passes the depth on to the tabs and tab buttons just made. The glyphs are created after it
    // and so take their depth directly.
    set_depth(depth);
    // The triggers switch tabs too: each shoulder glyph shows itself pressed while its trigger is held.
    const std::pair<int, int> glyph_buttons[] = {{Orvane::PadButton_LeftShoulder, Orvane::PadButton_LeftTrigger},
                                                 {Orvane::PadButton_RightShoulder, Orvane::PadButton_RightTrigger}};
    for (const auto& [button, trigger] : glyph_buttons)
    {
        auto* glyph = new ImageButtonGamePadButton();
        glyph->bind_button(button, false);
        glyph->set_alternate_button(trigger);
        glyph->depth = depth;
        pad_glyphs.push_back(glyph);
    }
    // Brings the flags and the lit button into line with the first tab, which was activated by
    // hand above.
    select_tab(0);
}

int StatsTable::current_tab_index() const
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == current_tab)
            return static_cast<int>(i);
    // next_tab turns -1 into the first tab, and previous_tab turns it into the last.
    return -1;
}

void StatsTable::select_tab(int index)
{
    // An index out of range leaves the selection as it is; this also covers a window without tabs,
    // where next_tab and previous_tab have no valid index to offer.
    if (index < 0 || index >= static_cast<int>(tabs.size()))
        return;
    for (size_t k = 0; k < tabs.size(); ++k)
    {
        StatsTab* tab = tabs[k];
        const bool chosen = static_cast<int>(k) == index;
        if (chosen)
        {
            tab->set_active(true);
            tab->sort_rows();
            // Must be set before update_scroll_bar, which measures the current tab.
            current_tab = tab;
            update_scroll_bar();
        }
        else
        {
            // For the statistics tab this also answers an open question with No.
            tab->set_active(false);
        }
        if (k < tab_buttons.size())
            tab_buttons[k]->set_highlighted(chosen);
    }
}

void StatsTable::next_tab()
{
    const int next = current_tab_index() + 1;
    // Wraps round: from the last of two tabs, index 1, the next would be 2 and becomes 0.
    select_tab(next >= static_cast<int>(tabs.size()) ? 0 : next);
}

void StatsTable::previous_tab()
{
    const int previous = current_tab_index() - 1;
    select_tab(previous < 0 ? static_cast<int>(tabs.size()) - 1 : previous);
}

void StatsTable::place_tabs()
{
    // From the centre to the tabs' top-left corner: a window 800 by 600 centred on (640, 360) puts
    // it at (250, 60).
    const Orvane::Vector2<float> corner =
        position - get_scaled_size() / 2.0f + Orvane::Vector2<float>(TABS_INSET_X, 0.0f);
    for (StatsTab* tab : tabs)
        tab->move_to(corner);
}

void StatsTable::update_scroll_bar()
{
    // A list exactly as high as its window still counts as scrollable. When it does not, the
    // sprites stay where they were, and the flag stops dragging and the wheel.
    if (current_tab == nullptr || current_tab->visible_height > current_tab->content_height())
    {
        scrollable = false;
        return;
    }
    scrollable = true;
    const Orvane::Vector2<float> at = current_tab->position;
    const Orvane::Vector2<float> extent = current_tab->get_scaled_size();
    arrow_up->position = Orvane::Vector2<float>(at.x + extent.x - THUMB_FROM_RIGHT, at.y);
    // The lower arrow sits at 95 percent of the tab's height, so a tab 720 high gets a track of
    // 684.
    arrow_down->position = arrow_up->position + Orvane::Vector2<float>(0.0f, extent.y * ARROWS_SHARE);
    const float span = arrow_down->position.y - arrow_up->position.y;
    track->position = arrow_up->position;
    track->set_height(span);
    const float arrow_height = arrow_up->get_height();
    const float thumb_height = thumb->get_height();
    // The thumb travels between the arrows without covering them. With a span of 684, arrows 20
    // high and a thumb 40 high, fraction 0 puts it 30 below the upper arrow and fraction 1 puts it
    // 654 below, which is 30 above the lower one.
    thumb->position = Orvane::Vector2<float>(
        arrow_up->position.x, arrow_up->position.y + thumb_height / 2.0f + arrow_height / 2.0f +
                                  current_tab->scroll_fraction() * (span - arrow_height - thumb_height));
}

void StatsTable::start_on_first_tab()
{
    // Runs when the window is hidden as well as when it is shown, so hiding it also settles an
    // open question and the next opening begins on the first tab.
    select_tab(0);
    if (visible && current_tab != nullptr)
        current_tab->set_active(true);
    // A drag under way when the window was hidden must not go on when it returns.
    dragging_rows = false;
}

void StatsTable::set_visible(bool value)
{
    // The base goes first, because start_on_first_tab reads the visible flag.
    BaseMenu::set_visible(value);
    start_on_first_tab();
}

void StatsTable::show(bool value, bool animate)
{
    if (animate)
    {
        set_visible(value);
        return;
    }
    // The way without animation changes the flag directly and leaves BaseMenu::set_visible out.
    // The close button is unlit here so that it does not come back lit.
    if (value != visible)
    {
        visible = value;
        if (!value && close_button != nullptr)
            close_button->set_highlighted(false);
    }
    start_on_first_tab();
}

void StatsTable::draw()
{
    // Either flag is enough, so a window still sliding is drawn even when visible is already
    // false.
    if (!visible && !sliding)
        return;
    if (!sliding)
    {
        for (ImageButton* button : tab_buttons)
            button->draw();
        if (pad_mode && tabs.size() > 1)
            for (ImageButtonGamePadButton* glyph : pad_glyphs)
                glyph->draw();
    }
    // During a slide the frame is the one part drawn, so it alone is made to follow the position.
    if (sliding)
        frame->position = position;
    frame->draw();
    if (sliding || current_tab == nullptr)
        return;
    if (visible && close_button != nullptr)
        close_button->draw();
    current_tab->draw();
    // Drawn after the tab, whose draw has restored the full viewport, so the list's clip does not
    // cut the thumb.
    if (pad_mode)
        thumb->draw();
}

bool StatsTable::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

bool StatsTable::contains(float x, float y) const
{
    if (!visible)
        return false;
    // A drag keeps the pointer inside the window wherever it goes, so the rows can still be pulled
    // after it leaves the frame.
    if (dragging_rows)
        return true;
    return frame->contains(x, y);
}

void StatsTable::set_depth(float value)
{
    depth = value;
    // A smaller depth lies further in front: the close button is ahead of the window, and the
    // arrows and thumb below are just ahead of their track.
    if (close_button != nullptr)
        close_button->set_button_depth(value - CLOSE_IN_FRONT);
    frame->depth = value;
    for (StatsTab* tab : tabs)
        tab->set_depth(value - StatsTab::ROW_IN_FRONT);
    for (ImageButton* button : tab_buttons)
        button->set_button_depth(value - StatsTab::ROW_IN_FRONT);
    for (ImageButtonGamePadButton* glyph : pad_glyphs)
        glyph->depth = value;
    track->depth = value - StatsTab::ROW_IN_FRONT;
    for (Orvane::Sprite* sprite : {arrow_up, arrow_down, thumb})
        sprite->depth = value - StatsTab::ROW_IN_FRONT - SCROLL_IN_FRONT;
}

void StatsTable::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (scrollable && current_tab != nullptr)
    {
        if (dragging_rows)
        {
            // The rows follow the pointer; the thumb waits for the next wheel step, pad scroll or tab switch.
            current_tab->scroll_by(at.y - drag_point.y);
            // Moved along each time, so a scroll covers only the way since the last event: pressed
            // at y 400 and moved to 410, then 425, the rows go by 10, then 15.
            drag_point = at;
        }
        else
        {
            const float wheel = Orvane::Mouse::wheel_moved_this_frame();
            if (wheel > 0.0f)
            {
                current_tab->scroll_up();
                update_scroll_bar();
            }
            else if (wheel < 0.0f)
            {
                current_tab->scroll_down();
                update_scroll_bar();
            }
        }
    }
    // While the rows are dragged the pointer lights nothing it passes over.
    if (dragging_rows || current_tab == nullptr)
        return;
    current_tab->hover_at(at);
    for (size_t k = 0; k < tab_buttons.size(); ++k)
    {
        // The current tab's button stays lit wherever the pointer is.
        const bool current = k < tabs.size() && tabs[k] == current_tab;
        tab_buttons[k]->set_highlighted(current || tab_buttons[k]->contains(at));
    }
}

void StatsTable::on_mouse_down(const Orvane::Vector2<float>& at)
{
    // Only a fresh press starts a drag; a button already held does not, nor does a list that fits
    // its window.
    if (scrollable && current_tab != nullptr && Orvane::Mouse::left_pressed_this_frame())
    {
        dragging_rows = true;
        drag_point = at;
    }
}

void StatsTable::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const bool released = Orvane::Mouse::left_released_this_frame();
    if (released)
        BaseMenu::on_mouse_up(at);
    // Ends the drag whichever mouse button came up; the click handling below is for the left one.
    dragging_rows = false;
    if (!released || current_tab == nullptr)
        return;
    // The tab sees the click before the tab buttons do, so select_tab has the last word on which
    // tab is current.
    current_tab->click_at(at);
    for (size_t k = 0; k < tab_buttons.size(); ++k)
    {
        if (tab_buttons[k]->contains(at))
        {
            select_tab(static_cast<int>(k));
            break;
        }
    }
}

void StatsTable::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    dragging_rows = false;
}

bool StatsTable::is_bound_pad(const Orvane::GamePad* pad) const
{
    if (pad == nullptr)
        return false;
    const Profile* profile = Profile::instance;
    // Without a profile there is no bound pad to compare with, so any pad is accepted.
    return profile == nullptr || pad->id == profile->gamepad_id;
}

bool StatsTable::on_pad_button_pressed(Orvane::GamePad* pad)
{
    return on_pad_button(pad);
}

bool StatsTable::on_pad_button(Orvane::GamePad* pad)
{
    // This also turns away a null pad, which the calls below rely on.
    if (!is_bound_pad(pad))
        return false;
    // B may belong to the reset question. While that is open, or was answered since the statistics
    // tab last updated, the press must not close the window as well.
    if (pad->is_button_just_released(Orvane::PadButton_B) && !holds_pad_focus(pad))
    {
        set_visible(false);
        close();
        return true;
    }
    // The tab goes first: with a question open it reports the press as handled, so shoulders and
    // triggers cannot switch tabs. The thumb is then placed anew, as the rows may have scrolled.
    if (current_tab != nullptr && current_tab->on_pad_button(pad))
    {
        update_scroll_bar();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_LeftShoulder) ||
        pad->is_button_just_released(Orvane::PadButton_LeftTrigger))
    {
        previous_tab();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_RightShoulder) ||
        pad->is_button_just_released(Orvane::PadButton_RightTrigger))
    {
        next_tab();
        return true;
    }
    return false;
}

bool StatsTable::on_pad_update(Orvane::GamePad* pad)
{
    if (!is_bound_pad(pad) || current_tab == nullptr)
        return false;
    return current_tab->on_pad_update(pad);
}

bool StatsTable::holds_pad_focus(Orvane::GamePad* pad)
{
    (void)pad;
    // Searches all the tabs, not just the current one; the first statistics tab found decides.
    for (StatsTab* tab : tabs)
        if (auto* stats = dynamic_cast<StatsTab_GlobalStats*>(tab))
            return stats->asking_reset || stats->answered_this_frame;
    return false;
}

void StatsTable::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    if (current_tab != nullptr)
        current_tab->on_screen_resize();
}

void StatsTable::on_moved(const Orvane::Vector2<float>& delta)
{
    BaseMenu::on_moved(delta);
    // Everything from here on is worked out from the position rather than shifted by delta, so
    // repeated moves add up no error.
    frame->position = position;
    place_tabs();
    const Orvane::Vector2<float> top_left = position - get_scaled_size() / 2.0f;
    // A first place taken from the window itself. update_scroll_bar replaces it when the list can
    // scroll; otherwise the arrows and thumb stay here.
    arrow_up->position = top_left + Orvane::Vector2<float>(get_scaled_size().x - ARROW_FROM_RIGHT, 0.0f);
    arrow_down->position = arrow_up->position + Orvane::Vector2<float>(0.0f, get_scaled_size().y);
    thumb->position = arrow_up->position;
    update_scroll_bar();

    if (tab_buttons.empty())
        return;
    // The first button's size stands for both in the sums below, and the check above makes sure
    // there is one.
    const float bw = tab_buttons.front()->get_width();
    const float bh = tab_buttons.front()->get_height();
    const Orvane::Rectangle<float> frame_box = frame->get_bounds();
    Orvane::Vector2<float> p(frame_box.x, frame_box.y - BUTTONS_ABOVE_FRAME);
    const float n = static_cast<float>(tabs.size());
    if (pad_mode && tabs.size() > 1 && pad_glyphs.size() > 1)
    {
        // Sits a quarter of a button in from the frame's left edge. With two buttons 200 wide the
        // button row then starts 209.5 left of the frame's middle, half of 400 + 20 - 1, and the
        // first button's origin.x is added to that.
        pad_glyphs[0]->position = Orvane::Vector2<float>(p.x + bw / 4.0f, p.y - bh / 2.0f);
        p.y -= bh / 2.0f;
        // The buttons are centred over the frame.
        p.x = frame_box.x + frame_box.width / 2.0f - (n * bw + BUTTON_GAP * n - 1.0f) / 2.0f +
              tab_buttons.front()->origin.x;
        pad_glyphs[1]->position = Orvane::Vector2<float>(frame_box.x + frame_box.width, frame_box.y) +
                                  Orvane::Vector2<float>(GLYPH_OUTSIDE, 0.0f) -
                                  Orvane::Vector2<float>(bw / 4.0f, bh / 2.0f);
        for (ImageButtonGamePadButton* glyph : pad_glyphs)
            glyph->set_button_position(glyph->position);
    }
    else if (tabs.size() > 1)
    {
        // Without glyphs the row is not centred: it starts one button's width in from the frame's
        // left edge.
        p.x += bw;
        p.y -= bh / 2.0f;
    }
    p.x += BUTTONS_INSET;
    for (ImageButton* button : tab_buttons)
    {
        button->set_button_position(p);
        // Steps on by each button's own width, plus the gap.
        p.x += button->get_width() + BUTTON_GAP;
    }
}

void StatsTable::update(float& elapsed_ms)
{
    // Only the current tab is updated, so a statistics tab in the background does not ask the
    // store again until it is chosen.
    if (current_tab != nullptr)
        current_tab->update(elapsed_ms);
}
} // namespace Murkhollow
