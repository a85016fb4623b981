#include "game/rules/Attack.h"

#include "engine/core/StringUtils.h"
#include "game/data/AchievementId.h"
#include "game/data/Database.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/QuestManager.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Floor.h"

#include <string>

namespace Murkhollow
{
namespace
{
const Orvane::Color DAMAGE_COLOR(255, 0, 0, 255);
const Orvane::Color NEUTRAL_COLOR(255, 255, 255, 255);
constexpr float XP_TEXT_MS = 1300.0f;

std::string random_sentence(const std::string& group)
{
    return Database::instance ? Database::instance->random_sentence(group) : std::string();
}

// The sentence comes from our dictionary; the names may be typed by the player and hold the placeholders
// themselves. So the name of the attacked is put between the pieces of the sentence, never searched again, and
// each piece takes the damage before the attacker's name, which is inserted last.
std::string fill_attack_sentence(const std::string& sentence, const std::string& damage, const std::string& attacker,
                                 const std::string& attacked)
{
    static const std::string ATTACKED = "%attacked%";
    std::string out;
    size_t start = 0;
    while (true)
    {
        const size_t found = sentence.find(ATTACKED, start);
        const std::string piece =
            sentence.substr(start, found == std::string::npos ? std::string::npos : found - start);
        out +=
            Orvane::string_replace_all(Orvane::string_replace_all(piece, "%damage%", damage), "%attacker%", attacker);
        if (found == std::string::npos)
            return out;
        out += attacked;
        start = found + ATTACKED.size();
    }
}

void show_alert(const std::string& text)
{
    RunEvents::get().show_alert(translated(text), Alert_Good);
}

void count_achievement(int32_t id)
{
    RunEvents::get().count_achievement(id, 1);
}

// What the hero gets from a kill: the alerts and counters of bosses and ghosts, the experience, the loot, the kill
// count and the quests.
void reward_kill(Enemy* enemy, Hero* hero)
{
    if (enemy->is_boss)
    {
        show_alert("Boss Defeated!");
        count_achievement(Achievement_BeatBoss);
        count_achievement(Achievement_Beat20Bosses);
        RunEvents::get().count_statistic(GameCounter_BossKilled);
    }
    if (enemy->is_ghost)
    {
        show_alert("Hero ghost Defeated!");
        count_achievement(Achievement_GhostFromThePast);
        RunEvents::get().count_statistic(GameCounter_GhostsKilled);
    }

    const int xp = enemy->experience_value();
    RunEvents::get().add_log_line(fill_text(TextId_Gained, {TextValue(xp)}), NEUTRAL_COLOR);
    hero->add_experience(xp);
    RunEvents::get().show_floating_text(Indication_LevelUp, hero, "+" + std::to_string(xp) + " " + translated("XP"),
                                        XP_TEXT_MS);

    if (Floor::instance)
        Floor::instance->drop_creature_loot(enemy);
    RunEvents::get().count_kill(enemy->name);
    if (QuestManager::instance)
        QuestManager::instance->on_monster_killed(enemy);
}
} // namespace

void log_attack(LiveObject* attacker, LiveObject* target, int damage)
{
    RunEvents& events = RunEvents::get();
    if (!attacker || !target || !events.keeps_log())
        return;
    std::string group;
    if (attacker->get_kind() == Creature_Hero)
        group = "HERO_ATTACKS";
    else if (target->get_kind() == Creature_Hero)
    {
        // The blow that killed the hero is told by the death itself.
        if (target->current_hp <= 0)
            return;
        group = "HERO_ATTACKED";
    }
    else
    {
        events.add_log_line(
            fill_text(TextId_TookDamageFrom,
                      {TextValue(target->get_label()), TextValue(damage), TextValue(attacker->get_label())}),
            DAMAGE_COLOR);
        return;
    }
    const std::string line = fill_attack_sentence(random_sentence(group), std::to_string(damage), attacker->get_label(),
                                                  target->get_label());
    events.add_log_line(line, DAMAGE_COLOR);
}

void on_creature_death(LiveObject* creature)
{
    if (!creature)
        return;
    std::string line;
    if (creature->get_kind() == Creature_Hero)
        line = translated("You died");
    else
        line = Orvane::string_replace_all(random_sentence("ENEMY_PERISHED"), "%attacked%", creature->get_label());

    Hero* hero = Run::current_hero();
    auto* enemy = dynamic_cast<Enemy*>(creature);
    if (enemy && enemy->get_kind() == Creature_Enemy && hero && hero->current_hp > 0)
        reward_kill(enemy, hero);

    RunEvents::get().add_log_line(line, NEUTRAL_COLOR);
    creature->die();
}
} // namespace Murkhollow
