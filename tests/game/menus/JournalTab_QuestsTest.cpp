/*
 * Checks a quest list against a real quest manager, a scene and the shared dialog box. Each test
 * builds the list with make_list, feeds it through add, which gives a quest to the manager and
 * then to the list, and drives it with clicks, pad states or direct calls. Results are read back
 * from row positions, the listed titles and the box. Two paths remove a row: an answer of yes in
 * the box, and a quest that goes away by itself or through the manager; both have to leave the
 * list and the manager agreeing.
 */
#include "game/menus/JournalTab_Quests.h"

#include "engine/core/Rectangle.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/menus/QuestSlot.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"
#include "tests/game/gui/HudFixture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A corner away from the origin makes a position measured inside the list differ from one measured
// on the screen, so mixing the two up fails a test.
const Vector2<float> QL_LIST_AT(100.0f, 50.0f);
const Vector2<float> QL_LIST_SIZE(400.0f, 300.0f);
constexpr float QL_BUTTON = 30.0f; // the abandon button's picture, hung from its centre
const std::string QL_LONG_TEXT = "A description long enough to wrap onto several lines of the details panel, and then "
                                 "some more words so that it surely does.";
} // namespace

// A quest list on the HUD's game screen (the test font, a 640 x 480 device) with a quest manager whose quests it
// lists. The box the list asks through is the program's one GameDialogBox, released after each test.
class JournalTab_QuestsTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        auto* area = new Orvane::SpriteSheetArea();
        area->name = "abandon_btn";
        area->texture_name = "blocks";
        area->source = Orvane::Rectangle<float>(2.0f * GuiTestResources::BLOCK, 0.0f, QL_BUTTON, QL_BUTTON);
        // The origin is half the picture's size, (15, 15), so a button's position is the middle of
        // its picture; abandon_point relies on this.
        area->origin = Vector2<float>(QL_BUTTON / 2.0f, QL_BUTTON / 2.0f);
        resources.get_sprite_sheet("game_menus")->add_area(area);
        gui_scene = std::make_unique<Orvane::Scene2d>();
        // The screen gets a plain pointer while the fixture keeps ownership, so the scene has to
        // outlive the screen's use of it.
        screen.gui_scene = gui_scene.get();
        manager = std::make_unique<QuestManager>();
    }

    void TearDown() override
    {
        // The list goes first, while the manager, the dialog box and the scene it worked with
        // still exist. The screen's pointer is cleared before the scene is destroyed, so it never
        // points at a dead scene.
        list.reset();
        manager.reset();
        GameDialogBox::release_instance();
        screen.gui_scene = nullptr;
        gui_scene.reset();
        HudFixture::TearDown();
    }

    void make_list(bool gamepad = false)
    {
        // Set before the list is built, so that the list and the rows added later start out in the
        // same mode.
        profile->gamepad_mode = gamepad;
        list = std::make_unique<JournalTab_Quests>(QL_LIST_SIZE, nullptr);
        list->move_to(QL_LIST_AT);
        list->set_depth(0.2f);
        list->set_active(true);
    }

    // A quest the manager holds and the list shows, as QuestManager::add_random_quest reports one.
    Quest* add(const std::string& title, const std::string& description = "Short.", int xp = 10, int gold = 5)
    {
        auto* quest = new Quest();
        quest->title = title;
        quest->description = description;
        quest->xp_reward = xp;
        quest->gold_reward = Gold(gold);
        // The manager has the quest before the list hears of it. Both sides must know it, since
        // the tests remove quests from either side and compare the two afterwards.
        manager->quests.push_back(quest);
        list->add_quest(quest);
        return quest;
    }

    std::vector<std::string> titles() const
    {
        // Follows the rows from top to bottom, so the result shows the order as well as the
        // contents.
        std::vector<std::string> out;
        for (Quest* quest : list->listed_quests())
            out.push_back(quest->title);
        return out;
    }

    static Orvane::GamePad released(int button)
    {
        // The button was down in the previous state and is up in the current one, which is a
        // release. Nothing advances this state, so passing the same pad again counts as one more
        // release; the scrolling test repeats it ten times that way.
        Orvane::GamePad pad(0);
        pad.previous_buttons[button] = true;
        pad.buttons[button] = false;
        return pad;
    }

    // The centre of a row's abandon button as click_at takes it: in the list's space, the tab's y added back.
    Vector2<float> abandon_point(int index) const
    {
        const ImageButton* button = list->row_at(index)->abandon_button;
        return Vector2<float>(button->position.x, button->position.y + list->position.y);
    }

    // There may be no box at all, as after release_instance, so a missing instance counts as
    // closed.
    static bool box_open() { return GameDialogBox::instance != nullptr && GameDialogBox::instance->is_visible(); }

    std::unique_ptr<Orvane::Scene2d> gui_scene;
    std::unique_ptr<QuestManager> manager;
    std::unique_ptr<JournalTab_Quests> list;
};

