/*
 * Takes a screen manager through choosing a first screen, starting, switching, refusing requests
 * and clearing. Screens and controllers write their calls to one shared trace and a recording
 * logger keeps the log lines, so tests check both what was called and in which order. Updates come
 * from the animation manager, which is why a frame here is one animation update and makes no call
 * to the screen manager. Before start, go_to_screen just sets the current screen; afterwards it
 * shuts the old one down and enters the new one at once.
 */
#include "engine/core/ScreenManager.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::RecordingLogger;

namespace
{
// Writes what happens to it ("enter A", "shutdown A", "update A", "delete A") to a shared trace.
class TraceScreen : public Screen
{
public:
    TraceScreen(const std::string& name, std::vector<std::string>* trace) : Screen(name), trace(trace) {}
    // Writes to the trace while being destroyed, so the trace must outlive the screen.
    ~TraceScreen() override { trace->push_back("delete " + name); }
    bool enter() override
    {
        // Written before the base call, so this entry precedes anything the base causes.
        trace->push_back("enter " + name);
        return Screen::enter();
    }
    void shutdown() override
    {
        trace->push_back("shutdown " + name);
        Screen::shutdown();
    }
    void update(float&) override { trace->push_back("update " + name); }

    std::vector<std::string>* trace;
};

// Stands for an animation controller that is not a screen, to show which controllers survive a
// switch.
class TraceController : public AnimationController
{
public:
    TraceController(const std::string& name, std::vector<std::string>* trace) : name(name), trace(trace) {}
    void update(float&) override { trace->push_back("update " + name); }

    std::string name;
    std::vector<std::string>* trace;
};

class ScreenManagerTest : public testing::Test
{
protected:
    ScreenManagerTest()
    {
        log.add_logger(&logger);
        a = new TraceScreen("A", &trace);
        b = new TraceScreen("B", &trace);
        manager.add_screen(a);
        manager.add_screen(b);
    }

    // The trace and log lines since the last call, so each step of a test checks only what it caused.
    std::vector<std::string> take_trace()
    {
        // Swapping with an empty vector hands over the entries and clears the trace in one step.
        std::vector<std::string> taken;
        taken.swap(trace);
        return taken;
    }
    std::vector<std::string> take_log()
    {
        std::vector<std::string> taken;
        taken.swap(logger.lines);
        return taken;
    }
    std::vector<std::string> frame()
    {
        // Drops whatever earlier steps left behind, so the result holds just what this one update
        // caused.
        take_trace();
        animations.update(16.0f);
        return take_trace();
    }

    // Declared first and so destroyed last: a screen deleted while the other members go can still
    // write to it.
    std::vector<std::string> trace;
    RecordingLogger logger;
    LogManager log;
    AnimationManager animations;
    Input input;
    ScreenManager manager;
    // Kept for comparisons; the manager deletes both screens in clear_all.
    TraceScreen* a = nullptr;
    TraceScreen* b = nullptr;
};
} // namespace

TEST_F(ScreenManagerTest, SwitchBeforeStartOnlyMakesCurrentAndStartEntersIt)
{
    manager.go_to_screen("A");
    EXPECT_EQ(manager.get_current(), a);
    EXPECT_EQ(take_trace(), std::vector<std::string>{});
    // The log already says the screen is entered although enter has not been called; that happens
    // in start, which logs a line of its own.
    EXPECT_EQ(take_log(), std::vector<std::string>{"2:Entering Screen: A"});
    EXPECT_EQ(frame(), std::vector<std::string>{});

    manager.start();
    EXPECT_EQ(take_trace(), std::vector<std::string>{"enter A"});
    EXPECT_EQ(take_log(), std::vector<std::string>{"2:Initiating Screen: A"});
    EXPECT_EQ(frame(), std::vector<std::string>{"update A"});
}

TEST_F(ScreenManagerTest, SwitchByNameShutsTheOldScreenDownAndEntersTheNewOne)
{
    manager.go_to_screen("A");
    manager.start();
    take_trace();
    take_log();

    manager.go_to_screen("B");
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"shutdown A", "enter B"}));
    EXPECT_EQ(take_log(), (std::vector<std::string>{"2:Shutting down Screen: A", "2:Entering Screen: B"}));
    EXPECT_EQ(manager.get_current(), b);
    // The old screen stays registered and is remembered as the previous one, though it gets no
    // more updates.
    EXPECT_EQ(manager.get_previous(), a);
    EXPECT_EQ(frame(), std::vector<std::string>{"update B"});
}

