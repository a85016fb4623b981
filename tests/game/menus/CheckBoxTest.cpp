#include "game/menus/CheckBox.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/SpriteBatchItem.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Murkhollow::CheckBox;
using Orvane::Vector2;

namespace
{
// The box is a 24 x 24 piece of block 1, the mark a 16 x 16 piece of block 2: a queued draw tells which by the
// left edge of its source.
constexpr float CHECKBOX_BOX_SOURCE_X = 1.0f * GuiTestResources::BLOCK;
constexpr float CHECKBOX_MARK_SOURCE_X = 2.0f * GuiTestResources::BLOCK;

struct CheckBoxDrawn
{
    float source_x;
    Vector2<float> at;
    Vector2<float> scale;
    float depth;
};

class CheckBoxTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "game_menus", {{"checkbox_ticked", 1, 24, 24}, {"checkbox", 2, 16, 16}});
    }

    // What one draw of the box queues, in queueing order.
    std::vector<CheckBoxDrawn> drawn(CheckBox& box)
    {
        batch.begin();
        box.draw();
        std::vector<CheckBoxDrawn> out;
        const Orvane::SpriteBatchGroup* group = batch.get_current_group();
        for (int i = 0; i < group->item_count; ++i)
        {
            const Orvane::SpriteBatchItem* item = group->items[static_cast<size_t>(i)];
            out.push_back(CheckBoxDrawn{item->source.x, Vector2<float>(item->destination.x, item->destination.y),
                                        item->scale, item->depth});
        }
        batch.reset_groups();
        return out;
    }

    Orvane::SpriteBatch batch;
};

TEST_F(CheckBoxTest, TheMarkIsDrawnOnlyWhileCheckedOnTheBoxJustInFrontOfIt)
{
    CheckBox box("game_menus", "checkbox_ticked", "checkbox");
    box.position = Vector2<float>(100.0f, 60.0f);
    box.depth = 0.4f;

    std::vector<CheckBoxDrawn> queued = drawn(box);
    ASSERT_EQ(queued.size(), 1u) << "a new box is unchecked";
    EXPECT_EQ(queued[0].source_x, CHECKBOX_BOX_SOURCE_X);

    box.set_checked(true);
    queued = drawn(box);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].source_x, CHECKBOX_BOX_SOURCE_X);
    EXPECT_EQ(queued[1].source_x, CHECKBOX_MARK_SOURCE_X);
    EXPECT_EQ(queued[1].at, box.position);
    EXPECT_FLOAT_EQ(queued[1].depth, 0.4f - 0.0001f) << "a lower depth is nearer";

    box.set_checked(false);
    EXPECT_EQ(drawn(box).size(), 1u);

    // A hidden box shows neither picture, not even a checked one's mark.
    box.set_checked(true);
    box.set_visible(false);
    EXPECT_TRUE(drawn(box).empty());
}

// Owners only move the box: the mark goes with it at every draw. Its scale is taken only when the state is set.
TEST_F(CheckBoxTest, TheMarkFollowsAMovedBoxButTakesItsScaleOnlyWhenTheStateIsSet)
{
    CheckBox box("game_menus", "checkbox_ticked", "checkbox");
    box.set_checked(true);
    const Vector2<float> first_scale = drawn(box)[1].scale;

    box.position = Vector2<float>(-30.0f, 250.0f);
    box.depth = 0.2f;
    std::vector<CheckBoxDrawn> queued = drawn(box);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].at, Vector2<float>(-30.0f, 250.0f));
    EXPECT_FLOAT_EQ(queued[1].depth, 0.2f - 0.0001f);

    box.set_scale(2.0f);
    queued = drawn(box);
    EXPECT_EQ(queued[1].scale, first_scale) << "scaling the box alone leaves the mark as it was";
    box.set_checked(true);
    queued = drawn(box);
    EXPECT_EQ(queued[1].scale, first_scale * 2.0f);
    EXPECT_EQ(queued[1].at, box.position);
}
} // namespace
