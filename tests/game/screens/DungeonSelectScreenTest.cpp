// The dungeon selection screen headless, driven by real SDL input: the cards' locks and selection, the layout,
// confirming (profile, statistics, the intro and its page), the custom window inside the screen and its start.
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/sound/SoundManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameSound.h"
#include "game/gui/ImageButton.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/rules/Hero.h"
#include "game/screens/CustomGameOptions.h"
#include "game/screens/DungeonSelectScreen.h"
#include "game/screens/IntroScreen.h"
#include "support/PlatformFixture.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Feeds clicks, keys and pad input at fixed positions to the screen and then reads its cards, the
// current screen's name, the profile and the statistics. The enter_with helper writes the
// statistics first and enters afterwards, so that the locks are worked out from them; the input
// helpers then run the frames that carry the events. The two real screens stay reachable through
// raw pointers, while two bare named screens serve as destinations. The stores and the recorded
// log last for a whole test, so a loop over cases has to allow for what its earlier cases left
// behind.
const Orvane::Color DUNGEON_CARD_LOCKED(40, 40, 40, 100);
const Orvane::Color DUNGEON_CARD_OPEN(255, 255, 255, 255);

// The screen over a 640 x 480 window, so the world origin is the window centre (320, 240). Cards are 48 x 32
// pictures at scale 3 (144 x 96, origin in the middle); the column then starts at y -221 with a card every 136
// px (-221, -85, 51, 187), Start sits at (210, 190) and Back at (-210, 190), both 100 x 30. The custom window's
// panel is 300 x 400 round the origin with its Start at (0, 165). A wizard is the hero; the statistics and
// achievements stores are empty (a fresh profile); sounds show as their "not found" log lines. One ordinary
// dungeon gives the custom game its themes.
class DungeonSelectScreenTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        // Attached before the screen is entered, because the selection sound of the entry is
        // already counted from the log.
        log.add_logger(&logger);
        // The hero creation before it leaves the device in window pixels.
        gfx.use_virtual_resolution = false;
        GuiTestResources::add_sheet(resources, "dungeon_cards",
                                    {{"mansion_card", 9, 48, 32},
                                     {"rackan_card", 9, 48, 32},
                                     {"rothar_card", 9, 48, 32},
                                     {"custom_game_card", 9, 48, 32}});
        // One definition per card, named like the card's dungeon id, with a single frame that
        // points into the card sheet.
        auto* bank = new Orvane::SpriteAnimBank();
        bank->name = "intro";
        int area = 0;
        for (const char* card : {"mansion", "rackan", "rothar", "custom_game"})
        {
            auto* definition = new Orvane::SpriteAnimDefinition();
            definition->name = card;
            definition->sprite_sheet = "dungeon_cards";
            Orvane::SpriteAnimFrame frame;
            frame.area_name = std::string(card) + "_card";
            // Counts on with the loop: mansion_card gets 0, rackan_card 1, rothar_card 2 and
            // custom_game_card 3.
            frame.area_index = area++;
            frame.duration = 260.0f;
            definition->frames.push_back(frame);
            bank->definitions.push_back(definition);
        }
        resources.add_resource(Orvane::ResourceType_AnimBank, bank);
        GuiTestResources::add_sheet(resources, "select_class",
                                    {{"new_game_btn_inactive", 1, 100, 30}, {"new_game_btn_hover", 2, 100, 30}});
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"sub_menu", 0, 300, 400},
                                     {"resolution_apply_btn", 1, 80, 30},
                                     {"resolution_apply_btn_hover", 2, 80, 30},
                                     {"close_volume_btn", 3, 28, 28},
                                     {"close_volume_btn_over", 4, 28, 28},
                                     {"left_arrow_inactive", 5, 24, 28},
                                     {"left_arrow_active", 6, 24, 28},
                                     {"right_arrow_inactive", 7, 24, 28},
                                     {"right_arrow_active", 8, 24, 28}});
        auto* theme = new FloorTheme();
        theme->name = "halls";
        database.floor_themes.push_back(theme);
        auto* mansion = new DungeonDefinition("mansion");
        auto* floor = new DungeonFloor();
        floor->theme = theme;
        mansion->floors.push_back(floor);
        database.dungeons.push_back(mansion);

        // The fixture owns the hero; the profile only gets a raw pointer, which TearDown has to
        // take back before the hero goes.
        hero = std::make_unique<Hero>(HeroClass_Wizard);
        profile->hero = hero.get();
        // Only the names of these two matter: Back leads to the first and a custom start to the
        // second. Tests also switch to GameScreen simply to leave the selection screen between
        // cases.
        for (const char* name : {"CreateNewGameScreen", "GameScreen"})
            screens.add_screen(new Orvane::Screen(name));
        // The assignment inside the argument keeps a typed pointer to the very object the manager
        // gets, so that tests can read its fields.
        screens.add_screen(intro = new IntroScreen());
        screens.add_screen(screen = new DungeonSelectScreen());
    }
    void TearDown() override
    {
        // The order matters: the screens go while the hero and the stores still exist, the profile
        // lets go of the hero before it is destroyed, and the logger is detached while it is still
        // alive, since the base fixture's log outlives this class's members.
        screens.clear_all();
        profile->hero = nullptr;
        hero.reset();
        log.remove_logger(&logger);
        GuiInputFixture::TearDown();
    }

    // Enters the screen with these statistics in the store.
    void enter_with(const std::vector<std::pair<const char*, int32_t>>& stats = {})
    {
        // Only the listed keys are written. Others keep what an earlier case stored, which is why
        // the unlocking test zeroes its keys itself.
        for (const auto& [key, value] : stats)
            statistics.set_stat_int(key, &value);
        screens.go_to_screen("DungeonSelectScreen");
        // Lets a test enter repeatedly: the manager is started only if it is not running yet, and
        // later calls just switch screens.
        if (!screens.is_started())
            screens.start();
    }
    std::string current() const { return screens.get_current() ? screens.get_current()->get_name() : ""; }
    // No sound bank is loaded here, so each attempt to play the selection sound leaves this exact
    // line. The count runs on through the test: 1 after entering, 2 after one more selection.
    int selection_sounds() const
    {
        return static_cast<int>(
            std::count(logger.lines.begin(), logger.lines.end(), "0:Unable to find sound save_slot_toggle in bank fx"));
    }
    int statistic(const char* key)
    {
        // Starts at 0, so a key for which the store writes nothing reads as 0.
        int32_t value = 0;
        statistics.get_stat_int(key, &value);
        return value;
    }
    // One flag per card in the order of the column, so the first is the mansion and the last the
    // custom game.
    std::vector<bool> enabled_cards() const
    {
        std::vector<bool> open;
        for (const DungeonSelectScreen::DungeonSelection* card : screen->cards)
            open.push_back(card->enabled);
        return open;
    }
    // Window pixels of a world point (the camera's origin is the window centre).
    static Vector2<float> on_window(float x, float y) { return Vector2<float>(x + 320.0f, y + 240.0f); }
    // Takes world coordinates, the same ones the layout test expects: (0, -85), the second card,
    // becomes window pixel (320, 155).
    void click_world(float x, float y, int sdl_button = SDL_BUTTON_LEFT)
    {
        const Vector2<float> at = on_window(x, y);
        click(static_cast<int>(at.x), static_cast<int>(at.y), sdl_button);
    }
    // The pad manager ignores pads for 300 ms after a screen switch lets go of every input.
    void settle_pads()
    {
        // 25 frames cover the 300 ms only while a frame advances the time by at least 12 ms.
        for (int frame = 0; frame < 25; ++frame)
            pump_and_frame();
    }
    void tap_pad_stick_down(VirtualPad& pad)
    {
        // SDL's vertical axis grows downwards and ends at 32767, so this is an almost full push
        // down. One frame sees the push and the next the stick at rest, which makes it a single
        // step and leaves the stick ready for another.
        pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 32000);
        pump_and_frame();
        pad.set_axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
        pump_and_frame();
    }

    TestSupport::RecordingLogger logger;
    Orvane::SoundManager sounds{new TestSupport::SilentSoundDevice()};
    GameSound game_sound;
    ConfigManager config;
    // Starts empty, so the one dungeon added in SetUp is all the custom game can draw on.
    Database database{Database::EMPTY};
    LeaderboardsAPI_File statistics{temp.path() + "/statistics.sav"};
    Achievements achievements{temp.path() + "/stats.sav"};
    std::unique_ptr<Hero> hero;
    // Declared after the stores, the configuration and the hero, so it is destroyed before them.
    Orvane::ScreenManager screens;
    // Neither pointer owns its screen. They stay usable after a switch to another screen, which
    // the custom start test relies on, but not beyond TearDown.
    IntroScreen* intro = nullptr;
    DungeonSelectScreen* screen = nullptr;
};

