#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/Camera2d.h"

namespace Murkhollow
{
// The camera of the in-game scene "MainScene". It keeps the hero's tile in view by gliding to the centre of that
// tile whenever the hero stands on another one, looking at most once every RETARGET_MS, and keeps its position
// on whole pixels so that the tile art does not shimmer while it glides. Owned by the scene it is handed to.
class GameCamera : public Orvane::Camera2d, public Orvane::AnimationController
{
public:
    static constexpr float RETARGET_MS = 50.0f;
    static constexpr float MOVE_MS = 200.0f;
    // The smallest zoom the in-game screen lets the player choose.
    static constexpr float MIN_ZOOM = 1.0f;

    GameCamera();

    // Counts the delay down; when it has run out and the in-game screen's hero stands on another tile than the
    // last one, glides there over move_time. The position is rounded up to whole pixels every frame.
    void update(float& elapsed_ms) override;

    // The hero tile the camera last moved to.
    Orvane::Vector2<int> last_tile = Orvane::Vector2<int>(0, 0);
    // Milliseconds until the hero's tile is looked at again; at or below 0 it is looked at every frame.
    float retarget_delay = RETARGET_MS;
    float move_time = MOVE_MS;
};
} // namespace Murkhollow
