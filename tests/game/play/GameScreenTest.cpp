#include "game/play/GameScreen.h"
#include "engine/core/AnimationManager.h"
#include "game/world/GameObject.h"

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
