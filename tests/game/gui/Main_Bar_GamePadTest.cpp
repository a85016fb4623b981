/*
 * Drives the game-pad bar with a virtual pad, direct calls and the mouse, and checks its list,
 * containers and glyphs. A pad press goes through the menu manager to the bar, which takes it only
 * while its list is open; a step then chooses an ability, widens its row and slides the list to
 * it. Slides take time, so the tests run frames before reading positions. The chooser belongs to
 * the fixture and is only lent to the bar, so it is built before the bar and freed after it.
 */
#include "game/gui/Main_Bar_GamePad.h"

#include "game/gui/ImageButtonGamePadButton.h"
#include "game/gui/XPIndicator.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The widths come from the bar's own constants, so the tests check which row is the wide one and
// not a number of pixels.
constexpr float SELECTED = Main_Bar_GamePad::SELECTED_ROW_WIDTH;
constexpr float OTHER = Main_Bar_GamePad::ROW_WIDTH;

// The game-pad bar over the 640 x 480 screen with the general menu's chooser, which the fixture owns and which
// outlives the bar; the hero knows three spells "A", "B" and "C" unless a test says otherwise.
class Main_Bar_GamePadTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        profile->gamepad_mode = true;
    }
    void TearDown() override
    {
        // The bar holds a plain pointer to the chooser, so it goes first. Both go before the base
        // fixture is taken down, because otherwise they would live on until this object is
        // destroyed.
        bar.reset();
        general_menu_chooser.reset();
        HudFixture::TearDown();
    }

    void make_pad_bar(int spells = 3)
    {
        // The spells are learned before the hero is bound, so the bar finds them at that moment;
        // zero leaves its list empty.
        learn_spells(spells);
        general_menu_chooser =
            std::make_unique<AbilityMenu_Gamepad>(Vector2<float>(600.0f, 440.0f), Vector2<float>(560.0f, 400.0f));
        manager = std::make_unique<guiMenuManager>();
        bar = std::make_unique<Main_Bar_GamePad>(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 480.0f),
                                                 general_menu_chooser.get(), 0.25f);
        bar->show(true, false);
        manager->add_menu(bar.get());
        // Binding comes last, when the bar is already shown and known to the manager.
        bar->bind_hero(hero);
    }
    // The cast is unchecked and holds only after make_pad_bar. With a bar from the fixture's
    // make_bar it would be undefined behaviour.
    Main_Bar_GamePad& pad_bar() const { return static_cast<Main_Bar_GamePad&>(*bar); }
    const std::vector<AbilitySlot*>& rows() const { return pad_bar().list_rows; }
    std::vector<float> widths() const
    {
        std::vector<float> out;
        for (const AbilitySlot* row : rows())
            out.push_back(row->get_width());
        return out;
    }
    std::vector<float> xs() const
    {
        std::vector<float> out;
        for (const AbilitySlot* row : rows())
            out.push_back(row->position.x);
        return out;
    }
    // Where the rows stand once the list is still: stacked edge to edge from the screen's middle, raised by the
    // current row's y in a stack with 10-pixel gaps, so that the current row sits at the middle.
    std::vector<float> resting_ys(int current) const
    {
        // The 10-pixel gap counts in the offset but not between the rows. With rows h high and row
        // 1 current, the offset is h + 10 and the rows stand at 230 - h, 230 and 230 + h.
        float offset = 0.0f;
        for (int i = 0; i < current; ++i)
            offset += rows()[static_cast<size_t>(i)]->get_height() + 10.0f;
        std::vector<float> out;
        float y = 240.0f - offset;
        for (const AbilitySlot* row : rows())
        {
            out.push_back(y);
            y += row->get_height();
        }
        return out;
    }
    std::vector<float> ys() const
    {
        std::vector<float> out;
        for (const AbilitySlot* row : rows())
            out.push_back(row->position.y);
        return out;
    }
    // One d-pad tap (down, then up) routed to the menus as the game screen does on the release frame.
    bool tap(VirtualPad& pad, SDL_GameControllerButton button)
    {
        pad.set_button(button, true);
        step();
        // The press frame is routed too, but its answer is dropped: the result of a tap is what
        // the menus say on the release frame.
        manager->route_pad_button_pressed(pad.pad());
        pad.set_button(button, false);
        step();
        return manager->route_pad_button_pressed(pad.pad());
    }
    Ability* shown_ability() const { return container(Main_Bar::ABILITY_ACTION)->ability; }

    std::unique_ptr<AbilityMenu_Gamepad> general_menu_chooser;
};

