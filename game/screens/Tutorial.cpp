#include "game/screens/Tutorial.h"
#include "game/play/GameScreen.h"

namespace Murkhollow
{
Tutorial::Tutorial(const Orvane::Vector2<float>& screen_size, float depth_value) : Cutscene(screen_size, depth_value)
{
    name = "Tutorial";
}

void Tutorial::finish()
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_state(GameScreen_Playing);
    release();
}
} // namespace Murkhollow
