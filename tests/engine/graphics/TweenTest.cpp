/*
 * Runs the four tween pools (move, scale, colour, rotate) and the single linear mover through
 * whole lifetimes by feeding them elapsed time by hand. Most pool rules hold for more than one
 * kind, so a table of start, value and count functions lets one test body loop over the kinds.
 * Completion is seen through a watcher that records callbacks, and release through a probe
 * listening to the object. A tween completes only when its time drops below zero, which is why the
 * tests step 101 for a duration of 100.
 */
#include "engine/core/Color.h"
#include "engine/core/Object2d.h"
#include "engine/graphics/AnimBatchColorLerp.h"
#include "engine/graphics/AnimBatchLerpScale.h"
#include "engine/graphics/AnimBatchLinearMoveTo.h"
#include "engine/graphics/AnimBatchRotateTo.h"
#include "engine/graphics/AnimLinearMoveTo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
using Callback = cb::Callback1<void, Object2d*>;

// Records every completion callback: which object, and what the object showed at that moment.
struct TweenWatcher
{
    // The target is recorded before the hook runs, so the call counts even if the hook starts
    // another tween.
    void on_done(Object2d* target)
    {
        seen.push_back(target);
        if (then)
            then(target);
    }
    // The callback is bound to this watcher's address, so the watcher must stay in place and
    // outlive every tween that uses it.
    Callback callback() { return Callback(this, &TweenWatcher::on_done); }

    std::vector<Object2d*> seen;
    std::function<void(Object2d*)> then;
};

// Tells when the object it listens to is released.
struct ReleaseProbe : Reference
{
    // Counts the call and still passes it on, so that the base class can do its own unlinking.
    void unlink(Reference* other) override
    {
        ++released;
        Reference::unlink(other);
    }
    int released = 0;
};

struct Pools
{
    // Pools are given up through release() and not by delete. Tests declare Pools before their
    // stack objects, so those objects are destroyed while the pools still exist.
    ~Pools()
    {
        move->release();
        scale->release();
        color->release();
        rotate->release();
    }
    // Every pool gets the same time step, so a test of one kind also runs the other three while
    // they are empty.
    void update(float elapsed)
    {
        move->update(elapsed);
        scale->update(elapsed);
        color->update(elapsed);
        rotate->update(elapsed);
    }
    AnimBatchLinearMoveTo* move = new AnimBatchLinearMoveTo();
    AnimBatchLerpScale* scale = new AnimBatchLerpScale();
    AnimBatchColorLerp* color = new AnimBatchColorLerp();
    AnimBatchRotateTo* rotate = new AnimBatchRotateTo();
};

float degrees_of(const Object2d& object)
{
    // Object rotation is kept in radians, while the tweens and the expected values here are in
    // degrees.
    return object.rotation * 180.0f / 3.14159265f;
}

// One kind of tween: how to start it towards its end value, and the value it drives. The objects start at position
// 0, scale 1, white and angle 0; every kind ends at the value in `end`.
struct Kind
{
    std::string name;
    // The last argument may be null when no callback is wanted. The move entry ignores
    // return_trip, since its pool takes no such argument.
    std::function<void(Pools&, Object2d*, float duration, bool return_trip, bool release, const Callback*)> start;
    // Reduces the driven property to one number: x for move and scale, the red channel for colour,
    // and degrees for rotation.
    std::function<float(const Object2d&)> value;
    std::function<int(const Pools&)> count;
    float start_value;
    float end;
    // Tests of the way back skip the kinds where this is false.
    bool has_return_trip;
};

const std::vector<Kind>& kinds()
{
    // Built once and shared by all tests. This works because the entries keep no state and get the
    // pools and the object as arguments.
    static const std::vector<Kind> table = {
        {"move",
         [](Pools& p, Object2d* o, float d, bool, bool rel, const Callback* c)
         { p.move->add(o, Vector2<float>(100.0f, 0.0f), d, rel, c); },
         [](const Object2d& o) { return o.position.x; }, [](const Pools& p) { return p.move->get_count(); }, 0.0f,
         100.0f, false},
        {"scale",
         [](Pools& p, Object2d* o, float d, bool trip, bool rel, const Callback* c)
         { p.scale->add(o, Vector2<float>(3.0f, 3.0f), d, trip, rel, c); },
         [](const Object2d& o) { return o.get_scale().x; }, [](const Pools& p) { return p.scale->get_count(); },
         1.0f, 3.0f, true},
        {"color",
         [](Pools& p, Object2d* o, float d, bool trip, bool rel, const Callback* c)
         { p.color->add(o, Color(0, 0, 0, 0), d, trip, rel, c); },
         [](const Object2d& o) { return float(o.color.r); }, [](const Pools& p) { return p.color->get_count(); },
         255.0f, 0.0f, true},
        {"rotate",
         [](Pools& p, Object2d* o, float d, bool trip, bool rel, const Callback* c)
         { p.rotate->add(o, 90.0f, true, d, trip, rel, c); },
         degrees_of, [](const Pools& p) { return p.rotate->get_count(); }, 0.0f, 90.0f, true},
    };
    return table;
}

