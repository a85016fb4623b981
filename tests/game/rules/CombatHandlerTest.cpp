/*
 * Drives combat sequences step by step on a small walled floor. Creatures here hold back the
 * callback of each animation, so a test can look at the lock, the turn and the hit points between
 * the start of an attack and its end. A test places creatures, starts a weapon attack, an ability
 * or a spell, and then completes animations and visuals in turn until no sequence is active. The
 * closing check is shared: no lock held, no listener left on a creature, the pool full again.
 * Derived fixtures add an attack ability, a spell, or both, to the same hero.
 */
#include "game/rules/CombatHandler.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/Effect.h"
#include "game/world/ItemContainer.h"
#include "game/world/Tile.h"
#include "support/HostileNumbers.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Murkhollow;

namespace
{
// A creature whose animations wait for the test: each one keeps its completion callback until finish_animation.
// It counts its ends of turn and the attacks it was told about.
class Fighter : public LiveObject
{
public:
    explicit Fighter(CreatureKind kind_value) : LiveObject(kind_value)
    {
        auto_delete = false; // the fixture owns it, released or not
        // Hit points and mana start at their base values, so tests can read 100 as unhurt and 50
        // as nothing spent.
        set_base_stat(Stat_Hp, 100);
        set_base_stat(Stat_Mana, 50);
        set_base_stat(Stat_MeleePower, 60);
        set_base_stat(Stat_Accuracy, 60);
        set_base_stat(Stat_SightRadius, 8);
        current_hp = 100;
        current_mana = 50;
    }

    // Only the latest callback is kept. Starting a second animation before finish_animation would
    // drop the first callback, and the sequence waiting on it would never go on.
    void play_attack(Item* /*thrown*/, const Orvane::Vector2<float>& /*target*/, ActionCode code,
                     const ActionCallback& callback) override
    {
        played.push_back(code);
        pending = callback;
    }
    void play_action(ActionCode code, const ActionCallback& callback) override
    {
        played.push_back(code);
        pending = callback;
        // The callback then runs inside play_action, before the sequence that asked for the
        // animation gets control back. play_attack ignores this flag, so a plain attack still
        // waits.
        if (instant) // a creature without a visual for the action
            finish_animation();
    }
    // Counting replaces the base behaviour, so an end of turn shows up as a number and changes
    // nothing else on the creature.
    void end_turn() override { ++turns_ended; }
    void on_attacked(LiveObject* attacker) override { attacked_by.push_back(attacker); }

    bool is_animating() const { return !pending.is_empty(); }
    void finish_animation()
    {
        // The callback is copied and cleared before it runs. It may start another animation on
        // this same creature, and clearing afterwards would wipe out that new callback.
        cb::Callback0<void> done = pending;
        pending.clear();
        done();
    }

    // Codes pile up in the order they were played, from both play functions. Tests that loop over
    // cases clear the list between them, otherwise the next comparison would see the old codes
    // too.
    std::vector<ActionCode> played;
    std::vector<LiveObject*> attacked_by;
    cb::Callback0<void> pending;
    int turns_ended = 0;
    bool instant = false;
};

// Owns the floor's creatures and their equipment, plus the turn and combat handlers under test.
// The hero stands at (2, 2) in every test, and the expected reaches are worked out from there.
class CombatHandlerTest : public FloorMapFixture
{
protected:
    CombatHandlerTest()
    {
        // A fixed seed makes the random draws repeat on each run, so whether a blow lands does not
        // change between runs.
        Orvane::random_set_seed(7);
        // Nine by six tiles with a wall all round, which leaves floor at x 1 to 7 and y 1 to 4.
        build({
            "#########",
            "#.......#",
            "#.......#",
            "#.......#",
            "#.......#",
            "#########",
        });
        set_seen(true);
        hero = add(Creature_Hero, 2, 2);
    }

    ~CombatHandlerTest() override
    {
        // Members are destroyed in reverse order after this body: the handlers first, then the
        // equipment, then the creatures. Both links are cut while everything is still alive, so no
        // creature is destroyed holding a pointer to a turn handler or equipment that has already
        // gone.
        for (auto& creature : creatures)
        {
            creature->remove_listener(&turns);
            creature->equipment = nullptr;
        }
    }

    // The returned pointer stays valid when more creatures are added, because the vector moves
    // only the owning pointers. The tile's former occupant is overwritten without a check, so a
    // test that reuses a tile gets the new creature there.
    Fighter* add(CreatureKind kind, int x, int y)
    {
        creatures.push_back(std::make_unique<Fighter>(kind));
        Fighter* creature = creatures.back().get();
        creature->set_tile_position(x, y);
        creature->position = floor->tile_to_character_position(x, y);
        tile(x, y)->occupant = creature;
        // An NPC stands on its tile but gets no place in the turn order.
        if (kind != Creature_NPC)
            turns.add_actor(creature);
        return creature;
    }

