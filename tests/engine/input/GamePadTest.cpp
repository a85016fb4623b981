/*
 * Drives virtual controllers through SDL into the engine's game pads and checks slots, dead zones,
 * button edges, listener calls, taken input, resets and rumble. A test plugs in a pad, changes the
 * device or pushes a raw axis event, then calls pump_and_frame, which carries the change into the
 * GamePad before its state is read. PadRecorder turns the listener calls of a frame into a short
 * string such as "u0d0", so both the kind and the order of the calls are checked. Taking input,
 * resetting and rumbling act at once, without waiting for a frame.
 */
#include "engine/input/GamePad.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/GamePad_SDL.h"
#include "support/VirtualPad.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orvane;

namespace
{
using TestSupport::VirtualPad;


// One letter per call: u on_pad_update, d on_button_released (a button went down), p on_button_pressed (a button
// went up or a stick was pushed), each followed by the pad's slot.
struct PadRecorder : GamePadListener
{
    void on_pad_update(GamePad* pad) override { record('u', pad); }
    void on_button_released(GamePad* pad) override { record('d', pad); }
    void on_button_pressed(GamePad* pad) override { record('p', pad); }
    // Two pads in one frame give strings such as "u0u1". The letter is stored before the action
    // runs, so the call that triggers a listener change is itself part of the record.
    void record(char c, GamePad* pad)
    {
        calls += c;
        calls += std::to_string(pad->slot);
        if (action)
        {
            // The action is moved out and cleared before it runs, so a callback reached from
            // inside it cannot start it again, and it may set a new action for a later call. The
            // explicit null is needed because a moved-from std::function is left in an unspecified
            // state.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    // Returns what was recorded since the last take and empties the record. A frame whose calls
    // are not taken shows up in the next comparison.
    std::string take()
    {
        std::string result = calls;
        calls.clear();
        return result;
    }

    std::string calls;
    // Runs once, from inside the next callback of whatever kind, which lets a test change the
    // listener list in the middle of the manager's walk.
    std::function<void()> action;
};

class GamePadTest : public TestSupport::SdlInputHarness
{
protected:
    // The virtual pads are destroyed before the harness tears down. Left to the fixture's
    // destructor, they would outlive everything the base class takes away here.
    void TearDown() override
    {
        pads.clear();
        TestSupport::SdlInputHarness::TearDown();
    }

    GamePadManager& manager() { return *GamePadManager::instance; }

    // The frame run here lets the engine notice the device before the caller asks for its pad. It
    // is a full frame, so a listener added earlier hears about the pads already present. The
    // returned reference stays good when more pads are plugged in, because the vector holds
    // pointers and growing it does not move the pads themselves.
    VirtualPad& plug_in()
    {
        pads.push_back(std::make_unique<VirtualPad>());
        pump_and_frame();
        return *pads.back();
    }

    // Queues an axis event directly instead of moving a virtual stick, so a test can name an
    // instance id that has no pad and choose the exact raw value. The event has no effect until
    // the next pump. A failed assertion leaves this helper only; the calling test goes on.
    void push_axis(SDL_JoystickID which, int axis, Sint16 value)
    {
        SDL_Event event = {};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.which = which;
        event.caxis.axis = static_cast<Uint8>(axis);
        event.caxis.value = value;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Keeps the order of get_pads, so comparing with {0, 1} checks the order of the pads as well
    // as their slots.
    std::vector<int> slots()
    {
        std::vector<int> result;
        for (GamePad* pad : manager().get_pads())
            result.push_back(pad->slot);
        return result;
    }

    // Detached pads stay in here until TearDown, which is why a test can still read the instance
    // id of a pad it has unplugged.
    std::vector<std::unique_ptr<VirtualPad>> pads;
};
} // namespace

// Four pads are the limit: a new controller gets the lowest free slot, and a fifth gets no pad at
// all.
TEST_F(GamePadTest, ControllersComeAndGoInTheLowestFreeSlot)
{
    VirtualPad& first = plug_in();
    VirtualPad& second = plug_in();
    EXPECT_EQ(slots(), std::vector<int>({0, 1}));
    ASSERT_NE(first.pad(), nullptr);
    EXPECT_TRUE(first.pad()->is_connected());
    EXPECT_EQ(first.pad()->id, 0);

    first.detach();
    // The pad goes away when the removal is pumped. The one that remains keeps slot 1: slots are
    // not renumbered when a lower one comes free.
    pump_and_frame();
    EXPECT_EQ(slots(), std::vector<int>({1}));
    EXPECT_EQ(manager().connected_count(), 1);
    EXPECT_EQ(manager().find_pad(0), nullptr);
    EXPECT_EQ(manager().find_pad(1), second.pad());

    // A controller plugged in again is a new pad with a new instance id, in the slot that came free.
    VirtualPad& again = plug_in();
    EXPECT_NE(again.instance_id, first.instance_id);
    ASSERT_NE(again.pad(), nullptr);
    EXPECT_EQ(again.pad()->slot, 0);

    // With slots 0 and 1 taken again, these two bring the count to the limit of 4.
    plug_in();
    plug_in();
    EXPECT_EQ(manager().connected_count(), 4);
    VirtualPad& fifth = plug_in();
    EXPECT_EQ(fifth.pad(), nullptr);
    EXPECT_EQ(manager().connected_count(), 4);

    // Events for a controller without a pad change nothing.
    push_axis(fifth.instance_id, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // The fifth controller is a real device that got no pad, while this id belongs to no device of
    // the test. Had either event reached a pad, its stick would read 1 instead of 0.
    push_axis(12345, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump_and_frame();
    for (GamePad* pad : manager().get_pads())
        EXPECT_EQ(pad->left_stick.x, 0.0f);
}

// The limits are sharp and the value beyond them is not rescaled: on the left stick 7848 gives 0,
// while 7849 gives 7849 / 32767, about 0.24. Negative values are divided by 32768, so that -32768
// gives exactly -1. The right stick has the wider dead zone, up to 8688. Both triggers read 0 at
// 29 and 30 / 255, about 0.12, at 30.
TEST_F(GamePadTest, DeadZonesAndTriggers)
{
    struct AxisCase
    {
        int axis;
        Sint16 value;
        float expected; // the stick or trigger value stored
        int button;     // trigger button to check, or -1
        bool button_down;
    };
    // The rows run in order on one pad and its state carries over. The trigger rows depend on
    // this: the value 0 after 30, and 29 after 77, check that a trigger button which was down
    // comes up again. For the right trigger 76 / 255 is about 0.298 and 77 / 255 about 0.302, on
    // either side of 0.3.
    const AxisCase CASES[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 7848, 0.0f, -1, false},
        {SDL_CONTROLLER_AXIS_LEFTX, -7848, 0.0f, -1, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 7849, 7849.0f / 32767.0f, -1, false},
        {SDL_CONTROLLER_AXIS_LEFTY, -7849, -7849.0f / 32768.0f, -1, false},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 1.0f, -1, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, 8688, 0.0f, -1, false},
        {SDL_CONTROLLER_AXIS_RIGHTX, 8689, 8689.0f / 32767.0f, -1, false},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, -1.0f, -1, false},
        {SDL_CONTROLLER_AXIS_RIGHTY, -8688, 0.0f, -1, false},
        // The left trigger is a button as soon as it leaves its dead zone...
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 29, 0.0f, PadButton_LeftTrigger, false},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30, 30.0f / 255.0f, PadButton_LeftTrigger, true},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 0.0f, PadButton_LeftTrigger, false},
        // ... the right one only when value / 255 is above 0.3.
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30, 30.0f / 255.0f, PadButton_RightTrigger, false},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 76, 76.0f / 255.0f, PadButton_RightTrigger, false},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 77, 77.0f / 255.0f, PadButton_RightTrigger, true},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 29, 0.0f, PadButton_RightTrigger, false},
    };
    VirtualPad& virtual_pad = plug_in();
    GamePad* pad = virtual_pad.pad();
    ASSERT_NE(pad, nullptr);
    for (const AxisCase& c : CASES)
    {
        SCOPED_TRACE(std::to_string(c.axis) + " " + std::to_string(c.value));
        // The raw event brings the table's value to the pump exactly as written, which matters
        // where neighbouring values such as 76 and 77 must give different results.
        push_axis(virtual_pad.instance_id, c.axis, c.value);
        pump_and_frame();
        float stored = 0.0f;
        // Picks the one field that belongs to the axis under test. The default stands for the
        // right trigger, the only other axis in the table, so a row for a new axis needs its own
        // case.
        switch (c.axis)
        {
        case SDL_CONTROLLER_AXIS_LEFTX:
            stored = pad->left_stick.x;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            stored = pad->left_stick.y;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            stored = pad->right_stick.x;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            stored = pad->right_stick.y;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            stored = pad->left_trigger;
            break;
        default:
            stored = pad->right_trigger;
            break;
        }
        EXPECT_FLOAT_EQ(stored, c.expected);
        // Stick rows carry -1 and skip this check; their button_down value means nothing.
        if (c.button >= 0)
        {
            EXPECT_EQ(pad->is_button_down(c.button), c.button_down);
        }
    }
}

