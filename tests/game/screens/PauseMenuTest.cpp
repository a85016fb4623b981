/*
 * Drives a PauseMenu with keys, a virtual pad and the mouse, and checks what it does to the paused
 * GameScreen, the profile and the current screen. The fixture publishes a fresh GameScreen through
 * GameScreen::instance, and open_menu then builds the menu and sets the screen to paused. Input
 * goes through the event queue: it is pushed, a frame is pumped, and only then is the menu's
 * handler called, because the handler reads the state of that frame. A save leaves its trace in
 * profile->play_time, which the tests first set to NOT_SAVED.
 */
#include "game/screens/PauseMenu.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/gui/ImageButton.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/screens/HiddenMode.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::GameScreen;
using Murkhollow::PauseMenu;
using Orvane::Vector2;

// The menu built around the 640 x 480 screen's centre stands 40 higher, at (320, 200): its 300 x 64 stand-in
// buttons are centred at y 170, 256 and 342.
class PauseMenuTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the sheet below goes into the resources it prepares.
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"menu_pause", 0, 100, 100},
                                     {"checkbox_ticked", 1, 24, 24},
                                     {"checkbox", 2, 16, 16},
                                     {"props_label_action_btn", 3, 100, 30},
                                     {"props_label_action_btn_hover", 4, 100, 30},
                                     {"pause_menu_btn_bkg", 5, 300, 64},
                                     {"pause_menu_btn_bkg_over", 6, 300, 64}});
        screen = std::make_unique<GameScreen>();
        // The run's screen is entered elsewhere; the menu finds it the way it does in the game.
        GameScreen::instance = screen.get();
        // Quitting has to find a screen named "MainScreen" in the manager. The raw pointer is kept
        // only to compare it with get_current().
        main_menu = new Orvane::Screen("MainScreen");
        screens.add_screen(main_menu);
    }
    void TearDown() override
    {
        // The menu goes first because it works on the screen behind GameScreen::instance, and the
        // pointer is cleared before the screen is destroyed, so it never dangles. The unlock flag
        // is a global that the chord test changes; left set, it would carry over into later tests.
        menu.reset();
        GameScreen::instance = nullptr;
        screen.reset();
        Murkhollow::hidden_mode_unlocked = false;
        GuiInputFixture::TearDown();
    }

    PauseMenu& open_menu()
    {
        // Assigning over an existing menu would build the new one before the old one is destroyed,
        // so tests that open the menu repeatedly reset it first.
        menu = std::make_unique<PauseMenu>(Vector2<float>(320.0f, 240.0f));
        // Set by hand, since no pause action runs here. Starting from paused is what lets a test
        // tell resuming from doing nothing.
        screen->set_state(Murkhollow::GameScreen_Paused);
        menu->set_visible(true);
        return *menu;
    }
    // The step of 86 is the button's height of 64 and a gap of 22, so index 1 gives 170 + 86 =
    // 256.
    static Vector2<float> pause_button_at(int index)
    {
        return Vector2<float>(320.0f, 170.0f + 86.0f * static_cast<float>(index));
    }
    // The handler runs between the two frames, while the press is new. The release is pumped
    // afterwards so that the same key, sent again, counts as another press; without it the
    // repeated Down steps would be one held key.
    bool press_menu_key(SDL_Keycode key)
    {
        push_key(key, true);
        pump_and_frame();
        const bool handled = menu->on_key_input();
        push_key(key, false);
        pump_and_frame();
        return handled;
    }
    // The pad counterpart acts on the release, so the handler is called after the second frame,
    // unlike press_menu_key. A pad must be plugged in beforehand, because the last entry of pads
    // is used.
    bool tap_menu_pad(SDL_GameControllerButton button)
    {
        VirtualPad& pad = *pads.back();
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
        return menu->on_pad_button_pressed(pad.pad());
    }
    // Returning one flag per button lets a single comparison show that the right button is lit and
    // that the others are not.
    std::vector<bool> highlighted() const
    {
        std::vector<bool> lit;
        for (int i = 0; i < PauseMenu::BUTTON_COUNT; ++i)
            lit.push_back(menu->button(i)->is_highlighted());
        return lit;
    }

    // A save hands the run's play time to the profile: this stands for "not saved since".
    static constexpr float NOT_SAVED = -1.0f;
    Orvane::ScreenManager screens;
    Orvane::Screen* main_menu = nullptr; // the manager's
    std::unique_ptr<GameScreen> screen;
    std::unique_ptr<PauseMenu> menu;
};

