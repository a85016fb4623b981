#include "game/rules/Enemy.h"

namespace Murkhollow
{
Enemy::Enemy() : LiveObject(Creature_Enemy)
{
}
} // namespace Murkhollow
