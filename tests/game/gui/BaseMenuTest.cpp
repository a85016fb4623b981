/*
 * Drives menus through sliding, dragging, closing and their close button, and checks how an
 * element reports its moves. The fixture builds a fresh menu on top of the shared input fixture.
 * Time passes only where a test calls animation->update, so a slide can be looked at before,
 * during and after its run. Mouse input is queued with the push calls, taken in by pump_and_frame,
 * and then handed to the menu by calling its mouse handler directly.
 */
#include "game/gui/BaseMenu.h"
#include "game/gui/GuiElement.h"
#include "game/gui/ImageButton.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A 100 x 50 menu at home (200, 150), 640 x 480 back buffer.
class BaseMenuTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        // The base runs first, so the menu is made with the fixture's services already in place.
        GuiInputFixture::SetUp();
        menu = std::make_unique<BaseMenu>(Vector2<float>(100, 50));
        menu->set_home_position(Vector2<float>(200, 150));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the menu goes while everything the base fixture made still exists.
        menu.reset();
        GuiInputFixture::TearDown();
    }
    // Runs the slide to its end in small frames.
    void finish_slide()
    {
        // The limit of 40 frames, 400 in all, keeps a slide that never ends from hanging the test;
        // the checks after the call then fail instead.
        for (int i = 0; i < 40 && menu->is_sliding(); ++i)
            animation->update(10.0f);
    }

    std::unique_ptr<BaseMenu> menu;
};

struct SlideCase
{
    int direction;
    Vector2<float> edge; // start of a slide in, end of a slide out
};

TEST_F(BaseMenuTest, SlidesInFromEachEdgeToHomeAndOutAgain)
{
    // Only the coordinate along the slide leaves home. With W = 100, H = 50, SW = 640 and SH =
    // 480: left is -(100 + 20) = -120, right 640 + 20 = 660, bottom 50 + 480 + 20 = 550, and top
    // -(50 + 480) = -530, without the extra 20.
    const SlideCase cases[] = {
        {Slide_Left, {-120, 150}},       // -(W + 20)
        {Slide_Right, {660, 150}},       // SW + 20
        {Slide_Bottom, {200, 550}},      // H + SH + 20
        {Slide_Top, {200, -530}},        // -(H + SH)
    };
    for (const SlideCase& c : cases)
    {
        SCOPED_TRACE(c.direction);
        // A new menu for each direction, so that no position or slide is carried over from the
        // case before.
        BaseMenu slid(Vector2<float>(100, 50));
        slid.set_home_position(Vector2<float>(200, 150));
        slid.animated = true;
        slid.slide_direction = c.direction;

        // The request itself puts the menu at the edge: the checks below run before any update.
        slid.set_visible(true);
        EXPECT_TRUE(slid.is_visible());
        EXPECT_TRUE(slid.is_sliding());
        EXPECT_EQ(slid.position, c.edge);
        for (int i = 0; i < 40 && slid.is_sliding(); ++i)
            animation->update(10.0f);
        EXPECT_FALSE(slid.is_sliding());
        EXPECT_EQ(slid.position, Vector2<float>(200, 150));

        slid.set_visible(false);
        EXPECT_FALSE(slid.is_visible()); // hidden while it still moves out
        for (int i = 0; i < 40 && slid.is_sliding(); ++i)
            animation->update(10.0f);
        // The menu rests at the edge while its home stays as it was, which gives the next slide in
        // its target.
        EXPECT_EQ(slid.position, c.edge);
        EXPECT_EQ(slid.home_position, Vector2<float>(200, 150));
    }
}

TEST_F(BaseMenuTest, WithoutAnAnimationManagerASlideEndsAtOnce)
{
    // Nothing would move the menu: a slide that waited for updates would leave it sliding for good, and every later
    // request to show or hide it would be dropped.
    animation.reset();
    menu->animated = true;
    menu->slide_direction = Slide_Left;
    menu->set_visible(true);
    EXPECT_TRUE(menu->is_visible());
    EXPECT_FALSE(menu->is_sliding());
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));
    // This is obeyed only because the slide in above has already ended; the third request below
    // proves the same of the slide out.
    menu->set_visible(false);
    EXPECT_FALSE(menu->is_visible());
    EXPECT_FALSE(menu->is_sliding());
    EXPECT_EQ(menu->position, Vector2<float>(-120, 150));
    menu->set_visible(true);
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));
}

