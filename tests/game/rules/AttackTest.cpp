/*
 * Checks the combat maths: how stats, level, weapon, defence and distance make a base damage, how
 * a roll turns it into a dodge, a hit or a critical, and how status effects and passive abilities
 * then change it. The tests share two creatures whose stats start at 0, so each test raises just
 * what its formula reads and the numbers can be worked out by hand. Where one known roll is
 * needed, the engine's global generator is seeded right before the call, since a draw in between
 * would shift the result.
 */
#include "game/rules/Attack.h"

#include "engine/core/Random.h"
#include "game/rules/Ability.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/Weapon.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// One row of the operation lists the tests write inline; add_operations copies them into the owner
// in list order, which matters because adding and multiplying do not commute.
struct Operation
{
    int kind;
    float amount;
};

// Two bare creatures: every stat 0 (so nothing is derived), level 1, on neighbouring tiles.
class AttackTest : public ItemFixture
{
protected:
    AttackTest()
    {
        for (RecordingCreature* creature : {&attacker, &defender})
        {
            creature->base_stats.fill(0);
            // Level multiplies the power term of the damage, so at 0 that term would vanish
            // whatever the stats.
            creature->level = 1;
        }
        attacker.set_tile_position(0, 0);
        defender.set_tile_position(1, 0);
    }

    // A seed whose first draw of random_int (0, 255) is `wanted`, found through the engine's own generator.
    static uint32_t seed_drawing(int wanted)
    {
        // About one seed in 256 fits, so the search ends early. It leaves the generator past the
        // wanted draw, so callers must set the returned seed again before they roll.
        for (uint32_t seed = 1; seed < 100000; ++seed)
        {
            Orvane::random_set_seed(seed);
            if (Orvane::random_int(0, 255) == wanted)
                return seed;
        }
        ADD_FAILURE() << "no seed draws " << wanted;
        return 0;
    }

    static void add_operations(StatusOperations& owner, const std::string& when, const std::vector<Operation>& list)
    {
        for (const Operation& entry : list)
        {
            StatusOperation* operation = owner.add_operation(when);
            operation->set_stat_name("none");
            operation->kind = entry.kind;
            operation->amount = entry.amount;
        }
    }

    StatusEffect* add_effect(const std::string& name)
    {
        auto* effect = new StatusEffect();
        effect->name = name;
        // Creatures receive effects by name through this map, so an effect must be entered here
        // before add_status_effect is called. A name used twice replaces the earlier entry.
        database.status_effects[name] = effect;
        return effect;
    }

    RecordingCreature attacker{Creature_Hero, "Hero"};
    RecordingCreature defender{Creature_Enemy, "Rat"};
};
} // namespace

// Pins both ends of the roll. R is 3841 plus the draw, so draw 255 keeps the full 3.19, rounded up
// to 4, and draw 0 gives 2.99, rounded up to 3.
TEST_F(AttackTest, TheDamageRollSpansTheRangeAndRoundsUp)
{
    attacker.base_stats[Stat_MeleePower] = 10;
    // base = (1 x 10 x 0.03125 x 11 x 0.03125 + 5) x 1024 / 16384; x 10 at R = 4096 is 3.19, at 3841 it is 2.99.
    EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Unarmed, &attacker, &defender), 5.107421875f / 16.0f);
    struct RollCase
    {
        int draw;
        int damage;
    };
    for (const RollCase& c : {RollCase{255, 4}, RollCase{0, 3}})
    {
        Orvane::random_set_seed(seed_drawing(c.draw));
        int damage = -1;
        EXPECT_EQ(roll_attack(AttackType_Unarmed, &attacker, &defender, &damage), AttackResult_Hit);
        EXPECT_EQ(damage, c.damage) << "draw " << c.draw;
    }
}

