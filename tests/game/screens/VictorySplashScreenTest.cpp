// The victory overlay headless: its pages by dungeon, the lantern page's layout while the lantern grows, the
// campfire page that waits with the heroes gone, and the flow through the in-game screen's real input, where the
// keyboard advances nothing and the last click enters the main menu from inside the screen's own handler.
#include "engine/core/AnimationManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/gui/DialogStory.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/screens/DeathSplashScreen.h"
#include "game/screens/StoryEndPage2.h"
#include "game/screens/VictorySplashScreen.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Murkhollow::VictorySplashScreen;
using Orvane::Vector2;

// Every sheet gets frame sizes chosen here, so the tests can work out positions by arithmetic
// instead of depending on the real art. The profile, the resources, the animation manager and the
// graphics device used below come from the base fixture.
class VictorySplashScreenTest : public GuiInputFixture
{
protected:
    // Side of the lantern at scale 1. Grown to scale 7 it is 24 * 7 = 168 pixels, the figure
    // behind the text positions below.
    static constexpr float LANTERN_SIDE = 24.0f;

    void SetUp() override
    {
        // The base goes first: the lines after it add to its resources and write through its
        // profile.
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "common_items",
                                    {{"lantern_of_all_light", 3, LANTERN_SIDE, LANTERN_SIDE}});
        GuiTestResources::add_sheet(resources, "game_menus", {{"game_over", 1, 40, 20}, {"tiny_page", 2, 12, 12}});
        GuiTestResources::add_sheet(resources, "heroes",
                                    {{"warrior_idle_01", 9, 20, 30},
                                     {"wizard_idle_01", 9, 20, 30},
                                     {"assassin_idle_01", 9, 20, 30},
                                     {"shaman_idle_01", 9, 20, 30},
                                     {"wrenna_idle_01", 9, 20, 30}});
        GuiTestResources::add_sheet(resources, "shadow", {{"shadow", 9, 24, 12}});
        // The texture is named before it is handed to the resource manager; the fixture keeps no
        // pointer to it and does not delete it.
        auto* glow = new FakeTexture(64, 64);
        glow->name = "glow";
        resources.add_resource(Orvane::ResourceType_Texture, glow);
        // One of the dungeons whose overlay has three pages, so a test that sets no dungeon of its
        // own finds the campfire at index 1.
        profile->dungeon_name = "omphar";
    }

    // Game time for the tweens and the balloon's clock, in frames of 100 ms.
    void run_for(float ms)
    {
        // Rounds up to whole frames: 250 would run three of them, 300 ms. The callers pass
        // multiples of 100, so their times are exact.
        for (float done = 0.0f; done < ms; done += 100.0f)
            animation->update(100.0f);
    }

    // Gives the first campfire among the pages, or null when the dungeon has none; callers that
    // need it must check for null.
    static Murkhollow::CampfirePage* campfire_of(const VictorySplashScreen& overlay)
    {
        for (Murkhollow::Page* page : overlay.pages)
            if (auto* campfire = dynamic_cast<Murkhollow::CampfirePage*>(page))
                return campfire;
        return nullptr;
    }

    Murkhollow::GameSound sound; // without a sound manager it only remembers the track
    // Its centre is (320, 240), from which the expected positions are worked out.
    const Vector2<float> victory_screen{640.0f, 480.0f};
};
} // namespace

