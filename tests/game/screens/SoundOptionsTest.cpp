/*
 * Checks the sound options window: its slider arithmetic, its pad focus, its two check boxes,
 * dragging with the mouse and the saving of settings. Some tests own a bare window from make and
 * call its handlers directly; others open page Sound of the main menu, so that events take the
 * whole way through the screens. Volumes are 0 to 1 in the config and 0 to 100 on the sliders.
 * Sounds are checked through take_started, which hands over the names started so far and empties
 * the list.
 */
#include "game/screens/SoundOptions.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/input/PadButton.h"
#include "engine/sound/SoundInstance.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButton.h"
#include "game/menus/CheckBox.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SliderBar.h"
#include "tests/game/screens/OptionsWindowsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sound_options_test
{
using Murkhollow::SoundOptions;
using Orvane::Vector2;

TEST(SoundOptionsSliderSteps, FractionAndPadStepStayWithinTheRange)
{
    struct Case
    {
        float value, minimum, maximum, step;
        float stepped, fraction;
    };
    // The step is a percentage of the range, not an amount: 5 % of 20..60 is 2, so 30 becomes 32.
    // The result is held within the range, so 2 - 5 gives 0, and 150 - 5 = 145 gives 100. The
    // fraction belongs to the value before the step, (30 - 20) / 40 = 0.25, and is held to 0..1.
    // An empty range such as 7..7 gives 0 instead of dividing by zero.
    const Case cases[] = {
        {40.0f, 0.0f, 100.0f, 5.0f, 45.0f, 0.4f},     {100.0f, 0.0f, 100.0f, 5.0f, 100.0f, 1.0f},
        {0.0f, 0.0f, 100.0f, -5.0f, 0.0f, 0.0f},      {2.0f, 0.0f, 100.0f, -5.0f, 0.0f, 0.02f},
        {30.0f, 20.0f, 60.0f, 5.0f, 32.0f, 0.25f},    {150.0f, 0.0f, 100.0f, -5.0f, 100.0f, 1.0f},
        {7.0f, 7.0f, 7.0f, 5.0f, 7.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(Murkhollow::slider_step(c.value, c.minimum, c.maximum, c.step), c.stepped)
            << c.value << " in " << c.minimum << ".." << c.maximum;
        EXPECT_FLOAT_EQ(Murkhollow::slider_fraction(c.value, c.minimum, c.maximum), c.fraction) << c.value;
    }
}

class SoundOptionsTest : public OptionsWindowsFixture
{
protected:
    std::unique_ptr<SoundOptions> make()
    {
        auto window = std::make_unique<SoundOptions>(Vector2<float>(0.0f, 0.0f), 0.4f);
        window->set_visible(true);
        return window;
    }
    // The handler is called in the frame of the release, once per round, so each round counts as a
    // separate press.
    void press(SoundOptions& window, VirtualPad& pad, SDL_GameControllerButton button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            pad.set_button(button, true);
            pump_and_frame();
            pad.set_button(button, false);
            pump_and_frame();
            window.on_pad_button_pressed(pad.pad());
        }
    }
    // The knob's centre as a share of the track it travels over (95 % of the bar, from 3 px past its left edge).
    static float knob_share(const Murkhollow::SliderBar& slider)
    {
        return (slider.get_knob()->position.x - slider.position.x - 3.0f) / (slider.get_width() * 0.95f);
    }
    // Call this before building the window or entering the menu, so that they start in pad mode.
    // The returned pad belongs to pads and is gone after pads.clear().
    VirtualPad& pad_mode_pad()
    {
        profile->gamepad_mode = true;
        profile->gamepad_id = plug_in_pad();
        return *pads.back();
    }
};

TEST_F(SoundOptionsTest, TheMusicKnobOpensAtTheStoredVolumeAndThePadStepsItByFivePerCent)
{
    config->music_vol = 0.4f;
    VirtualPad& pad = pad_mode_pad();
    auto window = make();
    // The tolerance is one pixel of a track 190 long, which is 95 % of a bar 200 wide; the knob
    // stands on whole pixels and may miss the exact share by that much.
    EXPECT_NEAR(knob_share(*window->music_slider), 0.4f, 1.0f / 190.0f) << "whole pixels";

    // The focus starts on row 0, and two steps pass the second check box to reach the music row.
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2);
    ASSERT_EQ(window->focus, SoundOptions::ROW_MUSIC);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_FLOAT_EQ(window->music_slider->value, 45.0f);
    EXPECT_FLOAT_EQ(config->music_vol, 0.45f);
    EXPECT_NEAR(knob_share(*window->music_slider), 0.45f, 1.0f / 190.0f);
    ASSERT_NE(sounds->manager->find_category("music"), nullptr);
}

TEST_F(SoundOptionsTest, TheEffectsSliderStaysAtItsEndsAndTheFocusDoesNotWrap)
{
    config->fx_vol = 1.0f;
    VirtualPad& pad = pad_mode_pad();
    auto window = make();

    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(window->focus, SoundOptions::ROW_SOUND) << "row 0 stays";
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_FLOAT_EQ(window->music_slider->value, 40.0f) << "the box rows move no slider";
    // From row 0 the four presses give 1, 2, 3 and 3.
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 4);
    EXPECT_EQ(window->focus, SoundOptions::ROW_EFFECTS) << "row 3 stays";

    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_FLOAT_EQ(window->fx_slider->value, 100.0f);
    EXPECT_FLOAT_EQ(config->fx_vol, 1.0f);
    // Twenty steps of 5 lead from 100 to 0; the twenty-first shows that the value stops there.
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21);
    EXPECT_FLOAT_EQ(window->fx_slider->value, 0.0f);
    EXPECT_FLOAT_EQ(config->fx_vol, 0.0f);
    // Yellow has no blue, while the unfocused label keeps its full blue, so this one channel tells
    // them apart.
    EXPECT_EQ(window->fx_label->color.b, 0) << "the focused row is yellow";
    EXPECT_EQ(window->music_label->color.b, 255);
}

