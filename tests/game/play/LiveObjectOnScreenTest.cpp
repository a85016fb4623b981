/*
 * Follows what a creature puts on the game screen: arrows, thrown items and a speech balloon. An
 * attack places a sprite in the floor's overlay and a record in the screen's projectile list;
 * run() then advances time until the flight lands, which fires the completion callback and removes
 * both. The callback is what lets a turn go on, so the tests count that it fires once per landing,
 * and not at all when the screen shuts down first. Balloons come from a dialog pool and return to
 * it when their time is up or the speaker dies.
 */
#include "game/rules/LiveObject.h"

#include "engine/core/Sprite.h"
#include "game/gui/DialogBalloon.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"
#include "tests/game/play/LiveObjectFixture.h"
#include "tests/game/rules/CreatureRoomFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// What the game screen shows of a creature: the arrows and thrown items it flies, and its speech balloon.
class LiveObjectOnScreenTest : public CreatureRoomFixture<LiveObjectFixture>
{
};
} // namespace

TEST_F(LiveObjectOnScreenTest, AnArrowLandsAfterDistanceTimes200Over64MsAndLeavesTheOverlay)
{
    CountingCreature archer;
    archer.position = Vector2<float>(100.0f, 100.0f);
    archer.set_size(16.0f, 24.0f);
    // 128 pixels * 200 / 64 = 400 ms of flight.
    const Vector2<float> target(100.0f + 128.0f, 100.0f); // 400 ms away
    archer.play_attack(nullptr, target, Action_AttackBow, archer.completion());
    ASSERT_EQ(screen.get_projectiles().size(), 1u);
    const Orvane::Sprite* arrow = screen.get_projectiles()[0]->sprite;
    EXPECT_EQ(arrow->get_sheet_name(), "equipment");
    EXPECT_EQ(arrow->get_area_name(), "arrow");
    // The height is 24, so the arrow starts 12 above the archer: 100 - 12 = 88.
    EXPECT_EQ(arrow->position, Vector2<float>(100.0f, 88.0f)) << "raised by half the archer's height";
    ASSERT_EQ(floor->overlay_objects.size(), 1u);
    // Stops 10 ms short of the landing. The next 20 ms cross it, so the callback is pinned to the
    // right moment and not merely to some later one.
    run(archer, 390.0f);
    EXPECT_EQ(archer.completions, 0);
    run(archer, 20.0f);
    EXPECT_EQ(archer.completions, 1);
    EXPECT_TRUE(floor->overlay_objects.empty());
    // Time well past the landing must not fire the callback again.
    run(archer, 500.0f);
    EXPECT_EQ(archer.completions, 1);
    EXPECT_TRUE(screen.get_projectiles().empty()) << "a landed flight goes back to the pool";

    // The next shot reuses the record and flies from the start again.
    archer.play_attack(nullptr, Vector2<float>(100.0f, 100.0f + 64.0f), Action_AttackBow, archer.completion());
    // The target is 64 pixels away, so this flight takes 200 ms. A record that kept its old
    // elapsed time or callback would break the count of 2.
    run(archer, 210.0f);
    EXPECT_EQ(archer.completions, 2);
}

// The turn waits for a flight's landing: a sprite released in the air by anyone but its flight still lands it,
// once, and the record flies the next shot with a sprite of its own.
TEST_F(LiveObjectOnScreenTest, AFlightWhoseSpriteIsReleasedInTheAirLandsOnceAndTheNextFliesAsUsual)
{
    TurnHandler turns;
    // This second lock keeps the count from reaching zero when the flight lands, so each release
    // by the flight can be read off as a step from 2 to 1.
    const cb::Callback0<void> held = turns.lock_action();
    CountingCreature archer;
    archer.position = Vector2<float>(100.0f, 100.0f);
    archer.play_attack(nullptr, Vector2<float>(228.0f, 100.0f), Action_AttackBow, turns.lock_action());
    ASSERT_EQ(screen.get_projectiles().size(), 1u);
    EXPECT_EQ(turns.action_turn->count, 2);
    run(archer, 100.0f);
    // Released at 100 ms of a 400 ms flight. The landing is reported at once, because a callback
    // lost here would leave the turn locked for good.
    screen.get_projectiles()[0]->sprite->release();
    EXPECT_EQ(turns.action_turn->count, 1);
    EXPECT_TRUE(floor->overlay_objects.empty());
    // Runs past the moment of the regular landing: a second callback would take the count below 1.
    run(archer, 1000.0f);
    EXPECT_EQ(turns.action_turn->count, 1);

    archer.play_attack(nullptr, Vector2<float>(100.0f, 164.0f), Action_AttackBow, archer.completion());
    ASSERT_EQ(screen.get_projectiles().size(), 1u);
    EXPECT_EQ(screen.get_projectiles()[0]->sprite->get_area_name(), "arrow");
    run(archer, 210.0f);
    EXPECT_EQ(archer.completions, 1);
    // Gives back the test's own lock once the flights are done.
    held();
}

