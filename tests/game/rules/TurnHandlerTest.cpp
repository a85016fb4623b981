/*
 * Drives the turn handler with creatures that write down what happens to them, then checks whose
 * turn it is. A test sets the handler's index, the creatures' answers or a lock, calls next_actor,
 * yield_turn or update, and compares the shared journal and `current` with the expected round.
 * Index 0 is the hero's, and a round is over when the index comes back to it. The later tests
 * build a small floor map to check the order of a rebuilt list and the stopping of walks half way.
 */
#include "game/rules/TurnHandler.h"

#include "engine/graphics/Camera2d.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "game/data/Database.h"
#include "game/data/GameStatistics.h"
#include "game/rules/MonsterSpawner.h"
#include "game/rules/QuestManager.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"
#include "support/PlatformFixture.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// A creature that answers a fixed turn state and writes down its turns in a shared journal. Acting ends its turn
// through the handler, as a monster's step or attack would.
class StandIn : public LiveObject
{
public:
    StandIn(std::string label_text, CreatureKind kind, std::vector<std::string>* journal_value)
        : LiveObject(kind), label(std::move(label_text)), journal(journal_value)
    {
    }

    int turn_state() override { return answer; }
    // Writes the act down before passing the turn, because next_actor ends this creature's turn at
    // once: the journal then reads acts, ends. The handler is entered again here from inside its
    // own update, so one update can carry several creatures through their turns.
    void take_turn() override
    {
        journal->push_back(label + ":acts");
        // A turn-taker outside the order is moved while next_actor is closing the round. Calling
        // next_actor from there would begin another round inside the one being closed.
        if (takes_turns_in_order)
            TurnHandler::instance->next_actor();
    }
    void end_turn() override { journal->push_back(label + ":ends"); }

    std::string label;
    std::vector<std::string>* journal;
    int answer = TurnDependent::TURN_ACTS;
    bool takes_turns_in_order = true; // false for the floor's other turn-takers, moved at the end of a round
};

class TurnHandlerTest : public TestSupport::PlatformFixture
{
protected:
    // The order of adding fixes the indices the tests use: hero 0, rat 1, bat 2. The handler gets
    // a plain pointer, which stays good when the unique_ptr moves into the vector, since the
    // creature itself does not move.
    TurnHandlerTest()
    {
        for (const char* label : {"hero", "rat", "bat"})
        {
            auto creature = std::make_unique<StandIn>(
                label, label == std::string("hero") ? Creature_Hero : Creature_Enemy, &journal);
            handler.add_actor(creature.get());
            creatures.push_back(std::move(creature));
        }
    }

    // This body runs before the members go. The handler, declared last, is destroyed first and the
    // creatures after it, so they must no longer hold it as a listener by then.
    ~TurnHandlerTest() override
    {
        for (auto& creature : creatures)
            creature->remove_listener(&handler);
    }

    StandIn& hero() { return *creatures[0]; }
    StandIn& rat() { return *creatures[1]; }
    StandIn& bat() { return *creatures[2]; }

    std::vector<std::string> journal;
    // Before the handler, so that they outlive it: it lets go of its actors when it goes.
    std::vector<std::unique_ptr<StandIn>> creatures;
    TurnHandler handler;
};

// The hero answers TURN_ACTS as well, yet no hero:acts appears: update stops at index 0 instead of
// making the hero act.
TEST_F(TurnHandlerTest, AfterTheHerosTurnEveryMonsterActsInOrderUntilTheHeroAgain)
{
    handler.next_actor();
    handler.update();
    EXPECT_EQ(journal, (std::vector<std::string>{"hero:ends", "rat:acts", "rat:ends", "bat:acts", "bat:ends"}));
    EXPECT_EQ(handler.current, 0);
}

TEST_F(TurnHandlerTest, HeldLocksStopTheLoop)
{
    handler.current = 1;
    cb::Callback0<void> release = handler.lock_action();
    handler.update();
    EXPECT_TRUE(journal.empty()) << "an action in progress stops everything";

    // The last release moves the turn on by itself.
    release();
    EXPECT_EQ(handler.current, 2);
    journal.clear();

    // Monsters still walking stop only those that want to act; a done creature ends its turn and passes.
    handler.current = 1;
    handler.yield_turn(); // current 2, one walker counted
    handler.current = 1;
    rat().answer = TurnDependent::TURN_DONE;
    bat().answer = TurnDependent::TURN_WANTS_TO_ACT;
    // The rat at 1 is done, so it passes in spite of the counted walker. The bat at 2 wants to act
    // and is held back, which leaves the index at 2.
    handler.update();
    EXPECT_EQ(journal, (std::vector<std::string>{"rat:ends"}));
    EXPECT_EQ(handler.current, 2);

    handler.wait_turn->release_callback();
    handler.update();
    EXPECT_EQ(journal, (std::vector<std::string>{"rat:ends", "bat:acts", "bat:ends"}));
    EXPECT_EQ(handler.current, 0);
}

