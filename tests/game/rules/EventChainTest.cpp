#include "game/rules/EventChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Writes down every stage and end it is told of, by action name.
struct ChainJournal
{
    std::vector<std::string> lines;

    void first_stage(int stage) { lines.push_back("first:" + std::to_string(stage)); }
    void first_end() { lines.push_back("first:end"); }
    void second_stage(int stage) { lines.push_back("second:" + std::to_string(stage)); }
    void second_end() { lines.push_back("second:end"); }
};

using Stage = cb::Callback1<void, int>;
using End = cb::Callback0<void>;

TEST(EventChainTest, StagesRunInOrderThenTheEndOnceEvenWhenAdvancedAgain)
{
    EventChain chain;
    ChainJournal journal;
    End advance =
        chain.add_event(2, Stage(&journal, &ChainJournal::first_stage), End(&journal, &ChainJournal::first_end));
    EXPECT_TRUE(journal.lines.empty()) << "nothing starts before the event is started";

    chain.start_pending();
    advance();
    advance();
    advance(); // a driver reporting its end twice must not end the action twice
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:1", "first:2", "first:end"}));
    EXPECT_EQ(chain.pending, nullptr);
}

TEST(EventChainTest, AddingWhileAnotherIsPendingStartsTheOlderOneFirst)
{
    EventChain chain;
    ChainJournal journal;
    chain.add_event(2, Stage(&journal, &ChainJournal::first_stage), End(&journal, &ChainJournal::first_end));
    End second =
        chain.add_event(1, Stage(&journal, &ChainJournal::second_stage), End(&journal, &ChainJournal::second_end));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:1"}));

    chain.start_pending();
    second();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"first:1", "second:1", "second:end"}));
}

TEST(EventChainTest, SilentEventsAreRecycledAndOnlyAFifthBusyEventIsAllocated)
{
    EventChain chain;
    ASSERT_EQ(chain.event_pool.size(), 4u);

    End silent = chain.add_event(1, Stage(), End());
    chain.start_pending();
    silent(); // runs its one stage and end without callbacks
    EventChain::Event* finished = chain.events.front();
    EXPECT_TRUE(finished->done);

    chain.add_event(3, Stage(), End());
    EXPECT_EQ(chain.events.size(), 1u) << "the finished event is recycled by the next addition";
    EXPECT_EQ(chain.events.front(), finished) << "and reused from the pool";
    EXPECT_EQ(chain.event_pool.size(), 3u);

    // Four running events empty the pool; the fifth is the first new allocation.
    for (int i = 0; i < 3; ++i)
        chain.add_event(3, Stage(), End());
    EXPECT_TRUE(chain.event_pool.empty());
    EXPECT_EQ(chain.events.size(), 4u);
    chain.add_event(3, Stage(), End());
    EXPECT_EQ(chain.events.size(), 5u);
    EXPECT_TRUE(chain.event_pool.empty());
}

// An end that queues the next action (an attack that chains into another) must leave the running event intact.
struct Chainer
{
    EventChain* chain = nullptr;
    std::vector<std::string> lines;
    End next;

    void end_first()
    {
        lines.push_back("first:end");
        next = chain->add_event(1, Stage(this, &Chainer::stage_second), End(this, &Chainer::end_second));
        chain->start_pending();
    }
    void stage_second(int stage) { lines.push_back("second:" + std::to_string(stage)); }
    void end_second() { lines.push_back("second:end"); }
};

TEST(EventChainTest, AnEndMayQueueTheNextAction)
{
    EventChain chain;
    Chainer chainer;
    chainer.chain = &chain;
    End first = chain.add_event(0, Stage(), End(&chainer, &Chainer::end_first));
    chain.start_pending();
    EXPECT_EQ(chainer.lines, (std::vector<std::string>{"first:end", "second:1"}));
    EXPECT_EQ(chain.events.size(), 2u) << "the event whose end was running must not be reused for the next one";
    chainer.next();
    first(); // the first action is over; late calls do nothing
    EXPECT_EQ(chainer.lines, (std::vector<std::string>{"first:end", "second:1", "second:end"}));
}
} // namespace
