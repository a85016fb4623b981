#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/gui/GuiElement.h"
#include "game/menus/JournalTab.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/menus/Menu_Journal.h"
#include "game/rules/Quest.h"
#include "support/GuiTestResources.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The frame's picture is 460 x 300; the window sets it to 500 high.
constexpr float PICTURE_WIDTH = 460.0f;
// The centre of a 640 x 480 screen, (320, 240), raised by 10, which is the resting place the
// resize test checks by the same rule.
const Vector2<float> HOME(320.0f, 230.0f);

// A row with nothing but a place and a size, enough for the tab to sort it and measure its
// content.
class TallRow : public GuiElement
{
public:
    TallRow(float y, float height)
    {
        position = Vector2<float>(20.0f, y);
        size = Vector2<float>(300.0f, height);
    }
};

// A tab that keeps the points it was clicked and hovered at.
class RecordingTab : public JournalTab
{
public:
    RecordingTab() : JournalTab(Vector2<float>(400.0f, 450.0f), nullptr) {}
    // The base click_at is not called, so a click leaves no trace but the stored point.
    void click_at(const Vector2<float>& point) override { clicks.push_back(point); }
    std::vector<Vector2<float>> clicks;
};

// Holds the window and its settings, with helpers that play the part of the menu manager by
// calling the window's handlers after each frame of input.
class Menu_JournalTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        // The pictures must be registered before a journal is made, because its width comes from
        // journal_menu. The sizes are checked by the tests, so a change here moves the expected
        // values too.
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"journal_menu", 0, PICTURE_WIDTH, 300},
                                     {"close_btn", 1, 20, 20},
                                     {"close_btn_over", 2, 20, 20},
                                     {"arrow_up_scroll", 3, 16, 16},
                                     {"arrow_down_scroll", 3, 16, 16},
                                     {"scroll", 4, 12, 30},
                                     {"scroll_bar", 5, 8, 10}});
        settings = std::make_unique<ConfigManager>();
    }
    void TearDown() override
    {
        // The journal goes first, while the settings and the fixture's resources still exist.
        journal.reset();
        settings.reset();
        GuiInputFixture::TearDown();
    }
    void make_journal()
    {
        journal = std::make_unique<Menu_Journal>(HOME);
        // Turned off before the window is shown, so that it stands at HOME at once and the tests
        // can use fixed points instead of waiting for the slide to end.
        journal->animated = false;
        journal->set_visible(true);
    }
    // Rows taller than the list's view, so that it scrolls.
    // The list tests fill the list with rows of their own, so a plain tab holds them: the quest tab's rows are its
    // quests. The journal owns the tab.
    JournalTab* use_plain_tab()
    {
        auto* tab = new JournalTab(Vector2<float>(400.0f, 450.0f), journal.get());
        // select_first_tab picks the front of the list, so the new tab has to be inserted before
        // the quest tab to become the current one.
        journal->tabs.insert(journal->tabs.begin(), tab);
        journal->select_first_tab();
        return tab;
    }
    void fill_list()
    {
        JournalTab* tab = use_plain_tab();
        // Six rows 100 high, 110 apart: the last starts at 550 and ends at 650 below the tab's
        // top, well past the tab's height of 450.
        for (int i = 0; i < 6; ++i)
            tab->rows.push_back(new TallRow(tab->position.y + i * 110.0f, 100.0f));
        tab->sort_rows();
        // The rows were pushed straight into the vector, so the window is told by hand to work out
        // again whether the list scrolls. Quests added through add_quest need no such call.
        journal->layout_scroll_bar();
    }
    // Needs a current tab with at least one row. As all rows scroll together, the first one's y
    // shows how far the list has moved.
    float first_row_y() const { return journal->current_tab->rows.front()->position.y; }
    void press_left_at(int x, int y)
    {
        // The pointer is moved before the button goes down, and both are pumped in one frame, so
        // the press is seen at (x, y). The button is not released here.
        push_motion(x, y);
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        journal->on_mouse_down(Vector2<float>(static_cast<float>(x), static_cast<float>(y)));
    }
    // One frame in which the journal key goes down, given to the window as the menu manager would.
    bool press_journal_key()
    {
        push_key(SDLK_q, true);
        pump_and_frame();
        // Read in the frame of the press; the release and its own frame follow, so that the next
        // call is a new press and not a key still held.
        const bool taken = journal->on_key_input();
        push_key(SDLK_q, false);
        pump_and_frame();
        return taken;
    }

    // Declared before the journal, so that it is destroyed after it even without TearDown.
    std::unique_ptr<ConfigManager> settings;
    std::unique_ptr<Menu_Journal> journal;
};