TEST_F(Main_Bar_GamePadTest, OpeningTheListSlidesItsRowsInFromTheLeftEdge)
{
    make_pad_bar();
    pad_bar().open_ability_selection();
    EXPECT_TRUE(bar->is_selection_open());
    ASSERT_EQ(rows().size(), 3u);
    EXPECT_EQ(widths(), (std::vector<float>{SELECTED, OTHER, OTHER})) << "the selected ability's row is wider";
    EXPECT_EQ(xs(), (std::vector<float>{-400.0f, -400.0f, -400.0f}));
    // Only x is animated on opening; the heights are final from the first moment.
    EXPECT_EQ(ys(), resting_ys(0));
    // Frames of 16 ms: a tween ends on the first frame past its time, and the pool steps an entry moved into a
    // finished one's slot on the next frame.
    run(144.0f);
    for (float x : xs())
    {
        EXPECT_GT(x, -400.0f);
        EXPECT_LT(x, 0.0f) << "still on the way at 144 ms";
    }
    // At 16 ms a frame, 144 ms is nine frames, the last one before 150. The tenth, at 160, ends
    // the slide, and the eleventh, at 176, covers a tween that was moved within the pool.
    run(32.0f);
    EXPECT_EQ(xs(), (std::vector<float>{0.0f, 0.0f, 0.0f})) << "arrived after 150 ms";
    EXPECT_EQ(rows()[0]->ability, abilities[0]);
    EXPECT_TRUE(rows()[0]->is_selected());
    EXPECT_EQ(bar->selection_opener->get_area_name(), "ability_selection_opener_open");

    pad_bar().close_ability_selection();
    EXPECT_FALSE(bar->is_selection_open());
    EXPECT_EQ(bar->selection_opener->get_area_name(), "ability_selection_opener");
}

TEST_F(Main_Bar_GamePadTest, AStepWhileTheListIsOpenMovesTheRowsIn100Milliseconds)
{
    make_pad_bar();
    pad_bar().open_ability_selection();
    // Lets the opening slide finish, so that the step below is the only thing moving the rows.
    run(200.0f);
    const std::vector<float> before = ys();
    bar->select_next_ability();
    EXPECT_EQ(shown_ability(), abilities[1]);
    EXPECT_EQ(widths(), (std::vector<float>{OTHER, SELECTED, OTHER}));
    EXPECT_EQ(ys(), before) << "the rows slide from where they are";
    // Six frames make 96 ms, just short of the 100. The two frames after them reach 128: one to
    // pass the end and one for a tween moved within the pool.
    run(96.0f);
    EXPECT_LT(ys()[0], before[0]);
    EXPECT_GT(ys()[0], resting_ys(1)[0]) << "still on the way at 96 ms";
    run(32.0f);
    EXPECT_EQ(ys(), resting_ys(1)) << "arrived after 100 ms";
    EXPECT_EQ(xs(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(Main_Bar_GamePadTest, TheDpadStepsThroughTheListWithoutWrappingOrSaying)
{
    make_pad_bar();
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    pad_bar().open_ability_selection();
    struct Case
    {
        SDL_GameControllerButton button;
        int cursor;
    };
    // Each case starts where the one before it ended, so their order matters: the cursor goes 0,
    // 0, 1, 2, 2, 1.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0}, // at the first row: nothing before it
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2}, // at the last row: no wrapping
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "to row " << c.cursor);
        logger.lines.clear();
        // An offset other than zero is set before every tap, so the check below sees a reset made
        // by this tap, also at the ends where the cursor stays.
        screen.target_offset = Vector2<int>(3, -2);
        EXPECT_TRUE(tap(pad, c.button)) << "taken while the list is open";
        EXPECT_EQ(list()->cursor, c.cursor);
        EXPECT_EQ(shown_ability(), abilities[static_cast<size_t>(c.cursor)]);
        EXPECT_TRUE(played("save_slot_toggle")) << "the ability is chosen again even at an end";
        EXPECT_TRUE(bar->is_selection_open());
        EXPECT_EQ(bar->selected_action, Main_Bar::ABILITY_ACTION);
        // rfind with position 0 matches only at the start of the text, so npos means that the
        // alert does not begin with "Selected [".
        EXPECT_EQ(alert_text().rfind("Selected [", 0), std::string::npos);
        EXPECT_EQ(screen.target_offset, Vector2<int>(0, 0)) << "the aim starts again from the hero";
    }
    EXPECT_FALSE(played("mainbar_action_type_changed")) << "the switch to the ability is silent";

    // A stick flick down is a step forward too.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    // The last case left the cursor on row 1, so one step forward gives 2. Unlike a tap, the stick
    // is still pushed when the frame is routed.
    step();
    EXPECT_TRUE(manager->route_pad_button_pressed(pad.pad()));
    EXPECT_EQ(list()->cursor, 2);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    step();
}

