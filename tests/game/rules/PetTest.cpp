/*
 * The tests put a pet in a small drawn room and check whom it targets, where it heads and how it
 * shares turns with the hero. A case places the creatures by hand, asks turn_state() or
 * get_target(), and gives the pet its turn through turns.current before calling act(). WatchedPet
 * records the goal passed to move_to(), so a decision can be checked without a finished walk.
 * Fights move on as animations.update() is called, so those tests step the frames themselves.
 */
#include "game/rules/Pet.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/RunRecord.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"
#include "tests/game/world/FloorMapFixture.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A pet whose steps are written down instead of walked: the test reads where it chose to go.
class WatchedPet : public Pet
{
public:
    // auto_delete is off because the pet lives as a fixture member or a local, not on the heap.
    // With wait_ms at zero it can act at once; a pet with waiting time left reports TURN_DONE.
    WatchedPet()
    {
        auto_delete = false;
        wait_ms = 0.0f;
        set_base_stat(Stat_Hp, 100);
        set_base_stat(Stat_MeleePower, 40);
        set_base_stat(Stat_Accuracy, 100);
        set_base_stat(Stat_SightRadius, 6);
        current_hp = 100;
        label = "Dog";
    }

    // Unless walks is set, the pet stays on its tile and the result says whether a walk would have
    // begun: true for any goal but its own tile. No arrival follows such a step, so the turn lock
    // taken for it stays until a test resets it.
    bool move_to(int x, int y) override
    {
        steps.push_back(Vector2<int>(x, y));
        if (walks)
            return Pet::move_to(x, y);
        return x != tile.x || y != tile.y;
    }
    void end_turn() override
    {
        ++turns_ended;
        Pet::end_turn();
    }

    std::vector<Vector2<int>> steps;
    bool walks = false; // really steps through the floor's path world
    int turns_ended = 0;
};

// A drawn room with the hero standing at '@', the run, turns and combat; creatures are placed by hand and
// leave their tiles before the room goes.
class PetTest : public FloorMapFixture
{
protected:
    // '@' lies at (5, 3) and the lone inner wall at (6, 6), which the literal coordinates in the
    // tests rely on. The pet joins the turns but gets no tile here; the tests place it themselves.
    PetTest()
    {
        // The status icons over a creature's head come from this sheet.
        auto* icons = new Orvane::SpriteSheet("alert_icons");
        for (const char* image : {"alerted", "sleeping"})
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = image;
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(0, 24, 16, 16);
            icons->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, icons);
        Orvane::random_set_seed(20261215);
        build({
            "###########",
            "#.........#",
            "#.........#",
            "#....@....#",
            "#.........#",
            "#.........#",
            "#.....#...#",
            "#.........#",
            "###########",
        });
        set_seen(true);
        hero.auto_delete = false;
        hero.set_base_stat(Stat_Hp, 100);
        hero.current_hp = 100;
        test_run.run.hero = &hero;
        place(&hero, find('@'));
        // The order gives the hero index 0 and the pet index 1, the values the tests write to and
        // read from turns.current.
        turns.add_actor(&hero);
        turns.add_actor(&pet);
    }

    ~PetTest() override
    {
        // The creatures go before the turn handler does.
        for (LiveObject* creature : placed)
            creature->remove_listener(&turns);
        // The turn handler is declared before the creatures and so is destroyed after them;
        // emptying its actor list leaves it no pointers to them.
        turns.actors.clear();
        test_run.run.hero = nullptr;
    }

    // Keeps the creature's tile, its position and the floor's occupant in step. The old tile is
    // cleared just if this creature holds it, so another one standing there is not wiped. A
    // creature placed twice is listed twice in placed.
    void place(LiveObject* creature, const Vector2<int>& at)
    {
        if (tile(creature->tile)->occupant == creature)
            tile(creature->tile)->occupant = nullptr;
        creature->set_tile_position(at.x, at.y);
        creature->position = floor->tile_to_character_position(at.x, at.y);
        tile(at)->occupant = creature;
        placed.push_back(creature);
    }

    // Creatures made here are not added to the turn order, so a test has to call their act()
    // itself. With 500 hit points a rat survives the single blow dealt to it.
    Enemy* add_creature(CreatureKind kind, const Vector2<int>& at)
    {
        creatures.push_back(std::make_unique<Enemy>());
        Enemy* creature = creatures.back().get();
        creature->auto_delete = false;
        creature->kind = kind;
        creature->wait_ms = 0.0f;
        creature->set_base_stat(Stat_Hp, 500);
        creature->set_base_stat(Stat_SightRadius, 6);
        creature->current_hp = 500;
        creature->label = "Rat";
        place(creature, at);
        return creature;
    }

    Vector2<int> hero_at(int dx, int dy) const { return hero.tile + Vector2<int>(dx, dy); }

    Orvane::AnimationManager animations;
    TurnHandler turns;
    CombatHandler combat;
    TestSupport::TestRun test_run;
    Hero hero{HeroClass_Warrior};
    std::vector<std::unique_ptr<Enemy>> creatures;
    WatchedPet pet;
    std::vector<LiveObject*> placed;
};
} // namespace

