#include "game/rules/Hero.h"

namespace Murkhollow
{
Hero::Hero(HeroClass class_value) : LiveObject(Creature_Hero), hero_class(class_value)
{
}
} // namespace Murkhollow