TEST_F(Main_Bar_GamePadTest, WithTheListClosedThePadIsNotTaken)
{
    make_pad_bar();
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    screen.target_offset = Vector2<int>(3, -2);
    EXPECT_FALSE(tap(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    pad.set_axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    step();
    EXPECT_FALSE(manager->route_pad_button_pressed(pad.pad()));
    EXPECT_FALSE(manager->route_pad_update(pad.pad()));
    EXPECT_EQ(list()->cursor, 0);
    EXPECT_EQ(screen.target_offset, Vector2<int>(3, -2)) << "nothing was aimed again";
    // Holding the focus and taking input are separate: the closed bar keeps the pad's focus, yet
    // it has just turned down a tap, a stick push and an update.
    EXPECT_TRUE(bar->holds_pad_focus(pad.pad()));

    pad_bar().open_ability_selection();
    EXPECT_TRUE(manager->route_pad_update(pad.pad())) << "an open list takes the pad's frame";
}

TEST_F(Main_Bar_GamePadTest, BothContainersAlwaysLookSelectedAndStand20PixelsApart)
{
    make_pad_bar();
    // On the plain bar the container that is not chosen looks unselected. Here each has a button
    // of its own, so every call that could redraw them is followed by this check.
    const auto both_selected = [this]()
    {
        return container(0)->get_area_name() == "action_bkg_selected" &&
               container(1)->get_area_name() == "action_bkg_selected";
    };
    EXPECT_TRUE(both_selected());
    bar->select_action(Main_Bar::ABILITY_ACTION, true);
    EXPECT_TRUE(both_selected());
    bar->select_action(Main_Bar::WEAPON_ACTION, false);
    EXPECT_TRUE(both_selected());
    bar->select_next_ability();
    EXPECT_TRUE(both_selected());
    bar->on_screen_resize(640, 480);
    EXPECT_TRUE(both_selected());
    EXPECT_FALSE(played("mainbar_action_type_changed"));

    EXPECT_EQ(container(1)->position, Vector2<float>(640.0f - 64.0f * 0.9f, 480.0f - 64.0f * 0.9f));
    // The distance is 84 pixels, against 74 on the plain bar: the ability container keeps its
    // place in the corner and the weapon stands 10 pixels higher.
    EXPECT_FLOAT_EQ(container(1)->position.y - container(0)->position.y, 64.0f + 20.0f);
    EXPECT_EQ(pad_bar().weapon_glyph->position, container(0)->get_bounds().top_right());
    EXPECT_EQ(pad_bar().ability_glyph->position, container(1)->get_bounds().top_right());
    // The opener left of the ability glyph and lower; the choose glyph and the inventory icon above it.
    const Orvane::Rectangle<float> glyph = pad_bar().ability_glyph->get_bounds();
    // Subtracting a negative y moves down, so the opener is 33 pixels below the glyph's centre and
    // 56 plus the glyph's width to its left.
    EXPECT_EQ(bar->selection_opener->position,
              glyph.get_center() - Vector2<float>(36.0f + glyph.width + 20.0f, -18.0f - 15.0f));
    EXPECT_EQ(pad_bar().choose_glyph->position,
              bar->selection_opener->get_bounds().get_center() - Vector2<float>(0.0f, 18.0f + 15.0f));
    EXPECT_EQ(pad_bar().inventory_icon->position, pad_bar().choose_glyph->position - Vector2<float>(0.0f, 47.0f));
    EXPECT_EQ(bar->xp_indicator->position, Vector2<float>(0.0f, 0.0f)) << "the strip runs along the top";
}

TEST_F(Main_Bar_GamePadTest, MousePressesAndReleasesDoNothing)
{
    make_pad_bar();
    logger.lines.clear();
    // The list needs one element type, hence the casts to the common base. On the plain bar these
    // clicks would switch the action or ask for a target.
    for (const Orvane::Object2d* target : {static_cast<const Orvane::Object2d*>(container(Main_Bar::ABILITY_ACTION)),
                                           static_cast<const Orvane::Object2d*>(container(Main_Bar::WEAPON_ACTION)),
                                           static_cast<const Orvane::Object2d*>(bar->selection_opener)})
        click_on(*target);
    EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION);
    EXPECT_FALSE(bar->is_selection_open());
    EXPECT_FALSE(chooser()->is_visible());
    EXPECT_EQ(alert_text(), "");
    EXPECT_FALSE(played("mainbar_action_type_changed"));
    EXPECT_FALSE(played("save_slot_toggle"));
}

TEST_F(Main_Bar_GamePadTest, GlyphsKeepTheBindingsTheBarWasBuiltWith)
{
    make_pad_bar();
    const std::vector<std::string> before = {pad_bar().weapon_glyph->image, pad_bar().ability_glyph->image,
                                             pad_bar().choose_glyph->image, pad_bar().inventory_glyph->image};
    EXPECT_EQ(before, (std::vector<std::string>{"button_a", "button_b", "button_RB", "button_y"}));
    // Weapon moves from A to X and ability from B to Y, so a bar that read the bindings again on a
    // resize or a change of action would show other pictures.
    config->rebind_gamepad_action(GamepadAction_WeaponAttack, Orvane::PadButton_X);
    config->rebind_gamepad_action(GamepadAction_AbilityAttack, Orvane::PadButton_Y);
    bar->on_screen_resize(640, 480);
    bar->select_action(Main_Bar::ABILITY_ACTION, true);
    const std::vector<std::string> after = {pad_bar().weapon_glyph->image, pad_bar().ability_glyph->image,
                                            pad_bar().choose_glyph->image, pad_bar().inventory_glyph->image};
    EXPECT_EQ(after, before);
    EXPECT_EQ(pad_bar().weapon_glyph->bound_button, Orvane::PadButton_A);
}

TEST_F(Main_Bar_GamePadTest, AnEmptyListHasNothingToBrowse)
{
    make_pad_bar(0);
    pad_bar().open_ability_selection();
    EXPECT_TRUE(rows().empty());
    // Choosing an ability sets this offset back to zero, so finding it unchanged shows that
    // neither step chose anything. With no rows there is also no index a step could use.
    screen.target_offset = Vector2<int>(3, -2);
    bar->select_next_ability();
    bar->select_previous_ability();
    EXPECT_FALSE(container(Main_Bar::ABILITY_ACTION)->has_ability);
    EXPECT_EQ(screen.target_offset, Vector2<int>(3, -2)) << "nothing was aimed again";
}

TEST_F(Main_Bar_GamePadTest, TheChooserOutlivesTheBar)
{
    make_pad_bar();
    pad_bar().open_ability_selection();
    run(200.0f);
    EXPECT_FALSE(list()->wrap) << "the bar's steps stop at the ends";
    bar.reset();
    // The general menu goes on using its chooser; the sanitizer build checks that nothing of it was freed.
    ASSERT_EQ(general_menu_chooser->get_list()->row_count(), 3);
    general_menu_chooser->show(true, false);
    general_menu_chooser->get_list()->cursor_next();
    general_menu_chooser->draw();
    EXPECT_EQ(general_menu_chooser->get_list()->cursor, 1);
}
} // namespace
