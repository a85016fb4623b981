#include "engine/core/Application_SDL.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// An application whose clock is a script: each call of get_ticks takes the next value and may push SDL events,
// so that a test decides what every pass of the main loop sees. It records what each update was handed.
class ScriptedApplication : public Application_SDL
{
public:
    struct Tick
    {
        int ticks;
        std::vector<SDL_Event> events; // pushed when this tick is read, before the pass pumps
    };

    ScriptedApplication() : Application_SDL({}) {}

    int get_ticks() override
    {
        if (next_tick >= script.size())
        {
            // Past the script: end the loop so that a broken test cannot spin forever.
            quit_requested = true;
            return script.empty() ? 0 : script.back().ticks;
        }
        const Tick& tick = script[next_tick++];
        for (SDL_Event event : tick.events)
            SDL_PushEvent(&event);
        return tick.ticks;
    }

    void update(GameTime& time) override
    {
        elapsed_seen.push_back(time.get_elapsed().get_milliseconds());
        total_seen.push_back(time.get_total().get_milliseconds());
        Application_SDL::update(time);
    }

    void draw_frame() override { ++frames_drawn; }

    std::vector<Tick> script;
    size_t next_tick = 0;
    std::vector<float> elapsed_seen;
    std::vector<float> total_seen;
    int frames_drawn = 0;
};

// Stands in for the platform's blocking wait: the loop's wait is counted and returns at once, so a scripted
// test steps through the frozen passes.
class WaitCountingOS : public OperativeSystem_Linux
{
public:
    void wait_message() override { ++waits; }
    int waits = 0;
};

struct FocusWatcher
{
    int calls = 0;
    void on_focus_lost() { ++calls; }
};