// With auto_delete true, release() also deletes the object, so the pointer is dead afterwards.
// With false, the test can still read the object after its release and has to delete it itself.
Object2d* make_object(bool auto_delete)
{
    Object2d* object = new Object2d();
    object->auto_delete = auto_delete;
    return object;
}
} // namespace

TEST(Tweens, MoveReachesItsEndOnTheLastStepAndCompletesOnTheNext)
{
    Pools pools;
    Object2d object;
    TweenWatcher watcher;
    const Callback callback = watcher.callback();
    pools.move->add(&object, Vector2<float>(100.0f, 0.0f), 1000.0f, false, &callback);

    // Each step covers 250 of 1000, a quarter of the way, so x grows by 25. The fourth step
    // reaches 100 with no time left.
    for (float expected : {25.0f, 50.0f, 75.0f, 100.0f})
    {
        pools.update(250.0f);
        EXPECT_FLOAT_EQ(object.position.x, expected);
        // time_left reaching exactly 0 does not complete it yet.
        EXPECT_EQ(pools.move->get_count(), 1);
        EXPECT_TRUE(watcher.seen.empty());
    }
    // This step takes the remaining time below zero, so the tween is removed and the callback
    // runs. The position must not overshoot to 125.
    pools.update(250.0f);
    EXPECT_EQ(object.position.x, 100.0f);
    EXPECT_EQ(pools.move->get_count(), 0);
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0], &object);
}

// A zero duration must not divide by zero: the first update completes it with the exact end value.
TEST(Tweens, EveryKindWithZeroDurationCompletesOnTheFirstUpdateAtItsExactEnd)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d object;
        TweenWatcher watcher;
        const Callback callback = watcher.callback();
        kind.start(pools, &object, 0.0f, false, false, &callback);
        pools.update(16.0f);
        // The tolerance is for rotation, whose end value passes through radians and back to
        // degrees.
        EXPECT_NEAR(kind.value(object), kind.end, 1e-4f);
        // A division by zero would leave infinity or NaN in the object, and this would catch it.
        EXPECT_TRUE(std::isfinite(object.position.x) && std::isfinite(object.rotation));
        EXPECT_EQ(kind.count(pools), 0);
        EXPECT_EQ(watcher.seen.size(), 1u);
    }
}

TEST(Tweens, ColourHalfWayTruncatesEachChannelTowardZero)
{
    Pools pools;
    Object2d object;
    object.color = Color(255, 255, 255, 255);
    pools.color->add(&object, Color(0, 0, 0, 0), 1000.0f, false, false, nullptr);
    // Half of 255 is 127.5, which is stored as 127 and not rounded up to 128.
    pools.update(500.0f);
    EXPECT_EQ(object.color, Color(127, 127, 127, 127));
    // One unit more than the time left, so the fade completes and writes its exact end colour.
    pools.update(501.0f);
    EXPECT_EQ(object.color, Color(0, 0, 0, 0));
}

TEST(Tweens, RotationTakesTheArcOfItsDirectionAndEndsOnTheExactAngle)
{
    struct Case
    {
        bool clockwise;
        float halfway_degrees; // 0 -> 350 takes 350 degrees one way, 10 through 360 the other
    };
    // Clockwise, half of 350 is 175. The other way the arc is only 10 degrees, from 360 down to
    // 350, so half of it is 355.
    for (const Case& c : {Case{true, 175.0f}, Case{false, 355.0f}})
    {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "counter-clockwise");
        Pools pools;
        Object2d object;
        pools.rotate->add(&object, 350.0f, c.clockwise, 1000.0f, false, false, nullptr);
        pools.update(500.0f);
        EXPECT_NEAR(degrees_of(object), c.halfway_degrees, 1e-2f);
        pools.update(501.0f);
        EXPECT_EQ(pools.rotate->get_count(), 0);
        // The expected angle goes through the object's own degree conversion, so the two floats
        // can be compared exactly. A result built up from steps could differ in the last bits.
        Object2d reference;
        reference.set_rotation_degrees(350.0f);
        EXPECT_EQ(object.rotation, reference.rotation);
    }
}