// Takes each button through three frames: pressed ("u0d0"), held ("u0") and released ("u0p0"). The
// update call comes first in each of them, and the just-pressed state lasts one frame.
TEST_F(GamePadTest, EveryControllerButtonAndTheCallsItCauses)
{
    struct ButtonCase
    {
        SDL_GameControllerButton sdl;
        int button;
    };
    // Several SDL buttons share an engine button: guide and start both act as PadButton_Start, and
    // the unknown ones share PadButton_A. Each row lets go of its button before the next row
    // starts, or the shared button would still be down and could not count as just pressed.
    const ButtonCase CASES[] = {
        {SDL_CONTROLLER_BUTTON_A, PadButton_A},
        {SDL_CONTROLLER_BUTTON_B, PadButton_B},
        {SDL_CONTROLLER_BUTTON_X, PadButton_X},
        {SDL_CONTROLLER_BUTTON_Y, PadButton_Y},
        {SDL_CONTROLLER_BUTTON_BACK, PadButton_Back},
        {SDL_CONTROLLER_BUTTON_GUIDE, PadButton_Start},
        {SDL_CONTROLLER_BUTTON_START, PadButton_Start},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton_LeftStick},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton_RightStick},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton_LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton_RightShoulder},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton_DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton_DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton_DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton_DPadRight},
        {SDL_CONTROLLER_BUTTON_MISC1, PadButton_A}, // buttons the engine does not know act as A
        {SDL_CONTROLLER_BUTTON_PADDLE1, PadButton_A},
    };
    // These two codes are checked through the translation function alone and are never pressed on
    // the device. 99 lies outside SDL's own button range.
    EXPECT_EQ(GamePad_SDL::translate_pad_button(SDL_CONTROLLER_BUTTON_TOUCHPAD), PadButton_A);
    EXPECT_EQ(GamePad_SDL::translate_pad_button(99), PadButton_A);
    VirtualPad& virtual_pad = plug_in();
    PadRecorder recorder;
    // Added after plugging in, so the frame that plug_in runs leaves nothing in the recorder.
    manager().add_listener(&recorder);
    for (const ButtonCase& c : CASES)
    {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.sdl));
        EXPECT_EQ(GamePad_SDL::translate_pad_button(c.sdl), c.button);
        virtual_pad.set_button(c.sdl, true);
        pump_and_frame();
        GamePad* pad = virtual_pad.pad();
        EXPECT_TRUE(pad->is_button_just_pressed(c.button));
        EXPECT_EQ(recorder.take(), "u0d0");
        // Nothing changed on the device, so this frame tells a held button from a newly pressed
        // one.
        pump_and_frame();
        EXPECT_TRUE(pad->is_button_down(c.button));
        EXPECT_FALSE(pad->is_button_just_pressed(c.button));
        EXPECT_EQ(recorder.take(), "u0");
        // SDL holds back a guide release that comes sooner than this after its press.
        if (c.sdl == SDL_CONTROLLER_BUTTON_GUIDE)
            SDL_Delay(260);
        virtual_pad.set_button(c.sdl, false);
        pump_and_frame();
        EXPECT_TRUE(pad->is_button_just_released(c.button));
        EXPECT_EQ(recorder.take(), "u0p0");
    }

    // A pulled trigger is a button like the others.
    virtual_pad.set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pump_and_frame();
    EXPECT_TRUE(virtual_pad.pad()->is_button_just_pressed(PadButton_LeftTrigger));
    EXPECT_EQ(recorder.take(), "u0d0");
}