TEST_F(DungeonSelectScreenTest, AFreshProfileOffersOnlyTheFirstCardAndNoInputLeavesIt)
{
    enter_with();
    ASSERT_EQ(screen->cards.size(), 4u);
    EXPECT_EQ(selection_sounds(), 1) << "entering selects the first card once";
    EXPECT_EQ(enabled_cards(), (std::vector<bool>{true, false, false, false}));
    std::vector<std::string> captions;
    for (const DungeonSelectScreen::DungeonSelection* card : screen->cards)
    {
        captions.push_back(card->label->get_text());
        // Every card but the first must be tinted dark together with its caption.
        if (card != screen->cards.front())
        {
            EXPECT_EQ(card->color, DUNGEON_CARD_LOCKED);
            EXPECT_EQ(card->label->color, DUNGEON_CARD_LOCKED);
        }
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Omphar Mansion", "Rackan Mansion", "Rothar Mansion", "Custom Game"}));
    EXPECT_EQ(screen->cards[0]->color, DUNGEON_CARD_OPEN);
    EXPECT_TRUE(screen->cards[0]->highlighted);
    EXPECT_TRUE(screen->cards[0]->card_frame->visible);
    // The frame is 5 px wider than the card: 48 * 3 = 144, and 144 + 5 = 149.
    EXPECT_FLOAT_EQ(screen->cards[0]->card_frame->get_width(), 149.0f);

    // The screen listens only to the pad whose id the profile holds, so without this the pad steps
    // below would pass for the wrong reason.
    profile->gamepad_id = plug_in_pad();
    settle_pads();
    // Key, directional pad and stick each try to step down to the locked second card, then a left
    // click aims at it and a right click at the locked custom card. Checking once after all five
    // is enough, as any one getting through would move the selection or add a sound.
    tap_key(SDLK_DOWN);
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap_pad_stick_down(*pads.back());
    click_world(0.0f, -85.0f);
    click_world(0.0f, 187.0f, SDL_BUTTON_RIGHT);
    EXPECT_EQ(screen->selected_card, 0);
    EXPECT_EQ(selection_sounds(), 1) << "a locked card plays nothing";
    EXPECT_FALSE(screen->custom_options->visible);
    for (size_t i = 1; i < screen->cards.size(); ++i)
        EXPECT_FALSE(screen->cards[i]->highlighted || screen->cards[i]->card_frame->visible);

    tap_key(SDLK_UP);
    EXPECT_EQ(screen->selected_card, 0);
    // There is no card above, yet the selection runs again on card 0 and plays its sound, unlike a
    // step towards a locked card.
    EXPECT_EQ(selection_sounds(), 2) << "Up on the first card selects it again";
}

TEST_F(DungeonSelectScreenTest, CardsUnlockByTheStatisticsAndALockedCardBlocksTheWayPastIt)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int32_t>> stats;
        std::vector<bool> open;
        // The index reached from card 0. A step looks only at the direct neighbour and does not
        // skip a locked card.
        int after_three_downs;
    };
    // Either finish statistic opens the second card, and the Rackan one opens the third and fourth
    // without it. In the second case the custom game is therefore open, but the keys stay on 0
    // because card 1 is locked; in the first they reach 1 and stop before card 2.
    const Case CASES[] = {
        {"beaten once", {{"FinishNormal", 1}}, {true, true, false, false}, 1},
        {"finished in Rackan", {{"FinishInRackan", 1}}, {true, false, true, true}, 0},
        {"both", {{"FinishHard", 1}, {"FinishInRackan", 2}}, {true, true, true, true}, 3},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        // The store is shared by the cases, so "beaten once" would otherwise still hold in the
        // next one and open its second card.
        const int32_t zero = 0;
        for (const char* key : {"FinishNormal", "FinishHard", "FinishInRackan"})
            statistics.set_stat_int(key, &zero);
        enter_with(c.stats);
        EXPECT_EQ(enabled_cards(), c.open);
        for (int i = 0; i < 3; ++i)
            tap_key(SDLK_DOWN);
        EXPECT_EQ(screen->selected_card, c.after_three_downs);
        // Leaves the screen, so that the next case enters it anew and works out the locks again.
        screens.go_to_screen("GameScreen");
    }
}

