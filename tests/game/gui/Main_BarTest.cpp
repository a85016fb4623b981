/*
 * Drives a Main_Bar over a 640 x 480 screen with clicks, keys and changes to the hero, then reads
 * its containers, ability list, alerts and sounds. What make_bar should find, such as learned
 * spells or the compact flag, is set before it is called; what is learned or equipped later has to
 * reach the bar through the hero. The weapon is the selected action of a fresh bar, so one click
 * on it already counts as a click on the selected container, while the ability needs two. The last
 * tests release the bar and the hero in both orders, since each holds links to the other.
 */
#include "game/gui/Main_Bar.h"
#include "engine/graphics/Font.h"
#include "engine/input/KeyCode.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/XPIndicator.h"
#include "game/rules/Equipment.h"
#include "game/rules/Item.h"
#include "game/rules/Weapon.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Red goes with a request for a target, yellow with the notice that an ability was selected.
const Orvane::Color MAIN_BAR_ALERT_RED(250, 20, 20, 255);
const Orvane::Color MAIN_BAR_ALERT_YELLOW(250, 213, 84, 255);

using Main_BarTest = HudFixture;

TEST_F(Main_BarTest, ContainersStackInTheCornerWithTheOpenerToTheirLeft)
{
    struct Case
    {
        bool compact;
        float inset;
    };
    // With the inset of 0.9 the ability container stands at (582.4, 422.4), the weapon at (582.4,
    // 348.4) and the opener at (518.4, 422.4). Compact moves all three towards the corner, the
    // ability to (601.6, 441.6), and leaves the gaps as they are.
    for (const Case& c : {Case{false, 0.9f}, Case{true, 0.6f}})
    {
        SCOPED_TRACE(c.compact);
        config->compact_gui = c.compact;
        make_bar();
        const Vector2<float> ability_at(640.0f - 64.0f * c.inset, 480.0f - 64.0f * c.inset);
        EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->position, ability_at);
        // 10 pixels between the two.
        EXPECT_EQ(container(Main_Bar::WEAPON_ACTION)->position, ability_at - Vector2<float>(0.0f, 64.0f + 10.0f));
        EXPECT_EQ(bar->selection_opener->position, ability_at - Vector2<float>(64.0f, 0.0f));
        // The icons sit on their containers.
        EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->icon->position, ability_at);
        bar.reset();
    }
}

// A new bar has the weapon selected, so this single click switches nothing: it raises the alert,
// and the sound of a switch must stay out.
TEST_F(Main_BarTest, ClickingTheSelectedWeaponAsksForATarget)
{
    make_bar();
    click_on(*container(Main_Bar::WEAPON_ACTION));
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION);
    EXPECT_EQ(alert_text(), "Target an enemy to use");
    EXPECT_EQ(alerts->get_text()->color, MAIN_BAR_ALERT_RED);
    EXPECT_FLOAT_EQ(alerts->get_text_time_left(), 4000.0f);
    EXPECT_FALSE(played("mainbar_action_type_changed"));
}

TEST_F(Main_BarTest, ClickingTheOtherContainerOnlySwitches)
{
    learn_spells(1);
    make_bar();
    // Drops what was logged while the bar was built, so the sounds checked below come from the
    // click.
    logger.lines.clear();
    click_on(*container(Main_Bar::ABILITY_ACTION));
    EXPECT_EQ(bar->selected_action, Main_Bar::ABILITY_ACTION);
    EXPECT_TRUE(played("mainbar_action_type_changed"));
    EXPECT_FALSE(played("save_slot_toggle"));
    EXPECT_FALSE(alerts->get_text()->is_visible());
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->get_area_name(), "action_bkg_selected");
    EXPECT_EQ(container(Main_Bar::WEAPON_ACTION)->get_area_name(), "action_bkg_unselected");
}

