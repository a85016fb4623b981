/*
 * Checks the numbers and lists behind a character: effective stats, health and mana, experience,
 * status effects, abilities and skills. An effective stat is base plus derived part plus
 * additions, times the multipliers, and lowering a maximum also cuts the current value. Changes
 * are reported in two ways, through virtual hooks that a recording subclass collects and through
 * listener lists that the tests fill with plain functions. A CharStats is not handed a database
 * but finds the one that exists, so tests that use effects or level settings create a Database
 * first.
 */
#include "game/rules/CharStats.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/Weapon.h"
#include "engine/core/LogManager.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
// Records what the hooks are told.
class RecordingStats : public CharStats
{
public:
    // The hooks only note their argument, so a test can compare the exact calls and their order.
    // The base class does the real work before or around them.
    void on_hp_restored(int amount) override { hp_restored.push_back(amount); }
    void on_mana_restored(int amount) override { mana_restored.push_back(amount); }
    void on_level_up(int new_level) override { levels.push_back(new_level); }
    void on_damage_taken(int amount) override { damage.push_back(amount); }
    int on_status_effect_added(StatusEffect* effect) override
    {
        added.push_back(effect);
        // A number that would hardly turn up by chance, so a test can tell that add_status_effect
        // passes the hook's answer on.
        return 7;
    }
    void on_status_effect_removed(StatusEffect* effect) override { removed.push_back(effect); }

    std::vector<int> hp_restored;
    std::vector<int> mana_restored;
    std::vector<int> levels;
    std::vector<int> damage;
    std::vector<StatusEffect*> added;
    std::vector<StatusEffect*> removed;
};

// Counts its calls and also changes a stat, so a second application would show both in the counter
// and in the character's vitality.
class CountingSkill : public Skill
{
public:
    void apply_to(CharStats* learner) override
    {
        ++applied;
        learner->base_stats[Stat_Vitality] += 2;
    }
    int applied = 0;
};

struct Modifier
{
    int stat;
    int kind;
    float value;
};

// One row of the stat table. Only the stats named in `expected` are checked, so a row can leave
// other derived values out.
struct StatCase
{
    const char* what;
    std::vector<std::pair<int, int>> base; // stat, base value
    std::vector<Modifier> modifiers;
    std::vector<std::pair<int, int>> expected; // stat, effective value
};
} // namespace

// In the combined accuracy row, dexterity 6 derives 2, so (4 + 2 + 1) x 1.5 x 2 = 21. In the
// truncation row, (5 + 0.3) x 3 = 15.9 becomes 15. Sneakiness is 1 + 7 + 2 = 10, because 70 % of 3
// is 2.1 and is cut before adding. Modifier kind 2 is neither add nor multiply and leaves sight at
// 4.
TEST(CharStatsTest, EffectiveStatsAddDerivedPartsAndModifiers)
{
    const StatCase CASES[] = {
        {"vitality feeds hp and melee power",
         {{Stat_Vitality, 10}, {Stat_Hp, 50}},
         {},
         {{Stat_Hp, 60}, {Stat_MeleePower, 3}}},
        {"a vitality modifier raises what derives from it",
         {{Stat_Vitality, 10}, {Stat_Hp, 50}},
         {{Stat_Vitality, Modifier_Add, 10.0f}},
         {{Stat_Hp, 70}, {Stat_MeleePower, 6}}},
        {"multipliers multiply together and the result is truncated",
         {{Stat_Accuracy, 5}},
         {{Stat_Accuracy, Modifier_Add, 0.3f},
          {Stat_Accuracy, Modifier_Multiply, 1.5f},
          {Stat_Accuracy, Modifier_Multiply, 2.0f}},
         {{Stat_Accuracy, 15}}},
        {"multipliers apply to base, derived and additive parts",
         {{Stat_Accuracy, 4}, {Stat_Dexterity, 6}},
         {{Stat_Accuracy, Modifier_Add, 1.0f},
          {Stat_Accuracy, Modifier_Multiply, 1.5f},
          {Stat_Accuracy, Modifier_Multiply, 2.0f}},
         {{Stat_Accuracy, 21}}},
        {"sneakiness at base 0 gains nothing", {{Stat_Agility, 10}, {Stat_Wisdom, 3}}, {}, {{Stat_Sneakiness, 0}}},
        {"sneakiness at base 1 gains 70% of agility and wisdom, each truncated",
         {{Stat_Sneakiness, 1}, {Stat_Agility, 10}, {Stat_Wisdom, 3}},
         {},
         {{Stat_Sneakiness, 10}}},
        {"each term is divided on its own",
         {{Stat_Dexterity, 4}, {Stat_Agility, 4}},
         {},
         {{Stat_CounterChance, 0}, {Stat_DodgeChance, 2}, {Stat_Accuracy, 2}, {Stat_CriticalChance, 4}}},
        {"wisdom and resistance derivations",
         {{Stat_Wisdom, 9}, {Stat_Resistance, 19}},
         {},
         {{Stat_Mana, 9}, {Stat_MagicPower, 4}, {Stat_MagicResistance, 1 + 2}, {Stat_BlockChance, 6}}},
        {"truncation goes toward zero",
         {{Stat_CriticalChance, 0}},
         {{Stat_CriticalChance, Modifier_Add, -2.5f}},
         {{Stat_CriticalChance, -2}}},
        {"unknown modifier kinds are ignored",
         {{Stat_SightRadius, 4}},
         {{Stat_SightRadius, 2, 10.0f}},
         {{Stat_SightRadius, 4}}},
    };
    for (const StatCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // New stats for each row, so modifiers from one row cannot reach the next.
        CharStats stats;
        for (const auto& [stat, value] : c.base)
            stats.set_base_stat(stat, value);
        for (const Modifier& m : c.modifiers)
            stats.add_modifier(m.stat, m.kind, m.value, 3, false);
        for (const auto& [stat, value] : c.expected)
            EXPECT_EQ(stats.get_stat(stat), value) << stat_name_from_index(stat);
    }
}

