/*
 * Checks the way from the splash picture through the press-start screen to the main menu, driven
 * by simulated keys, clicks and pads. Tests enter a screen by name, feed it input frame by frame
 * and compare the current screen's name with the expected one. Whether a splash picture appears is
 * a random draw, so the generator is seeded just before entry. The progress of the hidden
 * sequences lives in globals that outlast a screen, so the press-start tests reset them first.
 */
#include "engine/core/Player.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "game/screens/HiddenMode.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Any colour but black would do: the splash clears to black, and the tests must see this one come
// back.
const Orvane::Color FRONT_ENTRY_BEFORE(10, 20, 30, 255);

class SplashScreenTest : public FrontEndFixture
{
protected:
    // The clear colour is set before entry so that the screen has a known one to restore. Seeding
    // comes last before the switch, because another draw in between would use up the prepared
    // answer.
    void enter_splash(bool with_picture)
    {
        gfx.set_clear_color(FRONT_ENTRY_BEFORE);
        seed_next_chance(0.5f, with_picture);
        screens.go_to_screen("SplashScreen");
    }
};

// The draw is made on entry, so the list is already known to be empty before the first step. The
// clear colour must stay untouched when there is no picture to show.
TEST_F(SplashScreenTest, WithoutAPictureThePressStartScreenComesAtTheFirstUpdate)
{
    enter_splash(false);
    EXPECT_EQ(current(), "SplashScreen");
    EXPECT_TRUE(splash->get_splash_list().empty());
    step();
    EXPECT_EQ(current(), "PressStartScreenName");
    EXPECT_EQ(gfx.clear_color, FRONT_ENTRY_BEFORE);
}

TEST_F(SplashScreenTest, ThePictureStaysFiveSecondsOnBlackThenTheColourComesBack)
{
    enter_splash(true);
    step(16.0f);
    ASSERT_NE(splash->get_image(), nullptr);
    EXPECT_EQ(splash->get_image()->get_area_name(), "splash_thanks");
    // This is the centre of the 640 x 480 window.
    EXPECT_EQ(splash->get_image()->position, Orvane::Vector2<float>(320, 240));
    EXPECT_EQ(gfx.clear_color, Orvane::Color(0, 0, 0, 255));
    // The steps add up across frames: 16 + 4900 = 4916 is still under 5000, and another 100 makes
    // 5016.
    step(4900.0f);
    EXPECT_EQ(current(), "SplashScreen") << "4916 ms";
    step(100.0f);
    EXPECT_EQ(current(), "PressStartScreenName") << "5016 ms";
    EXPECT_EQ(gfx.clear_color, FRONT_ENTRY_BEFORE);
}

TEST_F(SplashScreenTest, EscapeEnterAClickOrAPadReleaseSkipThePictureOtherKeysDoNot)
{
    plug_in_pad();
    struct Case
    {
        const char* what;
        bool skips;
    };
    const Case cases[] = {{"a", false},    {"space", false}, {"escape", true},
                          {"enter", true}, {"click", true},  {"pad B", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case enters the splash anew, since the one before may have left it for the next
        // screen.
        enter_splash(true);
        step();
        const std::string what = c.what;
        if (what == "click")
            click(10, 10);
        else if (what == "pad B")
        {
            // Pads are ignored for 300 ms after a screen switch, so an immediate tap would be lost
            // and the case would fail.
            settle_pads();
            tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_B);
        }
        else
            tap_key(what == "a" ? SDLK_a : what == "space" ? SDLK_SPACE : what == "escape" ? SDLK_ESCAPE : SDLK_RETURN);
        EXPECT_EQ(current(), c.skips ? "PressStartScreenName" : "SplashScreen");
    }
}

// Leaving the splash must not take the shared texture along, or the second entry would have a
// picture without one.
TEST_F(SplashScreenTest, TheSheetKeepsItsTextureAcrossTwoEntries)
{
    for (int entry = 0; entry < 2; ++entry)
    {
        enter_splash(true);
        step();
        ASSERT_NE(splash->get_image()->get_texture(), nullptr);
        tap_key(SDLK_RETURN);
        EXPECT_EQ(current(), "PressStartScreenName");
        EXPECT_NE(resources.find_loaded(Orvane::ResourceType_Texture, "blocks"), nullptr)
            << "the picture's texture belongs to the sheet";
    }
}

class PressStartTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // These globals keep their values between tests in one process, so a sequence left half
        // done would leak into the next test.
        hidden_key_sequence_pos = 0;
        hidden_pad_sequence_pos = 0;
        hidden_mode_unlocked = false;
        screens.go_to_screen("PressStartScreenName");
    }
    std::string prompt() const { return press_start->get_prompt()->get_text(); }
};

TEST_F(PressStartTest, ThePromptNamesStartOrTheAButtonOnceAPadIsPlugged)
{
    EXPECT_EQ(prompt(), "Press the Start button");
    pads.push_back(std::make_unique<VirtualPad>());
    step();
    EXPECT_EQ(prompt(), "Press the A button");
}

// Keys and the mouse start on the press, so the press is sent alone and the frames are counted:
// the first shows the loading text, the second switches to the main menu.
TEST_F(PressStartTest, EnterSpaceEscapeAndAClickStartOtherKeysDoNot)
{
    struct Case
    {
        const char* what;
        SDL_Keycode key; // 0: a click
        bool starts;
    };
    const Case cases[] = {{"a", SDLK_a, false},        {"down", SDLK_DOWN, false},    {"enter", SDLK_RETURN, true},
                          {"space", SDLK_SPACE, true}, {"escape", SDLK_ESCAPE, true}, {"click", 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A case that started has left for the main menu, so the screen is entered again each
        // time.
        screens.go_to_screen("PressStartScreenName");
        if (c.key == 0)
        {
            push_motion(10, 10);
            push_button(SDL_BUTTON_LEFT, true);
        }
        else
        {
            push_key(c.key, true);
        }
        // One frame at a time is needed here. tap_key runs enough frames to reach the main menu by
        // itself, and the loading text would never be seen.
        pump_and_frame();
        EXPECT_EQ(press_start->is_started(), c.starts);
        if (!c.starts)
        {
            EXPECT_EQ(prompt(), "Press the Start button");
            continue;
        }
        EXPECT_EQ(prompt(), "Loading...");
        EXPECT_EQ(current(), "PressStartScreenName") << "one frame shows the loading text";
        pump_and_frame();
        EXPECT_EQ(current(), "MainScreen") << "two input polls after the start";
        EXPECT_FALSE(profile->gamepad_mode) << "a keyboard or mouse start leaves pad mode alone";
        // The press is let go and a frame takes it in, so that it does not carry over into the
        // next case.
        push_key(c.key == 0 ? SDLK_a : c.key, false);
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
    }
}

// A pad starts on the release of A, unlike keys and the mouse. X is tapped while A is held to show
// that another button's release does not count.
TEST_F(PressStartTest, PadAStartsOnReleaseAndBindsThatPad)
{
    const int id = plug_in_pad();
    VirtualPad& pad = *pads.back();
    pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
    pump_and_frame();
    EXPECT_FALSE(press_start->is_started()) << "held, not yet released";
    tap_pad(pad, SDL_CONTROLLER_BUTTON_X);
    EXPECT_FALSE(press_start->is_started()) << "other buttons do not start";
    pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    pump_and_frame();
    EXPECT_TRUE(press_start->is_started());
    pump_and_frame();
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_TRUE(profile->gamepad_mode);
    EXPECT_EQ(profile->gamepad_id, id);
    Orvane::Player* player = users.find_player("Player1");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->signed_in, 1);
    EXPECT_EQ(users.current_player, player);
    ASSERT_NE(profile->user, nullptr) << "the profile is bound to the pad's player";
    EXPECT_EQ(profile->user->get_name(), "Player1");
    // The pointer is kept to show that a second start reuses the very same user and not an equal
    // new one.
    const Orvane::Reference* bound = profile->user;

    // A second pad start in the same run finds the same player.
    screens.go_to_screen("PressStartScreenName");
    // Two screen switches have passed since the last pad input, so the wait is needed again.
    settle_pads();
    tap_pad(pad, SDL_CONTROLLER_BUTTON_A);
    pump_and_frame();
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_EQ(users.get_players().size(), 1u);
    EXPECT_EQ(profile->user, bound);

    // The user goes with the screen, and the profile forgets it.
    screens.clear_all();
    EXPECT_EQ(profile->user, nullptr);
}

