/*
 * Turns batches of key codes into per-frame key state and tells the keyboard listeners about it.
 * keys_down and keys_up change just the incoming record; update moves current to previous and
 * copies incoming to current, and the press and release queries compare those two, so a key event
 * between updates does not change an answer. A separate taken flag per key hides a press that a
 * window has already used. While the console is open it is served instead of the listeners.
 */
#include "engine/input/Keyboard.h"
#include "engine/core/LogManager.h"
#include "engine/core/ovConsole.h"
#include "engine/input/KeyboardListener.h"

#include <algorithm>

namespace Orvane
{
Keyboard* Keyboard::instance = nullptr;

Keyboard::Keyboard()
{
    if (instance)
        log_message(LogLevel_Warning, "An instance of Keyboard class already exists");
    instance = this;
    clear_state(incoming);
    clear_state(previous);
    clear_state(current);
    log_message(LogLevel_Heading, "Keyboard Initiated");
}

Keyboard::~Keyboard()
{
    if (instance == this)
        instance = nullptr;
}

// KEY_DOWN is 0, so a zero-filled record would read as every key held; the array has to be filled
// with KEY_UP.
void Keyboard::clear_state(KeyState& record)
{
    record.held_count = 0;
    std::fill(std::begin(record.state), std::end(record.state), KEY_UP);
}

void Keyboard::keys_down(const std::vector<int>& codes)
{
    for (int code : codes)
    {
        if (!is_valid(code))
            continue;
        // held_count moves only when the state changes: two downs for one key count 1, and a later
        // up brings it back to 0.
        if (incoming.state[code] == KEY_UP)
            incoming.held_count++;
        incoming.state[code] = KEY_DOWN;
    }
}

void Keyboard::keys_up(const std::vector<int>& codes)
{
    for (int code : codes)
    {
        if (!is_valid(code))
            continue;
        if (incoming.state[code] == KEY_DOWN)
            incoming.held_count--;
        incoming.state[code] = KEY_UP;
    }
}

void Keyboard::update()
{
    // previous must be saved before current is overwritten, or both would be equal and no press or
    // release would be found. incoming is not cleared: a held key stays down without further
    // events.
    previous = current;
    current = incoming;

    held_keys.clear();
    for (int key = 0; key < KEY_CODE_COUNT; key++)
    {
        // Going up ends a key's taken mark, so its next press is seen again.
        if (current.state[key] == KEY_DOWN)
            held_keys.push_back(key);
        else
            taken[key] = false;
    }

    // Listeners learn only that the count of held keys changed; they ask which keys themselves.
    bool pressed = current.held_count > previous.held_count;
    // From 1 held key to 2 is a press, from 2 to 1 a release; equal counts are neither, so the two
    // flags are never both set.
    bool released = current.held_count < previous.held_count;

    dispatching = true;
    tell_listeners(pressed, released);
    dispatching = false;

    for (KeyboardListener* listener : pending_removes)
    {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end())
            listeners.erase(found);
    }
    pending_removes.clear();
    for (KeyboardListener* listener : pending_adds)
        listeners.push_back(listener);
    pending_adds.clear();

    // Last, so the release that toggles the console is itself still handled under the console's
    // old state.
    toggle_console_on_release(released);
}

void Keyboard::tell_listeners(bool pressed, bool released)
{
    // While the console is open it takes the keys; is_key_just_pressed still works for everyone else.
    ovConsole* console = ovConsole::instance;
    if (console && console->is_open())
    {
        if (current.held_count > 0)
            console->process_keys();
        console->scroll_keys();
        return;
    }
    for (KeyboardListener* listener : listeners)
    {
        if (listener->input_paused)
            continue;
        // A fresh press gives on_key_pressed and on_key_down in the same frame; a release gives
        // on_key_down as well while other keys stay held.
        if (pressed)
            listener->on_key_pressed();
        if (released)
            listener->on_key_released();
        if (current.held_count > 0)
            listener->on_key_down();
    }
}

void Keyboard::toggle_console_on_release(bool released)
{
    // On the release, not the press: the key that opens the console must not reach it as typed text.
    ovConsole* console = ovConsole::instance;
    if (!released || !console || console->is_disabled())
        return;
    if (is_key_just_released(KeyCode_Backslash) || is_key_just_released(KeyCode_Backquote))
        console->set_open(!console->is_open());
}

// Clearing all three leaves no difference for the next update to report as a release. A key still
// physically held reads as up until the pump reports it down again, which a key repeat also does.
void Keyboard::reset()
{
    clear_state(incoming);
    clear_state(previous);
    clear_state(current);
    held_keys.clear();
    std::fill(std::begin(taken), std::end(taken), false);
}