// Raising the maximum does not heal: 80 stays 80 at 120. Lowering it to 50 cuts the current value
// at once, without waiting for the next damage or restore.
TEST(CharStatsTest, LoweringTheMaximumCutsTheCurrentValue)
{
    CharStats stats;
    stats.set_base_stat(Stat_Hp, 100);
    stats.current_hp = 80;
    stats.set_base_stat(Stat_Hp, 120);
    EXPECT_EQ(stats.current_hp, 80);
    stats.set_base_stat(Stat_Hp, 50);
    EXPECT_EQ(stats.current_hp, 50);

    stats.set_base_stat(Stat_Mana, 30);
    stats.current_mana = 30;
    stats.add_modifier(Stat_Mana, Modifier_Add, 20.0f, 5, false);
    stats.current_mana = 45;
    // The modifier had raised the maximum to 50, so 45 was allowed; back at 30, the excess 15 is
    // lost. Removing a modifier must therefore cut just as set_base_stat does.
    stats.remove_modifier(Stat_Mana, Modifier_Add, 20.0f);
    EXPECT_EQ(stats.current_mana, 30);
    stats.set_base_stat(Stat_Mana, 10);
    EXPECT_EQ(stats.current_mana, 10);
}

TEST(CharStatsTest, RemoveModifierMatchesKindAndNearlyEqualValueOnce)
{
    CharStats stats;
    stats.set_base_stat(Stat_Accuracy, 10);
    stats.add_modifier(Stat_Accuracy, Modifier_Add, 2.0f, 3, false);
    stats.add_modifier(Stat_Accuracy, Modifier_Multiply, 2.0f, 3, false);
    stats.add_modifier(Stat_Accuracy, Modifier_Multiply, 2.0f, 3, false);

    // 2.005 is close enough to 2.0 to match. Of the two equal multipliers only one goes, and the
    // addition with the same value stays because its kind differs, which leaves (10 + 2) x 2 = 24.
    stats.remove_modifier(Stat_Accuracy, Modifier_Multiply, 2.005f);
    // Stops the test on a wrong size, because the next line indexes into the list.
    ASSERT_EQ(stats.modifiers[Stat_Accuracy].size(), 2u);
    EXPECT_EQ(stats.modifiers[Stat_Accuracy][0].kind, Modifier_Add);
    EXPECT_EQ(stats.get_stat(Stat_Accuracy), 24);

    stats.remove_modifier(Stat_Accuracy, Modifier_Add, 2.02f); // too far off
    stats.remove_modifier(Stat_Vitality, Modifier_Add, 2.0f);  // other stat
    EXPECT_EQ(stats.modifiers[Stat_Accuracy].size(), 2u);
}

