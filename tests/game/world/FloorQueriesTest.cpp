/*
 * Draws small floors from letter maps and checks what the floor answers about them: where a
 * creature may walk, what stands at a tile or pixel, who is near the hero, where stairs lead. Each
 * test calls build first, then places objects and creatures through the tile or the floor, and
 * last compares returned values with the tile, depth and listener state left behind. The floor,
 * hero and run are shared through the fixture, which googletest creates afresh for each test.
 * Calls that change the floor are checked for refusal too: the object's position and links must
 * then be as before.
 */
#include "engine/core/Random.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/world/Floor.h"
#include "tests/game/world/FloorMapFixture.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Adds a hero, a running game and owned creatures to the map fixture. Members of this class are
// destroyed before those of the base class, so creatures kept here are gone before the floor is.
class FloorQueriesTest : public FloorMapFixture
{
protected:
    // Several floor queries pick at random between equally good tiles. A fixed seed gives each
    // test the same sequence on every run, so a failure can be repeated.
    FloorQueriesTest() { Orvane::random_set_seed(22); }

    // A hero of the running game, standing on (x, y).
    Hero* hero_at(int x, int y)
    {
        // The fixture keeps ownership and the run gets a bare pointer. A second call in one test
        // would destroy the former hero while the tile it stood on could still point to it, so
        // call this once per test.
        hero = std::make_unique<Hero>(HeroClass_Warrior);
        test_run.run.hero = hero.get();
        floor->set_occupant(hero.get(), x, y, true);
        return hero.get();
    }

    // A link between floor and object has two directions, and this looks at one of them. Tests
    // that care about both call it twice with the arguments swapped.
    static bool listens(Orvane::Reference* talker, Orvane::Reference* listener)
    {
        const auto& listeners = talker->get_listeners();
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }

    // Fills the tile's stack to the top with walkable objects.
    void fill_stack(int x, int y)
    {
        // The loop ends on the stack's size alone, so the tile has to be one that accepts walkable
        // objects; if push refused them, it would never finish.
        while (tile(x, y)->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS))
            tile(x, y)->push(make_object(Object_Scenario), true);
    }

    // Declared before the objects so that the creatures go first: they are linked to the floor.
    TestSupport::TestRun test_run;
    std::unique_ptr<Hero> hero;
    std::vector<std::unique_ptr<LiveObject>> creatures;
};

