#include "engine/core/AnimationManager.h"
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Appends its id to a shared trace whenever it is updated, and runs a one-shot action from inside its update:
// the way screens, effects and animations change the update list while the manager walks it.
struct Recorder : AnimationController
{
    Recorder(const std::string& id, std::string* trace) : id(id), trace(trace) {}

    void update(float& elapsed_ms) override
    {
        seen_elapsed = &elapsed_ms;
        *trace += id;
        if (action)
        {
            // Moved out first: the action may delete this very controller.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }

    std::string id;
    std::string* trace;
    std::function<void()> action;
    float* seen_elapsed = nullptr;
};

// The update list as letters: recorders by id, the four tween pools as P, a pending removal as _.
std::string listed(const std::vector<AnimationController*>& list)
{
    std::string text;
    for (AnimationController* controller : list)
    {
        if (controller == nullptr)
            text += "_";
        else if (auto* recorder = dynamic_cast<Recorder*>(controller))
            text += recorder->id;
        else
            text += "P";
    }
    return text;
}

using Recorders = std::map<std::string, std::unique_ptr<Recorder>>;

class AnimationManagerTest : public testing::Test
{
protected:
    Recorder& make(const std::string& id, bool enabled = true, bool screen_bound = true)
    {
        auto recorder = std::make_unique<Recorder>(id, &trace);
        recorder->screen_bound = screen_bound;
        recorder->set_enabled(enabled);
        Recorder& made = *recorder;
        recorders[id] = std::move(recorder);
        return made;
    }

    // The letters of the controllers updated during one frame.
    std::string frame(float elapsed_ms = 16.0f)
    {
        trace.clear();
        manager.update(elapsed_ms);
        return trace;
    }

    std::string list() const { return listed(manager.get_controllers()); }

    AnimationManager manager;
    std::string trace;
    Recorders recorders;
};
} // namespace

TEST_F(AnimationManagerTest, PoolsComeFirstInOrderAndSurviveScreenSwitches)
{
    const std::vector<AnimationController*>& list = manager.get_controllers();
    ASSERT_EQ(list.size(), 4u);
    const char* names[] = {"AnimBatchLinearMoveTo", "AnimBatchLerpScale", "AnimBatchColorLerp", "AnimBatchRotateTo"};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(names[i]);
        auto* pool = dynamic_cast<Reference*>(list[i]);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->get_name(), names[i]);
        EXPECT_TRUE(list[i]->is_enabled());
        EXPECT_FALSE(list[i]->screen_bound);
    }
    manager.remove_screen_controllers();
    EXPECT_EQ(list.size(), 4u);
}

// Every change a controller can make to the update list from inside its own update. A, B and C are listed and
// enabled, D exists but is disabled; B runs the action during the first frame.
TEST_F(AnimationManagerTest, ChangesMadeDuringTheWalk)
{
    struct WalkCase
    {
        const char* what;
        std::function<void(Recorders&)> action;
        const char* during; // the list right after the action
        const char* first;  // updated in the frame of the action
        const char* after;  // the list once that frame ended
        const char* second; // updated in the next frame
    };
    auto get = [](Recorders& r, const char* id) { return r[id].get(); };
    const WalkCase CASES[] = {
        {"B enables D: D waits for the next frame, after the others",
         [&](Recorders& t) { get(t, "D")->set_enabled(true); }, "PPPPABC", "ABC", "PPPPABCD", "ABCD"},
        {"B disables itself: nulled, C still runs, then compacted",
         [&](Recorders& t) { get(t, "B")->set_enabled(false); }, "PPPPA_C", "ABC", "PPPPAC", "AC"},
        {"B disables C before C is reached: C is skipped", [&](Recorders& t) { get(t, "C")->set_enabled(false); },
         "PPPPAB_", "AB", "PPPPAB", "AB"},
        {"B disables and re-enables itself: listed once, at the end",
         [&](Recorders& t)
         {
             get(t, "B")->set_enabled(false);
             get(t, "B")->set_enabled(true);
         },
         "PPPPA_C", "ABC", "PPPPACB", "ACB"},
        {"B disables and re-enables A: listed once, at the end",
         [&](Recorders& t)
         {
             get(t, "A")->set_enabled(false);
             get(t, "A")->set_enabled(true);
         },
         "PPPP_BC", "ABC", "PPPPBCA", "BCA"},
        {"B enables and disables D again: never listed",
         [&](Recorders& t)
         {
             get(t, "D")->set_enabled(true);
             get(t, "D")->set_enabled(false);
         },
         "PPPPABC", "ABC", "PPPPABC", "ABC"},
        {"B clears C's flag without the manager: C is dropped when reached",
         [&](Recorders& t) { get(t, "C")->enabled = false; }, "PPPPABC", "AB", "PPPPAB", "AB"},
        {"B destroys C: C is skipped and forgotten", [&](Recorders& t) { t.erase("C"); }, "PPPPAB_", "AB", "PPPPAB",
         "AB"},
        {"B destroys itself", [&](Recorders& t) { t.erase("B"); }, "PPPPA_C", "ABC", "PPPPAC", "AC"},
    };
    for (const WalkCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        recorders.clear();
        ASSERT_EQ(list(), "PPPP");
        make("A");
        make("B");
        make("C");
        make("D", false);
        std::string during;
        recorders["B"]->action = [&]
        {
            c.action(recorders);
            during = list();
        };
        EXPECT_EQ(frame(), c.first);
        EXPECT_EQ(during, c.during);
        EXPECT_EQ(list(), c.after);
        EXPECT_EQ(frame(), c.second);
        EXPECT_FALSE(manager.is_updating());
    }
}

