#include "game/rules/Hero.h"

namespace Murkhollow
{
namespace
{
int times(int n, float factor)
{
    return static_cast<int>(static_cast<float>(n) * factor);
}
} // namespace

Hero::Hero(HeroClass class_value) : LiveObject(Creature_Hero), hero_class(class_value)
{
}

void Hero::apply_level_up_stats(int n)
{
    struct Gains
    {
        int vitality, wisdom, agility, resistance, dexterity;
    };
    Gains gains{n, n, n, n, n};
    switch (hero_class)
    {
    case HeroClass_Warrior:
        gains = {n + times(n, 1.1f), n + times(n, 0.4f), n + times(n, 0.8f), 2 * n, n + times(n, 0.6f)};
        break;
    case HeroClass_Wizard:
        gains = {2 * n, n + times(n, 1.5f), 2 * n, n + times(n, 0.7f), 2 * n};
        break;
    case HeroClass_Assassin:
        gains = {n + times(n, 0.9f), 2 * n, n - times(n, -1.1f), n + times(n, 0.8f), n - times(n, -1.1f)};
        break;
    case HeroClass_Shaman:
        gains = {2 * n, n + times(n, 1.5f), 2 * n, n + times(n, 0.8f), 2 * n};
        break;
    case HeroClass_Tombstepper:
        gains = {n, times(n, 1.5f), times(n, 1.1f), times(n, 0.9f), n};
        break;
    default:
        break;
    }
    base_stats[Stat_Vitality] += gains.vitality;
    base_stats[Stat_Wisdom] += gains.wisdom;
    base_stats[Stat_Agility] += gains.agility;
    base_stats[Stat_Resistance] += gains.resistance;
    base_stats[Stat_Dexterity] += gains.dexterity;
    switch (hero_class)
    {
    case HeroClass_Warrior:
    case HeroClass_Tombstepper:
        base_stats[Stat_MeleePower] += 1;
        break;
    case HeroClass_Wizard:
    case HeroClass_Shaman:
        set_base_stat(Stat_Mana, base_stats[Stat_Mana] + 1);
        break;
    case HeroClass_Assassin:
        set_base_stat(Stat_Accuracy, base_stats[Stat_Accuracy] + 1);
        break;
    default:
        break;
    }
}

void Hero::on_level_up(int new_level)
{
    apply_level_up_stats(new_level);
}
} // namespace Murkhollow
