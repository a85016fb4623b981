/*
 * Checks how a guiMenuManager orders its menus, spreads their depths and hands pointer events to
 * them. Recording menus write each call they get into a shared log, so a test can compare who was
 * called and in what order. Menus are walked from the front of the list to the back, and
 * bring_to_front() and send_to_back() set up the order a test needs. The last test changes the
 * list from inside a handler while a route is still walking it.
 */
#include "game/gui/guiMenuManager.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/GameDialogBox.h"
#include "game/screens/PauseMenu.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A shown 100 x 100 menu centred nowhere in particular (origin 0) that writes down what reached it.
class RecordingMenu : public BaseMenu
{
public:
    // Shown by setting the field directly. The journal is kept by reference, so it must outlive
    // the menu.
    RecordingMenu(const char* label, std::vector<std::string>& journal, Vector2<float> at)
        : BaseMenu(Vector2<float>(100, 100)), tag(label), log(journal)
    {
        set_home_position(at);
        visible = true;
    }
    // The call is written down before the base class acts, and the test's own hook runs last, when
    // the menu has finished its part. The release and move handlers keep the same order.
    void on_mouse_down(const Vector2<float>& at) override
    {
        log.push_back(tag + " down");
        BaseMenu::on_mouse_down(at);
        if (then)
            then();
    }
    void on_mouse_up(const Vector2<float>& at) override
    {
        log.push_back(tag + " up");
        BaseMenu::on_mouse_up(at);
        if (then)
            then();
    }
    void on_mouse_move(const Vector2<float>& delta, const Vector2<float>& at) override
    {
        log.push_back(tag + " move");
        BaseMenu::on_mouse_move(delta, at);
        if (then)
            then();
    }
    void on_mouse_away() override
    {
        log.push_back(tag + " away");
        BaseMenu::on_mouse_away();
    }
    void on_press_elsewhere() override
    {
        log.push_back(tag + " elsewhere");
        BaseMenu::on_press_elsewhere();
    }
    std::string tag;
    std::vector<std::string>& log;
    std::function<void()> then; // run by the handlers of a hit, after writing it down
};

class guiMenuManagerTest : public GuiInputFixture
{
protected:
    // Declared before the menus, as is the log, so both are still there when the menus are
    // destroyed.
    guiMenuManager manager;
    std::vector<std::string> log;
    // a overlaps b; c stands apart.
    RecordingMenu a{"a", log, {0, 0}};
    // a covers 0 to 100 on both axes and b 50 to 150, so a point such as (75, 75) hits both, and
    // whichever is in front gets it.
    RecordingMenu b{"b", log, {50, 50}};
    RecordingMenu c{"c", log, {300, 300}};
};

TEST_F(guiMenuManagerTest, DepthsFollowTheOrderAndFixedMenusStayBehind)
{
    RecordingMenu bar("bar", log, {0, 400});
    bar.fixed_depth = true;
    bar.set_depth(0.25f);
    for (BaseMenu* menu : {static_cast<BaseMenu*>(&bar), static_cast<BaseMenu*>(&a), static_cast<BaseMenu*>(&b),
                           static_cast<BaseMenu*>(&c)})
        manager.add_menu(menu);
    manager.bring_to_front(&c); // c, bar, a, b before sorting
    // A reference to the manager's own list, so the checks after the click see the order as it is
    // then.
    const auto& menus = manager.get_menus();
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[0], &c);
    EXPECT_EQ(menus[1], &a);
    EXPECT_EQ(menus[2], &b);
    EXPECT_EQ(menus[3], &bar);
    // Four registered menus share the band, the fixed one counted.
    EXPECT_NEAR(c.depth, 0.16f, 1e-5);
    // The step is 0.07 / 4 = 0.0175, counted in the order before sorting: c holds place 0, the bar
    // place 1, a place 2 at 0.195 and b place 3 at 0.2125. The bar's place is used up although it
    // keeps its own depth.
    EXPECT_NEAR(a.depth, 0.16f + 2 * 0.07f / 4, 1e-5);
    EXPECT_NEAR(b.depth, 0.16f + 3 * 0.07f / 4, 1e-5);
    EXPECT_FLOAT_EQ(bar.depth, 0.25f);

    // Clicking the fixed menu changes no depth.
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    EXPECT_TRUE(manager.route_mouse_down(Vector2<float>(10, 420)));
    EXPECT_EQ(menus[3], &bar);
    EXPECT_NEAR(c.depth, 0.16f, 1e-5);
}

