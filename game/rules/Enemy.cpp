#include "game/rules/Enemy.h"

#include "game/rules/Item.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

namespace Murkhollow
{
namespace
{
constexpr int EXPERIENCE_PER_FLOOR = 25;
constexpr int BOSS_EXPERIENCE_FACTOR = 7;
} // namespace

Enemy::Enemy() : LiveObject(Creature_Enemy)
{
}

Enemy::~Enemy()
{
    for (Item* item : stolen_items)
        item->release();
    stolen_items.clear();
}

int Enemy::experience_value() const
{
    const Floor* floor = Floor::instance;
    const int number = floor && floor->descriptor ? floor->descriptor->floor_number : 0;
    int value = EXPERIENCE_PER_FLOOR * (number + 1);
    if (kind == Creature_Enemy && is_boss)
        value *= BOSS_EXPERIENCE_FACTOR;
    return value;
}
} // namespace Murkhollow