// A push is an edge, not a state: it is reported in the frame in which the stick passes 0.6 in a
// direction, and again only after the stick has come back. Since 0.6 * 32767 is 19660.2, the raw
// values 19660 and 19661 lie on either side of the threshold.
TEST_F(GamePadTest, StickPushIsReportedOnceWhenItCrossesTheThreshold)
{
    VirtualPad& virtual_pad = plug_in();
    GamePad* pad = virtual_pad.pad();
    PadRecorder recorder;
    manager().add_listener(&recorder);

    struct StickStep
    {
        SDL_GameControllerAxis axis;
        Sint16 value;
        int pushed_left_stick; // direction reported this frame, 0 none
        int pushed_right_stick;
    };
    // The axes keep their values from row to row. When the left stick goes up, its x is still at
    // -32768, yet only Up is reported, because Left was already told in the row before. The last
    // row does the same on the right stick, with y still at 20000.
    const StickStep STEPS[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 19660, 0, 0},                    // 0.59999: not yet
        {SDL_CONTROLLER_AXIS_LEFTX, 19661, StickDirection_Right, 0}, // 0.60002: pushed
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 0, 0},                    // further: not again
        {SDL_CONTROLLER_AXIS_LEFTX, 0, 0, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, StickDirection_Left, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, StickDirection_Up, 0}, // y grows downwards
        {SDL_CONTROLLER_AXIS_RIGHTY, 20000, 0, StickDirection_Down},
        {SDL_CONTROLLER_AXIS_RIGHTX, -20000, 0, StickDirection_Left},
    };
    const int DIRECTIONS[] = {StickDirection_Up, StickDirection_Down, StickDirection_Left, StickDirection_Right};
    for (const StickStep& step : STEPS)
    {
        SCOPED_TRACE(std::to_string(step.axis) + " " + std::to_string(step.value));
        virtual_pad.set_axis(step.axis, step.value);
        pump_and_frame();
        // All four directions are asked on both sticks at each step, so a push reported in the
        // wrong direction or on the wrong stick fails too. An expected value of 0 matches none of
        // them.
        for (int direction : DIRECTIONS)
        {
            EXPECT_EQ(pad->is_left_stick_pushed(direction), direction == step.pushed_left_stick) << direction;
            EXPECT_EQ(pad->is_right_stick_pushed(direction), direction == step.pushed_right_stick) << direction;
        }
        // A push arrives through on_button_pressed, the same call that a button release makes, so
        // the record alone cannot tell them apart.
        bool pushed = step.pushed_left_stick || step.pushed_right_stick;
        EXPECT_EQ(recorder.take(), pushed ? "u0p0" : "u0");
    }
    // 0, the table's code for no direction, and 5 are answered with false.
    EXPECT_FALSE(pad->is_left_stick_pushed(0));
    EXPECT_FALSE(pad->is_left_stick_pushed(5));
}

