/*
 * Checks how a hero levels up, regenerates, idles, learns, recovers and reacts to a hit. The first
 * tests use a bare hero with no floor; the later ones call prepare, which puts the hero on a
 * floor, in the run and in the turn handler, then act on it and read its fields or the recorded
 * events. Such a hero is a local variable that the floor and the run point to, so leave_floor must
 * come before it goes out of scope. Log lines and floating texts pile up in the shared events
 * during a test, which matters where a test loops over cases.
 */
#include "game/rules/Hero.h"

#include "engine/core/Random.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/RunRecord.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "support/HostileNumbers.h"
#include "support/PlatformFixture.h"
#include "tests/game/rules/CreatureFixture.h"
#include "tests/game/rules/HeroPlayFixture.h"
#include "tests/game/world/LevelUpAnimationFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// Adds nothing to the platform fixture: the heroes of these tests are never placed on a floor or
// given to a turn handler.
class HeroTest : public TestSupport::PlatformFixture
{
};
} // namespace

TEST_F(HeroTest, LevelUpStatsFollowTheClass)
{
    // In a sum the first number is the level and the second the extra share of the class: a level
    // 3 warrior gets 3 + 3 vitality but 3 + 1 wisdom. The assassin is there twice because its
    // extra agility does not simply double with the level: 5 at level 5, but 11 at level 10.
    struct ClassCase
    {
        // An int and not a HeroClass, so that the table can hold 7, which names no class and must
        // give the plain level in all five stats and no bonus.
        int hero_class;
        int level;
        int vitality, wisdom, agility, resistance, dexterity;
        int melee_power, mana, accuracy;
    };
    const ClassCase CASES[] = {
        {HeroClass_Warrior, 3, 3 + 3, 3 + 1, 3 + 2, 6, 3 + 1, 1, 0, 0},
        {HeroClass_Tombstepper, 2, 2, 3, 2, 1, 2, 1, 0, 0},
        {HeroClass_Wizard, 3, 6, 3 + 4, 6, 3 + 2, 6, 0, 1, 0},
        {HeroClass_Shaman, 4, 8, 4 + 6, 8, 4 + 3, 8, 0, 1, 0},
        {HeroClass_Assassin, 5, 5 + 4, 10, 5 + 5, 5 + 4, 5 + 5, 0, 0, 1},
        {HeroClass_Assassin, 10, 10 + 9, 20, 10 + 11, 10 + 8, 10 + 11, 0, 0, 1},
        {7, 4, 4, 4, 4, 4, 4, 0, 0, 0}, // an unknown class
    };
    for (const ClassCase& c : CASES)
    {
        Hero hero(static_cast<HeroClass>(c.hero_class));
        // With the stats at zero, what is read below is exactly the gain of one call and nothing
        // of what the constructor set.
        hero.base_stats.fill(0);
        hero.apply_level_up_stats(c.level);
        const std::string where = "class " + std::to_string(c.hero_class) + " level " + std::to_string(c.level);
        EXPECT_EQ(hero.base_stats[Stat_Vitality], c.vitality) << where;
        EXPECT_EQ(hero.base_stats[Stat_Wisdom], c.wisdom) << where;
        EXPECT_EQ(hero.base_stats[Stat_Agility], c.agility) << where;
        EXPECT_EQ(hero.base_stats[Stat_Resistance], c.resistance) << where;
        EXPECT_EQ(hero.base_stats[Stat_Dexterity], c.dexterity) << where;
        EXPECT_EQ(hero.base_stats[Stat_MeleePower], c.melee_power) << where;
        EXPECT_EQ(hero.base_stats[Stat_Mana], c.mana) << where;
        EXPECT_EQ(hero.base_stats[Stat_Accuracy], c.accuracy) << where;
    }
}

// Goes through add_experience instead of calling apply_level_up_stats directly. Raised twice,
// melee power would be 2 and vitality 8.
TEST_F(HeroTest, EveryLevelGainedRaisesTheStatsOnce)
{
    Hero hero(HeroClass_Warrior);
    hero.base_stats.fill(0);
    const int levels = hero.add_experience(hero.xp_for_next_level());
    ASSERT_EQ(levels, 1);
    EXPECT_EQ(hero.level, 2);
    EXPECT_EQ(hero.base_stats[Stat_Vitality], 2 + 2);
    EXPECT_EQ(hero.base_stats[Stat_MeleePower], 1);
    // The level-up also fills the hit points, measured against the maximum as it stands after the
    // raise.
    EXPECT_EQ(hero.current_hp, hero.max_hp());
}