TEST_F(PauseMenuTest, OpeningFocusesTheFirstButtonAndTheArrowsStopAtTheEnds)
{
    PauseMenu& pause = open_menu();
    EXPECT_EQ(PauseMenu::instance, &pause);
    EXPECT_EQ(pause.focus, 0);
    EXPECT_EQ(highlighted(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(pause.options->is_visible());

    struct Step
    {
        SDL_Keycode key;
        int focus;
    };
    // From focus 0, Up stays at 0, three Downs give 1, 2 and 2, and Up goes back to 1. A key that
    // cannot move the focus still counts as handled.
    for (const Step& step :
         {Step{SDLK_UP, 0}, Step{SDLK_DOWN, 1}, Step{SDLK_DOWN, 2}, Step{SDLK_DOWN, 2}, Step{SDLK_UP, 1}})
    {
        EXPECT_TRUE(press_menu_key(step.key));
        EXPECT_EQ(pause.focus, step.focus);
        EXPECT_TRUE(pause.button(step.focus)->is_highlighted());
    }
    EXPECT_FALSE(press_menu_key(SDLK_x)) << "a key of no use is left to others";
}

TEST_F(PauseMenuTest, KeysAndPadResumeSaveOrQuit)
{
    struct InputCase
    {
        const char* what;
        SDL_Keycode key;              // 0: the pad button instead
        SDL_GameControllerButton pad; // used when key is 0
        int game_mode;
        int saves;                         // save attempts made (0 or 1)
        Murkhollow::GameScreenState state; // the screen's state afterwards
        bool main_menu;                    // "MainScreen" entered
    };
    // The rows for C and pad A both save and resume; A does so because a newly opened menu has its
    // focus on the first button. E makes the attempt even in mode 1 and leaves the state at
    // paused, since it changes the current screen instead of resuming.
    const InputCase cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_CONTROLLER_BUTTON_INVALID, 0, 0, Murkhollow::GameScreen_Playing, false},
        {"pad Start", 0, SDL_CONTROLLER_BUTTON_START, 0, 0, Murkhollow::GameScreen_Playing, false},
        {"pad B", 0, SDL_CONTROLLER_BUTTON_B, 0, 0, Murkhollow::GameScreen_Playing, false},
        {"C", SDLK_c, SDL_CONTROLLER_BUTTON_INVALID, 0, 1, Murkhollow::GameScreen_Playing, false},
        {"pad A on the first button", 0, SDL_CONTROLLER_BUTTON_A, 0, 1, Murkhollow::GameScreen_Playing, false},
        {"E in a mode never saved", SDLK_e, SDL_CONTROLLER_BUTTON_INVALID, 1, 1, Murkhollow::GameScreen_Paused, true},
    };
    for (const InputCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The mode is set before the menu is built because the second button's label depends on
        // it.
        profile->game_mode = c.game_mode;
        plug_in_pad();
        open_menu();
        // An attempt to save hands the run's play time to the profile, in any mode.
        profile->play_time = NOT_SAVED;
        if (c.key != 0)
            EXPECT_TRUE(press_menu_key(c.key));
        else
            EXPECT_TRUE(tap_menu_pad(c.pad));
        // This shows whether an attempt was made, not how many: several would also give 1.
        EXPECT_EQ(profile->play_time != NOT_SAVED ? 1 : 0, c.saves);
        EXPECT_EQ(screen->get_state(), c.state);
        EXPECT_EQ(screens.get_current() == main_menu, c.main_menu);
        // No row leaves a quit waiting for a save to finish, not even E, which has already reached
        // the main menu.
        EXPECT_FALSE(screen->quit_after_save);
        // Dropping the pad and the menu gives the next row a single pad and a menu whose focus
        // starts at the first button again.
        pads.clear();
        menu.reset();
    }
}