TEST_F(Main_BarTest, ASecondClickOnTheAbilityUsesASelfCastSpellAndAsksForATargetOtherwise)
{
    // Each spell is still cooling down, so a use of it is seen by the screen's cooldown alert.
    struct Case
    {
        const char* what;
        int kind;
        int cast_rule;
        bool compact;
        const char* alert;
    };
    // The last row shares its cast rule with the first but is an attack, not a spell, and stays
    // silent: the cast rule counts only together with the kind. Compact shortens the request by
    // dropping "to use".
    const Case CASES[] = {
        {"self-cast spell", AbilityKind_Spell, CastRule_Self, false, "This skill is still on cooldown!"},
        {"aimed spell", AbilityKind_Spell, CastRule_Target, false, "Target an enemy to use"},
        {"aimed spell, compact", AbilityKind_Spell, CastRule_Ground, true, "Target an enemy"},
        {"attack ability", AbilityKind_Attack, CastRule_Self, false, ""},
    };
    hero->current_hp = 10;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        config->compact_gui = c.compact;
        Spell* ability = make_ability(c.what);
        ability->kind = c.kind;
        ability->cast_rule = c.cast_rule;
        // The hero outlives each case. Without forgetting the earlier abilities, the new bar would
        // select the first case's spell and the ASSERT on the container's ability would fail.
        hero->clear_all();
        hero->current_hp = 10;
        ASSERT_TRUE(hero->learn_ability(ability));
        hero->abilities.back().cooldown = 2;
        make_bar();
        ASSERT_EQ(container(Main_Bar::ABILITY_ACTION)->ability, ability);
        // The alerts outlive the bar too. Blanking the text keeps the previous case's message from
        // being taken for one raised by the first click.
        alerts->show_alert("", Alert_Info);

        click_on(*container(Main_Bar::ABILITY_ACTION));
        EXPECT_EQ(alert_text(), "") << "the first click only switches";
        click_on(*container(Main_Bar::ABILITY_ACTION));
        EXPECT_EQ(alert_text(), c.alert);
        bar.reset();
    }
}

TEST_F(Main_BarTest, HotKeysPickRowsThatExistAndSayWhich)
{
    learn_spells(4);
    make_bar();
    ASSERT_EQ(list_labels(), (std::vector<std::string>{"A", "B", "C", "D"}));
    press_key(SDLK_2);
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->ability->get_label(), "B");
    // Key 5 points past the four rows, so nothing may change: the ability stays B and the alert is
    // still the one from key 2.
    press_key(SDLK_5);
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->ability->get_label(), "B") << "there is no fifth row";
    EXPECT_EQ(alert_text(), "Selected [B]");
    press_key(SDLK_1);
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->ability->get_label(), "A");
    EXPECT_EQ(alert_text(), "Selected [A]");
    EXPECT_EQ(alerts->get_text()->color, MAIN_BAR_ALERT_YELLOW);
    EXPECT_TRUE(list()->row_at(0)->is_selected());
    EXPECT_FALSE(list()->row_at(1)->is_selected());
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION) << "a hot key picks the ability, not the action";
}

TEST_F(Main_BarTest, TheToggleKeySwitchesTheAction)
{
    learn_spells(1);
    make_bar();
    // The presses below use the space bar directly, so the test stops here if the action is bound
    // to another key.
    ASSERT_EQ(config->keys[KeyAction_ToggleAttack], Orvane::KeyCode_Space);
    press_key(SDLK_SPACE);
    EXPECT_EQ(bar->selected_action, Main_Bar::ABILITY_ACTION);
    press_key(SDLK_SPACE);
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION);
    press_key(SDLK_q);
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION);
}

// The passive ability is learned first on purpose: a bar that simply took the hero's first ability
// would show Toughness instead of Bash.
TEST_F(Main_BarTest, TheFirstActiveAbilityIsSelectedAndPassiveOnesAreNeverListed)
{
    Ability_Active* passive = make_ability<Ability_Active>("Toughness");
    passive->kind = AbilityKind_Passive;
    ASSERT_TRUE(hero->learn_ability(passive));
    Ability_Attack* bash = make_ability<Ability_Attack>("Bash", 3, 0);
    ASSERT_TRUE(hero->learn_ability(bash));
    make_bar();
    EXPECT_EQ(list_labels(), std::vector<std::string>{"Bash"});
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->ability, bash);
    EXPECT_FALSE(bar->mana_cost_text->is_visible()) << "an attack without a mana cost";

    // Learned during the run.
    Ability_Active* another_passive = make_ability<Ability_Active>("Thick skin");
    another_passive->kind = AbilityKind_Passive;
    ASSERT_TRUE(hero->learn_ability(another_passive));
    Spell* fire = make_ability("Fire", 4, 12);
    ASSERT_TRUE(hero->learn_ability(fire));
    EXPECT_EQ(list_labels(), (std::vector<std::string>{"Bash", "Fire"}));
    EXPECT_EQ(container(Main_Bar::ABILITY_ACTION)->ability, bash) << "a later one joins the list only";
    // Fire is the fourth ability learned but the second row, because the two passive ones take no
    // row. Its mana cost of 12 then replaces the hidden text of Bash, which costs 0.
    press_key(SDLK_2);
    EXPECT_TRUE(bar->mana_cost_text->is_visible());
    EXPECT_EQ(bar->mana_cost_text->get_text(), "12");
}