TEST_F(Menu_JournalTest, TheFrameIs500HighAndAsWideAsItsPictureShrunkToASmallerBackBuffer)
{
    struct Case
    {
        int buffer_width;
        int buffer_height;
        Vector2<float> expected;
    };
    // The height is 500 or the buffer's height if that is less, and the width 460 or the buffer's
    // width if that is less. Each side is limited on its own: 400 x 720 gives 400 x 500, not a
    // frame shrunk in proportion.
    for (const Case& c : {Case{1280, 720, {PICTURE_WIDTH, 500.0f}}, Case{640, 480, {PICTURE_WIDTH, 480.0f}},
                          Case{400, 720, {400.0f, 500.0f}}, Case{300, 200, {300.0f, 200.0f}}})
    {
        SCOPED_TRACE(testing::Message() << c.buffer_width << " x " << c.buffer_height);
        // Set before the journal is made, as its size is read straight after construction with no
        // resize call in between.
        gfx.get_presentation()->back_buffer_width = c.buffer_width;
        gfx.get_presentation()->back_buffer_height = c.buffer_height;
        // From the second case on, the new journal is built before the old one is destroyed. The
        // instance check below therefore also needs the old quest tab to leave the new tab's
        // instance in place.
        journal = std::make_unique<Menu_Journal>(HOME);
        EXPECT_EQ(journal->get_scaled_size(), c.expected);
        EXPECT_EQ(journal->frame->get_scaled_size(), c.expected);
        EXPECT_FALSE(journal->is_visible()) << "the window starts hidden";
        ASSERT_EQ(journal->tabs.size(), 1u);
        EXPECT_EQ(journal->current_tab, JournalTab_Quests::instance);
        // For 640 x 480 the frame is 460 x 480, so its corner is (90, -10) and the list starts at
        // (100, -10).
        EXPECT_EQ(journal->current_tab->position, HOME - c.expected * 0.5f + Vector2<float>(10.0f, 0.0f))
            << "the list stands 10 right of the top-left corner";
        ASSERT_NE(journal->close_button, nullptr);
        // The offset is measured from the window's centre to its top-right corner, 5 lower: (230,
        // -235) for a frame of 460 x 480.
        EXPECT_EQ(journal->close_button_offset, Vector2<float>(c.expected.x * 0.5f, 5.0f - c.expected.y * 0.5f));
    }
}

TEST_F(Menu_JournalTest, AShortListIgnoresTheWheelAndAPressStartsNoDrag)
{
    make_journal();
    JournalTab* tab = use_plain_tab();
    tab->rows.push_back(new TallRow(tab->position.y, 100.0f));
    tab->sort_rows();
    journal->layout_scroll_bar();
    EXPECT_FALSE(journal->scroll_enabled);
    const float top = first_row_y();

    push_wheel(-1);
    pump_and_frame();
    // The window reads the wheel in on_mouse_move, so a move without any travel is enough to
    // deliver the notch.
    journal->on_mouse_move(Vector2<float>(0, 0), HOME);
    EXPECT_EQ(first_row_y(), top) << "the wheel does nothing";

    press_left_at(static_cast<int>(HOME.x), static_cast<int>(HOME.y));
    EXPECT_FALSE(journal->dragging_list);
    // (5, 5) lies outside the frame; with no drag running the window must not claim it.
    EXPECT_FALSE(journal->contains(Vector2<float>(5.0f, 5.0f)));
}

