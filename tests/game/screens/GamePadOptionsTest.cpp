/*
 * Drives the controller settings window with a virtual pad and checks three things apart: what the
 * window shows, what it puts into the live ConfigManager, and when config.ini appears on disk. A
 * fixture helper changes the virtual pad, a frame is pumped so that the pad manager sees the
 * change, and the pad is then handed to the window. The first fixture builds the window alone and
 * stands in for the main menu by making that call itself. The second enters the real MainScreen,
 * which decides whether the window or the page gets a button or Escape. In both, the settings
 * object and the pad must exist before the window is built.
 */
#include "game/screens/GamePadOptions.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ImageButton.h"
#include "game/menus/CheckBox.h"
#include "game/screens/MainScreen.h"
#include "game/screens/SliderBar.h"
#include "tests/game/gui/GuiInputFixture.h"
#include "tests/game/screens/FrontEndFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Murkhollow::ConfigManager;
using Murkhollow::GamePadOptions;
using Orvane::Color;
using Orvane::Vector2;
using PadMotors = std::pair<Uint16, Uint16>;

// The label colours checked below: white at rest, yellow with the focus, red while a waiting row
// has refused an input.
const Color PAD_OPTIONS_WHITE(255, 255, 255, 255);
const Color PAD_OPTIONS_YELLOW(255, 255, 0, 255);
const Color PAD_OPTIONS_RED(255, 0, 0, 255);

// The motors as the device is asked for them: both at the strength, on the 16-bit scale.
PadMotors pad_motors(float strength)
{
    // Half strength gives 0.5 * 65535 = 32767.5, which lround takes up to 32768; full strength
    // gives 65535. The strength has to lie within 0 to 1, as a larger value would no longer fit in
    // Uint16.
    const auto value = static_cast<Uint16>(std::lround(strength * 65535.0f));
    return {value, value};
}

// The counter lives outside the fixtures because the listener is a free function. It keeps its
// value from test to test, so a test that reads it sets it to 0 first.
int pad_options_closed = 0;
void count_pad_options_close(Orvane::Object2d*)
{
    ++pad_options_closed;
}

// A file that cannot be opened gives an empty string, so a later search for a setting fails as a
// normal expectation and no exception is thrown. Binary mode keeps the line ends as they are on
// disk.
std::string pad_options_file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The window's art on "main_menu" and every pad glyph, 20 x 20, on the desktop controller sheet.
void add_pad_options_art(Orvane::ResourceManager& resources)
{
    GuiTestResources::add_sheet(resources, "main_menu",
                                {{"sub_menu", 0, 300, 400},
                                 {"close_volume_btn", 3, 28, 28},
                                 {"close_volume_btn_over", 4, 28, 28},
                                 {"check_box", 1, 24, 24},
                                 {"check_mark", 2, 16, 16},
                                 {"volume_bar", 0, 200, 10},
                                 {"volume_btn", 1, 10, 20}});
}

