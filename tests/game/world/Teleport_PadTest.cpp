/*
 * Checks the teleport pad's timed sequence and what it does to the turn lock, the tiles, the
 * camera and the pets. activate() takes a traveller and a lock on the action turn and starts
 * shrinking the traveller; later frames move it to the target tile, let it reappear and finally
 * release the lock and the pad. The tests drive this by placing a creature, activating the pad and
 * running frames. Pads, creatures and turn manager share one room made by build_room(), which has
 * to come first in a test that moves somebody.
 */
#include "game/world/Teleport_Pad.h"

#include "engine/graphics/Camera2d.h"
#include "game/data/GameCamera.h"
#include "engine/core/Random.h"
#include "game/world/DungeonProp.h"
#include "game/world/Tile.h"
#include "tests/game/world/DeviceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// 'a' and 'b' are two linked pads, '@' the hero, 'p' and 'q' its pets, 'r' a monster.
class Teleport_PadTest : public DeviceFixture
{
protected:
    ~Teleport_PadTest() override
    {
        // The pets and the monster are members of this class and are destroyed before the
        // inherited turns. Cutting the links here keeps turns from holding pointers to creatures
        // that are gone.
        for (LiveObject* creature : placed)
            creature->remove_listener(&turns);
        turns.actors.clear();
    }

    void build_room(const std::vector<std::string>& rows)
    {
        // A fixed seed makes random choices during a journey the same on each run.
        Orvane::random_set_seed(31);
        build(rows);
        // The floor starts unseen, so a tile that is in view or explored later was revealed by the
        // journey.
        set_seen(false);
        pad_a = add_pad('a', 'b');
        pad_b = add_pad('b', 'a');
        if (has('@'))
            place(&hero, find('@'));
        // The hero joins the lists even when the map has no '@'; it is then an actor without a
        // tile given to it here.
        placed.push_back(&hero);
        turns.add_actor(&hero);
        for (auto [mark, pet] : {std::pair{'p', &pet_p}, std::pair{'q', &pet_q}})
        {
            if (!has(mark))
                continue;
            place(pet, find(mark));
            pet->color = PET_COLOUR;
            // Being listed on the floor is what this setup uses to make a creature a pet that can
            // follow the hero; the monster isn't added.
            floor->pets.push_back(pet);
            placed.push_back(pet);
        }
        if (has('r'))
        {
            place(&monster, find('r'));
            placed.push_back(&monster);
        }
        // Clears what the setup may have logged, so later checks see messages from the test
        // itself.
        logger.lines.clear();
    }

    // Lets one setup serve maps that leave out some marks: find() is called only for marks that
    // are present.
    bool has(char mark) const
    {
        for (const std::string& row : map)
            if (row.find(mark) != std::string::npos)
                return true;
        return false;
    }

    Teleport_Pad* add_pad(char mark, char other)
    {
        if (!has(mark))
            return nullptr;
        auto pad = std::make_unique<Teleport_Pad>();
        pad->t_floor = 0;
        // A pad whose partner isn't on the map gets the target (-1, -1), which lies outside the
        // floor.
        pad->target_tile = has(other) ? find(other) : Vector2<int>(-1, -1);
        pad->set_size(24.0f, 24.0f);
        // Half of the 24 by 24 size, so the pad's origin is its centre.
        pad->origin = Vector2<float>(12.0f, 12.0f);
        return put(std::move(pad), find(mark));
    }

    // Steps onto the pad: the creature stands on its tile and uses it.
    void step_onto(Teleport_Pad* pad, LiveObject* walker)
    {
        place(walker, pad->tile);
        pad->activate(walker);
    }

    // Frames until the pad is idle again; false when it never gets there.
    bool run_until_idle(const Teleport_Pad* pad)
    {
        // At most 300 frames of 10 ms, or 3 seconds, so a pad that stays busy fails the test
        // instead of hanging it.
        for (int frame = 0; frame < 300 && pad->busy; ++frame)
            run(10.0f);
        return !pad->busy;
    }

    // The larger of the two axis distances, so the eight tiles around a tile, diagonals included,
    // are all at distance 1.
    static int chebyshev(const Vector2<int>& a, const Vector2<int>& b)
    {
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    }

    // Not plain white, so the checks after a fade show that the pet's own colour came back and not
    // a default one.
    static inline const Orvane::Color PET_COLOUR = Orvane::Color(200, 180, 160, 255);

