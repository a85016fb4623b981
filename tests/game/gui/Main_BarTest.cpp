#include "game/gui/Main_Bar.h"

#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class Main_BarTest : public TestSupport::PlatformFixture
{
protected:
    Main_BarTest() : hero(HeroClass_Warrior)
    {
        GameScreen::instance = &screen;
        screen.hero = &hero;
        fireball.cooldown = 4;
    }

    ~Main_BarTest() override { GameScreen::instance = nullptr; }

    Ability_Active fireball;
    Hero hero;
    GameScreen screen;
    Main_Bar bar{Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Vector2<float>(1280.0f, 720.0f), 0.25f};
};

TEST_F(Main_BarTest, TheAbilityIconShowsTheHerosCooldownOfIt)
{
    Main_Bar::ActionContainer* container = bar.action_containers[Main_Bar::ABILITY_ACTION];
    container->set_ability(&fireball);
    ASSERT_TRUE(hero.learn_ability(&fireball));
    EXPECT_FLOAT_EQ(container->icon->max, 4.0f);
    // Turns left as they run out after a use; the range stays [0, cooldown].
    for (int turns_left : {4, 3, 1, 0})
    {
        SCOPED_TRACE(turns_left);
        hero.abilities.front().cooldown = turns_left;
        bar.refresh_cooldowns();
        EXPECT_FLOAT_EQ(container->icon->min, 0.0f);
        EXPECT_FLOAT_EQ(container->icon->max, 4.0f);
        EXPECT_FLOAT_EQ(container->icon->value, static_cast<float>(turns_left));
    }
}

TEST_F(Main_BarTest, TheCooldownOverlayStartsAtTheCentredIconsCorner)
{
    Main_Bar::ActionContainer* container = bar.action_containers[Main_Bar::ABILITY_ACTION];
    container->icon->position = Orvane::Vector2<float>(1200.0f, 650.0f);
    container->set_ability(&fireball);
    ASSERT_TRUE(hero.learn_ability(&fireball));
    hero.start_cooldown(&fireball);
    bar.refresh_cooldowns();
    EXPECT_EQ(container->icon->get_overlay()->position, Orvane::Vector2<float>(1177.0f, 627.0f));
}

TEST_F(Main_BarTest, AnAbilityTheHeroHasNotLearntShowsNoCooldown)
{
    Main_Bar::ActionContainer* container = bar.action_containers[Main_Bar::ABILITY_ACTION];
    container->set_ability(&fireball);
    container->icon->value = 2.0f;
    bar.refresh_cooldowns();
    EXPECT_FLOAT_EQ(container->icon->max, 0.0f);
    EXPECT_FLOAT_EQ(container->icon->value, 0.0f);
}
} // namespace
