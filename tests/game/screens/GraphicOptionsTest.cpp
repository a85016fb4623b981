/*
 * Checks the graphics settings window: which display modes it offers, how clicks and pad buttons
 * move through it, and what Apply changes. The window keeps the chosen size and the two boxes as a
 * draft of its own, and the settings, the back buffer and the stored file follow when apply runs.
 * The mode list is tested as a plain function, and most other tests build the window alone over
 * made-up modes. It stands at the scene origin, so click positions are offsets from the window's
 * own position. The last test runs it inside the main menu, where Apply also reaches the
 * application and the dialog box.
 */
#include "game/screens/GraphicOptions.h"
#include "engine/core/Application.h"
#include "engine/core/DisplayMode.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/menus/CheckBox.h"
#include "game/screens/MainScreen.h"
#include "tests/game/screens/OptionsWindowsFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace graphic_options_test
{
using Murkhollow::GraphicOptions;
using Murkhollow::Resolution;
using Orvane::Vector2;

// Kept between tests like any global, so the test that reads it sets it to 0 first.
int graphic_options_closed = 0;
void count_graphic_options_close(Orvane::Object2d*)
{
    ++graphic_options_closed;
}

// Turns sizes into text such as 1024x768, in the given order, because the order of the list is
// part of what is tested.
std::vector<std::string> sizes(const std::vector<Resolution>& list)
{
    std::vector<std::string> out;
    for (const Resolution& r : list)
        out.push_back(std::to_string(r.width) + "x" + std::to_string(r.height));
    return out;
}

TEST(GraphicOptionsResolutions, OnlyUsableSizesOnceByWidthInTheDisplaysOrderOtherwise)
{
    struct Case
    {
        const char* what;
        Orvane::DisplayModeCollection modes;
        std::vector<std::string> offered;
    };
    // A size needs a width of at least 1024 and a height of at least 720, and one that differs
    // just in its refresh rate is listed once. Sorting goes by width alone and must be stable:
    // 1280x1024 stays before 1280x720 and 1920x1200 before 1920x1080, because they were reported
    // in that order.
    const Case cases[] = {
        {"small and repeated modes",
         {{800, 600, 60}, {1024, 768, 60}, {1024, 768, 75}, {1920, 1080, 60}},
         {"1024x768", "1920x1080"}},
        {"equal widths keep the reported order",
         {{1920, 1200, 60}, {1280, 1024, 60}, {1920, 1080, 60}, {1280, 720, 60}},
         {"1280x1024", "1280x720", "1920x1200", "1920x1080"}},
        {"too narrow or too low", {{1000, 800, 60}, {1280, 700, 60}}, {}},
        {"the smallest usable size", {{1024, 720, 60}}, {"1024x720"}},
        {"nothing reported", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizes(Murkhollow::build_resolution_list(c.modes)), c.offered) << c.what;
}

// The window alone at the scene origin, over fake display modes.
class GraphicOptionsTest : public OptionsWindowsFixture
{
protected:
    std::unique_ptr<GraphicOptions> make(const Orvane::DisplayModeCollection& modes)
    {
        // The starting entry is looked up in the settings while the window is built, so a test
        // sets config->resolution before this call.
        auto window = std::make_unique<GraphicOptions>(Vector2<float>(0.0f, 0.0f), modes);
        window->set_visible(true);
        return window;
    }
    // A left click at a scene point, as the main menu hands it on.
    void click_at(GraphicOptions& window, float x, float y)
    {
        // The pointer has to be over the spot before the button goes down. px and py turn the
        // scene point into window pixels for the input events, while the window's handler gets the
        // scene point itself.
        push_motion(px(x), py(y));
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
        window.on_mouse_up(Vector2<float>(x, y));
    }
    // The pad event of one released button, handed to the window.
    void press(GraphicOptions& window, VirtualPad& pad, SDL_GameControllerButton button)
    {
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
        // Called in the frame of the release, since that is the moment the window reacts to.
        window.on_pad_button_pressed(pad.pad());
    }

    // Already sorted by width, so indexes 0, 1 and 2 in the tests are 1024x768, 1280x720 and
    // 1920x1080.
    const Orvane::DisplayModeCollection three = {{1024, 768, 60}, {1280, 720, 60}, {1920, 1080, 60}};
};

TEST_F(GraphicOptionsTest, OpensOnTheConfiguredSizeAndTheArrowsStopAtBothEnds)
{
    config->resolution = {1280, 720};
    auto window = make(three);
    EXPECT_EQ(window->resolution_text(), "1280x720");
    EXPECT_TRUE(window->left_arrow->is_visible());
    EXPECT_TRUE(window->right_arrow->is_visible());

    // The left arrow is at (-100, -100) and the right one at (100, -100). An arrow is hidden as
    // soon as there is nothing further on its side.
    click_at(*window, -100.0f, -100.0f);
    EXPECT_EQ(window->resolution_text(), "1024x768");
    EXPECT_FALSE(window->left_arrow->is_visible());
    click_at(*window, -100.0f, -100.0f);
    EXPECT_EQ(window->selected, 0) << "the left arrow on the first entry changes nothing";

    // Two clicks lead from index 0 to the last entry; the third must stop there and not wrap
    // around.
    for (int i = 0; i < 3; ++i)
        click_at(*window, 100.0f, -100.0f);
    EXPECT_EQ(window->resolution_text(), "1920x1080");
    EXPECT_TRUE(window->left_arrow->is_visible());
    EXPECT_FALSE(window->right_arrow->is_visible());
    EXPECT_EQ(config->get_resolution(), (Orvane::Vector2<int>(1280, 720))) << "nothing stored before Apply";
}

TEST_F(GraphicOptionsTest, AConfiguredSizeNotOfferedShowsTheFirstAndApplySwitchesToIt)
{
    // 1600x900 is not among the modes below, so the window falls back to index 0.
    config->resolution = {1600, 900};
    auto window = make({{1024, 768, 60}, {1920, 1080, 60}});
    EXPECT_EQ(window->selected, 0);
    EXPECT_EQ(window->resolution_text(), "1024x768");

    // The Apply button is at this point. It takes the entry on show, even though the user never
    // picked it.
    click_at(*window, 0.0f, 100.0f);
    EXPECT_EQ(gfx.get_back_buffer_width(), 1024);
    EXPECT_EQ(gfx.get_back_buffer_height(), 768);
    const std::map<std::string, std::string> stored = stored_settings();
    EXPECT_EQ(stored.at("width"), "1024");
    EXPECT_EQ(stored.at("height"), "768");
}

TEST_F(GraphicOptionsTest, WithoutAUsableModeItNamesTheBackBufferAndApplyKeepsIt)
{
    config->resolution = {1280, 720};
    // This second window exists just to compare the text positions: it has a usable list and
    // therefore the shorter text.
    auto listed = make(three);
    auto window = make({{800, 600, 60}});
    EXPECT_EQ(window->resolution_text(), "Only detected 640x480");
    EXPECT_FLOAT_EQ(window->resolution_font->position.x, listed->resolution_font->position.x - 80.0f)
        << "the longer text starts further left";
    // Where the arrows would be, clicks change nothing.
    click_at(*window, 100.0f, -100.0f);
    click_at(*window, -100.0f, -100.0f);
    EXPECT_EQ(window->selected, 0);

    // The selection is 0 although the list is empty, so it is no valid index here. Apply takes the
    // size of the back buffer, and the configured 1280x720 gives way to 640x480.
    window->apply();
    EXPECT_EQ(gfx.get_back_buffer_width(), 640);
    EXPECT_EQ(gfx.get_back_buffer_height(), 480);
    EXPECT_EQ(config->get_resolution(), (Orvane::Vector2<int>(640, 480)));
    EXPECT_EQ(stored_settings().at("width"), "640");
}

TEST_F(GraphicOptionsTest, FlippedBoxesChangeNoSettingUntilApplyAndStayFlippedWhenShownAgain)
{
    // The two boxes start with opposite values, so one flip is tested in each direction.
    config->fullscreen = false;
    config->disable_in_background = true;
    auto window = make(three);
    EXPECT_FALSE(window->fullscreen_box->checked);
    EXPECT_TRUE(window->idle_box->checked);

    // The fullscreen box is at (-100, -40) and the idle box at (-100, 20).
    click_at(*window, -100.0f, -40.0f);
    click_at(*window, -100.0f, 20.0f);
    EXPECT_TRUE(window->fullscreen_box->checked);
    EXPECT_FALSE(window->idle_box->checked);
    EXPECT_FALSE(config->fullscreen);
    EXPECT_TRUE(config->disable_in_background);
    EXPECT_TRUE(stored_settings().empty()) << "nothing written";

    // Hiding does not drop the draft, and showing the window does not read the boxes from the
    // settings again.
    window->set_visible(false);
    window->set_visible(true);
    EXPECT_TRUE(window->fullscreen_box->checked);
    EXPECT_FALSE(window->idle_box->checked);

    window->apply();
    EXPECT_TRUE(config->fullscreen);
    EXPECT_FALSE(config->disable_in_background);
    const std::map<std::string, std::string> stored = stored_settings();
    EXPECT_EQ(stored.at("fullscreen"), "1");
    EXPECT_EQ(stored.at("disable_in_background"), "0");
}

TEST_F(GraphicOptionsTest, PadFocusStopsAtTheEndsAndOnlyTheResolutionRowMovesTheSize)
{
    profile->gamepad_mode = true;
    const int id = plug_in_pad();
    profile->gamepad_id = id;
    config->resolution = {1280, 720};
    auto window = make(three);
    // The pad plugged in last is the one whose id the profile was given above.
    VirtualPad& pad = *pads.back();
    ASSERT_EQ(window->focus, GraphicOptions::ROW_FULLSCREEN);

    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(window->focus, GraphicOptions::ROW_FULLSCREEN) << "no wrap-around at the top";
    EXPECT_EQ(window->fullscreen_label->color.g, 255);
    EXPECT_EQ(window->fullscreen_label->color.b, 0) << "the focused row is yellow";

    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(window->selected, 1) << "the size moves only on its row";
    press(*window, pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(window->fullscreen_box->checked);

    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(*window, pad, SDL_CONTROLLER_BUTTON_A);
    // Compared with the setting and not with a fixed value: A has flipped the box, while the
    // setting still holds what the box started from.
    EXPECT_NE(window->idle_box->checked, config->disable_in_background);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(window->focus, GraphicOptions::ROW_RESOLUTION) << "no wrap-around at the bottom";
    // White and yellow differ in blue alone, so 255 means the row has lost the focus and 0 means
    // it has it.
    EXPECT_EQ(window->fullscreen_label->color.b, 255);
    EXPECT_EQ(window->resolution_font->color.b, 0);

    // The first press goes from index 1 to 2, and the second stops at the last entry.
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(window->selected, 2);
    press(*window, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(window->selected, 1);
    press(*window, pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(window->fullscreen_box->checked) << "A on the resolution row flips nothing";

    graphic_options_closed = 0;
    window->add_close_listener(Murkhollow::BaseMenu::CloseCallback(&count_graphic_options_close));
    // B hides the window without applying anything, and the owner is told exactly once.
    press(*window, pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(graphic_options_closed, 1);
}

// Apply inside the main menu: the settings file, the application's pause flag, the question box and the page.
TEST_F(GraphicOptionsTest, ApplyWritesTheSettingsAndTheMainMenuShowsGraphicsAgain)
{
    // Both flags start as false, so the true values found after Apply can come from nothing else.
    config->disable_in_background = false;
    application.pause_when_inactive = false;
    screens.go_to_screen("MainScreen");
    auto* window = window_in_menu<GraphicOptions>();
    ASSERT_NE(window, nullptr);
    main_screen->request_page(Murkhollow::MainMenuPage_Graphics);
    ASSERT_TRUE(window->is_visible());
    // A box has to exist before Apply, so that its removal can be seen.
    Murkhollow::GameDialogBox* old_box = Murkhollow::GameDialogBox::get_instance();
    ASSERT_NE(old_box, nullptr);

    // These clicks are given in window pixels and go through the main menu, which has to hand them
    // to the window on the open page.
    click(px(-100.0f), py(20.0f));
    EXPECT_TRUE(window->idle_box->checked);
    EXPECT_FALSE(application.pause_when_inactive) << "not before Apply";
    click(px(0.0f), py(100.0f));

    EXPECT_TRUE(application.pause_when_inactive);
    EXPECT_TRUE(config->disable_in_background);
    EXPECT_EQ(stored_settings().at("disable_in_background"), "1");
    // The static pointer is read directly, because get_instance could build a new box and hide
    // that the old one is gone.
    EXPECT_EQ(Murkhollow::GameDialogBox::instance, nullptr) << "the next question builds a new box";
    EXPECT_EQ(main_screen->get_page(), Murkhollow::MainMenuPage_Graphics);
    EXPECT_TRUE(window->is_visible());
}
} // namespace graphic_options_test
