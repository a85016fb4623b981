/*
 * Exercises the life of a status effect on a creature: applying, stacking, ticking at the end of a
 * turn, expiring and being removed. An effect is a definition registered in the database, while
 * the creature holds a stack with that name and one counter per level. Applying runs the start
 * operations; run_end_of_turn spends the first counter, then runs the turn operations, or the end
 * operations once no level remains. Operations either add stat modifiers or change current hit
 * points and mana directly, which the creature's hooks and the event log report.
 */
#include "game/rules/StatusEffect.h"
#include "game/data/Database.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffectsStack.h"
#include "support/PlatformFixture.h"
#include "support/RecordingRunEvents.h"

#include <gtest/gtest.h>

#include <climits>

#include <array>
#include <limits>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// A creature that records what its hooks hear.
class RecordingCreature : public LiveObject
{
public:
    // The label is what log lines call the creature, as in "Rat took 20 damage".
    RecordingCreature() : LiveObject(Creature_Enemy) { set_label("Rat"); }
    void on_hp_restored(int amount) override { restored_hp.push_back(amount); }
    void on_mana_restored(int amount) override { restored_mana.push_back(amount); }
    void on_damage_taken(int amount) override { damage.push_back(amount); }

    // One entry per hook call, in order, so an empty vector means that the hook was not called.
    std::vector<int> restored_hp;
    std::vector<int> restored_mana;
    std::vector<int> damage;
};

class StatusEffectTest : public TestSupport::PlatformFixture
{
protected:
    // The maximums set here, 80 hit points and 10 mana, are the caps that the healing tests run
    // into. Stats not set here are expected to read 0.
    StatusEffectTest()
    {
        rat.set_base_stat(Stat_Hp, 80);
        rat.current_hp = 80;
        rat.set_base_stat(Stat_Mana, 10);
        rat.status_effect_removed_listeners.push_back(CharStats::NameListener(this, &StatusEffectTest::on_removed));
    }

    // A status effect registered in the database, which owns it.
    StatusEffect* make_effect(const std::string& name, int max_stacked, int turns, const std::string& label = "Poison")
    {
        StatusEffect* effect = new StatusEffect();
        // The name is the key that stacks and the database share; the label appears only in text
        // for the player.
        effect->name = name;
        effect->label = label;
        effect->max_stacked = max_stacked;
        effect->turns = turns;
        database.status_effects[name] = effect;
        return effect;
    }

    // With turns left at -1 the operation has no duration of its own, and a modifier it makes
    // takes its duration from the effect.
    static StatusOperation* add_operation(StatusEffect* effect, const std::string& when, const std::string& stat,
                                          int kind, float amount, int turns = -1)
    {
        StatusOperation* operation = effect->add_operation(when);
        // Resolves the name to a stat index and decides whether the operation touches a current
        // value, so tests that override those fields do it after this call.
        operation->set_stat_name(stat);
        operation->kind = kind;
        operation->amount = amount;
        operation->turns = turns;
        return operation;
    }

    // Returns a copy of the counters, one per level with the active one first, or an empty vector
    // when the effect is not in force.
    std::vector<int> counters(const std::string& name) const
    {
        for (const StatusEffectsStack* stack : rat.status_effects)
        {
            if (stack->name == name)
                return stack->counters;
        }
        return {};
    }

    // A snapshot of the values with modifiers included, for comparing the creature before and
    // after an effect.
    std::array<int, STAT_COUNT> all_stats() const
    {
        std::array<int, STAT_COUNT> stats{};
        for (int stat = 0; stat < STAT_COUNT; ++stat)
            stats[stat] = rat.get_stat(stat);
        return stats;
    }

    void on_removed(const std::string& name) { removed.push_back(name); }

    Database database{Database::EMPTY};
    TestSupport::RecordingRunEvents events;
    RecordingCreature rat;
    std::vector<std::string> removed;
};
} // namespace