namespace
{
// A hero that keeps what it says instead of showing balloons.
class TalkingHero : public Hero
{
public:
    explicit TalkingHero(HeroClass class_value) : Hero(class_value) {}
    // Gives the caller null in place of a balloon, so nothing has to be drawn or released for the
    // words.
    SpeechBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    std::vector<std::string> said;
};

// A hero's game in progress (see HeroPlayFixture) in a run with no screen: also "unprepared", a bored line, what the
// rules tell the player and the run's record; "level_up" is a short particle burst.
class HeroPlayTest : public HeroPlayFixture<CreatureRunFixture>
{
protected:
    // "HERO_BORED" gets a single line, so whatever a bored hero says can be compared with one
    // text. The last effect is registered under Weapon::UNPREPARED itself, the same name the
    // ability test adds and looks up.
    HeroPlayTest()
    {
        add_level_up_burst(resources, 1000.0f, false);
        database.dictionary["HERO_BORED"] = {"Yawn"};
        add_effect(Weapon::UNPREPARED, "Unprepared", true, true);
    }

    // Texts only; a test that checks colors reads events.log_lines itself.
    std::vector<std::string> log_lines() const { return events.log_texts(); }
    // Leaves the floating texts alone, so a loop that clears the log must still count those from
    // where they stood.
    void clear_log() { events.log_lines.clear(); }

    // Its gamepad_mode has to be set before a hero is constructed, because the constructor picks
    // the walking speed by it.
    RunRecord record;
};
} // namespace

// Both clocks count ends of turns and pay when they run out. A warrior has 54 hit points and 6
// mana after turn 40; a wizard has 9 mana after turn 45.
TEST_F(HeroPlayTest, HitPointsAndManaRegenerateOnTheirOwnIntervals)
{
    struct Case
    {
        HeroClass hero_class;
        int mana_interval;
    };
    // The factory gives the spell casters a shorter mana interval; the hero counts whatever it is given.
    for (const Case& c : {Case{HeroClass_Warrior, 20}, Case{HeroClass_Wizard, 15}, Case{HeroClass_Shaman, 15}})
    {
        SCOPED_TRACE(static_cast<int>(c.hero_class));
        Hero hero(c.hero_class);
        prepare(hero);
        hero.mana_regen_interval = c.mana_interval;
        // The interval and the turns left are separate fields: with the interval alone changed,
        // the first payment would still come at the old time.
        hero.mana_regen_left = c.mana_interval;
        for (int turn = 1; turn <= 45; ++turn)
        {
            hero.end_turn();
            // The whole-number division makes the steps: turns 1 to 19 give 0, turns 20 to 39 give
            // 2, turns 40 to 45 give 4. That never reaches 60 here, so the limit has its own case
            // below.
            const int expected_hp = std::min(60, 50 + 2 * (turn / 20));
            const int expected_mana = 3 * (turn / c.mana_interval);
            ASSERT_EQ(hero.current_hp, expected_hp) << "after end of turn " << turn;
            ASSERT_EQ(hero.current_mana, expected_mana) << "after end of turn " << turn;
        }
        EXPECT_TRUE(log_lines().empty()) << "regeneration writes nothing";
        leave_floor(hero);
    }

    Hero full(HeroClass_Warrior);
    prepare(full);
    full.current_hp = 59;
    // One turn left makes the next end of turn pay: 59 + 2 would be 61.
    full.hp_regen_left = 1;
    full.end_turn();
    EXPECT_EQ(full.current_hp, 60) << "never above the maximum";
    leave_floor(full);

    Hero dead(HeroClass_Warrior);
    prepare(dead);
    dead.current_hp = 0;
    // Forty turns are two full hit point intervals, enough to bring a living hero 4 points.
    for (int turn = 0; turn < 40; ++turn)
        dead.end_turn();
    EXPECT_EQ(dead.current_hp, 0);
    EXPECT_EQ(dead.current_mana, 0);
    EXPECT_EQ(dead.hp_regen_left, 20) << "a dead hero's clocks stand still";
    leave_floor(dead);
}

// The difficulty file may give any regeneration: it is held to the int range, NaN or anything below 0 restores
// nothing, and a huge one fills up to the maximum.
TEST_F(HeroPlayTest, AnyRegenerationSettingRestoresItsSaturatedAmountUpToTheMaximum)
{
    // The hero starts at 50 of 60 hit points and 5 of 100 mana. A positive entry is expected to
    // fill both, so its saturated value has to be at least 95, the gap in the mana.
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        database.config.hp_restored_per_turns = number.value;
        database.config.mana_restored_per_turns = number.value;
        Hero hero(HeroClass_Wizard);
        prepare(hero);
        hero.current_mana = 5;
        // Both clocks are one turn from paying, so a single end_turn tries both settings.
        hero.hp_regen_left = 1;
        hero.mana_regen_left = 1;
        hero.end_turn();
        EXPECT_EQ(hero.current_hp, number.saturated > 0 ? hero.max_hp() : 50);
        EXPECT_EQ(hero.current_mana, number.saturated > 0 ? hero.max_mana() : 5);
        leave_floor(hero);
    }
}

