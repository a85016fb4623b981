#pragma once
#include "engine/core/Callback.h"
#include "game/world/GameObject.h"

#include <cstdint>
#include <vector>

namespace Murkhollow
{
class LiveObject;

// Brings waves of monsters onto the live floor every few hundred rounds. The floor makes one and owns it; while it
// exists it is MonsterSpawner::instance. So far it keeps the wave countdown and the list of monsters still
// arriving; the waves themselves come with the turn loop.
class MonsterSpawner : public GameObject
{
public:
    static MonsterSpawner* instance;
    static constexpr int MIN_COUNTDOWN = 300; // rounds
    static constexpr int MAX_COUNTDOWN = 450;

    // A monster whose arrival animation still runs, with the release of the turn lock it holds.
    struct Pending
    {
        cb::Callback0<void> release;
        LiveObject* creature = nullptr;
    };

    MonsterSpawner();
    ~MonsterSpawner() override;

    // Rounds until the next wave: uniform in [MIN_COUNTDOWN, MAX_COUNTDOWN].
    static int roll_countdown();
    // Starts over on a new floor: a fresh countdown, and no monster arriving.
    void restart(int rounds);

    std::int32_t countdown = 0;
    std::vector<Pending> pending;
};
} // namespace Murkhollow