// Goes through the reasons a tile can be refused, and shows that pads and stairs depend on the
// mover's parameters while plain floor and open doors need no mover.
TEST_F(FloorQueriesTest, WalkabilityFollowsOccupantObjectsDoorsAndTileTypes)
{
    build({
        "##########",
        "#.MODPsSw#",
        "#..O...-.#",
        "##########",
    });
    // The letter at (3, 2) draws an open door, which would be walkable by itself as (3, 1) is. The
    // non-walkable object on top is what makes this tile refuse.
    tile(3, 2)->push(make_object(Object_Scenario, false), false);
    AStarGridParams monster;
    AStarGridParams hero_params;
    hero_params.allow_pads = true;
    hero_params.allow_stairs = true;
    AStarGridParams pads_only;
    pads_only.allow_pads = true;
    struct Case
    {
        const char* what;
        int x, y;
        AStarGridParams* mover;
        bool expected;
    };
    // Walls, liquid, closed doors and occupied tiles are tried with hero_params, which allows both
    // pads and stairs. A refusal there can't come from a missing permission. The pad and stairs
    // rows then vary the mover: pads_only is refused at (6, 1), so the two flags are independent.
    const Case CASES[] = {
        {"left of the grid", -1, 1, &hero_params, false},
        {"right of the grid", 10, 1, &hero_params, false},
        {"below the grid", 1, 4, &hero_params, false},
        {"plain floor", 1, 1, nullptr, true},
        {"occupied", 2, 1, &hero_params, false},
        {"wall", 0, 1, &hero_params, false},
        {"outside the dungeon", 7, 2, &hero_params, false},
        {"open door", 3, 1, nullptr, true},
        {"closed door", 4, 1, &hero_params, false},
        {"open door with a blocking object", 3, 2, &hero_params, false},
        {"pad, no mover", 5, 1, nullptr, false},
        {"pad, monster", 5, 1, &monster, false},
        {"pad, hero", 5, 1, &hero_params, true},
        {"stairs down, no mover", 6, 1, nullptr, false},
        {"stairs down, pads only", 6, 1, &pads_only, false},
        {"stairs down, hero", 6, 1, &hero_params, true},
        {"stairs up, monster", 7, 1, &monster, false},
        {"stairs up, hero", 7, 1, &hero_params, true},
        {"liquid", 8, 1, &hero_params, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(floor->is_walkable(c.x, c.y, c.mover), c.expected);
    }
}

TEST_F(FloorQueriesTest, NearestWalkableKeepsOffTheBorderLinesWhileItsVariantsMayUseThem)
{
    // Free: (0, 0) and (1, 0) on row 0, (0, 1) on column 0, and (3, 3).
    build({
        "..####",
        ".#####",
        "######",
        "###.##",
        "######",
    });
    // The start is a wall with free tiles around it. (1, 0) shares its column and (0, 1) its row,
    // (0, 0) shares neither, and (3, 3) is the one free tile off row 0 and column 0, so each
    // variant has its own answer.
    const Vector2<int> from(1, 1);
    // (1, 0) and (0, 1) are equally far from the start, so the in-line variant may return either.
    // Repeating gives a wrong choice among random picks more chances to show.
    for (int round = 0; round < 20; ++round)
    {
        EXPECT_EQ(floor->nearest_walkable(from, 1, 1, nullptr), Vector2<int>(3, 3));
        const Vector2<int> in_line = floor->nearest_walkable_in_line(from, 1, 1, nullptr);
        EXPECT_TRUE(in_line == Vector2<int>(1, 0) || in_line == Vector2<int>(0, 1));
        EXPECT_EQ(floor->nearest_walkable_off_line(from, 1, 1), Vector2<int>(0, 0));
    }
    // A free tile answers itself.
    EXPECT_EQ(floor->nearest_walkable(from, 3, 3, nullptr), Vector2<int>(3, 3));
    // (3, 3) shares neither row nor column with from, yet it is returned: a free target is
    // accepted before the line rule matters.
    EXPECT_EQ(floor->nearest_walkable_in_line(from, 3, 3, nullptr), Vector2<int>(3, 3));

    build({"####", "####", "####"});
    // With no free tile anywhere the reference comes back unchanged. (7, 9) lies outside the 4 by
    // 3 map, so it can't be mistaken for a tile the search found.
    const Vector2<int> reference(7, 9);
    EXPECT_EQ(floor->nearest_walkable(reference, 1, 1, nullptr), reference);
    EXPECT_EQ(floor->nearest_walkable_in_line(reference, 1, 1, nullptr), reference);
    EXPECT_EQ(floor->nearest_walkable_off_line(reference, 1, 1), reference);
}

TEST_F(FloorQueriesTest, NearestWalkableBreaksTiesAtRandom)
{
    build({
        "#######",
        "#.....#",
        "#.....#",
        "#..M..#",
        "#.....#",
        "#.....#",
        "#######",
    });
    const Vector2<int> centre = find('M');
    std::set<std::pair<int, int>> picked;
    // One call shows one pick, so the answers are gathered in a set. The rounds are many enough
    // that a working tie-break gives more than one of the four neighbours.
    for (int round = 0; round < 100; ++round)
    {
        const Vector2<int> at = floor->nearest_walkable(centre, centre.x, centre.y, nullptr);
        picked.insert({at.x, at.y});
    }
    // The four orthogonal neighbours are 1 away, the diagonal ones 2 (rounded up).
    const std::set<std::pair<int, int>> orthogonal = {{3, 2}, {3, 4}, {2, 3}, {4, 3}};
    // Every pick must be an orthogonal neighbour, but not all four have to turn up. std::includes
    // needs both ranges sorted, which std::set guarantees.
    EXPECT_TRUE(std::includes(orthogonal.begin(), orthogonal.end(), picked.begin(), picked.end()));
    EXPECT_GE(picked.size(), 2u);
}

TEST_F(FloorQueriesTest, ThingsStandingBelowAreAddressedFirstEvenOnUnexploredTiles)
{
    build({
        "...",
        "...",
        ".D.",
        "...",
    });
    // Nothing is explored: only what stands lower down can answer.
    EXPECT_EQ(floor->get_object_at(1, 0, true, nullptr), tile(1, 2)->door); // two rows down
    // The third argument turns on the look at lower rows and the fourth names an object to pass
    // over. With the look switched off, (1, 0) gives null, and so does (0, 0), whose column has no
    // door below.
    EXPECT_EQ(floor->get_object_at(1, 1, true, nullptr), tile(1, 2)->door); // one row down
    EXPECT_EQ(floor->get_object_at(1, 0, false, nullptr), nullptr);
    EXPECT_EQ(floor->get_object_at(0, 0, true, nullptr), nullptr);

    // A tall creature one row down whose picture covers this tile's centre comes before the door.
    GameObject* tall = make_object(Object_Entity, false);
    // With 24-pixel tiles the centre of (1, 2) is (36, 60). Taking off the origin (12, 36) puts
    // the picture's top at y 24 and its bottom at y 72. That covers the centre of (1, 1) at y 36,
    // but not that of (1, 0) at y 12.
    tall->position = floor->tile_to_pixel_center(1, 2);
    tall->origin = Vector2<float>(12.0f, 36.0f);
    tall->size = Vector2<float>(24.0f, 48.0f);
    tile(1, 2)->occupant = tall;
    EXPECT_EQ(floor->get_object_at(1, 1, true, nullptr), tall);
    EXPECT_EQ(floor->get_object_at(1, 1, true, tall), tile(1, 2)->door);
    // Two rows down is out of its reach; the door of the row below it still answers.
    EXPECT_EQ(floor->get_object_at(1, 0, true, nullptr), tile(1, 2)->door);
}

// Peels one tile layer by layer: the fourth argument or a cleared occupant removes the current
// answer, and the next candidate has to step in.
TEST_F(FloorQueriesTest, OnTheTileTheOccupantComesFirstThenTheTopUsableObjectThenTheDoor)
{
    build({".O.", "..."});
    set_seen(true);
    Tile* t = tile(1, 0);
    GameObject* low = make_object(Object_Item);
    GameObject* flat = make_object(Object_Hazard);
    // The hazard is pushed last and lies on top of the item. Being non-interactive, it must be
    // passed over in favour of the item beneath it.
    flat->interactive = false;
    t->push(low, true);
    t->push(flat, true);
    GameObject* creature = make_object(Object_Entity, false);
    t->occupant = creature;

    EXPECT_EQ(floor->get_object_at(1, 0, false, nullptr), creature);
    EXPECT_EQ(floor->get_object_at(1, 0, false, creature), low); // the hazard on top does not answer
    t->occupant = nullptr;
    EXPECT_EQ(floor->get_object_at(1, 0, false, low), t->door); // the door in the stack only answers last
    // The door is still there, but a tile out of view gives null when the look below is off.
    t->in_view = false;
    EXPECT_EQ(floor->get_object_at(1, 0, false, nullptr), nullptr);
}

TEST_F(FloorQueriesTest, DropItemRefusesEveryTileThatCannotHoldIt)
{
    build({
        "###########",
        "#.MHPBDOw.#",
        "###########",
    });
    // The hero goes on the tile drawn as 'H'. His tile is the one occupied tile in the table that
    // accepts an item, while the creature at (2, 1) makes its tile refuse.
    hero_at(3, 1);
    // (9, 1) is plain floor like (1, 1), so the full stack is the one difference between the row
    // that refuses and the row that accepts.
    fill_stack(9, 1);
    struct Case
    {
        const char* what;
        int x, y;
        bool expected;
    };
    const Case CASES[] = {
        {"outside the grid", 11, 1, false},
        {"another creature stands there", 2, 1, false},
        {"the hero stands there", 3, 1, true},
        {"a teleport pad", 4, 1, false},
        {"a blocking object", 5, 1, false},
        {"a closed door", 6, 1, false},
        {"an open door's tile is no floor", 7, 1, false},
        {"liquid", 8, 1, false},
        {"a full stack", 9, 1, false},
        {"wall", 0, 1, false},
        {"plain floor", 1, 1, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        GameObject* item = make_object(Object_Item);
        // No tile centre is negative, so this marker shows whether drop_item moved the item. After
        // a refusal it must still be there.
        item->position = Vector2<float>(-1.0f, -1.0f);
        EXPECT_EQ(floor->drop_item(c.x, c.y, item), c.expected);
        EXPECT_EQ(listens(item, floor.get()), c.expected);
        if (c.expected)
        {
            // The end of the vector is the top of the stack, so a dropped item lands above
            // whatever lay on the tile.
            EXPECT_EQ(tile(c.x, c.y)->objects.back(), item);
            EXPECT_EQ(item->tile, Vector2<int>(c.x, c.y));
            EXPECT_EQ(item->position, floor->tile_to_pixel_center(c.x, c.y));
            EXPECT_TRUE(listens(floor.get(), item));
        }
        else
        {
            EXPECT_EQ(item->position, Vector2<float>(-1.0f, -1.0f));
        }
    }
}

// Covers where in the stack an object is put, and that a refusal changes neither the stack, the
// links nor the position.
TEST_F(FloorQueriesTest, PutObjectOnTileGoesAboveFlatObjectsAndAFullTileRefusesWithoutLinking)
{
    build({"...", "..."});
    GameObject* trap = make_object(Object_Hazard);
    trap->z_on_ground = true;
    GameObject* chest = make_object(Object_TreasureChest, false);
    tile(1, 1)->push(chest, true);
    // The chest is pushed first, yet the trap ends up below it, since insert puts an object marked
    // z_on_ground at the bottom. The item then goes between them: above the trap, under the chest.
    tile(1, 1)->insert(trap);

    GameObject* item = make_object(Object_Item);
    ASSERT_TRUE(floor->put_object_on_tile(item, 1, 1));
    EXPECT_EQ(tile(1, 1)->objects, (std::vector<GameObject*>{trap, item, chest}));
    // The centre of tile (1, 1) with 24-pixel tiles is 24 + 12 = 36 on both axes.
    EXPECT_EQ(item->position, Vector2<float>(36.0f, 36.0f));
    EXPECT_TRUE(listens(item, floor.get()));
    EXPECT_TRUE(listens(floor.get(), item));

    fill_stack(2, 0);
    GameObject* refused = make_object(Object_Item);
    EXPECT_FALSE(floor->put_object_on_tile(refused, 2, 0));
    EXPECT_EQ(std::count(tile(2, 0)->objects.begin(), tile(2, 0)->objects.end(), refused), 0);
    EXPECT_FALSE(listens(refused, floor.get()));
    EXPECT_FALSE(listens(floor.get(), refused));
    // An accepted object would stand at (60, 12), the centre of (2, 0). The refused one keeps the
    // position it was created with.
    EXPECT_EQ(refused->position, Vector2<float>(0.0f, 0.0f));
}

TEST_F(FloorQueriesTest, RemoveObjectAtNeedsTheTileInViewAndLeavesTheObjectAlive)
{
    build({"...", "..."});
    GameObject* item = make_object(Object_Item);
    // Putting an object down works on a tile nobody has seen; taking it away does not, as the next
    // checks show.
    ASSERT_TRUE(floor->put_object_on_tile(item, 1, 0));
    EXPECT_FALSE(floor->remove_object_at(1, 0, item)); // unexplored, out of view
    tile(1, 0)->explored = true;
    EXPECT_FALSE(floor->remove_object_at(1, 0, item)); // explored, out of view
    tile(1, 0)->in_view = true;
    EXPECT_FALSE(floor->remove_object_at(1, 0, nullptr));
    EXPECT_FALSE(floor->remove_object_at(1, 0, make_object(Object_Item))); // not on the tile

    // Removal takes the item off the stack and cuts the links in both directions. The item's own
    // listeners are read afterwards, which needs it to be still alive.
    EXPECT_TRUE(floor->remove_object_at(1, 0, item));
    EXPECT_TRUE(tile(1, 0)->objects.empty());
    EXPECT_FALSE(listens(item, floor.get()));
    EXPECT_FALSE(listens(floor.get(), item));
}

// Adjacent means the column and row differences add up to exactly 1. (5, 5) gives 2 and the same
// tile gives 0, so both fail. The answer has to be the same with the arguments swapped, and null
// is adjacent to nothing.
TEST_F(FloorQueriesTest, OnlyOrthogonalNeighboursAreAdjacent)
{
    GameObject* a = make_object(Object_Entity);
    GameObject* b = make_object(Object_Entity);
    a->tile = Vector2<int>(4, 4);
    struct Case
    {
        Vector2<int> other;
        bool expected;
    };
    const Case CASES[] = {
        {{5, 4}, true},  {{3, 4}, true},  {{4, 5}, true},  {{4, 3}, true},  {{5, 5}, false},
        {{3, 3}, false}, {{4, 4}, false}, {{6, 4}, false}, {{4, 2}, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.other.x) + "," + std::to_string(c.other.y));
        b->tile = c.other;
        EXPECT_EQ(objects_adjacent(a, b), c.expected);
        EXPECT_EQ(objects_adjacent(b, a), c.expected);
    }
    EXPECT_FALSE(objects_adjacent(a, nullptr));
}

TEST_F(FloorQueriesTest, SetOccupantMovesTheCreatureAndLaysItsShadowAboveTheStack)
{
    build({
        "....",
        "....",
        "....",
        "....",
    });
    auto creature = std::make_unique<Enemy>();
    GameObject* loot = make_object(Object_Item);
    tile(2, 3)->push(loot, true);

    floor->set_occupant(creature.get(), 1, 1, true);
    // The depth falls with the row: on a map 4 rows high, row 1 gives 0.97 - 0.215 = 0.755. A
    // smaller depth lies further to the front, so creatures lower on the map cover those above
    // them.
    EXPECT_FLOAT_EQ(creature->depth, 0.97f - 0.86f / 4.0f * 1.0f);
    EXPECT_FLOAT_EQ(creature->shadow->depth, 0.97999f);

    floor->set_occupant(creature.get(), 2, 3, false);
    EXPECT_EQ(tile(1, 1)->occupant, nullptr);
    EXPECT_EQ(tile(2, 3)->occupant, creature.get());
    EXPECT_EQ(creature->tile, Vector2<int>(2, 3));
    EXPECT_FLOAT_EQ(creature->depth, 0.97f - 0.86f / 4.0f * 1.0f); // kept: no new depth asked for
    // On an empty tile the shadow had a fixed depth. Here it takes the loot's depth less a small
    // step, so that it lies just over the loot.
    EXPECT_FLOAT_EQ(creature->shadow->depth, loot->depth - 0.0001f);

    floor->place_character(creature.get(), 0, 2);
    EXPECT_EQ(tile(2, 3)->occupant, nullptr);
    // A character stands 0.7 of a tile below the top edge instead of at the centre: 48 + 16.8 =
    // 64.8 for row 2. place_character also frees the old tile and computes the depth anew, here
    // 0.97 - 0.43 = 0.54.
    EXPECT_EQ(creature->position, Vector2<float>(12.0f, 2 * 24.0f + 24.0f * 0.7f));
    EXPECT_FLOAT_EQ(creature->depth, 0.97f - 0.86f / 4.0f * 2.0f);
}

TEST_F(FloorQueriesTest, AddCharacterListsEnemiesAndPetsOnly)
{
    build({"....", "...."});
    struct Case
    {
        CreatureKind kind;
        size_t enemies, pets;
        bool aborted;
    };
    const Case CASES[] = {
        {Creature_Enemy, 1, 0, true},
        {Creature_Pet, 0, 1, false},
        {Creature_NPC, 0, 0, false},
    };
    int x = 0;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.kind);
        // Lists and flag are reset for each kind, so the sizes count just the creature added in
        // this round and an abort raised by the enemy can't leak into the next case.
        floor->enemies.clear();
        floor->pets.clear();
        floor->update_aborted = false;
        creatures.push_back(std::make_unique<LiveObject>(c.kind));
        LiveObject* creature = creatures.back().get();
        floor->add_character(creature, x, 1);
        EXPECT_EQ(tile(x, 1)->occupant, creature);
        EXPECT_EQ(creature->position, floor->tile_to_character_position(x, 1));
        EXPECT_FLOAT_EQ(creature->depth, floor->creature_depth(1));
        EXPECT_TRUE(listens(creature, floor.get()));
        EXPECT_EQ(floor->enemies.size(), c.enemies);
        EXPECT_EQ(floor->pets.size(), c.pets);
        EXPECT_EQ(floor->update_aborted, c.aborted);
        // Each creature gets a tile of its own, because the earlier ones stay on the floor as
        // occupants.
        ++x;
    }
    // The fixture destroys the creatures before the floor, so the floor's lists are emptied while
    // their entries still point to living objects.
    floor->enemies.clear();
    floor->pets.clear();
}

