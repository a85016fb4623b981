/*
 * Plays single enemy turns by hand and checks what the enemy decides and what its turn leaves
 * behind. A test places an enemy near the hero, asks turn_state() whether it wants a turn, and
 * calls act(), which attacks, casts or takes a step. A step stays open, with the turn handler's
 * wait count raised, until on_move_finished() is called or enough frames have run. Floor, combat
 * list and recorded events are shared by the cases of a loop, so a case clears the tiles it used
 * before the next one. Random choices are checked over many tries or with fixed seeds.
 */
#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/RunRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Hazard.h"
#include "game/world/Tile.h"
#include "tests/game/rules/CreatureFixture.h"
#include "tests/game/rules/EnemyRoomFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// An icon is recognised by the area name of its sprite, which is the image's name.
bool shows_icon(const LiveObject& creature, const std::string& image)
{
    return std::any_of(creature.tip_icons.begin(), creature.tip_icons.end(),
                       [&image](const TipIcon* icon) { return icon->sprite->get_area_name() == image; });
}

// The enemies' room; the hero stands at (2, 3) unless a test moves it.
class EnemyAITest : public EnemyRoomFixture<CreatureRunFixture>
{
protected:
    // The enemies belong to the base fixture and outlive `equipment`, a member of this class.
    // Their borrowed pointers are cleared first, or they would dangle by the time the enemies are
    // destroyed.
    ~EnemyAITest() override
    {
        for (auto& enemy : enemies)
            enemy->equipment = nullptr;
    }

    void give_bow(Enemy* enemy)
    {
        equipment.push_back(std::make_unique<Equipment>(enemy));
        enemy->equipment = equipment.back().get();
        auto* bow = new Weapon(WeaponType_Bow, WeaponCategory_Ranged);
        // No unique_ptr of the fixture holds the bow, unlike the Equipment it goes into, so it is
        // marked to be deleted with its release.
        bow->auto_delete = true;
        enemy->equipment->equip(EquipmentSlot_Weapon, bow, false);
    }

    // The fixture keeps the spell and the enemy only borrows it. The returned pointer stays valid
    // when `spells` grows, because the vector moves the unique_ptrs and not the spells.
    Spell* make_spell(int mana_cost)
    {
        spells.push_back(std::make_unique<Spell>());
        Spell* spell = spells.back().get();
        spell->name = "bolt";
        spell->mana_cost = mana_cost;
        return spell;
    }

    std::vector<std::unique_ptr<Spell>> spells;
    std::vector<std::unique_ptr<Equipment>> equipment;
};

// ---- Waking up and sleeping

TEST_F(EnemyAITest, NothingHappensInTheFirst700MsOfFrameTime)
{
    enemies.push_back(std::make_unique<Enemy>("orc"));
    Enemy& enemy = *enemies.back();
    // The unique_ptr in `enemies` deletes it; deleting itself on release as well would free it
    // twice.
    enemy.auto_delete = false;
    // A new enemy may start asleep, and a sleeper answers TURN_DONE too, which would hide the
    // delay this test is about.
    enemy.remove_status_effect("sleeping");
    enemy.set_base_stat(Stat_SightRadius, 6);
    place(&enemy, 3, 3); // next to the hero
    EXPECT_EQ(enemy.turn_state(), TurnDependent::TURN_DONE);
    // 690 ms stays just under the limit of 700, and the 20 ms further down bring the sum to 710,
    // just over it.
    frames(enemy, 690.0f);
    EXPECT_EQ(enemy.turn_state(), TurnDependent::TURN_DONE);
    enemy.act(); // asked to act anyway, it only hands the turn on
    EXPECT_TRUE(combat.active.empty());
    frames(enemy, 20.0f);
    EXPECT_EQ(enemy.turn_state(), TurnDependent::TURN_WANTS_TO_ACT);
}

