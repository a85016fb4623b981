#include "game/play/MiniGame_Snake.h"

namespace Murkhollow
{
MiniGame_Snake::MiniGame_Snake()
{
    name = "MiniGame_Snake";
}

void MiniGame_Snake::set_active(bool value)
{
    if (value && !active)
        played_ms = 0.0f;
    MiniGame::set_active(value);
}

void MiniGame_Snake::update(float& elapsed_ms)
{
    if (active)
        played_ms += elapsed_ms;
}

void MiniGame_Snake::draw()
{
}
} // namespace Murkhollow
