/*
 * Carries a window through showing, sliding, dragging and closing, with plain defaults for the
 * input hooks a subclass may override. set_visible flips the flag and, for an animated menu,
 * start_slide moves or scales the window until on_slide_finished unlocks it; while sliding is set,
 * an animated menu drops further set_visible requests. home_position is where a slide in ends, and
 * on_mouse_move keeps it up to date with a dragged window. After a placement, a drag step or a
 * slide, on_moved puts the close button back at its offset.
 */
#include "game/gui/BaseMenu.h"
#include "engine/core/AnimationManager.h"
#include "engine/graphics/AnimLinearMoveTo.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
namespace
{
constexpr float CLOSE_BUTTON_IN_FRONT = 0.00001f;
constexpr float EDGE_MARGIN = 20.0f;
constexpr float CLOSE_BUTTON_SCALE = 2.0f;

Orvane::Vector2<float> back_buffer_size()
{
    if (!Orvane::Gfx::instance)
        return Orvane::Vector2<float>(0.0f, 0.0f);
    return Orvane::Vector2<float>(static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width()),
                                  static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height()));
}
} // namespace

BaseMenu::BaseMenu(const Orvane::Vector2<float>& size_value) : menu_size(size_value)
{
    size = size_value;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    visible = false;
}

BaseMenu::~BaseMenu()
{
    if (close_button != nullptr)
        close_button->release();
    close_button = nullptr;
    if (slide_tween != nullptr)
        slide_tween->release();
    slide_tween = nullptr;
}

void BaseMenu::unhighlight_close_button()
{
    if (close_button != nullptr)
        close_button->set_highlighted(false);
}

void BaseMenu::set_visible(bool value)
{
    if (value == visible)
        return;
    if (!animated)
    {
        visible = value;
        unhighlight_close_button();
        return;
    }
    if (sliding)
        return;
    // Set before start_slide, which without an animation manager finishes inside the call; set
    // afterwards, the flag would stay on and block later requests.
    sliding = true;
    // Made on the first slide that needs it and then reused, so the callback is added once.
    // Scaling runs through the animation manager and needs no tween.
    if (slide_tween == nullptr && slide_direction != Slide_Scale)
    {
        slide_tween = new Orvane::AnimLinearMoveTo();
        slide_tween->add_callback(CloseCallback(this, &BaseMenu::on_slide_finished));
    }
    visible = value;
    if (!value)
        unhighlight_close_button();
    start_slide(value);
}

void BaseMenu::start_slide(bool showing)
{
    const CloseCallback finished(this, &BaseMenu::on_slide_finished);
    if (slide_direction == Slide_Scale)
    {
        set_scale(showing ? 0.0f : 1.0f);
        const Orvane::Vector2<float> target = showing ? Orvane::Vector2<float>(1.0f, 1.0f)
                                                      : Orvane::Vector2<float>(0.0f, 0.0f);
        if (Orvane::AnimationManager::instance)
            Orvane::AnimationManager::instance->start_scale_to(this, target, slide_time, false, false, &finished);
        else
            on_slide_finished(this);
        return;
    }

    const float w = get_width();
    const float h = get_height();
    const Orvane::Vector2<float> screen = back_buffer_size();
    // A direction replaces one coordinate and keeps the other. For a 400 by 300 window on a 1280
    // by 720 screen the outside place is x 1300 on the right, x -420 on the left, y 1040 at the
    // bottom and y -1020 at the top.
    Orvane::Vector2<float> edge = position;
    switch (slide_direction)
    {
    case Slide_Right:
        edge.x = screen.x + EDGE_MARGIN;
        break;
    case Slide_Bottom:
        edge.y = h + screen.y + EDGE_MARGIN;
        break;
    case Slide_Top:
        edge.y = -(h + screen.y);
        break;
    default:
        edge.x = -(w + EDGE_MARGIN);
        break;
    }
    if (Orvane::AnimationManager::instance == nullptr)
    {
        // Nothing would move the window: it is at once where the slide would end.
        position = showing ? home_position : edge;
        on_slide_finished(this);
        return;
    }
    if (showing)
    {
        // The tween is given only a target, so the window is put outside the edge first.
        position = edge;
        slide_tween->start(this, home_position, slide_time);
    }
    else
    {
        slide_tween->start(this, edge, slide_time);
    }
}

void BaseMenu::draw()
{
    // A slide moves the window alone and the button returns to its offset when the slide ends, so
    // drawing it earlier would show it detached.
    if (visible && close_button != nullptr && !sliding)
        close_button->draw();
}

bool BaseMenu::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