TEST_F(SoundOptionsTest, SoundOffStopsEverySoundAndOnPlaysTheToggleAndTheMenuMusic)
{
    auto window = make();
    game_sound->play_music("main_menu_sounds");
    game_sound->play_effect("general_menu_selected", false);
    // Throws away the two starts above, so that the list further down holds only what the toggles
    // start.
    sounds->take_started();

    window->toggle_sound();
    EXPECT_FALSE(config->play_sounds);
    EXPECT_FALSE(sounds->manager->sound_enabled);
    EXPECT_EQ(sounds->play_of("main_menu_sounds"), nullptr);
    EXPECT_EQ(sounds->play_of("general_menu_selected"), nullptr);

    window->toggle_sound();
    EXPECT_TRUE(config->play_sounds);
    EXPECT_TRUE(sounds->manager->sound_enabled);
    // The order counts too: the toggle's own click comes before the music. Sound must be enabled
    // before either is played, or the click would be lost.
    EXPECT_EQ(sounds->take_started(), (std::vector<std::string>{"fx/checkbox_toggle", "music/main_menu_sounds"}));

    window->toggle_ambient();
    EXPECT_TRUE(config->ambient_snd_only);
    EXPECT_TRUE(window->ambient_box->checked);
    EXPECT_TRUE(sounds->take_started().empty()) << "ambient only changes nothing until the next run";
}

// Through the main menu: the pointer presses the effects knob (80 %, at scene (105, 60)) and drags it.
TEST_F(SoundOptionsTest, DraggingTheEffectsSlidersPlaysTheSampleOnceWhileItPlays)
{
    screens.go_to_screen("MainScreen");
    main_screen->request_page(Murkhollow::MainMenuPage_Sound);
    auto* window = window_in_menu<SoundOptions>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->is_visible());
    // Entering the menu and its page may have started sounds of their own; they are dropped here.
    sounds->take_started();

    push_motion(px(105.0f), py(60.0f));
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    ASSERT_TRUE(window->fx_slider->dragging);
    push_motion(px(60.0f), py(60.0f));
    pump_and_frame();
    EXPECT_FLOAT_EQ(window->fx_slider->value, 55.0f);
    EXPECT_FLOAT_EQ(config->fx_vol, 0.55f);
    // A second change while the sample from the first is still playing must not start another,
    // hence one entry for two moves.
    push_motion(px(40.0f), py(60.0f));
    pump_and_frame();
    EXPECT_EQ(sounds->take_started(), (std::vector<std::string>{"fx/ingame_chest_open"})) << "once while it plays";

    // Stopping the sample stands in for its natural end.
    sounds->play_of("ingame_chest_open")->stop();
    push_motion(px(20.0f), py(60.0f));
    pump_and_frame();
    EXPECT_EQ(sounds->take_started(), (std::vector<std::string>{"fx/ingame_chest_open"})) << "again once it ended";

    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    EXPECT_FALSE(window->fx_slider->dragging);
    EXPECT_FALSE(window->music_slider->dragging);
}

// Every change is kept whichever way page Sound is left.
TEST_F(SoundOptionsTest, LeavingPageSoundWritesTheSettingsWhicheverWay)
{
    enum Way
    {
        Escape,
        CloseButton,
        PadB,
        PadBack
    };
    for (Way way : {Escape, CloseButton, PadB, PadBack})
    {
        SCOPED_TRACE(way);
        // Without this, the file written by the previous way out would still be there, and the
        // check that the window writes nothing would fail.
        std::filesystem::remove(Murkhollow::ConfigManager::config_path());
        config->music_vol = 0.4f;
        const bool pad_way = way == PadB || way == PadBack;
        VirtualPad* pad = nullptr;
        if (pad_way)
        {
            // Pad mode is switched on before the main screen is entered, and settle_pads then runs
            // before any button is tapped.
            pad = &pad_mode_pad();
            screens.go_to_screen("MainScreen");
            settle_pads();
        }
        else
        {
            screens.go_to_screen("MainScreen");
        }
        main_screen->request_page(Murkhollow::MainMenuPage_Sound);
        auto* window = window_in_menu<SoundOptions>();
        ASSERT_NE(window, nullptr);
        window->set_focus(SoundOptions::ROW_MUSIC);
        // Two steps of 5 % take 0.4 to 0.5, the value expected in the file.
        window->raise_volume();
        window->raise_volume();
        ASSERT_TRUE(stored_settings().empty()) << "the window itself writes nothing";

        if (way == Escape)
            tap_key(SDLK_ESCAPE);
        else if (way == CloseButton)
            click(px(140.0f), py(-190.0f));
        else
            tap_pad(*pad, way == PadB ? SDL_CONTROLLER_BUTTON_B : SDL_CONTROLLER_BUTTON_BACK);

        EXPECT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Options);
        const std::map<std::string, std::string> stored = stored_settings();
        ASSERT_EQ(stored.count("music_vol"), 1u);
        EXPECT_EQ(stored.at("music_vol"), "0.5");
        // The effects volume was not touched in this round, yet it is written along with the
        // changed one.
        EXPECT_EQ(stored.count("fx_vol"), 1u);
        // Leaving the main screen makes the next round enter it afresh instead of finding it
        // already open on page Options.
        screens.go_to_screen("ChooseLanguageScreenName");
        pads.clear();
        profile->gamepad_mode = false;
    }
}
} // namespace sound_options_test
