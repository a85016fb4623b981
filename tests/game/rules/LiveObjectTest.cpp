/*
 * Drives live creatures through fed milliseconds and hand-called turns, then checks the action
 * they show, their position, their hit points and the floor's lists. An action starts in
 * play_action, its callback is counted as a completion, and run moves time on until the picture,
 * bump or spin has ended. Two rules run through the cases: a waiter hears of its action once, even
 * when that action is cut short, and an idle asked for by a stop begins on a later update. The
 * turn tests build modifiers, effects and cooldowns first and then call end_turn, since what they
 * check is its order and its early exit at death. A creature stood on the floor is linked from it
 * by pointer, so the test takes it off again before the local goes out of scope.
 */
#include "game/rules/LiveObject.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/StatusEffect.h"
#include "game/world/Tile.h"
#include "tests/game/rules/CreatureFixture.h"
#include "tests/game/rules/CreatureRoomFixture.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Counts the turns its owners' ends of turn give it.
class TickingAbility : public Ability_Attack
{
public:
    // The count tells whether end_turn got as far as the abilities: it stays at 0 for a creature
    // that a drain kills first, and reaches 3 after three full ends of turn.
    void on_turn() override { ++turns; }
    int turns = 0;
};

class LiveObjectTest : public CreatureRoomFixture<CreatureRunFixture>
{
protected:
    // Stands the creature on (x, y) of the floor, at the tile's anchor, linked with the floor as a live one.
    void stand(LiveObject& creature, int x, int y) { floor->add_character(&creature, x, y); }
};
} // namespace

TEST_F(LiveObjectTest, ActionNamesMatchExactlyAndAnythingElseIsIdleOrUnknown)
{
    struct Case
    {
        const char* name;
        ActionCode code;
        bool warned;
    };
    // The near misses differ from a real name by one capital, one trailing space or one extra
    // letter, so a look-up that ignored case, trimmed or compared prefixes would fail here. Each
    // miss gives the idle code and a warning.
    const Case cases[] = {
        {"idle", Action_Idle, false},          {"attack_sword", Action_AttackSword, false},
        {"drink", Action_Drink, false},        {"throw", Action_Throw, false},
        {"Attack", Action_Idle, true},         {"attack ", Action_Idle, true},
        {"", Action_Idle, true},               {"attack_magicx", Action_Idle, true},
    };
    for (const Case& c : cases)
    {
        // Without clearing, a warning left by an earlier row could satisfy the check of this one.
        logger.lines.clear();
        EXPECT_EQ(LiveObject::action_code_from_name(c.name), c.code) << c.name;
        EXPECT_EQ(logger.has(std::string("1:Unknown action (") + c.name + ")"), c.warned) << c.name;
    }
    // Going from code to name and back proves that no two codes share a name: the later of such a
    // pair would come back as the other.
    for (int code = 0; code < ACTION_CODE_COUNT; ++code)
        EXPECT_EQ(LiveObject::action_code_from_name(LiveObject::action_name_from_code(code)), code);
    // A code without a name, too large or negative, gives the fallback text, so a caller can log a
    // bad code without checking its range first.
    EXPECT_EQ(LiveObject::action_name_from_code(14), "Unknown_action");
    EXPECT_EQ(LiveObject::action_name_from_code(-1), "Unknown_action");
}

TEST_F(LiveObjectTest, EveryKindOfVisualCompletesItsCallbackExactlyOnce)
{
    struct Case
    {
        const char* what;
        bool has_visual;
        bool animated;
        const char* visual;
        int after_play;   // completions right after play_action
        float run_ms;     // then this long
        int after_run;
    };
    // Where there is no animation to wait for, the completion arrives inside play_action itself,
    // so a caller must be ready for it before the call returns. With a real animation it comes
    // later: the attack still runs at 250 ms and has ended by 1000 ms, and the count stays at 1
    // from then on.
    const Case cases[] = {
        {"no visual for the code", false, false, "", 1, 1000.0f, 1},
        {"a still image", true, false, "c", 1, 1000.0f, 1},
        {"an animation, before its end", true, true, "hero_attack", 0, 250.0f, 0},
        {"an animation, after its end", true, true, "hero_attack", 0, 1000.0f, 1},
        {"an animation the bank does not hold", true, true, "hero_missing", 1, 1000.0f, 1},
    };
    for (const Case& c : cases)
    {
        CountingCreature rat;
        if (c.has_visual)
            rat.give(Action_Attack, c.animated, c.visual);
        rat.play_action(Action_Attack, rat.completion());
        EXPECT_EQ(rat.completions, c.after_play) << c.what;
        EXPECT_EQ(rat.get_current_action(), Action_Attack) << c.what;
        run(rat, c.run_ms);
        EXPECT_EQ(rat.completions, c.after_run) << c.what;
        // The callback is pending just while its action is unreported. The row stopped at 250 ms
        // is the one that expects true; in the other rows it has been used up.
        EXPECT_EQ(rat.has_pending_callback(), c.after_run == 0) << c.what;
    }
}

TEST_F(LiveObjectTest, AMissingVisualIsLoggedWithTheActionAndTheCreature)
{
    CountingCreature rat;
    // The empty callback shows that an action may be played with nobody waiting. The log line
    // carries both the name and the number of the action, so a missing picture can be traced from
    // either.
    rat.play_action(Action_AttackBow, LiveObject::ActionCallback());
    EXPECT_TRUE(logger.has("1:Could not find action attack_bow (7) for object rat"));
}