TEST_F(TurnHandlerTest, CreaturesFarFromTheViewLoseTheirTurns)
{
    Orvane::Camera2d camera;
    handler.camera = &camera;
    const Orvane::Rectangle<float> view = camera.get_bounds();
    struct Case
    {
        float left_of_view;
        int expected_current;
    };
    // The margin left of the view is 128, its edge included. At 129 the rat is skipped and the
    // index goes from 0 to 2; at 128 it keeps its turn and the index stops at 1. The bat stands on
    // the view's edge in both cases, so there is somebody after the rat to stop at.
    for (const Case& item : {Case{129.0f, 2}, Case{128.0f, 1}})
    {
        SCOPED_TRACE(item.left_of_view);
        rat().position = Orvane::Vector2<float>(view.x - item.left_of_view, view.y);
        bat().position = Orvane::Vector2<float>(view.x, view.y);
        handler.current = 0;
        handler.next_actor();
        EXPECT_EQ(handler.current, item.expected_current);
    }
}

TEST_F(TurnHandlerTest, ReleasingACreatureKeepsTheTurnOnTheSameOrTheNextCreature)
{
    handler.current = 2;
    rat().auto_delete = false;
    rat().release();
    // The rat at 1 lies before the current index 2, so its removal shifts the bat down to 1 and
    // the index has to follow. Left at 2, it would point past the two remaining actors.
    EXPECT_EQ(handler.current, 1) << "the bat keeps its turn";
    ASSERT_EQ(handler.actors.size(), 2u);
    EXPECT_EQ(handler.actors[1], &bat());

    bat().auto_delete = false;
    bat().release(); // the current creature itself: the index now designates the next one, here past the end
    EXPECT_EQ(handler.current, 1);
    handler.update();
    EXPECT_EQ(handler.current, 0) << "an index past the end wraps to the hero";
}

// One update is one whole round: it starts with the hero's forced pass, runs both monsters and
// stops when the index is 0 again, though the hero is still rooted. Going on from there would not
// end, since nothing in the loop lifts the effect.
TEST_F(TurnHandlerTest, AHeroThatMayNotMovePassesEveryTurnWhileTheMonstersAct)
{
    StatusEffect rooted;
    rooted.restrict_movement = true;
    auto* stack = new StatusEffectsStack();
    stack->definition = &rooted;
    hero().status_effects.push_back(stack);
    handler.auto_walk = true;
    for (int round = 0; round < 2; ++round)
        handler.update();
    EXPECT_EQ(journal, (std::vector<std::string>{"hero:ends", "rat:acts", "rat:ends", "bat:acts", "bat:ends",
                                                 "hero:ends", "rat:acts", "rat:ends", "bat:acts", "bat:ends"}));
    EXPECT_FALSE(handler.auto_walk);
    // The hero belongs to the fixture and outlives this body, so its list must drop the pointer
    // before the stack and the local definition go.
    hero().status_effects.clear();
    delete stack;
}

TEST_F(TurnHandlerTest, AFallenHeroMakesTheLoopSkipEveryoneUntilItWraps)
{
    hero().current_hp = 0;
    handler.current = 1;
    handler.update();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(handler.current, 0);
}

TEST(TurnHandlerAloneTest, WithOnlyTheHeroTheRoundEndsAndTheHeroActsAgain)
{
    std::vector<std::string> journal;
    StandIn hero("hero", Creature_Hero, &journal);
    StandIn spawner("spawner", Creature_Enemy, &journal);
    spawner.takes_turns_in_order = false;
    TestSupport::RecordingRunEvents events;
    QuestManager quests;
    quests.set_turn_counter(5);
    TurnHandler handler; // made last, so it goes first, while its actors are still there
    handler.add_actor(&hero);
    handler.add_other(&spawner, &spawner);
    // With one actor the step from index 0 wraps straight back to 0, so each call closes a round
    // by itself and no update is needed.
    handler.next_actor();
    handler.next_actor();
    EXPECT_EQ(handler.current, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"hero:ends", "spawner:acts", "spawner:ends", "hero:ends",
                                                 "spawner:acts", "spawner:ends"}));
    EXPECT_EQ(events.count_of_statistic(GameCounter_Turns), 2);
    EXPECT_EQ(quests.turns_left, 3) << "the quest journal takes a turn every round";
    hero.remove_listener(&handler);
    spawner.remove_listener(&handler);
}
} // namespace

