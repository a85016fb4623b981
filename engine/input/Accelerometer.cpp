/*
 * Keeps the newest acceleration and hands it to the registered listeners at the next update, once,
 * however many values arrived in between. While that walk runs, adds and removes go to two pending
 * lists, so the vector being iterated does not change under the loop. The same update merges both
 * lists once the walk is over.
 */
#include "engine/input/Accelerometer.h"
#include "engine/input/AccelerometerListener.h"

#include <algorithm>

namespace Orvane
{
Accelerometer* Accelerometer::instance = nullptr;

Accelerometer::Accelerometer()
{
    instance = this;
}

Accelerometer::~Accelerometer()
{
    if (instance == this)
        instance = nullptr;
}

void Accelerometer::add_listener(AccelerometerListener* listener)
{
    if (dispatching)
        pending_adds.push_back(listener);
    else
        listeners.push_back(listener);
}

void Accelerometer::remove_listener(AccelerometerListener* listener)
{
    if (dispatching)
    {
        pending_removes.push_back(listener);
        return;
    }
    // Only the first match goes, so a listener added twice stays registered once; an unknown one
    // is ignored.
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end())
        listeners.erase(found);
}

void Accelerometer::set_acceleration(const Vector3<float>& value)
{
    acceleration = value;
    has_new_data = true;
}

void Accelerometer::update()
{
    if (has_new_data)
    {
        dispatching = true;
        for (AccelerometerListener* listener : listeners)
            listener->on_acceleration(acceleration);
        dispatching = false;
    }
    has_new_data = false;

    for (AccelerometerListener* listener : pending_adds)
        listeners.push_back(listener);
    pending_adds.clear();
    for (AccelerometerListener* listener : pending_removes)
    {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end())
            listeners.erase(found);
    }
    pending_removes.clear();
}
} // namespace Orvane