    Teleport_Pad* pad_a = nullptr;
    Teleport_Pad* pad_b = nullptr;
    DeviceCreature pet_p{Creature_Pet};
    DeviceCreature pet_q{Creature_Pet};
    DeviceCreature monster{Creature_Enemy};
    std::vector<LiveObject*> placed;
};
} // namespace

TEST_F(Teleport_PadTest, TheHeroVanishesIsMovedAndReappearsWhileTheTurnStaysLocked)
{
    build_room({
        "##############",
        "#a@..........#",
        "#............#",
        "#...........b#",
        "##############",
    });
    const Vector2<int> start = find('a');
    const Vector2<int> arrival = find('b');
    step_onto(pad_a, &hero);

    // Stage 1 runs at once: the hero stands in the middle of the pad and starts to shrink.
    EXPECT_TRUE(pad_a->busy);
    EXPECT_EQ(pad_a->traveller, &hero);
    EXPECT_EQ(turns.action_turn->count, 1);
    EXPECT_EQ(hero.position, pad_a->get_bounds().get_center());
    // The draw comes before the check of the origin, because the test expects the centred origin
    // once the pad has drawn its traveller.
    pad_a->draw();
    EXPECT_EQ(hero.origin, hero.get_scaled_size() * 0.5f) << "the traveller turns about its centre";

    run(250.0f);
    // Half the width is left after 250 ms, which puts the end of the shrink near 500 ms. The
    // height stays at 1, so the figure narrows instead of shrinking evenly.
    EXPECT_NEAR(hero.get_scale().x, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(hero.get_scale().y, 1.0f);
    EXPECT_EQ(hero.tile, start);

    // Stage 2 once the shrink is over: moved, the target seen, the camera on the hero; stage 3 follows at once.
    run(260.0f);
    EXPECT_EQ(hero.tile, arrival);
    EXPECT_EQ(tile(arrival)->occupant, &hero);
    EXPECT_EQ(tile(start)->occupant, nullptr);
    EXPECT_EQ(hero.position, floor->tile_to_character_position(arrival.x, arrival.y));
    EXPECT_TRUE(tile(arrival)->in_view);
    EXPECT_TRUE(tile(arrival.x - 1, arrival.y - 1)->explored);
    EXPECT_FALSE(tile(start)->in_view) << "three tiles of sight do not reach back to the start";
    EXPECT_EQ(camera->position, Vector2<float>(std::ceil(hero.position.x), std::ceil(hero.position.y)))
        << "on the hero, on whole pixels";
    EXPECT_TRUE(pad_a->busy);
    EXPECT_EQ(turns.action_turn->count, 1);

    // Stage 3: back to full size and upright, then the lock goes and the pad is free again.
    run(580.0f);
    EXPECT_TRUE(pad_a->busy);
    run(40.0f);
    EXPECT_FALSE(pad_a->busy);
    EXPECT_EQ(pad_a->traveller, nullptr);
    EXPECT_EQ(turns.action_turn->count, 0);
    EXPECT_EQ(hero.get_scale(), Vector2<float>(1.0f, 1.0f));
    // The remainder after whole turns is compared, so a hero that spun several times still counts
    // as upright.
    EXPECT_NEAR(std::fmod(hero.rotation, 2.0f * 3.14159265f), 0.0f, 1e-3f);
    EXPECT_EQ(hero.tile, arrival);

    // The way back works the same.
    pad_b->activate(&hero);
    EXPECT_TRUE(pad_b->busy);
    ASSERT_TRUE(run_until_idle(pad_b));
    EXPECT_EQ(hero.tile, start);
    EXPECT_EQ(turns.action_turn->count, 0);
}

TEST_F(Teleport_PadTest, ABusyPadIgnoresASecondActivation)
{
    build_room({
        "#########",
        "#a@...r.#",
        "#......b#",
        "#########",
    });
    const Vector2<int> monster_at = monster.tile;
    step_onto(pad_a, &hero);
    // Counted after the first activation has queued its events, so any event added by the second
    // one would show as a difference.
    const size_t events = turns.event_chain->events.size();

    pad_a->activate(&monster);
    EXPECT_EQ(pad_a->traveller, &hero);
    EXPECT_EQ(turns.action_turn->count, 1);
    EXPECT_EQ(turns.event_chain->events.size(), events);

    ASSERT_TRUE(run_until_idle(pad_a));
    EXPECT_EQ(hero.tile, find('b'));
    // The ignored monster keeps both its tile and its scale, so no part of the sequence has
    // touched it.
    EXPECT_EQ(monster.tile, monster_at);
    EXPECT_EQ(monster.get_scale(), Vector2<float>(1.0f, 1.0f));
    EXPECT_EQ(turns.action_turn->count, 0);
}

TEST_F(Teleport_PadTest, TheHerosPetsFollowOntoFreeTilesBesideItAndFadeIn)
{
    build_room({
        "############",
        "#a@........#",
        "#pq.....#b.#",
        "#.......#..#",
        "############",
    });
    step_onto(pad_a, &hero);
    ASSERT_TRUE(run_until_idle(pad_a));

    // Distance 1 alone would let both pets share a tile; two entries in the set prove that they
    // didn't.
    std::set<std::pair<int, int>> taken;
    for (DeviceCreature* pet : {&pet_p, &pet_q})
    {
        EXPECT_EQ(chebyshev(pet->tile, hero.tile), 1) << pet->tile.x << "," << pet->tile.y;
        EXPECT_EQ(tile(pet->tile)->occupant, pet);
        EXPECT_EQ(pet->position, floor->tile_to_character_position(pet->tile.x, pet->tile.y));
        // run_until_idle() stops at the first frame that finds the pad free, so the fade has run
        // for very little time and the pets are almost transparent.
        EXPECT_LT(pet->color.a, 10) << "one frame into the fade";
        taken.insert({pet->tile.x, pet->tile.y});
    }
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_EQ(tile(hero.tile)->occupant, &hero);
    EXPECT_EQ(tile(find('p'))->occupant, nullptr);

    // About halfway through the fade, so the opacity lies between the extremes. Another 340 ms
    // completes it, and the colour must then match exactly.
    run(320.0f);
    EXPECT_GT(pet_p.color.a, 60);
    EXPECT_LT(pet_p.color.a, 200);
    run(340.0f);
    EXPECT_EQ(pet_p.color, PET_COLOUR);
    EXPECT_EQ(pet_q.color, PET_COLOUR);
}

TEST_F(Teleport_PadTest, APetWithNoFreeTileLeftStaysWhereItWas)
{
    // Once the hero has left for 'b' no tile is free anywhere: pads take nobody but travellers, and the pet stands
    // on the only other floor tile.
    build_room({
        "#####",
        "#a#b#",
        "#p###",
        "#####",
    });
    const Vector2<int> pet_at = pet_p.tile;
    step_onto(pad_a, &hero);
    ASSERT_TRUE(run_until_idle(pad_a));
    EXPECT_EQ(hero.tile, find('b'));
    EXPECT_EQ(pet_p.tile, pet_at);
    // A pet that can't be placed must keep its old tile occupied and its colour unchanged, so
    // neither the move nor the fade may begin before a free tile is found.
    EXPECT_EQ(tile(pet_at)->occupant, &pet_p);
    EXPECT_EQ(tile(hero.tile)->occupant, &hero);
    EXPECT_EQ(pet_p.color, PET_COLOUR);
}

TEST_F(Teleport_PadTest, AMonsterTravelsAloneAndLeavesTheCameraAndThePetsAlone)
{
    build_room({
        "##########",
        "#a@......#",
        "#p......b#",
        "#r.......#",
        "##########",
    });
    // A position that is unlikely to result from following a creature, so any camera move would be
    // noticed.
    const Vector2<float> camera_at(5.0f, 7.0f);
    camera->position = camera_at;
    camera->last_tile = hero.tile; // the camera follows only the hero
    const Vector2<int> pet_at = pet_p.tile;
    step_onto(pad_a, &monster);
    EXPECT_TRUE(run_until_idle(pad_a));
    EXPECT_EQ(monster.tile, find('b'));
    EXPECT_EQ(camera->position, camera_at);
    EXPECT_EQ(pet_p.tile, pet_at);
    EXPECT_EQ(turns.action_turn->count, 0);
}

// A traveller released in the middle of the sequence cuts its animation short, but the stages still run out: the
// lock the pad took comes back once (another hold stays) and the pad is free for the next one.
TEST_F(Teleport_PadTest, ATravellerReleasedMidWayEndsTheSequenceOnceAndFreesThePad)
{
    // The room has no '@', so the monster is the one creature on its tiles. It is rebuilt for each
    // case, as the first case moves the monster.
    const char* const ROOM[] = {"##########", "#a.......#", "#.......b#", "#r.......#", "##########"};
    struct Case
    {
        const char* what;
        // The shrink lasts about 500 ms and the reappearance about 600 ms more, so 250 falls into
        // the first and 800 into the second.
        float before_release_ms;
    };
    for (const Case& c : {Case{"while it vanishes", 250.0f}, Case{"while it appears", 800.0f}})
    {
        SCOPED_TRACE(c.what);
        build_room(std::vector<std::string>(std::begin(ROOM), std::end(ROOM)));
        // A lock of the test's own brings the count to 1 and the pad's makes it 2. Releasing the
        // traveller must bring it down to 1: a count of 0 would mean that the pad also gave up a
        // hold that isn't its own.
        const cb::Callback0<void> held = turns.lock_action();
        step_onto(pad_a, &monster);
        EXPECT_EQ(turns.action_turn->count, 2);
        run(c.before_release_ms);
        ASSERT_TRUE(pad_a->busy);
        monster.release();
        // The pad is free at once, without another frame being run.
        EXPECT_FALSE(pad_a->busy);
        EXPECT_EQ(pad_a->traveller, nullptr);
        EXPECT_EQ(turns.action_turn->count, 1);
        // Longer than the full sequence, so any stage still waiting would run now and could lower
        // the count a second time.
        run(2000.0f);
        EXPECT_EQ(turns.action_turn->count, 1);
        held();

        // The pad takes the next traveller as usual.
        monster.released = false;
        step_onto(pad_a, &monster);
        EXPECT_TRUE(run_until_idle(pad_a));
        EXPECT_EQ(monster.tile, find('b'));
        EXPECT_EQ(turns.action_turn->count, 0);
    }
}

TEST_F(Teleport_PadTest, ATargetOutsideTheFloorIsLoggedAndTheTravellerStaysOnThePad)
{
    build_room({
        "#####",
        "#a@.#",
        "#####",
    });
    // The map is 5 tiles wide and 3 high, so column 40 lies outside it and the move can't take
    // place.
    pad_a->target_tile = Vector2<int>(40, 2);
    step_onto(pad_a, &hero);
    // The sequence still has to run to its end, since the turn lock would otherwise stay held.
    EXPECT_TRUE(run_until_idle(pad_a));
    EXPECT_EQ(turns.action_turn->count, 0);
    EXPECT_EQ(hero.tile, find('a'));
    EXPECT_EQ(tile(find('a'))->occupant, &hero);
    EXPECT_TRUE(logger.has("0:Teleport pad TeleportPad targets tile (40, 2) outside the floor"));
}

TEST_F(Teleport_PadTest, ItsRecordKeepsTheTargetFloorAndTile)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> pairs;
        int expect_floor;
        Vector2<int> expect_tile;
    };
    // Keys that are missing leave -1 in their own field: with "t_tile_Y" alone the target is (-1,
    // 3).
    const Case CASES[] = {
        {{}, -1, {-1, -1}},
        {{{"t_floor", "2"}, {"t_tile_X", "5"}, {"t_tile_Y", "7"}}, 2, {5, 7}},
        {{{"t_floor", "0"}}, 0, {-1, -1}}, // each key on its own
        {{{"t_tile_Y", "3"}}, -1, {-1, 3}},
    };
    for (const Case& c : CASES)
    {
        DungeonProp prop(Object_TeleportPad, Teleport_Pad::NAME);
        for (const auto& [key, value] : c.pairs)
            prop.add(key, value);
        Teleport_Pad pad;
        pad.update_from_prop(prop);
        EXPECT_EQ(pad.t_floor, c.expect_floor);
        EXPECT_EQ(pad.get_target_tile(), c.expect_tile);

        DungeonProp saved(Object_TeleportPad, Teleport_Pad::NAME);
        pad.fill_prop(saved);
        // All three keys are written even when the pad holds the -1 defaults, so a saved record
        // states the target in full.
        EXPECT_EQ(saved.keys, (std::vector<std::string>{"t_floor", "t_tile_X", "t_tile_Y"}));
        // A new pad is loaded, so the values it shows can have come only from the saved record.
        Teleport_Pad again;
        again.update_from_prop(saved);
        EXPECT_EQ(again.t_floor, c.expect_floor);
        EXPECT_EQ(again.get_target_tile(), c.expect_tile);
    }
}