TEST(Tweens, RotationToTheCurrentAngleStartsNothing)
{
    Pools pools;
    Object2d object;
    object.set_rotation_degrees(90.0f);
    TweenWatcher watcher;
    const Callback callback = watcher.callback();
    // Since no tween is made, its callback does not run either. Code that waits for that callback
    // has to allow for a rotation that was already in place.
    pools.rotate->add(&object, 90.0f, true, 1000.0f, false, false, &callback);
    EXPECT_EQ(pools.rotate->get_count(), 0);
    pools.update(2000.0f);
    EXPECT_TRUE(watcher.seen.empty());
}

TEST(Tweens, ScaleReturnTripGoesThereAndBackAndCallsNothing)
{
    Pools pools;
    Object2d object;
    object.set_scale(6.0f);
    TweenWatcher watcher;
    const Callback callback = watcher.callback();
    pools.scale->add(&object, Vector2<float>(8.0f, 8.0f), 25000.0f, true, false, &callback);

    // Uses up exactly the outward time, so the scale is at its end but the tween has not turned
    // yet.
    pools.update(25000.0f);
    EXPECT_FLOAT_EQ(object.get_scale().x, 8.0f);
    pools.update(1.0f); // the outward half ends and turns back
    EXPECT_EQ(object.get_scale().x, 8.0f);
    EXPECT_EQ(pools.scale->get_count(), 1);
    // The 1 by which the outward half overran is not carried over. The way back takes its full
    // 25000 to reach 6 and needs one more step to finish.
    pools.update(25000.0f);
    EXPECT_FLOAT_EQ(object.get_scale().x, 6.0f);
    EXPECT_EQ(pools.scale->get_count(), 1);
    pools.update(1.0f);
    EXPECT_EQ(object.get_scale().x, 6.0f);
    EXPECT_EQ(pools.scale->get_count(), 0);
    // A callback was passed in, yet a return trip does not run it, either at the turn or at the
    // end.
    EXPECT_TRUE(watcher.seen.empty());
}

TEST(Tweens, EveryReturnTripEndsBackAtTheStartWithoutCallbacks)
{
    for (const Kind& kind : kinds())
    {
        if (!kind.has_return_trip)
            continue;
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d object;
        TweenWatcher watcher;
        const Callback callback = watcher.callback();
        kind.start(pools, &object, 100.0f, true, false, &callback);
        pools.update(101.0f);
        EXPECT_NEAR(kind.value(object), kind.end, 1e-3f);
        EXPECT_EQ(kind.count(pools), 1);
        pools.update(101.0f);
        // Adding 360 and taking the remainder makes an angle of 360 count as 0. The other kinds
        // are unchanged by it: 255 becomes 615 and then 255 again, and 1 becomes 361 and then 1.
        EXPECT_NEAR(std::fmod(kind.value(object) + 360.0f, 360.0f), kind.start_value, 1e-3f);
        EXPECT_EQ(kind.count(pools), 0);
        EXPECT_TRUE(watcher.seen.empty());
    }
}

TEST(Tweens, ReleaseTargetReleasesTheObjectAfterItsCallbacks)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d* object = make_object(true);
        ReleaseProbe probe;
        object->add_listener(&probe);
        TweenWatcher watcher;
        // Stays at -1 if the callback never runs, so the check for 0 below proves both that it ran
        // and that the object was not yet released.
        int released_at_callback = -1;
        watcher.then = [&](Object2d* target)
        {
            released_at_callback = probe.released;
            EXPECT_NEAR(kind.value(*target), kind.end, 1e-4f);
        };
        const Callback callback = watcher.callback();
        kind.start(pools, object, 100.0f, false, true, &callback);
        pools.update(50.0f);
        EXPECT_EQ(probe.released, 0);
        // Brings the total to 101 of 100, so completion, callback and release all happen inside
        // this one update.
        pools.update(51.0f);
        EXPECT_EQ(released_at_callback, 0);
        EXPECT_EQ(probe.released, 1); // and deleted: the sanitizers would see any later use
        EXPECT_EQ(kind.count(pools), 0);
    }
}