TEST_F(JournalTab_QuestsTest, NewestQuestsComeFirstTenPixelsApart)
{
    make_list();
    add("A");
    add("B", QL_LONG_TEXT);
    add("C");
    EXPECT_EQ(titles(), (std::vector<std::string>{"C", "B", "A"}));
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Rows stand 5 pixels left of the list: 100 - 5 = 95.
        EXPECT_FLOAT_EQ(list->row_at(i)->position.x, QL_LIST_AT.x - 5.0f);
    }
    EXPECT_FLOAT_EQ(list->row_at(0)->position.y, QL_LIST_AT.y);
    for (int i = 1; i < 3; ++i)
    {
        const QuestSlot* above = list->row_at(i - 1);
        // Each row is placed from the real height of the one above, so the wrapped text of B
        // pushes A further down than a fixed row step would.
        EXPECT_FLOAT_EQ(list->row_at(i)->position.y, above->position.y + above->get_height() + 10.0f);
    }
    EXPECT_EQ(JournalTab_Quests::instance, list.get());
}

TEST_F(JournalTab_QuestsTest, ARowIsSeventyFivePixelsPlusItsDescription)
{
    make_list();
    add("Short", "Short.");
    add("Long", QL_LONG_TEXT);
    // The newest quest is on top, so the long one, added last, is row 0.
    const QuestSlot* long_row = list->row_at(0);
    const QuestSlot* short_row = list->row_at(1);
    EXPECT_GT(long_row->description->get_height(), short_row->description->get_height()) << "the long one wraps";
    for (const QuestSlot* row : {long_row, short_row})
    {
        EXPECT_NEAR(row->get_height(), 75.0f + row->description->get_height(), 1.0f);
        EXPECT_LE(row->description->get_width(), row->details_panel->get_width() - 35.0f);
    }
    // 93 percent of the list's width: 400 * 0.93 = 372.
    EXPECT_FLOAT_EQ(long_row->get_width(), QL_LIST_SIZE.x * 0.93f);
}

TEST_F(JournalTab_QuestsTest, TheRewardReadsExperienceAndGold)
{
    make_list();
    add("Rats", "Kill them.", 150, 75);
    EXPECT_EQ(list->row_at(0)->reward->get_text(), "150 XP + 75 Gold");
    EXPECT_EQ(list->row_at(0)->title->get_text(), "Rats");
}

TEST_F(JournalTab_QuestsTest, AnEmptyListSaysNoQuestsLargeAndCentred)
{
    make_list();
    const Orvane::Font* label = list->no_quests_label;
    EXPECT_EQ(label->get_text(), "No Quests");
    EXPECT_FLOAT_EQ(label->scale.x, 2.0f);
    EXPECT_EQ(label->get_alignment(), Orvane::TextAlignment_Center);
    // Half the width and 80 pixels down from the list's corner: (100 + 200, 50 + 80) = (300, 130).
    EXPECT_EQ(label->position, QL_LIST_AT + Vector2<float>(QL_LIST_SIZE.x * 0.5f, 80.0f));
    // The view is nine tenths of the list's height, 300 * 0.9 = 270; the scrolling test measures
    // its bottom edge from this.
    EXPECT_FLOAT_EQ(list->visible_height, QL_LIST_SIZE.y * 0.9f);
}

