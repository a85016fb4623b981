/*
 * Arms a trap by chance when it is built and, when it is triggered, turns it into one drop of
 * monsters around a tile, followed by a notice and a statistic.
 */
#include "game/world/Trap.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/GameStatistics.h"
#include "game/rules/MonsterSpawner.h"
#include "game/rules/RunEvents.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

namespace Murkhollow
{
Trap::Trap()
{
    const float chance = Database::instance != nullptr ? Database::instance->config.booby_trapped_chance : 0.0f;
    armed = Orvane::random_chance(chance);
}

void Trap::trigger(const Orvane::Vector2<int>& at)
{
    if (!armed)
        return;
    // Cleared before the spawner and the run events are called, so a trigger reached from inside
    // them returns at once.
    armed = false;
    const int count = Orvane::random_int(1, monster_count);
    const Floor* floor = Floor::instance;
    const std::string floor_name =
        floor != nullptr && floor->descriptor != nullptr ? floor->descriptor->theme_name : std::string();
    // Without a spawner the trap is still spent, shown and counted.
    if (MonsterSpawner::instance != nullptr)
        MonsterSpawner::instance->spawn_monsters(MonsterSpawner::Arrival_Drop, floor_name, count, at, SPAWN_RADIUS,
                                                 false, -1);
    RunEvents::get().show_notice(RunEvents::NOTICE_TRAP_TRIGGERED);
    RunEvents::get().count_statistic(GameCounter_TrapsTriggered);
}
} // namespace Murkhollow
