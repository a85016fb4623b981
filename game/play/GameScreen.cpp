#include "game/play/GameScreen.h"

namespace Murkhollow
{
GameScreen* GameScreen::instance = nullptr;

GameScreen::GameScreen() : Orvane::Screen("GameScreen")
{
}

GameScreen::~GameScreen()
{
    if (instance == this)
        instance = nullptr;
}

bool GameScreen::enter()
{
    instance = this;
    return Orvane::Screen::enter();
}

void GameScreen::shutdown()
{
    Orvane::Screen::shutdown();
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
