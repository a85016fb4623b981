#pragma once
#include "game/screens/Cutscene.h"

namespace Murkhollow
{
// The pages that teach a first run how to play, shown over the floor. When the last page is left the in-game
// screen plays again and the tutorial releases itself.
class Tutorial : public Cutscene
{
public:
    Tutorial(const Orvane::Vector2<float>& screen_size, float depth_value);
    void finish() override;
};
} // namespace Murkhollow
