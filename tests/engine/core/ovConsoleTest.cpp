#include "engine/core/ovConsole.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/input/Keyboard.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "support/ResourceFakes.h"
#include "support/TempFolder.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
constexpr float LINE_HEIGHT = 12.0f;

// A font without glyphs or texture: enough for the console to open and lay itself out; it draws nothing.
Resource* load_blank_font(const std::string&, const std::string&, int size)
{
    return new SpriteFont(nullptr, {}, LINE_HEIGHT, 0.0f, ' ', size);
}

// Lines as "r,g,b:text", so that a test states text and colour together.
std::string describe(const ovConsole::ConsoleLine& line)
{
    return std::to_string(line.color.r) + "," + std::to_string(line.color.g) + "," + std::to_string(line.color.b) +
           ":" + line.text;
}

const std::string RED = "255,0,0:";
const std::string YELLOW = "255,255,0:";
const std::string WHITE = "255,255,255:";
const std::string GREEN = "0,255,0:";
const std::string ORANGE = "208,108,0:";

// The console over the real keyboard: key events go into SDL's queue and come out through the event pump, the
// keyboard hands them to the open console, and the animation manager advances the console's timers, in the order
// of the application's frame. The resource manager finds a "console" font, so the console can open.
class ConsoleTest : public TestSupport::SdlInputHarness
{
protected:
    void SetUp() override
    {
        TestSupport::SdlInputHarness::SetUp();
        log.add_logger(&logger);
        gfx.set_back_buffer(640, 480);
        resources.set_root_folder(temp.path());
        resources.set_loader(ResourceType_Font, load_blank_font);
        ASSERT_TRUE(write_text_file(temp / "console.xml", "<freetype file=\"none.ttf\"/>"));
        console = std::make_unique<ovConsole>();
    }

    void TearDown() override
    {
        console.reset();
        TestSupport::SdlInputHarness::TearDown();
    }

    void open()
    {
        console->set_disabled(false);
        console->set_open(true);
        ASSERT_TRUE(console->is_open());
        // Let the slide in finish and the key timers run out.
        tick(250.0f);
    }

    // One frame: pump, input, then the animation manager with this frame's time.
    void tick(float elapsed_ms = 16.0f)
    {
        pump();
        input->update();
        animation->update(elapsed_ms);
    }

    // A key pressed for one frame and released the next, each frame long enough for the key timer to run out.
    void tap(SDL_Keycode key)
    {
        push_key(key, true);
        tick(50.0f);
        push_key(key, false);
        tick(50.0f);
    }

    void type(const std::string& text)
    {
        for (char c : text)
            tap(c == ' ' ? SDLK_SPACE : static_cast<SDL_Keycode>(c));
    }

    // Lines written since the last call.
    std::vector<std::string> new_lines()
    {
        std::vector<std::string> taken;
        const auto& lines = console->get_lines();
        for (size_t i = seen; i < lines.size(); ++i)
            taken.push_back(describe(lines[i]));
        seen = lines.size();
        return taken;
    }

    TestSupport::RecordingLogger logger;
    LogManager log;
    OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    RecordingGfx gfx;
    ResourceManager resources;
    std::unique_ptr<ovConsole> console;
    size_t seen = 2; // the two greeting lines
};

// Records the arguments it is called with.
struct CommandProbe
{
    void run(std::vector<std::string>& arguments)
    {
        calls.push_back(arguments);
        if (on_run)
            on_run();
    }
    std::vector<std::vector<std::string>> calls;
    void (*on_run)() = nullptr;
};

} // namespace

