/*
 * Follows speech balloons from the pool to an owner and back. Showing a balloon links it and its
 * owner both ways; expiry, a new owner or the owner's end undoes the links. A finished balloon
 * joins the back of the pool's free list, or is released when the pool has gone. A balloon in use
 * does not belong to the pool, so tests that end with one still out delete it themselves.
 */
#include "game/gui/DialogBalloon.h"
#include "engine/graphics/Font.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
using DialogBalloonTest = GuiInputFixture;

// A speaker that records which balloons told it they were going away.
class Speaker : public Orvane::Reference
{
public:
    explicit Speaker(std::vector<std::string>* events, std::string label) : events(events), label(std::move(label)) {}
    void unlink(Orvane::Reference* other) override
    {
        // A speaker without a list keeps no record.
        if (events != nullptr)
            events->push_back(label + " told");
        // The record is only an addition: the base class still has to drop the link.
        Orvane::Reference::unlink(other);
    }
    std::vector<std::string>* events;
    std::string label;
};

// Looks in one direction only, by address; the tests ask twice, with the arguments swapped, to see
// both halves of a link.
bool listens(const Orvane::Reference& object, const Orvane::Reference* listener)
{
    for (const Orvane::Reference* r : object.get_listeners())
        if (r == listener)
            return true;
    return false;
}

TEST_F(DialogBalloonTest, BoxFitsTheWordsWithinItsLimits)
{
    DialogSystem pool;
    DialogBalloon* balloon = pool.get_balloon();
    Speaker owner(nullptr, "");
    float duration = 2000.0f;
    balloon->show("Hi", &owner, duration, 0.5f);
    EXPECT_EQ(balloon->get_width(), 50.0f);
    EXPECT_EQ(balloon->get_height(), 10.0f);
    EXPECT_EQ(balloon->color, Orvane::Color(203, 203, 203, 204));

    std::string speech;
    // 30 times 4 characters make 120, far too many for one line, so the words must wrap.
    for (int i = 0; i < 30; ++i)
        speech += "grr ";
    balloon->show(speech, &owner, duration, 1.0f);
    // The width stops at its limit and the height grows instead.
    EXPECT_LE(balloon->get_width(), 153.0f);
    EXPECT_GT(balloon->get_height(), 20.0f);
    // The words start at the top of the box.
    balloon->position = Vector2<float>(100, 100);
    // Drawing puts the words in place for the balloon's current position, so their bounds are read
    // only afterwards.
    balloon->draw();
    EXPECT_NEAR(balloon->get_text()->get_bounds().y, balloon->get_bounds().y, 0.01f);
    EXPECT_LT(balloon->get_text()->depth, balloon->depth);
    owner.events = nullptr;
    // Still on show and so not in the free list: the test has to delete it, while its owner is
    // alive.
    delete balloon;
}

TEST_F(DialogBalloonTest, ShowingAgainTellsTheOldOwnerBeforeLinkingTheNewOne)
{
    std::vector<std::string> events;
    Speaker first(&events, "first"), second(&events, "second");
    DialogSystem pool;
    DialogBalloon* balloon = pool.get_balloon();
    float duration = 2000.0f;
    balloon->show("one", &first, duration, 0.5f);
    EXPECT_TRUE(listens(first, balloon));
    EXPECT_TRUE(listens(*balloon, &first));
    balloon->show("two", &second, duration, 0.5f);
    // The old owner is told once, and the new one hears nothing on being linked.
    EXPECT_EQ(events, std::vector<std::string>{"first told"});
    EXPECT_FALSE(listens(first, balloon));
    EXPECT_FALSE(listens(*balloon, &first));
    EXPECT_TRUE(listens(second, balloon));
    EXPECT_EQ(balloon->get_owner(), &second);

    // The step equals the duration: a balloon expires when its time is used up, not only when it
    // is exceeded.
    float step = 2000.0f;
    balloon->update(step); // expires: the owner is told and the balloon waits in the pool
    EXPECT_EQ(events.back(), "second told");
    EXPECT_FALSE(listens(second, balloon));
    EXPECT_EQ(pool.get_free(), std::vector<DialogBalloon*>{balloon});
}

