#pragma once
#include "game/play/MiniGame.h"

namespace Murkhollow
{
// The hidden snake game of the pause menu. So far it only keeps its clock while active; the board, the snake and
// its input come with the mini-game itself.
class MiniGame_Snake : public MiniGame
{
public:
    MiniGame_Snake();

    void set_active(bool value) override;
    void update(float& elapsed_ms) override;
    void draw() override;

    float played_ms = 0.0f; // since it was last activated
};
} // namespace Murkhollow