TEST_F(LiveObjectOnScreenTest, AFlightStillInTheAirWhenTheRunEndsIsDroppedWithoutCallingBack)
{
    CountingCreature archer;
    // A flight of 640 pixels takes 2000 ms, so the 3000 ms run below would reach the landing if
    // the flight had survived the shutdown.
    archer.play_attack(nullptr, Vector2<float>(640.0f, 0.0f), Action_AttackBow, archer.completion());
    ASSERT_EQ(floor->overlay_objects.size(), 1u);
    screen.shutdown();
    EXPECT_TRUE(floor->overlay_objects.empty());
    run(archer, 3000.0f, 100.0f);
    EXPECT_EQ(archer.completions, 0);
    // Puts the screen back into its running state, since the fixture's destructor shuts it down
    // again.
    screen.enter_scenes();
}

TEST_F(LiveObjectOnScreenTest, AThrowFliesTheItemsOwnImageFromLeftAndUpAndAThrowWithoutItemStillCompletes)
{
    CountingCreature thrower;
    thrower.position = Vector2<float>(100.0f, 100.0f);
    thrower.set_size(16.0f, 24.0f);
    Item dagger(ItemType_Regular);
    dagger.set_sprite("hero", "c");
    thrower.play_attack(&dagger, Vector2<float>(100.0f, 164.0f), Action_Throw, thrower.completion());
    ASSERT_EQ(screen.get_projectiles().size(), 1u);
    const Orvane::Sprite* flying = screen.get_projectiles()[0]->sprite;
    EXPECT_EQ(flying->get_sheet_name(), "hero");
    EXPECT_EQ(flying->get_area_name(), "c");
    // Half the height, 12, is taken off both axes. Half the width of 16 would have given 92 for x.
    EXPECT_EQ(flying->position, Vector2<float>(88.0f, 88.0f));
    run(thrower, 210.0f);
    EXPECT_EQ(thrower.completions, 1);

    // With no item there is nothing to fly, so the callback fires inside the call itself and no
    // time has to pass before the count reads 2.
    thrower.play_attack(nullptr, Vector2<float>(0.0f, 0.0f), Action_Throw, thrower.completion());
    EXPECT_EQ(thrower.completions, 2);
}

TEST_F(LiveObjectOnScreenTest, SpeechUsesOneBalloonAboveTheCreatureAndForgetsItWhenItGoesBack)
{
    // The balloons are drawn from this pool, so it has to exist before the first say().
    DialogSystem pool;
    CountingCreature rat;
    rat.set_size(32.0f, 48.0f);
    rat.sprite_offset = Vector2<float>(0.0f, -4.0f);
    auto* first = static_cast<DialogBalloon*>(rat.say("Squeak"));
    ASSERT_NE(first, nullptr);
    // Speaking again while the balloon is up reuses it, so a creature never holds two.
    EXPECT_EQ(rat.say("Squeak again"), first);
    EXPECT_EQ(first->get_owner(), &rat);
    // The creature's own sprite offset of -4 is included, which puts the balloon at -67.
    EXPECT_EQ(rat.balloon_offset, Vector2<float>(0.0f, -4.0f - 63.0f));
    EXPECT_FLOAT_EQ(first->depth, 0.089f);
    // Long enough for the speech to run out. The balloon returns to the pool, and the creature
    // must drop its pointer because another speaker may be given the same balloon.
    float spent = 2100.0f;
    first->update(spent);
    EXPECT_EQ(rat.balloon, nullptr);
    EXPECT_EQ(pool.get_free().size(), 1u);

    // A creature that dies while it speaks lets its balloon go at once.
    EXPECT_EQ(rat.say("Eek"), first);
    EXPECT_TRUE(pool.get_free().empty());
    rat.current_hp = 0;
    rat.die();
    EXPECT_EQ(rat.balloon, nullptr);
    EXPECT_EQ(pool.get_free().size(), 1u);
    // The link is cut on both sides: a pooled balloon that still named its owner would point at a
    // creature that may be gone.
    EXPECT_EQ(first->get_owner(), nullptr);
    leave_floor(rat);
}