// The controller window in pad mode, bound to one virtual pad, over a fresh user folder whose config.ini does not
// exist until something writes it. Pad events reach the window as the main menu passes them on: in the frame the
// button is let go.
class GamePadOptionsTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because resources, profile and pads belong to it.
        GuiInputFixture::SetUp();
        add_pad_options_art(resources);
        config = std::make_unique<ConfigManager>();
        // The static pointer has to lead to the object the test inspects, or the window and the
        // test would look at different settings.
        ConfigManager::instance = config.get();
        // The tests name expected values outright, so they start from the defaults; a test that
        // needs other values sets them before it opens the window.
        config->set_defaults();
        profile->gamepad_mode = true;
        // The profile must name this very pad. With another id the settings still change but
        // nothing shakes, which one of the tests below relies on.
        profile->gamepad_id = plug_in_pad();
        settle();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of building: the window works on the config, and both
        // rest on what the base fixture releases last.
        window.reset();
        config.reset();
        GuiInputFixture::TearDown();
    }

    GamePadOptions& open_window()
    {
        // The window takes its starting values from the settings when it is built, so a test
        // changes the config before this call. A table loop may call it again for each case; the
        // new window is then built before the assignment destroys the old one.
        window = std::make_unique<GamePadOptions>(Vector2<float>(320.0f, 240.0f));
        window->set_depth(0.4f);
        window->set_visible(true);
        // Rumbles recorded so far are dropped, so motors.front() in a test is the first one caused
        // by the test's own input.
        pad().motors.clear();
        return *window;
    }
    VirtualPad& pad() { return *pads.front(); }
    // The pad manager ignores pads for a while after it was reset.
    void settle()
    {
        // The number of frames has to cover that whole time; a pad that is still ignored would
        // swallow the first presses of a test.
        for (int i = 0; i < 25; ++i)
            pump_and_frame();
    }
    void press(SDL_GameControllerButton button)
    {
        // Down and up get a frame each, so that both states reach the pad manager. The window is
        // called after the second frame, when the release is fresh; another frame in between would
        // lose it. A window must be open.
        VirtualPad& virtual_pad = pad();
        virtual_pad.set_button(button, true);
        pump_and_frame();
        virtual_pad.set_button(button, false);
        pump_and_frame();
        // True is expected for whatever button a test sends here, including one that a waiting row
        // refuses and the B that hides the window.
        EXPECT_TRUE(window->on_pad_button_pressed(virtual_pad.pad()));
    }
    // A push of the left stick, in the frame it crosses the threshold, then back to the middle.
    void push_stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        VirtualPad& virtual_pad = pad();
        virtual_pad.set_axis(axis, value);
        pump_and_frame();
        // The call comes while the stick is still pushed out, unlike in press, where it follows
        // the release. The stick is centred afterwards so that the next push crosses the threshold
        // again.
        EXPECT_TRUE(window->on_pad_button_pressed(virtual_pad.pad()));
        virtual_pad.set_axis(axis, 0);
        pump_and_frame();
    }
    void focus_row(int row)
    {
        // Sets the focus without any pad input, which keeps a test independent of the walking
        // rules. Row 0 is vibration, row 1 the strength, and binding k sits on row k + 2, so row 2
        // is WEAPON ATTACK and row 9 is NEXT ENEMY.
        window->set_focus(row);
        ASSERT_EQ(window->focus, row);
    }

    // Each binding row as (action label, button).
    std::vector<std::pair<std::string, int>> rows() const
    {
        // The text is read from the label, so a row that waits for a button gives its prompt here
        // and not its action.
        std::vector<std::pair<std::string, int>> shown;
        for (const GamePadOptions::GamePadBinds* row : window->binds)
            shown.emplace_back(row->get_label()->get_text(), row->button);
        return shown;
    }
    // Every binding of the settings, by action.
    std::map<int, int> stored_bindings() const
    {
        // Keyed by action, so the order of the stored list does not matter; if an action came
        // twice, its later button would be kept.
        std::map<int, int> bound;
        for (const Murkhollow::GamepadBinding& binding : config->gamepad_bindings)
            bound[binding.action] = binding.button;
        return bound;
    }
    // Holds the order from top to bottom as well as the buttons. Tests copy it and replace just
    // the two entries that swap, so a change in any other row shows up too.
    static std::vector<std::pair<std::string, int>> default_rows()
    {
        using namespace Orvane;
        return {{"WEAPON ATTACK", PadButton_A},
                {"ABILITY ATTACK", PadButton_B},
                {"PICK/USE", PadButton_X},
                {"INVENTORY", PadButton_Y},
                {"SHOW STATUS EFFECTS", PadButton_LeftShoulder},
                {"CHOOSE ABILITY", PadButton_RightShoulder},
                {"PREVIOUS ENEMY", PadButton_LeftTrigger},
                {"NEXT ENEMY", PadButton_RightTrigger}};
    }
    static bool config_file_exists() { return std::filesystem::exists(ConfigManager::config_path()); }

    // Declared before the window, so that even without TearDown the window would be destroyed
    // first.
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<GamePadOptions> window;
};