TEST_F(PauseMenuTest, TheSecondButtonReadsExitInAModeNeverSaved)
{
    for (int mode : {0, 1})
    {
        profile->game_mode = mode;
        PauseMenu& pause = open_menu();
        // ACTION_QUIT serves as the button's index here: the actions are numbered in the order of
        // the buttons.
        const std::string label = pause.button(PauseMenu::ACTION_QUIT)->get_label()->get_text();
        if (mode == 0)
            EXPECT_NE(label, "Exit");
        else
            EXPECT_EQ(label, "Exit");
        EXPECT_NE(pause.button(0)->get_label()->get_text(), "Exit");
        menu.reset();
    }
}

TEST_F(PauseMenuTest, TheOpenOptionsPanelTakesEveryKey)
{
    PauseMenu& pause = open_menu();
    // Two Downs take the focus from 0 to 2, the options button, and Return runs it.
    EXPECT_TRUE(press_menu_key(SDLK_DOWN));
    EXPECT_TRUE(press_menu_key(SDLK_DOWN));
    EXPECT_TRUE(press_menu_key(SDLK_RETURN));
    ASSERT_TRUE(pause.options->is_visible());
    profile->play_time = NOT_SAVED;
    // With the panel closed these keys would save, quit or move the focus. Their return values are
    // not looked at; the checks below cover the effects.
    for (SDL_Keycode ignored : {SDLK_c, SDLK_e, SDLK_UP, SDLK_DOWN})
        press_menu_key(ignored);
    EXPECT_EQ(profile->play_time, NOT_SAVED) << "nothing saved";
    EXPECT_EQ(pause.focus, 2) << "the menu's own focus stays";
    EXPECT_TRUE(pause.options->is_visible());
    EXPECT_EQ(screen->get_state(), Murkhollow::GameScreen_Paused);

    // Right and Left move the panel's own focus, which shows that keys do reach it and are not
    // merely swallowed.
    EXPECT_TRUE(press_menu_key(SDLK_RIGHT));
    EXPECT_EQ(pause.options->focus, Murkhollow::inGameOptionsMenu::BUTTON_CANCEL);
    EXPECT_TRUE(press_menu_key(SDLK_LEFT));
    EXPECT_EQ(pause.options->focus, Murkhollow::inGameOptionsMenu::BUTTON_OK);

    // The same key resumes the game when the panel is closed, so the panel has to be asked before
    // the menu.
    EXPECT_TRUE(press_menu_key(SDLK_ESCAPE));
    EXPECT_FALSE(pause.options->is_visible()) << "Escape closes the panel";
    EXPECT_TRUE(pause.is_visible());
    EXPECT_EQ(screen->get_state(), Murkhollow::GameScreen_Paused) << "and does not resume";
}

TEST_F(PauseMenuTest, OnlyALeftReleaseOnAButtonRunsIt)
{
    PauseMenu& pause = open_menu();
    // The first argument is the pointer's movement, the second its position; the position alone
    // decides which button is hit.
    pause.on_mouse_move(Vector2<float>(0.0f, 0.0f), pause_button_at(2));
    EXPECT_EQ(pause.focus, 2);
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, false, true}));
    // Only the highlight goes out. The kept focus is where the arrow keys carry on from.
    pause.on_mouse_move(Vector2<float>(0.0f, 0.0f), Vector2<float>(10.0f, 10.0f));
    EXPECT_EQ(pause.focus, 2) << "off the buttons the focus stays";
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, false, false}));

    const Vector2<float> at = pause_button_at(2);
    // on_mouse_up is given a position but no button, so the menu learns from the frame's input
    // state which button was released. That is why real events are pumped before each call.
    push_motion(static_cast<int>(at.x), static_cast<int>(at.y));
    push_button(SDL_BUTTON_RIGHT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_RIGHT, false);
    pump_and_frame();
    pause.on_mouse_up(at);
    EXPECT_FALSE(pause.options->is_visible()) << "a right release does nothing";

    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    pause.on_mouse_up(at);
    EXPECT_TRUE(pause.options->is_visible());
}