// The attacker stays fixed while the defender's defence and position change, so the ratio to the
// undefended damage shows the defence factor alone.
TEST_F(AttackTest, DefenceFactorsByType)
{
    attacker.base_stats[Stat_MeleePower] = 20;
    attacker.base_stats[Stat_Accuracy] = 20;
    attacker.level = 3;
    const float undefended_melee = attack_base_damage(AttackType_Melee, &attacker, &defender);
    // The checks below scale this value; if it were 0 they would hold for whatever factor the code
    // used.
    ASSERT_GT(undefended_melee, 0.0f);

    // Armour past 102 cannot bring the factor 1024 - D under 4.
    for (int armour : {102, 150, 5000})
    {
        // Melee counts ten points of D per point of armour: 102 gives D = 1020 and the factor 4,
        // while 150 would give 1500 and is held at the same 4.
        defender.base_stats[Stat_ArmourAbsorption] = armour;
        EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Melee, &attacker, &defender), undefended_melee * 4.0f / 1024.0f)
            << "armour " << armour;
    }
    // Resistance counts a third: 30 resistance is worth 10 armour (D = 100 either way).
    defender.base_stats[Stat_ArmourAbsorption] = 10;
    const float by_armour = attack_base_damage(AttackType_Melee, &attacker, &defender);
    defender.base_stats[Stat_ArmourAbsorption] = 0;
    defender.base_stats[Stat_Resistance] = 30;
    EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Melee, &attacker, &defender), by_armour);
    EXPECT_FLOAT_EQ(by_armour, undefended_melee * 924.0f / 1024.0f);

    // Ranged hits read the defence unscaled and lose one per whole tile of distance.
    defender.base_stats[Stat_Resistance] = 0;
    defender.base_stats[Stat_ArmourAbsorption] = 10;
    defender.set_tile_position(3, 4); // 5 tiles
    const float term = 3.0f * 20.0f * 0.03125f * (23.0f * 0.03125f) + 20.0f;
    // Level 3 plus accuracy 20 makes the 23 in the term. D is 10 here, not 100 as in melee, and
    // the 5 tiles bring the loss to 15.
    EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Ranged, &attacker, &defender), term * (1024.0f - 15.0f) / 16384.0f);

    // From 5 tiles away against D = 1020 the factor is -1: nothing is dealt.
    defender.base_stats[Stat_ArmourAbsorption] = 1020;
    EXPECT_LT(attack_base_damage(AttackType_Ranged, &attacker, &defender), 0.0f);
    Orvane::random_set_seed(7);
    int damage = -1;
    // A negative base still counts as a hit, but its damage is held at 0.
    EXPECT_EQ(roll_attack(AttackType_Ranged, &attacker, &defender, &damage), AttackResult_Hit);
    EXPECT_EQ(damage, 0);

    // 7 is none of the attack types, so the base is 0 instead of some other type's formula.
    EXPECT_EQ(attack_base_damage(7, &attacker, &defender), 0.0f);
}

// Weapon power joins the sum before the defence factor, so against no defence 6 points add 6 x
// 1024 / 16384 = 0.375 to the base.
TEST_F(AttackTest, WeaponsInTheHandsAddTheirPower)
{
    attacker.base_stats[Stat_MeleePower] = 10;
    const float bare = attack_base_damage(AttackType_Melee, &attacker, &defender);
    attacker.equipment = new Equipment(&attacker);
    auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
    sword->power = 6.0f;
    auto* shield = new Armor(ArmorType_Shield);
    shield->power = 50.0f; // armour is no weapon power
    EXPECT_EQ(attacker.equipment->equip(EquipmentSlot_Weapon, sword, false), nullptr);
    EXPECT_EQ(attacker.equipment->equip(EquipmentSlot_Shield, shield, false), nullptr);
    EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Melee, &attacker, &defender), bare + 6.0f * 1024.0f / 16384.0f);
    // Bare hands ignore the weapon.
    EXPECT_FLOAT_EQ(attack_base_damage(AttackType_Unarmed, &attacker, &defender),
                    (10.0f * 0.03125f * 11.0f * 0.03125f + 5.0f) / 16.0f);
}