    // The fixture keeps ownership and the creature only borrows the pointer, which the destructor
    // sets back to null.
    Equipment* arm(Fighter* creature)
    {
        equipment.push_back(std::make_unique<Equipment>(creature));
        creature->equipment = equipment.back().get();
        return creature->equipment;
    }

    // The fixture does not keep the weapon. With auto_delete on, it goes when it is released, so a
    // test must not use its pointer after that.
    static Weapon* make_weapon(WeaponType type, WeaponCategory category)
    {
        auto* weapon = new Weapon(type, category);
        weapon->auto_delete = true;
        return weapon;
    }

    // A plain attack as a creature starts one: the sequence is filed by whether it started.
    bool attack(LiveObject* attacker, GameObject* target)
    {
        // A sequence is borrowed from the handler and has to be filed again even when the attack
        // is refused. Otherwise the pool would be one short and expect_all_settled would fail.
        CombatHandler::CombatSequence* sequence = combat.acquire_sequence();
        const bool started = sequence->begin_attack(attacker, target);
        combat.file_sequence(sequence, started);
        last = sequence;
        return started;
    }

    // The new sequence is taken from the back of the active list, so it must still be running when
    // the start returns. An attacker with instant set could finish within the start; such a test
    // calls the handler directly instead.
    bool use(Ability_Active* used, LiveObject* attacker, int x, int y)
    {
        const bool started = combat.start_ability_attack(used, attacker, x, y);
        last = started ? combat.active.back() : nullptr;
        return started;
    }

    // Finishes the attacker's animation and every visual until the sequence is over.
    void run_out(Fighter* attacker)
    {
        // Each round ends either the attacker's animation or the visuals, in the order a sequence
        // goes through them. The limit of 20 rounds turns a sequence that never ends into a failed
        // check instead of an endless loop.
        for (int guard = 0; guard < 20 && !combat.active.empty(); ++guard)
        {
            if (attacker->is_animating())
                attacker->finish_animation();
            else
                finish_visuals();
        }
    }

    void finish_visuals()
    {
        // The loop walks a copy because finishing a visual can change the floor's own list, which
        // would invalidate the iteration.
        std::vector<Orvane::Object2d*> shown = floor->effect_objects;
        for (Orvane::Object2d* object : shown)
        {
            if (auto* visual = dynamic_cast<Effect*>(object))
                visual->finish();
        }
    }

    int visuals_on_floor() const
    {
        // Counts only effects, since the floor's list may hold other kinds of object as well.
        int count = 0;
        for (Orvane::Object2d* object : floor->effect_objects)
            count += dynamic_cast<Effect*>(object) != nullptr ? 1 : 0;
        return count;
    }

    // Nothing may be left of a sequence after its end: no lock, no link, the sequence back among the idle ones.
    void expect_all_settled()
    {
        // The count is the number of locks that running sequences hold on the turn. A count above
        // 0 here means that some path ended without giving its lock back.
        EXPECT_EQ(turns.combat_turn->count, 0);
        EXPECT_TRUE(combat.active.empty());
        // A full pool shows that each acquired sequence came back, including the ones whose attack
        // was refused.
        EXPECT_EQ(combat.pool.size(), static_cast<size_t>(CombatHandler::POOLED_SEQUENCES));
        for (auto& creature : creatures)
        {
            for (Orvane::Reference* listener : creature->get_listeners())
                EXPECT_EQ(dynamic_cast<CombatHandler::CombatSequence*>(listener), nullptr)
                    << "a creature still tells a sequence";
        }
    }

    // The last alert shown; "" once forget_alert has run and nothing was shown since.
    std::string alert() const { return events.alert_text(); }
    void forget_alert() { events.alerts.clear(); }