// A blow of 30 against 20 hp takes 20, and both the output argument and the hook get that 20, not
// the 30 asked for. The output argument may be left out, as in the second call.
TEST(CharStatsTest, DamageNeverGoesBelowZeroAndReportsWhatWasLost)
{
    RecordingStats stats;
    stats.current_hp = 20;
    int dealt = -1;
    EXPECT_TRUE(stats.take_damage(30, &dealt));
    EXPECT_EQ(stats.current_hp, 0);
    EXPECT_EQ(dealt, 20);
    stats.current_hp = 50;
    EXPECT_TRUE(stats.take_damage(12));
    EXPECT_EQ(stats.current_hp, 38);
    EXPECT_EQ(stats.damage, (std::vector<int>{20, 12}));
}

// The cap does not change what the hook hears: 90 + 25 stops at 100, yet the hook is told 25, not
// 10. The last argument decides whether it is told at all, so the silent 50 mana is missing from
// the record.
TEST(CharStatsTest, RestoringCapsAtTheMaximumAndTellsTheAmountAsked)
{
    RecordingStats stats;
    stats.set_base_stat(Stat_Hp, 100);
    stats.set_base_stat(Stat_Mana, 40);
    stats.current_hp = 90;
    stats.current_mana = 10;
    stats.restore_hp(25, true);
    stats.restore_mana(5, true);
    stats.restore_mana(50, false);
    EXPECT_EQ(stats.current_hp, 100);
    EXPECT_EQ(stats.current_mana, 40);
    EXPECT_EQ(stats.hp_restored, std::vector<int>{25});
    EXPECT_EQ(stats.mana_restored, std::vector<int>{5});
}

// The sum is truncated as a whole: 0.75 + 6 = 6.75 gives 6. The flat part is half the melee power
// for bare hands, and the full stat plus weapon power otherwise: 12 + 5 for the sword and 28 + 5,
// from accuracy, for the bow.
TEST(CharStatsTest, AttackRatingByWeaponCategory)
{
    CharStats stats;
    stats.level = 4;
    stats.set_base_stat(Stat_MeleePower, 12);
    stats.set_base_stat(Stat_Accuracy, 28);
    Weapon sword(WeaponType_Sword, WeaponCategory_CloseRange);
    sword.power = 5.0f;
    Weapon bow(WeaponType_Bow, WeaponCategory_Ranged);
    bow.power = 5.0f;
    Weapon odd(WeaponType_Sword, WeaponCategory_CloseRange);
    odd.power = 5.0f;
    // Neither close range nor ranged, so no formula applies and the rating is 0.
    odd.category = 2;
    // 4 x 12 / 32 x (16 / 32) = 0.75
    EXPECT_EQ(stats.attack_rating(nullptr), 6); // 0.75 + 6
    EXPECT_EQ(stats.attack_rating(&sword), 17); // 0.75 + 17
    // 4 x 28 / 32 x (32 / 32) = 3.5
    EXPECT_EQ(stats.attack_rating(&bow), 36); // 3.5 + 33
    EXPECT_EQ(stats.attack_rating(&odd), 0);
}

// The thresholds here are 300 and then 600, so 1000 points pay for two levels and leave 100. The
// return value is the number of levels gained, and the hook is called once for each of them.
TEST(CharStatsTest, ExperienceCarriesOverSeveralLevelsAndRefills)
{
    RecordingStats stats; // no database: the default settings
    stats.set_base_stat(Stat_Hp, 100);
    stats.set_base_stat(Stat_Mana, 30);
    stats.current_hp = 5;
    EXPECT_EQ(stats.xp_for_next_level(), 300);
    EXPECT_EQ(stats.add_experience(299), 0);
    // One point short of the threshold: without a level there is no refill.
    EXPECT_EQ(stats.current_hp, 5);
    EXPECT_EQ(stats.add_experience(701), 2);
    EXPECT_EQ(stats.level, 3);
    EXPECT_EQ(stats.experience, 100);
    EXPECT_EQ(stats.total_experience, 1000);
    EXPECT_EQ(stats.xp_for_next_level(), 1000);
    EXPECT_EQ(stats.levels, (std::vector<int>{2, 3}));
    EXPECT_EQ(stats.current_hp, 100);
    EXPECT_EQ(stats.current_mana, 30);
}