// Each chance is its stat over 250, so 50 dodge gives 0.2, and the caps are 0.55 and 0.95. A
// critical doubles before rounding: 2 x 3.19 = 6.38 becomes 7, where doubling the rounded 4 would
// give 8.
TEST_F(AttackTest, ChancesAreCappedAndCriticalsDouble)
{
    attacker.base_stats[Stat_MeleePower] = 10; // a hit deals 3 or 4, a critical 6 or 7
    struct ChanceCase
    {
        int dodge_chance;
        int critical_chance;
        float dodged;   // expected share of dodges
        float critical; // expected share of criticals among the hits
    };
    const ChanceCase CASES[] = {
        {200, 0, 0.55f, 0.0f},  // 0.8 uncapped
        {50, 0, 0.2f, 0.0f},    //
        {0, 1000, 0.0f, 0.95f}, // 4.0 uncapped
        {0, 125, 0.0f, 0.5f},   //
    };
    // With 4000 tries the standard error of a share is at most about 0.008, so the tolerance of
    // 0.03 is nearly four times that. The fixed seed makes the rolls repeatable.
    constexpr int TRIES = 4000;
    for (const ChanceCase& c : CASES)
    {
        defender.base_stats[Stat_DodgeChance] = c.dodge_chance;
        attacker.base_stats[Stat_CriticalChance] = c.critical_chance;
        Orvane::random_set_seed(11);
        int dodged = 0, critical = 0, hits = 0;
        for (int i = 0; i < TRIES; ++i)
        {
            int damage = -1;
            switch (roll_attack(AttackType_Unarmed, &attacker, &defender, &damage))
            {
            case AttackResult_Dodged:
                ++dodged;
                EXPECT_EQ(damage, 0);
                break;
            case AttackResult_Critical:
                ++critical;
                EXPECT_TRUE(damage == 6 || damage == 7) << damage;
                break;
            case AttackResult_Hit:
                ++hits;
                EXPECT_TRUE(damage == 3 || damage == 4) << damage;
                break;
            default:
                ADD_FAILURE() << "a block was rolled";
            }
        }
        EXPECT_NEAR(static_cast<float>(dodged) / TRIES, c.dodged, 0.03f) << c.dodge_chance;
        // Dodges are left out of the divisor. Even at the dodge cap about 1800 rolls remain, so it
        // is not 0.
        EXPECT_NEAR(static_cast<float>(critical) / static_cast<float>(critical + hits), c.critical, 0.03f)
            << c.critical_chance;
    }
}

// The ordering rows are chosen so that swapping two steps changes the result: effects before
// passives gives (10 + 5) x 2 = 30, the reverse 25; attacker before defender gives 10 x 2 + 1 =
// 21, the reverse 22.
TEST_F(AttackTest, CombatOperationsRunInOrderOverBothSides)
{
    const Operation ADD5{Modifier_Add, 5.0f}, TIMES2{Modifier_Multiply, 2.0f}, ADD1{Modifier_Add, 1.0f},
        HALF{Modifier_Multiply, 0.5f}, OTHER{7, 100.0f};
    struct OrderCase
    {
        const char* name;
        std::vector<Operation> attacker_effect;  // doing damage
        std::vector<Operation> attacker_passive; // doing damage
        std::vector<Operation> defender_effect;  // taking damage
        std::vector<Operation> defender_passive; // taking damage
        float expected;                          // from 10
    };
    const std::vector<OrderCase> CASES = {
        {"add then multiply", {ADD5, TIMES2}, {}, {}, {}, 30.0f},
        {"multiply then add", {TIMES2, ADD5}, {}, {}, {}, 25.0f},
        {"effects before passives", {ADD5}, {TIMES2}, {}, {}, 30.0f},
        {"attacker before defender", {}, {TIMES2}, {ADD1}, {}, 21.0f},
        {"defender effects before passives", {}, {}, {ADD1}, {HALF}, 5.5f},
        {"unknown kinds do nothing", {OTHER}, {}, {}, {OTHER}, 10.0f},
    };
    for (const OrderCase& c : CASES)
    {
        // New creatures for each row, or effects and abilities from earlier rows would still
        // change the hit.
        RecordingCreature hitter(Creature_Pet), target(Creature_Enemy);
        StatusEffect* rage = add_effect(std::string("rage ") + c.name);
        StatusEffect* shell = add_effect(std::string("shell ") + c.name);
        add_operations(*rage, "doing_damage", c.attacker_effect);
        add_operations(*rage, "taking_damage", {TIMES2}); // the attacker's taking list is not its own hit's
        add_operations(*shell, "taking_damage", c.defender_effect);
        add_operations(*shell, "doing_damage", {TIMES2});
        Ability_Passive passive_attacker, passive_defender;
        add_operations(passive_attacker, "doing_damage", c.attacker_passive);
        add_operations(passive_defender, "taking_damage", c.defender_passive);
        Ability_Attack active; // only passive abilities change hits
        passive_attacker.name = "fury";
        passive_defender.name = "thick skin";
        active.name = "bash";
        // Learnt before the passive ability, so passing over it must not end the walk through the
        // hitter's abilities.
        add_operations(active, "doing_damage", {TIMES2});
        hitter.add_status_effect(rage->name, 3);
        target.add_status_effect(shell->name, 3);
        hitter.learn_ability(&active);
        hitter.learn_ability(&passive_attacker);
        target.learn_ability(&passive_defender);
        EXPECT_FLOAT_EQ(apply_combat_operations(10.0f, &hitter, &target), c.expected) << c.name;
    }
}

