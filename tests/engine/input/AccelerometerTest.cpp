/*
 * Checks how the accelerometer passes readings to its listeners. set_acceleration only stores a
 * reading, and the next update delivers it once. Listeners may add or remove others while they are
 * being told.
 */
#include "engine/input/Accelerometer.h"
#include "engine/input/AccelerometerListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Orvane;

namespace
{
struct AccelerationRecorder : AccelerometerListener
{
    void on_acceleration(Vector3<float>& acceleration) override
    {
        seen.push_back(acceleration);
        if (action)
        {
            // Moved out and cleared before the call, so the action runs once and could set a new
            // one.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    std::vector<Vector3<float>> seen;
    std::function<void()> action;
};
} // namespace

TEST(Accelerometer, ToldOnlyOfNewData)
{
    Accelerometer accelerometer;
    AccelerationRecorder recorder;
    accelerometer.add_listener(&recorder);
    accelerometer.update();
    EXPECT_TRUE(recorder.seen.empty());
    accelerometer.set_acceleration(Vector3<float>(0.0f, -9.8f, 0.5f));
    accelerometer.update();
    accelerometer.update();
    EXPECT_EQ(recorder.seen, std::vector<Vector3<float>>({Vector3<float>(0.0f, -9.8f, 0.5f)}));
}

TEST(Accelerometer, AddedAndRemovedInTheSameFrameEndsAbsent)
{
    Accelerometer accelerometer;
    AccelerationRecorder changer;
    AccelerationRecorder passing;
    accelerometer.add_listener(&changer);
    // Both changes happen while update is notifying listeners, and the later removal must win over
    // the add.
    changer.action = [&]
    {
        accelerometer.add_listener(&passing);
        accelerometer.remove_listener(&passing);
    };
    accelerometer.set_acceleration(Vector3<float>(1.0f, 0.0f, 0.0f));
    accelerometer.update();
    EXPECT_EQ(accelerometer.get_listeners(), std::vector<AccelerometerListener*>({&changer}));
    // A second reading would reach the passing listener if the add had only been postponed.
    accelerometer.set_acceleration(Vector3<float>(2.0f, 0.0f, 0.0f));
    accelerometer.update();
    EXPECT_TRUE(passing.seen.empty());
    EXPECT_EQ(changer.seen.size(), 2u);
}
