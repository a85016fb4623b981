/*
 * Drives Reference's release, deletion and listener calls with small subclasses that write down
 * what happens to them. A Watcher registers itself with another object and adds one journal line
 * for each unlink it gets, while Counted raises a flag when it is destroyed. The tests then
 * compare the journal, the flag and the watched pointer after release, delete or both. Objects
 * that get released or deleted live on the heap, while the journal and flags are locals that
 * outlive them.
 */
#include "engine/core/Reference.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Keeps a pointer to a watched object and records who told it they went away.
class Watcher : public Reference
{
public:
    explicit Watcher(std::vector<std::string>* journal_value, const std::string& name_value) : journal(journal_value)
    {
        name = name_value;
    }
    void watch(Reference* other)
    {
        watched = other;
        other->add_listener(this);
    }
    // The pointer is cleared before the hook runs, so a hook sees the watcher already detached.
    // The base call comes last and still gets the same object.
    void unlink(Reference* other) override
    {
        journal->push_back(name + " told by " + other->name);
        // News from some other object leaves the watched pointer as it is.
        if (other == watched)
            watched = nullptr;
        if (on_unlink)
            on_unlink(other);
        Reference::unlink(other);
    }

    std::vector<std::string>* journal;
    Reference* watched = nullptr;
    std::function<void(Reference*)> on_unlink;
};

class Counted : public Reference
{
public:
    explicit Counted(bool* deleted_value) : deleted(deleted_value) { name = "counted"; }
    // Writes through the pointer while dying, so the flag must outlive the object.
    ~Counted() override { *deleted = true; }
    bool* deleted;
};

using Journal = std::vector<std::string>;
}

TEST(Reference, ListenerAddedTwiceIsToldOnce)
{
    Journal journal;
    Watcher watcher(&journal, "w");
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    watcher.watch(object);
    object->add_listener(&watcher);
    EXPECT_EQ(object->get_listeners().size(), 1u);
    // With auto_delete left alone, release also deletes, so the object must not be touched after
    // this line.
    object->release();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(journal, Journal({"w told by counted"}));
    EXPECT_EQ(watcher.watched, nullptr);
}

TEST(Reference, ReleaseWithoutAutoDeleteTellsOnceAndKeepsTheObject)
{
    Journal journal;
    Watcher first(&journal, "a");
    Watcher second(&journal, "b");
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    object->auto_delete = false;
    first.watch(object);
    second.watch(object);
    object->release();
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(object->released);
    EXPECT_EQ(journal, Journal({"a told by counted", "b told by counted"}));   // in the order added
    // Emptied so that a second telling, caused by the delete, would show up below.
    journal.clear();
    delete object;
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(journal.empty());
}

TEST(Reference, ListenerAddedAfterAReleaseIsToldOnDelete)
{
    Journal journal;
    Watcher late(&journal, "late");
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    object->auto_delete = false;
    object->release();
    // Joins after the release has already told its listeners, so only the destructor can reach it.
    late.watch(object);
    delete object;
    EXPECT_EQ(journal, Journal({"late told by counted"}));
    EXPECT_EQ(late.watched, nullptr);
}

TEST(Reference, DeleteWithoutReleaseTellsListeners)
{
    Journal journal;
    Watcher watcher(&journal, "w");
    bool deleted = false;
    Counted* object = new Counted(&deleted);
    watcher.watch(object);
    delete object;
    EXPECT_EQ(journal, Journal({"w told by counted"}));
    EXPECT_EQ(watcher.watched, nullptr);
}

TEST(Reference, ListenersMayChangeTheNotifierWhileBeingTold)
{
    Journal journal;
    Watcher first(&journal, "a");
    Watcher second(&journal, "b");
    Watcher third(&journal, "c");
    Watcher late(&journal, "late");
    Reference* notifier = new Reference();
    notifier->name = "n";
    first.watch(notifier);
    second.watch(notifier);
    third.watch(notifier);
    // "a" unregisters itself from the notifier, as two-way registrations do, and "b"
    // registers a newcomer that must not be left holding a pointer to a dead object.
    first.on_unlink = [&](Reference* other) { other->unlink(&first); };
    second.on_unlink = [&](Reference* other) { late.watch(other); };
    notifier->release();
    // "a" leaving in mid-round must not make "b" or "c" miss their turn, and "late", added while
    // "b" is told, comes after those already waiting.
    EXPECT_EQ(journal, Journal({"a told by n", "b told by n", "c told by n", "late told by n"}));
    EXPECT_EQ(late.watched, nullptr);
}