TEST_F(PetTest, ItFollowsTheHeroUntilItStandsOnOneOfTheHerosFourNeighbours)
{
    struct Case
    {
        Vector2<int> offset;
        int state;
    };
    const Case cases[] = {
        {{1, 0}, TurnDependent::TURN_DONE},  {{-1, 0}, TurnDependent::TURN_DONE}, {{0, 1}, TurnDependent::TURN_DONE},
        {{0, -1}, TurnDependent::TURN_DONE}, {{1, 1}, TurnDependent::TURN_ACTS},  {{2, 0}, TurnDependent::TURN_ACTS},
        {{-3, 2}, TurnDependent::TURN_ACTS},
    };
    for (const Case& c : cases)
    {
        place(&pet, hero_at(c.offset.x, c.offset.y));
        // A tile remembered from the case before could sway the target, so the memory is blanked.
        pet.last_seen_tile = Vector2<int>(-1, -1);
        EXPECT_EQ(pet.turn_state(), c.state) << c.offset.x << "," << c.offset.y;
        EXPECT_EQ(pet.get_target(), c.state == TurnDependent::TURN_DONE ? nullptr : &hero);
    }

    // Next to the hero, told to act all the same, it stays and hands the turn on.
    place(&pet, hero_at(0, 1));
    turns.current = 1;
    pet.act();
    EXPECT_TRUE(pet.steps.empty());
    EXPECT_EQ(turns.current, 0);
    EXPECT_EQ(turns.wait_turn->count, 0);
}

TEST_F(PetTest, TwoTilesFromTheHeroItHeadsForATileOffTheHerosRowAndColumn)
{
    for (const Vector2<int> offset : {Vector2<int>(2, 0), Vector2<int>(0, -2), Vector2<int>(-2, 0), Vector2<int>(0, 2)})
    {
        // Several seeds let the random pick between the two diagonals fall either way. From (7,
        // 3), with the hero at (5, 3), the goals are (6, 2) and (6, 4), each one column and one
        // row from the hero.
        for (uint32_t seed = 1; seed <= 8; ++seed)
        {
            Orvane::random_set_seed(seed);
            place(&pet, hero_at(offset.x, offset.y));
            pet.steps.clear();
            turns.current = 1;
            // The recorded step never arrives to give its lock back, so the count from the last
            // pass is cleared by hand.
            turns.wait_turn->count = 0;
            ASSERT_EQ(pet.turn_state(), TurnDependent::TURN_ACTS);
            pet.act();
            ASSERT_EQ(pet.steps.size(), 1u);
            const Vector2<int> goal = pet.steps.front();
            EXPECT_EQ(std::abs(goal.x - hero.tile.x), 1) << "offset " << offset.x << "," << offset.y;
            EXPECT_EQ(std::abs(goal.y - hero.tile.y), 1) << "offset " << offset.x << "," << offset.y;
            // Of the hero's four diagonals, one of the two beside the pet.
            EXPECT_LE(std::abs(goal.x - pet.tile.x) + std::abs(goal.y - pet.tile.y), 2);
            EXPECT_EQ(turns.wait_turn->count, 1) << "the walk holds the turn until the pet arrives";
        }
    }
}

TEST_F(PetTest, ANearerEnemyAlwaysWinsAndTwoOnOneRingAreChosenAtRandom)
{
    place(&pet, Vector2<int>(5, 5));
    // A ring is the larger of the two axis distances: from (5, 5), tile (7, 4) is 2 across and 1
    // up, so it lies on ring 2.
    Enemy* near_one = add_creature(Creature_Enemy, Vector2<int>(7, 4)); // ring 2
    Enemy* far_one = add_creature(Creature_Enemy, Vector2<int>(2, 5));  // ring 3
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Orvane::random_set_seed(seed);
        EXPECT_EQ(pet.get_target(), near_one) << "seed " << seed;
    }

    place(far_one, Vector2<int>(3, 6)); // ring 2 as well
    std::set<LiveObject*> chosen;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Orvane::random_set_seed(seed);
        chosen.insert(pet.get_target());
    }
    EXPECT_EQ(chosen, (std::set<LiveObject*>{near_one, far_one}));

    // The nearest one behind a wall is found but not seen: the pet goes back to following the hero.
    place(near_one, Vector2<int>(7, 7));
    place(far_one, Vector2<int>(6, 7)); // the wall at (6, 6) stands between
    place(&pet, Vector2<int>(6, 5));
    EXPECT_EQ(pet.get_target(), &hero);
}