TEST_F(Main_BarTest, TheAbilityIconShowsTheHerosTurnsLeft)
{
    Spell* fire = make_ability("Fire", 5);
    make_bar();
    Main_Bar::ActionContainer* slot = container(Main_Bar::ABILITY_ACTION);
    // The hero has no entry for this spell yet, so there are no turns to read and the icon's range
    // stays at 0 although the spell's own cooldown is 5.
    bar->select_ability(fire);
    EXPECT_FLOAT_EQ(slot->icon->max, 0.0f) << "not learned: no cooldown";
    EXPECT_FLOAT_EQ(slot->icon->value, 0.0f);

    ASSERT_TRUE(hero->learn_ability(fire));
    bar->select_ability(fire);
    for (int turns_left : {5, 2, 0})
    {
        SCOPED_TRACE(turns_left);
        // The turns are written straight into the hero's entry, so refresh_cooldowns has to carry
        // them to the icon. The maximum stays at the spell's full 5 while the value follows, for
        // example 2 of 5.
        hero->abilities.front().cooldown = turns_left;
        bar->refresh_cooldowns();
        EXPECT_FLOAT_EQ(slot->icon->min, 0.0f);
        EXPECT_FLOAT_EQ(slot->icon->max, 5.0f);
        EXPECT_FLOAT_EQ(slot->icon->value, static_cast<float>(turns_left));
    }
    // The overlay starts at the centred icon's corner.
    hero->abilities.front().cooldown = 2;
    bar->refresh_cooldowns();
    EXPECT_EQ(slot->icon->get_overlay()->position, slot->icon->position - Vector2<float>(23.0f, 23.0f));
}

TEST_F(Main_BarTest, TheWeaponContainerShowsTheWieldedWeaponUntilItGoes)
{
    GuiTestResources::add_sheet(resources, "equipment", {{"sword", 9, 32, 32}});
    make_bar();
    auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
    sword->name = "sword";
    sword->set_sprite("equipment", "sword");
    hero->equipment->equip(EquipmentSlot_Weapon, sword, false);
    Main_Bar::ActionContainer* weapon = container(Main_Bar::WEAPON_ACTION);
    EXPECT_EQ(weapon->item, sword);
    EXPECT_TRUE(weapon->has_item);
    EXPECT_EQ(weapon->icon->get_area_name(), "sword");
    // The sheet's picture is 32 pixels square, so the container enlarges it by half to 48.
    EXPECT_EQ(weapon->icon->get_scaled_size(), Vector2<float>(48.0f, 48.0f));
    EXPECT_EQ(weapon->get_glow()->color.a, 190) << "a change glows";

    // The sword is released while still wielded. The container holds a plain pointer to it, so the
    // pointer, the flag and the picture must all go at once or the next frame would use a freed
    // weapon.
    sword->release();
    EXPECT_EQ(weapon->item, nullptr);
    EXPECT_FALSE(weapon->has_item);
    EXPECT_EQ(weapon->icon->get_texture(), nullptr);
}

TEST_F(Main_BarTest, TheSaveKeepsTheAbilityOrTheItemOfTheAbilityContainer)
{
    learn_spells(1);
    GuiTestResources::add_sheet(resources, "items", {{"potion", 9, 32, 32}});
    Item potion(ItemType_Drink);
    potion.name = "red_potion";
    potion.set_sprite("items", "potion");
    make_bar();
    EXPECT_EQ(bar->saved_selection().kind, "ability");
    EXPECT_EQ(bar->saved_selection().name, "A");

    // An item goes into the same container that held the ability, and has_ability stays true.
    // saved_selection therefore cannot go by that flag alone: it has to answer "item" here.
    bar->restore_item(&potion);
    Main_Bar::ActionContainer* slot = container(Main_Bar::ABILITY_ACTION);
    EXPECT_TRUE(slot->has_ability) << "the flag stays set";
    EXPECT_FLOAT_EQ(slot->icon->overlay_size.x, 45.0f);
    EXPECT_EQ(bar->saved_selection().kind, "item");
    EXPECT_EQ(bar->saved_selection().name, "red_potion");

    bar->select_ability(nullptr);
    // Both the ability and the item have to be taken out before the save says "none". It also
    // frees the container of the potion, a local that ends with this test while the fixture's bar
    // lives on.
    slot->set_item(nullptr);
    EXPECT_EQ(bar->saved_selection().kind, "none");
    EXPECT_EQ(bar->saved_selection().name, "");
}