    // Only the test with a plain LiveObject moves this forward by hand. A Fighter overrides its
    // animations and needs no time to pass.
    Orvane::AnimationManager animations;
    TestSupport::RecordingRunEvents events;
    // Before the handlers, so that they outlive them.
    std::vector<std::unique_ptr<Fighter>> creatures;
    std::vector<std::unique_ptr<Equipment>> equipment;
    TurnHandler turns;
    CombatHandler combat;
    Fighter* hero = nullptr;
    // Not owned. It is still read after the sequence has ended, which works because ended
    // sequences go back to the pool. It is null after a refused use().
    CombatHandler::CombatSequence* last = nullptr;
};

// ---- Plain attacks: reach by weapon

TEST_F(CombatHandlerTest, AnUnarmedOrSwordAttackReachesOnlyOrthogonalNeighbours)
{
    struct Case
    {
        int x, y;
        bool sword;
        bool runs;
    };
    // From the hero at (2, 2), (3, 2) and (2, 1) share a side, (3, 3) and (1, 1) are diagonal, and
    // (4, 2) is two tiles off. The sword cases come first, so the sword is equipped once and then
    // released once for the bare-handed cases.
    const Case cases[] = {
        {3, 2, true, true},  {2, 1, true, true},   {3, 3, true, false}, {1, 1, true, false},
        {4, 2, true, false}, {3, 2, false, true},  {3, 3, false, false},
    };
    for (const Case& c : cases)
    {
        Fighter* rat = add(Creature_Enemy, c.x, c.y);
        if (c.sword && hero->equipment == nullptr)
            arm(hero)->equip(EquipmentSlot_Weapon, make_weapon(WeaponType_Sword, WeaponCategory_CloseRange), false);
        if (!c.sword && hero->equipment != nullptr && hero->equipment->get_slot(EquipmentSlot_Weapon) != nullptr)
            hero->equipment->get_slot(EquipmentSlot_Weapon)->release();

        const int current_before = turns.current;
        EXPECT_EQ(attack(hero, rat), c.runs) << "target at " << c.x << "," << c.y << " sword " << c.sword;
        if (c.runs)
        {
            ASSERT_EQ(hero->played.size(), 1u);
            EXPECT_EQ(hero->played.back(), c.sword ? Action_AttackSword : Action_Attack);
            // The attack type is 0 with bare hands and 1 with a close-range weapon; the ranged
            // weapons in later tests give 2.
            EXPECT_EQ(last->attack_type, c.sword ? 1 : 0);
            run_out(hero);
            EXPECT_LT(rat->current_hp, 100) << "the hit landed";
        }
        else
        {
            EXPECT_EQ(turns.current, current_before) << "a refused attack leaves the turn where it was";
            EXPECT_TRUE(hero->played.empty());
        }
        expect_all_settled();
        hero->played.clear();
        // The rat stays in the fixture and the turn order, so it is taken off its tile and left at
        // 0 hit points to keep it out of the following cases.
        tile(c.x, c.y)->occupant = nullptr;
        rat->current_hp = 0;
    }
}

TEST_F(CombatHandlerTest, ABowHitsWhatIsInViewAtAnyDistance)
{
    arm(hero)->equip(EquipmentSlot_Weapon, make_weapon(WeaponType_Bow, WeaponCategory_Ranged), false);
    Fighter* far_rat = add(Creature_Enemy, 7, 4);
    Fighter* hidden_rat = add(Creature_Enemy, 6, 1);
    // The hidden rat is nearer than the other one, so its refusal comes from the tile being out of
    // view and not from distance.
    tile(6, 1)->in_view = false;

    EXPECT_FALSE(attack(hero, hidden_rat));
    EXPECT_EQ(turns.combat_turn->count, 0);

    ASSERT_TRUE(attack(hero, far_rat));
    EXPECT_EQ(hero->played, std::vector<ActionCode>{Action_AttackBow});
    EXPECT_EQ(last->attack_type, 2);
    EXPECT_EQ(last->animation, AttackAnimation_Bow);
    run_out(hero);
    EXPECT_LT(far_rat->current_hp, 100);
    expect_all_settled();
}

TEST_F(CombatHandlerTest, ASwordAndABowInTheHandsMustBothReachAndTheBowDecides)
{
    Equipment* hands = arm(hero);
    hands->equip(EquipmentSlot_Weapon, make_weapon(WeaponType_Sword, WeaponCategory_CloseRange), false);
    // The bow goes straight into the slot array, so nothing that equip() does is run for it.
    hands->slots[EquipmentSlot_Shield] = make_weapon(WeaponType_Bow, WeaponCategory_Ranged);
    Fighter* far_rat = add(Creature_Enemy, 5, 2);
    Fighter* near_rat = add(Creature_Enemy, 2, 3);

    EXPECT_FALSE(attack(hero, far_rat)) << "in view, but out of the sword's reach";

    // The near rat is directly below the hero, within reach of both weapons. The sword limits who
    // can be attacked, while the bow sets the type, the animation and the weapon recorded in the
    // sequence.
    ASSERT_TRUE(attack(hero, near_rat));
    EXPECT_EQ(last->attack_type, 2);
    EXPECT_EQ(last->animation, AttackAnimation_Bow);
    EXPECT_EQ(hero->played, std::vector<ActionCode>{Action_AttackBow});
    EXPECT_EQ(last->weapon, hands->slots[EquipmentSlot_Shield]);
    run_out(hero);
    expect_all_settled();
}

TEST_F(CombatHandlerTest, OnlyCreaturesAndContainersCanBeAttacked)
{
    auto barrel = std::make_unique<ItemContainer>(SHEET, "door", "door_open", false);
    barrel->set_tile_position(3, 2);
    GameObject* statue = make_object(Object_Scenario, false);
    // The statue is directly above the hero, within reach of bare hands, so it is refused for what
    // it is and not for where it is.
    statue->set_tile_position(2, 1);

    EXPECT_FALSE(attack(hero, statue));

    ASSERT_TRUE(attack(hero, barrel.get()));
    run_out(hero);
    EXPECT_TRUE(barrel->is_destroyed()) << "an attack breaks a container that requires weapons";
    expect_all_settled();
}

TEST_F(CombatHandlerTest, ACreatureSwingsItsSwordAndTheHitLandsWhenTheBumpComesBack)
{
    // A plain LiveObject plays its real animations, which a Fighter would intercept. It lives on
    // the stack, so auto_delete has to be off or a release would try to delete it.
    LiveObject knight(Creature_Enemy);
    knight.auto_delete = false;
    knight.set_base_stat(Stat_Hp, 100);
    knight.set_base_stat(Stat_MeleePower, 60);
    knight.set_tile_position(5, 3);
    knight.position = floor->tile_to_character_position(5, 3);
    tile(5, 3)->occupant = &knight;
    knight.equipment = new Equipment(&knight);
    knight.equipment->equip(EquipmentSlot_Weapon, make_weapon(WeaponType_Sword, WeaponCategory_CloseRange), false);
    Fighter* rat = add(Creature_Enemy, 6, 3);

    ASSERT_TRUE(knight.attack(rat));
    EXPECT_EQ(knight.get_direction(), Direction_Right) << "it faces what it attacks";
    // The hit is still due after 80 units of time. The four steps of 40 that follow bring the
    // total to 240, by which time the blow has landed and the sequence is over.
    animations.update(80.0f);
    EXPECT_EQ(rat->current_hp, 100) << "the blow lands as the bump returns, not on the way out";
    EXPECT_EQ(turns.combat_turn->count, 1);
    for (int frame = 0; frame < 4; ++frame)
        animations.update(40.0f);

    EXPECT_LT(rat->current_hp, 100);
    EXPECT_EQ(rat->attacked_by, std::vector<LiveObject*>{&knight});
    expect_all_settled();
    // The knight is destroyed at the end of this test while the floor lives on, so the tile must
    // not keep pointing at it.
    tile(5, 3)->occupant = nullptr;
}

// ---- The end of a sequence: the turn moves on exactly once

TEST_F(CombatHandlerTest, TheTurnMovesOnOnceWhetherTheAttackerStaysOrGoesMidSequence)
{
    enum Ending
    {
        Stays,
        ReleasedDuringTheSwing,
        ReleasedAfterTheSwing,
    };
    // The same attack is ended in three ways, and each must give exactly one end of turn and one
    // returned lock.
    for (Ending ending : {Stays, ReleasedDuringTheSwing, ReleasedAfterTheSwing})
    {
        Fighter* rat = add(Creature_Enemy, 3, 3);
        Fighter* bat = add(Creature_Enemy, 3, 4);
        // The rat and the bat were added last, so the rat sits two from the end. In the first
        // round there are three actors: the hero at 0, the rat at 1 and the bat at 2, so current
        // is 1 and next is 2.
        turns.current = static_cast<int>(turns.actors.size()) - 2; // the rat's turn
        const int next = turns.current + 1;

        ASSERT_TRUE(attack(rat, bat)) << "ending " << ending;
        EXPECT_EQ(turns.current, next) << "the turn passes as the attack starts";
        EXPECT_EQ(turns.combat_turn->count, 1);

        if (ending == ReleasedDuringTheSwing)
        {
            // auto_delete is off for a Fighter, so the released rat can still be inspected and can
            // still deliver its callback below.
            rat->release();
            EXPECT_EQ(rat->turns_ended, 1) << "its end of turn runs as it goes";
            EXPECT_EQ(turns.combat_turn->count, 0);
        }
        // In the release-during-swing case the sequence is already over, so this late callback
        // must neither count a second end of turn nor lower the lock count again.
        rat->finish_animation(); // the swing's end still arrives
        if (ending == ReleasedAfterTheSwing)
            rat->release();

        EXPECT_EQ(rat->turns_ended, 1) << "ending " << ending;
        EXPECT_EQ(turns.combat_turn->count, 0);
        // A creature gone from before the current one takes the handler's index one step back with it.
        EXPECT_EQ(turns.current, ending == Stays ? next : next - 1) << "the end does not pass the turn again";
        EXPECT_FALSE(last->is_running());
        EXPECT_EQ(last->attacker, nullptr);
        expect_all_settled();

        tile(3, 3)->occupant = nullptr;
        tile(3, 4)->occupant = nullptr;
        rat->current_hp = bat->current_hp = 0;
        turns.current = 0;
    }
}

TEST_F(CombatHandlerTest, AnAttackerDeletedMidSequenceIsAskedNothingAndTheLockComesBack)
{
    // The rat is built without add() because the test itself must delete it: the fixture must not
    // keep it and the turn order must not list it.
    creatures.push_back(std::make_unique<Fighter>(Creature_Enemy));
    auto rat = std::move(creatures.back());
    creatures.pop_back();
    rat->set_tile_position(3, 2);
    tile(3, 2)->occupant = rat.get();
    cb::Callback0<void> swing_end;

    ASSERT_TRUE(attack(rat.get(), hero));
    // The callback is stored inside the rat, so a copy is taken before the rat is deleted. Calling
    // the copy later stands for an animation that ends after its creature has gone.
    swing_end = rat->pending;
    tile(3, 2)->occupant = nullptr;
    rat.reset();

    // Deleting the rat, with no release() before it, is enough to give the lock back, even before
    // the swing's callback arrives.
    EXPECT_EQ(turns.combat_turn->count, 0);
    swing_end();
    EXPECT_EQ(last->attacker, nullptr);
    EXPECT_FALSE(last->is_running());
    EXPECT_EQ(hero->current_hp, 100) << "no attacker, no hit";
    expect_all_settled();
}

TEST_F(CombatHandlerTest, ATargetKilledByTheBlowIsNotToldOfTheAttack)
{
    Fighter* rat = add(Creature_Enemy, 3, 2);
    // One hit point makes any landed blow fatal. The sequence tells a target of the attack only if
    // it is still alive after the damage, and the bat with its full 100 shows the other case.
    rat->current_hp = 1;
    Fighter* bat = add(Creature_Enemy, 2, 3);

    ASSERT_TRUE(attack(hero, rat));
    run_out(hero);
    EXPECT_EQ(rat->current_hp, 0);
    EXPECT_TRUE(rat->attacked_by.empty());

    ASSERT_TRUE(attack(hero, bat));
    run_out(hero);
    EXPECT_EQ(bat->attacked_by, std::vector<LiveObject*>{hero}) << "a survivor hears of it";
    expect_all_settled();
}

TEST_F(CombatHandlerTest, AStackedThrownWeaponLosesOnePerHitAndGoesWhenSpent)
{
    Weapon* knives = make_weapon(WeaponType_Throw, WeaponCategory_Ranged);
    knives->stackable = true;
    // With two knives, the first hit leaves 1 and the same object in the slot. The second brings
    // the stack to 0, which empties the slot.
    knives->stack_count = 2;
    Equipment* hands = arm(hero);
    hands->equip(EquipmentSlot_Weapon, knives, false);
    Fighter* rat = add(Creature_Enemy, 5, 3);

    ASSERT_TRUE(attack(hero, rat));
    EXPECT_EQ(hero->played, std::vector<ActionCode>{Action_Throw});
    run_out(hero);
    ASSERT_EQ(hands->get_slot(EquipmentSlot_Weapon), knives);
    EXPECT_EQ(knives->stack_count, 1);

    ASSERT_TRUE(attack(hero, rat));
    run_out(hero);
    EXPECT_EQ(hands->get_slot(EquipmentSlot_Weapon), nullptr) << "the last knife is gone";
    // The sequence must drop its pointer too, since the spent weapon has been released.
    EXPECT_EQ(last->weapon, nullptr);
    expect_all_settled();
}

// ---- Attack abilities

class CombatAbilityTest : public CombatHandlerTest
{
protected:
    // A 3 by 3 ground ability with a sprite visual. Cooldown and mana cost are both above 0, so
    // tests can tell which of the two a refused use has spent.
    CombatAbilityTest()
    {
        blast.area = Orvane::Vector2<int>(3, 3);
        blast.cast_rule = CastRule_Ground;
        blast.cooldown = 3;
        blast.mana_cost = 4;
        blast.visual_kind = AbilityVisual_Sprite;
        blast.visual_bank = SHEET;
        blast.visual_name = "door";
        hero->learn_ability(&blast);
    }