// The threshold sums base x growth x i for i from 1 to level + 1. With 50 and 0.5 that is 25 + 50
// at level 1, and 75 more at level 2.
TEST(CharStatsTest, ThresholdsFollowTheDatabaseAndNeverDropBelowOne)
{
    Database database(Database::EMPTY);
    database.config.experience_to_level_up = 50.9f; // truncated to 50
    database.config.exp_required_percentage_increment_per_level = 0.5f;
    CharStats stats;
    EXPECT_EQ(stats.xp_for_next_level(), 25 + 50);
    stats.level = 2;
    EXPECT_EQ(stats.xp_for_next_level(), 25 + 50 + 75);

    // Settings that would give a threshold of 0 or less, or none at all.
    const std::pair<float, float> BAD[] = {{0.0f, 1.0f}, {100.0f, 0.0f}, {-100.0f, 1.0f}, {100.0f, NAN}, {0.5f, 1.0f}};
    // The last row's base of 0.5 is truncated to 0. A threshold of 0 would use up no experience,
    // so levelling could go on without end; held at 1, five points give exactly five levels and
    // leave nothing.
    for (const auto& [base, growth] : BAD)
    {
        SCOPED_TRACE(testing::Message() << base << " " << growth);
        database.config.experience_to_level_up = base;
        database.config.exp_required_percentage_increment_per_level = growth;
        CharStats fresh;
        EXPECT_EQ(fresh.xp_for_next_level(), 1);
        EXPECT_EQ(fresh.add_experience(5), 5);
        EXPECT_EQ(fresh.level, 6);
        EXPECT_EQ(fresh.experience, 0);
    }
}

// Adding an effect again does not make a second stack but adds a counter to the first, and the
// level is the number of counters. The turns left are the sum of the counters, unless the latest
// addition was permanent.
TEST(CharStatsTest, StackLevelsAddUpUntilAPermanentAddition)
{
    Database database(Database::EMPTY);
    StatusEffect* poison = new StatusEffect();
    poison->name = "poison";
    database.status_effects["poison"] = poison;

    // Callbacks bind free functions or methods, not capturing lambdas, so the listener records into a static.
    static std::vector<std::string> told;
    // The static outlives the test body, so it is emptied in case the test runs more than once in
    // one process.
    told.clear();
    RecordingStats stats;
    // The unary plus turns the lambda into a plain function pointer.
    stats.status_effect_added_listeners.push_back(+[](const std::string& name) { told.push_back(name); });

    EXPECT_EQ(stats.add_status_effect("poison", 5), 7); // the hook's answer
    stats.add_status_effect("poison", 3);
    int levels = 0;
    ASSERT_TRUE(stats.has_status_effect("poison", &levels));
    EXPECT_EQ(levels, 2);
    ASSERT_EQ(stats.status_effects.size(), 1u);
    EXPECT_EQ(stats.status_effects[0]->counters, (std::vector<int>{5, 3}));
    EXPECT_EQ(stats.status_effect_turns_left(poison), 8);

    // Only the first counter is set: {5, 3} becomes {9, 3}, which sums to 12. Neither the listener
    // nor the hook hears of it, as the four records at the end show.
    stats.reset_status_effect_turns("poison", 9);
    EXPECT_EQ(stats.status_effect_turns_left(poison), 12);

    // -1 marks the effect as permanent, and the turns left then read -1 instead of a sum.
    stats.add_status_effect("poison", -1);
    EXPECT_EQ(stats.status_effect_turns_left(poison), -1);
    // A timed addition makes the stack timed again, but the -1 stays among the counters and takes
    // one turn off: 15, not 16.
    stats.add_status_effect("poison", 4); // the last addition decides
    EXPECT_EQ(stats.status_effect_turns_left(poison), 9 + 3 - 1 + 4);

    EXPECT_EQ(told, (std::vector<std::string>{"poison", "poison", "poison", "poison"}));
    EXPECT_EQ(stats.added, (std::vector<StatusEffect*>{poison, poison, poison, poison}));
}

