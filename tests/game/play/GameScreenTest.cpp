#include "game/play/GameScreen.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Scene2d.h"
#include "game/data/ConfigManager.h"
#include "game/gui/TileSelector.h"
#include "game/rules/LiveObject.h"
#include "game/world/Floor.h"
#include "game/world/GameObject.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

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

    ASSERT_TRUE(screen.enter());
    CharacterIndications* texts = screen.get_indications();
    ASSERT_NE(texts, nullptr);
    EXPECT_FLOAT_EQ(texts->depth, 0.1f);
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
    screen.show_floating_text(Indication_Notice, nullptr, "nobody", 1000.0f);
    ASSERT_EQ(texts->get_count(), 1);
    const Indication* text = texts->get_indication(0);
    EXPECT_EQ(text->start, Vector2<float>(100.0f, 144.0f));
    EXPECT_EQ(text->owner, &chest);
    EXPECT_EQ(text->kind, Indication_Notice);

    animations.update(500.0f);
    EXPECT_EQ(text->position, Vector2<float>(100.0f, 124.0f));

    screen.shutdown();
    EXPECT_EQ(screen.get_indications(), nullptr);
    EXPECT_TRUE(chest.get_listeners().empty());
    screen.show_floating_text(Indication_Notice, &chest, "EMPTY", 1000.0f);
}

namespace
{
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
    ConfigManager config;
    config.global_game_speed = 2.0f;
    Floor floor;
    Timed creature;
    floor.enemies.push_back(&creature);
    GameScreen screen;
    ASSERT_TRUE(screen.enter());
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
    EXPECT_FLOAT_EQ(screen.get_indications()->get_indication(0)->position.y, -4.0f - 8.0f)
        << "risen 4 pixels in 100 ms of its 1000, not 8";

    screen.shutdown();
    EXPECT_EQ(TileSelector::instance, nullptr);
    EXPECT_EQ(screen.main_scene, nullptr);
    animations.update(100.0f);
    EXPECT_EQ(creature.seen.size(), 1u) << "the screen no longer runs once shut down";
    floor.enemies.clear();
}
