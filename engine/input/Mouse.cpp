/*
 * Turns the pump's pointer, button and wheel reports into per-frame state, click detection and
 * listener calls. The setters write only to incoming; update copies it into current, keeps the old
 * one as previous and derives moves, presses and releases from the differences. Each button has a
 * timer that a release starts and a following press checks, which is how double clicks are found.
 * The static queries read what the last update left.
 */
#include "engine/input/Mouse.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/MouseListener.h"

#include <algorithm>

namespace Orvane
{
Mouse* Mouse::instance = nullptr;

Mouse::Mouse()
{
    if (instance)
        log_message(LogLevel_Warning, "An instance of Mouse class already exists");
    // The newest mouse takes the pointer; the destructor clears it only while it is still its own.
    instance = this;
    log_message(LogLevel_Heading, "Mouse Initiated");
}

Mouse::~Mouse()
{
    if (instance == this)
        instance = nullptr;
}

void Mouse::clear_state(MouseState& record)
{
    std::fill(std::begin(record.buttons), std::end(record.buttons), BUTTON_UP);
    record.wheel = 0.0f;
    record.position = Vector2<float>(0.0f, 0.0f);
}

// SDL numbers left 1, middle 2 and right 3. Other numbers, such as the side buttons 4 and 5, act
// as left.
int Mouse::button_index(int sdl_button)
{
    if (sdl_button == 3)
        return BUTTON_RIGHT;
    if (sdl_button == 2)
        return BUTTON_MIDDLE;
    return BUTTON_LEFT;
}

void Mouse::set_position(float x, float y)
{
    incoming.position = Vector2<float>(x, y);
}

void Mouse::set_button(int sdl_button, bool down)
{
    incoming.buttons[button_index(sdl_button)] = down ? BUTTON_DOWN : BUTTON_UP;
}

void Mouse::add_wheel(float x, float y)
{
    (void)x;
    // Only the sign of y counts: a report of 3 adds one WHEEL_STEP. The wheel is a running total
    // that update does not clear, so a frame's movement is the difference between two snapshots.
    if (y > 0.0f)
        incoming.wheel += WHEEL_STEP;
    else if (y < 0.0f)
        incoming.wheel -= WHEEL_STEP;
}

bool Mouse::is_button_down(int button) const
{
    return button >= 0 && button < BUTTON_COUNT && current.buttons[button] == BUTTON_DOWN;
}

void Mouse::update()
{
    std::fill(std::begin(double_clicked), std::end(double_clicked), false);
    std::fill(std::begin(released_now), std::end(released_now), false);
    std::fill(std::begin(pressed_now), std::end(pressed_now), false);

    previous = current;
    current = incoming;

    bool moved = false;
    if (current.position.x != last_position.x || current.position.y != last_position.y)
    {
        last_position = current.position;
        moved = true;
    }
    else
    {
        // A turned wheel with a still pointer is also told as a move; update makes no separate
        // wheel call.
        moved = current.wheel != previous.wheel;
    }
    // Worked out every frame, moved or not, because the viewport can change under a still pointer.
    virtual_position = to_virtual(last_position);

    bool released = false;
    for (int button = 0; button < BUTTON_COUNT; button++)
    {
        if (previous.buttons[button] == BUTTON_DOWN && current.buttons[button] == BUTTON_UP)
        {
            released_now[button] = true;
            released = true;
            // The double-click window opens at the release, not the press, and every release opens
            // it afresh.
            double_click_timers[button] = DOUBLE_CLICK_MS;
        }
    }

    // The animation manager runs after input in a frame, so this is the previous frame's time: the release
    // frame's own time is charged against the double-click window too.
    float elapsed = AnimationManager::instance ? AnimationManager::instance->elapsed_ms : 0.0f;
    bool pressed = false;
    bool double_click = false;
    for (int button = 0; button < BUTTON_COUNT; button++)
    {
        // Charged before the test below: with 16 ms frames the release frame leaves
        // DOUBLE_CLICK_MS - 16, and a press three frames later is tested at DOUBLE_CLICK_MS - 64.
        if (double_click_timers[button] > 0.0f)
            double_click_timers[button] -= elapsed;
        if (previous.buttons[button] == BUTTON_UP && current.buttons[button] == BUTTON_DOWN)
        {
            if (double_click_timers[button] > 0.0f)
            {
                double_click_timers[button] = 0.0f;
                double_clicked[button] = true;
                double_click = true;
            }
            pressed_now[button] = true;
            pressed = true;
        }
    }

    dispatching = true;
    if (moved || pressed || released || double_click)
    {
        for (MouseListener* listener : listeners)
        {
            if (listener->input_paused)
                continue;
            if (moved)
                listener->on_mouse_moved();
            if (pressed)
                listener->on_mouse_pressed();
            if (released)
                listener->on_mouse_released();
            if (double_click)
                listener->on_mouse_double_clicked();
        }
    }
    dispatching = false;

    // Removes come before adds, so a listener taken off and put back during the walk ends up
    // listed once.
    for (MouseListener* listener : pending_removes)
    {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end())
            listeners.erase(found);
    }
    pending_removes.clear();
    for (MouseListener* listener : pending_adds)
        listeners.push_back(listener);
    pending_adds.clear();
}

Vector2<float> Mouse::to_virtual(const Vector2<float>& window_position) const
{
    Gfx* gfx = Gfx::instance;
    if (!gfx || !gfx->use_virtual_resolution)
        return window_position;
    // Until the first frame sets a viewport there is no area to scale into; window pixels beat infinities.
    Viewport view = gfx->get_viewport();
    if (view.width <= 0 || view.height <= 0)
        return window_position;
    // The distance from the viewport's corner, scaled: with view.x 160, width 960 and a virtual
    // width of 1920, window x 640 gives 480 * 1920 / 960 = 960. Points beside the viewport fall
    // outside the virtual area: window x 100 gives -120.
    return Vector2<float>((window_position.x - static_cast<float>(view.x)) * static_cast<float>(gfx->virtual_width) /
                              static_cast<float>(view.width),
                          (window_position.y - static_cast<float>(view.y)) * static_cast<float>(gfx->virtual_height) /
                              static_cast<float>(view.height));
}

void Mouse::reset()
{
    // The pointer stays where it is: a new screen draws its cursor there, and takes a click made without a move,
    // instead of seeing the pointer at the window's corner until it moves.
    const Vector2<float> kept = incoming.position;
    clear_state(incoming);
    clear_state(previous);
    clear_state(current);
    incoming.position = previous.position = current.position = kept;
}

void Mouse::add_listener(MouseListener* listener)
{
    if (dispatching)
        pending_adds.push_back(listener);
    else
        listeners.push_back(listener);
}

void Mouse::remove_listener(MouseListener* listener)
{
    // Outside a walk every entry of the listener goes; a request made during one drops a single
    // entry.
    if (dispatching)
        pending_removes.push_back(listener);
    else
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

bool Mouse::left_pressed_this_frame()
{
    return instance != nullptr && instance->pressed_now[BUTTON_LEFT];
}

bool Mouse::left_released_this_frame()
{
    return instance != nullptr && instance->released_now[BUTTON_LEFT];
}

float Mouse::wheel_moved_this_frame()
{
    // A multiple of WHEEL_STEP: two upward reports in one frame give 2 * WHEEL_STEP, and one up
    // with one down cancel to 0.
    return instance != nullptr ? instance->current.wheel - instance->previous.wheel : 0.0f;
}
} // namespace Orvane