    Ability_Attack blast;
};

TEST_F(CombatAbilityTest, AnAreaThatTouchesANeighbourMayBeAimedOneTileFarther)
{
    struct Case
    {
        int x, y;
        bool runs;
    };
    // The hero stands at (2, 2).
    const Case cases[] = {{4, 2, true}, {3, 4, true}, {2, 4, true}, {5, 2, false}, {4, 4, false}, {2, 5, false}};
    // The area reaches one tile around the aim. Aimed at (4, 2) it covers x 3 to 5 and y 1 to 3,
    // which includes the hero's neighbour (3, 2), so it runs. Aimed at (4, 4) it gets no closer
    // than (3, 3), which is only diagonal to the hero, so it is refused.
    for (const Case& c : cases)
    {
        forget_alert();
        EXPECT_EQ(combat.start_ability_attack(&blast, hero, c.x, c.y), c.runs) << "aimed at " << c.x << "," << c.y;
        EXPECT_EQ(alert(), c.runs ? "" : "It's too far away") << "aimed at " << c.x << "," << c.y;
        run_out(hero);
        expect_all_settled();
    }
}

TEST_F(CombatAbilityTest, TheWeaponDecidesTheAttackTypeAndWhatTheAttackerPlays)
{
    struct Case
    {
        WeaponType type;
        WeaponCategory category;
        int attack_type;
        int animation;
        ActionCode plain;
        ActionCode with_ability;
    };
    // The staff is the one row where the two codes differ: a plain attack swings the staff, while
    // the ability falls back to the bare-handed action.
    const Case cases[] = {
        {WeaponType_Sword, WeaponCategory_CloseRange, 1, AttackAnimation_Melee, Action_AttackSword, Action_AttackSword},
        {WeaponType_Mace, WeaponCategory_CloseRange, 1, AttackAnimation_Mace, Action_AttackMace, Action_AttackMace},
        {WeaponType_Staff, WeaponCategory_CloseRange, 1, AttackAnimation_Staff, Action_AttackStaff, Action_Attack},
        {WeaponType_Bow, WeaponCategory_Ranged, 2, AttackAnimation_Bow, Action_AttackBow, Action_AttackBow},
        {WeaponType_Throw, WeaponCategory_Ranged, 2, AttackAnimation_Thrown, Action_Throw, Action_Throw},
    };
    Fighter* rat = add(Creature_Enemy, 3, 2);
    Equipment* hands = arm(hero);
    for (const Case& c : cases)
    {
        // equip() hands back the weapon it replaced, and the caller has to release it. The first
        // round gets null because the hands are still empty.
        if (Equipment_Item* previous = hands->equip(EquipmentSlot_Weapon, make_weapon(c.type, c.category), false))
            previous->release();
        // Each round strikes the rat twice, so it is healed first to keep it a living target for
        // every weapon.
        rat->current_hp = 100;

        ASSERT_TRUE(attack(hero, rat)) << "weapon type " << c.type;
        EXPECT_EQ(last->attack_type, c.attack_type) << "weapon type " << c.type;
        EXPECT_EQ(last->animation, c.animation) << "weapon type " << c.type;
        run_out(hero);
        ASSERT_TRUE(use(&blast, hero, 3, 2)) << "weapon type " << c.type;
        run_out(hero);

        EXPECT_EQ(hero->played, (std::vector<ActionCode>{c.plain, c.with_ability})) << "weapon type " << c.type;
        expect_all_settled();
        hero->played.clear();
    }
}

TEST_F(CombatAbilityTest, AnNpcTargetSpendsTheCooldownAndIsRefused)
{
    blast.cast_rule = CastRule_Target;
    blast.area = Orvane::Vector2<int>(1, 1);
    add(Creature_NPC, 3, 2);
    add(Creature_Enemy, 2, 3);

    // An empty tile is refused before anything is spent and with an alert. An NPC's tile passes
    // that check and is refused later, without an alert, when the cooldown of 3 is already set but
    // the mana is not yet taken.
    forget_alert();
    EXPECT_FALSE(combat.start_ability_attack(&blast, hero, 2, 1));
    EXPECT_EQ(alert(), "You have to target an enemy") << "nobody stands there";
    EXPECT_EQ(hero->ability_cooldown(&blast), 0);

    forget_alert();
    EXPECT_FALSE(combat.start_ability_attack(&blast, hero, 3, 2));
    EXPECT_EQ(alert(), "") << "a creature stands there, just not one to fight";
    EXPECT_EQ(hero->ability_cooldown(&blast), 3);
    EXPECT_EQ(hero->current_mana, 50) << "no mana spent on a refused use";
    expect_all_settled();

    // Clears the cooldown left by the refused use, so the final attack on the enemy starts from a
    // ready ability.
    hero->abilities.front().cooldown = 0;
    EXPECT_TRUE(combat.start_ability_attack(&blast, hero, 2, 3));
    run_out(hero);
    expect_all_settled();
}

TEST_F(CombatAbilityTest, AnAreaOfWallsAndUnseenTilesShowsNothingAndGoesStraightToTheHits)
{
    struct Case
    {
        bool seen;
        int visuals;
    };
    // Aimed at (1, 1): of its nine tiles the walls stay dark, and the four floor tiles show only when seen.
    for (const Case& c : {Case{false, 0}, Case{true, 4}})
    {
        set_seen(c.seen);
        ASSERT_TRUE(use(&blast, hero, 1, 1)) << "seen " << c.seen;
        EXPECT_EQ(hero->played, std::vector<ActionCode>{Action_Attack});
        // With no visual to wait for, the hits and the end of the sequence happen inside this
        // call. With four visuals, the sequence goes on waiting until finish_visuals.
        hero->finish_animation();

        EXPECT_EQ(visuals_on_floor(), c.visuals);
        EXPECT_EQ(last->is_running(), c.visuals > 0) << "a visual's end moves on; without one the hits follow";
        finish_visuals();
        EXPECT_FALSE(last->is_running());
        expect_all_settled();
        hero->played.clear();
    }
    // Both uses cost mana, seen or not: 50 - 2 * 4 leaves 42.
    EXPECT_EQ(hero->current_mana, 50 - 2 * blast.mana_cost);
}

TEST_F(CombatAbilityTest, VisualsTakenAwayUnfinishedStillLetTheSequenceEndOnce)
{
    const int turns_before = hero->turns_ended;
    ASSERT_TRUE(use(&blast, hero, 3, 2));
    hero->finish_animation();
    // More than one visual is needed here: each of them reports its going, and together they must
    // still end the sequence only once.
    ASSERT_GT(visuals_on_floor(), 1);
    ASSERT_TRUE(last->is_running());

    // The floor lets go of its effects (a floor change) before any of them ended.
    std::vector<Orvane::Object2d*> shown = floor->effect_objects;
    for (Orvane::Object2d* object : shown)
        object->release();

    EXPECT_FALSE(last->is_running());
    EXPECT_EQ(hero->turns_ended, turns_before + 1);
    expect_all_settled();
}

TEST_F(CombatAbilityTest, TheAreaHitsEveryCreatureInItButTheUser)
{
    // Aimed at (3, 2), the area covers x 2 to 4 and y 1 to 3. The rat is at its centre and the bat
    // in a corner, the hero at (2, 2) is inside but spared, and the far bat at (5, 2) is one
    // column outside.
    Fighter* rat = add(Creature_Enemy, 3, 2);
    Fighter* bat = add(Creature_Enemy, 4, 3);
    Fighter* far_bat = add(Creature_Enemy, 5, 2);

    ASSERT_TRUE(combat.start_ability_attack(&blast, hero, 3, 2));
    run_out(hero);

    EXPECT_LT(rat->current_hp, 100);
    EXPECT_LT(bat->current_hp, 100);
    EXPECT_EQ(far_bat->current_hp, 100);
    EXPECT_EQ(hero->current_hp, 100);
    EXPECT_EQ(rat->attacked_by, std::vector<LiveObject*>{hero});
    expect_all_settled();
}

// ---- Spells

class CombatSpellTest : public CombatHandlerTest
{
protected:
    // The spell carries a weakening of 5 melee power for 3 turns. A Fighter starts with 60, so an
    // affected creature shows 55.
    CombatSpellTest()
    {
        bolt.area = Orvane::Vector2<int>(3, 3);
        bolt.cast_rule = CastRule_Ground;
        bolt.mana_cost = 5;
        StatusOperation* weaken = bolt.add_operation("start");
        weaken->set_stat_name("melee_power");
        weaken->amount = -5.0f;
        weaken->turns = 3;
        weaken->on_target = true;
        hero->learn_ability(&bolt);
    }