TEST_F(AttackTest, OperationsApplyAfterTheRollAndNeverDriveDamageNegative)
{
    attacker.base_stats[Stat_MeleePower] = 10; // 3 or 4 before the operations
    StatusEffect* weak = add_effect("weak");
    add_operations(*weak, "doing_damage", {{Modifier_Add, -50.0f}});
    attacker.add_status_effect("weak", 2);
    Orvane::random_set_seed(seed_drawing(255));
    int damage = -1;
    roll_attack(AttackType_Unarmed, &attacker, &defender, &damage);
    EXPECT_EQ(damage, 0);

    // Left in place, the -50 would hold the next result at 0 as well.
    attacker.remove_status_effect("weak");
    StatusEffect* strong = add_effect("strong");
    add_operations(*strong, "doing_damage", {{Modifier_Add, 0.5f}});
    attacker.add_status_effect("strong", 2);
    Orvane::random_set_seed(seed_drawing(255));
    roll_attack(AttackType_Unarmed, &attacker, &defender, &damage);
    // Rounding before the operations would give 4 + 0.5, which rounds up to 5.
    EXPECT_EQ(damage, 4); // ceil(3.19 + 0.5)
}

// The base is (magic power + level) x spell power. Resistance is subtracted from it, but a tenth
// stays, and the result is rounded up and held at 1 or more; the last row's 12 x -3 = -36 still
// deals 1. No seed is set, so the numbers must not depend on a roll.
TEST_F(AttackTest, SpellDamage)
{
    struct SpellCase
    {
        int magic_power;
        int level;
        float power;
        int magic_resistance;
        int expected;
    };
    const SpellCase CASES[] = {
        {10, 2, 1.5f, 0, 18},   // (10 + 2) x 1.5
        {10, 2, 1.5f, 8, 10},   // 18 - 8
        {10, 2, 1.5f, 1000, 2}, // at most 90 % removed: ceil(1.8)
        {10, 2, 0.0f, 0, 1},    // never below 1
        {0, 1, 0.25f, 0, 1},    // ceil(0.25)
        {10, 2, -3.0f, 0, 1},
    };
    for (const SpellCase& c : CASES)
    {
        attacker.base_stats[Stat_MagicPower] = c.magic_power;
        attacker.level = c.level;
        defender.base_stats[Stat_MagicResistance] = c.magic_resistance;
        EXPECT_EQ(spell_damage(&attacker, &defender, c.power), c.expected)
            << c.magic_power << " " << c.level << " " << c.power << " " << c.magic_resistance;
    }
}
