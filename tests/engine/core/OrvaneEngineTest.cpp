/*
 * Runs the engine root from construction to shut-down with real services and SDL's dummy video
 * driver, and reads the result from its log. The fixture installs hooks before an engine is made:
 * one creates the application, one registers a recorder, and the rest write marker lines. Services
 * and hooks thus end up in one list whose order can be checked. The tests end an engine with
 * shut_down and never delete it or touch the pointer afterwards. The last test needs no engine and
 * checks how a command line is split.
 */
#include "engine/core/OrvaneEngine.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Application_SDL.h"
#include "engine/core/GameHooks.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/UserServicesManager.h"
#include "engine/core/ovConsole.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Resource.h"
#include "engine/input/Input.h"
#include "engine/sound/SoundManager.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// The log of one engine run. The engine's LogManager never deletes it (it is not owned by the manager), so it
// survives the shut-down that it records.
TestSupport::RecordingLogger* recorded = nullptr;

// Hands over a raw pointer that no test deletes; after shut_down the tests expect
// Application::instance to be null.
Application* make_application(const std::vector<std::string>& arguments)
{
    return new Application_SDL(arguments);
}

// Runs as the create_logger hook, so LogManager::instance must exist and `recorded` must already
// be set. It is called early enough to catch the engine's first "Initializing" line.
void register_recorder()
{
    LogManager::instance->add_logger(recorded);
}

// The markers go through the same log as the services, which is what allows the two to be ordered
// against each other. Info level appears as the prefix "2:".
void mark_game_initialize()
{
    log_message(LogLevel_Info, "hook game_initialize");
}
void mark_game_load_content()
{
    log_message(LogLevel_Info, "hook game_load_content");
}
void mark_game_start()
{
    log_message(LogLevel_Info, "hook game_start");
}
void mark_game_shutdown()
{
    log_message(LogLevel_Info, "hook game_shutdown");
}

// Checks that `expected` appear in `lines` in this order, other lines allowed between them.
testing::AssertionResult in_order(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    // Moves forward only, so a line found earlier than its predecessor is not seen and the check
    // fails. With lines a, x, b and a, b expected, it matches a, skips x, matches b and ends at 3.
    size_t at = 0;
    for (const std::string& wanted : expected)
    {
        while (at < lines.size() && lines[at] != wanted)
            ++at;
        if (at == lines.size())
            return testing::AssertionFailure() << "missing, or out of order: \"" << wanted << "\"";
        // Steps past the match so that the same text expected twice needs two separate lines.
        ++at;
    }
    return testing::AssertionSuccess();
}

// The engine root with hooks that only mark when they run, under SDL's dummy video driver: every service is
// real, but no window can be made, so the application refuses to run its loop.
class EngineStartUpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to be set before an engine exists, because the logger hook reads it during
        // construction.
        recorded = &logger;
        GameHooks& hooks = GameHooks::installed;
        hooks.create_application = &make_application;
        hooks.create_logger = &register_recorder;
        hooks.game_initialize = &mark_game_initialize;
        hooks.game_load_content = &mark_game_load_content;
        hooks.game_start = &mark_game_start;
        hooks.game_shutdown = &mark_game_shutdown;
    }

    void TearDown() override
    {
        // The hooks are global, so they are put back to their defaults to keep them out of later
        // tests.
        GameHooks::installed = GameHooks();
        // The recorder is a member of this fixture and is about to be destroyed; the global
        // pointer must not outlive it.
        recorded = nullptr;
        SDL_Quit();
    }

    // Member initialisers run before SetUp, so the driver and data folder are in place before any
    // test creates an engine.
    TestSupport::ScopedEnv video_driver{"SDL_VIDEODRIVER", std::string("dummy")};
    TestSupport::TempFolder data_home;
    // Must stay below data_home, since members are initialised in declaration order and this one
    // reads its path.
    TestSupport::ScopedEnv xdg_data_home{"XDG_DATA_HOME", data_home.path()};
    TestSupport::RecordingLogger logger;
};
} // namespace

TEST_F(EngineStartUpTest, StartsAndShutsDownTheServicesInOrder)
{
    OrvaneEngine* engine = new OrvaneEngine({});
    ASSERT_EQ(OrvaneEngine::instance, engine);
    EXPECT_NE(ScreenManager::instance, nullptr);
    EXPECT_NE(Gfx::instance, nullptr);
    EXPECT_NE(Input::instance, nullptr);
    EXPECT_NE(ovConsole::instance, nullptr);
    // Every media format has its reader in the resource manager before the game asks for content.
    ASSERT_NE(ResourceManager::instance, nullptr);
    for (int type : {ResourceType_SpriteSheet, ResourceType_AnimBank, ResourceType_ParticleSystemDefs,
                     ResourceType_SoundBank})
        EXPECT_TRUE(ResourceManager::instance->has_loader(type)) << resource_type_name(type);
    engine->shut_down();

    // Extra lines between these are tolerated, so a new service can log without breaking the test,
    // but swapping two of the listed steps fails it.
    EXPECT_TRUE(in_order(logger.lines, {
                                           "2:Initializing Orvane v2.00",
                                           "4:Operative System: Linux",
                                           "2:Initialized Screen Manager",
                                           "2:Initialized ResourceManager",
                                           "2:Initialized AnimationManager",
                                           "2:Initialized GFX",
                                           "2:Initialized SpriteBatch",
                                           "2:Initialized Input",
                                           "2:Initialized Sound",
                                           "2:Initialized ScriptManager",
                                           "2:Initialized User Services",
                                           "2:Initialized Console",
                                           "2:hook game_initialize",
                                           "2:hook game_load_content",
                                           "2:hook game_start",
                                           "2:hook game_shutdown",
                                           "2:Shutting down ScreenManager",
                                           "2:Shutting down SoundManager",
                                           "2:Shutting down Input",
                                           "2:Shutting down User Services",
                                           "2:Shutting down LineManager",
                                           "2:Shutting down SpriteBatch",
                                           "2:Shutting down PrimitiveBatch",
                                           "2:Shutting down AnimationManager",
                                           "2:Shutting down ResourceManager",
                                           "2:Shutting down GFX",
                                           "2:Shutting down Console",
                                           "2:Shutting down Application",
                                           "2:Shutting down OS",
                                       }));
    // Calling back() on an empty vector is undefined, so this stops the test first.
    ASSERT_FALSE(logger.lines.empty());
    // The ordered check would accept lines after the last one it names; this one demands that
    // nothing follows.
    EXPECT_EQ(logger.lines.back(), "2:Shutting down OS");

    // Nothing is left behind for a later engine to trip over.
    EXPECT_EQ(OrvaneEngine::instance, nullptr);
    EXPECT_EQ(Application::instance, nullptr);
    EXPECT_EQ(ScreenManager::instance, nullptr);
    EXPECT_EQ(ResourceManager::instance, nullptr);
    EXPECT_EQ(AnimationManager::instance, nullptr);
    EXPECT_EQ(Gfx::instance, nullptr);
    EXPECT_EQ(Input::instance, nullptr);
    EXPECT_EQ(SoundManager::instance, nullptr);
    EXPECT_EQ(UserServicesManager::instance, nullptr);
    EXPECT_EQ(ovConsole::instance, nullptr);
    EXPECT_EQ(OperativeSystem::instance, nullptr);
    // The log manager is gone too, yet the lines can still be read because the fixture owns the
    // recorder.
    EXPECT_EQ(LogManager::instance, nullptr);
}