    Spell bolt;
};

TEST_F(CombatSpellTest, APowerlessSpellHurtsNobodyButStillAppliesItsEffectsToAllInItsArea)
{
    struct Case
    {
        float power;
        bool hurts;
    };
    for (const Case& c : {Case{0.0f, false}, Case{2.0f, true}})
    {
        bolt.power = c.power;
        Fighter* rat = add(Creature_Enemy, 3, 2);
        Fighter* bat = add(Creature_Enemy, 4, 3);
        // Read again in each round, because the hero stands in the area and may still carry the
        // weakening from the round before. The rat and the bat are new each time, so they can be
        // compared with a fixed 55.
        const int hero_power = hero->get_stat(Stat_MeleePower);

        ASSERT_TRUE(combat.start_spell(&bolt, hero, 3, 2)) << "power " << c.power;
        EXPECT_EQ(hero->played, std::vector<ActionCode>{Action_AttackMagic});
        run_out(hero);

        for (Fighter* victim : {rat, bat})
        {
            EXPECT_EQ(victim->current_hp < 100, c.hurts) << "power " << c.power;
            EXPECT_EQ(victim->get_stat(Stat_MeleePower), 55) << "its effects reach every creature of the area";
        }
        EXPECT_EQ(hero->current_hp, 100) << "a spell never hurts its caster";
        EXPECT_EQ(hero->get_stat(Stat_MeleePower), hero_power - 5) << "a caster in its area is not avoided";
        expect_all_settled();

        tile(3, 2)->occupant = tile(4, 3)->occupant = nullptr;
        rat->current_hp = bat->current_hp = 0;
        hero->played.clear();
    }
}

TEST_F(CombatSpellTest, ASpellIsRefusedWithoutManaTargetOrReach)
{
    struct Case
    {
        const char* why;
        int mana;
        int rule;
        bool distant;
        int x, y;
        const char* alert;
    };
    add(Creature_NPC, 3, 2);
    add(Creature_Enemy, 6, 4);
    const Case cases[] = {
        {"too little mana", 4, CastRule_Ground, true, 6, 4, "Not enough Mana!"},
        {"an NPC is no target", 50, CastRule_Target, true, 3, 2, "Target an enemy to use"},
        {"an empty tile is no target", 50, CastRule_Target, true, 5, 3, "Target an enemy to use"},
        {"self needs the caster", 50, CastRule_Self, true, 6, 4, ""},
        {"too far for a near spell", 50, CastRule_Ground, false, 4, 2, "Too far to use this Spell"},
    };
    // One spell is set up anew for each reason to refuse. The mana case has 4 against a cost of 5.
    // The near spell aimed at (4, 2) is refused although its area touches the hero's neighbour,
    // unlike an attack ability aimed at the same tile.
    for (const Case& c : cases)
    {
        hero->current_mana = c.mana;
        bolt.cast_rule = c.rule;
        bolt.cast_distant = c.distant;
        forget_alert();
        EXPECT_FALSE(combat.start_spell(&bolt, hero, c.x, c.y)) << c.why;
        EXPECT_EQ(alert(), c.alert) << c.why;
        // A refusal without an alert leaves the list empty, and back() on an empty vector is
        // undefined.
        if (c.alert[0] != '\0')
        {
            EXPECT_EQ(events.alerts.back().kind, Alert_Bad) << c.why;
        }
        EXPECT_EQ(hero->ability_cooldown(&bolt), 0) << c.why;
        EXPECT_TRUE(hero->played.empty()) << c.why;
        expect_all_settled();
    }

    hero->current_mana = 50;
    bolt.cast_rule = CastRule_Target;
    bolt.cast_distant = true;
    bolt.cooldown = 2;
    EXPECT_TRUE(combat.start_spell(&bolt, hero, 6, 4));
    // The cooldown is already set when the start returns. The mana is checked once the sequence
    // has run out: 50 - 5 = 45.
    EXPECT_EQ(hero->ability_cooldown(&bolt), 2);
    run_out(hero);
    EXPECT_EQ(hero->current_mana, 45);
    expect_all_settled();
}
TEST_F(CombatSpellTest, ASpellWithNothingToAnimateEndsWithinItsStartAndLeavesNoTrace)
{
    // The animation's callback now fires during the start, so the whole spell, with its effects
    // and the end of the turn, is over before start_spell returns.
    hero->instant = true;
    Fighter* rat = add(Creature_Enemy, 3, 2);
    const int hero_turns = hero->turns_ended;

    ASSERT_TRUE(combat.start_spell(&bolt, hero, 3, 2));

    EXPECT_EQ(hero->turns_ended, hero_turns + 1);
    EXPECT_EQ(turns.current, 1) << "passed on once, as the spell started";
    EXPECT_EQ(rat->get_stat(Stat_MeleePower), 55);
    expect_all_settled();

    // The caster is released after the sequence has ended. A listener left behind would show up
    // here as a second end of turn or a lock count below 0.
    hero->release();
    EXPECT_EQ(hero->turns_ended, hero_turns + 1) << "an ended sequence hears nothing of its caster going";
    EXPECT_EQ(turns.combat_turn->count, 0);
}

// Attack abilities and spells alike.
class CombatMultiplierTest : public CombatAbilityTest
{
protected:
    CombatMultiplierTest()
    {
        // The test below uses the ability many times in a row, so neither cooldown nor mana may
        // get in the way.
        blast.cooldown = 0;
        blast.mana_cost = 0;
        bolt.area = Orvane::Vector2<int>(3, 3);
        bolt.cast_rule = CastRule_Ground;
        // The power must be above 0, since a powerless spell hurts nobody whatever its multiplier
        // is.
        bolt.power = 2.0f;
        hero->learn_ability(&bolt);
    }

