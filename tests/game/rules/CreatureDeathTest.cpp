/*
 * Checks what the player is told and what is counted when creatures strike each other and die, by
 * calling log_attack() and on_creature_death() directly, with no fight played out. The fixture
 * fixes the wording of the texts, through the dictionary or a small translation file, so whole
 * strings can be compared. The results are read from two recorders, `events` and `quests`, which
 * pile up what they hear; the looping tests clear them per case, except the last, which checks the
 * pile after its loop.
 */
#include "game/rules/Attack.h"

#include "game/data/AchievementId.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/QuestManager.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "support/RecordingRunEvents.h"
#include "support/TestRun.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// The override keeps the pointer and does not call the base. The creatures are not owned, and the
// tests compare them by address only.
class RecordingQuests : public QuestManager
{
public:
    void on_monster_killed(LiveObject* creature) override { killed.push_back(creature); }
    std::vector<LiveObject*> killed;
};

// A level-1 hero of the run, one sentence per dictionary group, a language for the texts filled with values, the
// quest journal a kill is counted in, and what the run is told (the achievements' and statistics' counts among it).
class CreatureDeathTest : public ItemFixture
{
protected:
    CreatureDeathTest()
    {
        // With a single sentence in the group, the choice among sentences has one outcome and the
        // text is known.
        database.dictionary["HERO_ATTACKS"] = {"%attacker% hits %attacked% for %damage%!"};
        database.dictionary["HERO_ATTACKED"] = {"%attacked% takes %damage% from %attacker%!"};
        database.dictionary["ENEMY_PERISHED"] = {"%attacked% perished!"};
        const std::string path = temp / "test.lang";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded below. The third entry also reorders its values: target,
        // damage and attacker are numbers 0, 1 and 2, so a hit for 7 by Wolf on Rat reads "Wolf
        // hurt Rat: 7".
        std::ofstream(path) << "<lines><line original=\"Gained\">Gained %i experience</line>"
                            << "<line original=\"XP\">xp</line>"
                            << "<line original=\"%s took %i damage from %s\">{2} hurt {0}: {1}</line>"
                            << "<line original=\"Boss Defeated!\">Boss down!</line>"
                            << "<line original=\"Hero ghost Defeated!\">Ghost down!</line>"
                            << "<line original=\"You died\">You are dead</line></lines>";
        localization.load_translation_file(path);
        hero.set_label("Ayla");
        hero.base_stats.fill(0);
        hero.current_hp = 20;
        rat.set_label("Rat");
        rat.name = "rat";
        // The run holds a plain pointer. `hero` is declared before `test_run` and so is destroyed
        // after it.
        test_run.run.hero = &hero;
        logger.lines.clear();
    }

    // A member only for its place in the order: members are initialised from top to bottom, so the
    // root folder is set before those below are built. The constructor's body would come too late
    // for that.
    const bool rooted = (resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1)), true);
    Localization localization;
    RecordingQuests quests;
    Hero hero{HeroClass_Warrior};
    Enemy rat;
    TestSupport::TestRun test_run;
    TestSupport::RecordingRunEvents events;
};
} // namespace

TEST_F(CreatureDeathTest, HitsAreLoggedByWhoStrikesWhom)
{
    Enemy wolf;
    wolf.kind = Creature_Pet;
    wolf.set_label("Wolf");
    struct LogCase
    {
        LiveObject* attacker;
        LiveObject* target;
        // Health left when the blow is logged. At 0 the line is dropped for the hero but kept for
        // the pet.
        int target_hp;
        std::vector<std::string> lines;
    };
    // Blows by or on the hero use the dictionary sentences; those between a pet and an enemy use
    // the translated template.
    const std::vector<LogCase> CASES = {
        {&hero, &rat, 10, {"Ayla hits Rat for 7!"}},
        {&rat, &hero, 10, {"Ayla takes 7 from Rat!"}},
        {&rat, &hero, 0, {}}, // the killing blow is told by the death
        {&wolf, &rat, 10, {"Wolf hurt Rat: 7"}},
        {&rat, &wolf, 0, {"Rat hurt Wolf: 7"}},
    };
    for (const LogCase& c : CASES)
    {
        events.clear();
        c.target->current_hp = c.target_hp;
        log_attack(c.attacker, c.target, 7);
        EXPECT_EQ(events.log_texts(), c.lines) << c.attacker->get_label() << " on " << c.target->get_label();
        for (const auto& line : events.log_lines)
            EXPECT_EQ(line.color, Orvane::Color(255, 0, 0, 255));
    }
}

// Filling in must go over the template once and leave inserted names alone. Replacing one
// placeholder after another over the whole text would turn "%attacked% hits Rat for 3!" into "Rat
// hits Rat for 3!" in the first case.
TEST_F(CreatureDeathTest, NamesHoldingPlaceholdersAreFilledInOnce)
{
    struct NameCase
    {
        const char* hero_name;
        const char* rat_name;
        bool hero_attacks;
        const char* line;
    };
    const NameCase CASES[] = {
        {"%attacked%", "Rat", true, "%attacked% hits Rat for 3!"},
        {"%damage%", "%attacker%", true, "%damage% hits %attacker% for 3!"},
        {"%attacker%", "%attacked%", false, "%attacker% takes 3 from %attacked%!"},
        {"%attacked%%attacked%", "Rat", false, "%attacked%%attacked% takes 3 from Rat!"},
    };
    for (const NameCase& c : CASES)
    {
        events.clear();
        hero.set_label(c.hero_name);
        rat.set_label(c.rat_name);
        if (c.hero_attacks)
            log_attack(&hero, &rat, 3);
        else
            log_attack(&rat, &hero, 3);
        EXPECT_EQ(events.log_texts(), std::vector<std::string>{c.line});
    }
}