TEST_F(ConsoleTest, RunsCommandsByLowerCasedNameAndEchoesTheLineAsTyped)
{
    CommandProbe probe;
    console->register_command("Greet", "Say hello", ovConsole::CommandCallback(&probe, &CommandProbe::run));

    struct LineCase
    {
        const char* line;
        std::vector<std::string> lines;
        std::vector<std::string> arguments; // of the probe's last call, when it runs
        bool runs;
    };
    const LineCase CASES[] = {
        {"GREET World TWO", {WHITE + "] GREET World TWO"}, {"world", "two"}, true},
        // Only blanks split, and runs of them give no empty argument.
        {"greet  a\tb  c ", {WHITE + "] greet  a\tb  c "}, {"a\tb", "c"}, true},
        {"greetings", {RED + "Unknown cmd 'greetings'.Type 'help' for list of commands"}, {}, false},
        {"Nope X", {RED + "Unknown cmd 'Nope'.Type 'help' for list of commands"}, {}, false},
    };
    size_t history = 0;
    for (const LineCase& c : CASES)
    {
        SCOPED_TRACE(c.line);
        const size_t calls = probe.calls.size();
        console->execute(c.line);
        EXPECT_EQ(new_lines(), c.lines);
        ASSERT_EQ(probe.calls.size(), calls + (c.runs ? 1 : 0));
        if (c.runs)
        {
            EXPECT_EQ(probe.calls.back(), c.arguments);
        }
        // Known or not, the line is remembered.
        ASSERT_EQ(console->get_history().size(), ++history);
        EXPECT_EQ(console->get_history().back(), c.line);
    }

    // An empty line does nothing at all.
    console->execute("");
    EXPECT_EQ(new_lines(), std::vector<std::string>{});
    EXPECT_EQ(console->get_history().size(), history);

    // Command answers reach the console only: the console is closed, so nothing reached the log.
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(ConsoleTest, RegistrationKeepsTheFirstCommandOfAName)
{
    CommandProbe first;
    CommandProbe second;
    console->register_command("probe", "first", ovConsole::CommandCallback(&first, &CommandProbe::run));
    console->register_command("PROBE", "second", ovConsole::CommandCallback(&second, &CommandProbe::run));
    console->execute("probe");
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 0u);
    EXPECT_EQ(console->get_commands().at("probe").help, "first");

    // Removal by any case; removing an unknown name does nothing.
    console->unregister_command("nothing");
    console->unregister_command("Probe");
    EXPECT_EQ(console->get_commands().count("probe"), 0u);
    console->execute("probe");
    EXPECT_EQ(new_lines().back(), RED + "Unknown cmd 'probe'.Type 'help' for list of commands");

    // A command without a callback is echoed only.
    console->register_command("quiet", "", ovConsole::CommandCallback());
    console->execute("quiet 1");
    EXPECT_EQ(new_lines(), std::vector<std::string>{WHITE + "] quiet 1"});
}

TEST_F(ConsoleTest, ACommandMayUnregisterItselfWhileItRuns)
{
    CommandProbe probe;
    probe.on_run = [] { ovConsole::instance->unregister_command("once"); };
    console->register_command("once", "", ovConsole::CommandCallback(&probe, &CommandProbe::run));
    console->execute("once a");
    EXPECT_EQ(probe.calls.size(), 1u);
    EXPECT_EQ(console->get_commands().count("once"), 0u);
}

TEST_F(ConsoleTest, HelpListsEveryCommandInNameOrder)
{
    console->execute("help");
    EXPECT_EQ(new_lines(),
              (std::vector<std::string>{
                  WHITE + "] help",
                  WHITE + "[List of Commands]",
                  YELLOW + "'anim' - Manage the Animation manager type 'anim help' for parameters",
                  YELLOW + "'clear' - Clear all text",
                  YELLOW + "'help' - Show list of commands",
                  YELLOW + "'resources' - Manage the Resource manager type 'resources help' for parameters",
                  YELLOW + "'screen' - Manage the screen manager type 'screen help' for parameters",
                  YELLOW + "'sound' - Manage the sound manager type 'sound help' for parameters",
              }));
}

