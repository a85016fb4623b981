/*
 * Runs the journal window: pointer, wheel, key and pad input arrive here and are turned into
 * scrolling, hovering and clicking on the current tab, which holds the list itself. The
 * constructor fits the frame to the back buffer first, because the tabs, the close button and the
 * scroll sprites are sized and placed from the frame. Scrolling, moving or switching to the first
 * tab ends in layout_scroll_bar, which decides scroll_enabled and so whether the wheel and
 * dragging do anything. The dragging_list flag is shared by the pointer handlers and contains, so
 * the ways of showing, hiding or leaving the window reset it.
 */
#include "game/menus/Menu_Journal.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButton.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/play/GameScreen.h"

namespace Murkhollow
{
Menu_Journal* Menu_Journal::instance = nullptr;

namespace
{
const char* const JOURNAL_MENUS_SHEET = "game_menus";
// Measured from the frame's top edge: the button's offset starts at the window's centre, so for a
// frame 500 high it is 5 - 250 = -245.
constexpr float CLOSE_BUTTON_BELOW_TOP = 5.0f;
constexpr float JOURNAL_FRAME_BEHIND = 0.001f;
constexpr float SCROLL_IN_FRONT = 0.00000001f;
// The arrow column stands 25 left of the tab's right edge and starts 30 below its top; the track
// is 0.8 of the tab's height.
constexpr float SCROLL_FROM_RIGHT = 25.0f;
constexpr float SCROLL_BELOW_TOP = 30.0f;
constexpr float SCROLL_SHARE = 0.8f;
constexpr float RAISED_OVER_CENTRE = 10.0f;
} // namespace

// The order matters: frame, then sizes, then scroll sprites, then tabs. The virtual create_tabs
// called from here is this class's version even when a derived object is being built, because the
// derived part does not exist yet.
Menu_Journal::Menu_Journal(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    name = "Menu_Journal";
    instance = this;
    position = at;
    draggable = false;

    frame = new Orvane::Sprite(JOURNAL_MENUS_SHEET, "journal_menu");
    frame->set_height(FRAME_HEIGHT);
    if (const Orvane::Gfx* gfx = Orvane::Gfx::instance)
    {
        // A back buffer size of zero is ignored, since fitting the frame to it would shrink the
        // window to nothing. With a buffer 480 high the frame goes from 500 to 480.
        const float buffer_width = static_cast<float>(gfx->get_back_buffer_width());
        const float buffer_height = static_cast<float>(gfx->get_back_buffer_height());
        if (buffer_width > 0.0f && frame->get_width() > buffer_width)
            frame->set_width(buffer_width);
        if (buffer_height > 0.0f && frame->get_height() > buffer_height)
            frame->set_height(buffer_height);
    }
    frame->depth = depth + JOURNAL_FRAME_BEHIND;
    frame->position = position;
    // Read only after the shrinking above, so that the window's size and the close button's corner
    // match the frame as drawn.
    const Orvane::Vector2<float> frame_size = frame->get_scaled_size();
    menu_size = frame_size;
    size = frame_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);

    add_close_button(JOURNAL_MENUS_SHEET, "close_btn", "close_btn_over",
                     Orvane::Vector2<float>(frame_size.x * 0.5f, CLOSE_BUTTON_BELOW_TOP - frame_size.y * 0.5f));
    home_position = at;
    animated = true;
    slide_direction = Slide_Bottom;

    // These must exist before create_tabs, whose call to set_depth writes to all four without a
    // null check.
    arrow_up = new Orvane::Sprite(JOURNAL_MENUS_SHEET, "arrow_up_scroll");
    arrow_down = new Orvane::Sprite(JOURNAL_MENUS_SHEET, "arrow_down_scroll");
    thumb = new Orvane::Sprite(JOURNAL_MENUS_SHEET, "scroll");
    scroll_bar = new Orvane::Sprite(JOURNAL_MENUS_SHEET, "scroll_bar");

    create_tabs();
    place_tabs();
    // Laid out again although create_tabs has already done it: the sprites take their places from
    // the tab's position, which place_tabs has only now set.
    layout_scroll_bar();
}

Menu_Journal::~Menu_Journal()
{
    // A window created later has taken over the pointer, and the end of an older one must not
    // clear it.
    if (instance == this)
        instance = nullptr;
    current_tab = nullptr;
    for (JournalTab* tab : tabs)
        delete tab;
    tabs.clear();
    delete arrow_up;
    delete arrow_down;
    delete thumb;
    delete scroll_bar;
    delete frame;
}

