/*
 * Drives an application by hand, call by call, to check what it does with its overlays, its
 * screenshot key and its arguments. Overlays and the shutdown hook append to one shared journal,
 * so a test reads the order of calls as a list of strings. Screenshots go to a fake device that
 * keeps the requested paths, while real files on disk decide which names are free.
 */
#include "engine/core/Application_SDL.h"
#include "engine/core/ApplicationDrawableComponent.h"
#include "engine/core/GameHooks.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Null while no fixture is alive. Only the destructor of JournalComponent checks for that, so the
// other writers must run during a test.
std::vector<std::string>* journal = nullptr;

// An overlay that writes what happens to it into the shared journal.
class JournalComponent : public ApplicationDrawableComponent
{
public:
    explicit JournalComponent(const std::string& label) : label(label) {}
    // The application releases what is still listed when the fixture goes away, after the journal has closed.
    ~JournalComponent() override
    {
        if (journal)
            journal->push_back(label + " deleted");
    }

    void initialize() override { journal->push_back(label + " initialize"); }
    void update(float& elapsed_ms) override
    {
        // The cast keeps the entry short: 16 ms reads "update 16", where to_string of the float
        // would give "16.000000".
        journal->push_back(label + " update " + std::to_string(int(elapsed_ms)));
    }
    void draw() override { journal->push_back(label + " draw"); }
    void on_resolution_changed() override { journal->push_back(label + " resolution"); }

    std::string label;
};

void journal_game_shutdown()
{
    journal->push_back("game_shutdown");
}

// A device whose screenshots only record where they would have gone.
class ScreenshotGfx : public RecordingGfx
{
public:
    bool save_screenshot(const std::string& path, int width, int height, const Rectangle<float>* area) override
    {
        EXPECT_EQ(width, -1);
        EXPECT_EQ(height, -1);
        EXPECT_EQ(area, nullptr);
        saved.push_back(path);
        // Only a success leaves a file behind. After a failure the path is listed in saved, but
        // the name is still free for the next attempt.
        if (succeed)
            std::ofstream(path) << "tga";
        return succeed;
    }

    std::vector<std::string> saved;
    bool succeed = true;
};

class ApplicationTest : public TestSupport::PlatformFixture
{
protected:
    ApplicationTest() { journal = &entries; }
    ~ApplicationTest() override
    {
        GameHooks::installed = GameHooks();
        // Runs before the members are destroyed: components released by the application then find
        // no journal and stay silent.
        journal = nullptr;
    }

    // One frame in which F10 goes down (after a frame in which it was up).
    void press_f10()
    {
        // A screenshot needs the key to go from up to down between two updates. Without this first
        // frame a second call would find F10 still held and save nothing.
        Keyboard::instance->keys_up({KeyCode_F10});
        application.update(time);
        Keyboard::instance->keys_down({KeyCode_F10});
        application.update(time);
    }

    std::vector<std::string> entries;
    Input input;
    Application_SDL application{{}};
    GameTime time{TimeSpan(16), TimeSpan(16)};
};
} // namespace

TEST_F(ApplicationTest, ComponentsAreUpdatedDrawnAndToldInListOrder)
{
    JournalComponent* a = new JournalComponent("A");
    JournalComponent* b = new JournalComponent("B");
    JournalComponent* c = new JournalComponent("C");
    application.components = {a, b, c};
    // B stays disabled: it misses the update but is still initialized, drawn and told of the
    // resolution change.
    a->set_enabled(true);
    c->set_enabled(true);

    application.start_components();
    application.update(time);
    application.draw();
    application.on_resolution_changed();

    // Only enabled components are updated; every component is drawn.
    EXPECT_EQ(entries,
              (std::vector<std::string>{"A initialize", "B initialize", "C initialize", "A update 16", "C update 16",
                                        "A draw", "B draw", "C draw", "A resolution", "B resolution", "C resolution"}));
}

TEST_F(ApplicationTest, ShutdownReleasesTheComponentsBeforeTheGameHook)
{
    GameHooks::installed.game_shutdown = &journal_game_shutdown;
    JournalComponent* a = new JournalComponent("A");
    JournalComponent* b = new JournalComponent("B");
    application.components = {a, b};
    // Removal hands b back to the caller without deleting it, hence no "B deleted" in the journal
    // and the delete after the comparison.
    application.remove_component(b);
    application.remove_component(b); // not listed any more: nothing happens

    application.shutdown();

    EXPECT_TRUE(application.components.empty());
    EXPECT_EQ(entries, (std::vector<std::string>{"A deleted", "game_shutdown"}));
    delete b;
}

TEST_F(ApplicationTest, F10SavesTheNextFreeScreenshot)
{
    ScreenshotGfx gfx;
    application.screenshots_folder = temp / "shots";
    std::filesystem::create_directories(application.screenshots_folder);
    for (int n = 0; n < 3; ++n)
        std::ofstream(application.screenshots_folder + "/screenshots" + std::to_string(n) + ".tga") << "old";

    press_f10();
    application.update(time); // still held: no second screenshot

    // Names 0 to 2 are taken, so 3 is the first free one.
    const std::string expected = application.screenshots_folder + "/screenshots3.tga";
    EXPECT_EQ(gfx.saved, (std::vector<std::string>{expected}));
    EXPECT_TRUE(logger.has("2:Saved snapshot at " + expected));
}

TEST_F(ApplicationTest, AFolderWithEveryNameTakenSavesNothingAndSaysSoOnce)
{
    ScreenshotGfx gfx;
    application.screenshots_folder = temp / "full";
    std::filesystem::create_directories(application.screenshots_folder);
    // Empty files are enough, since existing makes a name taken. The expected message spells out
    // the last index, 9999, and must change along with MAX_SCREENSHOT_NAMES.
    for (int n = 0; n < Application::MAX_SCREENSHOT_NAMES; ++n)
        std::ofstream(application.screenshots_folder + "/screenshots" + std::to_string(n) + ".tga");

    // The whole log is compared below, so earlier lines must go; the message may then appear only
    // once over both frames.
    logger.lines.clear();
    press_f10();

    EXPECT_TRUE(gfx.saved.empty());
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"1:No snapshot saved: " + application.screenshots_folder +
                                                      "/screenshots0.tga to screenshots9999.tga all exist"}));
}

TEST_F(ApplicationTest, AFailedScreenshotIsRetriedUnderTheSameName)
{
    ScreenshotGfx gfx;
    gfx.succeed = false;
    // The folder does not exist yet: the first F10 creates it.
    application.screenshots_folder = temp / "new/shots";

    press_f10();
    press_f10();

    EXPECT_TRUE(std::filesystem::is_directory(application.screenshots_folder));
    const std::string expected = application.screenshots_folder + "/screenshots0.tga";
    // The failed first attempt wrote no file, so the second search stops at 0 again.
    EXPECT_EQ(gfx.saved, (std::vector<std::string>{expected, expected}));
    EXPECT_FALSE(logger.has("2:Saved snapshot at " + expected));
}

TEST_F(ApplicationTest, ArgumentsOutsideTheListAreEmpty)
{
    Application_SDL with_arguments({"-console", "x y"});
    EXPECT_EQ(with_arguments.get_argument(1), "x y");
    // Indices start at 0, so with two arguments 2 is the first one past the end.
    EXPECT_EQ(with_arguments.get_argument(2), "");
    EXPECT_EQ(with_arguments.get_argument(-1), "");
}