TEST_F(LiveObjectTest, AStillImageShowsItsAreaAndStopsTheAnimation)
{
    CountingCreature rat;
    rat.give(Action_Attack, true, "hero_attack");
    rat.give(Action_Eat, false, "d");
    rat.play_action(Action_Attack, LiveObject::ActionCallback());
    ASSERT_NE(rat.current_animation, nullptr);
    // The still image is played while the attack is under way, so two things could set the
    // sprite's area from here on. The animation object stays in current_animation but is disabled,
    // which keeps its later frames from replacing "d".
    rat.play_action(Action_Eat, LiveObject::ActionCallback());
    EXPECT_EQ(rat.get_area_name(), "d");
    EXPECT_FALSE(rat.current_animation->is_enabled());
    // 500 ms is longer than the attack lasts, so a frame or an end that still got through would
    // show by now.
    run(rat, 500.0f);
    EXPECT_EQ(rat.get_area_name(), "d") << "the stopped attack does not come back";
}

TEST_F(LiveObjectTest, IdleDuringAnAttackCompletesTheAttackAtOnceAndIdlesOnTheNextUpdate)
{
    CountingCreature rat;
    rat.give(Action_Attack, true, "hero_attack");
    rat.give(Action_Idle, true, "hero_idle");
    rat.play_action(Action_Attack, rat.completion());
    run(rat, 50.0f);
    // The request has two stages. Within this call the attack's waiter is told, which makes the
    // count 1, and idle_requested is set while the action code stays at the attack. The next
    // update turns the flag into the idle action and clears it.
    rat.play_action(Action_Idle, LiveObject::ActionCallback());
    EXPECT_EQ(rat.completions, 1);
    EXPECT_EQ(rat.get_current_action(), Action_Attack) << "the idle waits for the next update";
    EXPECT_TRUE(rat.idle_requested);
    run(rat, 10.0f);
    EXPECT_EQ(rat.get_current_action(), Action_Idle);
    ASSERT_NE(rat.current_animation, nullptr);
    EXPECT_EQ(rat.current_animation->name, "hero_idle");
    EXPECT_FALSE(rat.idle_requested);
    // This runs well past the moment at which the attack would have ended by itself. A callback
    // kept after the cut would fire here and make the count 2.
    run(rat, 1000.0f);
    EXPECT_EQ(rat.completions, 1) << "the cut attack never reports again";
}

TEST_F(LiveObjectTest, AnActionCutShortByAnotherStillCompletes)
{
    CountingCreature rat;
    rat.give(Action_Attack, true, "hero_attack");
    rat.give(Action_Drink, true, "hero_idle");
    rat.play_action(Action_Attack, rat.completion());
    // Both actions use the same counter. The second play_action reports the attack before it
    // returns, giving 1, and the drink reports at its own end, giving 2.
    rat.play_action(Action_Drink, rat.completion());
    EXPECT_EQ(rat.completions, 1) << "the attack's waiter must not hang";
    run(rat, 1000.0f);
    EXPECT_EQ(rat.completions, 2);
}

namespace
{
// A creature whose attack's completion starts its next action straight away, as a combat sequence does.
class ChainingCreature : public CountingCreature
{
public:
    // This runs inside the play_action that cuts the attack short, so its own play_action call is
    // nested in one that has not returned yet.
    void attack_done()
    {
        ++completions;
        play_action(Action_Drink, completion());
    }
};
} // namespace

TEST_F(LiveObjectTest, AnActionStartedByTheCompletionOfOneCutShortIsNotLost)
{
    ChainingCreature rat;
    rat.give(Action_Attack, true, "hero_attack");
    rat.give(Action_Eat, true, "hero_idle");
    rat.give(Action_Drink, true, "hero_die");
    rat.play_action(Action_Attack, LiveObject::ActionCallback(&rat, &ChainingCreature::attack_done));
    rat.play_action(Action_Eat, rat.completion()); // cuts the attack short
    // The count shows the order inside play_action. The eat is already in place when the attack's
    // waiter is called, so the drink started there cuts the eat and reports it. Were the waiter
    // called first and the eat stored afterwards, the eat would overwrite the drink and the
    // drink's waiter would be lost.
    EXPECT_EQ(rat.completions, 2) << "the attack, then the eat that the drink cut short";
    EXPECT_EQ(rat.get_current_action(), Action_Drink);
    run(rat, 1000.0f);
    EXPECT_EQ(rat.completions, 3) << "the drink completes too";
    EXPECT_FALSE(rat.has_pending_callback());
}

TEST_F(LiveObjectTest, AnEndedAnimationIdlesALiveCreatureOnlyAndAnimationsAreReusedByName)
{
    // The same steps run for a living and a dead creature. The dead one must keep its last action
    // when the animation ends, or a corpse would go back to its idle picture.
    for (int hp : {20, 0})
    {
        CountingCreature rat;
        rat.give(Action_Attack, true, "hero_attack");
        rat.give(Action_Idle, true, "hero_idle");
        rat.current_hp = hp;
        rat.play_action(Action_Attack, LiveObject::ActionCallback());
        run(rat, 450.0f);
        EXPECT_EQ(rat.get_current_action(), hp > 0 ? Action_Idle : Action_Attack) << hp;
        rat.play_action(Action_Attack, LiveObject::ActionCallback());
        rat.play_action(Action_Attack, LiveObject::ActionCallback());
        // The cache holds one entry for each animation name played. The living rat has used the
        // attack and the idle, giving 2; the dead one never idled, giving 1. The two repeated
        // attacks add nothing in either case.
        EXPECT_EQ(rat.animation_cache.size(), hp > 0 ? 2u : 1u) << hp;
    }
}

