#pragma once
#include "game/screens/Cutscene.h"

#include <string>

namespace Murkhollow
{
// The banner shown over a floor the hero enters for the first time: one sentence for a while, then the in-game
// screen goes back to playing. The in-game screen makes one for its run and holds it while the banner is off.
class CutsceneEnteringFloor : public Cutscene
{
public:
    CutsceneEnteringFloor(const Orvane::Vector2<float>& screen_size, float depth_value);

    // Shows `text` for duration_ms, counted by the frame's elapsed time.
    void show_message(const std::string& text, float duration_ms);
    void update(float& elapsed_ms) override;
    // The in-game screen plays again.
    void finish() override;

    std::string message;
    float time_left_ms = 0.0f;
};
} // namespace Murkhollow