TEST_F(guiMenuManagerTest, ThreeOrdinaryMenusTakeTheirThirdsOfTheBand)
{
    manager.add_menu(&a);
    manager.add_menu(&b);
    manager.add_menu(&c);
    // The order becomes b, c, a, with a step of 0.07 / 3 = 0.02333 from 0.16 on.
    manager.send_to_back(&a);
    EXPECT_NEAR(b.depth, 0.16f, 1e-5);
    EXPECT_NEAR(c.depth, 0.18333f, 1e-5);
    EXPECT_NEAR(a.depth, 0.20667f, 1e-5);
    EXPECT_EQ(a.order_index, 2);
    // An unregistered menu changes nothing.
    RecordingMenu stranger("s", log, {0, 0});
    manager.bring_to_front(&stranger);
    EXPECT_EQ(manager.get_menus().front(), &b);
}

TEST_F(guiMenuManagerTest, PressesAndReleasesReachOnlyTheFrontMenuHit)
{
    manager.add_menu(&a);
    manager.add_menu(&b);
    manager.add_menu(&c);
    manager.send_to_back(&a); // b in front of a

    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    EXPECT_TRUE(manager.route_mouse_down(Vector2<float>(75, 75)));
    // The order is b, c, a. A press goes to the front menu hit, and the others are all told it
    // fell elsewhere, even a, which lies under the point too.
    EXPECT_EQ(log, (std::vector<std::string>{"b down", "c elsewhere", "a elsewhere"}));

    log.clear();
    manager.bring_to_front(&a);
    EXPECT_TRUE(manager.route_mouse_up(Vector2<float>(75, 75)));
    // a is hit first and the walk stops there: b hears nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a up"}));

    log.clear();
    EXPECT_TRUE(manager.route_mouse_up(Vector2<float>(320, 320)));
    // The order is now a, b, c. Menus in front of the one hit are told on the way to it; any
    // behind it would hear nothing, as the release above showed.
    EXPECT_EQ(log, (std::vector<std::string>{"a elsewhere", "b elsewhere", "c up"}));

    log.clear();
    // No menu is hit: the route reports false, yet all three menus are told that the press was
    // elsewhere.
    EXPECT_FALSE(manager.route_mouse_down(Vector2<float>(600, 10)));
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(manager.route_mouse_up(Vector2<float>(600, 10)));

    // A hit menu comes to the front.
    manager.route_mouse_down(Vector2<float>(75, 75));
    EXPECT_EQ(manager.get_menus().front(), &a);
    // Inside b but past a's edge at 100, so b is hit from behind and comes forward.
    manager.route_mouse_down(Vector2<float>(140, 140));
    EXPECT_EQ(manager.get_menus().front(), &b);
}

TEST_F(guiMenuManagerTest, ADraggedMenuFollowsThePointerOverAMenuInFront)
{
    a.draggable = true;
    manager.add_menu(&b);
    manager.add_menu(&a);
    manager.send_to_back(&a);
    push_motion(20, 20);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    // At (20, 20) only a is hit, since b begins at 50. The press starts the drag and brings a to
    // the front, which is why it is sent back again below.
    manager.route_mouse_down(Vector2<float>(20, 20));
    ASSERT_TRUE(a.dragging);
    manager.send_to_back(&a); // b in front again
    log.clear();
    EXPECT_TRUE(manager.route_mouse_move(Vector2<float>(60, 60), Vector2<float>(80, 80)));
    // b is in front at (80, 80) and takes the move, but a hears it as well because it is being
    // dragged, and goes the full 60 pixels.
    EXPECT_EQ(log, (std::vector<std::string>{"b move", "a move"}));
    EXPECT_EQ(a.position, Vector2<float>(60, 60));
}