TEST_F(PauseMenuTest, AResizeCentresTheMenuAndStretchesTheVeil)
{
    PauseMenu& pause = open_menu();
    EXPECT_EQ(pause.veil->get_scaled_size(), Vector2<float>(640.0f, 480.0f));
    // The back buffer's size and the arguments of on_screen_resize are changed together so that
    // both sources agree. The centre becomes (500, 300) and the menu stands 40 higher, at 260; its
    // first button is 30 above that, at 230, just as 170 is 30 above 200.
    gfx.get_presentation()->back_buffer_width = 1000;
    gfx.get_presentation()->back_buffer_height = 600;
    pause.on_screen_resize(1000, 600);
    EXPECT_EQ(pause.position, Vector2<float>(500.0f, 260.0f));
    EXPECT_EQ(pause.frame->position, pause.position);
    for (int i = 0; i < PauseMenu::BUTTON_COUNT; ++i)
        EXPECT_EQ(pause.button(i)->position, Vector2<float>(500.0f, 230.0f + 86.0f * static_cast<float>(i)));
    EXPECT_EQ(pause.options->position, pause.position);
    EXPECT_EQ(pause.veil->get_scaled_size(), Vector2<float>(1000.0f, 600.0f));
}

TEST_F(PauseMenuTest, TheHiddenChordsStartTheMiniGameOnlyWhenUnlockedForTheFifthClass)
{
    struct ChordCase
    {
        const char* what;
        bool unlocked;
        int hero_class;
        bool mini_game;
    };
    const ChordCase cases[] = {
        {"unlocked, class 4", true, Murkhollow::HeroClass_Tombstepper, true},
        {"locked, class 4", false, Murkhollow::HeroClass_Tombstepper, false},
        {"unlocked, class 0", true, Murkhollow::HeroClass_Warrior, false},
    };
    for (const ChordCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Murkhollow::hidden_mode_unlocked = c.unlocked;
        // The test holds a reference to the hero and gives it up with release() at the end of the
        // round, after the profile's pointer has been cleared.
        auto* hero = new Murkhollow::Hero(static_cast<Murkhollow::HeroClass>(c.hero_class));
        profile->hero = hero;

        // The keyboard: S and N held while K is pressed.
        open_menu();
        // S and N get a frame of their own, so they are already held when K arrives as the new
        // press.
        push_key(SDLK_s, true);
        push_key(SDLK_n, true);
        pump_and_frame();
        push_key(SDLK_k, true);
        pump_and_frame();
        EXPECT_EQ(menu->on_key_input(), c.mini_game);
        EXPECT_EQ(screen->get_state() == Murkhollow::GameScreen_MiniGame, c.mini_game) << "keyboard";
        // Keys left down would still be held in the pad half and in the next case.
        for (SDL_Keycode key : {SDLK_s, SDLK_n, SDLK_k})
            push_key(key, false);
        pump_and_frame();
        menu.reset();

        // The pad: LB and RB held while A is released; otherwise A runs the focused first action.
        plug_in_pad();
        // Opening the menu again sets the state back to paused, so a mini-game started by the
        // keyboard cannot pass for one started by the pad.
        open_menu();
        profile->play_time = NOT_SAVED;
        VirtualPad& pad = *pads.back();
        pad.set_button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
        pad.set_button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
        pump_and_frame();
        EXPECT_TRUE(tap_menu_pad(SDL_CONTROLLER_BUTTON_A));
        EXPECT_EQ(screen->get_state() == Murkhollow::GameScreen_MiniGame, c.mini_game) << "pad";
        EXPECT_EQ(profile->play_time != NOT_SAVED, !c.mini_game) << "saved unless the mini-game started";
        pads.clear();
        menu.reset();
        profile->hero = nullptr;
        hero->release();
    }
}
} // namespace
