#pragma once
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace Orvane
{
class KeyboardListener;

// Keeps every key's up/down state in three snapshots: what the event pump reported so far (incoming), this frame
// and the previous frame, and tells its listeners once per frame. Created and owned by Input; reached through
// Keyboard::instance. Listeners are not owned.
//
// The event pump collects one pump's key events and hands them over with keys_down, then keys_up, so a key pressed
// and released within one pump ends up up and is never seen pressed.
class Keyboard
{
public:
    static Keyboard* instance;

    // Key states as stored in the records.
    static constexpr int KEY_DOWN = 0;
    static constexpr int KEY_UP = 1;

    struct KeyState
    {
        int held_count = 0;        // number of keys down
        int state[KEY_CODE_COUNT]; // KEY_DOWN or KEY_UP by key number
    };

    Keyboard();
    virtual ~Keyboard();

    // From the event pump. A repeated down for a key already down changes nothing; codes outside
    // 0..KEY_CODE_COUNT-1 are ignored.
    void keys_down(const std::vector<int>& codes);
    void keys_up(const std::vector<int>& codes);

    // Once per frame, from Input::update.
    void update();
    // Every key up in all three snapshots (focus change, screen switch); listeners are not told.
    void reset();

    // A window that acted on a key press takes the keys that went down in this frame: until each is released,
    // nothing else sees it pressed or held, so one press never does two things. Released keys stay untaken.
    void take_just_pressed_keys();
    bool is_taken(int key) const { return is_valid(key) && taken[key]; }

    // Out-of-range keys are never down; a taken key is neither just pressed nor down.
    bool is_key_just_pressed(int key) const;
    bool is_key_just_released(int key) const;
    bool is_key_down(int key) const;
    // Keys down in this frame, ascending.
    const std::vector<int>& get_held_keys() const { return held_keys; }
    int get_held_count() const { return current.held_count; }

    // The characters typed in this frame, for the console's text entry: digits, letters (capitals with Shift)
    // and a blank for Space, in ascending key order.
    std::string get_typed_characters() const;

    // Display name for key-binding menus; "?" for keys without one.
    static std::string key_name(int key);

    // Ignored when already listed. Changes made while the listeners are being told wait until the walk ends.
    void add_listener(KeyboardListener* listener);
    void remove_listener(KeyboardListener* listener);
    const std::vector<KeyboardListener*>& get_listeners() const { return listeners; }

    const KeyState& get_incoming() const { return incoming; }
    const KeyState& get_current() const { return current; }
    const KeyState& get_previous() const { return previous; }

private:
    static void clear_state(KeyState& record);
    static bool is_valid(int key) { return key >= 0 && key < KEY_CODE_COUNT; }
    void tell_listeners(bool pressed, bool released);
    void toggle_console_on_release(bool released);

    KeyState incoming;
    KeyState previous;
    KeyState current;
    std::vector<int> held_keys;
    bool taken[KEY_CODE_COUNT] = {};
    std::vector<KeyboardListener*> listeners;
    std::vector<KeyboardListener*> pending_adds;
    std::vector<KeyboardListener*> pending_removes;
    bool dispatching = false;
};
} // namespace Orvane
