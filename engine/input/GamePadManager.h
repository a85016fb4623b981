#pragma once
#include <vector>

namespace Orvane
{
class GamePad;
class GamePadListener;

// Holds up to four pads, advances the connected ones once per frame and tells the listeners what happened.
// Owns its pads (the event pump adds and removes them, see GamePad_SDL); listeners are not owned.
// Created and owned by Input; reached through GamePadManager::instance.
class GamePadManager
{
public:
    static GamePadManager* instance;

    static constexpr int MAX_PADS = 4;
    // After a reset (focus change, screen switch) the pads are ignored this long, so the button that switched
    // screens does not act again on the new one.
    static constexpr float RESET_COOLDOWN_MS = 300.0f;

    GamePadManager();
    virtual ~GamePadManager();

    // Takes ownership.
    void add_pad(GamePad* pad);
    // Deletes the pad and takes it out of the list; the other pads keep their slots.
    void remove_pad(GamePad* pad);
    // The lowest slot that no connected pad holds; false when all four are taken.
    bool next_free_slot(int& slot) const;
    int connected_count() const;
    // The first pad in that slot, or nullptr.
    GamePad* find_pad(int slot) const;
    const std::vector<GamePad*>& get_pads() const { return pads; }

    // Adding or removing a listener during the walk ends the listener calls for the rest of the frame.
    void add_listener(GamePadListener* listener);
    void remove_listener(GamePadListener* listener);
    const std::vector<GamePadListener*>& get_listeners() const { return listeners; }

    // Once per frame, from Input::update; pad timing runs on AnimationManager::elapsed_ms (the previous frame's).
    void update();
    // Every pad back to released and rumble off, then RESET_COOLDOWN_MS of silence.
    void reset();

    float get_cooldown() const { return cooldown; }

private:
    std::vector<GamePad*> pads;
    std::vector<GamePadListener*> listeners;
    bool listeners_changed = false;
    float cooldown = 0.0f;
};
} // namespace Orvane
