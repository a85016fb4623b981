/*
 * Drives the ability chooser of the main bar with simulated clicks, drags, wheel turns and keys,
 * then reads back the list, the cursor and the selected ability. A case learns its spells first,
 * then makes the bar, then opens the chooser. The bar, the chooser and the list share one
 * selection, so a pick made through one is checked through the others. After a close, the
 * scale-out has to run before the chooser is opened again.
 */
#include "game/gui/AbilityMenu.h"
#include "game/gui/ImageButton.h"
#include "game/menus/MiniMap.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const Orvane::Color PLAIN(66, 66, 66, 255);
const Orvane::Color HOVER(89, 89, 44, 255);

using AbilityMenuTest = HudFixture;

// A container without an ability gives an empty label, so a case can compare labels without a null
// check of its own.
std::string selected_label(const Main_Bar& bar)
{
    const Ability* ability = bar.action_containers[Main_Bar::ABILITY_ACTION]->ability;
    return ability != nullptr ? ability->get_label() : "";
}

TEST_F(AbilityMenuTest, APickedRowComesFirstWhenTheChooserOpensAgain)
{
    learn_spells(4);
    make_bar();
    MiniMap minimap(Vector2<float>(100.0f, 100.0f), Vector2<float>(256.0f, 256.0f));
    minimap.set_visible(true);
    open_chooser();
    ASSERT_TRUE(chooser()->is_visible());
    EXPECT_EQ(bar->selection_opener->get_area_name(), "ability_selection_opener_open");
    EXPECT_TRUE(played("mainbar_action_type_changed"));
    EXPECT_FALSE(minimap.is_visible()) << "opening closes the other menus";

    // Rows count from 0, so in the list A, B, C, D this point lies on C.
    const Vector2<float> third = row_point(2);
    click_on(third.x, third.y);
    EXPECT_EQ(selected_label(*bar), "C");
    EXPECT_EQ(bar->selected_action, Main_Bar::ABILITY_ACTION);
    EXPECT_FALSE(chooser()->is_visible()) << "a pick closes the chooser";
    EXPECT_EQ(list()->cursor, 2);
    run(300.0f); // the scale-out

    // The pick moves to the front and the rest keep their order: A, B, C, D becomes C, A, B, D.
    // The cursor goes along with the picked row, from 2 to 0.
    open_chooser();
    EXPECT_EQ(list_labels(), (std::vector<std::string>{"C", "A", "B", "D"}));
    EXPECT_EQ(list()->cursor, 0);
    click_on(320.0f, 470.0f); // the floor
    EXPECT_FALSE(chooser()->is_visible());

    // The number keys follow the new order, not the order of learning: 2 now gives A and 1 gives
    // C.
    press_key(SDLK_2);
    EXPECT_EQ(selected_label(*bar), "A");
    press_key(SDLK_1);
    EXPECT_EQ(selected_label(*bar), "C");
}

TEST_F(AbilityMenuTest, ADragOfTwelvePixelsScrollsAndPicksNothing)
{
    learn_spells(8);
    make_bar();
    open_chooser();
    ASSERT_TRUE(chooser()->scrollable);
    // The second argument of row_point is the distance below the row's top.
    const Vector2<float> on_second = row_point(1, 40.0f);
    const float first_y = list()->row_at(0)->position.y;

    press(on_second.x, on_second.y);
    // 15 pixels is past the limit of twelve, so the list follows the pointer by the full 15 and
    // the release does not count as a click.
    move_to(on_second.x, on_second.y - 15.0f);
    release();
    EXPECT_FLOAT_EQ(list()->row_at(0)->position.y, first_y - 15.0f);
    EXPECT_EQ(selected_label(*bar), "A") << "nothing picked";
    EXPECT_TRUE(chooser()->is_visible());

    // The point is worked out again because the list has moved by 15 pixels. The next move, 11
    // pixels, stays under the limit, so its release is still a click and picks B.
    const Vector2<float> again = row_point(1, 40.0f);
    press(again.x, again.y);
    move_to(again.x, again.y - 11.0f);
    release();
    EXPECT_EQ(selected_label(*bar), "B");
    EXPECT_FALSE(chooser()->is_visible());
}

TEST_F(AbilityMenuTest, OnlyRowsShowingInTheClipWindowArePicked)
{
    learn_spells(8);
    make_bar();
    open_chooser();
    // Row 1 scrolled up until its top lies 2 pixels below the frame's top, in the margin above the clip window:
    // a click there, on the frame, picks nothing.
    list()->scroll_by(2.0f - row_point(1, 0.0f).y);
    step();
    // With the row's top at 2, a point 8 pixels further down lies at 10. The second assertion
    // makes sure that this is still above the clip window should the margin change; otherwise the
    // click would land on a row that shows.
    const Vector2<float> hidden = row_point(1, 8.0f);
    ASSERT_FLOAT_EQ(hidden.y, 10.0f);
    ASSERT_LT(hidden.y, list()->position.y + JournalTab::clip_top_margin());
    click_on(hidden.x, hidden.y);
    EXPECT_EQ(selected_label(*bar), "A");
    EXPECT_TRUE(chooser()->is_visible());
}