// A on a focused binding row starts a wait, and the next bindable button ends it. The row that
// held this button takes over the old one, so no button ends up on two actions: WEAPON ATTACK gets
// X, and PICK/USE, which had X, gets A.
TEST_F(GamePadOptionsTest, ABindingRowWaitsForAButtonAndSwapsWithTheRowThatHadIt)
{
    open_window();
    ASSERT_EQ(rows(), default_rows());
    ASSERT_EQ(window->focus, GamePadOptions::FOCUS_VIBRATION);
    // From row 0 the first step reaches the strength and the second the first binding row.
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(window->focus, 2) << "WEAPON ATTACK";
    EXPECT_EQ(window->binds[0]->get_label()->color, PAD_OPTIONS_YELLOW);

    // This A is the command that starts the wait. That it is also the button bound to this row
    // does not matter yet.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(window->is_idle());
    EXPECT_EQ(window->binds[0]->get_label()->get_text(), "PRESS BUTTON");
    EXPECT_EQ(window->binds[0]->get_label()->color, PAD_OPTIONS_YELLOW);

    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(window->focus, 2);
    auto expected = default_rows();
    expected[0] = {"WEAPON ATTACK", Orvane::PadButton_X};
    expected[2] = {"PICK/USE", Orvane::PadButton_A};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(window->binds[0]->get_label()->color, PAD_OPTIONS_YELLOW);
    // The settings follow at once; the file waits for the window to hide.
    EXPECT_EQ(config->gamepad_button_for_action(Murkhollow::GamepadAction_WeaponAttack), Orvane::PadButton_X);
    EXPECT_EQ(config->gamepad_button_for_action(Murkhollow::GamepadAction_PickUse), Orvane::PadButton_A);
    EXPECT_FALSE(config_file_exists());

    // A row's own button changes nothing.
    press(SDL_CONTROLLER_BUTTON_A);
    // WEAPON ATTACK has X by now, so the A before this line opened the wait again and this X is
    // the row's own button.
    press(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(rows(), expected);
}

TEST_F(GamePadOptionsTest, AnInputThatIsNoBindableButtonKeepsTheRowWaitingInRed)
{
    // A refused input changes the label's text and colour but neither ends the wait nor moves the
    // focus, so the player can simply try another button.
    open_window();
    focus_row(2);
    press(SDL_CONTROLLER_BUTTON_A);
    const std::pair<const char*, SDL_GameControllerButton> OTHERS[] = {
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"back", SDL_CONTROLLER_BUTTON_BACK},
        {"left stick click", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    };
    for (const auto& [name, button] : OTHERS)
    {
        SCOPED_TRACE(name);
        press(button);
        EXPECT_FALSE(window->is_idle());
        // The d-pad entries are what this check is for: in an idle window, up and down would have
        // walked to another row.
        EXPECT_EQ(window->focus, 2);
        EXPECT_EQ(window->binds[0]->get_label()->get_text(), "USE_DIFFERENT_BUTTON");
        EXPECT_EQ(window->binds[0]->get_label()->color, PAD_OPTIONS_RED);
    }
    // A positive value on this axis is down, and an idle window would have moved on to row 3.
    push_stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_FALSE(window->is_idle()) << "a stick push";
    // The buttons are compared directly, because the first label still shows the refusal and
    // rows() would not match the defaults.
    for (size_t k = 0; k < window->binds.size(); ++k)
        EXPECT_EQ(window->binds[k]->button, default_rows()[k].second) << "nothing bound, row " << k;

    // B is a binding while the row waits: it swaps with ABILITY ATTACK instead of closing.
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(window->is_idle());
    EXPECT_TRUE(window->is_visible());
    auto expected = default_rows();
    expected[0] = {"WEAPON ATTACK", Orvane::PadButton_B};
    expected[1] = {"ABILITY ATTACK", Orvane::PadButton_A};
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(window->binds[0]->get_label()->color, PAD_OPTIONS_YELLOW);
}

TEST_F(GamePadOptionsTest, TheFocusWrapsAndColoursOneLabel)
{
    // There are ten rows, 0 to 9. Up from row 0 lands on row 9, whose label is binds[7] because
    // the bindings start at row 2. At each step the label that lost the focus must turn white
    // again, or two rows would look selected.
    open_window();
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(window->focus, 9) << "up on row 0: the last binding row";
    EXPECT_EQ(window->binds[7]->get_label()->color, PAD_OPTIONS_YELLOW);
    EXPECT_EQ(window->vibration_label->color, PAD_OPTIONS_WHITE);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(window->focus, 0) << "down on the last row";
    EXPECT_EQ(window->vibration_label->color, PAD_OPTIONS_YELLOW);
    EXPECT_EQ(window->binds[7]->get_label()->color, PAD_OPTIONS_WHITE);
    push_stick(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(window->focus, 1) << "the stick walks too";
    EXPECT_EQ(window->strength_label->color, PAD_OPTIONS_YELLOW);
    EXPECT_EQ(window->vibration_label->color, PAD_OPTIONS_WHITE);
    // A negative value is up. The helper centred the stick after the last push, so this one counts
    // as new.
    push_stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(window->focus, 0);
}

// A step moves a tenth of the 0.2 to 1.0 range, clamped, and shakes the bound pad at half the new strength for
// 400 ms, also when the clamp kept the value.
TEST_F(GamePadOptionsTest, StrengthStepsAreTenthsOfTheRangeAndEachRumblesAtHalfStrength)
{
    // The range is 0.8 wide, so a step is 0.08: 0.6 becomes 0.68 or 0.52. At the ends the clamp
    // holds 1.0 and 0.2. The stored 0.05 is first raised to 0.2 and then stepped to 0.28; adding
    // the step to the raw value would give 0.13.
    struct Case
    {
        float start;
        SDL_GameControllerButton button;
        float expected;
    };
    const Case CASES[] = {
        {1.0f, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1.0f},   {0.2f, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0.2f},
        {0.6f, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0.68f},  {0.6f, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0.52f},
        {0.05f, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0.28f}, // a stored value below the range starts at 0.2
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.start);
        SCOPED_TRACE(c.button);
        config->gp_strenght = c.start;
        open_window();
        focus_row(GamePadOptions::FOCUS_STRENGTH);
        press(c.button);
        // The steps are float sums, so the slider and the setting are compared with a small
        // tolerance.
        EXPECT_NEAR(window->strength_slider->value, c.expected, 1e-5);
        EXPECT_NEAR(config->gp_strenght, c.expected, 1e-5);
        ASSERT_FALSE(pad().motors.empty());
        // For 0.68 this means a strength of 0.34, or 22282 on both motors. The cases that stay at
        // an end must rumble as well, so that the player can feel the current strength there.
        EXPECT_EQ(pad().motors.front(), pad_motors(c.expected * 0.5f));
        // The rumble starts in the window's handler, after the last frame of press, so its time
        // begins with this frame: at 399 ms it still runs, and one more millisecond completes the
        // 400.
        frame(399.0f);
        EXPECT_NE(pad().last_motors(), PadMotors(0, 0));
        frame(1.0f);
        EXPECT_EQ(pad().last_motors(), PadMotors(0, 0)) << "after 400 ms";
    }

    // Left and right leave the strength alone on the other rows.
    config->gp_strenght = 0.6f;
    open_window();
    // A newly opened window has its focus on the vibration row, where neither the stick nor the
    // d-pad may move the slider or shake the pad.
    push_stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_NEAR(window->strength_slider->value, 0.6f, 1e-6);
    EXPECT_TRUE(pad().motors.empty());
    // The stick steps on the strength row.
    focus_row(GamePadOptions::FOCUS_STRENGTH);
    push_stick(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_NEAR(window->strength_slider->value, 0.68f, 1e-5);
}

TEST_F(GamePadOptionsTest, SwitchingVibrationOnRumblesAtTheStrengthAndOffIsQuiet)
{
    // The box has to start unchecked, since the rumble belongs to switching vibration on.
    config->gp_vibration = false;
    config->gp_strenght = 0.6f;
    open_window();
    ASSERT_FALSE(window->vibration_box->checked);

    // Row 0 has the focus after opening, so A flips the vibration box.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(window->vibration_box->checked);
    EXPECT_TRUE(config->gp_vibration);
    ASSERT_EQ(pad().motors.size(), 1u);
    // The whole strength is used here, 0.6 or 39321 on both motors, where a strength step uses
    // half. It also lasts 300 ms and not 400.
    EXPECT_EQ(pad().motors.front(), pad_motors(0.6f));
    frame(299.0f);
    EXPECT_NE(pad().last_motors(), PadMotors(0, 0));
    frame(1.0f);
    EXPECT_EQ(pad().last_motors(), PadMotors(0, 0)) << "after 300 ms";

    // Cleared once for both actions that follow, so the empty check at the end covers switching
    // off as well as the strength step.
    pad().motors.clear();
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(window->vibration_box->checked);
    EXPECT_FALSE(config->gp_vibration);
    focus_row(GamePadOptions::FOCUS_STRENGTH);
    press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_NEAR(config->gp_strenght, 0.68f, 1e-5);
    EXPECT_TRUE(pad().motors.empty()) << "vibration off: the strength changes without a rumble";
}

// Without a pad to shake, or outside pad mode, or with another pad's id, the settings change all the same.
TEST_F(GamePadOptionsTest, NothingRumblesWithoutTheBoundPadButTheSettingsChange)
{
    // Each case takes away one condition for a rumble: pad mode, the matching id, or the pad
    // itself. Vibration is switched on within the case, so a disabled setting cannot be the reason
    // for the silence.
    struct Case
    {
        const char* name;
        bool gamepad_mode;
        int pad_id;
        bool unplugged;
    };
    // The unplugged case has to stay last, because the pad is not attached again and a later case
    // would run without it.
    const Case CASES[] = {
        {"keyboard mode", false, 0, false},
        {"another pad's id", true, 3, false},
        {"no pad connected", true, 0, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        // The cases share one config, and the case before has changed its vibration and strength.
        config->set_defaults();
        config->gp_vibration = false;
        config->gp_strenght = 0.6f;
        open_window();
        // The profile is changed with the window already open. The first case, opened in pad mode,
        // thereby shows that the mode is looked up when a rumble is due and not once at building.
        profile->gamepad_mode = c.gamepad_mode;
        profile->gamepad_id = c.pad_id;
        if (c.unplugged)
        {
            // The manager notices the loss in the next frame; the count is asserted so that the
            // case cannot run with the pad still connected.
            pad().detach();
            pump_and_frame();
            ASSERT_EQ(Orvane::GamePadManager::instance->connected_count(), 0);
        }
        // The window's actions are called directly here, because these cases leave no usable input
        // from the bound pad. On row 0 this flips vibration from off to on.
        window->activate_focused();
        EXPECT_TRUE(config->gp_vibration);
        focus_row(GamePadOptions::FOCUS_STRENGTH);
        window->raise_strength();
        EXPECT_NEAR(config->gp_strenght, 0.68f, 1e-5);
        EXPECT_TRUE(pad().motors.empty());
    }
}

TEST_F(GamePadOptionsTest, YRestoresTheDefaultsAndOnlyHidingWritesThem)
{
    // Vibration, strength and two bindings all start away from their defaults, so a part that the
    // reset left out would be seen.
    config->gp_vibration = false;
    config->gp_strenght = 0.2f;
    // The two actions trade buttons, so that no button is bound twice before the reset.
    config->rebind_gamepad_action(Murkhollow::GamepadAction_WeaponAttack, Orvane::PadButton_Y);
    config->rebind_gamepad_action(Murkhollow::GamepadAction_Inventory, Orvane::PadButton_A);
    // Taken before the reset and compared with the defaults below, which proves that the settings
    // really had to change back.
    const std::map<int, int> changed = stored_bindings();
    open_window();
    ASSERT_NE(rows(), default_rows());

    // WEAPON ATTACK is bound to Y at this moment, but an idle window reads Y as its reset command
    // whatever the bindings say.
    press(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_TRUE(window->vibration_box->checked);
    EXPECT_TRUE(config->gp_vibration);
    EXPECT_FLOAT_EQ(window->strength_slider->value, 1.0f);
    EXPECT_FLOAT_EQ(config->gp_strenght, 1.0f);
    EXPECT_EQ(rows(), default_rows());
    using namespace Murkhollow;
    using namespace Orvane;
    // The same defaults as default_rows, by action this time, so they test the stored settings and
    // not the labels.
    const std::map<int, int> default_pairs = {{GamepadAction_WeaponAttack, PadButton_A},
                                              {GamepadAction_AbilityAttack, PadButton_B},
                                              {GamepadAction_PickUse, PadButton_X},
                                              {GamepadAction_Inventory, PadButton_Y},
                                              {GamepadAction_ShowStatusEffects, PadButton_LeftShoulder},
                                              {GamepadAction_ChooseAbility, PadButton_RightShoulder},
                                              {GamepadAction_PreviousEnemy, PadButton_LeftTrigger},
                                              {GamepadAction_NextEnemy, PadButton_RightTrigger}};
    EXPECT_EQ(stored_bindings(), default_pairs);
    ASSERT_NE(changed, default_pairs);
    // The restored strength of 1.0 rumbles at half. Vibration was off until Y and nothing shakes
    // while it is off, so it must already be back on when the strength is restored.
    EXPECT_EQ(pad().motors.front(), pad_motors(0.5f)) << "the strength's test rumble";
    EXPECT_FALSE(config_file_exists());

    window->set_visible(false);
    ASSERT_TRUE(config_file_exists());
    // A second manager filled from disk shows that the values reached the file and do not just
    // live in memory.
    ConfigManager read_back;
    ConfigManager::instance = config.get(); // the window's settings stay the ones in use
    ASSERT_TRUE(read_back.reload_config());
    EXPECT_TRUE(read_back.gp_vibration);
    EXPECT_FLOAT_EQ(read_back.gp_strenght, 1.0f);
    std::map<int, int> read_pairs;
    for (const Murkhollow::GamepadBinding& binding : read_back.gamepad_bindings)
        read_pairs[binding.action] = binding.button;
    EXPECT_EQ(read_pairs, default_pairs);
}

// config.ini is written when a shown window hides, by B, by its owner or by the close button; a hidden window that
// is hidden again writes nothing, and neither does any change while it is shown.
TEST_F(GamePadOptionsTest, TheFileChangesOnlyWhenTheShownWindowHides)
{
    pad_options_closed = 0;
    open_window();
    window->add_close_listener(Murkhollow::BaseMenu::CloseCallback(count_pad_options_close));
    focus_row(GamePadOptions::FOCUS_STRENGTH);
    // From here a strength step, a new binding and a walk through the rows are done in turn, and
    // none of them may create the file. The strength goes from 1.0 to 0.92.
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    focus_row(2);
    press(SDL_CONTROLLER_BUTTON_A);
    // Row 2 waits, so Y is bound to WEAPON ATTACK and does not reset. INVENTORY, which had Y,
    // takes A.
    press(SDL_CONTROLLER_BUTTON_Y);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_FALSE(config_file_exists());

    // B hides, writes and tells the owner.
    press(SDL_CONTROLLER_BUTTON_B);
    EXPECT_FALSE(window->is_visible());
    EXPECT_EQ(pad_options_closed, 1);
    ASSERT_TRUE(config_file_exists());
    const std::string written = pad_options_file_bytes(ConfigManager::config_path());
    // The strength of 0.92 is expected in the file with one decimal, as 0.9; the semicolon in the
    // search text makes sure that no further digit follows.
    EXPECT_NE(written.find("gp_strenght=0.9;"), std::string::npos) << written;
    // The number in the key stands for the action and the value for the button: action 13 has
    // button 13, which is Y, and action 21 has button 10, which is A.
    EXPECT_NE(written.find("gamepad_13=13;"), std::string::npos) << "WEAPON ATTACK on Y\n" << written;
    EXPECT_NE(written.find("gamepad_21=10;"), std::string::npos) << "INVENTORY on A\n" << written;

    // With the old file gone, a write by either of the two calls below would show as a new file.
    std::filesystem::remove(ConfigManager::config_path());
    window->set_visible(false);
    window->show(false, false);
    EXPECT_FALSE(config_file_exists()) << "hiding a hidden window";

    // Shown again and hidden without animation, as an owner may.
    window->set_visible(true);
    window->show(false, false);
    EXPECT_TRUE(config_file_exists());
}

// While a row waits, Y is a binding and its glyph on Reset stays still; once the wait ends it reacts to Y again.
TEST_F(GamePadOptionsTest, TheResetGlyphIgnoresYOnlyWhileARowWaits)
{
    open_window();
    // The same button is watched through the hide and show below, so the test relies on the window
    // keeping it and not building a new one.
    Murkhollow::ImageButton* reset = window->reset_button;
    // The glyph follows the held state of the pad from frame to frame and needs no event. The
    // window's handler is left out on purpose: it would run the reset itself.
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, true);
    pump_and_frame();
    EXPECT_TRUE(reset->is_highlighted()) << "held Y shows Reset pressed";
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, false);
    pump_and_frame();
    EXPECT_FALSE(reset->is_highlighted());

    // Row 3 is ABILITY ATTACK, binds[1], which has B by default.
    focus_row(3);
    press(SDL_CONTROLLER_BUTTON_A);
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, true);
    pump_and_frame();
    EXPECT_FALSE(reset->is_highlighted()) << "Y held to bind";
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, false);
    pump_and_frame();
    // Called by hand and not through press, because the glyph had to be looked at while Y was
    // still down.
    EXPECT_TRUE(window->on_pad_button_pressed(pad().pad()));
    EXPECT_EQ(window->binds[1]->button, Orvane::PadButton_Y) << "ABILITY ATTACK took Y";
    EXPECT_EQ(window->binds[3]->button, Orvane::PadButton_B) << "INVENTORY took B";
    // The wait ended with the release of Y, and this release must not light up Reset afterwards.
    EXPECT_FALSE(reset->is_highlighted());

    pad().set_button(SDL_CONTROLLER_BUTTON_Y, true);
    pump_and_frame();
    EXPECT_TRUE(reset->is_highlighted()) << "the wait is over";
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, false);
    pump_and_frame();

    // Hiding ends a wait too.
    focus_row(3);
    press(SDL_CONTROLLER_BUTTON_A);
    // The row is still waiting when the window hides. Shown again, it is idle with its focus on
    // row 0, so a forgotten wait cannot catch the next button.
    window->set_visible(false);
    window->set_visible(true);
    EXPECT_TRUE(window->is_idle());
    EXPECT_EQ(window->focus, 0);
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, true);
    pump_and_frame();
    EXPECT_TRUE(reset->is_highlighted());
    pad().set_button(SDL_CONTROLLER_BUTTON_Y, false);
    pump_and_frame();
}