TEST_F(Main_BarTest, AReleasedItemLeavesItsContainer)
{
    make_bar();
    auto* potion = new Item(ItemType_Drink);
    bar->restore_item(potion);
    Main_Bar::ActionContainer* slot = container(Main_Bar::ABILITY_ACTION);
    ASSERT_TRUE(slot->has_item);
    potion->release();
    EXPECT_FALSE(slot->has_item);
    EXPECT_EQ(slot->item, nullptr);
    // The hero knows no ability in this test, so nothing is left to save once the item is gone.
    EXPECT_EQ(bar->saved_selection().kind, "none");
}

TEST_F(Main_BarTest, TheBarCannotBeHiddenAndKeepsTheStripsDepth)
{
    make_bar();
    bar->show(false, true);
    EXPECT_TRUE(bar->is_visible());
    bar->set_visible(false);
    EXPECT_TRUE(bar->is_visible());
    const float strip_depth = bar->xp_indicator->depth;
    // The new depth is passed on to the indicators and containers, with the mana text offset by
    // 0.001 to 0.299. The experience strip is left out and keeps the depth read just before.
    bar->set_depth(0.3f);
    EXPECT_FLOAT_EQ(bar->xp_indicator->depth, strip_depth);
    EXPECT_FLOAT_EQ(bar->hp_indicator->depth, 0.3f);
    EXPECT_FLOAT_EQ(container(Main_Bar::ABILITY_ACTION)->depth, 0.3f);
    EXPECT_FLOAT_EQ(bar->mana_cost_text->depth, 0.3f - 0.001f);
}

// The bar answers for its buttons, not for a rectangle around them. At the screen's middle
// contains is false, and the manager reports the mouse release as not taken, so a click there
// stays free for the floor.
TEST_F(Main_BarTest, PointsOffTheButtonsFallThroughToTheFloor)
{
    make_bar();
    EXPECT_FALSE(bar->contains(Vector2<float>(320.0f, 240.0f)));
    EXPECT_TRUE(bar->contains(container(Main_Bar::WEAPON_ACTION)->position));
    EXPECT_TRUE(bar->contains(bar->selection_opener->position));
    EXPECT_FALSE(manager->route_mouse_up(Vector2<float>(320.0f, 240.0f)));
}

TEST_F(Main_BarTest, ABarReleasedBeforeTheHeroIsForgottenByIt)
{
    learn_spells(1);
    make_bar();
    auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
    hero->equipment->equip(EquipmentSlot_Weapon, sword, false);
    ASSERT_EQ(container(Main_Bar::WEAPON_ACTION)->item, sword);
    // These addresses are collected while the bar is alive. After the reset they are only compared
    // with the listener lists and must not be followed, as the objects behind them are gone.
    const Orvane::Reference* weapon_container = container(Main_Bar::WEAPON_ACTION);
    const std::vector<const Orvane::Reference*> parts = {bar.get(), bar->hp_indicator, bar->mana_indicator,
                                                         bar->xp_indicator};
    bar.reset();
    for (const Orvane::Reference* part : parts)
    {
        const auto& listeners = hero->get_listeners();
        EXPECT_EQ(std::find(listeners.begin(), listeners.end(), part), listeners.end());
    }
    const auto& sword_listeners = sword->get_listeners();
    EXPECT_EQ(std::find(sword_listeners.begin(), sword_listeners.end(), weapon_container), sword_listeners.end());
    // Under AddressSanitizer any call into the bar or its parts from here on would be reported.
    ASSERT_TRUE(hero->learn_ability(make_ability("Late")));
    // Learning, changing the weapon and releasing the hero are events a living bar reacts to, so
    // each would reach a part that had stayed registered.
    hero->equipment->equip(EquipmentSlot_Weapon, new Weapon(WeaponType_Mace, WeaponCategory_CloseRange), false)
        ->release();
    hero->release();
    // The fixture keeps this pointer, so it is cleared to avoid leaving it on a released hero.
    hero = nullptr;
}

TEST_F(Main_BarTest, AHeroReleasedBeforeTheBarIsForgottenByIt)
{
    learn_spells(1);
    make_bar();
    hero->current_hp = 42;
    // Frames run after the health change, so the number kept for the comparison is one the
    // indicator showed with the hero alive.
    run(700.0f);
    const std::string last_number = bar->hp_indicator->get_value_text()->get_text();
    screen.hero = nullptr;
    hero->release();
    hero = nullptr;
    EXPECT_EQ(bar->hp_indicator->get_creature(), nullptr);
    EXPECT_EQ(bar->mana_indicator->get_creature(), nullptr);
    EXPECT_EQ(bar->xp_indicator->get_creature(), nullptr);
    // More frames run without a hero: the indicators must get through them with a null creature
    // and leave the text untouched.
    run(100.0f);
    EXPECT_EQ(bar->hp_indicator->get_value_text()->get_text(), last_number) << "the last picture stays";
}
} // namespace