// Whoever waits for a tween (a turn lock, a stage of a sequence) must hear of it once, also when its object goes
// first: the callbacks run while the object is still whole, and the value stays where the tween left it.
TEST(Tweens, AReleasedTargetEndsItsTweenThroughItsCallbacksOnce)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        // Without auto_delete the object survives its release, so its value can still be compared
        // afterwards.
        Object2d* object = make_object(false);
        Object2d* bystander = make_object(false);
        TweenWatcher watcher;
        float value_told = -1.0f;
        watcher.then = [&](Object2d* target) { value_told = kind.value(*target); };
        const Callback callback = watcher.callback();
        kind.start(pools, object, 1000.0f, false, false, &callback);
        kind.start(pools, bystander, 1000.0f, false, false, nullptr);
        pools.update(500.0f);
        const float held = kind.value(*object);
        object->release();
        // No update lies between the release and this check, so the callback must have run inside
        // release() itself.
        EXPECT_EQ(watcher.seen, std::vector<Object2d*>{object});
        EXPECT_EQ(value_told, held);
        // Only the bystander's tween is left, so the release must not drop tweens of other
        // objects.
        EXPECT_EQ(kind.count(pools), 1);
        // The total is now 1100 of 1000. The bystander finishes, while the released object keeps
        // its value and its watcher is not told again.
        pools.update(600.0f);
        EXPECT_EQ(kind.value(*object), held);
        EXPECT_EQ(watcher.seen.size(), 1u);
        EXPECT_NEAR(kind.value(*bystander), kind.end, 1e-4f);
        delete object;
        delete bystander;
    }
}

// Told from the object's destructor, the tween can reach nothing of it: it ends without its callbacks.
TEST(Tweens, ADestroyedTargetEndsItsTweenWithoutCallbacks)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        TweenWatcher watcher;
        const Callback callback = watcher.callback();
        {
            // The inner scope destroys the object halfway through its tween while the pool and the
            // watcher live on.
            Object2d object;
            kind.start(pools, &object, 1000.0f, false, false, &callback);
            pools.update(100.0f);
        }
        EXPECT_EQ(kind.count(pools), 0);
        EXPECT_TRUE(watcher.seen.empty());
        pools.update(1000.0f);
        EXPECT_TRUE(watcher.seen.empty());
    }
}

// An object can carry several move, scale or turn tweens; it is linked to the pool only once, so its release
// must drop all of them, and one of them ending must not cut the link the others still need.
TEST(Tweens, SeveralTweensOnOneObjectAllDropWhenItIsReleased)
{
    for (const Kind& kind : kinds())
    {
        if (kind.name == "color")
            continue; // one fade per object
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d* object = make_object(true);
        // All three start before any update. This matters for rotation, where a request for the
        // angle the object already has would start nothing.
        kind.start(pools, object, 100.0f, false, false, nullptr);
        kind.start(pools, object, 10000.0f, false, false, nullptr);
        kind.start(pools, object, 10000.0f, false, false, nullptr);
        pools.update(101.0f); // the short one ends
        EXPECT_EQ(kind.count(pools), 2);
        object->release();
        EXPECT_EQ(kind.count(pools), 0);
        // Runs well past both 10000 durations, so a tween left behind would touch the deleted
        // object here.
        pools.update(20000.0f);
    }
}

// A request beyond the hundred running tweens is not animated, but it ends as the others do: at its exact end value
// on the pool's next frame, its callbacks told once, its target released when asked.
TEST(Tweens, BeyondOneHundredTweensARequestJumpsToItsEndAndCompletesOnTheNextFrame)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        std::vector<std::unique_ptr<Object2d>> objects;
        // Sized up front because each callback keeps its watcher's address, and a growing vector
        // would move the watchers.
        std::vector<TweenWatcher> watchers(101);
        std::vector<Callback> callbacks;
        // The callbacks are all built before the first start, since later pushes could move the
        // elements whose addresses are passed below.
        for (TweenWatcher& watcher : watchers)
            callbacks.push_back(watcher.callback());
        for (int i = 0; i < 101; ++i)
        {
            objects.push_back(std::make_unique<Object2d>());
            kind.start(pools, objects.back().get(), 100.0f, false, false, &callbacks[static_cast<size_t>(i)]);
        }
        // The request over the limit is counted too until the next update completes it.
        EXPECT_EQ(kind.count(pools), 101);
        EXPECT_EQ(kind.value(*objects[100]), kind.start_value) << "nothing happens before the frame";

        pools.update(1.0f);
        EXPECT_NEAR(kind.value(*objects[100]), kind.end, 1e-4f);
        EXPECT_EQ(watchers[100].seen, std::vector<Object2d*>{objects[100].get()});
        EXPECT_NE(kind.value(*objects[99]), kind.end) << "the hundredth is animated";
        EXPECT_TRUE(watchers[99].seen.empty());
        EXPECT_EQ(kind.count(pools), 100);

        // Limited to ten frames, so a pool that never empties fails the check below and does not
        // hang the test.
        for (int frame = 0; frame < 10 && kind.count(pools) > 0; ++frame)
            pools.update(101.0f);
        EXPECT_EQ(kind.count(pools), 0);
        // Includes the request that was over the limit, which must not be told a second time while
        // the others finish.
        for (const TweenWatcher& watcher : watchers)
            EXPECT_EQ(watcher.seen.size(), 1u);
    }
}