TEST_F(LiveObjectTest, WalkingPlaysTheWalkAndStoppingIdles)
{
    CountingCreature rat;
    // Still images make the check simple: the area name tells which action is shown, with no frame
    // timing involved.
    rat.give(Action_Walk, false, "b");
    rat.give(Action_Idle, false, "a");
    stand(rat, 1, 1);
    ASSERT_TRUE(rat.move_to(2, 1));
    EXPECT_EQ(rat.get_current_action(), Action_Walk);
    EXPECT_EQ(rat.get_area_name(), "b");
    // The time has to cover the step to the next tile and also an update after it, because the
    // idle begins on the update that follows the stop.
    run(rat, 600.0f);
    EXPECT_FALSE(rat.is_walking());
    EXPECT_EQ(rat.get_current_action(), Action_Idle);
    EXPECT_EQ(rat.get_area_name(), "a");
    leave_floor(rat);
}

TEST_F(LiveObjectTest, FacingRightMirrorsLeftUnmirrorsAndUpOrDownKeepTheMirror)
{
    // Each row lists turns made in order, and the mirror is set by the last horizontal one. Right
    // then Down stays mirrored, Left then Down stays plain, and Up alone keeps the plain state a
    // new creature starts with.
    const std::vector<std::pair<std::vector<Direction>, bool>> cases = {
        {{Direction_Right}, true},
        {{Direction_Right, Direction_Left}, false},
        {{Direction_Right, Direction_Up}, true},
        {{Direction_Right, Direction_Down}, true},
        {{Direction_Left, Direction_Down}, false},
        {{Direction_Up}, false},
    };
    for (const auto& [turns, mirrored] : cases)
    {
        CountingCreature rat;
        for (Direction d : turns)
            rat.set_direction(d);
        EXPECT_EQ(rat.is_flipped_x(), mirrored) << turns.size() << " turns, last " << turns.back();
        EXPECT_EQ(rat.get_direction(), turns.back());
    }
}

TEST_F(LiveObjectTest, FaceTileTakesTheAxisOfTheLargerDistanceAndTheHorizontalOnATie)
{
    struct Case
    {
        Vector2<int> offset;
        Direction expected;
    };
    // y grows downwards, so an offset of (1, 3) is Down because 3 is more than 1, and (-3, 2) is
    // Left because 3 is more than 2. At (2, 2) the distances tie and the horizontal wins. The own
    // tile ties as well, at 0 and 0, and needs its own rule or the creature would turn sideways.
    const Case cases[] = {
        {{2, 2}, Direction_Right}, {{-2, -2}, Direction_Left}, {{1, 3}, Direction_Down},
        {{-1, -3}, Direction_Up},  {{-3, 2}, Direction_Left},  {{0, 0}, Direction_Up}, // own tile keeps facing
    };
    for (const Case& c : cases)
    {
        CountingCreature rat;
        rat.tile = Vector2<int>(5, 5);
        rat.set_direction(Direction_Up);
        rat.face_tile(Vector2<int>(5 + c.offset.x, 5 + c.offset.y));
        EXPECT_EQ(rat.get_direction(), c.expected) << c.offset.x << "," << c.offset.y;
    }
    CountingCreature rat;
    rat.tile = Vector2<int>(5, 5);
    GameObject* chest = make_object(Object_TreasureChest);
    chest->tile = Vector2<int>(3, 5);
    // face_object goes by the object's tile: (3, 5) seen from (5, 5) is (-2, 0), hence Left. The
    // creature has not turned right before, so it is also unmirrored.
    rat.face_object(chest);
    EXPECT_EQ(rat.get_direction(), Direction_Left);
    EXPECT_FALSE(rat.is_flipped_x());
}

TEST_F(LiveObjectTest, AMeleeBumpGoesHalfwayOutAndBackIn80And80Ms)
{
    struct Case
    {
        Vector2<int> target_tile;
        ActionCode code;
    };
    const Case cases[] = {{{3, 2}, Action_AttackSword}, {{2, 3}, Action_Attack}, {{1, 2}, Action_AttackMace}};
    for (const Case& c : cases)
    {
        CountingCreature rat;
        stand(rat, 2, 2);
        const Vector2<float> home = rat.position;
        const Vector2<float> target = floor->tile_to_character_position(c.target_tile.x, c.target_tile.y);
        // For the target (2, 3) the home anchor is at y 64.8 and the target's at 88.8, so the
        // turning point is at 76.8. The creature never reaches the target's tile.
        const Vector2<float> halfway = home + (target - home) * 0.5f;
        // The rat has no visual for these codes, and play_action alone would then complete at
        // once. The completions still at 0 below show that the bump, and not the picture, holds
        // the callback until the creature is home.
        rat.play_attack(nullptr, target, c.code, rat.completion());
        EXPECT_EQ(rat.get_current_action(), c.code);
        // The checks fall at 90, 150 and 180 ms in total: just after the 80 ms way out, during the
        // way back, and after the 160 ms of both. Home is compared exactly at the end, so a bump
        // may leave no small drift behind.
        run(rat, 90.0f);
        EXPECT_NEAR(rat.position.x, halfway.x, 0.01f);
        EXPECT_NEAR(rat.position.y, halfway.y, 0.01f);
        EXPECT_EQ(rat.completions, 0);
        run(rat, 60.0f);
        EXPECT_EQ(rat.completions, 0) << "still on its way back";
        run(rat, 30.0f);
        EXPECT_EQ(rat.position, home);
        EXPECT_EQ(rat.completions, 1);
        EXPECT_EQ(rat.get_current_action(), Action_Idle) << "a live creature idles after its bump";
        run(rat, 500.0f);
        EXPECT_EQ(rat.completions, 1);
        leave_floor(rat);
    }
}

