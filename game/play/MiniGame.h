#pragma once
#include "engine/core/Reference.h"

namespace Murkhollow
{
// A game inside the game, played on the in-game screen while it is in its mini-game state: only active mini-games
// are updated and drawn. The screen owns them and releases them when the run is left.
class MiniGame : public Orvane::Reference
{
public:
    MiniGame() = default;
    ~MiniGame() override = default;
    MiniGame(const MiniGame&) = delete;
    MiniGame& operator=(const MiniGame&) = delete;

    virtual void set_active(bool value) { active = value; }
    bool is_active() const { return active; }
    virtual void update(float& elapsed_ms) = 0;
    virtual void draw() = 0;

protected:
    bool active = false;
};
} // namespace Murkhollow
