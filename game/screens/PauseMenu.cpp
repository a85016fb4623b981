#include "game/screens/PauseMenu.h"

namespace Murkhollow
{
PauseMenu* PauseMenu::instance = nullptr;

PauseMenu::PauseMenu(const Orvane::Vector2<float>& centre) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = centre;
    instance = this;
}

PauseMenu::~PauseMenu()
{
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