// take_held_input hides whatever is held at that moment, and its later release, from those who ask
// the pad. A button becomes visible again once it has been let go and pressed anew, a stick once
// it has come back and been pushed again.
TEST_F(GamePadTest, TakenInputIsSeenByNobodyUntilItComesBack)
{
    VirtualPad& virtual_pad = plug_in();
    GamePad* pad = virtual_pad.pad();
    // The d-pad held and the stick pushed right when a window opens: both are taken; A, pressed later, is not.
    virtual_pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    virtual_pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump_and_frame();
    // Both must be seen before they are taken, or the checks that they are hidden would pass
    // without proving anything.
    ASSERT_TRUE(pad->is_button_just_pressed(PadButton_DPadRight));
    ASSERT_TRUE(pad->is_left_stick_pushed(StickDirection_Right));
    pad->take_held_input();
    // No frame runs between the taking and these checks: code that asks later in the same frame
    // already sees nothing.
    EXPECT_FALSE(pad->is_button_just_pressed(PadButton_DPadRight));
    EXPECT_FALSE(pad->is_button_down(PadButton_DPadRight));
    EXPECT_FALSE(pad->is_left_stick_pushed(StickDirection_Right));

    struct Step
    {
        const char* name;
        std::function<void()> change;
        // What the pad reports after the step's frame, which differs from the physical state while
        // something is taken.
        bool dpad_down, dpad_released, a_released, stick_pushed;
    };
    // Each step builds on the one before. In "both let go" the d-pad's release is swallowed
    // because its press was taken, while A, pressed after the taking, reports its release as
    // usual. In the last two steps the d-pad and the stick act normally again.
    const Step steps[] = {
        {"A pressed", [&] { virtual_pad.set_button(SDL_CONTROLLER_BUTTON_A, true); }, false, false, false, false},
        {"both let go",
         [&]
         {
             virtual_pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
             virtual_pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
         },
         false, false, true, false},
        {"stick still out", [] {}, false, false, false, false},
        {"stick back", [&] { virtual_pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }, false, false, false, false},
        {"d-pad and stick again",
         [&]
         {
             virtual_pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
             virtual_pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
         },
         true, false, false, true},
        {"d-pad let go", [&] { virtual_pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }, false, true, false,
         false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        pump_and_frame();
        EXPECT_EQ(pad->is_button_down(PadButton_DPadRight), step.dpad_down);
        EXPECT_EQ(pad->is_button_just_released(PadButton_DPadRight), step.dpad_released);
        EXPECT_EQ(pad->is_button_just_released(PadButton_A), step.a_released);
        EXPECT_EQ(pad->is_left_stick_pushed(StickDirection_Right), step.stick_pushed);
    }
    // The last step moved the d-pad only, so the stick is still fully out here. The reset must
    // leave no taken mark behind, although the stick never came back.
    pad->take_held_input();
    pad->reset();
    EXPECT_FALSE(pad->left_stick_taken);
}

// After a reset the pads report nothing until 300 ms of frame time have gone by. What changes on
// the device meanwhile is not lost: whatever is still held shows up as new in the first frame
// afterwards.
TEST_F(GamePadTest, ResetSilencesThePadsFor300Milliseconds)
{
    VirtualPad& virtual_pad = plug_in();
    PadRecorder recorder;
    manager().add_listener(&recorder);
    virtual_pad.set_button(SDL_CONTROLLER_BUTTON_A, true);
    pump_and_frame();
    // Drops the calls for the press of A, so that the checks below start from an empty record.
    recorder.take();

    input->reset_all();
    GamePad* pad = virtual_pad.pad();
    EXPECT_FALSE(pad->is_button_down(PadButton_A));
    // A released, B pressed and the stick pushed right after the screen switch: nothing is reported and the pad
    // stands still.
    virtual_pad.set_button(SDL_CONTROLLER_BUTTON_A, false);
    // Pumps without a frame, so the release of A is handled on its own before B and the stick
    // change.
    pump();
    virtual_pad.set_button(SDL_CONTROLLER_BUTTON_B, true);
    virtual_pad.set_axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // These add up to 299 ms, one short of the limit.
    for (float elapsed : {100.0f, 100.0f, 99.0f})
    {
        pump_and_frame(elapsed);
        EXPECT_EQ(recorder.take(), "");
        EXPECT_FALSE(pad->is_button_down(PadButton_B));
        EXPECT_EQ(pad->left_stick.x, 0.0f);
    }
    // The total goes from 299 to 399 ms. The frame that crosses the limit is still silent;
    // reporting starts with the one after it.
    pump_and_frame(100.0f); // the last of the 300 ms
    EXPECT_EQ(recorder.take(), "");
    // Still held afterwards: reported now, the push once.
    pump_and_frame(16.0f);
    EXPECT_TRUE(pad->is_button_just_pressed(PadButton_B));
    EXPECT_TRUE(pad->is_left_stick_pushed(StickDirection_Right));
    // The order within one frame is the update, then the button that went down, then the stick
    // push.
    EXPECT_EQ(recorder.take(), "u0d0p0");
    pump_and_frame(16.0f);
    EXPECT_FALSE(pad->is_left_stick_pushed(StickDirection_Right));
    EXPECT_EQ(recorder.take(), "u0");
}

TEST_F(GamePadTest, RumbleStartsAndStopsOnFrameTime)
{
    VirtualPad& virtual_pad = plug_in();
    GamePad* pad = virtual_pad.pad();
    using Motors = std::pair<Uint16, Uint16>;
    const Motors OFF(0, 0);

    pad->rumble(0.5f, 0.25f, 300.0f);
    EXPECT_EQ(virtual_pad.last_motors(), Motors(32768, 16384));
    for (float elapsed : {100.0f, 100.0f, 99.0f})
    {
        // Only a frame, without a pump: the running time of a rumble does not depend on SDL
        // events.
        frame(elapsed);
        EXPECT_EQ(virtual_pad.last_motors(), Motors(32768, 16384)) << "stopped early";
    }
    // 299 + 1 makes 300: the rumble ends in the frame that reaches its duration, not in the one
    // after.
    frame(1.0f); // 300 ms reached
    EXPECT_EQ(virtual_pad.last_motors(), OFF);
    EXPECT_FALSE(pad->rumble_state.active);

    // One stalled frame ends any rumble, whatever its length.
    pad->rumble(1.0f, 1.0f, 100000.0f);
    EXPECT_EQ(virtual_pad.last_motors(), Motors(65535, 65535));
    // It is the length of a single frame that counts: 1999 ms leaves the motors running, the next
    // frame of 2000 ms stops them, and the total of 3999 ms is far below the 100000 asked for.
    frame(1999.0f);
    EXPECT_EQ(virtual_pad.last_motors(), Motors(65535, 65535));
    frame(2000.0f);
    EXPECT_EQ(virtual_pad.last_motors(), OFF);

    // A zero duration stops at once; so do a reset and the pad's removal.
    pad->rumble(0.3f, 0.0f, 200.0f);
    EXPECT_EQ(virtual_pad.last_motors(), Motors(19661, 0));
    // The new call replaces the 200 ms rumble still running, and the motors are off without a
    // frame in between.
    pad->rumble(0.3f, 0.0f, 0.0f);
    EXPECT_EQ(virtual_pad.last_motors(), OFF);
    pad->rumble(0.3f, 0.0f, 200.0f);
    input->reset_all();
    EXPECT_EQ(virtual_pad.last_motors(), OFF);
    pad->rumble(0.3f, 0.0f, 200.0f);
    EXPECT_EQ(virtual_pad.last_motors(), Motors(19661, 0));
    // The pad is not used after its removal; the last check reads the motors from the virtual
    // device, which the fixture still owns.
    manager().remove_pad(pad);
    EXPECT_EQ(virtual_pad.last_motors(), OFF);
}

// Once a callback adds or removes a listener, the manager makes no more calls in that frame, for
// this pad or the next. Pad state does not depend on the walk and advances all the same.
TEST_F(GamePadTest, ListenerChangesEndTheCallsForTheRestOfTheFrame)
{
    VirtualPad& first = plug_in();
    VirtualPad& second = plug_in();
    PadRecorder leaver;
    PadRecorder other;
    PadRecorder newcomer;
    manager().add_listener(&leaver);
    manager().add_listener(&other);
    first.set_button(SDL_CONTROLLER_BUTTON_A, true);
    second.set_button(SDL_CONTROLLER_BUTTON_A, true);

    // Removing itself in on_pad_update: no further call to it or to anyone, for either pad, this frame.
    leaver.action = [&] { manager().remove_listener(&leaver); };
    pump_and_frame();
    // There is no "d0", although A went down in this frame: the walk ended at the update call.
    EXPECT_EQ(leaver.take(), "u0");
    EXPECT_EQ(other.take(), "");
    // Both pads still advanced.
    EXPECT_TRUE(first.pad()->is_button_down(PadButton_A));
    EXPECT_TRUE(second.pad()->is_button_down(PadButton_A));

    // The presses of the frame before are not told afterwards. Both buttons are merely held by
    // now, so the other listener gets the two updates and never learns of the presses.
    pump_and_frame();
    EXPECT_EQ(other.take(), "u0u1");

    // Adding a listener from a callback ends the walk too; the newcomer is told from the next frame on.
    other.action = [&] { manager().add_listener(&newcomer); };
    pump_and_frame();
    EXPECT_EQ(other.take(), "u0");
    EXPECT_EQ(newcomer.take(), "");
    pump_and_frame();
    EXPECT_EQ(other.take(), "u0u1");
    EXPECT_EQ(newcomer.take(), "u0u1");

    // A paused listener stays registered but is passed over.
    newcomer.input_paused = true;
    pump_and_frame();
    EXPECT_EQ(newcomer.take(), "");
}
