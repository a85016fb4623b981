#pragma once
#include "engine/core/Vector3.h"

#include <vector>

namespace Orvane
{
class AccelerometerListener;

// The motion-sensor device. The desktop event pump feeds it nothing, so on this platform its listeners are never
// told; a platform with a sensor reports through set_acceleration. Listeners are not owned. Created and owned by
// Input; reached through Accelerometer::instance.
class Accelerometer
{
public:
    static Accelerometer* instance;

    Accelerometer();
    virtual ~Accelerometer();

    // Tells every listener when a new acceleration arrived since the last update, then applies the listener
    // changes made meanwhile: additions first, then removals, so an add and a remove in one frame leave it absent.
    virtual void update();

    void add_listener(AccelerometerListener* listener);
    void remove_listener(AccelerometerListener* listener);

    void set_acceleration(const Vector3<float>& value);
    Vector3<float> get_acceleration() const { return acceleration; }
    const std::vector<AccelerometerListener*>& get_listeners() const { return listeners; }

private:
    std::vector<AccelerometerListener*> listeners;
    std::vector<AccelerometerListener*> pending_adds;
    std::vector<AccelerometerListener*> pending_removes;
    bool dispatching = false;
    Vector3<float> acceleration;
    bool has_new_data = false;
};
} // namespace Orvane