TEST_F(DungeonSelectScreenTest, TheColumnAndTheButtonsFollowTheWindow)
{
    enter_with();
    std::vector<Vector2<float>> at;
    for (const DungeonSelectScreen::DungeonSelection* card : screen->cards)
        at.push_back(card->position);
    // Cards are 96 high with a gap of 40, hence the step of 136.
    EXPECT_EQ(at, (std::vector<Vector2<float>>{{0, -221}, {0, -85}, {0, 51}, {0, 187}}));
    // The centres lie 110 and 50 px inside the window's edges: 320 - 110 = 210 and 240 - 50 = 190.
    EXPECT_EQ(screen->start_button->position, Vector2<float>(210, 190));
    EXPECT_EQ(screen->back_button->position, Vector2<float>(-210, 190));
    EXPECT_FLOAT_EQ(screen->start_button->depth, 0.4f);

    // A large window keeps the buttons on the central 1024 x 800.
    gfx.get_presentation()->back_buffer_width = 1920;
    gfx.get_presentation()->back_buffer_height = 1080;
    screen->on_resolution_changed(1920, 1080);
    // The same insets, measured from the 1024 x 800 area instead of the window: 512 - 110 = 402
    // and 400 - 50 = 350.
    EXPECT_EQ(screen->start_button->position, Vector2<float>(402, 350));
    EXPECT_EQ(screen->back_button->position, Vector2<float>(-402, 350));
    // The column counts from the world origin, so a larger window does not move it.
    EXPECT_EQ(screen->cards[0]->position, Vector2<float>(0, -221));

    // Compact: smaller cards closer together, the buttons' lower halves just inside the bottom.
    config.compact_gui = true;
    gfx.get_presentation()->back_buffer_width = 640;
    gfx.get_presentation()->back_buffer_height = 480;
    // The compact layout is taken up on entering, so the screen is left and entered again instead
    // of being told of a new resolution.
    screens.go_to_screen("GameScreen");
    screens.go_to_screen("DungeonSelectScreen");
    // The 32 px picture at scale 1.5 rather than 3.
    EXPECT_FLOAT_EQ(screen->cards[0]->get_height(), 48.0f);
    // -75 - (4 * 48 + 35) / 2 + 4 * 16 = -124.5, then 48 + 30 apart.
    EXPECT_EQ(screen->cards[0]->position, Vector2<float>(0, -125));
    EXPECT_EQ(screen->cards[1]->position, Vector2<float>(0, -47));
    // Here the button's centre is half its height above the bottom edge: 240 - 15 = 225.
    EXPECT_EQ(screen->start_button->position, Vector2<float>(250, 225));
    EXPECT_EQ(screen->back_button->position, Vector2<float>(-250, 225));
}