// Each case builds its overlay in an inner scope, so that the static instance can be checked both
// while the overlay lives and after its destructor has run.
TEST_F(VictorySplashScreenTest, TheCustomAndRotharDungeonsSkipTheCampfire)
{
    struct Case
    {
        const char* dungeon; // null: no profile
        size_t pages;
    };
    for (const Case& c : {Case{"omphar", 3}, Case{"rackan", 3}, Case{"mansion", 3}, Case{"custom", 2},
                          Case{"rothar", 2}, Case{nullptr, 2}})
    {
        SCOPED_TRACE(c.dungeon != nullptr ? c.dungeon : "no profile");
        // Holds the profile while the fixture's pointer is empty for the last case. It goes back
        // at the end of the loop body, after the overlay is gone.
        std::unique_ptr<Murkhollow::Profile> kept;
        if (c.dungeon != nullptr)
            profile->dungeon_name = c.dungeon;
        else
            kept = std::move(profile);
        // Set afresh for each case, so that a change of track by the overlay's constructor or
        // destructor would show in the check after the scope.
        sound.current_music = "end_music";
        {
            VictorySplashScreen overlay(0.125f, victory_screen);
            EXPECT_EQ(VictorySplashScreen::instance, &overlay);
            EXPECT_EQ(overlay.name, "Victory Screen") << "the in-game screen gives it the name it looks for";
            EXPECT_EQ(overlay.color, Orvane::Color(52, 52, 52, 255));
            EXPECT_EQ(overlay.size, victory_screen);
            ASSERT_EQ(overlay.pages.size(), c.pages);
            // The first and the last page are the same kinds for every dungeon; the campfire is
            // put between them, which is why only the middle depends on the case.
            EXPECT_NE(dynamic_cast<VictorySplashScreen::StoryEndPage*>(overlay.pages.front()), nullptr);
            EXPECT_NE(dynamic_cast<Murkhollow::StatisticsPage*>(overlay.pages.back()), nullptr);
            EXPECT_EQ(campfire_of(overlay) != nullptr, c.pages == 3);
            if (c.pages == 3)
            {
                EXPECT_NE(dynamic_cast<VictorySplashScreen::StoryEndPage2*>(overlay.pages[1]), nullptr);
            }
            EXPECT_EQ(overlay.current_page, 0);
        }
        EXPECT_EQ(VictorySplashScreen::instance, nullptr);
        EXPECT_EQ(sound.current_music, "end_music") << "the music is the in-game screen's business";
        if (kept != nullptr)
            profile = std::move(kept);
    }
}

// One page is aged step by step, and each check relies on the time already run: 0, 300, 1200,
// 25200 and at last 51700 ms. Changing one run_for moves all the checks after it.
TEST_F(VictorySplashScreenTest, TheTextStandsUnderTheLanternAsTallAsItIsWhenLaidOut)
{
    VictorySplashScreen::StoryEndPage page(0.125f, victory_screen);
    // The centre of the 640 x 480 screen, 30 higher; the glow behind the lantern, the text at its depth.
    const Vector2<float> lantern_at(320.0f, 210.0f);
    EXPECT_EQ(page.lantern->position, lantern_at);
    EXPECT_EQ(page.glow->position, lantern_at);
    // A smaller depth is nearer the viewer: the lantern is in front of the glow, and the glow in
    // front of the depth the page was given.
    EXPECT_LT(page.lantern->depth, page.glow->depth);
    EXPECT_LT(page.glow->depth, 0.125f);
    EXPECT_FLOAT_EQ(page.congrats_text->depth, page.lantern->depth);
    EXPECT_EQ(page.glow->color, Orvane::Color(253, 255, 226, 255));
    EXPECT_EQ(page.glow->get_scale(), Vector2<float>(6.0f, 6.0f));
    EXPECT_EQ(page.congrats_text->get_scale(), Vector2<float>(1.5f, 1.5f));
    EXPECT_EQ(page.congrats_text->get_alignment(), 1) << "centred";
    EXPECT_EQ(page.drawables.size(), 2u) << "the text is drawn by the page, in neither list";
    // 210 + 168 + 20 = 398, although the lantern is still at scale 1 here. Measured from its
    // present height of 24, the text would stand at 254 and be covered as the lantern grows.
    EXPECT_FLOAT_EQ(page.congrats_text->position.y, 210.0f + LANTERN_SIDE * 7.0f + 20.0f)
        << "laid out for the grown lantern";
    EXPECT_EQ(page.lantern->get_scale(), Vector2<float>(1.0f, 1.0f)) << "the lantern starts small";

    run_for(300.0f);
    // Taken before the resize, because the resize places the text by the height the lantern has at
    // that moment.
    const float growing_height = page.lantern->get_height();
    ASSERT_LT(growing_height, LANTERN_SIDE * 7.0f);
    // The size is unchanged on purpose: the call is only there to lay the page out again in the
    // middle of the growth.
    page.resize(640, 480);
    const float early_gap = page.congrats_text->position.y - page.lantern->position.y;
    EXPECT_FLOAT_EQ(early_gap, growing_height + 20.0f);

    run_for(900.0f);
    // 300 + 900 = 1200 ms have run, so the growth of one second is over and the scale rests at 7.
    EXPECT_EQ(page.lantern->get_scale(), Vector2<float>(7.0f, 7.0f)) << "grown after a second";
    page.resize(640, 480);
    const float late_gap = page.congrats_text->position.y - page.lantern->position.y;
    EXPECT_FLOAT_EQ(late_gap, LANTERN_SIDE * 7.0f + 20.0f);
    EXPECT_LT(early_gap, late_gap) << "text placed while the lantern grows stands nearer to it";

    // The glow swells to 8 and comes back to 6 over fifty seconds.
    run_for(24000.0f);
    // At 25200 ms the glow is close to its peak. The bound of 7.5 leaves room, so the test does
    // not depend on the exact moment of the turn.
    EXPECT_GT(page.glow->get_scale().x, 7.5f);
    run_for(26500.0f);
    EXPECT_NEAR(page.glow->get_scale().x, 6.0f, 0.01f);
}