// A bump that cannot be animated (a hundred moves run) or whose creature dies on the way still completes the attack
// once.
TEST_F(LiveObjectTest, ABumpThatCannotBeAnimatedOrWhoseCreatureDiesCompletesOnce)
{
    struct Case
    {
        const char* what;
        bool moves_full;
        bool dies;
    };
    for (const Case& c : {Case{"a hundred moves run", true, false}, Case{"it dies on the way", false, true}})
    {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Orvane::Object2d>> crowd;
        for (int i = 0; c.moves_full && i < 100; ++i)
        {
            crowd.push_back(std::make_unique<Orvane::Object2d>());
            // Each move lasts 60000 ms, far longer than the 540 ms this case runs, so none of the
            // hundred ends and makes room for the bump.
            animations.start_move_to(crowd.back().get(), Vector2<float>(500.0f, 0.0f), 60000.0f, false, nullptr);
        }
        CountingCreature rat;
        stand(rat, 2, 2);
        const Vector2<float> home = rat.position;
        rat.play_attack(nullptr, floor->tile_to_character_position(3, 2), Action_AttackSword, rat.completion());
        // 40 ms is half of the 80 ms way out, so in the second case the creature is away from its
        // tile when it dies.
        run(rat, 40.0f);
        if (c.dies)
        {
            rat.current_hp = 0;
            rat.notify_listeners(); // what a death does first
        }
        // The attack has to be reported and the creature put back on its anchor in both cases,
        // since whoever waits for the attack would otherwise wait for good. The later run checks
        // that nothing reports a second time.
        EXPECT_EQ(rat.completions, 1);
        EXPECT_EQ(rat.position, home);
        run(rat, 500.0f);
        EXPECT_EQ(rat.completions, 1);
        crowd.clear();
        leave_floor(rat);
    }
}

// A dead creature is drawn from the floor's dying list while it shrinks and spins away; once its death animation has
// ended (its remains lie on its tile already) it leaves the list and is released, so a long stay keeps no corpses.
TEST_F(LiveObjectTest, TheDyingListHoldsOnlyTheCreaturesStillAnimating)
{
    int died = 0;
    for (int i = 0; i < 200; ++i)
    {
        // These creatures come from new because the floor releases each one after its spin, and a
        // release deletes unless auto_delete is off. The test must not touch the pointer once the
        // updates have gone on long enough.
        auto* rat = new LiveObject(Creature_Enemy);
        // The positions cycle through x 1 to 5 and y 1 to 3, so i = 7 stands on (3, 2). A tile is
        // used again after 15 deaths, which works because dying frees it at once.
        stand(*rat, 1 + i % 5, 1 + (i / 5) % 3);
        rat->die();
        ++died;
        for (int frame = 0; frame < 2; ++frame)
            animations.update(10.0f);
    }
    EXPECT_EQ(died, 200);
    // 900 ms of spinning at 20 ms a death: the last 45 still spin.
    EXPECT_LE(floor->dying_objects.size(), 46u);
    // The margin of one on both sides of 45 allows for a death or an ending that falls on the edge
    // of a frame. The lower bound matters too: it fails if creatures leave before their spin is
    // over.
    EXPECT_GE(floor->dying_objects.size(), 44u);
    // 100 steps of 10 ms make 1000 ms, more than the 900 ms that the latest death still needs.
    for (int frame = 0; frame < 100; ++frame)
        animations.update(10.0f);
    EXPECT_TRUE(floor->dying_objects.empty());
}

TEST_F(LiveObjectTest, OtherAttackCodesCompleteWhenTheirActionEnds)
{
    CountingCreature mage;
    mage.give(Action_AttackMagic, true, "hero_attack");
    const Vector2<float> start = mage.position;
    // The target lies far off on purpose: a bump towards it would move the creature visibly. For
    // this code the callback goes with the animation instead, so it is open at 200 ms and done by
    // 700 ms.
    mage.play_attack(nullptr, Vector2<float>(500.0f, 0.0f), Action_AttackMagic, mage.completion());
    run(mage, 200.0f);
    EXPECT_EQ(mage.completions, 0);
    EXPECT_EQ(mage.position, start) << "no bump";
    run(mage, 500.0f);
    EXPECT_EQ(mage.completions, 1);
}