TEST_F(DungeonSelectScreenTest, ConfirmingADungeonCountsTheGameAndTellsItsIntro)
{
    struct Case
    {
        int downs;
        const char* dungeon;
        const char* statistic;
        int first_page;
    };
    const Case CASES[] = {
        {0, "mansion", "ChooseMansion", 0},
        {1, "rackan", "ChooseRackan", 0},
        {2, "rothar", "ChooseRothar", 2},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.dungeon);
        // Both statistics are needed to open the first three cards, so that the steps down can
        // reach Rothar.
        enter_with({{"FinishNormal", 1}, {"FinishInRackan", 1}});
        // These two grow with every case, so they are compared with their value before the
        // confirmation. The dungeon's own statistic is picked once in the whole loop and can be
        // checked against 1.
        const int games = statistic("NumGames");
        const int wizards = statistic("ChooseWizard");
        for (int i = 0; i < c.downs; ++i)
            tap_key(SDLK_DOWN);
        tap_key(SDLK_RETURN);
        EXPECT_EQ(current(), "IntroScreen");
        EXPECT_EQ(profile->dungeon_name, c.dungeon);
        EXPECT_EQ(statistic("NumGames"), games + 1);
        EXPECT_EQ(statistic("ChooseWizard"), wizards + 1);
        EXPECT_EQ(statistic(c.statistic), 1);
        // All three dungeons share one intro screen; Rothar's story begins at page 2 and the
        // others' at page 0.
        EXPECT_EQ(intro->current_page, c.first_page);
        screens.go_to_screen("GameScreen");
    }
    EXPECT_EQ(statistic("ChooseCustom"), 0);
}