TEST_F(BaseMenuTest, ScaleSlideGrowsInPlace)
{
    menu->animated = true;
    menu->slide_direction = Slide_Scale;
    menu->set_visible(true);
    // The scale drops to zero with the request, before the first update, so the full-size menu is
    // not seen for a frame.
    EXPECT_EQ(menu->get_scale(), Vector2<float>(0, 0));
    animation->update(125.0f);
    // Half grown after 125; the tolerance leaves room for how the animation takes its steps.
    EXPECT_NEAR(menu->get_scale().x, 0.5f, 0.05f);
    finish_slide();
    EXPECT_EQ(menu->get_scale(), Vector2<float>(1, 1));
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));
    EXPECT_FALSE(menu->is_sliding());
}

TEST_F(BaseMenuTest, VisibilityRequestsThatDoNotApplyAreIgnored)
{
    // No direction is set here: the slide from x = -120 at the end shows that a menu comes from
    // the left by default.
    menu->animated = true;
    menu->set_visible(true);
    animation->update(100.0f);
    // A hide request while sliding in is dropped: the menu ends shown at home.
    menu->set_visible(false);
    EXPECT_TRUE(menu->is_visible());
    finish_slide();
    EXPECT_TRUE(menu->is_visible());
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));

    // Showing a shown menu neither restarts nor moves it.
    menu->set_visible(true);
    EXPECT_FALSE(menu->is_sliding());
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));

    // Hidden at once in place, then slid in from the edge.
    menu->show(false, false);
    EXPECT_FALSE(menu->is_visible());
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));
    // The first argument asks for the menu to be shown or hidden, the second for a slide or a
    // change at once.
    menu->show(true, true);
    EXPECT_EQ(menu->position, Vector2<float>(-120, 150));
    finish_slide();
    EXPECT_EQ(menu->position, Vector2<float>(200, 150));
}

TEST_F(BaseMenuTest, DraggedMenuMakesItsNewHomeOnTheNextMove)
{
    menu->draggable = true;
    menu->show(true, false);
    // The press goes through the input queue as well as to the handler, so the input state also
    // holds the button down when the drag begins.
    push_motion(210, 160);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    menu->on_mouse_down(Vector2<float>(210, 160));
    ASSERT_TRUE(menu->dragging);
    // The first argument is the distance moved: (200 + 30, 150 + 20) = (230, 170). The position
    // follows at once, but home still holds the old place.
    menu->on_mouse_move(Vector2<float>(30, 20), Vector2<float>(240, 180));
    EXPECT_EQ(menu->position, Vector2<float>(230, 170));
    EXPECT_EQ(menu->home_position, Vector2<float>(200, 150));
    // A move of zero distance is enough to store the place reached as the new home.
    menu->on_mouse_move(Vector2<float>(0, 0), Vector2<float>(240, 180));
    EXPECT_EQ(menu->home_position, Vector2<float>(230, 170));

    // A hidden menu contains nothing and stops dragging on the next move.
    menu->show(false, false);
    EXPECT_FALSE(menu->contains(Vector2<float>(230, 170)));
    menu->on_mouse_move(Vector2<float>(1, 1), Vector2<float>(241, 181));
    EXPECT_FALSE(menu->dragging);
}

TEST_F(BaseMenuTest, CloseTellsEveryListenerAlsoOnesAddedMeanwhileAndWhenHidden)
{
    // The callbacks are plain static functions and cannot reach the test's locals, so what they
    // share is static too.
    static std::vector<std::string> calls;
    static BaseMenu* target;
    // Statics outlive the test, so a repeated run in the same process would otherwise start with
    // old entries.
    calls.clear();
    target = menu.get();
    struct Listeners
    {
        static void second(Orvane::Object2d*) { calls.push_back("second"); }
        static void first(Orvane::Object2d* closed)
        {
            // The entry is added before the size is tested, so the size is 1 on the first call
            // alone and the eight listeners are added once.
            calls.push_back(closed == target ? "first" : "wrong menu");
            // Enough additions to move the vector's storage while it is walked.
            if (calls.size() == 1)
                for (int i = 0; i < 8; ++i)
                    target->add_close_listener(BaseMenu::CloseCallback(&Listeners::second));
        }
    };
    menu->add_close_listener(BaseMenu::CloseCallback(&Listeners::first));
    ASSERT_FALSE(menu->is_visible());
    menu->close();
    // One call of first and eight of second: listeners added during the walk are called in that
    // same walk.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls.front(), "first");
    EXPECT_EQ(calls.back(), "second");
}