namespace
{
class TurnHandlerFloorTest : public FloorMapFixture
{
};

// The tiles are indexed by column, then row. Walking them that way meets pet at (0, 2), west at
// (1, 0), trader at (1, 1), the hero at (2, 2) and east at (3, 0); the hero is then put in front.
TEST_F(TurnHandlerFloorTest, ANewFloorPutsTheHeroFirstThenItsCreaturesColumnByColumn)
{
    build({"....", "....", "...."});
    std::vector<std::string> journal;
    StandIn hero("hero", Creature_Hero, &journal);
    StandIn pet("pet", Creature_Pet, &journal);
    StandIn east("east", Creature_Enemy, &journal);
    StandIn west("west", Creature_Enemy, &journal);
    StandIn trader("trader", Creature_NPC, &journal);
    ASSERT_NE(floor->spawner, nullptr);
    MonsterSpawner& spawner = *floor->spawner;
    // A row-by-row walk would meet east before pet and west.
    floor->tiles[0][2]->occupant = &pet;
    floor->tiles[1][0]->occupant = &west;
    floor->tiles[1][1]->occupant = &trader;
    floor->tiles[3][0]->occupant = &east;
    floor->tiles[2][2]->occupant = &hero;

    TurnHandler handler;
    // Leftovers of an earlier floor: an index away from the hero, a held lock and a running auto
    // walk. The lock's release callback is thrown away, so the rebuild is what has to let it go.
    handler.current = 2;
    handler.lock_action();
    handler.auto_walk = true;
    handler.rebuild_from_floor(floor.get(), &hero);

    EXPECT_EQ(handler.actors, (std::vector<LiveObject*>{&hero, &pet, &west, &east}));
    EXPECT_EQ(handler.others, (std::vector<TurnDependent*>{&spawner, &trader}));
    EXPECT_EQ(handler.current, 0);
    EXPECT_FALSE(handler.action_turn->is_held());
    EXPECT_FALSE(handler.auto_walk);

    for (const auto& column : floor->tiles)
        for (Tile* tile : column)
            tile->occupant = nullptr;
    for (Orvane::Reference* linked : std::vector<Orvane::Reference*>{&hero, &pet, &east, &west, &trader, &spawner})
        linked->remove_listener(&handler);
}
} // namespace

namespace
{
class HookRecorder : public LiveObject
{
public:
    explicit HookRecorder(CreatureKind kind_value) : LiveObject(kind_value) {}
    void on_move_finished(bool arrived) override { calls.push_back(arrived ? "finished" : "finished-false"); }
    void on_walk_started() override { calls.push_back("started"); }
    void on_walk_stopped() override { calls.push_back("stopped"); }
    std::vector<std::string> calls;
};

TEST_F(TurnHandlerFloorTest, StoppingAllWalksSnapsWalkersOntoTheirTilesAndTellsThemOnlyThatTheyStopped)
{
    build({"######", //
           "#....#", //
           "#....#", //
           "######"});
    HookRecorder hero(Creature_Hero);
    HookRecorder climber(Creature_Enemy); // moving up keeps its old depth until arrival
    HookRecorder idler(Creature_Enemy);
    auto stand = [this](HookRecorder& creature, int x, int y) {
        floor->set_occupant(&creature, x, y, true);
        creature.position = floor->tile_to_character_position(x, y);
    };
    stand(hero, 1, 1);
    stand(climber, 3, 2);
    stand(idler, 4, 2);

    TurnHandler handler;
    handler.rebuild_from_floor(floor.get(), &hero);
    ASSERT_TRUE(hero.move_to(2, 1));
    ASSERT_TRUE(climber.move_to(3, 1));
    float elapsed = 100.0f;
    hero.update(elapsed);
    climber.update(elapsed);
    const float old_depth = climber.depth;
    // Guards the depth check further down: were the climber already at its new depth, that check
    // would pass without the stop having set it.
    ASSERT_NE(old_depth, floor->creature_depth(1));
    handler.yield_turn();
    handler.yield_turn();
    handler.auto_walk = true;

    handler.stop_all_walking();
    for (HookRecorder* walker : {&hero, &climber})
    {
        // This is the tile claimed by move_to, so the sprite is snapped forward to where the walk
        // was going: (2, 1) for the hero and (3, 1) for the climber, not back to (1, 1) and (3,
        // 2).
        const Orvane::Vector2<int> at = walker->get_tile_position();
        EXPECT_FALSE(walker->is_walking());
        EXPECT_EQ(walker->position, floor->tile_to_character_position(at.x, at.y));
        EXPECT_FLOAT_EQ(walker->depth, floor->creature_depth(at.y));
        EXPECT_EQ(walker->calls, (std::vector<std::string>{"started", "stopped"}));
    }
    EXPECT_EQ(hero.get_tile_position(), Orvane::Vector2<int>(2, 1));
    EXPECT_EQ(climber.get_tile_position(), Orvane::Vector2<int>(3, 1));
    EXPECT_TRUE(idler.calls.empty()) << "a creature standing still is not told anything";
    EXPECT_FALSE(handler.wait_turn->is_held());
    EXPECT_FALSE(handler.auto_walk);

    // The stopped move does not finish later.
    hero.update(elapsed);
    climber.update(elapsed);
    EXPECT_EQ(hero.calls.size(), 2u);
    EXPECT_EQ(climber.calls.size(), 2u);

    for (const auto& column : floor->tiles)
        for (Tile* tile : column)
            tile->occupant = nullptr;
}
} // namespace