TEST(Tweens, AnOverrunTweenReleasesItsTargetWhenAsked)
{
    Pools pools;
    std::vector<std::unique_ptr<Object2d>> running;
    // Fills the pool to its hundred running tweens, so the next request is the one over the limit.
    for (int i = 0; i < 100; ++i)
    {
        running.push_back(std::make_unique<Object2d>());
        pools.move->add(running.back().get(), Vector2<float>(100.0f, 0.0f), 1000.0f, false, nullptr);
    }
    Object2d* spare = make_object(true);
    ReleaseProbe probe;
    spare->add_listener(&probe);
    pools.move->add(spare, Vector2<float>(100.0f, 0.0f), 1000.0f, true, nullptr);
    pools.update(1.0f);
    EXPECT_EQ(probe.released, 1); // and deleted: the sanitizers would see any later use
    // The spare's request is gone, and the hundred are still running after 1 of their 1000.
    EXPECT_EQ(pools.move->get_count(), 100);
}

TEST(Tweens, ASecondFadeReplacesTheRunningOneAndItsCallback)
{
    Pools pools;
    Object2d object;
    TweenWatcher first;
    TweenWatcher second;
    const Callback first_callback = first.callback();
    const Callback second_callback = second.callback();
    pools.color->add(&object, Color(0, 0, 0, 0), 1000.0f, false, false, &first_callback);
    pools.update(500.0f);
    // The new fade starts from the half-faded colour and takes the place of the old one, so the
    // count stays at 1.
    pools.color->add(&object, Color(255, 0, 0, 255), 100.0f, false, false, &second_callback);
    EXPECT_EQ(pools.color->get_count(), 1);
    pools.update(101.0f);
    EXPECT_EQ(object.color, Color(255, 0, 0, 255));
    // The replaced fade ends silently, so code waiting for its callback is not told.
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen.size(), 1u);
}

// Chained effects start the next tween from the completion callback of the previous one.
TEST(Tweens, ATweenStartedFromACompletionCallbackRuns)
{
    for (const Kind& kind : kinds())
    {
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d object;
        TweenWatcher first;
        TweenWatcher second;
        // Declared before the hook below, which captures it by reference and passes its address
        // on.
        const Callback second_callback = second.callback();
        first.then = [&](Object2d* target)
        {
            // Back to the start value by another tween of the same kind.
            if (kind.name == "move")
                pools.move->add(target, Vector2<float>(0.0f, 0.0f), 100.0f, false, &second_callback);
            else if (kind.name == "scale")
                pools.scale->add(target, Vector2<float>(1.0f, 1.0f), 100.0f, false, false, &second_callback);
            else if (kind.name == "color")
                pools.color->add(target, Color(255, 255, 255, 255), 100.0f, false, false, &second_callback);
            else
                pools.rotate->add(target, 0.0f, false, 100.0f, false, false, &second_callback);
        };
        const Callback first_callback = first.callback();
        kind.start(pools, &object, 100.0f, false, false, &first_callback);
        pools.update(101.0f);
        ASSERT_EQ(first.seen.size(), 1u);
        // The hook adds to the pool while that pool is updating. The finished tween has to go and
        // the new one has to stay, without also being run to its end by the same 101 step.
        EXPECT_EQ(kind.count(pools), 1);
        pools.update(101.0f);
        EXPECT_NEAR(kind.value(object), kind.start_value, 1e-4f);
        EXPECT_EQ(second.seen.size(), 1u);
    }
}

