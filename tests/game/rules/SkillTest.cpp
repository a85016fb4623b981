/*
 * Checks what learning a skill does to a CharStats: stat bonuses, granted abilities and two
 * separate tables of bonuses by damage type. Each test builds skills, hands them to learn_skill or
 * directly to apply_to, then reads the learner's numbers, the recorded log lines and the logger.
 * Ability names in a skill are resolved through the fixture's database, so an ability has to be
 * registered there before a skill granting it is applied.
 */
#include "game/rules/Skill.h"

#include "game/data/Localization.h"
#include "game/rules/Ability.h"
#include "game/rules/CharStats.h"
#include "game/rules/HeroClass.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Murkhollow;

namespace
{
// A game in progress (database, what it tells the player) whose database knows the abilities "fireball" and "heal".
class SkillTest : public ItemFixture
{
protected:
    SkillTest()
    {
        fireball = add_ability("fireball");
        heal = add_ability("heal");
    }

    // Returns the same pointer the database map holds, so a test can compare a learnt ability by
    // identity.
    Ability* add_ability(const char* name)
    {
        auto* ability = new Ability;
        ability->name = name;
        database.abilities[name] = ability;
        return ability;
    }

    // Name and label differ on purpose: log lines shown to the player use the label "Toughness",
    // while the unknown-ability message uses the name "toughness".
    static std::unique_ptr<Skill> make_skill(std::vector<Skill::Bonus> stats, std::vector<std::string> abilities = {},
                                             std::vector<Skill::Bonus> damage = {},
                                             std::vector<Skill::Bonus> other = {})
    {
        auto skill = std::make_unique<Skill>("toughness", HeroClass_Warrior);
        skill->label = "Toughness";
        skill->stat_bonuses = std::move(stats);
        skill->granted_abilities = std::move(abilities);
        skill->damage_bonuses = std::move(damage);
        skill->other_bonuses = std::move(other);
        return skill;
    }

    TestSupport::RecordingRunEvents events;
    Ability* fireball = nullptr;
    Ability* heal = nullptr;
};
} // namespace