TEST_F(EnemyAITest, OnlyTheNormalGameModeLetsAboutOneInTwentyStartAsleep)
{
    RunRecord record;
    for (const int mode : {0, 1, 2})
    {
        record.game_mode = mode;
        int asleep = 0;
        // One in twenty of 2000 is 100 sleepers. The bounds below are 60 and 140, about four
        // standard deviations away, so chance alone hardly ever fails the test.
        constexpr int COUNT = 2000;
        for (int i = 0; i < COUNT; ++i)
        {
            Enemy enemy("orc");
            // Falling asleep is decided in the constructor, and the icon has to agree with it from
            // the start.
            EXPECT_EQ(enemy.is_asleep(), shows_icon(enemy, "sleeping"));
            asleep += enemy.is_asleep() ? 1 : 0;
        }
        if (mode == 0)
        {
            EXPECT_GT(asleep, COUNT * 3 / 100);
            EXPECT_LT(asleep, COUNT * 7 / 100);
        }
        else
        {
            EXPECT_EQ(asleep, 0) << "mode " << mode;
        }
    }
}

TEST_F(EnemyAITest, ASleeperAnswersNothingUntilAttackedThenHuntsItsAttacker)
{
    Enemy* sleeper = spawn(3, 3);
    sleeper->add_status_effect("sleeping", -1);
    for (int turn = 0; turn < 5; ++turn)
        EXPECT_EQ(sleeper->turn_state(), TurnDependent::TURN_DONE);

    // Not the hero, who stands at (2, 3): the target and the remembered tile must come from the
    // attacker.
    Enemy* attacker = spawn(8, 3);
    sleeper->on_attacked(attacker);
    EXPECT_FALSE(sleeper->is_asleep());
    EXPECT_FALSE(shows_icon(*sleeper, "sleeping"));
    EXPECT_EQ(sleeper->get_target(), attacker);
    EXPECT_EQ(sleeper->last_seen_tile, Vector2<int>(8, 3));
    // A second attacker does not take the first one's place.
    sleeper->on_attacked(hero.get());
    EXPECT_EQ(sleeper->get_target(), attacker);
}

TEST_F(EnemyAITest, EitherOnesReleaseClearsTheForcedTarget)
{
    // The first round releases the attacker, the second the victim. The target is checked only in
    // the first, as in the second the one that held it is gone.
    for (const bool attacker_goes : {true, false})
    {
        Enemy* victim = spawn(3, 3);
        Enemy* attacker = spawn(5, 3);
        victim->on_attacked(attacker);
        ASSERT_EQ(victim->get_forced_target(), attacker);
        Enemy* gone = attacker_goes ? attacker : victim;
        Enemy* left = attacker_goes ? victim : attacker;
        gone->release(); // not deleted: the fixture owns it
        if (attacker_goes)
        {
            EXPECT_EQ(victim->get_forced_target(), nullptr);
            EXPECT_EQ(victim->get_target(), hero.get()) << "back to the hero";
        }
        const auto& listeners = left->get_listeners();
        // The one left must not keep the released creature among its listeners, or it would go on
        // sending it events.
        EXPECT_EQ(std::find(listeners.begin(), listeners.end(), gone), listeners.end());
        // Both enemies stay in the fixture's list, so their tiles are freed by hand for the next
        // round's spawns.
        floor->get_tile(3, 3)->occupant = nullptr;
        floor->get_tile(5, 3)->occupant = nullptr;
    }
}

TEST_F(EnemyAITest, WakingUpSwapsTheSleepingIconForTheAlertedOne)
{
    Enemy* enemy = spawn(6, 3);
    enemy->add_status_effect("sleeping", -1);
    enemy->show_status_icon(-1, 1);
    enemy->wake_up();
    EXPECT_FALSE(enemy->is_asleep());
    EXPECT_FALSE(shows_icon(*enemy, "sleeping"));
    EXPECT_TRUE(shows_icon(*enemy, "alerted"));
    EXPECT_EQ(enemy->turn_state(), TurnDependent::TURN_ACTS);
}

// ---- Hunting

