/*
 * Follows a rumble request from GameSound to a virtual controller that records each motor command
 * it receives. The harness supplies SDL input and time, the config supplies the strength and the
 * vibration switch, and the run record says whether a pad is in use and which one. Tests that need
 * a device call plug_in first, then advance time with frame and read the last recorded pair of
 * motor values.
 */
#include "game/data/GameSound.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/GamePad_SDL.h"
#include "game/data/ConfigManager.h"
#include "game/data/RunRecord.h"
#include "support/TempFolder.h"
#include "support/VirtualPad.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
using TestSupport::VirtualPad;


using Motors = std::pair<Uint16, Uint16>;
const Motors OFF(0, 0);

// Motor strength as the device gets it (rounded to its 16-bit range).
Uint16 motor(float strength)
{
    // For example, 0.4 gives 26214 and 1.0 gives 65535.
    return static_cast<Uint16>(std::lround(strength * 65535.0f));
}

class GameSoundRumbleTest : public TestSupport::SdlInputHarness
{
protected:
    void SetUp() override
    {
        SdlInputHarness::SetUp();
        record = std::make_unique<RunRecord>();
        record->gamepad_mode = true;
    }
    void TearDown() override
    {
        // Torn down in the reverse order of creation: the controller and the record go before the
        // harness they were set up on.
        pad.reset();
        record.reset();
        SdlInputHarness::TearDown();
    }

    void plug_in()
    {
        pad = std::make_unique<VirtualPad>();
        // The manager learns of the new device only after events are pumped, so its slot can't be
        // read before this.
        pump_and_frame();
        ASSERT_EQ(Orvane::GamePadManager::instance->connected_count(), 1);
        record->gamepad_id = Orvane::GamePadManager::instance->get_pads().front()->slot;
        // Drops whatever was sent while connecting, so an empty list later means that no rumble
        // command reached the pad.
        pad->motors.clear();
    }

    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    // Has to stay between temp and config. Members are built in declaration order, so the folder
    // exists before the variable is set, and the config manager is created with the variable
    // already pointing there.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path()};
    ConfigManager config;
    GameSound sound;
    std::unique_ptr<RunRecord> record;
    std::unique_ptr<VirtualPad> pad;
};
} // namespace

TEST_F(GameSoundRumbleTest, PresetsAreScaledByTheStrengthAndStopOnTime)
{
    plug_in();
    // Strength multiplies the preset: the right motor of preset 3 is 0.8, so half strength sends
    // 0.4.
    config.gp_strenght = 0.5f;
    sound.rumble(3);
    ASSERT_FALSE(pad->motors.empty());
    EXPECT_EQ(pad->motors.back(), Motors(0, motor(0.4f)));
    frame(79.0f);
    EXPECT_EQ(pad->motors.back(), Motors(0, motor(0.4f)));
    frame(1.0f); // 80 ms
    EXPECT_EQ(pad->motors.back(), OFF);

    struct PresetCase
    {
        int preset;
        float left;
        float right;
        float duration_ms;
    };
    const PresetCase CASES[] = {
        {1, 0.6f, 0.0f, 250.0f}, {2, 0.8f, 0.2f, 200.0f}, {4, 0.3f, 0.7f, 300.0f},
        {9, 0.4f, 0.0f, 250.0f}, {0, 0.4f, 0.0f, 250.0f},
    };
    // At full strength the table's values reach the motors unscaled. Numbers without a preset of
    // their own, here 9 and 0, share one fallback.
    config.gp_strenght = 1.0f;
    for (const PresetCase& c : CASES)
    {
        SCOPED_TRACE(c.preset);
        sound.rumble(c.preset);
        EXPECT_EQ(pad->motors.back(), Motors(motor(c.left), motor(c.right)));
        // One millisecond short of the duration the motors still run, and the next one stops them,
        // which pins the end from both sides.
        frame(c.duration_ms - 1.0f);
        EXPECT_NE(pad->motors.back(), OFF);
        frame(1.0f);
        EXPECT_EQ(pad->motors.back(), OFF);
    }

    sound.rumble(4);
    sound.stop_rumble();
    EXPECT_EQ(pad->motors.back(), OFF);
}

TEST_F(GameSoundRumbleTest, NothingShakesWhenRumbleIsNotWanted)
{
    // No controller at all.
    sound.rumble(1);

    plug_in();
    struct QuietCase
    {
        const char* name;
        bool gamepad_mode;
        bool vibration;
        int pad_id;
    };
    // Each row fails one condition for a rumble: gamepad mode, vibration switched on, or the id of
    // the connected pad.
    const QuietCase CASES[] = {
        {"keyboard mode", false, true, 0},
        {"vibration off", true, false, 0},
        {"another pad's id", true, true, 3},
    };
    for (const QuietCase& c : CASES)
    {
        SCOPED_TRACE(c.name);
        record->gamepad_mode = c.gamepad_mode;
        config.gp_vibration = c.vibration;
        record->gamepad_id = c.pad_id;
        sound.rumble(1);
        // Stopping has to stay silent too: even an off command would add an entry to the list.
        sound.stop_rumble();
        EXPECT_TRUE(pad->motors.empty());
    }

    // Without a run nothing is known about the player's pad.
    record.reset();
    // Vibration is on and the pad is connected, so the absent record alone keeps it still.
    config.gp_vibration = true;
    sound.rumble(1);
    EXPECT_TRUE(pad->motors.empty());
}