TEST_F(AnimationManagerTest, ControllersReceiveTheFrameTimeByReference)
{
    Recorder& a = make("A");
    frame(33.5f);
    ASSERT_EQ(a.seen_elapsed, &manager.elapsed_ms);
    EXPECT_FLOAT_EQ(manager.elapsed_ms, 33.5f);
}

TEST_F(AnimationManagerTest, EnablingTwiceRegistersOnceAndDisablingTwiceRemovesOnce)
{
    Recorder& a = make("A");
    Recorder& b = make("B");
    a.set_enabled(true);
    EXPECT_EQ(list(), "PPPPAB");
    EXPECT_EQ(frame(), "AB");
    a.set_enabled(false);
    a.set_enabled(false);
    EXPECT_EQ(list(), "PPPPB");
    EXPECT_TRUE(b.is_enabled());
}

TEST_F(AnimationManagerTest, WithoutAutoRegisterOnlyTheFlagChanges)
{
    auto owned = std::make_unique<Recorder>("O", &trace);
    owned->auto_register = false;
    owned->set_enabled(true);
    EXPECT_TRUE(owned->is_enabled());
    EXPECT_EQ(list(), "PPPP");
    EXPECT_EQ(frame(), "");
}

TEST_F(AnimationManagerTest, ScreenSwitchKeepsOnlyControllersNotBoundToTheScreen)
{
    // [pools, screen A, sprite animation S (screen-bound), overlay O (not screen-bound)]
    make("A");
    make("S");
    make("O", true, false);
    manager.remove_screen_controllers();
    EXPECT_EQ(list(), "PPPPO");
    // The dropped ones keep their flag: enabling again does not bring them back, only a disable/enable does.
    EXPECT_TRUE(recorders["A"]->is_enabled());
    recorders["A"]->set_enabled(true);
    EXPECT_EQ(list(), "PPPPO");
    recorders["A"]->set_enabled(false);
    recorders["A"]->set_enabled(true);
    EXPECT_EQ(list(), "PPPPOA");
}

TEST_F(AnimationManagerTest, ScreenSwitchFromInsideTheCurrentScreensUpdate)
{
    // The usual case: screen A asks for the next screen N from its own update. Earlier in the same walk E enabled
    // K, which is not screen-bound and so stays registered across the switch.
    make("E").action = [&] { recorders["K"]->set_enabled(true); };
    make("A").action = [&]
    {
        manager.remove_screen_controllers();
        recorders["N"]->set_enabled(true);
    };
    make("S");
    make("O", true, false);
    make("N", false);
    make("K", false, false);
    EXPECT_EQ(frame(), "EAO");
    EXPECT_EQ(list(), "PPPPOKN");
    EXPECT_EQ(frame(), "OKN");
}

TEST_F(AnimationManagerTest, PauseAndResumePutScreenControllersBackAtTheEndInOrder)
{
    make("A");
    make("O", true, false);
    make("B");
    manager.pause_all();
    EXPECT_EQ(list(), "PPPPO");
    EXPECT_EQ(listed(manager.get_paused()), "AB");
    EXPECT_EQ(frame(), "O");
    make("C");
    manager.resume_all();
    EXPECT_EQ(list(), "PPPPOCAB");
    EXPECT_TRUE(manager.get_paused().empty());
    EXPECT_EQ(frame(), "OCAB");
}

TEST_F(AnimationManagerTest, PauseFromInsideAnUpdateCompletesAtTheEndOfTheFrame)
{
    make("A");
    make("O", true, false);
    make("B");
    recorders["A"]->action = [&] { manager.pause_all(); };
    EXPECT_EQ(frame(), "AO");
    EXPECT_EQ(list(), "PPPPO");
    EXPECT_EQ(listed(manager.get_paused()), "AB");

    recorders["O"]->action = [&] { manager.resume_all(); };
    EXPECT_EQ(frame(), "O");
    EXPECT_EQ(list(), "PPPPOAB");
}

TEST_F(AnimationManagerTest, DestroyedWhilePausedNeverComesBack)
{
    make("A");
    make("B");
    make("C");
    manager.pause_all();
    recorders.erase("B");
    manager.resume_all();
    EXPECT_EQ(list(), "PPPPAC");
    EXPECT_EQ(frame(), "AC");

    // The same when the pause is still pending at the end of the walk.
    recorders["A"]->action = [&]
    {
        manager.pause_all();
        recorders.erase("C");
    };
    EXPECT_EQ(frame(), "A");
    EXPECT_EQ(listed(manager.get_paused()), "A");
}

TEST_F(AnimationManagerTest, ScreenSwitchDropsWhatWasPausedOrWaitingToBePaused)
{
    make("A");
    make("B");
    manager.pause_all();
    manager.remove_screen_controllers();
    manager.resume_all();
    EXPECT_EQ(list(), "PPPP");

    make("C");
    recorders["C"]->action = [&]
    {
        manager.pause_all();
        manager.remove_screen_controllers();
    };
    frame();
    EXPECT_TRUE(manager.get_paused().empty());
    manager.resume_all();
    EXPECT_EQ(list(), "PPPP");
}

TEST(AnimationManager, ControllersMayOutliveTheManager)
{
    std::string trace;
    Recorder survivor("A", &trace);
    {
        AnimationManager manager;
        EXPECT_EQ(AnimationManager::instance, &manager);
        survivor.set_enabled(true);
    }
    EXPECT_EQ(AnimationManager::instance, nullptr);
    survivor.set_enabled(false);
    survivor.set_enabled(true);
    EXPECT_TRUE(survivor.is_enabled());
}