TEST_F(ConsoleTest, BuiltInCommandsAnswerInTheConsole)
{
    ScreenManager screens;
    Screen* first = new Screen("Splash");
    Screen* second = new Screen("Menu");
    screens.add_screen(first);
    screens.add_screen(second);
    screens.go_to_screen("Splash");
    logger.lines.clear();

    struct AnswerCase
    {
        const char* line;
        std::vector<std::string> answer; // after the echo
    };
    const AnswerCase CASES[] = {
        {"screen", {RED + "usage: screen <parameters> use help for parameters list"}},
        {"screen help",
         {WHITE + "list - List available screens", WHITE + "goto <screen_number> - Go to specific screen"}},
        {"screen list", {ORANGE + "Screens count:(2)", ORANGE + "1-Splash", ORANGE + "2-Menu"}},
        {"screen goto 0", {RED + "Invalid screen number"}},
        {"screen goto 3", {RED + "Invalid screen number"}},
        {"screen goto -1", {RED + "Invalid screen number"}},
        {"screen goto two", {RED + "Invalid screen number"}},
        {"screen goto 99999999999999999999", {RED + "Invalid screen number"}},
        {"screen goto", {RED + "Wrong parameter number size. screen goto <screen_number>"}},
        {"screen goto 1 2", {RED + "Wrong parameter number size. screen goto <screen_number>"}},
        {"screen jump", {}},
        {"sound", {RED + "usage: sound <parameters> use help for parameters list"}},
        {"sound help",
         {WHITE + "list - List playing sounds", WHITE + "play <sound_bank> <sound> - play Sound",
          WHITE + "stop <sound> - stop Sound"}},
        {"sound list", {ORANGE + "Sounds count:(0)"}},
        {"sound play fx", {RED + "Wrong parameter number size. play <sound_bank> <sound>"}},
        {"sound stop", {RED + "Wrong parameter number size. stop <sound>"}},
        {"sound stop a b", {RED + "Wrong parameter number size. stop <sound>"}},
        {"resources", {RED + "usage: resources <parameters> use help for parameters list"}},
        {"resources help", {WHITE + "list - List loaded resources"}},
        {"anim", {RED + "usage: anim <parameters> use help for parameters list"}},
        {"anim help", {}},
    };
    for (const AnswerCase& c : CASES)
    {
        SCOPED_TRACE(c.line);
        console->execute(c.line);
        std::vector<std::string> expected = {WHITE + "] " + c.line};
        expected.insert(expected.end(), c.answer.begin(), c.answer.end());
        EXPECT_EQ(new_lines(), expected);
        EXPECT_EQ(screens.get_current(), first);
    }

    console->execute("screen goto 2");
    EXPECT_EQ(screens.get_current(), second);
    new_lines();

    // Counts come from the managers: one loaded font, and the console itself among the animation controllers.
    resources.get_font("console", 10);
    console->execute("resources list");
    std::vector<std::string> lines = new_lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[1], ORANGE + "'SpriteSheet' count:(0)");
    EXPECT_EQ(lines[4], ORANGE + "'Font' count:(1)");
    console->execute("anim list");
    lines = new_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], ORANGE + "Animations count:(" + std::to_string(animation->get_controllers().size()) + ")");

    console->execute("clear");
    EXPECT_TRUE(console->get_lines().empty());
    EXPECT_EQ(console->get_first_visible(), 0);
    EXPECT_EQ(console->get_end_visible(), 0);
    // The answers went to the console only; the screen switch logged its own lines.
    for (const std::string& line : logger.lines)
    {
        EXPECT_EQ(line.find("Invalid screen number"), std::string::npos);
        EXPECT_EQ(line.find("count:("), std::string::npos);
    }
}