TEST_F(PetTest, WithSightRadiusOneItFollowsOnlyTheHeroOrTheEnemyItRemembers)
{
    // With this radius the search does not reach even the neighbouring tiles, so here the pet
    // finds an enemy through last_seen_tile.
    pet.set_base_stat(Stat_SightRadius, 1);
    place(&pet, hero_at(2, 2));
    Enemy* rat = add_creature(Creature_Enemy, hero_at(3, 2));
    EXPECT_EQ(pet.get_target(), &hero) << "the rat next to it lies on no ring it searches";

    // Bitten, it remembers where the rat stood and turns on it.
    pet.on_attacked(rat);
    EXPECT_EQ(pet.last_seen_tile, rat->tile);
    EXPECT_EQ(pet.get_target(), rat);
    EXPECT_EQ(pet.turn_state(), TurnDependent::TURN_WANTS_TO_ACT);

    // Once the rat has moved on, the remembered tile holds no enemy.
    place(rat, hero_at(4, 2));
    // The memory is a tile and not a pointer, so the pet does not track the rat to its new place,
    // (9, 5).
    EXPECT_EQ(pet.get_target(), &hero);
}

TEST_F(PetTest, OnlyEnemiesAreTargets)
{
    place(&pet, hero_at(0, 2));
    for (const CreatureKind kind : {Creature_NPC, Creature_Pet})
    {
        Enemy* other = add_creature(kind, hero_at(1, 2)); // beside the pet
        EXPECT_EQ(pet.get_target(), &hero) << "kind " << kind;
        EXPECT_EQ(pet.turn_state(), TurnDependent::TURN_ACTS) << "kind " << kind;
        // Even where the pet last looked.
        pet.last_seen_tile = other->tile;
        EXPECT_EQ(pet.get_target(), &hero) << "kind " << kind;
        tile(other->tile)->occupant = nullptr;
    }
}

TEST_F(PetTest, ItWalksToTheTileInLineBesideAnEnemyItSees)
{
    place(&pet, hero_at(-4, 0));
    Enemy* rat = add_creature(Creature_Enemy, hero_at(-4, 3));
    turns.current = 1;
    // Asking for the state is what records the sighting: it stores the rat's tile and refills the
    // memory before act() is called.
    ASSERT_EQ(pet.turn_state(), TurnDependent::TURN_ACTS);
    EXPECT_EQ(pet.last_seen_tile, rat->tile);
    EXPECT_EQ(pet.memory_left, pet.memory_turns);
    pet.act();
    // From (1, 3) with the rat at (1, 6), the goal is (1, 5), the near side of the rat on the
    // shared column.
    EXPECT_EQ(pet.steps, std::vector<Vector2<int>>{rat->tile - Vector2<int>(0, 1)});
}

TEST_F(PetTest, ItAttacksAnEnemyBesideItWhichThenFightsBackAgainstThePet)
{
    place(&pet, hero_at(-3, 0));
    Enemy* rat = add_creature(Creature_Enemy, hero_at(-3, 1));
    turns.current = 1;
    ASSERT_EQ(pet.turn_state(), TurnDependent::TURN_WANTS_TO_ACT);
    pet.act();
    EXPECT_TRUE(pet.steps.empty()) << "it attacks instead of walking";
    EXPECT_EQ(pet.get_direction(), Direction_Down);
    ASSERT_EQ(combat.active.size(), 1u);
    // Twenty frames of 40 ms give the blow 800 ms to finish; the bound keeps a fight that does not
    // end from hanging the test.
    for (int frame = 0; frame < 20 && !combat.active.empty(); ++frame)
        animations.update(40.0f);

    EXPECT_TRUE(combat.active.empty());
    EXPECT_LT(rat->current_hp, 500);
    EXPECT_EQ(rat->get_target(), &pet) << "the pet is its forced target now, not the hero";
    EXPECT_EQ(rat->last_seen_tile, pet.tile);

    // In its own turn the rat bites the pet back.
    rat->set_base_stat(Stat_MeleePower, 40);
    rat->set_base_stat(Stat_Accuracy, 100);
    ASSERT_EQ(rat->turn_state(), TurnDependent::TURN_WANTS_TO_ACT);
    rat->act();
    EXPECT_EQ(rat->get_direction(), Direction_Up);
    ASSERT_EQ(combat.active.size(), 1u);
    for (int frame = 0; frame < 20 && !combat.active.empty(); ++frame)
        animations.update(40.0f);
    EXPECT_LT(pet.current_hp, 100);
    EXPECT_EQ(hero.current_hp, 100);

    // Either one's release ends the link.
    pet.notify_listeners();
    EXPECT_EQ(rat->get_forced_target(), nullptr);
    EXPECT_EQ(rat->get_target(), &hero);
}