bool BaseMenu::contains(float x, float y) const
{
    if (!visible)
        return false;
    return get_bounds().contains(Orvane::Vector2<float>(x, y));
}

void BaseMenu::setup()
{
}

void BaseMenu::set_depth(float value)
{
    depth = value;
    // A smaller depth lies nearer the viewer, so the button stays in front of its window. A button
    // added later gets its depth at the next call.
    if (close_button != nullptr)
        close_button->set_button_depth(value - CLOSE_BUTTON_IN_FRONT);
}

void BaseMenu::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    // Ending the drag here keeps a window hidden in mid-drag from following the pointer once it is
    // shown again.
    if (!visible)
    {
        dragging = false;
        return;
    }
    if (!sliding)
    {
        // Adopts a place reached by dragging as the one later slides return to. This is skipped
        // while hidden or sliding, when the position may be off the screen. The delta is added
        // further down, so a drag step is picked up by the next move.
        if (position.x != home_position.x || position.y != home_position.y)
            home_position = position;
        if (close_button != nullptr)
            close_button->set_highlighted(close_button->contains(at));
    }
    if (draggable && dragging)
    {
        position += delta;
        if (close_button != nullptr)
            close_button->position += delta;
        on_moved(delta);
    }
}

void BaseMenu::on_mouse_down(const Orvane::Vector2<float>& at)
{
    // The hook is not told which button went down, so the state is read from the mouse.
    const bool left_down = Orvane::Mouse::instance && Orvane::Mouse::instance->is_button_down(Orvane::Mouse::BUTTON_LEFT);
    if (visible && left_down && !dragging && draggable && in_drag_area(at))
        dragging = true;
}

void BaseMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const bool left_released =
        Orvane::Mouse::instance && Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT];
    if (!visible || !left_released)
        return;
    dragging = false;
    if (close_button != nullptr && close_button->contains(at))
        close();
}

void BaseMenu::on_mouse_away()
{
    unhighlight_close_button();
}

void BaseMenu::on_press_elsewhere()
{
    dragging = false;
}

bool BaseMenu::on_key_input()
{
    return false;
}

bool BaseMenu::on_pad_button_pressed(Orvane::GamePad* pad)
{
    (void)pad;
    return false;
}

bool BaseMenu::holds_pad_focus(Orvane::GamePad* pad)
{
    (void)pad;
    return false;
}

bool BaseMenu::on_pad_update(Orvane::GamePad* pad)
{
    (void)pad;
    return false;
}

void BaseMenu::show(bool value, bool animate)
{
    if (value == visible)
        return;
    if (animate)
    {
        set_visible(value);
        return;
    }
    visible = value;
    if (!value)
        unhighlight_close_button();
}

void BaseMenu::set_home_position(const Orvane::Vector2<float>& at)
{
    home_position = at;
    position = at;
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}

void BaseMenu::on_order_changed()
{
}

void BaseMenu::add_close_listener(const CloseCallback& callback)
{
    close_listeners.push_back(callback);
}

void BaseMenu::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
}

bool BaseMenu::in_drag_area(const Orvane::Vector2<float>& at)
{
    // The whole window is the handle by default, and a hidden one offers none because contains
    // refuses it.
    return contains(at);
}

void BaseMenu::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    if (close_button != nullptr)
        close_button->position = position + close_button_offset;
}

void BaseMenu::close()
{
    // For an animated menu this only starts the slide out, so listeners run before the window has
    // left the screen.
    set_visible(false);
    // By index and with a copy: a listener may add listeners, which can move the vector's storage.
    for (size_t i = 0; i < close_listeners.size(); ++i)
    {
        const CloseCallback listener = close_listeners[i];
        listener(this);
    }
}

void BaseMenu::add_close_button(const std::string& sheet, const std::string& image, const std::string& image_over,
                                const Orvane::Vector2<float>& offset)
{
    // A second call would overwrite the pointer to the first button without releasing it.
    has_close_button = true;
    if (Profile::instance && Profile::instance->gamepad_mode)
    {
        auto* pad_button = new ImageButtonGamePadButton();
        pad_button->bind_button(Orvane::PadButton_B, false);
        close_button = pad_button;
    }
    else
    {
        close_button = new ImageButton(sheet, image, image_over);
        close_button->set_scale(CLOSE_BUTTON_SCALE);
    }
    close_button_offset = offset;
    close_button->set_button_position(position + offset);
}

void BaseMenu::on_slide_finished(Orvane::Object2d* target)
{
    (void)target;
    sliding = false;
    // The slide changed the position without calling on_moved, so the close button still has to
    // catch up with the window.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
}
} // namespace Murkhollow