TEST_F(LiveObjectTest, AHoppersShadowKeepsToTheGroundWhileItWalks)
{
    // Destination (2, 2): anchor (60, 64.8), tiles 24 high; the anchor of the tile below is at 88.8.
    struct Case
    {
        const char* what;
        bool hopping;
        Direction moving;
        Vector2<float> at;
        Vector2<float> shadow;
    };
    // Half a tile is 12, which puts the creature at 64.8 - 12 = 52.8 on the way down and at 64.8 +
    // 12 = 76.8 on the way up. The shadow lies below the hopping body, at 56.8 for the first row.
    // Two rows test the limits: going down it stops at 64.8, and going up it starts no lower than
    // 88.8.
    const Case cases[] = {
        {"down, half a tile to go", true, Direction_Down, {60.0f, 52.8f}, {60.0f, 56.8f}},
        {"down, nearly there: not past the anchor", true, Direction_Down, {60.0f, 64.0f}, {60.0f, 64.8f}},
        {"up, half a tile to go", true, Direction_Up, {60.0f, 76.8f}, {60.0f, 80.3f}},
        {"up, a tile and more to go: not below the next anchor", true, Direction_Up, {60.0f, 90.0f}, {60.0f, 88.8f}},
        {"sideways: only x follows", true, Direction_Right, {50.0f, 60.0f}, {50.0f, 99.0f}},
        {"a walker that does not hop", false, Direction_Down, {60.0f, 52.8f}, {60.0f, 52.8f}},
    };
    for (const Case& c : cases)
    {
        CountingCreature frog;
        frog.hopping = c.hopping;
        // While a creature walks, tile is already the destination and position is still on its way
        // there. The state is set by hand so that each row can pick an exact point of the step.
        frog.tile = Vector2<int>(2, 2);
        frog.walk_state = WalkableObject::WALK_STATE_WALKING;
        frog.set_direction(c.moving);
        frog.position = c.at;
        // A y of 99 is far from every expected height, so the sideways row can prove that draw
        // left it alone: it comes out as 99 while x follows to 50.
        frog.get_shadow()->position = Vector2<float>(0.0f, 99.0f);
        frog.draw();
        EXPECT_NEAR(frog.get_shadow()->position.x, c.shadow.x, 0.01f) << c.what;
        EXPECT_NEAR(frog.get_shadow()->position.y, c.shadow.y, 0.01f) << c.what;
        frog.walk_state = WalkableObject::WALK_STATE_STANDING;
    }
}

TEST_F(LiveObjectTest, TipIconsStand26PixelsApartThreeToARowFromPxMinus16ForTwo)
{
    CountingCreature rat;
    rat.position = Vector2<float>(200.0f, 300.0f);
    rat.set_size(32.0f, 48.0f);
    rat.sprite_offset = Vector2<float>(4.0f, -6.0f);
    rat.show_tip_icon(1000, "hero", "a");
    rat.show_tip_icon(1000, "hero", "b");
    rat.draw();
    // P = position + sprite_offset - (0, height + 5)
    const Vector2<float> p(204.0f, 300.0f - 6.0f - 53.0f);
    ASSERT_EQ(rat.tip_icons.size(), 2u);
    EXPECT_EQ(rat.tip_icons[0]->sprite->position, Vector2<float>(p.x - 16.0f, p.y));
    EXPECT_EQ(rat.tip_icons[1]->sprite->position, Vector2<float>(p.x - 16.0f + 26.0f, p.y));

    rat.show_tip_icon(1000, "hero", "c");
    rat.show_tip_icon(1000, "hero", "d");
    rat.draw();
    // The row is centred anew when it grows: half of 58 is 29, so the first icon moves from 188 to
    // 175 and the third stands at 227. The fourth opens a row above, at x 175 and y 215.
    const float first = p.x - (10.0f + 48.0f) / 2.0f; // three in the row
    EXPECT_EQ(rat.tip_icons[0]->sprite->position.x, first);
    EXPECT_EQ(rat.tip_icons[2]->sprite->position, Vector2<float>(first + 52.0f, p.y));
    EXPECT_EQ(rat.tip_icons[3]->sprite->position, Vector2<float>(first, p.y - 26.0f));
    for (const TipIcon* icon : rat.tip_icons)
    {
        // The step of 26 leaves a gap of 10 between neighbours as long as no icon is wider than
        // 16.
        EXPECT_LE(icon->sprite->get_width(), 16.0f);
        EXPECT_LE(icon->sprite->get_height(), 16.0f);
        EXPECT_FLOAT_EQ(icon->sprite->depth, rat.depth - 0.000001f);
    }
}

TEST_F(LiveObjectTest, TipIconsFadeRunOutAreReusedAndShowingOneAgainRefreshesIt)
{
    CountingCreature rat;
    rat.show_tip_icon(1000, "hero", "a");
    rat.show_tip_icon(1000, "hero", "b");
    run(rat, 500.0f);
    // The exact value is 142.5 and the fraction is dropped. Over its whole time an icon fades by
    // 225, down to 30, so it is still faintly visible when it is removed.
    EXPECT_EQ(rat.tip_icons[0]->sprite->color.a, 142) << "255 - 0.5 x 225";
    rat.show_tip_icon(2000, "hero", "a");
    EXPECT_EQ(rat.tip_icons.size(), 2u) << "the same icon is refreshed, not added";
    EXPECT_FLOAT_EQ(rat.tip_icons[0]->total_ms, 2000.0f);
    // By now b has lived 1100 ms of its 1000 and is gone, while a counts 600 ms of its new 2000.
    run(rat, 600.0f);
    ASSERT_EQ(rat.tip_icons.size(), 1u) << "b ran out";
    EXPECT_EQ(rat.tip_icons[0]->sprite->get_area_name(), "a");
    EXPECT_EQ(rat.free_tip_icons.size(), 1u);
    // The icon that ran out is kept in the free list, and the next one shown must take that same
    // object rather than make another. Comparing the pointers proves it.
    const TipIcon* spare = rat.free_tip_icons.back();
    rat.show_status_icon(500, 1);
    EXPECT_EQ(rat.tip_icons.back(), spare);
    EXPECT_EQ(rat.tip_icons.back()->sprite->name, "alert_iconssleeping");
    rat.show_status_icon(500, 2);
    EXPECT_EQ(rat.tip_icons.size(), 2u);
    // Removal goes by area name and must leave the other icon in place, which the pointer check
    // below confirms.
    rat.remove_tip_icon("a");
    ASSERT_EQ(rat.tip_icons.size(), 1u);
    EXPECT_EQ(rat.tip_icons[0], spare);
}