TEST_F(AbilityMenuTest, TheCompactInterfacePicksTheRowItDraws)
{
    // With the setting in place before the bar is made, the chooser opens with compact rows and
    // needs no click on the toggle.
    config->compact_gui = true;
    learn_spells(3);
    make_bar();
    open_chooser();
    ASSERT_EQ(chooser()->compact_rows, 1);
    // Just inside the second row's top: 10 pixels off, the point would fall between the rows.
    const Vector2<float> top_of_second = row_point(1, 5.0f);
    click_on(top_of_second.x, top_of_second.y);
    EXPECT_EQ(selected_label(*bar), "B");
}

TEST_F(AbilityMenuTest, AListShorterThanItsViewNeitherWheelsNorDrags)
{
    learn_spells(1);
    make_bar();
    open_chooser();
    ASSERT_FALSE(chooser()->scrollable);
    const float first_y = list()->row_at(0)->position.y;
    const Vector2<float> on_row = row_point(0);
    move_to(on_row.x, on_row.y);
    push_wheel(-1);
    move_to(on_row.x + 1.0f, on_row.y);
    push_wheel(1);
    move_to(on_row.x, on_row.y);
    press(on_row.x, on_row.y);
    // 40 pixels would be a drag on a long list, so the row stays put because the list cannot
    // scroll, not because the move is too short.
    move_to(on_row.x, on_row.y - 40.0f);
    EXPECT_FLOAT_EQ(list()->row_at(0)->position.y, first_y);
}

TEST_F(AbilityMenuTest, TheWheelScrollsALongListAStepAtATime)
{
    learn_spells(8);
    make_bar();
    open_chooser();
    const float first_y = list()->row_at(0)->position.y;
    const Vector2<float> on_row = row_point(0);
    move_to(on_row.x, on_row.y);
    // A turn of -1 moves the rows up by one step, which makes their y smaller; the turn of 1
    // further down takes exactly that step back.
    push_wheel(-1);
    move_to(on_row.x + 1.0f, on_row.y);
    EXPECT_FLOAT_EQ(list()->row_at(0)->position.y, first_y - JournalTab::ROW_STEP);
    push_wheel(1);
    move_to(on_row.x, on_row.y);
    EXPECT_FLOAT_EQ(list()->row_at(0)->position.y, first_y);
}

TEST_F(AbilityMenuTest, TheCompactToggleShrinksEveryRowAndScrollsBackToTheSelection)
{
    learn_spells(10);
    make_bar();
    open_chooser();
    // Picks a row further down, so that scrolling back to the selection can be told from scrolling
    // back to the first row.
    press_key(SDLK_4);
    ASSERT_EQ(list()->cursor, 3);
    ImageButton* toggle = chooser()->get_compact_toggle();
    const Orvane::Rectangle<float> on_toggle = toggle->get_bounds();
    click_on(on_toggle.x + on_toggle.width - 4.0f, on_toggle.y + 4.0f);
    EXPECT_EQ(chooser()->compact_rows, 1);
    EXPECT_TRUE(toggle->is_highlighted());
    for (int i = 0; i < list()->row_count(); ++i)
    {
        SCOPED_TRACE(i);
        const AbilitySlot* row = list()->row_at(i);
        EXPECT_FALSE(row->detailed);
        // The icon and its inset, 5 pixels below, and 10 for the row.
        EXPECT_FLOAT_EQ(row->get_height(), 2.0f * ICON + 10.0f + 5.0f + 10.0f);
    }
    // It is the row under the cursor, not row 0, that ends up 15 pixels below the top of the list.
    EXPECT_FLOAT_EQ(list()->row_at(3)->position.y, list()->position.y + 15.0f);
    EXPECT_TRUE(chooser()->is_visible()) << "the toggle picks nothing";

    // Uses the bounds read before the first click, so the toggle has to stay in place when the
    // rows shrink.
    click_on(on_toggle.x + on_toggle.width - 4.0f, on_toggle.y + 4.0f);
    EXPECT_EQ(chooser()->compact_rows, 0);
    EXPECT_TRUE(list()->row_at(0)->detailed);
}

TEST_F(AbilityMenuTest, RowsCoolingDownOrSelectedTakeNoHoverColour)
{
    learn_spells(3);
    make_bar();
    // Started before the chooser opens. Row 0 is the selected one, row 1 cools down and row 2 is
    // neither, so the loop meets all three states.
    hero->start_cooldown(hero->abilities[1].ability);
    open_chooser();
    for (int i : {0, 1, 2})
    {
        SCOPED_TRACE(i);
        const Vector2<float> on_row = row_point(i);
        move_to(on_row.x, on_row.y);
        const Orvane::Color colour = list()->row_at(i)->get_background()->color;
        if (i == 2)
            EXPECT_EQ(colour, HOVER);
        else
            EXPECT_NE(colour, HOVER);
    }
    EXPECT_TRUE(list()->row_at(1)->is_cooling_down());
    EXPECT_EQ(list()->row_at(1)->get_background()->color, PLAIN);
    // Moving on to another row has to give the row left behind its plain colour again.
    const Vector2<float> back = row_point(0);
    move_to(back.x, back.y);
    EXPECT_EQ(list()->row_at(2)->get_background()->color, PLAIN) << "left behind";
}