TEST_F(VictorySplashScreenTest, ALongCongratulationIsOneLineOfTextWrappedToFourFifthsOfTheScreen)
{
    VictorySplashScreen::StoryEndPage page(0.125f, victory_screen);
    // The text brings a line break of its own, which the resize must turn into a blank before it
    // wraps the line anew. The text is therefore set first and the page resized after it.
    page.congrats_text->set_text("Well\ndone, the lantern is yours and every dark place of the mansion is lit again");
    page.resize(640, 480);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with "Well done".
    EXPECT_EQ(page.congrats_text->get_text().rfind("Well done", 0), 0u) << "line breaks become blanks";
    // The limit is 640 * 0.8 = 512 pixels.
    EXPECT_LE(page.congrats_text->get_width(), 640.0f * 0.8f);
    // The break that came with the text is a blank by now, so one found here was put in by the
    // wrapping.
    EXPECT_NE(page.congrats_text->get_text().find('\n'), std::string::npos);
}

TEST_F(VictorySplashScreenTest, TheCampfireWaitsWithTheHeroesGoneAndLeavingItGivesBackTheClearColour)
{
    // The menu is added but not switched to, so the current screen stays null until the overlay
    // itself makes the switch.
    Orvane::ScreenManager screens;
    auto* main_menu = new Orvane::Screen("MainScreen");
    screens.add_screen(main_menu);
    // Any colour but black would do: it must differ from the campfire's, or a colour that was
    // never given back would go unnoticed.
    const Orvane::Color in_game(10, 20, 30, 255);
    gfx.clear_color = in_game;
    {
        VictorySplashScreen overlay(0.125f, victory_screen);
        Murkhollow::CampfirePage* campfire = campfire_of(overlay);
        ASSERT_NE(campfire, nullptr);
        EXPECT_FALSE(campfire->shown) << "the talk waits for its page";

        overlay.show_page(overlay.current_page + 1);
        EXPECT_EQ(overlay.current_page, 1);
        EXPECT_TRUE(campfire->shown);
        EXPECT_EQ(gfx.clear_color, Orvane::Color(0, 0, 0, 255));

        // The whole talk and the walk off, and long after.
        run_for(90000.0f);
        EXPECT_TRUE(campfire->finished);
        EXPECT_EQ(overlay.current_page, 1) << "the page does not move on by itself";
        // The absolute value accepts a hero who left on either side.
        for (const Orvane::Sprite* hero : campfire->speakers)
            EXPECT_GT(std::fabs(hero->position.x), 640.0f) << "every hero has walked off";
        EXPECT_EQ(screens.get_current(), nullptr);

        // Hiding the campfire is what gives the colour back, not the end of its talk: the colour
        // is checked only after this page change.
        overlay.show_page(overlay.current_page + 1);
        EXPECT_EQ(overlay.current_page, 2);
        EXPECT_FALSE(campfire->shown);
        EXPECT_EQ(gfx.clear_color, in_game);
        // Page 2 is the last of three, so asking for page 3 shows no page but makes the main menu
        // current.
        overlay.show_page(overlay.current_page + 1);
        EXPECT_EQ(screens.get_current(), main_menu);
    }
    // The overlay has already been destroyed at the end of its scope. The menu was made with new
    // and is left to the manager.
    screens.clear_all();
}