TEST_F(ConsoleTest, OpensOnlyWhenEnabledAndWithItsFont)
{
    console->set_open(true);
    EXPECT_FALSE(console->is_open());
    EXPECT_TRUE(logger.lines.empty());

    // Without the font file the console stays closed and says so, every time it is asked.
    console->set_disabled(false);
    std::remove((temp / "console.xml").c_str());
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        logger.lines.clear();
        console->set_open(true);
        EXPECT_FALSE(console->is_open());
        EXPECT_TRUE(logger.has("0:Could not find console font console.xml|console.ttf"));
    }

    ASSERT_TRUE(write_text_file(temp / "console.xml", "<freetype file=\"none.ttf\"/>"));
    console->set_open(true);
    ASSERT_TRUE(console->is_open());
    EXPECT_NE(console->get_font(), nullptr);
    // Laid out over the back buffer's width: 15 lines and 3 more of the font's height, the input 2 lines up.
    EXPECT_EQ(console->get_background_size(), Vector2<float>(640.0f, 18 * LINE_HEIGHT));
    EXPECT_EQ(console->get_input_position(), Vector2<float>(5.0f, 16 * LINE_HEIGHT));
}

TEST_F(ConsoleTest, ShowsLogLinesInLevelColoursOnlyWhileOpen)
{
    log_message(LogLevel_Error, "before opening");
    open();
    new_lines();
    const int LEVELS[] = {0, 1, 2, 3, 4, 7};
    for (int level : LEVELS)
        log_message(level, "level " + std::to_string(level));
    EXPECT_EQ(new_lines(), (std::vector<std::string>{RED + "level 0", YELLOW + "level 1", WHITE + "level 2",
                                                     GREEN + "level 3", ORANGE + "level 4", WHITE + "level 7"}));

    console->set_open(false);
    log_message(LogLevel_Error, "after closing");
    for (const auto& line : console->get_lines())
    {
        EXPECT_NE(line.text, "before opening");
        EXPECT_NE(line.text, "after closing");
    }
}

TEST_F(ConsoleTest, SlidesTheCameraInAndOut)
{
    console->set_disabled(false);
    console->set_open(true);
    Camera2d* camera = console->get_camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(console->is_moving());
    tick(250.0f);
    EXPECT_FALSE(console->is_moving());

    console->set_open(false);
    EXPECT_TRUE(console->is_moving());
    tick(100.0f);
    EXPECT_FLOAT_EQ(camera->position.y, (18 * LINE_HEIGHT + 20.0f) / 2.0f);
    tick(150.0f);
    EXPECT_FALSE(console->is_moving());
    EXPECT_EQ(camera->position, Vector2<float>(0.0f, 18 * LINE_HEIGHT + 20.0f));

    console->set_open(true);
    tick(250.0f);
    EXPECT_EQ(camera->position, Vector2<float>(0.0f, 0.0f));
}

TEST_F(ConsoleTest, TypedLineRunsOnEnterAndKeysNoLongerReachListeners)
{
    open();
    type("help");
    EXPECT_EQ(console->get_input(), "help");
    tap(SDLK_RETURN);
    EXPECT_EQ(console->get_input(), "");
    std::vector<std::string> lines = new_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), WHITE + "] help");
    EXPECT_EQ(lines.size(), 8u);

    // Escape closes the console; the keyboard's listeners get the keys again.
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(console->is_open());
}

TEST_F(ConsoleTest, BackquoteReleaseTogglesTheConsole)
{
    console->set_disabled(false);
    push_key(SDLK_BACKQUOTE, true);
    tick();
    EXPECT_FALSE(console->is_open());
    push_key(SDLK_BACKQUOTE, false);
    tick();
    EXPECT_TRUE(console->is_open());
    // The opening key is not typed into the console.
    tick(250.0f);
    EXPECT_EQ(console->get_input(), "");
    tap(SDLK_BACKQUOTE);
    EXPECT_FALSE(console->is_open());
}