TEST_F(guiMenuManagerTest, DialogDepthRangeFollowsWhatIsInFront)
{
    // With no menu to stay near, the dialog may use the whole range of depths.
    EXPECT_EQ(manager.get_dialog_depth_range(), Vector2<float>(0, 1));
    manager.add_menu(&a);
    manager.add_menu(&b);
    a.visible = false;
    b.set_depth(0.2f);
    // Half of one menu's share of the band: 0.07 / 2 * 0.5 = 0.0175, which gives 0.1825 to 0.2175
    // around b. The hidden a counts towards the share but is passed over as the front menu.
    const float half = 0.07f / 2 * 0.5f;
    EXPECT_NEAR(manager.get_dialog_depth_range().x, 0.2f - half, 1e-6);
    EXPECT_NEAR(manager.get_dialog_depth_range().y, 0.2f + half, 1e-6);
    b.visible = false;
    EXPECT_EQ(manager.get_dialog_depth_range(), Vector2<float>(0, 1));

    // Never added to the manager, and still taken into account once it is visible: the range runs
    // from its own depth to 0.1 behind it.
    PauseMenu pause(Vector2<float>(320, 240));
    pause.set_depth(0.125f);
    pause.visible = true;
    EXPECT_NEAR(manager.get_dialog_depth_range().y, 0.225f, 1e-6);
    EXPECT_FLOAT_EQ(manager.get_dialog_depth_range().x, 0.125f);

    GameDialogBox::get_instance()->show(Vector2<float>(320, 240), 0.1f, "Sure?", GameDialogBox::AnswerCallback());
    // An open dialog goes before the pause menu, and both ends of the range are its own depth.
    EXPECT_EQ(manager.get_dialog_depth_range(), Vector2<float>(0.1f, 0.1f));
}

// A handler may bring another menu to the front, or release one, while a route walks the menus: the walk goes on
// over the menus as they stood, each of the others called once, the released one not at all.
TEST_F(guiMenuManagerTest, AHandlerThatReordersOrReleasesMenusLeavesEveryOtherCalledOnce)
{
    // One way of walking the menus. The name labels the trace and also picks the expected count
    // for c below.
    struct Route
    {
        const char* what;
        std::function<void(guiMenuManager&, const Vector2<float>&)> run;
    };
    const Route ROUTES[] = {
        {"press", [](guiMenuManager& menus, const Vector2<float>& at) { menus.route_mouse_down(at); }},
        {"move",
         [](guiMenuManager& menus, const Vector2<float>& at) {
             menus.route_mouse_move({1, 1}, at);
         }},
        {"release", [](guiMenuManager& menus, const Vector2<float>& at) { menus.route_mouse_up(at); }},
    };
    for (const Route& route : ROUTES)
    {
        SCOPED_TRACE(route.what);
        guiMenuManager menus;
        // Made with new, since the handler gives it up through release() in the middle of the
        // walk.
        auto* doomed = new RecordingMenu("d", log, {400, 0});
        for (BaseMenu* menu : {static_cast<BaseMenu*>(&a), static_cast<BaseMenu*>(&b), static_cast<BaseMenu*>(&c),
                               static_cast<BaseMenu*>(doomed)})
            menus.add_menu(menu);
        b.then = [&]
        {
            menus.bring_to_front(&c);
            // The pointer is cleared after the release, so the hook would not release the menu
            // twice if it ran again.
            if (doomed != nullptr)
                doomed->release();
            doomed = nullptr;
        };
        log.clear();
        route.run(menus, Vector2<float>(120, 120)); // inside b only
        // The hook refers to this round's locals, while b lives on into the next round, so it is
        // removed before they go.
        b.then = nullptr;
        const auto calls = [this](const char* tag)
        {
            // True for lines that begin with the tag and a space, whatever the event after it.
            return std::count_if(log.begin(), log.end(),
                                 [tag](const std::string& line) { return line.rfind(std::string(tag) + " ", 0) == 0; });
        };
        EXPECT_EQ(calls("a"), 1);
        EXPECT_EQ(calls("b"), 1);
        // The walk keeps to the order a, b, c, d it began with. The handler moves c to the front,
        // but that must neither call c during a release, which ends at b, nor call it twice for a
        // press or a move.
        EXPECT_EQ(calls("c"), route.what == std::string("release") ? 0 : 1) << "a release stops at the menu hit";
        EXPECT_EQ(calls("d"), 0);
        EXPECT_EQ(doomed, nullptr);
        // The released menu has also left the manager's list: four were added and three remain.
        EXPECT_EQ(menus.get_menus().size(), 3u);
    }
}
} // namespace
