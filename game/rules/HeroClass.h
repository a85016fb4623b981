#pragma once
#include <string>

namespace Murkhollow
{
// The hero classes. Their names label the per-class groups of the skills file and sprite and statistics keys.
enum HeroClass
{
    HeroClass_Warrior = 0,
    HeroClass_Wizard = 1,
    HeroClass_Assassin = 2,
    HeroClass_Shaman = 3,
    HeroClass_Tombstepper = 4,
};

constexpr int HERO_CLASS_COUNT = 5;

// "warrior" for a number outside 0..4.
std::string hero_class_name(int hero_class);
} // namespace Murkhollow
