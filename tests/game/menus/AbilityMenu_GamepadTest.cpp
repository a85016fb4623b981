/*
 * Runs the game-pad ability chooser against a simulated controller and checks three things that
 * can differ: the highlighted row, the selected row and the ability on the bar. A test first calls
 * make_chooser, because neither the chooser nor the bar exists before it. Input then goes from the
 * virtual pad through a step of the fixture to the chooser, whose return value says whether it
 * took the press. Browsing moves just the highlight and the scroll position, while A or an opening
 * of the chooser brings the selection into play.
 */
#include "game/menus/AbilityMenu_Gamepad.h"

#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/ImageButton.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/Main_Bar_GamePad.h"
#include "game/gui/guiMenuManager.h"
#include "tests/game/gui/HudFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The skills tab's chooser (300 x 200, so that a dozen detailed rows overflow it) under the game-pad bar, which
// lists the hero's spells in it; pads are SDL virtual controllers, and the chooser is handed the pad on the
// frame a button goes up, as the menu manager does.
class AbilityMenu_GamepadTest : public HudFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it supplies the profile written to here. The pad
        // plugged in last is the one press finds as pads.back().
        HudFixture::SetUp();
        profile->gamepad_mode = true;
        plug_in_pad();
    }
    void TearDown() override
    {
        // The bar was given a raw pointer to the chooser, so it goes first. Left to the
        // destructors the order would be the reverse, since chooser is a member of this class and
        // bar is inherited.
        bar.reset();
        chooser.reset();
        HudFixture::TearDown();
    }

    // The spells are learned before bind_hero, so the bar finds them when it fills the chooser's
    // list and picks the first one. With 0 spells the list stays empty and the bar has no ability.
    void make_chooser(int spells)
    {
        learn_spells(spells);
        chooser = std::make_unique<AbilityMenu_Gamepad>(Vector2<float>(400.0f, 300.0f), Vector2<float>(300.0f, 200.0f));
        manager = std::make_unique<guiMenuManager>();
        bar = std::make_unique<Main_Bar_GamePad>(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 480.0f),
                                                 chooser.get(), 0.25f);
        bar->show(true, false);
        bar->bind_hero(hero);
        chooser->get_list()->move_to(Vector2<float>(100.0f, 100.0f));
        chooser->set_visible(true);
    }
    AbilityTab* list() const { return chooser->get_list(); }
    // The pad's button goes down and up; the chooser's answer on the release frame.
    bool press(SDL_GameControllerButton button)
    {
        VirtualPad& pad = *pads.back();
        pad.set_button(button, true);
        step();
        pad.set_button(button, false);
        step();
        return chooser->on_pad_button_pressed(pad.pad());
    }
    // The row's top relative to the clip window's top: on screen while within [0, visible height).
    float row_top_in_view(int index) const { return list()->row_at(index)->position.y - list()->position.y; }
    // Null when no ability was ever put on the bar, as with a hero who knows no spells.
    Ability* bar_ability() const { return bar->action_containers[Main_Bar::ABILITY_ACTION]->ability; }

    std::unique_ptr<AbilityMenu_Gamepad> chooser;
};

TEST_F(AbilityMenu_GamepadTest, IsTheBareListWithoutFrameOrToggle)
{
    make_chooser(2);
    EXPECT_FALSE(chooser->get_frame()->is_visible());
    EXPECT_FALSE(chooser->get_compact_toggle()->is_visible());
    EXPECT_EQ(chooser->compact_rows, 0);
    EXPECT_FALSE(chooser->animated);
    EXPECT_EQ(chooser->menu_size, Vector2<float>(300.0f, 200.0f));
    EXPECT_EQ(list()->get_scaled_size(), Vector2<float>(300.0f, 200.0f));
}