TEST_F(EnemyAITest, LostSightKeepsTheChaseToTheLastSeenTileForThreeTurns)
{
    Enemy* enemy = spawn(8, 3, 6);
    EXPECT_EQ(enemy->turn_state(), TurnDependent::TURN_ACTS); // sees the hero 6 tiles away
    EXPECT_EQ(enemy->last_seen_tile, Vector2<int>(2, 3));
    EXPECT_EQ(enemy->memory_left, Enemy::MEMORY_TURNS);

    // Shrinking the sight radius loses the hero without moving anybody: 6 tiles away is now beyond
    // a radius of 1.
    enemy->set_base_stat(Stat_SightRadius, 1); // the hero is out of sight from now on
    enemy->act();
    EXPECT_EQ(enemy->get_tile_position(), Vector2<int>(7, 3)) << "a step toward the remembered tile";
    // The count is held while the step is under way, and on_move_finished() gives it back. A step
    // that never finished would leave it raised.
    EXPECT_EQ(turns.wait_turn->count, 1);
    enemy->on_move_finished(true);
    EXPECT_EQ(turns.wait_turn->count, 0);

    // turn_state() is more than a getter: each call here stands for one turn and uses up memory.
    // With nothing else happening in between, the first two calls still chase and the other two
    // give up.
    std::vector<int> states;
    for (int turn = 0; turn < 4; ++turn)
        states.push_back(enemy->turn_state());
    // The turn it saw the hero plus two: three turns of chasing in all.
    EXPECT_EQ(states, (std::vector<int>{TurnDependent::TURN_ACTS, TurnDependent::TURN_ACTS, TurnDependent::TURN_DONE,
                                        TurnDependent::TURN_DONE}));
}

