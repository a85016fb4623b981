#include "game/gui/ActiveEffectsPool.h"

#include "game/data/Database.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Murkhollow;

namespace
{
class ActiveEffectsPoolTest : public TestSupport::PlatformFixture
{
protected:
    ActiveEffectsPoolTest() : hero(HeroClass_Warrior)
    {
        GameScreen::instance = &screen;
        screen.hero = &hero;
        stack.definition = &poison;
        hero.status_effects.push_back(&stack);
        button = new ActiveEffectsPool::ButtonEffect();
        button->effect = &poison;
        button->free = false;
        row.buttons.push_back(button);
    }

    ~ActiveEffectsPoolTest() override
    {
        hero.status_effects.clear();
        GameScreen::instance = nullptr;
    }

    StatusEffect poison;
    StatusEffectsStack stack;
    Hero hero;
    GameScreen screen;
    ActiveEffectsPool row{Orvane::Vector2<float>(900.0f, 40.0f)};
    ActiveEffectsPool::ButtonEffect* button = nullptr; // the row's
};

TEST_F(ActiveEffectsPoolTest, IconsCountTheTurnsLeftAndDarkenWhatHasRunOut)
{
    struct Round
    {
        std::vector<int> counters; // the hero's stack; empty: the effect is gone
        float max;
        float value; // the darkened part; the count shows max - value
    };
    const std::vector<Round> rounds = {
        {{5}, 5.0f, 0.0f},    // freshly added: nothing run out yet
        {{3}, 5.0f, 2.0f},    // two turns later the top 2/5 are dark
        {{2, 6}, 8.0f, 0.0f}, // refreshed beyond the first count: the range grows
        {{4}, 8.0f, 4.0f},
        {{}, 8.0f, 8.0f}, // the effect is gone: all dark, count 0 until the icon is removed
    };
    for (const Round& round : rounds)
    {
        SCOPED_TRACE(round.counters.empty() ? -1 : round.counters[0]);
        stack.counters = round.counters;
        if (round.counters.empty())
            hero.status_effects.clear();
        row.update_durations();
        EXPECT_FLOAT_EQ(button->max, round.max);
        EXPECT_FLOAT_EQ(button->value, round.value);
        EXPECT_EQ(button->largest_turns, static_cast<int>(round.max));
    }
}

TEST_F(ActiveEffectsPoolTest, APermanentEffectShowsNoOverlay)
{
    stack.counters = {4};
    row.update_durations();
    stack.counters = {1};
    row.update_durations();
    ASSERT_GT(button->value, 0.0f);
    stack.permanent = true;
    row.update_durations();
    EXPECT_FLOAT_EQ(button->value, button->min);
}

TEST_F(ActiveEffectsPoolTest, EffectsAreShownOnceEachInAColumnOfAtMostNineteen)
{
    Database database{Database::EMPTY};
    std::vector<StatusEffect*> effects;
    for (int i = 0; i < 21; ++i)
    {
        auto* effect = new StatusEffect();
        effect->name = "effect_" + std::to_string(i);
        database.status_effects[effect->name] = effect;
        effects.push_back(effect);
    }
    auto* quiet = new StatusEffect();
    quiet->name = "quiet";
    quiet->show_icon = false;
    database.status_effects["quiet"] = quiet;

    row.add_effect("no_such_effect");
    row.add_effect("quiet");
    EXPECT_EQ(row.buttons.size(), 1u) << "unknown and hidden effects add nothing";

    for (const StatusEffect* effect : effects)
        row.add_effect(effect->name);
    row.add_effect("effect_3"); // already shown: refreshed in place
    ASSERT_EQ(row.buttons.size(), 22u);
    EXPECT_EQ(row.shown, ActiveEffectsPool::MAX_SHOWN);
    EXPECT_EQ(row.buttons[1]->effect, effects[0]);
    EXPECT_EQ(row.buttons[1]->name, "effect_0");
    EXPECT_FLOAT_EQ(row.buttons[1]->get_width(), ActiveEffectsPool::ICON_SIZE);
    EXPECT_EQ(row.buttons[0]->position, row.position);
    EXPECT_FLOAT_EQ(row.buttons[2]->position.y - row.buttons[1]->position.y,
                    ActiveEffectsPool::ICON_SIZE + ActiveEffectsPool::SPACING);

    // The freed icon moves behind the active ones and is the one reused next.
    ActiveEffectsPool::ButtonEffect* first = row.buttons[1];
    row.remove_effect(effects[0]);
    EXPECT_TRUE(first->free);
    EXPECT_EQ(row.buttons.back(), first);
    EXPECT_EQ(row.buttons[1]->effect, effects[1]);
    EXPECT_EQ(row.buttons[1]->position,
              row.position + Orvane::Vector2<float>(0.0f, row.buttons[0]->get_height() + row.spacing));
    row.add_effect("effect_0");
    EXPECT_EQ(row.buttons.size(), 22u);
    EXPECT_FALSE(first->free);
}
} // namespace