TEST_F(AbilityMenu_GamepadTest, UpAndDownMoveTheHighlightButStopAtTheEndsAndAreAlwaysTaken)
{
    make_chooser(12);
    ASSERT_EQ(list()->row_count(), 12);
    ASSERT_EQ(list()->highlighted, 0) << "the bar chose the first spell learned";
    struct Case
    {
        SDL_GameControllerButton button;
        int highlighted;
    };
    // The presses run in turn on one chooser, so each expected row builds on the one before: 0, 1,
    // 2, 1, 1.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0}, // first row: nothing before it
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 1},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1}, // not the list's
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "to row " << c.highlighted);
        const bool taken = press(c.button);
        EXPECT_EQ(taken, c.button != SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        EXPECT_EQ(list()->highlighted, c.highlighted);
        EXPECT_EQ(list()->cursor, 0) << "browsing selects nothing";
        EXPECT_EQ(bar_ability(), abilities[0]);
    }
    // From row 1, ten presses reach row 11 and the other ten must leave it there, yet still be
    // reported as taken.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    EXPECT_EQ(list()->highlighted, 11) << "no wrapping past the last row";
    const float last_top = row_top_in_view(11);
    EXPECT_GE(last_top, 0.0f);
    EXPECT_LT(last_top, list()->visible_height) << "the highlighted last row is scrolled into view";
    EXPECT_LT(row_top_in_view(0), 0.0f) << "the first row scrolled away above";
}

TEST_F(AbilityMenu_GamepadTest, UpOnTheFirstRowScrollsBackToIt)
{
    make_chooser(12);
    // The list scrolled away from the highlighted first row, as the wheel of a mouse would leave it.
    list()->scroll_by(-400.0f);
    // Without this check the test could pass on a list that had never scrolled.
    ASSERT_LT(row_top_in_view(0), 0.0f);
    EXPECT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_EQ(list()->highlighted, 0);
    EXPECT_GE(row_top_in_view(0), 0.0f);
    EXPECT_LT(row_top_in_view(0), list()->visible_height);
}

TEST_F(AbilityMenu_GamepadTest, TheLeftStickBrowsesLikeTheDpad)
{
    make_chooser(3);
    VirtualPad& pad = *pads.back();
    // SDL's vertical axis grows downwards, so 32767 is the stick pushed fully down. The chooser is
    // asked on the frame the stick goes out, not on its return as press does for buttons.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    step();
    EXPECT_TRUE(chooser->on_pad_button_pressed(pad.pad()));
    EXPECT_EQ(list()->highlighted, 1);
    // The stick spends a frame at the centre, so that the upward push starts from rest.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    step();
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    step();
    EXPECT_TRUE(chooser->on_pad_button_pressed(pad.pad()));
    EXPECT_EQ(list()->highlighted, 0);
}

TEST_F(AbilityMenu_GamepadTest, APutsTheHighlightedAbilityOnTheBarAndLetsThePressGoOn)
{
    make_chooser(3);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_FALSE(press(SDL_CONTROLLER_BUTTON_A)) << "A is not taken";
    EXPECT_EQ(bar_ability(), abilities[2]);
    EXPECT_EQ(list()->cursor, 2);
    EXPECT_TRUE(list()->row_at(2)->is_selected());
    EXPECT_FALSE(list()->row_at(0)->is_selected());
}

TEST_F(AbilityMenu_GamepadTest, OpeningSelectsTheBarsAbilityOrNoRow)
{
    make_chooser(3);
    bar->select_ability(abilities[1]);
    // Clearing the list's selection by hand means that a selected row after reopening can come
    // only from the opening itself.
    list()->select_ability(nullptr);
    chooser->set_visible(false);
    chooser->set_visible(true);
    EXPECT_TRUE(list()->row_at(1)->is_selected()) << "the bar's ability is selected again on opening";
    EXPECT_EQ(list()->highlighted, 1);

    chooser->set_visible(false);
    // Only the flag is cleared and the ability pointer stays set, so the flag alone has to keep
    // the opening from selecting a row.
    bar->action_containers[Main_Bar::ABILITY_ACTION]->has_ability = false;
    chooser->show(true, false);
    EXPECT_TRUE(chooser->is_visible());
    for (int i = 0; i < list()->row_count(); ++i)
        EXPECT_FALSE(list()->row_at(i)->is_selected()) << "row " << i;
}

TEST_F(AbilityMenu_GamepadTest, AOnAnEmptyListDoesNothing)
{
    make_chooser(0);
    ASSERT_EQ(list()->row_count(), 0);
    EXPECT_FALSE(press(SDL_CONTROLLER_BUTTON_A));
    // Up and down count as taken even with no row to move to, whereas A is passed on as it is on a
    // filled list.
    EXPECT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    EXPECT_TRUE(press(SDL_CONTROLLER_BUTTON_DPAD_UP));
    EXPECT_EQ(bar_ability(), nullptr);
}
} // namespace