// The tab has to be in the list before make_current and set_depth run, since both reach the tabs
// by walking that list.
void Menu_Journal::create_tabs()
{
    auto* quests = new JournalTab_Quests(get_scaled_size(), this);
    tabs.push_back(quests);
    make_current(quests);
    set_depth(depth);
    select_first_tab();
}

// Finds the quest list by its type, so its place among the tabs does not matter; null when there
// is none.
JournalTab_Quests* Menu_Journal::quests_tab() const
{
    for (JournalTab* tab : tabs)
        if (auto* quests = dynamic_cast<JournalTab_Quests*>(tab))
            return quests;
    return nullptr;
}

// Keeps one tab active at most: the chosen one is switched on and the others off in the same pass.
void Menu_Journal::make_current(JournalTab* tab)
{
    current_tab = tab;
    for (JournalTab* other : tabs)
        other->set_active(other == tab);
}

void Menu_Journal::select_first_tab()
{
    if (tabs.empty())
        return;
    make_current(tabs.front());
    layout_scroll_bar();
}

void Menu_Journal::place_tabs()
{
    // The window's position is its centre, while a tab's is its top-left corner. A window of 400
    // by 500 at (640, 350) has its corner at (440, 100), so the tabs go to (450, 100).
    const Orvane::Vector2<float> top_left = position - get_scaled_size() * 0.5f + tab_offset;
    for (JournalTab* tab : tabs)
        tab->move_to(top_left);
}

void Menu_Journal::layout_scroll_bar()
{
    // Equal heights still count as scrollable. When scrolling is off the sprites stay where they
    // were.
    if (current_tab == nullptr || current_tab->visible_height > current_tab->content_height())
    {
        scroll_enabled = false;
        return;
    }
    scroll_enabled = true;
    const Orvane::Vector2<float> tab_at = current_tab->position;
    const Orvane::Vector2<float> tab_size = current_tab->get_scaled_size();
    arrow_up->position = Orvane::Vector2<float>(tab_at.x + tab_size.x - SCROLL_FROM_RIGHT, tab_at.y + SCROLL_BELOW_TOP);
    arrow_down->position = arrow_up->position + Orvane::Vector2<float>(0.0f, tab_size.y * SCROLL_SHARE);
    const float track = arrow_down->position.y - arrow_up->position.y;
    scroll_bar->position = arrow_up->position;
    scroll_bar->set_height(track);
    const float arrow_height = arrow_up->get_height();
    const float thumb_height = thumb->get_height();
    // The thumb travels between the arrows without overlapping them. With a track of 400, arrows
    // 20 high and a thumb of 40, the travel is 340: fraction 0 puts the thumb 30 below the upper
    // arrow's position, fraction 1 puts it 370 below, which is 30 above the lower arrow.
    thumb->position = Orvane::Vector2<float>(
        arrow_up->position.x, arrow_up->position.y + thumb_height * 0.5f + arrow_height * 0.5f +
                                  (track - arrow_height - thumb_height) * current_tab->scroll_fraction());
}

void Menu_Journal::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    if (value && current_tab != nullptr)
        current_tab->set_active(true);
    // A drag flag left over from the last showing would make contains claim the whole screen when
    // the window opens again.
    dragging_list = false;
}

void Menu_Journal::show(bool value, bool animate)
{
    BaseMenu::show(value, animate);
    if (value && current_tab != nullptr)
        current_tab->set_active(true);
    dragging_list = false;
}

void Menu_Journal::draw()
{
    // A window that is sliding is still drawn when it is no longer visible.
    if (!visible && !sliding)
        return;
    if (visible && has_close_button && !sliding && close_button != nullptr)
        close_button->draw();
    // Only the frame follows the slide here; the tabs are re-placed by on_moved, so they are left
    // out until the slide ends.
    if (sliding)
        frame->position = position;
    frame->draw();
    if (sliding)
        return;
    for (JournalTab* tab : tabs)
        tab->draw();
}

bool Menu_Journal::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

// The order of the tests matters: a hidden window claims no point even if a drag is still flagged,
// and a drag claims points outside the frame so that its moves and its release still arrive.
bool Menu_Journal::contains(float x, float y) const
{
    if (!visible)
        return false;
    if (dragging_list)
        return true;
    return frame->contains(x, y);
}

