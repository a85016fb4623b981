// How the main menu drives its background: the pointer's parallax on the pages that show it, and R (or LB) on page
// Main switching the heroes' variant.
#include "engine/core/Object2d.h"
#include "game/screens/Dynamic_Background.h"
#include "game/screens/MainScreen.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class MainScreenBackgroundTest : public FrontEndFixture
{
protected:
    void enter() { screens.go_to_screen("MainScreen"); }
    Dynamic_Background* background() const { return main_screen->get_background(); }
    // The monsters' offset from where the menu first placed them.
    Orvane::Vector2<float> monsters_moved() const
    {
        return background()->get_piece(Dynamic_Background::Piece_Monsters)->position -
               background()->get_piece_base(Dynamic_Background::Piece_Monsters);
    }
};

TEST_F(MainScreenBackgroundTest, ThePointerAtTheLeftEdgeMovesTheMonstersRightByTheirLimitOnPagesMainAndOptions)
{
    enter();
    ASSERT_NE(background(), nullptr);
    // The window's (640 x 480) left edge, halfway down: d = (-10, 0), and the monsters' factor is -4.
    push_motion(0, 240);
    step();
    EXPECT_FLOAT_EQ(monsters_moved().x, 40.0f);
    EXPECT_FLOAT_EQ(monsters_moved().y, 0.0f);
    EXPECT_EQ(background()->get_piece(Dynamic_Background::Piece_Backdrop)->position,
              background()->get_piece_base(Dynamic_Background::Piece_Backdrop));

    main_screen->request_page(MainMenuPage_Options);
    push_motion(639, 0);
    step();
    EXPECT_NEAR(monsters_moved().x, -40.0f, 0.2f);
    EXPECT_FLOAT_EQ(monsters_moved().y, 20.0f);

    // The credits page leaves the background where it was.
    main_screen->request_page(MainMenuPage_Credits);
    push_motion(320, 240);
    step();
    EXPECT_NEAR(monsters_moved().x, -40.0f, 0.2f);
}

TEST_F(MainScreenBackgroundTest, RSwitchesTheVariantOnPageMainOnly)
{
    enter();
    ASSERT_NE(background(), nullptr);
    tap_key(SDLK_r);
    EXPECT_EQ(background()->get_variant(), 1);
    tap_key(SDLK_r);
    EXPECT_EQ(background()->get_variant(), 0);
    main_screen->request_page(MainMenuPage_Options);
    tap_key(SDLK_r);
    EXPECT_EQ(background()->get_variant(), 0);
}

TEST_F(MainScreenBackgroundTest, TheBoundPadsLeftStickMovesTheBackgroundAndLBSwitchesTheVariant)
{
    enter();
    plug_in_pad();
    settle_pads();
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_DPAD_DOWN); // binds the pad; the menu is built again in pad mode
    settle_pads();
    ASSERT_NE(background(), nullptr);
    // Fully left: d = (-10, 0); the monsters (factor -4) reach their limit of 40.
    pads[0]->set_axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    step();
    EXPECT_FLOAT_EQ(monsters_moved().x, 40.0f);
    pads[0]->set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    step();
    EXPECT_FLOAT_EQ(monsters_moved().x, 0.0f);

    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    EXPECT_EQ(background()->get_variant(), 1);
}

TEST_F(MainScreenBackgroundTest, EveryVisitBuildsItsOwnBackground)
{
    enter();
    tap_key(SDLK_r);
    screens.go_to_screen("CreateNewGameScreen");
    EXPECT_EQ(main_screen->get_background(), nullptr);
    enter();
    ASSERT_NE(background(), nullptr);
    EXPECT_EQ(background()->get_variant(), 0);
}
} // namespace
