/*
 * Checks that a callback calls the right function on the right object, keeps its target when its
 * source changes, does nothing when empty, and can be compared and ordered. The handlers leave a
 * trace in the owner's fields or in a global counter, so a test sees which one ran and with what
 * value. The ordering test ends with a std::set, which relies on that order to spot duplicates.
 */
#include "engine/core/Callback.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Comes first among Owner's bases and has data of its own, so Listener does not start at Owner's
// address.
struct Padding
{
    virtual ~Padding() = default;
    long long filler = 0;
};

// Declares the handler on a second base, so binding through the derived object needs a this-adjustment.
struct Listener
{
    virtual ~Listener() = default;
    // Adding a field of the object makes a wrong this show up: with offset 100, the value 5
    // arrives as 105.
    void on_value(int value) { received.push_back(value + offset); }
    void on_other(int value) { received.push_back(-value); }
    std::vector<int> received;
    int offset = 0;
};

struct Owner : Padding, Listener
{
    void on_pair(bool flag, const std::string& text) { last = (flag ? "yes:" : "no:") + text; }
    void on_names(std::vector<std::string>& names) { names.push_back("added"); }
    int answer() { return 42; }
    std::string last;
};

// Keeps its count from one test to the next, so a test sets it to 0 before counting.
int free_calls = 0;
void count_call() { ++free_calls; }
void other_call() {}
}

TEST(Callback, CallsTheBoundMemberThroughASecondBase)
{
    Owner owner;
    owner.offset = 100;
    cb::Callback1<void, int> callback(&owner, &Listener::on_value);
    callback(5);
    EXPECT_EQ(owner.received, std::vector<int>({105}));
    // The target is the address after the adjustment, that of the Listener part and not that of
    // the Owner.
    EXPECT_EQ(callback.target(), static_cast<void*>(static_cast<Listener*>(&owner)));

    cb::Callback2<void, bool, const std::string&> pair(&owner, &Owner::on_pair);
    pair(true, "door");
    EXPECT_EQ(owner.last, "yes:door");

    // The reference has to pass through uncopied, or the added name would never reach the caller's
    // list.
    cb::Callback1<void, std::vector<std::string>&> names(&owner, &Owner::on_names);
    std::vector<std::string> list;
    names(list);
    EXPECT_EQ(list, std::vector<std::string>({"added"}));

    cb::Callback0<int> answer(&owner, &Owner::answer);
    EXPECT_EQ(answer(), 42);
}

TEST(Callback, CopiesCarryTheirOwnTarget)
{
    Owner owner;
    cb::Callback1<void, int> original(&owner, &Listener::on_value);
    cb::Callback1<void, int> copy(original);
    original = cb::Callback1<void, int>(&owner, &Listener::on_other);  // rebinding the original leaves the copy
    copy(3);
    original(4);
    EXPECT_EQ(owner.received, std::vector<int>({3, -4}));

    cb::Callback1<void, int> assigned;
    assigned = copy;
    copy.clear();
    assigned(7);
    EXPECT_EQ(owner.received.back(), 7);
    EXPECT_TRUE(assigned.equals(cb::Callback1<void, int>(&owner, &Listener::on_value)));
}

TEST(Callback, EmptyAndFreeCallbacks)
{
    cb::Callback0<void> empty;
    EXPECT_TRUE(empty.is_empty());
    empty();                                // nothing bound: nothing happens
    // With nothing to call, a callback that returns an int gives 0.
    EXPECT_EQ(cb::Callback0<int>()(), 0);

    free_calls = 0;
    cb::Callback0<void> free_callback(&count_call);
    cb::Callback0<void> copy = free_callback;
    copy();
    free_callback();
    EXPECT_EQ(free_calls, 2);
    EXPECT_EQ(free_callback.target(), nullptr);
}

TEST(Callback, EqualsComparesObjectAndFunction)
{
    Owner first;
    Owner second;
    using IntCallback = cb::Callback1<void, int>;
    // Both sides are built separately, so equality has to rest on what they hold, not on being the
    // same wrapper.
    EXPECT_TRUE(IntCallback(&first, &Listener::on_value).equals(IntCallback(&first, &Listener::on_value)));
    EXPECT_FALSE(IntCallback(&first, &Listener::on_value).equals(IntCallback(&second, &Listener::on_value)));
    EXPECT_FALSE(IntCallback(&first, &Listener::on_value).equals(IntCallback(&first, &Listener::on_other)));
    EXPECT_FALSE(IntCallback(&first, &Listener::on_value).equals(IntCallback()));
    EXPECT_TRUE(IntCallback().equals(IntCallback()));

    using Free = cb::Callback0<void>;
    EXPECT_TRUE(Free(&count_call).equals(Free(&count_call)));
    EXPECT_FALSE(Free(&count_call).equals(Free(&other_call)));
    // Against an absent target a free function is never equal and always less.
    const Free bound(&count_call);
    EXPECT_FALSE(bound.get_base()->equals(nullptr));
    EXPECT_TRUE(bound.get_base()->less(nullptr));
}

TEST(Callback, LessIsAStrictOrderOverMixedTargets)
{
    Owner first;
    Owner second;
    using IntCallback = cb::Callback1<void, int>;
    // Two objects times two members, then a free function (a lambda without captures converts to
    // one) and an empty callback. The checks below pick entries by index, so the order matters.
    const IntCallback callbacks[] = {
        IntCallback(&first, &Listener::on_value), IntCallback(&first, &Listener::on_other),
        IntCallback(&second, &Listener::on_value), IntCallback(&second, &Listener::on_other),
        IntCallback([](int) {}), IntCallback(),
    };
    const std::size_t count = sizeof(callbacks) / sizeof(callbacks[0]);
    for (std::size_t i = 0; i < count; ++i)
    {
        EXPECT_FALSE(callbacks[i].less(callbacks[i])) << i;
        for (std::size_t j = 0; j < count; ++j)
        {
            if (i == j)
                continue;
            // Distinct callbacks are ordered one way exactly.
            EXPECT_NE(callbacks[i].less(callbacks[j]), callbacks[j].less(callbacks[i])) << i << " " << j;
        }
    }
    // The object decides before the member.
    const bool first_lower = &first < &second;
    // Entries 1 and 2 differ in both object and member, so the result must follow the objects'
    // addresses, whose order is not fixed.
    EXPECT_EQ(callbacks[1].less(callbacks[2]), first_lower);
    // Free functions sort before bound methods, empty callbacks last.
    EXPECT_TRUE(callbacks[4].less(callbacks[0]));
    EXPECT_TRUE(callbacks[0].less(callbacks[5]));

    std::set<IntCallback> unique(std::begin(callbacks), std::end(callbacks));
    // A set rejects an element when neither it nor a stored one is less than the other, so this
    // equal callback leaves the size at 6.
    unique.insert(IntCallback(&first, &Listener::on_value));
    EXPECT_EQ(unique.size(), count);
}