TEST_F(EngineStartUpTest, WithoutAWindowTheLoopDoesNotRun)
{
    OrvaneEngine* engine = new OrvaneEngine({});
    // Stops here if there is no application, since the next lines dereference it.
    ASSERT_NE(Application::instance, nullptr);
    EXPECT_TRUE(Application::instance->has_failed_to_start());
    // Returns at once instead of drawing without a context; the first screen is never entered.
    Application::instance->run();
    EXPECT_FALSE(Application::instance->running);
    // Shut-down must work even though the loop never ran.
    engine->shut_down();

    EXPECT_TRUE(logger.has("0:No window was created; the game cannot run"));
}

TEST_F(EngineStartUpTest, WhenSDLCannotStartTheGameHooksDoNotRun)
{
    // Replaces the fixture's "dummy" value for this test and must come before the engine, which
    // starts SDL while it is constructed.
    TestSupport::ScopedEnv no_such_driver("SDL_VIDEODRIVER", std::string("no_such_driver"));
    OrvaneEngine* engine = new OrvaneEngine({});
    ASSERT_NE(Application::instance, nullptr);
    EXPECT_TRUE(Application::instance->has_failed_to_start());
    Application::instance->run();
    engine->shut_down();

    bool reported = false;
    // SDL's own error text follows the prefix and can vary, so only the start is compared: rfind
    // with position 0 matches nowhere but at the beginning.
    for (const std::string& line : logger.lines)
        reported = reported || line.rfind("0:Unable to initialize SDL: ", 0) == 0;
    EXPECT_TRUE(reported);
    // The marker would be in the log if the hook had run, since the recorder is registered even
    // when SDL fails.
    EXPECT_FALSE(logger.has("2:hook game_initialize"));
    // The shut-down hook still runs: it must cope with a start-up that never happened.
    EXPECT_TRUE(logger.has("2:Shutting down OS"));
}

TEST_F(EngineStartUpTest, OnlyAnExactConsoleArgumentEnablesTheConsole)
{
    struct ConsoleCase
    {
        std::vector<std::string> arguments;
        bool enabled;
    };
    const ConsoleCase CASES[] = {
        {{}, false},
        {{"-console"}, true},
        {{"-windowed", "-console"}, true}, // anywhere in the list
        {{"-Console"}, false},             // case-sensitive
        {{"--console"}, false},
        {{"-console2"}, false},
        {{"console"}, false},
    };
    for (const ConsoleCase& c : CASES)
    {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Each case needs a fresh engine, as the arguments are taken at construction; the previous
        // one has been shut down by then.
        OrvaneEngine* engine = new OrvaneEngine(c.arguments);
        // The console object exists with or without the argument, which decides only whether it is
        // disabled.
        ASSERT_NE(ovConsole::instance, nullptr);
        EXPECT_EQ(!ovConsole::instance->is_disabled(), c.enabled);
        // The list reaches the application whole and in order, including arguments that the
        // console check does not recognise.
        EXPECT_EQ(Application::instance->arguments, c.arguments);
        engine->shut_down();
        // TearDown runs once after all the cases, so SDL is closed here to let each engine start
        // it anew.
        SDL_Quit();
    }
}

// Uses a plain TEST because the split is a static function and needs no hooks, driver or engine.
TEST(OrvaneEngineArguments, CommandLineSplitsAtBlanksOnly)
{
    struct SplitCase
    {
        const char* text;
        std::vector<std::string> expected;
    };
    // In the quoted case the blank inside the quotes does not separate, so "my save" stays one
    // argument, and the blank after the closing quote starts the next one.
    const SplitCase CASES[] = {
        {"", {}},
        {"-console", {"-console"}},
        {"a   b", {"a", "b"}},                             // runs of blanks give no empty argument
        {"\"my save\" -console", {"my save", "-console"}}, // quotes keep blanks, lose quotes
        {"a\tb", {"a\tb"}},                                // only the blank separates
    };
    for (const SplitCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrvaneEngine::split_arguments(c.text), c.expected);
    }
}