SDL_Event window_event(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

SDL_Event simple_event(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

SDL_Event key_event(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

// SDL's dummy video driver: events and timers without a display, so these tests need no X server.
class ApplicationLoopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        saved_driver = driver ? driver : "";
        had_driver = driver != nullptr;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        input = new Input();
    }

    void TearDown() override
    {
        delete input;
        SDL_Quit();
        if (had_driver)
            setenv("SDL_VIDEODRIVER", saved_driver.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

    Input* input = nullptr;
    std::string saved_driver;
    bool had_driver = false;
};
} // namespace

TEST_F(ApplicationLoopTest, ClosingTheWindowStillUpdatesAndDrawsThatPass)
{
    ScriptedApplication application;
    FocusWatcher watcher;
    application.focus_lost_callback = cb::Callback0<void>(&watcher, &FocusWatcher::on_focus_lost);
    application.script = {
        {1000, {}},                       // Application::start
        {1016, {}},                       // first pass: measured from the start's tick count
        {1050, {simple_event(SDL_QUIT)}}, // the close request arrives in this pass
    };
    application.run();

    EXPECT_EQ(application.elapsed_seen, (std::vector<float>{16.0f, 34.0f}));
    EXPECT_EQ(application.total_seen, (std::vector<float>{16.0f, 50.0f}));
    EXPECT_EQ(application.frames_drawn, 2);
    EXPECT_EQ(watcher.calls, 1);
    EXPECT_FALSE(application.running);
}

TEST_F(ApplicationLoopTest, ClockStaysFrozenWhileInactiveWithPausing)
{
    WaitCountingOS os;
    ScriptedApplication application;
    application.pause_when_inactive = true;
    application.script = {
        {0, {}},
        {10, {}},                                             // active: 10 ms
        {20, {window_event(SDL_WINDOWEVENT_FOCUS_LOST)}},     // goes inactive: frozen, waits
        {5000, {}},                                           // still inactive: frozen, waits
        {9000, {window_event(SDL_WINDOWEVENT_FOCUS_GAINED)}}, // focus back in this pass
        {9000, {}},                                           // read by the focus gain itself
        {9016, {simple_event(SDL_QUIT)}},
    };
    application.run();

    EXPECT_EQ(os.waits, 2);
    // The focus gain restarts the clock: the pass that regains focus updates with 0 ms and a total of 0, and
    // the seconds spent inactive never reach an update.
    EXPECT_EQ(application.elapsed_seen, (std::vector<float>{10.0f, 0.0f, 16.0f}));
    EXPECT_EQ(application.total_seen, (std::vector<float>{10.0f, 0.0f, 16.0f}));
    EXPECT_EQ(application.frames_drawn, 3);
}

TEST_F(ApplicationLoopTest, InactiveWindowKeepsRunningWithPausingOff)
{
    WaitCountingOS os;
    ScriptedApplication application;
    application.pause_when_inactive = false;
    application.script = {
        {0, {}},
        {10, {window_event(SDL_WINDOWEVENT_FOCUS_LOST)}},
        {30, {}},
        {45, {simple_event(SDL_QUIT)}},
    };
    application.run();

    EXPECT_EQ(os.waits, 0);
    EXPECT_TRUE(application.inactive);
    EXPECT_FALSE(application.has_focus);
    EXPECT_EQ(application.elapsed_seen, (std::vector<float>{10.0f, 20.0f, 15.0f}));
}

TEST_F(ApplicationLoopTest, TicksGoingBackwardsUpdateWithZero)
{
    ScriptedApplication application;
    application.script = {
        {500, {}},
        {400, {}},
        {420, {simple_event(SDL_QUIT)}},
    };
    application.run();

    EXPECT_EQ(application.elapsed_seen, (std::vector<float>{0.0f, 20.0f}));
    EXPECT_EQ(application.total_seen, (std::vector<float>{0.0f, 20.0f}));
}

TEST_F(ApplicationLoopTest, KeyDownsOfAPumpReachTheKeyboardBeforeItsUps)
{
    struct PumpCase
    {
        const char* what;
        std::vector<SDL_Event> events;
        int state_of_a;
        int held_count;
    };
    const PumpCase CASES[] = {
        {"pressed and released in one pump is never seen held",
         {key_event(SDL_KEYDOWN, SDLK_a), key_event(SDL_KEYUP, SDLK_a)},
         Keyboard::KEY_UP,
         0},
        {"an up queued before a down still comes last",
         {key_event(SDL_KEYUP, SDLK_a), key_event(SDL_KEYDOWN, SDLK_a)},
         Keyboard::KEY_UP,
         0},
        {"key repeats add nothing to a held key",
         {key_event(SDL_KEYDOWN, SDLK_a), key_event(SDL_KEYDOWN, SDLK_a), key_event(SDL_KEYDOWN, SDLK_a)},
         Keyboard::KEY_DOWN,
         1},
    };
    for (const PumpCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Keyboard::instance->reset();
        ScriptedApplication application;
        for (SDL_Event event : c.events)
            SDL_PushEvent(&event);
        application.pump_events();

        EXPECT_EQ(Keyboard::instance->get_incoming().state[KeyCode_A], c.state_of_a);
        EXPECT_EQ(Keyboard::instance->get_incoming().held_count, c.held_count);
        Keyboard::instance->update();
        EXPECT_FALSE(Keyboard::instance->is_key_just_pressed(KeyCode_A) && c.state_of_a == Keyboard::KEY_UP);
    }
}

// Where the buffer swap does not wait for the display (no vertical-refresh wait from the driver, a virtual
// display), the loop sleeps out the rest of the refresh period instead of drawing hundreds of frames a second.
TEST(ApplicationFramePacingTest, SleepsTheRestOfTheRefreshPeriod)
{
    constexpr uint64_t frequency = 1'000'000; // microseconds
    constexpr uint64_t period = frequency / 60;
    struct Case
    {
        const char* what;
        uint64_t last_frame_end;
        uint64_t now;
        uint32_t sleep_ms;
    };
    const Case cases[] = {
        {"first pass", 0, 5'000, 1},
        {"a 3 ms pass sleeps out the period", 1'000'000, 1'003'000, 13},
        {"a pass a hair short of the period", 1'000'000, 1'000'000 + period - 500, 1},
        {"a pass that waited for the refresh", 1'000'000, 1'000'000 + period, 1},
        {"a slow pass", 1'000'000, 1'050'000, 1},
        {"a clock that went backwards", 1'000'000, 900'000, 1},
        {"the same tick", 1'000'000, 1'000'000, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Application_SDL::frame_sleep_ms(c.now, c.last_frame_end, period, frequency), c.sleep_ms) << c.what;
    EXPECT_EQ(Application_SDL::frame_sleep_ms(1'003'000, 1'000'000, period, 0), 1u) << "no clock frequency";
}