// No user is bound without a pad, even though the main menu is reached the same way.
TEST_F(PressStartTest, AKeyboardStartBindsNoUser)
{
    tap_key(SDLK_RETURN);
    pump_and_frame();
    pump_and_frame();
    EXPECT_EQ(current(), "MainScreen");
    EXPECT_EQ(profile->user, nullptr);
}

// A wrong key does not reset the key sequence, so a z after every letter changes nothing. The
// letters must be at least HIDDEN_SEQUENCE_LENGTH long, because the loop runs to that constant.
TEST_F(PressStartTest, TheKeySequenceCompletesAcrossOtherKeys)
{
    const SDL_Keycode letters[] = {SDLK_m, SDLK_u, SDLK_r, SDLK_k, SDLK_h, SDLK_o, SDLK_l, SDLK_l, SDLK_o, SDLK_w};
    for (int i = 0; i < HIDDEN_SEQUENCE_LENGTH; ++i)
    {
        EXPECT_FALSE(hidden_mode_unlocked) << i;
        tap_key(letters[i]);
        // The last letter wraps the position to 0, so a finished sequence is known by the unlocked
        // flag and not by the position.
        EXPECT_EQ(hidden_key_sequence_pos, (i + 1) % HIDDEN_SEQUENCE_LENGTH);
        tap_key(SDLK_z);
    }
    EXPECT_TRUE(hidden_mode_unlocked);
    EXPECT_EQ(hidden_key_sequence_pos, 0);
    EXPECT_FALSE(press_start->is_started());
    tap_key(SDLK_RETURN);
    EXPECT_EQ(current(), "MainScreen") << "the start still works";
}

// The pad sequence is stricter than the keyboard's: a wrong button or a stick push throws the
// progress away.
TEST_F(PressStartTest, ThePadSequenceRestartsOnAnotherButtonOrAStick)
{
    plug_in_pad();
    VirtualPad& pad = *pads.back();
    const SDL_GameControllerButton sequence[] = {SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                 SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                 SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                 SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                 SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                 SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                 SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                 SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                 SDL_CONTROLLER_BUTTON_Y,
                                                 SDL_CONTROLLER_BUTTON_X};
    tap_pad(pad, sequence[0]);
    tap_pad(pad, sequence[1]);
    EXPECT_EQ(hidden_pad_sequence_pos, 2);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(hidden_pad_sequence_pos, 0) << "another button";
    // This brings the position to 1 again; from 0 the stick check below would pass without a
    // reset.
    tap_pad(pad, sequence[0]);
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32000);
    pump_and_frame();
    EXPECT_EQ(hidden_pad_sequence_pos, 0) << "a stick push";
    // The stick is centred and given a frame before the full sequence, so that the push cannot
    // interrupt it.
    pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump_and_frame();
    for (SDL_GameControllerButton button : sequence)
        tap_pad(pad, button);
    EXPECT_TRUE(hidden_mode_unlocked);
    EXPECT_FALSE(press_start->is_started());
}

// Both positions are set by hand to values above 0, so that the one that is kept and the one that
// is cleared can be told apart.
TEST_F(PressStartTest, ReEntryRestartsOnlyThePadSequence)
{
    hidden_key_sequence_pos = 3;
    hidden_pad_sequence_pos = 4;
    screens.go_to_screen("PressStartScreenName");
    EXPECT_EQ(hidden_key_sequence_pos, 3);
    EXPECT_EQ(hidden_pad_sequence_pos, 0);
}
} // namespace