TEST_F(LiveObjectTest, SightNeedsARadiusOfOneAndALineOfSight)
{
    // The wall at x 3 splits the row. From (1, 1) the tile (5, 1) is 4 away and within the radius
    // of 5, so the wall is the one thing that hides it.
    build({"#######", //
           "#..#..#", //
           "#######"});
    CountingCreature rat;
    rat.tile = Vector2<int>(1, 1);
    // With a radius of 0 even the open neighbouring tile is unseen, so a clear line is not enough
    // by itself.
    rat.set_base_stat(Stat_SightRadius, 0);
    EXPECT_FALSE(rat.can_see(2, 1));
    rat.set_base_stat(Stat_SightRadius, 5);
    EXPECT_TRUE(rat.can_see(2, 1));
    EXPECT_FALSE(rat.can_see(5, 1)) << "behind the wall";
}

TEST_F(LiveObjectTest, DyingJoinsTheDyingListLeavesRemainsAndShrinksSpinning)
{
    CountingCreature rat;
    rat.auto_delete = false; // the floor releases it once it has spun
    rat.give(Action_Die, true, "hero_die");
    stand(rat, 3, 2);
    ASSERT_EQ(floor->enemies.size(), 1u);
    rat.set_size(16.0f, 24.0f);
    rat.die();
    EXPECT_FALSE(rat.draw_shadow);
    EXPECT_EQ(tile(3, 2)->occupant, nullptr) << "the floor let go of the live creature";
    EXPECT_TRUE(floor->enemies.empty());
    ASSERT_EQ(floor->dying_objects.size(), 1u);
    EXPECT_EQ(floor->dying_objects[0], &rat);
    EXPECT_EQ(rat.get_current_action(), Action_Die);
    // The origin moves to the middle of the 16 by 24 picture, since scaling and turning work
    // around it; from another point the corpse would swing across the tile.
    EXPECT_EQ(rat.origin, Vector2<float>(8.0f, 12.0f));
    GameObject* remains = nullptr;
    for (GameObject* object : tile(3, 2)->objects)
        if (object->name == "death_remains")
            remains = object;
    ASSERT_NE(remains, nullptr);
    // Remains must not block the tile that the death has just freed.
    EXPECT_TRUE(remains->walkable);
    EXPECT_EQ(remains->get_sheet_name(), Floor::DEATH_REMAINS_SHEET);
    // Death can be reported more than once, so die has to do nothing the second time. Otherwise
    // the creature would be in the dying list twice and be released twice.
    rat.die(); // a second hand-over
    EXPECT_EQ(floor->dying_objects.size(), 1u);
    EXPECT_EQ(tile(3, 2)->objects.size(), 1u) << "one heap of remains";

    // The shrinking is over by 710 ms while the spin needs 900 ms, so the creature is tiny but
    // still listed here. The next 200 ms bring the total to 910 and end it.
    run(rat, 710.0f);
    EXPECT_NEAR(rat.get_scale().x, 0.01f, 1e-4f);
    EXPECT_NEAR(rat.get_scale().y, 0.01f, 1e-4f);
    EXPECT_EQ(floor->dying_objects.size(), 1u) << "still spinning";
    run(rat, 200.0f);
    EXPECT_NEAR(rat.rotation, 350.0f * 3.14159265f / 180.0f, 1e-3f);
    EXPECT_TRUE(floor->dying_objects.empty());
    // The object can still be read after its release because auto_delete is off.
    EXPECT_TRUE(rat.released);

    leave_floor(rat);
}

