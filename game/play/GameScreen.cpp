#include "game/play/GameScreen.h"

#include "engine/graphics/Camera2d.h"

namespace Murkhollow
{
GameScreen* GameScreen::instance = nullptr;

GameScreen::GameScreen() : Orvane::Screen("GameScreen")
{
}

GameScreen::~GameScreen()
{
    if (camera != nullptr)
        camera->release();
    camera = nullptr;
    if (instance == this)
        instance = nullptr;
}

bool GameScreen::enter()
{
    instance = this;
    if (camera == nullptr)
        camera = new Orvane::Camera2d();
    return Orvane::Screen::enter();
}

void GameScreen::shutdown()
{
    Orvane::Screen::shutdown();
    if (camera != nullptr)
        camera->release();
    camera = nullptr;
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