TEST_F(JournalTab_QuestsTest, AbandoningAsksAndYesRemovesTheQuestAndItsRow)
{
    make_list();
    add("Keep");
    Quest* doomed = add("Doomed");
    // The doomed quest was added last, so its button is on row 0.
    list->click_at(abandon_point(0));
    ASSERT_TRUE(box_open());
    EXPECT_EQ(GameDialogBox::instance->get_message()->get_text(), "Giving up already?");
    EXPECT_FLOAT_EQ(GameDialogBox::instance->depth, 0.121f);
    const auto& in_scene = gui_scene->get_objects();
    EXPECT_NE(std::find(in_scene.begin(), in_scene.end(), GameDialogBox::instance), in_scene.end());

    // The row goes inside the answer; under AddressSanitizer any touch of it afterwards fails here.
    GameDialogBox::instance->answer(DialogBox_Yes);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(titles(), std::vector<std::string>{"Keep"});
    // The pointer is only compared with those in the manager, not followed, because the quest may
    // already be gone.
    EXPECT_EQ(std::find(manager->quests.begin(), manager->quests.end(), doomed), manager->quests.end());
    // The row that was second has closed the gap and stands at the top, y 50.
    EXPECT_FLOAT_EQ(list->row_at(0)->position.y, QL_LIST_AT.y);
}

TEST_F(JournalTab_QuestsTest, NoOrAClickBesideTheButtonKeepsEverything)
{
    make_list();
    add("Keep");
    // The picture reaches 15 pixels either side of its centre, so 30 pixels to the left is 15
    // pixels clear of the button.
    list->click_at(abandon_point(0) + Vector2<float>(-QL_BUTTON, 0.0f));
    EXPECT_FALSE(box_open()) << "beside the button";
    list->click_at(abandon_point(0));
    ASSERT_TRUE(box_open());
    GameDialogBox::instance->answer(DialogBox_No);
    EXPECT_EQ(titles(), std::vector<std::string>{"Keep"});
    EXPECT_EQ(manager->quests.size(), 1u);
}

TEST_F(JournalTab_QuestsTest, ARowThatGoesWhileAskingClosesTheQuestion)
{
    make_list();
    Quest* quest = add("Done");
    list->click_at(abandon_point(0));
    ASSERT_TRUE(box_open());
    // The list is not called here: the manager's removal has to reach it, drop the row and close
    // the question about it.
    manager->remove_quest(quest); // completed elsewhere while the question is open
    EXPECT_TRUE(list->rows.empty());
    EXPECT_FALSE(box_open()) << "no answer may reach the released row";
}

TEST_F(JournalTab_QuestsTest, PadModeSelectsTheNewQuestAndShowsOnlyItsGlyph)
{
    for (const bool gamepad : {false, true})
    {
        SCOPED_TRACE(gamepad ? "game pad" : "mouse");
        make_list(gamepad);
        add("A");
        add("B");
        add("C");
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            // Each new quest goes in at the top and takes the selection with it, so after three
            // additions C on row 0 is selected, and only in pad mode.
            EXPECT_EQ(list->row_at(i)->selected, gamepad && i == 0);
            // With the mouse each row shows its button; with the pad only the selected row does.
            EXPECT_EQ(list->row_at(i)->abandon_button->is_visible(), !gamepad || i == 0);
        }
        EXPECT_TRUE(list->holds_pad_focus());
        // Destroys this list before the next pass builds its own. Assigning over it would build
        // the new list while the old one still existed.
        list.reset();
    }
}