TEST_F(ConsoleTest, KeysWithin35msOfHandledOnesAreIgnored)
{
    open();
    // 16 ms frames: the key timer set on the frame 'a' is handled is still above 0 two frames later.
    push_key(SDLK_a, true);
    tick();
    // Released while 'b' and Enter go down: keys stay held, so the console is asked, but the timer holds them off.
    push_key(SDLK_a, false);
    push_key(SDLK_b, true);
    push_key(SDLK_RETURN, true);
    tick();
    push_key(SDLK_b, false);
    push_key(SDLK_RETURN, false);
    push_key(SDLK_c, true);
    tick();
    EXPECT_EQ(console->get_input(), "a");
    EXPECT_TRUE(console->get_history().empty());
    // Three frames after 'a' the timer has run out.
    push_key(SDLK_c, false);
    push_key(SDLK_d, true);
    tick();
    EXPECT_EQ(console->get_input(), "ad");
}

TEST_F(ConsoleTest, TypedCharactersStopAtEightyBytes)
{
    open();
    struct LimitCase
    {
        size_t length;
        size_t expected;
    };
    // Below the limit everything typed in the frame is appended, so the input may pass 80 bytes.
    const LimitCase CASES[] = {{79, 81}, {80, 80}, {85, 85}};
    for (const LimitCase& c : CASES)
    {
        SCOPED_TRACE(c.length);
        console->set_input(std::string(c.length, 'x'));
        push_key(SDLK_b, true);
        push_key(SDLK_c, true);
        tick(50.0f);
        push_key(SDLK_b, false);
        push_key(SDLK_c, false);
        tick(50.0f);
        EXPECT_EQ(console->get_input().size(), c.expected);
    }
}

TEST_F(ConsoleTest, BackspaceRepeatsWhileHeldAtAnyFrameTime)
{
    open();
    // 10 ms frames divide the 70 ms delay exactly, so the timer lands on 0, not below it.
    console->set_input("abcdefghij");
    push_key(SDLK_BACKSPACE, true);
    for (int frame = 0; frame < 40; ++frame)
        tick(10.0f);
    push_key(SDLK_BACKSPACE, false);
    tick(10.0f);
    // One byte at once, then one every 80 ms (the 70 ms delay, met on a frame the key timer lets through).
    EXPECT_EQ(console->get_input(), "abcde");

    // Backspace on an empty input is harmless.
    console->set_input("");
    tap(SDLK_BACKSPACE);
    EXPECT_EQ(console->get_input(), "");
}

TEST_F(ConsoleTest, TabCompletesCommandNames)
{
    open();
    struct TabCase
    {
        const char* input;
        const char* completed;
    };
    const TabCase CASES[] = {
        {"s", "screen"},      // "screen" sorts before "sound"
        {"so", "sound"},      // only one name starts so
        {"", "anim"},         // an empty input completes to the first name
        {"x", "x"},           // nothing matches
        {"helpme", "helpme"}, // longer than every name
    };
    for (const TabCase& c : CASES)
    {
        SCOPED_TRACE(c.input);
        console->set_input(c.input);
        tap(SDLK_TAB);
        EXPECT_EQ(console->get_input(), c.completed);
    }

    // The walk goes on from the completed name: a later name extending it wins.
    console->register_command("screenshot", "", ovConsole::CommandCallback());
    console->set_input("s");
    tap(SDLK_TAB);
    EXPECT_EQ(console->get_input(), "screenshot");

    // With no commands at all, Tab leaves the input alone.
    for (const char* name : {"anim", "clear", "help", "resources", "screen", "screenshot", "sound"})
        console->unregister_command(name);
    console->set_input("");
    tap(SDLK_TAB);
    EXPECT_EQ(console->get_input(), "");
}

