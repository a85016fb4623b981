#include "engine/input/Input.h"
#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/ovConsole.h"
#include "engine/input/InputListener.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/KeyboardListener.h"
#include "support/PlatformFixture.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Appends its name to a shared trace when polled, and runs a one-shot action from inside the poll.
struct PollRecorder : InputListener
{
    PollRecorder(const std::string& name, std::string* trace) : name(name), trace(trace) {}
    void on_input() override
    {
        *trace += name;
        if (action)
        {
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    std::string name;
    std::string* trace;
    std::function<void()> action;
};

struct KeyCounter : KeyboardListener
{
    void on_key_pressed() override { pressed++; }
    int pressed = 0;
};

class InputTestApplication : public Application
{
public:
    InputTestApplication() : Application({}) {}
    void run() override {}
};

class InputTest : public TestSupport::SdlInputHarness
{
protected:
    void SetUp() override
    {
        TestSupport::SdlInputHarness::SetUp();
        log.add_logger(&logger);
    }

    int console_font_complaints() const
    {
        return static_cast<int>(std::count(logger.lines.begin(), logger.lines.end(),
                                           "0:Could not find console font console.xml|console.ttf"));
    }

    // The logger outlives the manager, which reads its loggers when it goes away.
    TestSupport::RecordingLogger logger;
    LogManager log;
    std::string trace;
};
} // namespace

TEST_F(InputTest, ListenersChangedDuringThePollTakeEffectNextFrame)
{
    PollRecorder a("a", &trace);
    PollRecorder b("b", &trace);
    PollRecorder c("c", &trace);
    input->add_listener(&a);
    input->add_listener(&b);
    // a removes b (still polled in this walk) and adds c (first polled next frame).
    a.action = [&]
    {
        input->remove_listener(&b);
        input->add_listener(&c);
    };
    frame();
    EXPECT_EQ(trace, "ab");
    trace.clear();
    frame();
    EXPECT_EQ(trace, "ac");

    // Added twice: polled twice; one removal takes one entry.
    trace.clear();
    input->add_listener(&a);
    frame();
    EXPECT_EQ(trace, "aca");
    trace.clear();
    input->remove_listener(&a);
    frame();
    EXPECT_EQ(trace, "ca");

    // A listener that removes itself is polled out to the end of that walk only.
    trace.clear();
    c.action = [&] { input->remove_listener(&c); };
    frame();
    EXPECT_EQ(trace, "ca");
    trace.clear();
    frame();
    EXPECT_EQ(trace, "a");
}

TEST_F(InputTest, WithoutFocusDevicesStillTellTheirListeners)
{
    InputTestApplication application;
    PollRecorder poll("p", &trace);
    KeyCounter keys;
    input->add_listener(&poll);
    Keyboard::instance->add_listener(&keys);

    application.has_focus = false;
    push_key(SDLK_w, true);
    pump_and_frame();
    EXPECT_EQ(trace, "");
    EXPECT_EQ(keys.pressed, 1);

    application.has_focus = true;
    frame();
    EXPECT_EQ(trace, "p");
}

TEST_F(InputTest, ResetAllReleasesEveryDevice)
{
    push_key(SDLK_w, true);
    push_motion(10, 10);
    pump_and_frame();
    ASSERT_TRUE(Keyboard::instance->is_key_down(KeyCode_W));
    input->reset_all();
    EXPECT_FALSE(Keyboard::instance->is_key_down(KeyCode_W));
    EXPECT_EQ(Keyboard::instance->get_held_count(), 0);
}

TEST_F(InputTest, ConsoleTogglesOnTheReleaseOfItsKeys)
{
    ovConsole console;
    console.set_disabled(false);
    PollRecorder poll("p", &trace);
    input->add_listener(&poll);

    // The console cannot open here (no font loaded), and says so every time it is asked to: that line marks
    // each toggle.
    struct ToggleStep
    {
        const char* what;
        std::vector<std::pair<SDL_Keycode, bool>> keys;
        int toggles;
    };
    const ToggleStep STEPS[] = {
        {"backslash pressed", {{SDLK_BACKSLASH, true}}, 0},
        {"backslash held", {}, 0},
        {"backslash released", {{SDLK_BACKSLASH, false}}, 1},
        {"backquote pressed", {{SDLK_BACKQUOTE, true}}, 0},
        {"backquote released", {{SDLK_BACKQUOTE, false}}, 1},
        // Released while another key went down: the count of held keys did not fall, so no toggle.
        {"backquote down again", {{SDLK_BACKQUOTE, true}}, 0},
        {"swap for another key", {{SDLK_x, true}, {SDLK_BACKQUOTE, false}}, 0},
        {"release the other key", {{SDLK_x, false}}, 0},
        {"other keys do nothing", {{SDLK_SLASH, true}}, 0},
        {"", {{SDLK_SLASH, false}}, 0},
    };
    for (const ToggleStep& step : STEPS)
    {
        SCOPED_TRACE(step.what);
        int before = console_font_complaints();
        for (const auto& [key, down] : step.keys)
            push_key(key, down);
        pump_and_frame();
        EXPECT_EQ(console_font_complaints() - before, step.toggles);
    }
    // The console stayed closed throughout, so the input listeners were polled every frame.
    EXPECT_EQ(trace, std::string(std::size(STEPS), 'p'));

    // A disabled console (no "-console" argument) is never toggled.
    console.set_disabled(true);
    int before = console_font_complaints();
    push_key(SDLK_BACKSLASH, true);
    pump_and_frame();
    push_key(SDLK_BACKSLASH, false);
    pump_and_frame();
    EXPECT_EQ(console_font_complaints(), before);
}