TEST_F(LiveObjectTest, EndOfTurnAppliesPerTurnModifiersOnCurrentHitPointsAndMana)
{
    struct Case
    {
        const char* what;
        int stat;
        int kind;
        float value;
        int hp;
        int mana;
        std::vector<std::string> texts;
    };
    // The maximum is 20 hit points and 8 mana, and a multiplier takes its share of that maximum:
    // 0.1 of 20 is 2. Fractions are dropped, so -3.5 drains 3. A drain shows at most what was
    // left, and healing shows no text. Hit points stop at 0 but mana does not: 5 - 8 gives -3.
    // Half of 8 added to 5 would be 9 and is held at 8.
    const Case cases[] = {
        {"a tenth of the maximum drained", Stat_CurrentHp, Modifier_Multiply, -0.1f, 8, 5, {"2"}},
        {"a tenth of the maximum healed", Stat_CurrentHp, Modifier_Multiply, 0.1f, 12, 5, {}},
        {"a flat drain", Stat_CurrentHp, Modifier_Add, -3.5f, 7, 5, {"3"}},
        {"a drain larger than what is left", Stat_CurrentHp, Modifier_Add, -50.0f, 0, 5, {"10"}},
        {"healing stops at the maximum", Stat_CurrentHp, Modifier_Add, 50.0f, 20, 5, {}},
        {"mana drained below zero", Stat_CurrentMana, Modifier_Add, -8.0f, 10, -3, {}},
        {"mana restored to the maximum", Stat_CurrentMana, Modifier_Multiply, 0.5f, 10, 8, {}},
    };
    for (const Case& c : cases)
    {
        CountingCreature rat;
        rat.set_base_stat(Stat_Mana, 8);
        rat.current_hp = 10;
        rat.current_mana = 5;
        rat.add_modifier(c.stat, c.kind, c.value, 3, false);
        const int before = text_count();
        rat.end_turn();
        EXPECT_EQ(rat.current_hp, c.hp) << c.what;
        EXPECT_EQ(rat.current_mana, c.mana) << c.what;
        EXPECT_EQ(texts_since(before), c.texts) << c.what;
        leave_floor(rat); // one of them died
    }
}

TEST_F(LiveObjectTest, ADrainThatKillsStopsTheTurnAndHandsTheDeathOver)
{
    Database database{Database::EMPTY};
    auto* effect = new StatusEffect();
    effect->name = "burning";
    database.status_effects["burning"] = effect;
    TickingAbility bite;
    bite.name = "bite";

    CountingCreature rat;
    stand(rat, 2, 2);
    rat.current_hp = 4;
    // The order of these two matters. The drain of 6 takes the last 4 points, and the healing of 5
    // behind it would bring the creature back if the loop went on.
    rat.add_modifier(Stat_CurrentHp, Modifier_Add, -6.0f, 3, false);
    rat.add_modifier(Stat_CurrentHp, Modifier_Add, 5.0f, 3, false);
    rat.add_modifier(Stat_CurrentMana, Modifier_Add, 5.0f, 3, false);
    rat.add_status_effect("burning", 4);
    // Set before start_cooldown, which starts its count from this value.
    bite.cooldown = 3;
    rat.learn_ability(&bite);
    rat.start_cooldown(&bite);

    const int before = text_count();
    rat.end_turn();
    EXPECT_EQ(rat.current_hp, 0);
    EXPECT_EQ(texts_since(before), std::vector<std::string>{"4"});
    // The checks from here follow the order of end_turn: later hit point modifiers, mana, status
    // effects, then abilities. None of them may have moved, as the turn stops at the death.
    EXPECT_EQ(rat.modifiers[Stat_CurrentHp][1].turns, 3) << "the later modifier did not tick";
    EXPECT_EQ(rat.current_mana, 0) << "nor the mana modifier after it";
    EXPECT_EQ(rat.status_effects.at(0)->counters.front(), 4);
    EXPECT_EQ(rat.ability_cooldown(&bite), 3);
    EXPECT_EQ(bite.turns, 0);
    EXPECT_FALSE(rat.draw_shadow) << "the death was handed over";
    EXPECT_EQ(floor->dying_objects.size(), 1u);

    rat.end_turn(); // a dead creature keeps no upkeep
    EXPECT_EQ(rat.modifiers[Stat_CurrentHp][1].turns, 3);
    leave_floor(rat);
}

