#include "game/rules/Enemy.h"

#include "game/rules/Item.h"

namespace Murkhollow
{
Enemy::Enemy() : LiveObject(Creature_Enemy)
{
}

Enemy::~Enemy()
{
    for (Item* item : stolen_items)
        item->release();
    stolen_items.clear();
}
} // namespace Murkhollow