TEST_F(DungeonSelectScreenTest, MouseAndPadConfirmAndGoBack)
{
    struct Case
    {
        const char* what;
        int sdl_button; // a click on Start or Back; 0 for the pad
        bool on_start;
        SDL_GameControllerButton pad_button;
        const char* screen_after;
    };
    const Case CASES[] = {
        {"left click on Start", SDL_BUTTON_LEFT, true, SDL_CONTROLLER_BUTTON_INVALID, "IntroScreen"},
        {"middle click on Start", SDL_BUTTON_MIDDLE, true, SDL_CONTROLLER_BUTTON_INVALID, "IntroScreen"},
        {"right click on Back", SDL_BUTTON_RIGHT, false, SDL_CONTROLLER_BUTTON_INVALID, "CreateNewGameScreen"},
        {"pad A", 0, false, SDL_CONTROLLER_BUTTON_A, "IntroScreen"},
        {"pad B", 0, false, SDL_CONTROLLER_BUTTON_B, "CreateNewGameScreen"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        enter_with();
        if (c.sdl_button != 0)
        {
            click_world(c.on_start ? 210.0f : -210.0f, 190.0f, c.sdl_button);
        }
        else
        {
            // Unplugs the pad of an earlier case and lets a frame notice it before the next is
            // plugged in. The new pad has its own id, so the profile is updated each time.
            pads.clear();
            pump_and_frame();
            profile->gamepad_id = plug_in_pad();
            settle_pads();
            tap_pad(*pads.back(), c.pad_button);
        }
        EXPECT_EQ(current(), c.screen_after);
        screens.go_to_screen("GameScreen");
    }
}

TEST_F(DungeonSelectScreenTest, PointerHighlightsButtonsAndEscapeGoesBack)
{
    enter_with();
    // World (210, 190) is window pixel (530, 430), the middle of Start.
    push_motion(static_cast<int>(on_window(210, 190).x), static_cast<int>(on_window(210, 190).y));
    pump_and_frame();
    EXPECT_TRUE(screen->start_button->is_highlighted());
    EXPECT_FALSE(screen->back_button->is_highlighted());
    // Window pixel (5, 5) lies in the top left corner, away from both buttons.
    push_motion(5, 5);
    pump_and_frame();
    EXPECT_FALSE(screen->start_button->is_highlighted());

    // Another pad than the player's does nothing.
    profile->gamepad_id = plug_in_pad() + 1;
    settle_pads();
    tap_pad(*pads.back(), SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(current(), "DungeonSelectScreen");

    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(current(), "CreateNewGameScreen");
}

TEST_F(DungeonSelectScreenTest, TheCustomCardOpensItsWindowWhichTakesTheInputUntilEscape)
{
    enter_with({{"FinishNormal", 1}, {"FinishInRackan", 1}});
    for (int i = 0; i < 3; ++i)
        tap_key(SDLK_DOWN);
    EXPECT_EQ(screen->selected_card, 3);
    tap_key(SDLK_RETURN);
    ASSERT_TRUE(screen->custom_options->visible);
    EXPECT_EQ(current(), "DungeonSelectScreen");

    // Keys, clicks and the pad now go to the window: the card stays, nothing is confirmed.
    tap_key(SDLK_UP);
    tap_key(SDLK_RETURN);
    // The first card's centre at y -221 lies above the panel, which ends at -200, so even a click
    // outside the window is kept from the cards behind it.
    click_world(0.0f, -221.0f);
    EXPECT_EQ(screen->selected_card, 3);
    // Return would have counted a game had it reached the screen behind the window.
    EXPECT_EQ(statistic("NumGames"), 0);
    tap_key(SDLK_ESCAPE);
    EXPECT_FALSE(screen->custom_options->visible);
    EXPECT_EQ(current(), "DungeonSelectScreen");

    // A click on the custom card opens it again.
    click_world(0.0f, 187.0f);
    EXPECT_TRUE(screen->custom_options->visible);
    EXPECT_FALSE(screen->start_button->is_highlighted());
}

TEST_F(DungeonSelectScreenTest, TheCustomWindowsStartLeavesForTheGameFromInsideTheScreensDraw)
{
    // Opens the custom card but not the second one, so only a click can get there; the keys would
    // stop at the first card.
    enter_with({{"FinishInRackan", 1}});
    // One more object after the window, so that the scene walks on past it once the window has started the game.
    screen->scene->add_object(new Orvane::Sprite());
    click_world(0.0f, 187.0f);
    ASSERT_TRUE(screen->custom_options->visible);
    click_world(0.0f, 165.0f);
    // The click only marks the window as generating. The game is started from draw, which gives
    // the waiting message one frame on screen first.
    EXPECT_TRUE(screen->custom_options->generating);
    // The waiting message, then the start in the second draw: the screen is shut down while its scene draws.
    screens.draw();
    EXPECT_EQ(current(), "DungeonSelectScreen");
    screens.draw();
    EXPECT_EQ(current(), "GameScreen");
    // Leaving drops the scene, but the screen object itself stays with the manager, so reading it
    // here is valid.
    EXPECT_EQ(screen->scene, nullptr);
    EXPECT_TRUE(screen->get_scenes().empty());
    EXPECT_EQ(profile->dungeon_name, "custom");
    EXPECT_EQ(statistic("ChooseCustom"), 1);
    EXPECT_EQ(statistic("NumGames"), 1);
    EXPECT_EQ(statistic("ChooseWizard"), 1);

    // Entered again, the screen is whole and its selection back on the first card.
    screens.go_to_screen("DungeonSelectScreen");
    EXPECT_EQ(screen->selected_card, 0);
    EXPECT_FALSE(screen->custom_options->visible);
    // Drawing once more shows that the second entry built a complete new scene.
    screens.draw();
}
TEST_F(DungeonSelectScreenTest, ACustomStartWithoutDungeonsLogsAndLeavesTheWindowUsable)
{
    // The list holds raw pointers, so the dungeons are deleted by hand and the list is emptied at
    // once, before anything can follow a dangling pointer.
    for (DungeonDefinition* dungeon : database.dungeons)
        delete dungeon;
    database.dungeons.clear();
    enter_with({{"FinishInRackan", 1}});
    click_world(0.0f, 187.0f);
    click_world(0.0f, 165.0f);
    // Drops the lines of entering and clicking, so that the count below covers the draws alone.
    logger.lines.clear();
    // Two draws bring the start attempt, as in the test before; the other two show that it is not
    // repeated, since the message must appear exactly once.
    for (int frame = 0; frame < 4; ++frame)
        screens.draw();
    EXPECT_EQ(current(), "DungeonSelectScreen");
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(),
                            [](const std::string& line) { return line.find("Custom game:") != std::string::npos; }),
              1);
    ASSERT_TRUE(screen->custom_options->visible);
    // The failed start has to clear this flag, or the window would stay stuck in its waiting
    // state.
    EXPECT_FALSE(screen->custom_options->generating);
    tap_key(SDLK_ESCAPE);
    EXPECT_FALSE(screen->custom_options->visible);
    EXPECT_EQ(statistic("NumGames"), 0);
}
} // namespace
