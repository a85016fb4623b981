/*
 * Checks how the touch manager gathers touches between updates, reports them to listeners and
 * recycles them. The touch_ calls change the touches at once, while listeners hear of them in the
 * next update(), which goes through began, ended and moved in that order. TouchRecorder writes
 * each call down as a letter and a count, so one string shows both order and grouping.
 */
#include "engine/input/TouchManager.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// One letter per call, b began, e ended, m moved, followed by the number of touches handed over.
struct TouchRecorder : TouchListener
{
    void on_touches_began(std::vector<Touch*>& touches) override { record('b', touches); }
    void on_touches_ended(std::vector<Touch*>& touches) override { record('e', touches); }
    void on_touches_moved(std::vector<Touch*>& touches) override { record('m', touches); }
    void record(char c, std::vector<Touch*>& touches)
    {
        calls += c;
        calls += std::to_string(touches.size());
        if (action)
        {
            // Cleared before it runs, because one update can make up to three calls and the action
            // must run only in the first.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    std::string take()
    {
        std::string result = calls;
        calls.clear();
        return result;
    }
    std::string calls;
    std::function<void()> action;
};
} // namespace

TEST(TouchManager, ReportsBeganEndedMovedAndReusesTouches)
{
    TouchManager touches;
    TouchRecorder recorder;
    touches.add_listener(&recorder);

    touches.update();
    EXPECT_EQ(recorder.take(), ""); // nothing happened, nobody is told

    Touch* first = touches.touch_began(10.0f, 20.0f);
    touches.touch_began(30.0f, 40.0f);
    touches.touch_moved(first, 11.0f, 21.0f);
    touches.update();
    // Both new touches arrive in a single began call, and the one that also moved is listed again
    // under moved.
    EXPECT_EQ(recorder.take(), "b2m1");
    EXPECT_EQ(first->get_position().x, 11.0f);

    touches.touch_ended(first);
    touches.update();
    EXPECT_EQ(recorder.take(), "e1");
    EXPECT_EQ(touches.get_active_touches().size(), 1u);
    EXPECT_EQ(touches.get_pool_size(), 1u);

    // The ended touch comes back from the pool; moving a pooled touch is ignored.
    touches.touch_moved(first, 0.0f, 0.0f);
    Touch* reused = touches.touch_began(5.0f, 5.0f);
    EXPECT_EQ(reused, first);
    touches.update();
    // No "m1" here, which shows that the move made while the touch was pooled left nothing behind.
    EXPECT_EQ(recorder.take(), "b1");

    touches.reset();
    EXPECT_TRUE(touches.get_active_touches().empty());
    // Reset returns both active touches to the pool, and the update after it reports no end for
    // them.
    EXPECT_EQ(touches.get_pool_size(), 2u);
    touches.update();
    EXPECT_EQ(recorder.take(), "");
}

TEST(TouchManager, ListenerRemovedInItsOwnCallbackIsNotCalledAgainAndIsCompacted)
{
    TouchManager touches;
    TouchRecorder leaver;
    TouchRecorder stayer;
    TouchRecorder newcomer;
    touches.add_listener(&leaver);
    touches.add_listener(&stayer);
    leaver.action = [&]
    {
        touches.remove_listener(&leaver);
        touches.add_listener(&newcomer);
    };

    // One touch begins, moves and ends before the update, so all three walks have something to
    // report.
    Touch* touch = touches.touch_began(1.0f, 1.0f);
    touches.touch_moved(touch, 2.0f, 2.0f);
    touches.touch_ended(touch);
    touches.update();
    EXPECT_EQ(leaver.take(), "b1"); // not told of the end or the move
    EXPECT_EQ(stayer.take(), "b1e1m1");
    EXPECT_EQ(newcomer.take(), "e1m1"); // merged after the began walk
    EXPECT_EQ(touches.get_listeners(), std::vector<TouchListener*>({&stayer, &newcomer}));
}