TEST_F(Menu_JournalTest, TheWheelScrollsAFullListAndLaysTheScrollSpritesOut)
{
    make_journal();
    fill_list();
    ASSERT_TRUE(journal->scroll_enabled);
    const float top = first_row_y();
    const Vector2<float> thumb_at_top = journal->thumb->position;
    const Vector2<float> tab_at = journal->current_tab->position;
    EXPECT_EQ(journal->arrow_up->position,
              Vector2<float>(tab_at.x + journal->current_tab->get_scaled_size().x - 25.0f, tab_at.y + 30.0f));

    push_wheel(-1);
    pump_and_frame();
    journal->on_mouse_move(Vector2<float>(0, 0), HOME);
    // Scrolling down moves the rows up, so the first row's y gets smaller while the thumb's gets
    // larger.
    EXPECT_EQ(first_row_y(), top - JournalTab::ROW_STEP) << "a notch down scrolls one step down";
    EXPECT_GT(journal->thumb->position.y, thumb_at_top.y) << "the thumb follows the list";
    // An infinite y would pass the comparison above, so it is ruled out separately.
    EXPECT_TRUE(std::isfinite(journal->thumb->position.y));

    push_wheel(1);
    pump_and_frame();
    journal->on_mouse_move(Vector2<float>(0, 0), HOME);
    EXPECT_EQ(first_row_y(), top);
}

TEST_F(Menu_JournalTest, QuestsComingAndGoingLayTheScrollSpritesOutAgain)
{
    make_journal();
    JournalTab_Quests* list = JournalTab_Quests::instance;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(journal->current_tab, list);
    EXPECT_FALSE(journal->scroll_enabled) << "an empty list does not scroll";

    // Quests the list listens to; each test quest goes with the test.
    std::vector<std::unique_ptr<Quest, void (*)(Quest*)>> quests;
    // The cap of 20 ends the loop if the rows add no height; the assertion after it then fails
    // instead of the test hanging.
    while (list->content_height() < list->visible_height && quests.size() < 20)
    {
        // Quests are given back through release() and not deleted. The vector dies at the end of
        // the test body, before TearDown destroys the journal, so the list has to be emptied
        // first.
        quests.emplace_back(new Quest(), [](Quest* quest) { quest->release(); });
        quests.back()->title = "Quest";
        quests.back()->description = "Short.";
        list->add_quest(quests.back().get());
    }
    ASSERT_GE(list->content_height(), list->visible_height);
    EXPECT_TRUE(journal->scroll_enabled) << "the quest that filled the view enabled scrolling";
    const Vector2<float> tab_at = list->position;
    EXPECT_EQ(journal->arrow_up->position,
              Vector2<float>(tab_at.x + list->get_scaled_size().x - 25.0f, tab_at.y + 30.0f));
    const float thumb_at_top = journal->thumb->position.y;

    // The list is scrolled directly, past the window, so the bar has to be laid out by hand before
    // the thumb is read.
    list->scroll_by(-1000.0f);
    journal->layout_scroll_bar();
    ASSERT_GT(journal->thumb->position.y, thumb_at_top);
    // A quest added lays the rows out from the top again, and the thumb goes back with them.
    quests.emplace_back(new Quest(), [](Quest* quest) { quest->release(); });
    list->add_quest(quests.back().get());
    EXPECT_FLOAT_EQ(journal->thumb->position.y, thumb_at_top);

    while (!list->rows.empty())
        list->remove_quest(list->listed_quests().front());
    EXPECT_FALSE(journal->scroll_enabled) << "the last quest gone, the wheel and drag stop too";
}

