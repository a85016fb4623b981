#include "game/rules/Skill.h"
#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/TextFormatter.h"
#include "game/rules/CharStats.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatIndex.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color SKILL_BONUS_COLOR(100, 100, 0, 255);
} // namespace

Skill::Skill(const std::string& skill_name, int skill_class) : hero_class(skill_class)
{
    name = skill_name;
}

void Skill::apply_to(CharStats* learner)
{
    if (learner == nullptr)
        return;
    for (const Bonus& bonus : stat_bonuses)
    {
        // A damaged skills file can name a stat we do not have; it must neither write outside the table nor tell
        // the player about a gain that never happened.
        if (!is_valid_stat(bonus.type))
            continue;
        learner->base_stats[bonus.type] += bonus.value;
        // The log exists only while a game runs; creatures built outside one (ghosts, previews) stay silent.
        if (!RunEvents::get().keeps_log())
            continue;
        const std::string line = fill_text(TextId_SkillGave, {label, bonus.value, stat_display_name(bonus.type)});
        if (!line.empty())
            RunEvents::get().add_log_line(line, SKILL_BONUS_COLOR);
    }
    for (const std::string& ability_name : granted_abilities)
    {
        Ability* ability = Database::instance ? Database::instance->find_ability(ability_name) : nullptr;
        if (ability == nullptr)
        {
            Orvane::log_message(Orvane::LogLevel_Error,
                                Orvane::format_string("Unknown ability \"%s\" granted in skill \"%s\"",
                                                      ability_name.c_str(), name.c_str()));
            continue;
        }
        learner->learn_ability(ability);
    }
    for (const Bonus& bonus : damage_bonuses)
        learner->add_type_damage_bonus(bonus.type, bonus.value);
    for (const Bonus& bonus : other_bonuses)
        learner->add_type_other_bonus(bonus.type, bonus.value);
}
} // namespace Murkhollow