TEST_F(StatusEffectTest, StackingStopsAtMaxStackedAndThenOnlyRefreshesTheFirstCounter)
{
    StatusEffect* effect = make_effect("weakened", 3, 4);
    add_operation(effect, "start", "resistance", Modifier_Add, -1.0f, 10);

    // Each apply below the limit of 3 adds a level with 4 turns and runs the start operation once,
    // hence three counters and three modifiers.
    EXPECT_TRUE(effect->apply(&rat));
    EXPECT_TRUE(effect->apply(&rat));
    EXPECT_TRUE(effect->apply(&rat));
    EXPECT_EQ(counters("weakened"), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(rat.modifiers[Stat_Resistance].size(), 3u);

    // Only the first counter ticks, so {4, 4, 4} becomes {3, 4, 4}; the other levels wait for
    // their turn.
    StatusEffect::run_end_of_turn(&rat);
    EXPECT_EQ(counters("weakened"), (std::vector<int>{3, 4, 4}));
    // At the limit, apply returns false although it still has an effect: the first counter goes
    // back from 3 to 4.
    EXPECT_FALSE(effect->apply(&rat));
    EXPECT_EQ(counters("weakened"), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(rat.modifiers[Stat_Resistance].size(), 3u); // the refresh ran no start operation
}

TEST_F(StatusEffectTest, PermanentEffectKeepsItsModifiersUntilRemovedAndRemovalRestoresEveryStat)
{
    StatusEffect* effect = make_effect("blessed", 2, 1);
    // Permanence overrides both durations, the effect's 1 turn and the operations' 2 turns:
    // counters are stored as -1 and do not tick.
    effect->permanent = true;
    add_operation(effect, "start", "vitality", Modifier_Add, 5.0f, 2);
    add_operation(effect, "start", "accuracy", Modifier_Multiply, 1.5f, 2);
    add_operation(effect, "start", "hp", Modifier_Add, 7.0f);
    // An odd base makes the multiplier give a fraction, 7 * 1.5 = 10.5, so a removal that tried to
    // undo the rounded result by arithmetic could miss the starting value.
    rat.set_base_stat(Stat_Accuracy, 7);
    rat.set_base_stat(Stat_Dexterity, 6);
    const std::array<int, STAT_COUNT> before = all_stats();

    ASSERT_TRUE(effect->apply(&rat));
    ASSERT_TRUE(effect->apply(&rat));
    EXPECT_EQ(counters("blessed"), (std::vector<int>{-1, -1}));
    for (const StatModifier& modifier : rat.modifiers[Stat_Vitality])
        EXPECT_TRUE(modifier.permanent);
    // Five turns outlast every duration given above, so a modifier that wrongly counted down would
    // be gone by now.
    for (int turn = 0; turn < 5; ++turn)
        StatusEffect::run_end_of_turn(&rat);
    EXPECT_EQ(counters("blessed"), (std::vector<int>{-1, -1}));
    // Two levels of 5 on a base of 0.
    EXPECT_EQ(rat.get_stat(Stat_Vitality), 10);

    // One call takes away both levels with all their modifiers, not just the latest level.
    effect->remove(&rat);
    EXPECT_FALSE(rat.has_status_effect("blessed"));
    EXPECT_EQ(all_stats(), before);
    for (int stat : {Stat_Vitality, Stat_Accuracy, Stat_Hp})
        EXPECT_TRUE(rat.modifiers[stat].empty()) << stat_name_from_index(stat);
}

TEST_F(StatusEffectTest, RemovingAnEffectNotInForceLeavesOtherModifiersAlone)
{
    StatusEffect* effect = make_effect("blessed", 1, 1);
    effect->permanent = true;
    add_operation(effect, "start", "vitality", Modifier_Add, 5.0f);
    // Matches the effect's own modifier in stat, kind, amount and permanence, so a removal that
    // did not first check that the effect is in force would strip this one.
    rat.add_modifier(Stat_Vitality, Modifier_Add, 5.0f, 0, true); // the same bonus from worn equipment
    effect->remove(&rat);
    EXPECT_EQ(rat.get_stat(Stat_Vitality), 5);
    EXPECT_TRUE(removed.empty());
}

TEST_F(StatusEffectTest, CurrentHitPointsHealUpToTheMaximumOrTakeDamageAndLogIt)
{
    StatusEffect* heal = make_effect("regeneration", 1, 3, "Regeneration");
    // For current hit points, multiply means a share of the maximum: 0.25 * 80 = 20, whatever the
    // creature has left. A negative share is damage.
    add_operation(heal, "start", "current_hp", Modifier_Multiply, 0.25f);
    StatusEffect* poison = make_effect("poison", 1, 3, "Poison");
    add_operation(poison, "start", "current_hp", Modifier_Multiply, -0.25f);

    rat.current_hp = 70;
    heal->apply(&rat);
    EXPECT_EQ(rat.current_hp, 80);
    EXPECT_EQ(rat.restored_hp, std::vector<int>{20}); // the nominal heal, although 10 was room
    // Current values are changed once and directly; no modifier is left behind to expire or undo.
    EXPECT_TRUE(rat.modifiers[Stat_CurrentHp].empty());

    poison->apply(&rat);
    EXPECT_EQ(rat.current_hp, 60);
    EXPECT_EQ(rat.damage, std::vector<int>{20});
    ASSERT_EQ(events.log_lines.size(), 1u);
    EXPECT_EQ(events.log_lines[0].text, "Rat took 20 damage from Poison effect");
    EXPECT_EQ(events.log_lines[0].color, Orvane::Color(255, 0, 0, 255));

    rat.current_hp = 7; // the loss reported is what there was
    // Run directly because the poison is already in force with a limit of 1, so another apply
    // would only refresh its counter.
    poison->run_operation(poison->start_operations[0], &rat, nullptr);
    // The share is still 20, but 7 - 20 stops at 0 and the log reports the 7 actually lost.
    EXPECT_EQ(rat.current_hp, 0);
    EXPECT_EQ(events.log_lines.back().text, "Rat took 7 damage from Poison effect");
}

// A damaged status-effects file can hold any float: amounts beyond the int range saturate and NaN moves nothing.
TEST_F(StatusEffectTest, AmountsOutsideTheIntRangeSaturateAndNaNChangesNothing)
{
    StatusEffect* effect = make_effect("broken", 1, 3);
    StatusOperation* operation = add_operation(effect, "start", "current_hp", Modifier_Add, 0.0f);

    rat.current_hp = 40;
    // NaN compares false with everything and converting it to int is undefined, so it needs
    // handling of its own before any clamping.
    operation->amount = std::numeric_limits<float>::quiet_NaN();
    effect->run_operation(operation, &rat, nullptr);
    EXPECT_EQ(rat.current_hp, 40);

    // Far above INT_MAX: the heal has to be limited before it is added to the 40, and it ends at
    // the maximum of 80.
    operation->amount = 1e30f;
    effect->run_operation(operation, &rat, nullptr);
    EXPECT_EQ(rat.current_hp, 80);

    operation->amount = -std::numeric_limits<float>::infinity();
    effect->run_operation(operation, &rat, nullptr);
    EXPECT_EQ(rat.current_hp, 0);
    // The damage hook hears the real loss, all 80 points restored by the previous step, not the
    // saturated amount.
    EXPECT_EQ(rat.damage.back(), 80);

    // The same operation is pointed at mana to show that its path has the same limits.
    operation->set_stat_name("current_mana");
    rat.current_mana = 6;
    operation->amount = -1e30f;
    effect->run_operation(operation, &rat, nullptr);
    EXPECT_EQ(rat.current_mana, 0);
}

TEST_F(StatusEffectTest, ManaDrainStopsAtZeroAndLogsWhatWasLost)
{
    StatusEffect* drain = make_effect("drain", 1, 3, "Drain");
    add_operation(drain, "start", "current_mana", Modifier_Add, -5.0f);
    StatusEffect* focus = make_effect("focus", 1, 3, "Focus");
    add_operation(focus, "start", "current_mana", Modifier_Add, 4.0f);

    // 3 - 5 stops at 0, and the log tells of the 3 lost rather than the 5 asked for. Losing mana
    // does not reach the damage hook.
    rat.current_mana = 3;
    drain->apply(&rat);
    EXPECT_EQ(rat.current_mana, 0);
    EXPECT_TRUE(rat.damage.empty());
    ASSERT_EQ(events.log_lines.size(), 1u);
    EXPECT_EQ(events.log_lines[0].text, "Rat lost 3 Mana from Drain effect");

    rat.current_mana = 8;
    focus->apply(&rat);
    EXPECT_EQ(rat.current_mana, 10);
    // The hook hears the nominal 4 although 8 + 4 was cut to 10, as with healing; only losses are
    // reported as what really changed.
    EXPECT_EQ(rat.restored_mana, std::vector<int>{4});
}

TEST_F(StatusEffectTest, TurnOperationWithoutTurnsLastsAsLongAsTheFirstCounter)
{
    StatusEffect* effect = make_effect("hardened", 2, 4);
    add_operation(effect, "turn", "resistance", Modifier_Add, 2.0f);
    effect->apply(&rat);
    EXPECT_TRUE(rat.modifiers[Stat_Resistance].empty()); // the turn list runs at the end of turns only

    // The counter drops from 4 to 3 before the turn list runs, so the new modifier gets 3 turns
    // and ends with the level that made it.
    StatusEffect::run_end_of_turn(&rat);
    ASSERT_EQ(counters("hardened"), std::vector<int>{3});
    ASSERT_EQ(rat.modifiers[Stat_Resistance].size(), 1u);
    EXPECT_EQ(rat.modifiers[Stat_Resistance][0].turns, 3);
    EXPECT_FALSE(rat.modifiers[Stat_Resistance][0].permanent);
}

TEST_F(StatusEffectTest, SpentCountersGiveWayToTheNextAndTheLastOneExpiresTheEffect)
{
    StatusEffect* effect = make_effect("burning", 2, 1);
    add_operation(effect, "turn", "current_hp", Modifier_Add, -1.0f);
    // With no duration given, the modifier would borrow the first counter, but none is left when
    // the end list runs, so it gets 0 turns.
    add_operation(effect, "end", "resistance", Modifier_Add, -3.0f, -1);
    effect->apply(&rat);
    effect->apply(&rat);
    // Two levels of one turn each, so the effect lasts two turns in total rather than both levels
    // running out together.
    ASSERT_EQ(counters("burning"), (std::vector<int>{1, 1}));

    StatusEffect::run_end_of_turn(&rat); // the first level is spent; the second takes over and the turn list runs
    EXPECT_EQ(counters("burning"), std::vector<int>{1});
    EXPECT_EQ(rat.current_hp, 79);
    EXPECT_TRUE(removed.empty());

    StatusEffect::run_end_of_turn(&rat); // the last level is spent: the end list runs, the turn list does not
    EXPECT_FALSE(rat.has_status_effect("burning"));
    // Still 79: the expiring turn costs no further hit point.
    EXPECT_EQ(rat.current_hp, 79);
    EXPECT_EQ(removed, std::vector<std::string>{"burning"});
    ASSERT_EQ(rat.modifiers[Stat_Resistance].size(), 1u);
    EXPECT_EQ(rat.modifiers[Stat_Resistance][0].turns, 0); // made with turns 0

    // With the stack gone, another turn must neither run the end list again nor tell the listeners
    // a second time.
    StatusEffect::run_end_of_turn(&rat);
    EXPECT_EQ(removed.size(), 1u);

    // A counter at the smallest int is spent, not decremented past it.
    effect->apply(&rat);
    // Decrementing INT_MIN would overflow, which is undefined for a signed int, so the counter has
    // to be tested before it is lowered.
    rat.reset_status_effect_turns("burning", INT_MIN);
    StatusEffect::run_end_of_turn(&rat);
    EXPECT_FALSE(rat.has_status_effect("burning"));
    EXPECT_EQ(removed.size(), 2u);
}

TEST_F(StatusEffectTest, OperationsOnNoStatChangeNothing)
{
    StatusEffect* effect = make_effect("odd", 1, 2);
    add_operation(effect, "start", "no_such_stat", Modifier_Add, 5.0f, 3);
    add_operation(effect, "turn", "no_such_stat", Modifier_Multiply, 2.0f);
    // Forced by hand into a combination that has no meaning: vitality has no current value to
    // change, so the -4 must not land on the stat, on hit points or in a modifier.
    StatusOperation* current_of_other_stat = add_operation(effect, "start", "vitality", Modifier_Add, -4.0f);
    current_of_other_stat->affects_current = true;
    EXPECT_EQ(effect->start_operations[0]->stat, Stat_None);
    const std::array<int, STAT_COUNT> before = all_stats();

    ASSERT_TRUE(effect->apply(&rat));
    StatusEffect::run_end_of_turn(&rat);
    EXPECT_EQ(all_stats(), before);
    EXPECT_EQ(rat.current_hp, 80);
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        EXPECT_TRUE(rat.modifiers[stat].empty()) << stat_name_from_index(stat);
}

TEST_F(StatusEffectTest, EffectsTheDatabaseDoesNotKnowAreRefusedOrDropped)
{
    // Lives on the stack and is not registered. The refusal comes before any start operation, so
    // vitality stays at 0.
    StatusEffect stray;
    stray.name = "stray";
    add_operation(&stray, "start", "vitality", Modifier_Add, 5.0f);
    EXPECT_FALSE(stray.apply(&rat));
    EXPECT_FALSE(rat.has_status_effect("stray"));
    EXPECT_EQ(rat.get_stat(Stat_Vitality), 0);
    EXPECT_TRUE(logger.has("1:Unable to apply status effect stray: not in the database"));

    // A stack outliving its definition (a reloaded database without it) is dropped at the end of the turn.
    StatusEffect* effect = make_effect("fading", 1, 5);
    ASSERT_TRUE(effect->apply(&rat));
    // The definition is unregistered and really freed while its stack remains, so the end of the
    // turn has to look it up by name and cannot rely on a kept pointer.
    database.status_effects.erase("fading");
    delete effect;
    StatusEffect::run_end_of_turn(&rat);
    EXPECT_FALSE(rat.has_status_effect("fading"));
    EXPECT_TRUE(logger.has("1:Dropping unknown status effect fading"));
}

TEST(StatusOperations, TimingDecidesTheListAndTheRecord)
{
    StatusOperations operations;
    // An empty or unrecognised timing counts as "start", which is why that list ends up with three
    // entries.
    for (const char* when : {"start", "", "sometime", "turn", "end", "taking_damage", "doing_damage"})
        operations.add_operation(when);
    EXPECT_EQ(operations.start_operations.size(), 3u);
    EXPECT_EQ(operations.turn_operations.size(), 1u);
    EXPECT_EQ(operations.end_operations.size(), 1u);
    ASSERT_EQ(operations.taking_damage_operations.size(), 1u);
    ASSERT_EQ(operations.doing_damage_operations.size(), 1u);

    CombatOperation* combat = operations.taking_damage_operations[0];
    combat->set_stat_name("fire_damage");
    EXPECT_TRUE(combat->enabled);
    // Choosing a stat also sets the enabled flag anew: a damage stat turns the combat operation
    // on, and a current value turns it off.
    combat->set_stat_name("current_mana");
    EXPECT_FALSE(combat->enabled);
    EXPECT_TRUE(combat->affects_current);
    EXPECT_EQ(combat->stat, Stat_CurrentMana);

    CombatOperation copy;
    combat->amount = 1.5f;
    // Set by hand against what the stat name gave, so the check on the copy shows that the flag is
    // copied and not worked out again from the stat.
    combat->enabled = true;
    copy.copy_from_combat(*combat);
    EXPECT_TRUE(copy.enabled);
    EXPECT_EQ(copy.amount, 1.5f);
    EXPECT_EQ(copy.stat, Stat_CurrentMana);
}