TEST_F(JournalTab_QuestsTest, MovingThePadSelectionScrollsByTheRowButNeverPastTheBottom)
{
    make_list(true);
    // Six rows of at least 75 pixels and five gaps of 10 come to 500 pixels before any
    // description, well over the 270 pixel view, so there is something to scroll.
    for (int i = 0; i < 6; ++i)
        add("Q" + std::to_string(i), QL_LONG_TEXT);
    const float first_height = list->row_at(0)->get_height();
    Orvane::GamePad down = released(Orvane::PadButton_DPadDown);
    EXPECT_TRUE(list->on_pad_button_pressed(&down));
    EXPECT_EQ(list->selected_index, 1);
    // The rows move up by the height of the row left behind plus the gap, which puts row 1 where
    // row 0 was.
    EXPECT_FLOAT_EQ(list->row_at(0)->position.y, QL_LIST_AT.y - (first_height + 10.0f));
    EXPECT_TRUE(list->row_at(1)->selected);
    EXPECT_FALSE(list->row_at(0)->abandon_button->is_visible());

    // Only four more steps are possible from row 1 to row 5; the remaining six presses must change
    // nothing.
    for (int i = 0; i < 10; ++i)
        list->on_pad_button_pressed(&down);
    EXPECT_EQ(list->selected_index, 5);
    const QuestSlot* last = list->row_at(5);
    // The view ends at 50 + 270 = 320. Scrolling by whole rows would carry the last row above
    // that, so the scroll is cut short there.
    EXPECT_FLOAT_EQ(last->position.y + last->get_height(), QL_LIST_AT.y + list->visible_height)
        << "the last row's bottom stops on the bottom edge";

    Orvane::GamePad up = released(Orvane::PadButton_DPadUp);
    // Presses beyond the first row still report themselves handled, though the selection stays at
    // 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(list->on_pad_button_pressed(&up));
    EXPECT_EQ(list->selected_index, 0);
    EXPECT_FLOAT_EQ(list->row_at(0)->position.y, QL_LIST_AT.y);
    Orvane::GamePad other = released(Orvane::PadButton_A);
    // A button the list has no use for is reported as not handled.
    EXPECT_FALSE(list->on_pad_button_pressed(&other));
}

TEST_F(JournalTab_QuestsTest, XAsksOnceAndLeavingTheTabHidesTheQuestionUnanswered)
{
    make_list(true);
    Orvane::GamePad x = released(Orvane::PadButton_X);
    EXPECT_TRUE(list->on_pad_button_pressed(&x)) << "X with no quests is handled and does nothing";
    EXPECT_FALSE(box_open());

    add("A");
    add("B");
    EXPECT_TRUE(list->on_pad_button_pressed(&x));
    ASSERT_TRUE(box_open());
    Orvane::GamePad down = released(Orvane::PadButton_DPadDown);
    EXPECT_TRUE(list->on_pad_button_pressed(&x));
    EXPECT_TRUE(list->on_pad_button_pressed(&down));
    EXPECT_EQ(list->selected_index, 0) << "every press is swallowed while the question is open";
    EXPECT_TRUE(box_open());

    // Leaving the tab is not an answer: the box closes and both quests stay, in the list and in
    // the manager.
    list->set_active(false);
    EXPECT_FALSE(box_open());
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(manager->quests.size(), 2u);
}

TEST_F(JournalTab_QuestsTest, AListExactlyOneViewTallHasAFiniteScrollFraction)
{
    make_list();
    add("A", QL_LONG_TEXT);
    // The single row is made exactly as tall as the view.
    list->visible_height = list->row_at(0)->get_height();
    // The content is exactly as tall as the view, so the distance left to scroll is zero. A
    // fraction taken of that distance must still be a number from 0 to 1, before and after an
    // attempt to scroll.
    EXPECT_FLOAT_EQ(list->scroll_fraction(), 0.0f);
    list->scroll_down();
    const float fraction = list->scroll_fraction();
    EXPECT_TRUE(std::isfinite(fraction));
    EXPECT_GE(fraction, 0.0f);
    EXPECT_LE(fraction, 1.0f);
}

TEST_F(JournalTab_QuestsTest, AQuestReleasedElsewhereTakesItsRow)
{
    make_list();
    Quest* quest = add("Gone");
    add("Stays");
    // Taken out by hand, so the manager's remove_quest does not run and the release of the quest
    // alone has to take its row away.
    manager->quests.erase(std::find(manager->quests.begin(), manager->quests.end(), quest));
    quest->release();
    EXPECT_EQ(titles(), std::vector<std::string>{"Stays"});
    list->remove_quest(quest); // a quest without a row changes nothing
    EXPECT_EQ(titles(), std::vector<std::string>{"Stays"});
}
