#include "game/rules/MonsterSpawner.h"

#include "engine/core/Random.h"

namespace Murkhollow
{
MonsterSpawner* MonsterSpawner::instance = nullptr;

MonsterSpawner::MonsterSpawner() : GameObject(Object_Unknown)
{
    name = "MonsterSpawner";
    instance = this;
}

MonsterSpawner::~MonsterSpawner()
{
    if (instance == this)
        instance = nullptr;
}

int MonsterSpawner::roll_countdown()
{
    return Orvane::random_int(MIN_COUNTDOWN, MAX_COUNTDOWN);
}

void MonsterSpawner::restart(int rounds)
{
    countdown = rounds;
    pending.clear();
}
} // namespace Murkhollow
