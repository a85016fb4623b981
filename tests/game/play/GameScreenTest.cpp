/*
 * Checks the floating texts, the click-to-walk and the frame update of a run's screen. A screen
 * has no layers until enter_scenes() and loses them in shutdown(), so the tests work between those
 * calls and also probe what happens outside them. Time comes in through AnimationManager::update,
 * which reaches the screen, its floor and its texts. For walking, walk_hero_to() takes the first
 * step and arms the turn handler, whose update() takes the later ones once the wait for the step
 * before is let go.
 */
#include "game/play/GameScreen.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Scene2d.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameCamera.h"
#include "game/data/GameStatistics.h"
#include "game/gui/TileSelector.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/GameObject.h"
#include "tests/game/world/FloorMapFixture.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A chest-sized object whose display position is lifted, as creatures' are, so the anchor shows which one is used.
class Lifted : public GameObject
{
public:
    Lifted() : GameObject(Object_TreasureChest) {}
    Vector2<float> get_display_position() const override { return position + Vector2<float>(0.0f, -8.0f); }
};
} // namespace

TEST(GameScreen, FloatingTextsStandOverTheObjectAndRiseWithTheScreensUpdate)
{
    Orvane::AnimationManager animations;
    GameScreen screen;
    Lifted chest;
    chest.position = Vector2<float>(100.0f, 200.0f);
    chest.set_size(32.0f, 48.0f);
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
    EXPECT_EQ(screen.get_indications(), nullptr) << "no layer outside a run";

    ASSERT_TRUE(screen.enter_scenes());
    CharacterIndications* texts = screen.get_indications();
    ASSERT_NE(texts, nullptr);
    EXPECT_FLOAT_EQ(texts->depth, 0.1f);
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
    screen.show_floating_text(Indication_Notice, nullptr, "nobody", 1000.0f);
    // Of three requests one text stands: the one made before enter_scenes() was not kept for
    // later, and the one without an owner adds nothing.
    ASSERT_EQ(texts->get_count(), 1);
    const Indication* text = texts->get_indication(0);
    // The text starts at the top of the object as displayed: 200 - 8 of lift - 48 of height = 144.
    // The plain position would have given 152.
    EXPECT_EQ(text->start, Vector2<float>(100.0f, 144.0f));
    EXPECT_EQ(text->owner, &chest);
    EXPECT_EQ(text->kind, Indication_Notice);

    animations.update(500.0f);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 124.0f));

    screen.shutdown();
    EXPECT_EQ(screen.get_indications(), nullptr);
    EXPECT_TRUE(chest.get_listeners().empty());
    // Nothing is checked after this call: it only has to return, with no layer to add to.
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
}

namespace
{
// A hero on a long corridor, with the run's screen, profile and turn handler.
class GameScreenWalkTest : public FloorMapFixture
{
protected:
    GameScreenWalkTest() : hero(HeroClass_Warrior)
    {
        build({"################", //
               "#..............#", //
               "################"});
        floor->set_occupant(&hero, 1, 1, true);
        hero.position = floor->tile_to_character_position(1, 1);
        screen.hero = &hero;
        screen.enter_scenes();
        handler = std::make_unique<TurnHandler>();
        handler->rebuild_from_floor();
    }

    ~GameScreenWalkTest() override
    {
        handler.reset();
        screen.shutdown();
        // The hero is a member here and is destroyed before the inherited floor, so no tile may
        // keep pointing at it.
        for (const auto& column : floor->tiles)
            for (Tile* tile : column)
                tile->occupant = nullptr;
    }

    // What the end of the hero's step does: the glide runs out and the walkers' lock is let go.
    void finish_step()
    {
        float elapsed = 100.0f;
        // At most 20 frames of 100 ms, so a hero who never stops walking makes a check fail
        // instead of hanging the test.
        for (int frame = 0; frame < 20 && hero.is_walking(); ++frame)
            hero.update(elapsed);
        handler->wait_turn->release_callback();
    }

