#pragma once
#include <vector>

namespace Orvane
{
class AnimationController;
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

    // Drops every screen-bound controller (a screen switch) and forgets what was paused or pending.
    void remove_screen_controllers();
    // Parks the screen-bound controllers (the game pausing), in order, until resume_all.
    void pause_all();
    // Registers the parked controllers again at the end of the list, in their former order.
    void resume_all();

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
}
