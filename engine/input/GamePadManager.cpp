/*
 * Runs the pad pass of each frame: every connected pad is advanced, its button and stick changes
 * are boiled down to two flags, and the listeners are called according to them. The
 * listeners_changed flag links the methods that edit the list or reset the pads with the walk in
 * update, which ends its listener calls once the flag is set. A reset also starts a cooldown that
 * suspends the whole pass.
 */
#include "engine/input/GamePadManager.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadListener.h"

#include <algorithm>

namespace Orvane
{
GamePadManager* GamePadManager::instance = nullptr;

GamePadManager::GamePadManager()
{
    instance = this;
    log_message(LogLevel_Heading, "GamePad Manager Initiated");
}

GamePadManager::~GamePadManager()
{
    for (GamePad* pad : pads)
        delete pad;
    pads.clear();
    if (instance == this)
        instance = nullptr;
}

void GamePadManager::add_pad(GamePad* pad)
{
    pads.push_back(pad);
}

void GamePadManager::remove_pad(GamePad* pad)
{
    auto found = std::find(pads.begin(), pads.end(), pad);
    // A pad that is not in the list is not deleted either.
    if (found == pads.end())
        return;
    pads.erase(found);
    delete pad;
}

bool GamePadManager::next_free_slot(int& slot) const
{
    // The lowest slot no connected pad holds: after the first of two pads leaves, the next controller takes
    // slot 0 again instead of doubling up on slot 1.
    for (int candidate = 0; candidate < MAX_PADS; candidate++)
    {
        bool taken = std::any_of(pads.begin(), pads.end(),
                                 [candidate](GamePad* pad) { return pad->is_connected() && pad->slot == candidate; });
        if (!taken)
        {
            slot = candidate;
            return true;
        }
    }
    return false;
}

int GamePadManager::connected_count() const
{
    return static_cast<int>(std::count_if(pads.begin(), pads.end(), [](GamePad* pad) { return pad->is_connected(); }));
}

GamePad* GamePadManager::find_pad(int slot) const
{
    for (GamePad* pad : pads)
    {
        // Connection is not checked here, unlike in next_free_slot.
        if (pad->slot == slot)
            return pad;
    }
    return nullptr;
}

void GamePadManager::add_listener(GamePadListener* listener)
{
    listeners_changed = true;
    // A listener that was paused before it registered starts unpaused.
    listener->input_paused = false;
    listeners.push_back(listener);
}

void GamePadManager::remove_listener(GamePadListener* listener)
{
    listeners_changed = true;
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

void GamePadManager::update()
{
    // Changes made between two updates do not matter; only one made during this pass may stop the
    // walk.
    listeners_changed = false;
    float elapsed = AnimationManager::instance ? AnimationManager::instance->elapsed_ms : 0.0f;
    // Pads are not advanced during the cooldown, so device events only gather in their incoming
    // state. At 16 ms a frame, 300 ms skips 19 updates (the 19th leaves -4) and the 20th runs.
    if (cooldown > 0.0f)
    {
        cooldown -= elapsed;
        return;
    }

    for (GamePad* pad : pads)
    {
        if (!pad->is_connected())
            continue;
        // Must come before the comparison below, since it is what shifts an event-fed pad to the
        // new frame.
        pad->update(elapsed);

        bool went_down = false;
        bool went_up = false;
        for (int button = 0; button < PAD_BUTTON_COUNT; button++)
        {
            // These read the raw records, so a taken button still triggers the callbacks while the
            // pad's own queries deny it.
            went_down = went_down || (pad->buttons[button] && !pad->previous_buttons[button]);
            went_up = went_up || (!pad->buttons[button] && pad->previous_buttons[button]);
        }
        if (!went_up)
        {
            for (int direction : {StickDirection_Left, StickDirection_Right, StickDirection_Up, StickDirection_Down})
                went_up = went_up || pad->is_left_stick_pushed(direction);
            for (int direction : {StickDirection_Left, StickDirection_Right, StickDirection_Up, StickDirection_Down})
                went_up = went_up || pad->is_right_stick_pushed(direction);
        }

        // The list may change under a callback (the listener vector is edited in place); walk by index and stop
        // at the first change, as the menus that register and leave here expect.
        for (size_t i = 0; i < listeners.size() && !listeners_changed; i++)
        {
            GamePadListener* listener = listeners[i];
            if (listener->input_paused)
                continue;
            listener->on_pad_update(pad);
            // With both flags set, the listener gets on_button_released first, then
            // on_button_pressed. After a list change the remaining pads are still advanced, but
            // their listener calls are skipped.
            if (!listeners_changed && went_down)
                listener->on_button_released(pad);
            if (!listeners_changed && went_up)
                listener->on_button_pressed(pad);
        }
    }
}

void GamePadManager::reset()
{
    // If a callback resets the pads, this ends the walk, so no further listener is called with the
    // cleared state. The cooldown counts from the next update.
    listeners_changed = true;
    for (GamePad* pad : pads)
        pad->reset();
    cooldown = RESET_COOLDOWN_MS;
}
} // namespace Orvane