    Spell bolt;
};

// The abilities file may give any multiplier: the damage is the product held to the int range, and NaN or anything
// below 0 deals nothing rather than healing.
TEST_F(CombatMultiplierTest, AnyMultiplierDealsTheSaturatedProductAndNeverHeals)
{
    // Pairs the multiplier to overwrite with the call that uses it, so one loop can run the same
    // numbers through both ways of attacking.
    struct Kind
    {
        const char* what;
        float* multiplier;
        std::function<bool()> start;
    };
    const Kind KINDS[] = {
        {"an attack ability", &blast.damage_multiplier,
         [this] { return combat.start_ability_attack(&blast, hero, 3, 2); }},
        {"a spell", &bolt.damage_multiplier, [this] { return combat.start_spell(&bolt, hero, 3, 2); }},
    };
    for (const Kind& kind : KINDS)
    {
        for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
        {
            SCOPED_TRACE(testing::Message() << kind.what << ", " << number.name);
            *kind.multiplier = number.value;
            Fighter* rat = add(Creature_Enemy, 3, 2);
            ASSERT_TRUE(kind.start());
            run_out(hero);
            // A product above 0 must take all 100 hit points and stop at exactly 0. Anything else
            // must leave exactly 100, which rules out both damage and healing.
            EXPECT_EQ(rat->current_hp, number.saturated > 0 ? 0 : 100);
            expect_all_settled();
            // Frees the tile for the next number's rat, which starts again at 100.
            tile(3, 2)->occupant = nullptr;
        }
    }
}
} // namespace