TEST_F(BaseMenuTest, OnlyALeftReleaseOverTheCloseButtonCloses)
{
    int closed = 0;
    static int* counter;
    // Aimed afresh on each run, since the pointer is static but the count it refers to lives only
    // as long as this test.
    counter = &closed;
    struct Count
    {
        static void call(Orvane::Object2d*) { ++*counter; }
    };
    menu->add_close_button("menu", "close", "close_over", Vector2<float>(40, -20));
    menu->add_close_listener(BaseMenu::CloseCallback(&Count::call));
    menu->show(true, false);
    // Home plus the button's offset: (200 + 40, 150 - 20) = (240, 130).
    ASSERT_EQ(menu->close_button->position, Vector2<float>(240, 130));
    // Scaled to 2: a 20 x 20 button centred on its position.
    EXPECT_TRUE(menu->close_button->contains(Vector2<float>(249, 139)));

    // A full right click over the button. Press and release each get a frame of their own, so the
    // input state sees two changes, and on_mouse_up is called in the frame of the release.
    push_motion(242, 132);
    push_button(SDL_BUTTON_RIGHT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_RIGHT, false);
    pump_and_frame();
    menu->on_mouse_up(Vector2<float>(242, 132));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(menu->is_visible());

    // The same point and the same steps with the left button, so the button pressed is all that
    // can make the difference.
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    menu->on_mouse_up(Vector2<float>(242, 132));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(menu->is_visible());
}

TEST_F(BaseMenuTest, CloseButtonHighlightsUnderThePointerAndFollowsTheMenu)
{
    menu->add_close_button("menu", "close", "close_over", Vector2<float>(40, -20));
    menu->show(true, false);
    // The pointer is on the button's centre; a move of zero distance still updates the highlight.
    menu->on_mouse_move(Vector2<float>(0, 0), Vector2<float>(240, 130));
    EXPECT_TRUE(menu->close_button->is_highlighted());
    EXPECT_EQ(menu->close_button->get_area_name(), "close_over");
    menu->on_mouse_away();
    EXPECT_FALSE(menu->close_button->is_highlighted());

    menu->set_depth(0.2f);
    // A smaller depth is nearer the viewer: the button lies just in front of its menu.
    EXPECT_FLOAT_EQ(menu->close_button->depth, 0.2f - 0.00001f);
    menu->set_home_position(Vector2<float>(10, 10));
    // (10 + 40, 10 - 20) = (50, -10): the button follows at once, with no draw or update in
    // between.
    EXPECT_EQ(menu->close_button->position, Vector2<float>(50, -10));
}

// Keeps each reported move in order, so that a test can check both how many there were and how far
// they went.
class CountingElement : public GuiElement
{
public:
    void on_moved(const Vector2<float>& delta) override { moves.push_back(delta); }
    std::vector<Vector2<float>> moves;
};

TEST(GuiElementTest, ReportsAMoveAtTheFirstDrawAndOnlyOnChangesAfter)
{
    CountingElement element;
    element.position = Vector2<float>(10, 20);
    element.draw();
    element.draw();
    ASSERT_EQ(element.moves.size(), 1u);
    // The position remembered before the first draw is (-1, -1), hence -1 - 10 = -11 and -1 - 20 =
    // -21. The second draw found no change and added nothing.
    EXPECT_EQ(element.moves[0], Vector2<float>(-11, -21)); // previous - new
    element.position = Vector2<float>(15, 20);
    element.draw();
    ASSERT_EQ(element.moves.size(), 2u);
    EXPECT_EQ(element.moves[1], Vector2<float>(-5, 0));
}
} // namespace