// The main menu in pad mode: its Controls page holds the controller window, which gets B and Escape while a row
// waits for a button; an idle window gives them up, and leaving the page writes the settings.
class GamePadOptionsMainMenuTest : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        // Art, settings and pad mode have to be ready before MainScreen is entered, because that
        // is where the controller window gets built.
        add_pad_options_art(resources);
        config = std::make_unique<ConfigManager>();
        profile->gamepad_mode = true;
        profile->gamepad_id = plug_in_pad();
        screens.go_to_screen("MainScreen");
        settle_pads();
    }
    void TearDown() override
    {
        // The screens go first: closing on the Controls page writes the settings, which needs the
        // config to be alive.
        screens.clear_all();
        config.reset();
        FrontEndFixture::TearDown();
    }
    GamePadOptions* controls_window() const
    {
        // Finds the window by its type among the objects of the front scene. The pointer is
        // borrowed, good while the screen lives, and null when the scene holds no such window.
        for (Orvane::Object2d* object : main_screen->get_front_scene()->get_objects())
            if (auto* found = dynamic_cast<GamePadOptions*>(object))
                return found;
        return nullptr;
    }

    std::unique_ptr<ConfigManager> config;
};

TEST_F(GamePadOptionsMainMenuTest, BAndEscapeBelongToAWaitingWindowAndLeavingWritesTheSettings)
{
    using Murkhollow::MainMenuPage_Controls;
    using Murkhollow::MainMenuPage_Options;
    GamePadOptions* window = controls_window();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(std::filesystem::exists(ConfigManager::config_path())) << "building hides without writing";
    main_screen->request_page(MainMenuPage_Controls);
    EXPECT_TRUE(window->is_visible());
    VirtualPad& pad = *pads.front();
    // Unlike press, tap_pad never calls the window itself; the main menu has to pass the button
    // on. Two steps down lead to WEAPON ATTACK.
    tap_pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(window->is_idle());

    // In an idle window B would leave the page. Here the waiting row takes it, so WEAPON ATTACK
    // gets B and ABILITY ATTACK gets A.
    tap_pad(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Controls);
    EXPECT_EQ(config->gamepad_button_for_action(Murkhollow::GamepadAction_WeaponAttack), Orvane::PadButton_B);

    tap_pad(pad, SDL_CONTROLLER_BUTTON_A);
    ASSERT_FALSE(window->is_idle());
    // Escape cannot be bound, so it changes nothing: the page stays and the row goes on waiting.
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Controls);
    EXPECT_FALSE(window->is_idle());
    tap_pad(pad, SDL_CONTROLLER_BUTTON_X);
    EXPECT_TRUE(window->is_idle());
    EXPECT_FALSE(std::filesystem::exists(ConfigManager::config_path()));

    // B is now the button of PICK/USE, yet with no row waiting it means back.
    tap_pad(pad, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Options);
    EXPECT_FALSE(window->is_visible());
    const std::string written = pad_options_file_bytes(ConfigManager::config_path());
    EXPECT_NE(written.find("gamepad_13=12;"), std::string::npos) << "WEAPON ATTACK on X\n" << written;
    // WEAPON ATTACK went from A to B and then to X. At the second swap PICK/USE gave up X and
    // received the B that WEAPON ATTACK had held.
    EXPECT_NE(written.find("gamepad_8=11;"), std::string::npos) << "PICK/USE on B\n" << written;

    // Escape leaves an idle window.
    main_screen->request_page(MainMenuPage_Controls);
    tap_key(SDLK_ESCAPE);
    EXPECT_EQ(main_screen->get_page(), MainMenuPage_Options);
}

// The game closing (the window manager's close or SIGTERM) on page Controls: the screens shut down first, and the
// main menu's shutdown writes what the shown window holds, as leaving the page would.
TEST_F(GamePadOptionsMainMenuTest, TheGameClosingOnTheControlsPageWritesTheBindings)
{
    GamePadOptions* window = controls_window();
    ASSERT_NE(window, nullptr);
    main_screen->request_page(Murkhollow::MainMenuPage_Controls);
    VirtualPad& pad = *pads.front();
    tap_pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_A);
    tap_pad(pad, SDL_CONTROLLER_BUTTON_X);
    ASSERT_TRUE(window->is_idle());
    // Nothing may be written before the closing, or the file found afterwards would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(ConfigManager::config_path()));

    // The window goes away with its screen, so from here on the test looks at the file alone and
    // no longer uses the pointer.
    screens.clear_all();
    const std::string written = pad_options_file_bytes(ConfigManager::config_path());
    EXPECT_NE(written.find("gamepad_13=12;"), std::string::npos) << "WEAPON ATTACK on X\n" << written;
}
} // namespace
