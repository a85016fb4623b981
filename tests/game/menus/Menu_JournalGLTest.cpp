#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/data/ConfigManager.h"
#include "game/gui/GuiElement.h"
#include "game/menus/JournalTab.h"
#include "game/menus/Menu_Journal.h"
#include "support/GuiTestResources.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int JOURNAL_FRAME = 0, JOURNAL_ROW = 1;

// A row that paints a 100 x 100 block from its position down.
class JournalBlockRow : public GuiElement
{
public:
    JournalBlockRow() : picture("game_menus", "journal_row")
    {
        picture.origin = Vector2<float>(0.0f, 0.0f);
        size = Vector2<float>(100.0f, 100.0f);
    }
    void draw() override
    {
        GuiElement::draw();
        picture.position = position;
        picture.depth = depth;
        picture.draw();
    }
    Orvane::Sprite picture;
};

// The journal in the middle of the 640 x 480 screen, its frame a 300-wide picture, with one row in its list.
class Menu_JournalGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"journal_menu", JOURNAL_FRAME, 300, 200},
                                     {"close_btn", 7, 20, 20},
                                     {"close_btn_over", 8, 20, 20},
                                     {"journal_row", JOURNAL_ROW, 100, 100}});
        journal = std::make_unique<Menu_Journal>(Vector2<float>(320.0f, 240.0f));
        journal->set_depth(0.5f);
        // The list's row is a block of its own, so a plain tab (owned by the journal) holds it: the quest tab's rows
        // are its quests.
        auto* tab = new JournalTab(Vector2<float>(300.0f, 200.0f), journal.get());
        journal->tabs.insert(journal->tabs.begin(), tab);
        journal->select_first_tab();
        auto* row = new JournalBlockRow();
        row->position = tab->position;
        tab->rows.push_back(row);
        tab->set_depth(0.5f - JournalTab::ROW_IN_FRONT);
    }
    void TearDown() override
    {
        journal.reset();
        GuiGLFixture::TearDown();
    }

    ConfigManager settings;
    std::unique_ptr<Menu_Journal> journal;
};

TEST_F(Menu_JournalGLTest, TheFrameFollowsTheSlideUpAndTheListShowsOnlyOnceItRests)
{
    const uint32_t frame = block_color(JOURNAL_FRAME);
    const uint32_t row = block_color(JOURNAL_ROW);
    draw_alone(*journal);
    EXPECT_EQ(count_color(0, 0, 640, 480, frame), 0) << "a hidden journal draws nothing";

    journal->set_visible(true);
    ASSERT_TRUE(journal->is_sliding());
    animation->update(100.0f);
    draw_alone(*journal);
    const float sliding_top = journal->position.y - journal->get_scaled_size().y * 0.5f;
    EXPECT_GT(sliding_top, 0.0f) << "still on its way up";
    EXPECT_GT(count_color(0, 0, 640, 480, frame), 0) << "the frame slides with the window";
    EXPECT_EQ(count_color(0, 0, 640, 480, row), 0) << "no list while sliding";
    const int bottom_line = static_cast<int>(sliding_top) - 2;
    EXPECT_EQ(count_color(0, 0, 640, bottom_line, frame), 0) << "nothing of the frame above its sliding top";

    animation->update(400.0f);
    ASSERT_FALSE(journal->is_sliding());
    draw_alone(*journal);
    // At rest: 300 x 480 (the back buffer is lower than 500) around the centre, the list inside it.
    EXPECT_GT(count_color(170, 0, 300, 480, frame), 300 * 480 / 2);
    EXPECT_EQ(count_color(0, 0, 160, 480, frame), 0);
    EXPECT_GT(count_color(170, 0, 300, 480, row), 100 * 50);
}
} // namespace