// A smaller depth is nearer the viewer, so the rows and the bar stand in front of the frame. The
// frame and the scroll sprites must exist; the close button may be null.
void Menu_Journal::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - 0.00001f);
    frame->depth = value;
    for (JournalTab* tab : tabs)
        tab->set_depth(value - JournalTab::ROW_IN_FRONT);
    scroll_bar->depth = value - JournalTab::ROW_IN_FRONT;
    for (Orvane::Sprite* sprite : {arrow_up, arrow_down, thumb})
        sprite->depth = value - JournalTab::ROW_IN_FRONT - SCROLL_IN_FRONT;
}

void Menu_Journal::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (scroll_enabled && current_tab != nullptr)
    {
        if (dragging_list)
        {
            // Passes only the distance since the last move: from y 300 to 312 the list gets 12,
            // and 312 becomes the new start. Without that update the same distance would be added
            // again on the next move.
            current_tab->scroll_by(at.y - last_drag_position.y);
            last_drag_position = at;
            layout_scroll_bar();
        }
        else
        {
            const float wheel = Orvane::Mouse::wheel_moved_this_frame();
            if (wheel > 0.0f)
            {
                current_tab->scroll_up();
                layout_scroll_bar();
            }
            else if (wheel < 0.0f)
            {
                current_tab->scroll_down();
                layout_scroll_bar();
            }
        }
    }
    // Rows are not hovered during a drag, when the pointer may be far outside the frame.
    if (current_tab != nullptr && !dragging_list)
        current_tab->hover_at(at);
}

void Menu_Journal::on_mouse_down(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_down(at);
    if (scroll_enabled && current_tab != nullptr && Orvane::Mouse::left_pressed_this_frame())
    {
        dragging_list = true;
        // The drag starts from the press point, so the first move does not make the list jump.
        last_drag_position = at;
    }
}

// The close button is tested here and the release is not handed to the base class. The drag ends
// even when it was not the left button that was released.
void Menu_Journal::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const bool released = Orvane::Mouse::left_released_this_frame();
    if (visible && released)
    {
        dragging = false;
        if (close_button != nullptr && close_button->contains(at))
            close();
    }
    dragging_list = false;
    if (released && current_tab != nullptr)
        current_tab->click_at(Orvane::Vector2<float>(at.x, at.y - CLICK_RAISE));
}

void Menu_Journal::on_press_elsewhere()
{
    BaseMenu::on_press_elsewhere();
    dragging_list = false;
}

// True means the key was used. From closed it opens on the first tab, from the quest list it
// closes, and from another tab it only switches to the first one. An unbound key, or no quest list
// at all, leaves the input to others.
bool Menu_Journal::on_key_input()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    const ConfigManager* config = ConfigManager::instance;
    if (keyboard == nullptr || config == nullptr || JournalTab_Quests::instance == nullptr)
        return false;
    const int key = config->keys[KeyAction_Quests];
    if (key == Orvane::KeyCode_None || !keyboard->is_key_just_pressed(key))
        return false;
    if (!visible || current_tab == JournalTab_Quests::instance)
    {
        // Remembered before the toggle, which may change visible.
        const bool opening = !visible;
        if (GameScreen::instance != nullptr)
            GameScreen::instance->toggle_menu(this);
        else
            set_visible(!visible);
        if (opening)
            select_first_tab();
        return true;
    }
    select_first_tab();
    return true;
}

// The window has no pad actions of its own; without a current tab the button counts as not
// handled.
bool Menu_Journal::on_pad_button_pressed(Orvane::GamePad* pad)
{
    return current_tab != nullptr && current_tab->on_pad_button_pressed(pad);
}

bool Menu_Journal::holds_pad_focus(Orvane::GamePad* pad)
{
    (void)pad;
    return current_tab != nullptr && current_tab->holds_pad_focus();
}

void Menu_Journal::on_screen_resize(int width, int height)
{
    // For a screen of 1280 by 720 this gives (640, 350).
    position = Orvane::Vector2<float>(static_cast<float>(width) * 0.5f,
                                      static_cast<float>(height) * 0.5f - RAISED_OVER_CENTRE);
    home_position = position;
}

void Menu_Journal::on_moved(const Orvane::Vector2<float>& delta)
{
    BaseMenu::on_moved(delta);
    frame->position = position;
    // The tabs move first, because the scroll layout reads the current tab's position.
    place_tabs();
    layout_scroll_bar();
}

void Menu_Journal::update(float& elapsed_ms)
{
    if (current_tab != nullptr)
        current_tab->update(elapsed_ms);
}
} // namespace Murkhollow
