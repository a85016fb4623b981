#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class AnimationController;
class Color;
class Object2d;
class AnimBatchColorLerp;
class AnimBatchLerpScale;
class AnimBatchLinearMoveTo;
class AnimBatchRotateTo;

// Advances every registered AnimationController once per frame, and owns the four tween pools behind the
// start_* shortcuts. Controllers are not owned: each one leaves the lists when it is disabled or destroyed.
//
// The update list may change while it is walked (a controller enabling, disabling or pausing others from its
// update): additions wait in pending_adds until the walk ends, removals leave a null entry that is compacted
// away afterwards, so the walk never skips or repeats an entry.
class AnimationManager
{
public:
    static AnimationManager* instance;

    AnimationManager();
    virtual ~AnimationManager();

    // No duplicate check: set_enabled only calls this on a change of state.
    void add(AnimationController* controller);
    // First occurrence only; nothing when the controller is not listed.
    void remove(AnimationController* controller);
    // Called by a controller's destructor: remove, and also drop it from the paused and pending lists so that
    // resume_all can never bring back a controller that no longer exists.
    void forget(AnimationController* controller);

    // Runs one frame. The application passes the elapsed milliseconds of its GameTime for this frame; they are
    // kept in elapsed_ms, which every controller receives by reference.
    void update(float frame_elapsed_ms);

    // A screen switch: drops every screen-bound controller, listed or waiting to be, and forgets what was paused.
    // Controllers not bound to a screen stay, including those enabled earlier in this frame's walk.
    void remove_screen_controllers();
    // Parks the screen-bound controllers (the game pausing), in order, until resume_all.
    void pause_all();
    // Registers the parked controllers again at the end of the list, in their former order.
    void resume_all();

    // Tween shortcuts for game code, each handed to its pool. A callback, when given, is copied and called with the
    // target when the tween ends; release_target releases the target then; return_trip plays the tween back to
    // the starting value afterwards (and that second half calls nothing).
    void start_color_lerp(Object2d* target, const Color& to, float duration_ms, bool return_trip,
                          const cb::Callback1<void, Object2d*>* callback, bool release_target);
    void start_move_to(Object2d* target, const Vector2<float>& to, float duration_ms, bool release_target,
                       const cb::Callback1<void, Object2d*>* callback);
    void start_scale_to(Object2d* target, const Vector2<float>& to_scale, float duration_ms, bool return_trip,
                        bool release_target, const cb::Callback1<void, Object2d*>* callback);
    void start_rotate_to(Object2d* target, float degrees, bool clockwise, float duration_ms, bool return_trip,
                         bool release_target, const cb::Callback1<void, Object2d*>* callback);

    bool is_updating() const { return updating; }
    const std::vector<AnimationController*>& get_controllers() const { return controllers; }
    const std::vector<AnimationController*>& get_paused() const { return paused; }

    // The elapsed milliseconds of the current frame; floor and creature code read it directly.
    float elapsed_ms = 0.0f;

private:
    void compact();

    std::vector<AnimationController*> controllers;
    std::vector<AnimationController*> pending_adds;
    std::vector<AnimationController*> pending_pauses;
    std::vector<AnimationController*> paused;
    bool updating = false;
    bool has_holes = false;
    AnimBatchLinearMoveTo* move_batch = nullptr;
    AnimBatchLerpScale* scale_batch = nullptr;
    AnimBatchColorLerp* color_batch = nullptr;
    AnimBatchRotateTo* rotate_batch = nullptr;
};
} // namespace Orvane