TEST_F(DialogBalloonTest, ExpiredBalloonsJoinTheBackAndAreTakenFromTheFront)
{
    DialogSystem pool;
    std::vector<std::string> events;
    Speaker owner(&events, "owner");
    DialogBalloon* a = pool.get_balloon();
    DialogBalloon* b = pool.get_balloon();
    ASSERT_NE(a, b);
    float duration = 1000.0f;
    a->show("a", &owner, duration, 0.5f);
    duration = 500.0f;
    b->show("b", &owner, duration, 0.5f);
    // After 600, a has 400 of its 1000 left, while b is past its 500. The second step brings a to
    // 1200, so b goes back first and a behind it.
    float step = 600.0f;
    a->update(step);
    EXPECT_TRUE(pool.get_free().empty());
    b->update(step);
    a->update(step);
    EXPECT_EQ(pool.get_free(), (std::vector<DialogBalloon*>{b, a}));
    EXPECT_FALSE(b->is_enabled());
    EXPECT_EQ(pool.get_balloon(), b);
    EXPECT_EQ(pool.get_free(), std::vector<DialogBalloon*>{a});
    // Taken out again just above, so it is the test's to delete; a is left to the pool.
    delete b;
}

TEST_F(DialogBalloonTest, ABalloonWhoseOwnerGoesFirstIsNotLost)
{
    // Back into the pool when there is one (the pool deletes it; LeakSanitizer checks) ...
    {
        DialogSystem pool;
        DialogBalloon* balloon = pool.get_balloon();
        auto owner = std::make_unique<Speaker>(nullptr, "");
        float duration = 2000.0f;
        balloon->show("bye", owner.get(), duration, 0.5f);
        owner.reset();
        EXPECT_EQ(balloon->get_owner(), nullptr);
        EXPECT_FALSE(balloon->is_enabled());
        EXPECT_EQ(pool.get_free(), std::vector<DialogBalloon*>{balloon});
    }
    // ... released when the pool has already gone, as is one that expires after the pool.
    DialogBalloon* orphan = nullptr;
    // Both are taken while the pool exists and shown only after it has gone.
    DialogBalloon* late = nullptr;
    {
        DialogSystem pool;
        orphan = pool.get_balloon();
        late = pool.get_balloon();
    }
    EXPECT_EQ(DialogSystem::instance, nullptr);
    auto owner = std::make_unique<Speaker>(nullptr, "");
    float duration = 100.0f;
    orphan->show("x", owner.get(), duration, 0.5f);
    // A balloon may be shown without an owner.
    late->show("y", nullptr, duration, 0.5f);
    owner.reset();
    float step = 200.0f;
    // 200 is past the duration of 100: the balloon is released here, and its pointer must not be
    // used again.
    late->update(step);

    // An owner going away is told that its balloon went too (a creature forgets the balloon it would otherwise
    // reach from its destructor), with or without a pool.
    for (const bool with_pool : {true, false})
    {
        std::vector<std::string> events;
        std::unique_ptr<DialogSystem> pool = std::make_unique<DialogSystem>();
        DialogBalloon* balloon = pool->get_balloon();
        // The pool goes between handing out the balloon and its being shown, so the balloon has no
        // pool to return to.
        if (!with_pool)
            pool.reset();
        Speaker speaker(&events, "speaker");
        // The speaker lives on the stack, so release must not delete it.
        speaker.auto_delete = false;
        balloon->show("bye", &speaker, duration, 0.5f);
        speaker.release();
        EXPECT_EQ(events, std::vector<std::string>{"speaker told"}) << "with pool " << with_pool;
    }
}
} // namespace