// Here no page change hides the campfire: the overlay is destroyed while page 1 is showing, so its
// destruction alone must restore the colour.
TEST_F(VictorySplashScreenTest, AGameLeftOnTheCampfireGetsItsClearColourBack)
{
    const Orvane::Color in_game(10, 20, 30, 255);
    gfx.clear_color = in_game;
    {
        VictorySplashScreen overlay(0.125f, victory_screen);
        overlay.show_page(1);
        ASSERT_EQ(gfx.clear_color, Orvane::Color(0, 0, 0, 255));
    }
    EXPECT_EQ(gfx.clear_color, in_game);
}

TEST_F(VictorySplashScreenTest, AResizeReachesTheVeilAndEveryPage)
{
    VictorySplashScreen overlay(0.125f, victory_screen);
    // The device's presentation and the arguments of resize are given the same size, so a page
    // gets 800 x 600 whichever of the two it reads.
    gfx.get_presentation()->back_buffer_width = 800;
    gfx.get_presentation()->back_buffer_height = 600;
    overlay.resize(800, 600);
    EXPECT_EQ(overlay.size, Vector2<float>(800.0f, 600.0f));
    for (const Murkhollow::Page* page : overlay.pages)
        EXPECT_EQ(page->screen_size, Vector2<float>(800.0f, 600.0f));
    auto* lantern_page = dynamic_cast<VictorySplashScreen::StoryEndPage*>(overlay.pages.front());
    ASSERT_NE(lantern_page, nullptr);
    // Half of 800, and half of 600 less 30: the layout rule of the smaller screen applied to the
    // new size.
    EXPECT_EQ(lantern_page->lantern->position, Vector2<float>(400.0f, 270.0f));
}

// ---- through the in-game screen ----

namespace
{
// The run's screen made current in a screen manager that has not started (so it is not entered: its scenes are
// opened the way the run's own tests open them) with its input listeners registered, as a won run leaves it.
class VictoryFlowTest : public VictorySplashScreenTest
{
protected:
    // The order matters: the game screen is made current, its scenes are opened, its listeners
    // registered, and only then is the state set to victory, which puts the overlay into the
    // interface scene.
    void SetUp() override
    {
        VictorySplashScreenTest::SetUp();
        game = new Murkhollow::GameScreen();
        screens.add_screen(game);
        main_menu = new Orvane::Screen("MainScreen");
        screens.add_screen(main_menu);
        screens.switch_to(game);
        ASSERT_EQ(screens.get_current(), game);
        game->enter_scenes();
        Orvane::Keyboard::instance->add_listener(game);
        Orvane::Mouse::instance->add_listener(game);
        Orvane::Input::instance->add_listener(game);
        Orvane::GamePadManager::instance->add_listener(game);
        // Set before the victory state builds the overlay, so that this is the colour to come back
        // after the campfire.
        gfx.clear_color = Orvane::Color(10, 20, 30, 255);
        game->set_state(Murkhollow::GameScreen_Victory);
    }
    // The screens are released while the base fixture is still set up. The static pointer is then
    // emptied, so that the next test does not start with the address of a screen that is gone.
    void TearDown() override
    {
        screens.clear_all();
        Murkhollow::GameScreen::instance = nullptr;
        VictorySplashScreenTest::TearDown();
    }

    VictorySplashScreen* shown_overlay() const
    {
        // The name has no blank, unlike the "Victory Screen" the constructor gives, because the
        // game screen renames the overlay. The result is null once the interface scene is gone.
        return game->gui_scene != nullptr
                   ? dynamic_cast<VictorySplashScreen*>(game->gui_scene->find_object("VictoryScreen"))
                   : nullptr;
    }