    Orvane::AnimationManager animations;
    Hero hero;
    Profile profile;
    GameScreen screen;
    std::unique_ptr<TurnHandler> handler;
};

TEST_F(GameScreenWalkTest, AClickStepsOnceAndArmsTheAutomaticWalk)
{
    EXPECT_FALSE(screen.walk_hero_to(1, 1)) << "the hero's own tile";
    EXPECT_FALSE(handler->auto_walk);

    ASSERT_TRUE(screen.walk_hero_to(15, 1)); // a wall: the floor tile before it is the target
    EXPECT_EQ(hero.get_tile_position(), Vector2<int>(2, 1));
    EXPECT_TRUE(handler->auto_walk);
    EXPECT_EQ(handler->auto_walk_steps, GameScreen::AUTO_WALK_STEPS);
    EXPECT_EQ(handler->auto_walk_target, Vector2<int>(14, 1));
    EXPECT_TRUE(handler->wait_turn->is_held()) << "the hero counts as still moving";
    EXPECT_EQ(profile.statistics->counters[GameCounter_Walked], 1.0f);
}

TEST_F(GameScreenWalkTest, TheAutomaticWalkCountsItsStepsAndStopsOnItsTarget)
{
    // The hero starts in column 1: ten steps end at 1 + 10 = 11, short of 14, while column 5 is
    // reached after four.
    struct Case
    {
        int target_x;
        int end_x; // where the hero stops
    };
    // Ten steps at most, the click's own among them.
    for (const Case& item : {Case{5, 5}, Case{14, 11}})
    {
        SCOPED_TRACE(item.target_x);
        // Both cases share one hero, whom the first leaves in column 5, so his place and step
        // count are set back.
        floor->set_occupant(&hero, 1, 1, true);
        hero.position = floor->tile_to_character_position(1, 1);
        profile.statistics->counters[GameCounter_Walked] = 0.0f;

        ASSERT_TRUE(screen.walk_hero_to(item.target_x, 1));
        for (int frame = 0; frame < 40 && handler->auto_walk; ++frame)
        {
            finish_step();
            handler->update();
        }
        // The last step may still hold the wait when the loop ends. Letting it go matters for the
        // final update below, which could otherwise stand still because of the wait and not
        // because the walk is over.
        finish_step();
        EXPECT_FALSE(handler->auto_walk);
        EXPECT_EQ(hero.get_tile_position(), Vector2<int>(item.end_x, 1));
        EXPECT_EQ(profile.statistics->counters[GameCounter_Walked], static_cast<float>(item.end_x - 1));
        handler->update();
        EXPECT_EQ(hero.get_tile_position(), Vector2<int>(item.end_x, 1)) << "an ended walk takes no more steps";
    }
}

// A creature that notes the time of each update.
class Timed : public LiveObject
{
public:
    Timed() : LiveObject(Creature_Enemy) {}
    void update(float& elapsed_ms) override { seen.push_back(elapsed_ms); }
    std::vector<float> seen;
};
} // namespace

TEST(GameScreen, TheRunsFloorRunsAtTheGameSpeedAndTheFloatingTextsAtTheFramesOwn)
{
    Orvane::AnimationManager animations;
    // Never handed to the screen, which has to find it by itself; the doubled time below shows
    // that it did.
    ConfigManager config;
    config.global_game_speed = 2.0f;
    Floor floor;
    Timed creature;
    floor.enemies.push_back(&creature);
    GameScreen screen;
    ASSERT_TRUE(screen.enter_scenes());
    ASSERT_NE(screen.main_scene, nullptr);
    EXPECT_EQ(screen.main_scene->get_camera(), screen.camera);
    const std::vector<Orvane::Object2d*>& layered = screen.main_scene->get_objects();
    EXPECT_NE(std::find(layered.begin(), layered.end(), screen.get_indications()), layered.end())
        << "the floating texts are drawn with the floor's scene";
    ASSERT_NE(TileSelector::instance, nullptr);
    EXPECT_EQ(TileSelector::instance, screen.get_tile_selector());

    Lifted chest;
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
    animations.update(100.0f);
    EXPECT_EQ(creature.seen, std::vector<float>{200.0f});
    // The chest was given no place or size, so its text starts at the lift alone, -8, and has
    // risen to -12.
    EXPECT_FLOAT_EQ(screen.get_indications()->get_indication(0)->position.y, -4.0f - 8.0f)
        << "risen 4 pixels in 100 ms of its 1000, not 8";

    screen.shutdown();
    EXPECT_EQ(TileSelector::instance, nullptr);
    EXPECT_EQ(screen.main_scene, nullptr);
    animations.update(100.0f);
    EXPECT_EQ(creature.seen.size(), 1u) << "the screen no longer runs once shut down";
    // The floor is declared before the creature and outlives it, so the pointer has to be taken
    // out first.
    floor.enemies.clear();
}
