#pragma once
#include "engine/core/Vector2.h"
#include "engine/graphics/AnimHelper.h"

namespace Orvane
{
// Moves one object in a straight line to a destination over a time in milliseconds. An owner (a camera, a
// sliding menu) keeps one mover and restarts it for every move; the target stays linked between moves.
class AnimLinearMoveTo : public AnimHelper
{
public:
    AnimLinearMoveTo();

    // Starting while a move runs restarts from the target's current position.
    void start(Object2d* new_target, const Vector2<float>& destination, float duration_ms);
    void update(float& elapsed_ms) override;
    // Ends the move where the target is now: no jump to the destination, callbacks run once.
    void stop();

    bool is_finished() const { return finished; }

    float time_left = 0.0f;
    bool finished = true;
    Vector2<float> from;
    Vector2<float> to;
    float duration = 0.0f;
};
} // namespace Orvane