TEST_F(SkillTest, StatBonusesAddUpAndAreLoggedOnlyDuringAGame)
{
    struct Case
    {
        const char* what;
        bool in_game;
        std::vector<std::string> lines;
    };
    // Two bonuses to one stat give two lines, 2 and then 3, rather than a single line for 5.
    const Case CASES[] = {
        {"during a game", true, {"Toughness gave 2 to Vitality", "Toughness gave 3 to Vitality"}},
        {"outside a game", false, {}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // The recorder outlives each pass of the loop, so lines from the previous case have to go
        // first.
        events.clear();
        // Only the log depends on this flag; the stat total checked below is the same in both
        // cases.
        events.keeping_log = c.in_game;
        auto skill = make_skill({{Stat_Vitality, 2}, {Stat_Vitality, 3}});
        CharStats learner;
        learner.base_stats[Stat_Vitality] = 10;

        EXPECT_TRUE(learner.learn_skill(skill.get()));
        EXPECT_FALSE(learner.learn_skill(skill.get())); // a second time applies nothing

        // 10 + 2 + 3 = 15; had the second call applied the bonuses too, this would be 20.
        EXPECT_EQ(learner.base_stats[Stat_Vitality], 15);
        EXPECT_EQ(events.log_texts(), c.lines);
        for (const auto& line : events.log_lines)
            EXPECT_EQ(line.color, Orvane::Color(100, 100, 0, 255));
    }
}

TEST_F(SkillTest, LogLinesUseTheLanguageAndFallBackToEnglishStatNames)
{
    const std::string path = temp / "test.lang";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the translator reads it. The \xC3\xA4 bytes are UTF-8 for a single accented letter.
    std::ofstream(path) << "<lines><line original=\"%s gave %i to %s\">%s: +%i %s</line>"
                        << "<line original=\"Vitality\">Vitalit\xC3\xA4t</line></lines>";
    // Rooted in the temporary folder so that the translator does not load the game's own language first.
    resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
    Localization localization;
    ASSERT_TRUE(localization.load_translation_file(path));

    // The negative bonus shows that the plus sign belongs to the translated pattern: -1 is printed
    // as "+-1".
    auto skill = make_skill({{Stat_Vitality, 2}, {Stat_Wisdom, -1}});
    CharStats learner;
    skill->apply_to(&learner);

    // Wisdom has no line in the language: its English name is shown rather than nothing.
    EXPECT_EQ(events.log_texts(), (std::vector<std::string>{"Toughness: +2 Vitalit\xC3\xA4t", "Toughness: +-1 Wisdom"}));
    EXPECT_EQ(learner.base_stats[Stat_Wisdom], -1);
}

TEST_F(SkillTest, GrantedAbilitiesAreLearntOnceAndAMissingOneIsLoggedWhileTheRestApplies)
{
    // Static because the listener is a plain function pointer, made by the unary plus, and so its
    // lambda cannot capture a local. It is reset below in case the test is repeated in one
    // process.
    static int abilities_told = 0;
    abilities_told = 0;
    CharStats learner;
    // Learnt before the listener is attached, so the count at the end covers only what the skill
    // adds.
    learner.learn_ability(fireball);
    learner.abilities[0].cooldown = 3; // in use: learning it again must not reset it
    learner.ability_learned_listeners.push_back(+[](Ability*) { ++abilities_told; });

    // The unknown name sits between two known ones, so "heal" is learnt only if the loop carries
    // on past the failure. Fire appears in both bonus lists with different amounts to show that
    // the tables stay apart.
    auto skill =
        make_skill({{Stat_Agility, 1}}, {"fireball", "shadow_step", "heal"}, {{Damage_Fire, 4}}, {{Damage_Fire, 6}});
    EXPECT_TRUE(learner.learn_skill(skill.get()));

    ASSERT_EQ(learner.abilities.size(), 2u);
    EXPECT_EQ(learner.abilities[0].ability, fireball);
    EXPECT_EQ(learner.abilities[0].cooldown, 3); // the known ability is left as it was
    EXPECT_EQ(learner.abilities[1].ability, heal);
    EXPECT_EQ(abilities_told, 1);
    EXPECT_TRUE(logger.has("0:Unknown ability \"shadow_step\" granted in skill \"toughness\""));
    // Everything after the missing name still applies.
    EXPECT_EQ(learner.base_stats[Stat_Agility], 1);
    EXPECT_EQ(learner.get_type_damage_bonus(Damage_Fire), 4);
    EXPECT_EQ(learner.get_type_other_bonus(Damage_Fire), 6);
}

TEST_F(SkillTest, DamageBonusesAccumulateIntoTheirOwnTables)
{
    CharStats learner;
    auto first = make_skill({}, {}, {{Damage_Fire, 2}, {Damage_Fire, 3}, {Damage_Frost, 1}}, {{Damage_Frost, 7}});
    // A different skill, since learning the first one again would apply nothing.
    Skill second("frost_ward", HeroClass_Warrior);
    second.other_bonuses = {{Damage_Frost, -2}, {Damage_Fire, 1}};
    learner.learn_skill(first.get());
    learner.learn_skill(&second);

    EXPECT_EQ(learner.get_type_damage_bonus(Damage_Fire), 5);
    EXPECT_EQ(learner.get_type_damage_bonus(Damage_Frost), 1);
    // 7 from the first skill and -2 from the second: negative bonuses subtract from the running
    // total.
    EXPECT_EQ(learner.get_type_other_bonus(Damage_Frost), 5);
    EXPECT_EQ(learner.get_type_other_bonus(Damage_Fire), 1);
    EXPECT_TRUE(events.log_texts().empty()); // only stat bonuses are told
}

// A bad index is skipped quietly: the skill still counts as learnt and learn_skill returns true.
TEST_F(SkillTest, BonusesOutsideTheTablesChangeNothing)
{
    struct Case
    {
        const char* what;
        std::vector<Skill::Bonus> stats, damage, other;
    };
    const Case CASES[] = {
        {"stat 99", {{Stat_None, 5}}, {}, {}},  // "no stat"
        {"stat 22", {{STAT_COUNT, 5}}, {}, {}}, // one past the table
        {"stat -1", {{-1, 5}}, {}, {}},         // negative
        {"damage type 17", {}, {{DAMAGE_TYPE_COUNT, 5}}, {}},
        {"damage type -1", {}, {{-1, 5}}, {}},
        {"other type 17", {}, {}, {{DAMAGE_TYPE_COUNT, 5}}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        CharStats learner;
        auto skill = make_skill(c.stats, {}, c.damage, c.other);
        EXPECT_TRUE(learner.learn_skill(skill.get()));
        // Every slot is checked, so a bonus clamped into a neighbouring valid index would be
        // caught as well.
        for (int stat = 0; stat < STAT_COUNT; ++stat)
            EXPECT_EQ(learner.base_stats[stat], 0) << stat;
        for (int type = 0; type < DAMAGE_TYPE_COUNT; ++type)
        {
            EXPECT_EQ(learner.type_damage_bonus[type], 0) << type;
            EXPECT_EQ(learner.type_other_bonus[type], 0) << type;
        }
        EXPECT_TRUE(events.log_texts().empty()); // nothing was given, so nothing is told
    }
}