// A removed stack is kept and handed out again, so a pointer to it may later stand for a new
// effect. What it held before must be gone, or old turns would be added to the new ones.
TEST(CharStatsTest, RemovedStacksAreReusedWithTheirCountersCleared)
{
    Database database(Database::EMPTY);
    StatusEffect* stun = new StatusEffect();
    stun->name = "stun";
    database.status_effects["stun"] = stun;

    RecordingStats stats;
    stats.add_status_effect("stun", 2);
    stats.add_status_effect("stun", 2);
    StatusEffectsStack* first = stats.status_effects[0];
    // One call takes away both levels, and the hook hears of it once.
    stats.remove_status_effect("stun");
    stats.remove_status_effect("stun"); // not there any more: nothing
    EXPECT_FALSE(stats.has_status_effect("stun", nullptr));
    EXPECT_EQ(stats.status_effect_turns_left(stun), 0);
    EXPECT_EQ(stats.removed, std::vector<StatusEffect*>{stun});

    stats.add_status_effect("stun", 1);
    ASSERT_EQ(stats.status_effects.size(), 1u);
    // The same object comes back, now with the one new counter instead of {2, 2, 1}.
    EXPECT_EQ(stats.status_effects[0], first);
    EXPECT_EQ(stats.status_effects[0]->counters, std::vector<int>{1});
    EXPECT_FALSE(stats.status_effects[0]->permanent);
}

// The effects are given no name of their own here, so adding and removing have to work by the
// database key.
TEST(CharStatsTest, RestrictingEffectsStopMovementOrCombat)
{
    Database database(Database::EMPTY);
    StatusEffect* roots = new StatusEffect();
    roots->restrict_movement = true;
    StatusEffect* fear = new StatusEffect();
    fear->restrict_combat = true;
    database.status_effects["roots"] = roots;
    database.status_effects["fear"] = fear;

    CharStats stats;
    stats.add_status_effect("roots", 3);
    EXPECT_FALSE(stats.can_move());
    EXPECT_TRUE(stats.can_fight());
    stats.add_status_effect("fear", 3);
    // With the roots gone while fear remains, movement returns and combat stays blocked: the two
    // restrictions are worked out separately.
    stats.remove_status_effect("roots");
    EXPECT_TRUE(stats.can_move());
    EXPECT_FALSE(stats.can_fight());

    stats.remove_status_effect("fear");
    EXPECT_TRUE(stats.can_fight());
}

TEST(CharStatsTest, EffectsTheDatabaseDoesNotKnowAreRefused)
{
    // Set up before the call under test so that the refusal is caught; an unknown name is logged,
    // not thrown.
    Orvane::LogManager manager;
    TestSupport::RecordingLogger logger;
    manager.add_logger(&logger);
    Database database(Database::EMPTY);
    RecordingStats stats;

    // The answer is 0, not the hook's 7, because an unknown effect is turned away before the hook
    // is reached.
    EXPECT_EQ(stats.add_status_effect("mystery", 2), 0);
    EXPECT_FALSE(stats.has_status_effect("mystery", nullptr));
    EXPECT_TRUE(stats.status_effects.empty());
    EXPECT_TRUE(stats.added.empty());
    EXPECT_EQ(logger.lines, std::vector<std::string>{"1:Unable to find status_effect mystery"});
}