TEST_F(AbilityMenuTest, AReleaseOutsideTheOpenChooserClosesIt)
{
    learn_spells(2);
    make_bar();
    // Tries a spot away from the bar first, then a container of the bar, which has to take the
    // click as a close as well.
    for (bool on_a_container : {false, true})
    {
        SCOPED_TRACE(on_a_container);
        open_chooser();
        ASSERT_TRUE(chooser()->is_visible());
        if (on_a_container)
            click_on(*container(Main_Bar::WEAPON_ACTION));
        else
            click_on(600.0f, 20.0f);
        EXPECT_FALSE(chooser()->is_visible());
        EXPECT_EQ(bar->selection_opener->get_area_name(), "ability_selection_opener");
        EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION) << "the container click only closed the chooser";
        run(300.0f); // the scale-out
    }
    // Any button but the left one closes it, even over the bar.
    open_chooser();
    click_on(container(Main_Bar::ABILITY_ACTION)->position.x, container(Main_Bar::ABILITY_ACTION)->position.y,
             SDL_BUTTON_RIGHT);
    EXPECT_FALSE(chooser()->is_visible());
    // The right click lands on the ability container, yet the selected action does not move there.
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION);
}

TEST_F(AbilityMenuTest, TheFrameNeverReachesAboveTheScreen)
{
    struct Case
    {
        float y;
        float height;
    };
    // The bottom edge at 300 leaves room for a height of 300, so the top is at 0. At 600 the
    // height stops at 500 and the top is at 100. The left edge is 450 - 400 = 50 in both cases.
    for (const Case& c : {Case{300.0f, 300.0f}, Case{600.0f, 500.0f}})
    {
        SCOPED_TRACE(c.y);
        AbilityMenu menu(Vector2<float>(450.0f, c.y));
        EXPECT_FLOAT_EQ(menu.get_frame()->get_height(), c.height);
        EXPECT_EQ(menu.menu_size, Vector2<float>(400.0f, c.height));
        // It hangs from its bottom-right corner.
        EXPECT_EQ(menu.get_frame()->get_bounds(), Orvane::Rectangle<float>(50.0f, c.y - c.height, 400.0f, c.height));
        EXPECT_FALSE(menu.is_visible());
    }
}

TEST_F(AbilityMenuTest, TheCursorWrapsOnlyWhenAllowed)
{
    learn_spells(3);
    make_bar();
    // The chooser stays closed in this case: the list keeps its cursor and selection without being
    // shown.
    AbilityTab* rows = list();
    rows->cursor = 2;
    rows->cursor_next();
    EXPECT_EQ(rows->cursor, 0);
    EXPECT_TRUE(rows->row_at(0)->is_selected());
    rows->cursor_previous();
    EXPECT_EQ(rows->cursor, 2);

    // Without wrapping the cursor stops at both ends, at 2 going forward and at 0 going back.
    rows->wrap = false;
    rows->cursor_next();
    EXPECT_EQ(rows->cursor, 2);
    rows->cursor = 0;
    rows->cursor_previous();
    EXPECT_EQ(rows->cursor, 0);

    // Browsing with the wheel goes the same way and says what was picked.
    rows->wrap = true;
    // The cursor is at 0 from the step before, so going back wraps to the third spell, C, and
    // going on returns to A.
    bar->select_previous_ability();
    EXPECT_EQ(selected_label(*bar), "C");
    EXPECT_EQ(alert_text(), "Selected [C]");
    bar->select_next_ability();
    EXPECT_EQ(selected_label(*bar), "A");
}

TEST_F(AbilityMenuTest, WithoutActiveAbilitiesTheListIsEmptyAndBrowsingDoesNothing)
{
    make_bar();
    EXPECT_EQ(list()->row_count(), 0);
    // Without rows there is no last index to wrap to, so both directions must leave the cursor at
    // 0 and not at -1 or 1.
    list()->cursor_next();
    list()->cursor_previous();
    bar->select_next_ability();
    bar->select_previous_ability();
    press_key(SDLK_1);
    EXPECT_EQ(list()->cursor, 0);
    EXPECT_FALSE(container(Main_Bar::ABILITY_ACTION)->has_ability);
    EXPECT_EQ(alert_text(), "");
    open_chooser();
    EXPECT_TRUE(chooser()->is_visible());
    EXPECT_FALSE(chooser()->scrollable);
}
} // namespace
