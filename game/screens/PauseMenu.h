#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

namespace Murkhollow
{
// The window shown over a floor while the game is paused. So far only its place among the menus: one exists while
// the in-game screen is entered, reached through PauseMenu::instance, and the menu manager reads whether it is
// shown and its depth. Its frame, buttons and options panel come with the front-end screens.
class PauseMenu : public BaseMenu
{
public:
    static PauseMenu* instance;

    explicit PauseMenu(const Orvane::Vector2<float>& centre);
    ~PauseMenu() override;
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;
};
} // namespace Murkhollow