TEST_F(ConsoleTest, HistoryWalksWithUpAndDownAndRestartsAfterFiftyLines)
{
    open();
    // Up and Down on an empty history change nothing.
    tap(SDLK_UP);
    tap(SDLK_DOWN);
    EXPECT_EQ(console->get_input(), "");

    console->execute("one");
    console->execute("two");
    console->execute("three");
    struct WalkStep
    {
        SDL_Keycode key;
        const char* input;
    };
    const WalkStep STEPS[] = {{SDLK_UP, "three"}, {SDLK_UP, "two"},     {SDLK_UP, "one"},    {SDLK_UP, "one"},
                              {SDLK_DOWN, "two"}, {SDLK_DOWN, "three"}, {SDLK_DOWN, "three"}};
    for (const WalkStep& step : STEPS)
    {
        tap(step.key);
        EXPECT_EQ(console->get_input(), step.input);
    }

    for (int i = 4; i <= 50; ++i)
        console->execute("line " + std::to_string(i));
    ASSERT_EQ(console->get_history().size(), 50u);
    console->execute("line 51");
    EXPECT_EQ(console->get_history(), std::vector<std::string>{"line 51"});
    console->set_input("");
    tap(SDLK_UP);
    EXPECT_EQ(console->get_input(), "line 51");
    console->set_input("");
    tap(SDLK_UP);
    EXPECT_EQ(console->get_input(), "line 51");
}

TEST_F(ConsoleTest, PageKeysScrollAndMinusPlusResizeThePanel)
{
    open();
    for (int i = 0; i < 40; ++i)
        console->write(LogLevel_Info, "line " + std::to_string(i));
    const int count = static_cast<int>(console->get_lines().size());
    ASSERT_EQ(console->get_end_visible(), count);
    ASSERT_EQ(console->get_first_visible(), count - 15);

    // Page Up scrolls one line per frame while held.
    push_key(SDLK_PAGEUP, true);
    for (int frame = 0; frame < 3; ++frame)
        tick();
    push_key(SDLK_PAGEUP, false);
    tick();
    EXPECT_EQ(console->get_first_visible(), count - 18);
    EXPECT_EQ(console->get_end_visible(), count - 3);

    // Page Down never leaves fewer than a panel of lines in view.
    push_key(SDLK_PAGEDOWN, true);
    for (int frame = 0; frame < 10; ++frame)
        tick();
    push_key(SDLK_PAGEDOWN, false);
    tick();
    EXPECT_EQ(console->get_first_visible(), count - 15);
    EXPECT_EQ(console->get_end_visible(), count);

    // Minus shrinks the panel down to 10 lines, plus grows it up to 30; each relays it and scrolls to the end.
    for (int i = 0; i < 8; ++i)
        tap(SDLK_MINUS);
    EXPECT_EQ(console->get_visible_count(), 10);
    EXPECT_EQ(console->get_background_size().y, 13 * LINE_HEIGHT);
    EXPECT_EQ(console->get_first_visible(), count - 10);
    for (int i = 0; i < 25; ++i)
        tap(SDLK_PLUS);
    EXPECT_EQ(console->get_visible_count(), 30);
    EXPECT_EQ(console->get_background_size().y, 33 * LINE_HEIGHT);
    EXPECT_EQ(console->get_input_position().y, 31 * LINE_HEIGHT);
    EXPECT_EQ(console->get_first_visible(), count - 30);
}

TEST_F(ConsoleTest, ScrollingAFewLinesKeepsTheRangeInsideTheList)
{
    // Three lines and a 15-line panel: nothing to scroll, and Page Up and Page Down keep the whole list in view.
    console->write(LogLevel_Info, "third");
    console->scroll_down();
    EXPECT_EQ(console->get_first_visible(), 0);
    EXPECT_EQ(console->get_end_visible(), 3);
    console->execute("clear");
    console->scroll_down();
    EXPECT_EQ(console->get_first_visible(), 0);
    EXPECT_EQ(console->get_end_visible(), 0);
}

TEST_F(ConsoleTest, OutlivesTheResourceManagerAtShutDown)
{
    // The engine frees its resources (the white texture of the background among them) before it releases the
    // console; the console must not touch the texture afterwards. The sanitizer build catches a stale pointer.
    auto early = std::make_unique<ResourceManager>();
    early->set_root_folder(temp.path());
    early->set_loader(ResourceType_Font, load_blank_font);
    console.reset();
    console = std::make_unique<ovConsole>();
    open();
    early.reset();
    console.reset();
}