TEST_F(HeroPlayTest, FiftySecondsIdleTurnsTheHeroDownAndAnyActionResetsTheClock)
{
    TalkingHero hero(HeroClass_Warrior);
    auto* attack = new ActionVisual();
    attack->code = Action_Attack;
    attack->animated = true;
    attack->bank = "hero";
    attack->name = "hero_attack";
    hero.add_action(attack);
    prepare(hero);
    test_run.run.hero = nullptr; // the frames below update the hero once each, as the floor would
    // Facing left first, so that turning down can be seen.
    hero.set_direction(Direction_Left);
    // 499 steps bring the clock to 49900 ms, just short of the limit; the next step makes it
    // 50000.
    run(hero, 49900.0f, 100.0f);
    EXPECT_EQ(hero.direction, Direction_Left);
    run(hero, 100.0f, 100.0f);
    EXPECT_EQ(hero.direction, Direction_Down);

    hero.set_direction(Direction_Left);
    // Without the reset, the 40 seconds before the attack and the 40 after it would pass the limit
    // of 50.
    run(hero, 40000.0f, 100.0f);
    hero.play_action(Action_Attack); // 300 ms, then idle again
    run(hero, 40000.0f, 100.0f);
    EXPECT_EQ(hero.direction, Direction_Left) << "the attack set the clock back";
    // The attack took 300 ms of the earlier 40000, so the clock is near 49700 now. Had it run
    // during the attack, it would stand at 50000 and the hero would have turned. The next second
    // takes it over.
    run(hero, 10000.0f, 100.0f);
    EXPECT_EQ(hero.direction, Direction_Left) << "the clock ran again only once the attack had ended";
    run(hero, 1000.0f, 100.0f);
    EXPECT_EQ(hero.direction, Direction_Down);

    // Each bored moment speaks with chance 0.8, only lines of "HERO_BORED".
    hero.said.clear();
    // About 20 bored moments at chance 0.8 give 16 lines on average. The wide bounds show that the
    // hero speaks often but not each time, and the seed of the fixture makes the outcome
    // repeatable.
    run(hero, 20 * Hero::BORED_MS, 500.0f);
    EXPECT_GE(hero.said.size(), 10u);
    EXPECT_LT(hero.said.size(), 20u);
    for (const std::string& words : hero.said)
        EXPECT_EQ(words, "Yawn");
    leave_floor(hero);
}

TEST_F(HeroPlayTest, ALevelUpLogsTheLevelAndTheRaisedStatsAndPlaysTheBurst)
{
    Hero hero(HeroClass_Warrior);
    prepare(hero);
    // One point is too little for a level, and gaining it must neither write a line nor start the
    // burst.
    EXPECT_EQ(hero.add_experience(1), 0);
    EXPECT_TRUE(log_lines().empty());
    EXPECT_FALSE(hero.level_up_animation->is_playing());

    ASSERT_EQ(hero.add_experience(hero.xp_for_next_level()), 1);
    // Warrior, level 2: vitality 2 + 2, wisdom 2 + 0, agility 2 + 1, resistance 4, dexterity 2 + 1.
    const std::vector<std::string> expected = {
        "Vitality raised to 4",   "Wisdom raised to 2",    "Agility raised to 3",
        "Resistance raised to 4", "Dexterity raised to 3", "You reached level 2",
    };
    // The order counts too: the stats come first and the level last. Melee power rises as well but
    // has no line. The stats started at zero, so the totals are just the gains.
    EXPECT_EQ(log_lines(), expected);
    for (const auto& line : events.log_lines)
        EXPECT_EQ(line.color, Orvane::Color(100, 100, 0, 255));
    EXPECT_TRUE(hero.level_up_animation->is_playing());
    leave_floor(hero);
}

// The effect ends only when the ability learned belongs to the type of weapon in the hand; the
// wrong weapon, no weapon or another ability for the same bow leaves it on.
TEST_F(HeroPlayTest, LearningTheHandlingOfTheWeaponHeldEndsUnprepared)
{
    struct Case
    {
        const char* what;
        int weapon_type; // -1: empty hands
        const char* ability;
        bool still_unprepared;
    };
    const Case CASES[] = {
        {"bow held, bow handling", WeaponType_Bow, "bow_handling", false},
        {"sword held, bow handling", WeaponType_Sword, "bow_handling", true},
        {"empty hands", -1, "bow_handling", true},
        {"bow held, another ability", WeaponType_Bow, "bow_mastery", true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Hero hero(HeroClass_Assassin);
        prepare(hero);
        if (c.weapon_type >= 0)
        {
            auto* weapon = new Weapon(static_cast<WeaponType>(c.weapon_type), WeaponCategory_CloseRange);
            // equip returns what it pushed out of the slot, and this hero wore nothing there.
            ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Weapon, weapon, false), nullptr);
        }
        // Added by hand, so that all cases start from the same state, the one with empty hands
        // included.
        hero.add_status_effect(Weapon::UNPREPARED, -1);
        ASSERT_TRUE(hero.has_status_effect(Weapon::UNPREPARED));
        Ability ability;
        ability.name = c.ability;
        ASSERT_TRUE(hero.learn_ability(&ability));
        EXPECT_EQ(hero.has_status_effect(Weapon::UNPREPARED), c.still_unprepared);
        leave_floor(hero);
    }
}

