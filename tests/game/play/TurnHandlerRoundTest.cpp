#include "game/rules/TurnHandler.h"

#include "game/data/Database.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/Main_Bar.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "game/rules/QuestManager.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
// What the end of a round refreshes on screen: the effects row, the main bar's cooldowns and the interaction hint.
class TurnHandlerRoundTest : public TestSupport::PlatformFixture
{
};

TEST_F(TurnHandlerRoundTest, TheRoundsEndRefreshesTheEffectCountsTheCooldownAndTheHint)
{
    // The hero's own end of turn runs before the refresh, so its effect must be one the database knows.
    Database database{Database::EMPTY};
    auto* poison_definition = new StatusEffect();
    poison_definition->name = "poison";
    database.status_effects["poison"] = poison_definition;
    StatusEffect& poison = *poison_definition;
    auto* stack = new StatusEffectsStack();
    stack->name = "poison";
    stack->definition = &poison;
    stack->counters = {5};
    Ability_Active bolt;
    bolt.cooldown = 4;
    Hero hero(HeroClass_Warrior);
    hero.status_effects.push_back(stack); // the hero owns it from here
    ASSERT_TRUE(hero.learn_ability(&bolt));

    Profile profile;
    profile.gamepad_mode = true;
    GameScreen screen;
    GameScreen::instance = &screen;
    screen.hero = &hero;
    DialogBalloonAction hint;
    hint.Orvane::Sprite::set_visible(true);
    screen.interaction_hint = &hint;

    ActiveEffectsPool row(Orvane::Vector2<float>(900.0f, 40.0f));
    auto* icon = new ActiveEffectsPool::ButtonEffect();
    icon->effect = &poison;
    icon->free = false;
    row.buttons.push_back(icon);
    row.update_durations();
    Main_Bar bar(Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Vector2<float>(1280.0f, 720.0f), 0.25f);
    Main_Bar::ActionContainer* slot = bar.action_containers[Main_Bar::ABILITY_ACTION];
    slot->set_ability(&bolt);

    // The journal takes its turn after both have been refreshed: it writes down what they show then.
    struct Journal : QuestManager
    {
        void take_turn() override
        {
            row_seen = icon->value;
            bar_seen = slot->icon->value;
            QuestManager::take_turn();
        }
        ActiveEffectsPool::ButtonEffect* icon = nullptr;
        Main_Bar::ActionContainer* slot = nullptr;
        float row_seen = -1.0f;
        float bar_seen = -1.0f;
    } journal;
    journal.icon = icon;
    journal.slot = slot;

    stack->counters = {3};
    hero.start_cooldown(&bolt);
    {
        TurnHandler handler;
        handler.add_actor(&hero);
        handler.next_actor(); // the hero's turn ends the round
        hero.remove_listener(&handler);
    }
    EXPECT_FLOAT_EQ(journal.row_seen, icon->value) << "the effects row is refreshed before the journal's turn";
    EXPECT_FLOAT_EQ(journal.bar_seen, slot->icon->value) << "the main bar is refreshed before the journal's turn";
    // The hero's end of turn took one more turn of each first.
    EXPECT_FLOAT_EQ(icon->value, 3.0f) << "three of five turns have run out";
    EXPECT_FLOAT_EQ(slot->icon->value, 3.0f);
    EXPECT_FALSE(hint.is_visible());
    GameScreen::instance = nullptr;
}
} // namespace
