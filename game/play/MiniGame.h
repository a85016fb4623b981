#pragma once
#include "engine/core/Sprite.h"

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
// A full-screen game inside the game, played on the in-game screen while it is in its mini-game state: only active
// mini-games are updated and drawn, above everything, and the screen hands them its keyboard and pad input. The
// base is a dark veil the size of the back buffer that does nothing. The screen owns its mini-games and releases
// them when the run is left.
class MiniGame : public Orvane::Sprite
{
public:
    MiniGame();
    ~MiniGame() override = default;
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    virtual void update(float& elapsed_ms);
    // Stores the flag and sizes the mini-game to the back buffer.
    virtual void set_active(bool value);
    bool is_active() const { return active; }
    // Every frame of the mini-game state: the keyboard's keys, each pad, and a pad's button events.
    virtual void on_key_input() {}
    virtual void on_pad_input(Orvane::GamePad*) {}
    virtual void on_pad_back(Orvane::GamePad*) {}

protected:
    bool active = false;
};
} // namespace Murkhollow
