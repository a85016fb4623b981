/*
 * Walks the registered controllers once per frame and passes tween requests to four pools, which
 * are controllers in the same list. The updating flag decides how the list may change: outside the
 * walk it is edited directly, while during the walk removals leave null entries and additions are
 * queued. The end of update then settles both. Pausing moves screen-bound entries to a parked
 * list, from which resume_all registers them again.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/AnimationController.h"
#include "engine/graphics/AnimBatchColorLerp.h"
#include "engine/graphics/AnimBatchLerpScale.h"
#include "engine/graphics/AnimBatchLinearMoveTo.h"
#include "engine/graphics/AnimBatchRotateTo.h"

#include <algorithm>

namespace Orvane
{
namespace
{
// A starting capacity, not a limit: the vectors grow past it.
constexpr size_t RESERVED_CONTROLLERS = 25;
constexpr int PREPARED_TWEENS = 10;
} // namespace

AnimationManager* AnimationManager::instance = nullptr;

AnimationManager::AnimationManager()
{
    controllers.reserve(RESERVED_CONTROLLERS);
    pending_adds.reserve(RESERVED_CONTROLLERS);
    paused.reserve(RESERVED_CONTROLLERS);
    // Set before the pools are built, because set_enabled registers through instance; were it
    // still null, a pool would be flagged as enabled without being listed.
    instance = this;

    // Each pool enables itself while it is built, so the four pools are the first entries of the update list.
    // They serve every screen, hence not screen-bound.
    move_batch = new AnimBatchLinearMoveTo();
    move_batch->prepare(PREPARED_TWEENS);
    move_batch->screen_bound = false;
    scale_batch = new AnimBatchLerpScale();
    scale_batch->prepare(PREPARED_TWEENS);
    scale_batch->screen_bound = false;
    color_batch = new AnimBatchColorLerp();
    color_batch->prepare(PREPARED_TWEENS);
    color_batch->screen_bound = false;
    rotate_batch = new AnimBatchRotateTo();
    rotate_batch->prepare(PREPARED_TWEENS);
    rotate_batch->screen_bound = false;
}

AnimationManager::~AnimationManager()
{
    // The pools go while instance is still set, so a pool destroyed by its release can still take
    // itself out of the lists through forget.
    move_batch->release();
    scale_batch->release();
    color_batch->release();
    rotate_batch->release();
    if (instance == this)
        instance = nullptr;
}

void AnimationManager::add(AnimationController* controller)
{
    // A controller enabled during the walk therefore gets its first update in the next frame.
    if (updating)
        pending_adds.push_back(controller);
    else
        controllers.push_back(controller);
}

void AnimationManager::remove(AnimationController* controller)
{
    auto found = std::find(controllers.begin(), controllers.end(), controller);
    if (updating)
    {
        // The slot is emptied, not erased. With [A, B, C] and B at index 1 removing A, an erase
        // would move C to index 1, and the walk, going on at 2, would miss it.
        if (found != controllers.end())
        {
            *found = nullptr;
            has_holes = true;
        }
        // A controller enabled and disabled again within one walk is found only here; left in
        // place, it would be listed after the walk.
        auto pending = std::find(pending_adds.begin(), pending_adds.end(), controller);
        if (pending != pending_adds.end())
            pending_adds.erase(pending);
    }
    else if (found != controllers.end())
    {
        controllers.erase(found);
    }
}

void AnimationManager::forget(AnimationController* controller)
{
    if (updating)
    {
        // Clears every copy, where remove stops at the first: add does not check for duplicates,
        // and the pointer is about to become invalid.
        for (AnimationController*& entry : controllers)
        {
            if (entry == controller)
            {
                entry = nullptr;
                has_holes = true;
            }
        }
    }
    else
    {
        std::erase(controllers, controller);
    }
    std::erase(pending_adds, controller);
    std::erase(pending_pauses, controller);
    std::erase(paused, controller);
}

void AnimationManager::update(float frame_elapsed_ms)
{
    elapsed_ms = frame_elapsed_ms;
    updating = true;
    // Only the entries listed when the frame began: additions wait in pending_adds, and removals null an
    // entry instead of shifting the ones behind it.
    const size_t count = controllers.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Read afresh in each pass, since an earlier controller's update may have nulled this
        // slot.
        AnimationController* controller = controllers[i];
        if (controller == nullptr)
            continue;
        if (controller->enabled)
            controller->update(elapsed_ms);
        else
            remove(controller);
    }
    // Cleared before the lists are settled, so that the remove calls below really erase instead of
    // leaving null entries after compact has run.
    updating = false;

    if (has_holes)
        compact();
    controllers.insert(controllers.end(), pending_adds.begin(), pending_adds.end());
    pending_adds.clear();
    // pause_all has already emptied these slots. A parked controller that was registered again
    // later in the walk is among the additions just appended, so remove must come after that
    // insert, or the controller would be parked and running at once.
    for (AnimationController* controller : pending_pauses)
    {
        paused.push_back(controller);
        remove(controller);
    }
    pending_pauses.clear();
}

void AnimationManager::compact()
{
    std::erase(controllers, nullptr);
    has_holes = false;
}

// Only the lists change here. A dropped controller keeps its enabled flag, so if it is still
// enabled, set_enabled(true) registers it again only after it has been set to false.
void AnimationManager::remove_screen_controllers()
{
    auto dropped = [](const AnimationController* controller)
    { return controller == nullptr || controller->screen_bound; };
    if (updating)
    {
        for (AnimationController*& entry : controllers)
        {
            if (entry != nullptr && entry->screen_bound)
            {
                entry = nullptr;
                has_holes = true;
            }
        }
    }
    else
    {
        std::erase_if(controllers, dropped);
    }
    // A controller that survives screen switches keeps its registration even when it was enabled during this
    // walk, and screen-bound ones waiting to be parked are dropped like the rest of the old screen.
    std::erase_if(pending_adds, dropped);
    pending_pauses.clear();
    paused.clear();
}

void AnimationManager::pause_all()
{
    if (updating)
    {
        for (size_t i = 0; i < controllers.size(); ++i)
        {
            AnimationController* controller = controllers[i];
            if (controller != nullptr && controller->screen_bound)
            {
                // Emptying the slot at once means that a controller further down the list gets no
                // update in this frame; the move into paused waits for the end of update.
                pending_pauses.push_back(controller);
                remove(controller);
            }
        }
        return;
    }
    // The stable form keeps the order within both groups. [P, A, Q, B] with A and B screen-bound
    // becomes [P, Q, A, B], and parked points at A.
    auto parked = std::stable_partition(controllers.begin(), controllers.end(),
                                        [](const AnimationController* controller)
                                        { return controller == nullptr || !controller->screen_bound; });
    paused.insert(paused.end(), parked, controllers.end());
    controllers.erase(parked, controllers.end());
}

void AnimationManager::resume_all()
{
    // Goes through add, so a resume from within a controller's update is queued like any other
    // addition. Parking never touched the enabled flags, hence no set_enabled here.
    for (AnimationController* controller : paused)
        add(controller);
    paused.clear();
}

void AnimationManager::start_color_lerp(Object2d* target, const Color& to, float duration_ms, bool return_trip,
                                        const cb::Callback1<void, Object2d*>* callback, bool release_target)
{
    // The pool takes return_trip and release_target side by side, in another order than this
    // method's parameters; swapping the two flags would still compile.
    color_batch->add(target, to, duration_ms, return_trip, release_target, callback);
}

void AnimationManager::start_move_to(Object2d* target, const Vector2<float>& to, float duration_ms, bool release_target,
                                     const cb::Callback1<void, Object2d*>* callback)
{
    move_batch->add(target, to, duration_ms, release_target, callback);
}

void AnimationManager::start_scale_to(Object2d* target, const Vector2<float>& to_scale, float duration_ms,
                                      bool return_trip, bool release_target,
                                      const cb::Callback1<void, Object2d*>* callback)
{
    scale_batch->add(target, to_scale, duration_ms, return_trip, release_target, callback);
}

void AnimationManager::start_rotate_to(Object2d* target, float degrees, bool clockwise, float duration_ms,
                                       bool return_trip, bool release_target,
                                       const cb::Callback1<void, Object2d*>* callback)
{
    rotate_batch->add(target, degrees, clockwise, duration_ms, return_trip, release_target, callback);
}
} // namespace Orvane