TEST_F(HeroPlayTest, RecoveryShowsOverTheHeroAndManaIsLoggedOnlyForTheSpellCasters)
{
    struct Case
    {
        HeroClass hero_class;
        bool mana_logged;
    };
    const Case CASES[] = {
        {HeroClass_Warrior, false}, {HeroClass_Assassin, false},   {HeroClass_Wizard, true},
        {HeroClass_Shaman, true},   {HeroClass_Tombstepper, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(static_cast<int>(c.hero_class));
        clear_log();
        Hero hero(c.hero_class);
        prepare(hero);
        // The floating texts of the earlier cases are still in the list, so this case's own two
        // begin at this index.
        const int before = text_count();
        // From 0 of 100 mana and 50 of 60 hit points both amounts fit in full, so the texts show 5
        // and 7 uncut.
        hero.restore_mana(5, true);
        hero.restore_hp(7, true);
        ASSERT_EQ(text_count(), before + 2);
        const std::vector<TestSupport::RecordingRunEvents::FloatingText>& shown = events.floating_texts;
        EXPECT_EQ(shown[before].text, "+5 Mana");
        EXPECT_EQ(shown[before + 1].text, "+7 HP");
        for (int i = before; i < before + 2; ++i)
        {
            EXPECT_EQ(shown[i].over, &hero);
            EXPECT_EQ(shown[i].kind, Indication_Gain);
            EXPECT_FLOAT_EQ(shown[i].duration_ms, 1000.0f);
        }
        std::vector<std::string> expected;
        // Mana comes first in the log because it was restored first. The warrior and the assassin
        // get the floating text but no line.
        if (c.mana_logged)
            expected.push_back("Recovered 5 MANA");
        expected.push_back("Recovered 7 HP");
        EXPECT_EQ(log_lines(), expected);
        for (const auto& line : events.log_lines)
            EXPECT_EQ(line.color, Orvane::Color(0, 255, 0, 255));
        leave_floor(hero);
    }
}

// The base speed is 18, or 16 with a gamepad; hopping takes it to 14.4 or 12.8.
TEST_F(HeroPlayTest, OnlyTheFifthClassHopsAtFourFifthsOfTheSpeed)
{
    struct Case
    {
        HeroClass hero_class;
        bool gamepad;
        bool hopping;
        float speed;
    };
    const Case CASES[] = {
        {HeroClass_Tombstepper, false, true, 18.0f * 0.8f},
        {HeroClass_Tombstepper, true, true, 16.0f * 0.8f},
        {HeroClass_Warrior, false, false, 18.0f},
        {HeroClass_Wizard, true, false, 16.0f},
    };
    for (const Case& c : CASES)
    {
        // Class and gamepad in one number: the last digit is 1 with a gamepad.
        SCOPED_TRACE(static_cast<int>(c.hero_class) * 10 + (c.gamepad ? 1 : 0));
        record.gamepad_mode = c.gamepad;
        // Never placed on the floor, so it needs no leave_floor: all that is checked is set by the
        // constructor.
        const Hero hero(c.hero_class);
        EXPECT_EQ(hero.hopping, c.hopping);
        EXPECT_FLOAT_EQ(hero.walk_speed, c.speed);
        EXPECT_TRUE(hero.get_params()->allow_pads);
        EXPECT_TRUE(hero.get_params()->allow_stairs);
    }
    record.gamepad_mode = false;
}

TEST_F(HeroPlayTest, AHitEndsTheAutomaticWalkOnlyWithTheSettingOn)
{
    ConfigManager config;
    for (const bool setting : {true, false})
    {
        SCOPED_TRACE(setting);
        config.break_movement_attacked = setting;
        Hero hero(HeroClass_Warrior);
        prepare(hero);
        // Set in each round, because the first round's hit clears it.
        turns.auto_walk = true;
        // The hit has no attacker here; the walk must end by the setting alone.
        hero.on_attacked(nullptr);
        EXPECT_EQ(turns.auto_walk, !setting);
        leave_floor(hero);
    }
}