TEST(Tweens, DestroyingAPoolReleasesTheTargetsItWasToRelease)
{
    // Created on the heap so that it can be destroyed in the middle of the test.
    auto* pools = new Pools();
    Object2d* owned = make_object(true);
    Object2d* kept = make_object(true);
    ReleaseProbe owned_probe;
    ReleaseProbe kept_probe;
    owned->add_listener(&owned_probe);
    kept->add_listener(&kept_probe);
    pools->move->add(owned, Vector2<float>(5.0f, 5.0f), 1000.0f, true, nullptr);
    pools->move->add(owned, Vector2<float>(9.0f, 9.0f), 1000.0f, true, nullptr);
    // This tween did not ask for a release, so destroying the pool must only detach from its
    // target.
    pools->move->add(kept, Vector2<float>(5.0f, 5.0f), 1000.0f, false, nullptr);
    delete pools;
    EXPECT_EQ(owned_probe.released, 1); // once, though two of its tweens asked for it
    EXPECT_EQ(kept_probe.released, 0);
    kept->release(); // must not reach the pool that is gone
    EXPECT_EQ(kept_probe.released, 1);
}

TEST(LinearMover, RestartingMidMoveGoesFromWhereTheTargetIsNow)
{
    AnimLinearMoveTo mover;
    Object2d object;
    TweenWatcher watcher;
    mover.add_callback(watcher.callback());
    mover.start(&object, Vector2<float>(100.0f, 0.0f), 1000.0f);
    float step = 500.0f;
    mover.update(step);
    EXPECT_FLOAT_EQ(object.position.x, 50.0f);
    // Starts again from (50, 0). After half of 200 the target is at (50, 50). Starting from the
    // old origin would give x = 25.
    mover.start(&object, Vector2<float>(50.0f, 100.0f), 200.0f);
    step = 100.0f;
    mover.update(step);
    EXPECT_FLOAT_EQ(object.position.x, 50.0f);
    EXPECT_FLOAT_EQ(object.position.y, 50.0f);
    mover.update(step);
    // As with the pools, using up exactly the whole duration arrives but does not finish. The next
    // update does.
    EXPECT_FALSE(mover.is_finished());
    mover.update(step);
    EXPECT_EQ(object.position, Vector2<float>(50.0f, 100.0f));
    EXPECT_TRUE(mover.is_finished());
    EXPECT_FALSE(mover.is_enabled());
    // The mover was started twice, but the interrupted first move gives no callback.
    EXPECT_EQ(watcher.seen.size(), 1u);
}

// The first update must land exactly on the end position and finish, with no division by the zero
// duration.
TEST(LinearMover, ZeroDurationArrivesOnTheFirstUpdate)
{
    AnimLinearMoveTo mover;
    Object2d object;
    mover.start(&object, Vector2<float>(7.0f, -3.0f), 0.0f);
    float step = 16.0f;
    mover.update(step);
    EXPECT_EQ(object.position, Vector2<float>(7.0f, -3.0f));
    EXPECT_TRUE(mover.is_finished());
}

TEST(LinearMover, AReleasedTargetStopsTheMoveWithoutCallbacks)
{
    AnimLinearMoveTo mover;
    Object2d* object = make_object(true);
    TweenWatcher watcher;
    mover.add_callback(watcher.callback());
    mover.start(object, Vector2<float>(100.0f, 0.0f), 1000.0f);
    // Unlike the pools, the mover drops its target without telling its callbacks.
    object->release();
    EXPECT_EQ(mover.get_target(), nullptr);
    EXPECT_FALSE(mover.is_enabled());
    float step = 2000.0f;
    // Longer than the whole move, so it shows that an update without a target does nothing.
    mover.update(step);
    EXPECT_TRUE(watcher.seen.empty());
}

// The object asked to be released once the tween is over, and a return trip is part of the tween.
TEST(Tweens, AReturnTripReleasesItsTargetAtTheEndOfTheWayBack)
{
    for (const Kind& kind : kinds())
    {
        if (!kind.has_return_trip)
            continue;
        SCOPED_TRACE(kind.name);
        Pools pools;
        Object2d* object = make_object(true);
        ReleaseProbe probe;
        object->add_listener(&probe);
        kind.start(pools, object, 100.0f, true, true, nullptr);
        // The outward half is over here, but the target must survive it because the way back still
        // needs it.
        pools.update(101.0f);
        EXPECT_EQ(probe.released, 0);
        pools.update(101.0f);
        EXPECT_EQ(probe.released, 1);
        EXPECT_EQ(kind.count(pools), 0);
    }
}
