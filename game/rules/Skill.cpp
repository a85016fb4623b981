#include "game/rules/Skill.h"

namespace Murkhollow
{
Skill::Skill(const std::string& skill_name, int skill_class) : hero_class(skill_class)
{
    name = skill_name;
}
} // namespace Murkhollow