TEST_F(PetTest, ItWaitsOutItsFirstMomentsThenItsWalkHoldsTheTurnUntilItArrives)
{
    pet.walks = true;
    // After a frame of 400 ms, 300 ms of this wait are left, and the second frame uses them up
    // exactly.
    pet.wait_ms = Enemy::START_WAIT_MS;
    place(&pet, hero_at(3, 0));
    floor->set_occupant(&pet, pet.tile.x, pet.tile.y, true);
    float frame_ms = 400.0f;
    pet.update(frame_ms);
    EXPECT_EQ(pet.turn_state(), TurnDependent::TURN_DONE) << "300 ms of its wait are left";
    frame_ms = 300.0f;
    pet.update(frame_ms);

    turns.current = 1;
    // The index passes to the hero at once, while wait_turn still holds a count of 1 and
    // end_turn() has yet to be called. The arrival settles both.
    turns.update();
    ASSERT_EQ(pet.steps.size(), 1u);
    const Vector2<int> goal = pet.steps.front();
    EXPECT_EQ(std::abs(goal.x - pet.tile.x) + std::abs(goal.y - pet.tile.y), 2)
        << "one tile of three toward the hero's diagonal";
    EXPECT_EQ(turns.current, 0) << "the hero's turn comes round at once";
    EXPECT_EQ(turns.wait_turn->count, 1);
    EXPECT_EQ(pet.turns_ended, 0);

    for (int frame = 0; frame < 50 && pet.is_walking(); ++frame)
    {
        frame_ms = 40.0f;
        pet.update(frame_ms);
    }
    EXPECT_FALSE(pet.is_walking());
    EXPECT_EQ(turns.wait_turn->count, 0) << "the arrival gives the lock back";
    EXPECT_EQ(pet.turns_ended, 1) << "and ends the pet's turn";
}

TEST_F(PetTest, APetIsBuiltAwakeAndQuietWhateverItsEnemyPartRolled)
{
    Database database{Database::EMPTY};
    // The Enemy part of a pet may put itself to sleep while it is built, so the database with the
    // sleeping effect has to be in place before the first Pet.
    Database::instance = &database;
    auto* sleeping = new StatusEffect();
    sleeping->name = "sleeping";
    database.status_effects[sleeping->name] = sleeping;
    RunRecord record;
    record.game_mode = 0; // the mode in which one enemy in twenty starts asleep
    int alerted = 0;
    // At one in twenty, 200 builds give about ten sleepers, enough for the alert of a woken pet to
    // turn up.
    for (int i = 0; i < 200; ++i)
    {
        Pet dog("pet_dog");
        EXPECT_EQ(dog.get_kind(), Creature_Pet);
        EXPECT_FALSE(dog.is_asleep());
        EXPECT_FALSE(dog.periodic_talk);
        const auto shows = [&dog](const std::string& image)
        {
            return std::any_of(dog.tip_icons.begin(), dog.tip_icons.end(),
                               [&image](const TipIcon* icon) { return icon->sprite->get_area_name() == image; });
        };
        EXPECT_FALSE(shows("sleeping"));
        alerted += shows("alerted") ? 1 : 0;
    }
    EXPECT_GT(alerted, 0) << "the few that slept woke up at once";
}

TEST_F(PetTest, ItsIconsSitHigherThanAnEnemysFromTheFirstFrameWhileItLives)
{
    pet.size = Vector2<float>(24.0f, 30.0f);
    pet.sprite_offset = Vector2<float>(0.0f, -6.0f);
    // A pet woken at its construction shows the alert from its first frame on.
    pet.show_status_icon(Enemy::ALERTED_ICON_MS, 0);
    pet.draw();
    // The anchor is the sprite offset less the sprite's height and the rise: -6 - 30 gives -36,
    // then ICON_RISE further up.
    EXPECT_EQ(pet.tip_offset, Vector2<float>(0.0f, -6.0f - 30.0f - Pet::ICON_RISE));

    WatchedPet dead;
    dead.current_hp = 0;
    dead.draw();
    EXPECT_EQ(dead.tip_offset, Vector2<float>(-1.0f, -1.0f)) << "a dead pet leaves the anchor alone";
}