TEST_F(EnemyAITest, ReachAndWeaponDecideBetweenAttackShootAndWalk)
{
    struct Case
    {
        const char* what;
        int x;
        bool bow;
        // Set on the enemy's own tile, not on the hero's. Without it, the bow at two tiles is no
        // use and the enemy walks.
        bool in_view;
        int readiness;
        int state;
        bool attacks;
    };
    // The hero stands at x = 2, so x = 3, 4 and 6 are distances of 1, 2 and 4 tiles. An enemy that
    // can attack answers TURN_WANTS_TO_ACT, one that has to walk TURN_ACTS.
    const Case cases[] = {
        {"adjacent, bare hands", 3, false, true, Enemy::READY_ADJACENT, TurnDependent::TURN_WANTS_TO_ACT, true},
        {"two tiles, bow, in view", 4, true, true, Enemy::READY_RANGED, TurnDependent::TURN_WANTS_TO_ACT, true},
        {"two tiles, bow, out of view", 4, true, false, Enemy::READY_NONE, TurnDependent::TURN_ACTS, false},
        {"four tiles, bow", 6, true, true, Enemy::READY_NONE, TurnDependent::TURN_ACTS, false},
        {"two tiles, bare hands", 4, false, true, Enemy::READY_NONE, TurnDependent::TURN_ACTS, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Enemy* enemy = spawn(c.x, 3);
        if (c.bow)
            give_bow(enemy);
        floor->get_tile(c.x, 3)->in_view = c.in_view;
        EXPECT_EQ(enemy->attack_readiness(hero.get()), c.readiness);
        EXPECT_EQ(enemy->turn_state(), c.state);
        enemy->act();
        EXPECT_EQ(!combat.active.empty(), c.attacks);
        if (!c.attacks)
        {
            EXPECT_EQ(enemy->get_tile_position(), Vector2<int>(c.x - 1, 3)) << "walks toward the hero";
            enemy->on_move_finished(true);
        }
        // Out of the way of the next case.
        floor->get_tile(enemy->get_tile_position().x, 3)->occupant = nullptr;
        floor->get_tile(c.x, 3)->in_view = true;
        enemy->set_tile_position(12, 1);
        // Runs long enough for the blow or the arrow's flight to end. The combat list is shared,
        // so an attack still active would make the next case look like an attack.
        run(*enemy, 3000.0f); // the attack plays out
        EXPECT_TRUE(combat.active.empty());
    }
}

TEST_F(EnemyAITest, AUsableAbilityWithinFourTilesIsPreferredSevenTimesInTen)
{
    struct Case
    {
        const char* what;
        int x;
        int mana_cost;
        bool cooling_down;
        bool chance;
    };
    // With the hero at x = 2, x = 5 is 3 tiles away and x = 6 is 4, which is already too far. The
    // mana of 20 pays for a cost of 5 but not for 50.
    const Case cases[] = {
        {"ready and affordable, 3 tiles", 5, 5, false, true},
        {"4 tiles away", 6, 5, false, false},
        {"too dear", 5, 50, false, false},
        {"cooling down", 5, 5, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Enemy* enemy = spawn(c.x, 3);
        enemy->set_base_stat(Stat_Mana, 20);
        enemy->current_mana = 20;
        Spell* spell = make_spell(c.mana_cost);
        spell->cooldown = 3;
        enemy->learn_ability(spell);
        if (c.cooling_down)
            enemy->start_cooldown(spell);
        // Each call rolls anew. Seven in ten of 2000 is 1400, and the bounds of 1300 and 1500
        // leave almost five standard deviations on either side.
        int preferred = 0;
        constexpr int TRIES = 2000;
        for (int i = 0; i < TRIES; ++i)
            preferred += enemy->attack_readiness(hero.get()) == Enemy::READY_ABILITY ? 1 : 0;
        if (c.chance)
        {
            EXPECT_GT(preferred, TRIES * 65 / 100);
            EXPECT_LT(preferred, TRIES * 75 / 100);
        }
        else
        {
            EXPECT_EQ(preferred, 0);
        }
        floor->get_tile(c.x, 3)->occupant = nullptr;
        enemy->set_tile_position(12, 1);
    }
}

// Three tiles away with bare hands, the spell is the only way to strike. No seed is set here, so
// the cast may not depend on the seven-in-ten preference: it has to happen whichever way that roll
// falls.
TEST_F(EnemyAITest, AnEnemyThatCannotReachWithItsWeaponCastsItsSpell)
{
    Enemy* enemy = spawn(5, 3);
    enemy->set_base_stat(Stat_Mana, 20);
    enemy->current_mana = 20;
    enemy->learn_ability(make_spell(5));
    const int before = text_count();
    enemy->act();
    EXPECT_EQ(enemy->current_mana, 15) << "the spell was cast";
    EXPECT_EQ(enemy->get_tile_position(), Vector2<int>(5, 3)) << "and it did not walk";
    ASSERT_GT(text_count(), before);
    EXPECT_EQ(events.floating_texts.back().kind, Indication_Ability);
}

TEST_F(EnemyAITest, ItHeadsForATileInLineWithTheHeroUnlessThatIsFartherThanADiagonal)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> rows;
        std::vector<Vector2<int>> aims;
    };
    // The hero stands at (3, 3) and the enemy at (5, 5). In the open room, (4, 3) and (3, 4) are
    // equally near tiles in line with the hero, so either will do. In the second room all four
    // tiles in line are walls, which leaves the diagonals, and (4, 4) is the nearest.
    const Case cases[] = {
        {"open", {"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"},
         {Vector2<int>(4, 3), Vector2<int>(3, 4)}},
        {"walled in line", {"#######", "#.....#", "#..#..#", "#.#.#.#", "#..#..#", "#.....#", "#######"},
         {Vector2<int>(4, 4)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int seed = 1; seed <= 6; ++seed)
        {
            // Fixed seeds vary the random choices between rounds and still give the same result on
            // every run.
            Orvane::random_set_seed(static_cast<uint32_t>(seed));
            build(c.rows);
            set_seen(true);
            place(hero.get(), 3, 3);
            enemies.clear();
            Enemy* enemy = spawn(5, 5);
            enemy->act();
            EXPECT_NE(std::find(c.aims.begin(), c.aims.end(), enemy->target_tile), c.aims.end())
                << enemy->target_tile.x << "," << enemy->target_tile.y;
            enemy->on_move_finished(true);
            // The next round calls build() while the hero and this enemy still exist, so the tiles
            // let go of both first.
            for (auto& column : floor->tiles)
                for (Tile* t : column)
                    t->occupant = nullptr;
        }
    }
}

// ---- Stolen items

TEST_F(EnemyAITest, AStackOfThreeStolenPotionsWearsAwayOneUnitEveryOneToFiveActs)
{
    test_run.run.hero = nullptr; // nobody to hunt: every act is the upkeep alone
    Enemy* thief = spawn(8, 3);
    auto* potion = new Item(ItemType_Regular);
    potion->name = "potion";
    potion->label = "Potion";
    potion->stackable = true;
    potion->stack_count = 3;
    thief->stolen_items.push_back(potion);
    // Makes the first act use up a unit, which is why the first gap below is exactly 1.
    thief->destroy_countdown = 1;

    std::vector<int> gaps;
    int since = 0;
    int before = text_count();
    // At most 1 + 5 + 5 = 11 acts are needed for three units. The limit of 30 only ends the loop
    // if the stack does not wear away.
    for (int act = 0; act < 30 && !thief->stolen_items.empty(); ++act)
    {
        thief->act();
        ++since;
        // A new floating text is the sign that a unit was used up, so `since` counts the acts from
        // one loss to the next.
        if (text_count() > before)
        {
            const TestSupport::RecordingRunEvents::FloatingText& shown = events.floating_texts.back();
            EXPECT_EQ(shown.kind, Indication_Damage);
            EXPECT_FALSE(shown.text.empty());
            gaps.push_back(since);
            since = 0;
            before = text_count();
        }
    }
    EXPECT_TRUE(thief->stolen_items.empty());
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0], 1);
    for (int gap : gaps)
    {
        EXPECT_GE(gap, 1);
        EXPECT_LE(gap, 5);
    }
}