    // Declared before the screen manager and so destroyed after it.
    Murkhollow::ConfigManager config;
    Orvane::ScreenManager screens;
    Murkhollow::GameScreen* game = nullptr; // the manager's
    Orvane::Screen* main_menu = nullptr;    // the manager's
};
} // namespace

TEST_F(VictoryFlowTest, AWonRunShowsTheOverlayWhichOnlyClicksAdvanceUntilTheMainMenu)
{
    VictorySplashScreen* overlay = shown_overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(VictorySplashScreen::instance, overlay);
    EXPECT_EQ(sound.current_music, "end_music");
    EXPECT_EQ(overlay->pages.size(), 3u);

    // Page and state are checked after every key, so a failure names the key that caused it.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE, SDLK_ESCAPE, SDLK_c, SDLK_e})
    {
        tap_key(key);
        EXPECT_EQ(overlay->current_page, 0) << SDL_GetKeyName(key);
        EXPECT_EQ(game->get_state(), Murkhollow::GameScreen_Victory) << SDL_GetKeyName(key);
    }
    click(320, 240);
    EXPECT_EQ(overlay->current_page, 1);
    EXPECT_EQ(gfx.clear_color, Orvane::Color(0, 0, 0, 255)) << "the campfire's dark";
    // Repeated on the campfire, since the first round of keys was tried on the lantern page only.
    tap_key(SDLK_RETURN);
    EXPECT_EQ(overlay->current_page, 1);
    click(320, 240);
    EXPECT_EQ(overlay->current_page, 2);
    EXPECT_EQ(gfx.clear_color, Orvane::Color(10, 20, 30, 255));
    EXPECT_EQ(screens.get_current(), game);

    // The switch happens inside the screen's mouse handler and releases the overlay with the interface scene.
    click(320, 240);
    // From here on the local overlay pointer is stale; the checks go through the static instance
    // and the scene instead.
    EXPECT_EQ(screens.get_current(), main_menu);
    EXPECT_EQ(VictorySplashScreen::instance, nullptr);
    EXPECT_EQ(game->gui_scene, nullptr);
    // Input after the switch must neither reach the released overlay nor leave the main menu.
    click(320, 240);
    tap_key(SDLK_RETURN);
    EXPECT_EQ(screens.get_current(), main_menu);
}

TEST_F(VictoryFlowTest, InPadModeStartAndAOfThePlayersPadAdvanceAndTheMouseDoesNot)
{
    // The pads are plugged in in the order of their indices in pads: 0 belongs to the player, 1 is
    // the other one.
    const int pad = plug_in_pad();
    plug_in_pad();
    // The overlay was already built in SetUp, so these settings work only because they are read
    // when input arrives.
    profile->gamepad_mode = true;
    profile->gamepad_id = pad;
    VictorySplashScreen* overlay = shown_overlay();
    ASSERT_NE(overlay, nullptr);

    struct Step
    {
        const char* what;
        size_t pad_index;
        SDL_GameControllerButton button; // INVALID: a click instead
        int page;                        // the page afterwards
    };
    // The steps build on each other: the first three must leave page 0 showing, then A leads to
    // page 1 and Start to page 2.
    const Step steps[] = {
        {"click", 0, SDL_CONTROLLER_BUTTON_INVALID, 0}, {"B", 0, SDL_CONTROLLER_BUTTON_B, 0},
        {"A of the other pad", 1, SDL_CONTROLLER_BUTTON_A, 0}, {"A", 0, SDL_CONTROLLER_BUTTON_A, 1},
        {"Start", 0, SDL_CONTROLLER_BUTTON_START, 2},
    };
    for (const Step& step : steps)
    {
        if (step.button == SDL_CONTROLLER_BUTTON_INVALID)
            click(320, 240);
        else
            tap_pad(*pads[step.pad_index], step.button);
        EXPECT_EQ(overlay->current_page, step.page) << step.what;
    }
    // A third accepted press, on the last page, leaves for the main menu and ends the overlay, as
    // the third click does in mouse mode.
    tap_pad(*pads[0], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(screens.get_current(), main_menu);
    EXPECT_EQ(VictorySplashScreen::instance, nullptr);
}