TEST_F(ScreenManagerTest, GoingToTheCurrentScreenShutsItDownAndEntersItAgain)
{
    manager.go_to_screen("A");
    manager.start();
    take_trace();
    take_log();

    // Not treated as a no-op: the screen goes through a full shutdown and entry, and becomes its
    // own previous screen.
    manager.go_to_screen("A");
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"shutdown A", "enter A"}));
    EXPECT_EQ(take_log(), (std::vector<std::string>{"2:Shutting down Screen: A", "2:Entering Screen: A"}));
    EXPECT_EQ(manager.get_previous(), a);
    // Registered once again, not twice and not lost.
    EXPECT_EQ(frame(), std::vector<std::string>{"update A"});
}

TEST_F(ScreenManagerTest, UnknownNameOrNoScreenLeavesTheCurrentScreenRunning)
{
    manager.go_to_screen("A");
    manager.start();
    take_trace();
    take_log();

    // Differs from A by case alone and therefore matches no screen. An unknown name is ignored
    // without a log line, unlike the null screen below.
    manager.go_to_screen("a");
    manager.go_to_screen("");
    EXPECT_EQ(take_trace(), std::vector<std::string>{});
    EXPECT_EQ(take_log(), std::vector<std::string>{});

    manager.switch_to(nullptr);
    EXPECT_EQ(take_trace(), std::vector<std::string>{});
    EXPECT_EQ(take_log(), std::vector<std::string>{"0:ScreenManager::switch_to called without a screen"});
    EXPECT_EQ(manager.get_current(), a);
    EXPECT_EQ(frame(), std::vector<std::string>{"update A"});
}

TEST_F(ScreenManagerTest, SwitchDropsScreenBoundControllersOnly)
{
    manager.go_to_screen("A");
    manager.start();
    TraceController bound("S", &trace);
    TraceController kept("O", &trace);
    // Controllers are bound to the screen by default, so this one has to opt out to outlive the
    // switch.
    kept.screen_bound = false;
    bound.set_enabled(true);
    kept.set_enabled(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"update A", "update S", "update O"}));

    manager.go_to_screen("B");
    // A and S are gone. O kept its place and B registered behind it, so O is now updated before
    // the screen.
    EXPECT_EQ(frame(), (std::vector<std::string>{"update O", "update B"}));
}

TEST_F(ScreenManagerTest, SwitchReleasesEveryKeyButTheFirstScreenChoiceDoesNot)
{
    Keyboard::instance->keys_down({4});
    input.update();
    // The manager has not started, so choosing a screen leaves key 4 held. The switch to B, made
    // after start, lets it go.
    manager.go_to_screen("A");
    EXPECT_TRUE(Keyboard::instance->is_key_down(4));
    manager.start();
    manager.go_to_screen("B");
    EXPECT_FALSE(Keyboard::instance->is_key_down(4));
}

TEST_F(ScreenManagerTest, DuplicateNameIsRefusedAndStaysTheCallers)
{
    // Lives on the stack, so the manager must neither keep nor delete it.
    TraceScreen duplicate("A", &trace);
    manager.add_screen(&duplicate);
    EXPECT_EQ(take_log(),
              std::vector<std::string>{"1:a screen named A already exists, rename it before adding to ScreenManager"});
    EXPECT_EQ(manager.get_screens(), (std::vector<Screen*>{a, b}));
    manager.go_to_screen("A");
    EXPECT_EQ(manager.get_current(), a);
}

TEST_F(ScreenManagerTest, ClearAllShutsTheCurrentScreenDownThenReleasesEveryScreenInOrder)
{
    manager.go_to_screen("B");
    manager.start();
    manager.go_to_screen("A");
    take_trace();

    manager.clear_all();
    // The current screen is shut down before anything is deleted. Deletion follows the order of
    // adding, A then B, not the order in which the screens were visited. B gets no shutdown here,
    // having had its own when the manager left it.
    EXPECT_EQ(take_trace(), (std::vector<std::string>{"shutdown A", "delete A", "delete B"}));
    EXPECT_FALSE(manager.is_started());
    EXPECT_EQ(manager.get_current(), nullptr);
    EXPECT_EQ(manager.get_previous(), nullptr);
    EXPECT_FALSE(manager.has_screen("A"));
    EXPECT_EQ(frame(), std::vector<std::string>{});

    // After a clear a new first screen again waits for start.
    manager.add_screen(new TraceScreen("C", &trace));
    // An immediate entry would show up as "enter C"; the empty trace shows that clearing also
    // undid the start.
    manager.go_to_screen("C");
    EXPECT_EQ(take_trace(), std::vector<std::string>{});
}