TEST_F(FloorQueriesTest, BossesAndShopkeepersCountOnlyWhenSeenAndNearTheHero)
{
    build(std::vector<std::string>(12, std::string(12, '.')));
    set_seen(true);
    hero_at(2, 2);
    struct Case
    {
        const char* what;
        Vector2<int> at;
        CreatureKind kind;
        bool boss;
        bool seen;
        bool boss_near;
        bool shopkeeper_near;
    };
    // Distance is the larger of the column and row differences from the hero at (2, 2). The boss
    // at (7, 7) is 5 away on both axes and counts, though the straight line is about 7; the limits
    // shown are 5 for bosses and 2 for shopkeepers.
    const Case CASES[] = {
        {"boss 5 away", {7, 7}, Creature_Enemy, true, true, true, false},
        {"boss 6 away", {8, 2}, Creature_Enemy, true, true, false, false},
        {"boss out of view", {4, 4}, Creature_Enemy, true, false, false, false},
        {"plain enemy", {3, 3}, Creature_Enemy, false, true, false, false},
        {"shopkeeper 2 away", {0, 4}, Creature_NPC, false, true, false, true},
        {"shopkeeper 3 away", {5, 2}, Creature_NPC, false, true, false, false},
        {"pet", {3, 2}, Creature_Pet, false, true, false, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<LiveObject> creature;
        if (c.kind == Creature_Enemy)
        {
            // The boss flag is set through the Enemy pointer before ownership moves to the
            // base-class pointer, which the other kinds share.
            auto enemy = std::make_unique<Enemy>();
            enemy->is_boss = c.boss;
            creature = std::move(enemy);
        }
        else
        {
            creature = std::make_unique<LiveObject>(c.kind);
        }
        tile(c.at)->occupant = creature.get();
        tile(c.at)->in_view = c.seen;
        EXPECT_EQ(floor->boss_near_hero(), c.boss_near);
        EXPECT_EQ(floor->shopkeeper_near_hero(), c.shopkeeper_near);
        // The creature dies at the end of this round, so the tile must let go of it first.
        // Restoring in_view keeps the next case from starting on an unseen tile.
        tile(c.at)->occupant = nullptr;
        tile(c.at)->in_view = true;
    }
}

TEST_F(FloorQueriesTest, PixelsMapToTilesInsideTheGridOnly)
{
    build({"....", "....", "...."});
    struct Case
    {
        Vector2<float> pixel;
        bool inside;
        Vector2<int> expected;
    };
    // The 4 by 3 map covers 96 by 72 pixels. -10 / 24 is about -0.4 and truncates to 0, while -24
    // / 24 is -1 and falls outside. 3e12 / 24 doesn't fit an int and NaN has no integer value;
    // converting either is undefined in C++, so they must be turned down beforehand.
    const Case CASES[] = {
        {{0.0f, 0.0f}, true, {0, 0}},        {{95.9f, 71.9f}, true, {3, 2}},
        {{-10.0f, 30.0f}, true, {0, 1}}, // less than a tile left of the grid: truncated to column 0
        {{-24.0f, 30.0f}, false, {}},        {{96.0f, 30.0f}, false, {}},
        {{30.0f, 72.0f}, false, {}},         {{3e12f, 30.0f}, false, {}},
        {{30.0f, std::nanf("")}, false, {}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        // -7 is no valid tile, so it shows that the outputs stay untouched when the pixel is
        // outside.
        int x = -7;
        int y = -7;
        EXPECT_EQ(floor->pixel_to_tile(c.pixel, x, y), c.inside);
        EXPECT_EQ(Vector2<int>(x, y), c.inside ? c.expected : Vector2<int>(-7, -7));
    }
}

TEST_F(FloorQueriesTest, LocateObjectSearchesSeenTilesWithinTheRadius)
{
    build(std::vector<std::string>(8, std::string(8, '.')));
    set_seen(true);
    GameObject* chest = make_object(Object_TreasureChest);
    tile(5, 6)->push(make_object(Object_Item), true);
    tile(5, 6)->push(chest, true);
    Vector2<int> out(-1, -1);
    // The chest is 2 columns and 3 rows from (3, 3). Radius 3 finds it and radius 2 does not, so
    // the larger difference counts. It lies on top of another item, which must not be reported in
    // its place.
    EXPECT_TRUE(floor->locate_object(Vector2<int>(3, 3), chest, 3, out));
    EXPECT_EQ(out, Vector2<int>(5, 6));
    EXPECT_FALSE(floor->locate_object(Vector2<int>(3, 3), chest, 2, out));
    tile(5, 6)->in_view = false;
    // Radius 9 from (7, 7) reaches past the edges of the 8 by 8 map and includes the chest's tile.
    // It fails because that tile is out of view.
    EXPECT_FALSE(floor->locate_object(Vector2<int>(7, 7), chest, 9, out));
}

TEST_F(FloorQueriesTest, StairsLeadWhereTheirLinkSays)
{
    build({"#sS.#"});
    StairLink down(Vector2<int>(1, 0), false);
    down.linked_floor = 3;
    down.arrival = Vector2<int>(9, 8);
    // The first link has a target floor and the second has none, so both stairs tiles have a
    // record but just one leads anywhere.
    descriptor.stairs = {down, StairLink(Vector2<int>(2, 0), true)};
    int target = -5;
    Vector2<int> arrival(-5, -5);
    EXPECT_TRUE(floor->get_stairs_destination(1, 0, target, arrival));
    EXPECT_EQ(target, 3);
    EXPECT_EQ(arrival, Vector2<int>(9, 8));
    EXPECT_FALSE(floor->get_stairs_destination(2, 0, target, arrival)); // not linked
    // The reverse case: a link with a target floor whose tile is plain floor. The tile type has to
    // agree with the record.
    descriptor.stairs.push_back(StairLink(Vector2<int>(3, 0), false));
    descriptor.stairs.back().linked_floor = 1;
    EXPECT_FALSE(floor->get_stairs_destination(3, 0, target, arrival)); // no stairs tile
}
} // namespace
