#pragma once
#include "engine/core/Vector2.h"

#include <cstdint>

namespace Murkhollow
{
// The trap every container may hide: while armed, springing it calls monsters of the floor around a tile.
// A trap springs once; it is disarmed as it fires.
class Trap
{
public:
    static constexpr int SPAWN_RADIUS = 5;
    static constexpr int DEFAULT_MONSTER_COUNT = 2;

    // Armed with the content's booby-trap chance; never armed without a database.
    Trap();
    virtual ~Trap() = default;

    // Nothing unless armed. Otherwise disarms, calls 1 to monster_count monsters of the current floor within
    // SPAWN_RADIUS tiles of `at`, shows the "trap triggered" notice and counts the trap in the run's statistics.
    virtual void trigger(const Orvane::Vector2<int>& at);

    bool armed = false;
    std::int32_t monster_count = DEFAULT_MONSTER_COUNT; // most monsters a sprung trap calls
};
} // namespace Murkhollow