TEST_F(CreatureDeathTest, KillingABossOrAGhostIsCountedAndRewarded)
{
    struct KillCase
    {
        bool boss;
        bool ghost;
        const char* alert;
        std::vector<int32_t> achievements; // counted once each
        int boss_kills;
        int ghost_kills;
        int xp; // floor 0
    };
    const std::vector<KillCase> CASES = {
        {true, false, "Boss down!", {Achievement_BeatBoss, Achievement_Beat20Bosses}, 1, 0, 175},
        {false, true, "Ghost down!", {Achievement_GhostFromThePast}, 0, 1, 25},
        {false, false, "", {}, 0, 0, 25},
    };
    for (const KillCase& c : CASES)
    {
        quests.killed.clear();
        events.clear();
        // Reset each round so that the total equals this kill's reward. Otherwise the ghost's
        // round would end at 175 + 25 = 200 instead of 25.
        hero.experience = 0;
        hero.total_experience = 0;
        Enemy foe;
        foe.name = "rat";
        foe.set_label("Rat");
        foe.is_boss = c.boss;
        foe.is_ghost = c.ghost;
        foe.current_hp = 0;

        on_creature_death(&foe);

        EXPECT_EQ(events.alert_text(), c.alert);
        if (*c.alert)
        {
            EXPECT_EQ(events.alerts.back().kind, Alert_Good);
        }
        // Goes through all ids, so an achievement counted by mistake fails as well as one left
        // out.
        for (int32_t id = 0; id < ACHIEVEMENT_COUNT; ++id)
        {
            const bool counted = std::find(c.achievements.begin(), c.achievements.end(), id) != c.achievements.end();
            EXPECT_EQ(events.achievement_progress(id), counted ? 1 : 0) << "achievement " << id;
        }
        EXPECT_EQ(events.count_of_statistic(GameCounter_BossKilled), c.boss_kills);
        EXPECT_EQ(events.count_of_statistic(GameCounter_GhostsKilled), c.ghost_kills);
        // Kills are recorded by `name`, the log lines use the label, hence "rat" here and "Rat"
        // below.
        EXPECT_EQ(events.kills, std::vector<std::string>{"rat"});
        EXPECT_EQ(quests.killed, std::vector<LiveObject*>{&foe});
        EXPECT_EQ(hero.total_experience, c.xp);
        // The order is part of the check: the experience is logged before the death.
        EXPECT_EQ(events.log_texts(),
                  (std::vector<std::string>{"Gained " + std::to_string(c.xp) + " experience", "Rat perished!"}));
        for (const auto& line : events.log_lines)
            EXPECT_EQ(line.color, Orvane::Color(255, 255, 255, 255));
        ASSERT_FALSE(events.floating_texts.empty());
        const auto& last = events.floating_texts.back();
        EXPECT_EQ(last.text, "+" + std::to_string(c.xp) + " xp");
        EXPECT_EQ(last.over, &hero);
        EXPECT_EQ(last.kind, Indication_LevelUp);
        EXPECT_FLOAT_EQ(last.duration_ms, 1300.0f);
        EXPECT_FALSE(foe.draw_shadow); // it died
    }
}

TEST_F(CreatureDeathTest, OnlyEnemiesKilledWhileTheHeroLivesAreRewarded)
{
    Enemy wolf;
    wolf.kind = Creature_Pet;
    wolf.set_label("Wolf");
    wolf.name = "wolf";
    // A boss, so that a reward given by mistake would also show in the boss achievement.
    rat.is_boss = true;
    struct DeathCase
    {
        LiveObject* dying;
        int hero_hp;
        const char* line;
    };
    const DeathCase CASES[] = {
        {&rat, 0, "Rat perished!"},    // the hero fell first
        {&wolf, 20, "Wolf perished!"}, // a pet
        {&hero, 0, "You are dead"},
    };
    for (const DeathCase& c : CASES)
    {
        // What was counted stays for the checks after the loop: this death's line is the one added.
        const size_t before = events.log_lines.size();
        hero.current_hp = c.hero_hp;
        c.dying->draw_shadow = true;
        on_creature_death(c.dying);
        // Exactly one more line means that no line about experience came with the death.
        ASSERT_EQ(events.log_lines.size(), before + 1);
        EXPECT_EQ(events.log_lines.back().text, c.line);
        EXPECT_FALSE(c.dying->draw_shadow);
    }
    EXPECT_EQ(hero.total_experience, 0);
    EXPECT_EQ(events.achievement_progress(Achievement_BeatBoss), 0);
    EXPECT_TRUE(events.kills.empty());
    EXPECT_TRUE(quests.killed.empty());
}
