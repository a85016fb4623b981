/*
 * Maps a hero class number to its lower-case name through a table that must follow the enum's
 * order.
 */
#include "game/rules/HeroClass.h"

namespace Murkhollow
{
std::string hero_class_name(int hero_class)
{
    static const char* const NAMES[HERO_CLASS_COUNT] = {"warrior", "wizard", "assassin", "shaman", "tombstepper"};
    if (hero_class < 0 || hero_class >= HERO_CLASS_COUNT)
        return NAMES[HeroClass_Warrior];
    return NAMES[hero_class];
}
} // namespace Murkhollow