TEST_F(Menu_JournalTest, ADragFollowsThePointerOutsideTheFrameUntilAPressElsewhere)
{
    make_journal();
    fill_list();
    const float top = first_row_y();
    press_left_at(static_cast<int>(HOME.x), static_cast<int>(HOME.y));
    ASSERT_TRUE(journal->dragging_list);

    // 60 plus the frame's full height above the centre, where half the height would already reach
    // the edge: y is -310 for a frame 480 high.
    const Vector2<float> outside(HOME.x, HOME.y - 60.0f - journal->get_scaled_size().y);
    EXPECT_TRUE(journal->contains(outside)) << "the window holds the pointer while the list is dragged";
    // The first argument stays zero, so the list must follow the position in the second one: 60 up
    // from the press moves the rows 60 up.
    journal->on_mouse_move(Vector2<float>(0, 0), HOME - Vector2<float>(0.0f, 60.0f));
    EXPECT_EQ(first_row_y(), top - 60.0f);
    journal->on_mouse_move(Vector2<float>(0, 0), outside);
    EXPECT_LT(first_row_y(), top - 60.0f) << "the drag goes on outside the frame";

    journal->on_press_elsewhere();
    EXPECT_FALSE(journal->dragging_list);
    EXPECT_FALSE(journal->contains(outside));
    const float stopped = first_row_y();
    journal->on_mouse_move(Vector2<float>(0, 0), HOME);
    EXPECT_EQ(first_row_y(), stopped);
}

TEST_F(Menu_JournalTest, TheJournalKeyOpensClosesAndOpens)
{
    ASSERT_EQ(settings->keys[KeyAction_Quests], Orvane::KeyCode_Q);
    // Not made with make_journal, because the window must start hidden for the first key press to
    // open it.
    journal = std::make_unique<Menu_Journal>(HOME);
    journal->animated = false;
    for (const bool open_after : {true, false, true})
    {
        EXPECT_TRUE(press_journal_key());
        EXPECT_EQ(journal->is_visible(), open_after);
        EXPECT_EQ(journal->current_tab, JournalTab_Quests::instance);
        EXPECT_TRUE(journal->current_tab->active);
    }
    push_key(SDLK_w, true);
    pump_and_frame();
    EXPECT_FALSE(journal->on_key_input()) << "another key is left to the game";
}

TEST_F(Menu_JournalTest, AClickReachesTheList20PixelsHigher)
{
    make_journal();
    RecordingTab recorder;
    journal->tabs.insert(journal->tabs.begin(), &recorder);
    journal->select_first_tab();
    ASSERT_EQ(journal->current_tab, &recorder);
    EXPECT_FALSE(journal->quests_tab()->active) << "only the current tab is active";

    push_motion(300, 250);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    journal->on_mouse_up(Vector2<float>(300.0f, 250.0f));
    // The list gets y 230 for a release at 250; x is passed on unchanged.
    EXPECT_EQ(recorder.clicks, std::vector<Vector2<float>>{Vector2<float>(300.0f, 230.0f)});

    pump_and_frame();
    journal->on_mouse_up(Vector2<float>(300.0f, 250.0f));
    EXPECT_EQ(recorder.clicks.size(), 1u) << "only the frame of the release clicks";
    // The recorder lives on the stack, while the journal owns its tabs. It must be out of the
    // list, and no longer the current tab, before it goes out of scope and TearDown destroys the
    // journal.
    journal->tabs.erase(journal->tabs.begin());
    journal->current_tab = nullptr;
}

TEST_F(Menu_JournalTest, AfterAResizeTheHomeIsTheScreenCentreRaisedBy10)
{
    make_journal();
    journal->on_screen_resize(1000, 600);
    // 1000 / 2 is 500, and 600 / 2 - 10 is 290.
    EXPECT_EQ(journal->position, Vector2<float>(500.0f, 290.0f));
    EXPECT_EQ(journal->home_position, Vector2<float>(500.0f, 290.0f));
    // Passes the new position on to the frame and the list, which are checked next.
    journal->on_moved(Vector2<float>(0, 0));
    EXPECT_EQ(journal->frame->position, journal->position);
    EXPECT_EQ(journal->current_tab->position,
              journal->position - journal->get_scaled_size() * 0.5f + Vector2<float>(10.0f, 0.0f));
}

TEST_F(Menu_JournalTest, ItSlidesUpFromTheBottomEdge)
{
    // Left with its default animated flag, which make_journal would turn off.
    journal = std::make_unique<Menu_Journal>(HOME);
    EXPECT_TRUE(journal->animated);
    journal->set_visible(true);
    EXPECT_TRUE(journal->is_sliding());
    EXPECT_GT(journal->position.y, 480.0f) << "it starts below the bottom edge";
    EXPECT_EQ(journal->position.x, HOME.x);
}
} // namespace