void Keyboard::take_just_pressed_keys()
{
    for (int key : held_keys)
    {
        if (previous.state[key] != KEY_DOWN)
            taken[key] = true;
    }
}

bool Keyboard::is_key_just_pressed(int key) const
{
    return is_valid(key) && !taken[key] && current.state[key] == KEY_DOWN && previous.state[key] != KEY_DOWN;
}

bool Keyboard::is_key_just_released(int key) const
{
    // The taken mark plays no part here: update has already dropped it when the key went up.
    return is_valid(key) && current.state[key] != KEY_DOWN && previous.state[key] == KEY_DOWN;
}

bool Keyboard::is_key_down(int key) const
{
    return is_valid(key) && !taken[key] && current.state[key] == KEY_DOWN;
}

std::string Keyboard::get_typed_characters() const
{
    std::string typed;
    bool shift = is_key_down(KeyCode_LeftShift) || is_key_down(KeyCode_RightShift);
    // The codes of digits and letters equal their characters, letters as capitals. Without Shift
    // 32 is added to a letter: 65 (A) becomes 97 (a). Digits come out the same with or without
    // Shift.
    for (int key = KeyCode_D0; key <= KeyCode_Z; key++)
    {
        if (!is_key_just_pressed(key))
            continue;
        if (key > 64 && !shift)
            typed += static_cast<char>(key + 32);
        else
            typed += static_cast<char>(key);
    }
    if (is_key_just_pressed(KeyCode_Space))
        typed += ' ';
    return typed;
}

std::string Keyboard::key_name(int key)
{
    struct KeyName
    {
        int key;
        const char* name;
    };
    static const KeyName NAMES[] = {
        {8, "Back"},
        {9, "Tab"},
        {13, "Enter"},
        {19, "Pause"},
        {20, "CapsLock"},
        {27, "Escape"},
        {32, "Space"},
        {33, "Page Up"},
        {34, "Page Down"},
        {35, "End"},
        {36, "Home"},
        {37, "Left"},
        {38, "Up"},
        {39, "Right"},
        {40, "Down"},
        {41, "Select"},
        {42, "Print"},
        {44, "PrintScreen"},
        {45, "Insert"},
        {46, "Delete"},
        {47, "Help"},
        {91, "Left Windows"},
        {92, "Right Windows"},
        {95, "Sleep"},
        {106, "*"},
        {107, "+"},
        {108, "|"},
        {109, "-"},
        {110, ","},
        {111, "/"},
        {144, "NumLock"},
        {145, "ScrollLock"},
        {160, "L Shift"},
        {161, "R Shift"},
        {162, "L Control"},
        {163, "R Control"},
        {164, "L Alt"},
        {165, "R Alt"},
        {187, "+"},
        {188, ","},
        {189, "-"},
        {190, "."},
        {191, "?"},
        {192, "~"},
        {219, "["},
        {221, "]"},
        {226, "\\"},
        {255, "("},
        {256, ")"},
        {257, "*"},
        {258, "/"},
        {259, "*"},
        {260, "="},
        {261, ":"},
        {262, "<"},
        {263, ">"},
        {264, "="},
        {265, "/"},
    };
    if ((key >= KeyCode_D0 && key <= KeyCode_D9) || (key >= KeyCode_A && key <= KeyCode_Z))
        return std::string(1, static_cast<char>(key));
    // The offset from the first code gives the number: KeyCode_NumPad0 + 7 is "Numpad 7", while
    // KeyCode_F1 + 11 is "F12" because function keys count from 1.
    if (key >= KeyCode_NumPad0 && key <= KeyCode_NumPad9)
        return "Numpad " + std::to_string(key - KeyCode_NumPad0);
    if (key >= KeyCode_F1 && key <= KeyCode_F24)
        return "F" + std::to_string(key - KeyCode_F1 + 1);
    // Different codes may share a label, as 106 and 257 both read "*", so a name cannot be turned
    // back into a key.
    for (const KeyName& entry : NAMES)
    {
        if (entry.key == key)
            return entry.name;
    }
    return "?";
}

void Keyboard::add_listener(KeyboardListener* listener)
{
    if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
        return;
    if (dispatching)
        pending_adds.push_back(listener);
    else
        listeners.push_back(listener);
}

void Keyboard::remove_listener(KeyboardListener* listener)
{
    if (dispatching)
        pending_removes.push_back(listener);
    else
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}
} // namespace Orvane