TEST_F(LiveObjectTest, EndOfTurnCountsDownModifiersStacksAndCooldowns)
{
    Database database{Database::EMPTY};
    auto* effect = new StatusEffect();
    effect->name = "slowed";
    database.status_effects["slowed"] = effect;
    TickingAbility bite;
    bite.name = "bite";
    bite.cooldown = 2;

    CountingCreature rat;
    rat.add_modifier(Stat_Agility, Modifier_Add, 2.0f, 2, false);
    rat.add_modifier(Stat_Agility, Modifier_Add, 1.0f, 1, true);
    rat.add_status_effect("slowed", 3);
    rat.learn_ability(&bite);
    rat.start_cooldown(&bite);

    std::vector<int> cooldowns;
    std::vector<size_t> agility_modifiers;
    std::vector<size_t> stacks;
    for (int turn = 0; turn < 3; ++turn)
    {
        rat.end_turn();
        cooldowns.push_back(rat.ability_cooldown(&bite));
        agility_modifiers.push_back(rat.modifiers[Stat_Agility].size());
        stacks.push_back(rat.status_effects.size());
    }
    // A cooldown of 2 goes to 1, then 0, and stays there rather than going negative.
    EXPECT_EQ(cooldowns, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(bite.turns, 3) << "a turn for the ability at each end of turn";
    // The first modifier has 2 turns: one is left after the first end of turn and the second
    // removes it. The other was given a single turn but is permanent, so its count does not end
    // it.
    EXPECT_EQ(agility_modifiers, (std::vector<size_t>{2, 1, 1})) << "the permanent one stays";
    EXPECT_EQ(stacks, (std::vector<size_t>{1, 1, 0}));
    EXPECT_EQ(rat.current_hp, 20);
}

// A damaged record can leave a modifier with no turns, or the smallest int of them: it goes at the next end of turn,
// where counting it down would pass the smallest int.
TEST_F(LiveObjectTest, AModifierWithNoTurnsLeftGoesAtTheNextEndOfTurn)
{
    for (const int turns : {0, -3, std::numeric_limits<int>::min()})
    {
        SCOPED_TRACE(turns);
        CountingCreature rat;
        rat.add_modifier(Stat_Agility, Modifier_Add, 2.0f, turns, false);
        // This neighbour stands right behind the one that is removed. Ending with 1 turn shows it
        // was counted down once: removing an entry during the loop neither skips the next nor
        // handles it twice.
        rat.add_modifier(Stat_Agility, Modifier_Add, 1.0f, 2, false);
        ASSERT_EQ(rat.modifiers[Stat_Agility].size(), 2u);
        rat.end_turn();
        ASSERT_EQ(rat.modifiers[Stat_Agility].size(), 1u);
        EXPECT_EQ(rat.modifiers[Stat_Agility][0].turns, 1);
    }
}

TEST_F(LiveObjectTest, DamageShowsEveryAmountButOnlyAKillingOneHandsTheDeathOver)
{
    struct Case
    {
        int hp_before;
        int damage;
        const char* shown;
        bool dies;
    };
    // The number shown is what was really lost, so 9 damage on 5 hit points shows 5. A hit of 0 on
    // a creature already at 0 is shown but is no new death, so it must not hand the creature over
    // again.
    const Case cases[] = {{5, 0, "0", false}, {0, 0, "0", false}, {5, 3, "3", false}, {5, 9, "5", true}};
    for (const Case& c : cases)
    {
        CountingCreature rat;
        stand(rat, 1, 1);
        rat.current_hp = c.hp_before;
        const int before = text_count();
        rat.take_damage(c.damage);
        EXPECT_EQ(texts_since(before), std::vector<std::string>{c.shown}) << c.damage;
        // The shadow is switched off when a death is handed over, which makes it a handy sign of
        // that here.
        EXPECT_EQ(!rat.draw_shadow, c.dies) << c.damage;
        leave_floor(rat);
    }
}

namespace
{
TEST(LiveObject, FacingRightMirrorsLeftUnmirrorsAndUpOrDownKeepTheMirror)
{
    LiveObject creature(Creature_Enemy);
    EXPECT_FALSE(creature.is_flipped_x()) << "the pictures face left";
    struct Case
    {
        Direction facing;
        bool mirrored;
    };
    // One creature goes through all six turns, so each row depends on those before it. Up is
    // expected mirrored after Right and plain after Left, which shows that vertical turns leave
    // the mirror as they find it.
    for (const Case& item : {Case{Direction_Right, true}, Case{Direction_Up, true}, Case{Direction_Down, true},
                             Case{Direction_Left, false}, Case{Direction_Up, false}, Case{Direction_Right, true}})
    {
        SCOPED_TRACE(item.facing);
        creature.set_direction(item.facing);
        EXPECT_EQ(creature.get_direction(), item.facing);
        EXPECT_EQ(creature.is_flipped_x(), item.mirrored);
    }
}

// Steps a creature by single updates, which the tests need in order to look between the end of a
// walk and the idle that follows it.
class LiveObjectWalkTest : public FloorMapFixture
{
protected:
    LiveObjectWalkTest()
    {
        build({"######", //
               "#....#", //
               "######"});
        floor->set_occupant(&creature, 1, 1, true);
        creature.position = floor->tile_to_character_position(1, 1);
    }

    ~LiveObjectWalkTest() override
    {
        // The creature is a member of this class and is destroyed before the base fixture, so the
        // tiles must drop their pointers to it while both still exist.
        for (auto& column : floor->tiles)
            for (Tile* tile : column)
                tile->occupant = nullptr;
    }

    void glide_until_stopped()
    {
        float elapsed = 100.0f;
        // The loop stops right after the update in which the walk ends, so the request for the
        // idle is still open on return. Twenty frames of 100 ms are the limit: a walk that never
        // ends fails the caller's check instead of hanging the run.
        for (int frame = 0; frame < 20 && creature.is_walking(); ++frame)
            creature.update(elapsed);
    }

    LiveObject creature{Creature_Enemy};
};

TEST_F(LiveObjectWalkTest, AWalkPlaysTheWalkAndTheIdleWaitsForTheNextUpdate)
{
    ASSERT_TRUE(creature.move_to(2, 1));
    EXPECT_EQ(creature.current_action, Action_Walk);
    EXPECT_TRUE(creature.is_flipped_x()) << "stepping right";
    glide_until_stopped();
    ASSERT_FALSE(creature.is_walking());
    EXPECT_EQ(creature.current_action, Action_Walk) << "the idle waits for the next update";
    float elapsed = 16.0f;
    creature.update(elapsed);
    EXPECT_EQ(creature.current_action, Action_Idle);
    EXPECT_FALSE(creature.idle_requested);
}

TEST_F(LiveObjectWalkTest, AWalkGoingOnWithinTheFrameNeverShowsTheIdle)
{
    ASSERT_TRUE(creature.move_to(2, 1));
    glide_until_stopped();
    ASSERT_TRUE(creature.idle_requested);
    // The next step starts before the creature's update comes round again.
    ASSERT_TRUE(creature.move_to(3, 1));
    // move_to has to withdraw the open request. If it stayed set, the update below would put the
    // idle picture on a creature that is already walking its next tile.
    EXPECT_FALSE(creature.idle_requested);
    float elapsed = 16.0f;
    creature.update(elapsed);
    EXPECT_EQ(creature.current_action, Action_Walk);
}
} // namespace