// Two kinds of identity are at work. Learning compares abilities by name, so another object with
// the same name is refused, while cooldowns belong to the very object that was learnt.
TEST(CharStatsTest, LearningTwiceIsRefusedAndTellsNobody)
{
    // Static because the listeners cannot capture; set back to 0 below for repeated runs.
    static int abilities_told = 0;
    static int skills_told = 0;
    abilities_told = 0;
    skills_told = 0;

    CharStats stats;
    stats.ability_learned_listeners.push_back(+[](Ability*) { ++abilities_told; });
    stats.skill_learned_listeners.push_back(+[](Skill*) { ++skills_told; });

    Ability fireball;
    fireball.name = "fireball";
    fireball.cooldown = 4;
    Ability other_fireball; // same name, other object
    other_fireball.name = "fireball";
    EXPECT_TRUE(stats.learn_ability(&fireball));
    EXPECT_FALSE(stats.learn_ability(&fireball));
    EXPECT_FALSE(stats.learn_ability(&other_fireball));
    EXPECT_EQ(abilities_told, 1);
    EXPECT_TRUE(stats.has_ability("fireball"));
    EXPECT_FALSE(stats.has_ability("sword_handling"));

    EXPECT_TRUE(stats.is_ability_ready(&fireball));
    stats.start_cooldown(&fireball);
    // The cooldown starts at the ability's own value of 4.
    EXPECT_EQ(stats.ability_cooldown(&fireball), 4);
    EXPECT_FALSE(stats.is_ability_ready(&fireball));
    // -1 means the ability is not among those learnt. That differs from 0, so such an ability does
    // not count as ready.
    EXPECT_EQ(stats.ability_cooldown(&other_fireball), -1); // compared by pointer
    EXPECT_FALSE(stats.is_ability_ready(&other_fireball));

    CountingSkill toughness;
    toughness.name = "toughness";
    EXPECT_TRUE(stats.learn_skill(&toughness));
    // A refusal must come before apply_to, or vitality would be 4 instead of 2.
    EXPECT_FALSE(stats.learn_skill(&toughness));
    EXPECT_EQ(toughness.applied, 1);
    EXPECT_EQ(skills_told, 1);
    EXPECT_EQ(stats.base_stats[Stat_Vitality], 2);
    EXPECT_TRUE(stats.has_skill(&toughness));
}

// Bad indices are ignored on writing and read as 0. The loops over the real entries make sure that
// nothing landed in a neighbouring slot either.
TEST(CharStatsTest, OutOfRangeStatsAndDamageTypesChangeNothing)
{
    CharStats stats;
    stats.current_hp = 100;
    const int BAD_STATS[] = {Stat_None, STAT_COUNT, -1};
    for (int stat : BAD_STATS)
    {
        SCOPED_TRACE(stat);
        stats.set_base_stat(stat, 5);
        stats.add_modifier(stat, Modifier_Add, 5.0f, 3, true);
        stats.remove_modifier(stat, Modifier_Add, 5.0f);
        EXPECT_EQ(stats.get_stat(stat), 0);
    }
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        EXPECT_EQ(stats.base_stats[stat], 0);
        EXPECT_TRUE(stats.modifiers[stat].empty());
    }
    // This stands above the maximum of 0, so a bad index that still triggered the cut to the
    // maximum would have brought it down.
    EXPECT_EQ(stats.current_hp, 100);

    stats.add_type_damage_bonus(DAMAGE_TYPE_COUNT, 5);
    stats.add_type_other_bonus(-1, 5);
    stats.add_type_damage_bonus(Damage_Fire, 3);
    stats.add_type_other_bonus(Damage_Summon, 2);
    EXPECT_EQ(stats.get_type_damage_bonus(Damage_Fire), 3);
    EXPECT_EQ(stats.get_type_other_bonus(Damage_Summon), 2);
    EXPECT_EQ(stats.get_type_damage_bonus(DAMAGE_TYPE_COUNT), 0);
    // Summing both tables shows that just the two valid bonuses, 3 + 2, were stored, and that the
    // calls with bad types left no trace.
    int total = 0;
    for (int type = 0; type < DAMAGE_TYPE_COUNT; ++type)
        total += stats.type_damage_bonus[type] + stats.type_other_bonus[type];
    EXPECT_EQ(total, 5);
}

// Clearing differs from removing effects one by one: neither the removal listeners nor the hook is
// called, so code that relies on them to undo something will not hear of it.
TEST(CharStatsTest, ClearAllForgetsEverythingWithoutTellingAnyone)
{
    Database database(Database::EMPTY);
    database.status_effects["poison"] = new StatusEffect();
    static int told = 0;
    told = 0;

    RecordingStats stats;
    stats.status_effect_removed_listeners.push_back(+[](const std::string&) { ++told; });
    Ability dash;
    dash.name = "dash";
    stats.learn_ability(&dash);
    stats.add_modifier(Stat_Agility, Modifier_Add, 3.0f, 0, true);
    stats.add_status_effect("poison", 3);

    stats.clear_all();
    EXPECT_TRUE(stats.modifiers[Stat_Agility].empty());
    EXPECT_TRUE(stats.status_effects.empty());
    // The effect's stack is not lost but goes to the pool, ready for the next effect.
    EXPECT_EQ(stats.stack_pool.size(), 1u);
    EXPECT_TRUE(stats.abilities.empty());
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(stats.removed.empty());
}
