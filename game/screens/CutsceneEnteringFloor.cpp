#include "game/screens/CutsceneEnteringFloor.h"
#include "game/play/GameScreen.h"

namespace Murkhollow
{
CutsceneEnteringFloor::CutsceneEnteringFloor(const Orvane::Vector2<float>& screen_size, float depth_value)
    : Cutscene(screen_size, depth_value)
{
    name = "CutsceneEnteringFloor";
}

void CutsceneEnteringFloor::show_message(const std::string& text, float duration_ms)
{
    message = text;
    time_left_ms = duration_ms;
    current_page = 0;
    set_visible(true);
    set_enabled(true);
}

void CutsceneEnteringFloor::update(float& elapsed_ms)
{
    if (time_left_ms <= 0.0f)
        return;
    time_left_ms -= elapsed_ms;
    if (time_left_ms <= 0.0f)
        finish();
}

void CutsceneEnteringFloor::finish()
{
    time_left_ms = 0.0f;
    set_enabled(false);
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_state(GameScreen_Playing);
}
} // namespace Murkhollow