// ---- Arriving

TEST_F(EnemyAITest, ArrivingEndsTheTurnReleasesTheWaitAndTriggersTheHazard)
{
    // A corridor one tile high: the only step toward the hero leads from (5, 1) to (4, 1), where
    // the hazard lies.
    build({"#######", //
           "#.....#", //
           "#######"});
    set_seen(true);
    place(hero.get(), 1, 1);
    Enemy* enemy = spawn(5, 1);
    auto* spikes = new Hazard();
    spikes->walkable = true;
    spikes->amount = 7.0f;
    floor->drop_on_tile(spikes, Vector2<int>(4, 1));
    Spell* spell = make_spell(500); // never affordable: only its cooldown matters
    spell->cooldown = 3;
    enemy->learn_ability(spell);
    enemy->start_cooldown(spell);
    // Read after the start, so the check below needs only the difference of one turn and not the
    // starting value.
    const int cooldown = enemy->ability_cooldown(spell);

    enemy->act();
    ASSERT_EQ(enemy->get_tile_position(), Vector2<int>(4, 1));
    EXPECT_EQ(turns.wait_turn->count, 1);
    // Here the walk ends by itself through the frames, with no call of on_move_finished() by the
    // test, so all that arriving sets off is covered.
    frames(*enemy, 2000.0f);
    EXPECT_FALSE(enemy->is_walking());
    EXPECT_EQ(turns.wait_turn->count, 0);
    EXPECT_EQ(enemy->ability_cooldown(spell), cooldown - 1) << "its turn ended";
    EXPECT_EQ(enemy->current_hp, 40 - 7) << "the spikes on floor 0 deal their amount";
    // The spikes are still there after dealing their damage, so the test takes them off the floor
    // and releases them itself.
    floor->remove_object_at(4, 1, spikes);
    spikes->release();
}

TEST_F(EnemyAITest, AnEnemyThatDisarmsTheHazardItArrivesOnLeavesItAloneAfterwards)
{
    build({"#######", //
           "#.....#", //
           "#######"});
    set_seen(true);
    place(hero.get(), 1, 1);
    Enemy* enemy = spawn(5, 1);
    enemy->set_base_stat(Stat_Sneakiness, 150);
    auto* trap = new Hazard();
    trap->walkable = true;
    // Together with the high sneakiness above, this lets the arriving enemy disarm the trap. The
    // spikes of the test before do not set it.
    trap->can_be_disabled = true;
    floor->drop_on_tile(trap, Vector2<int>(4, 1));

    enemy->act();
    ASSERT_EQ(enemy->get_tile_position(), Vector2<int>(4, 1));
    frames(*enemy, 2000.0f);
    EXPECT_EQ(turns.wait_turn->count, 0);
    EXPECT_EQ(enemy->current_hp, 40) << "disarmed, not triggered";
    // Unlike the spikes, the trap is not released by the test, and `trap` must not be used any
    // more from here on.
    EXPECT_EQ(floor->find_object_of_type(Object_Hazard, 4, 1), nullptr) << "the trap released itself";
}
} // namespace
