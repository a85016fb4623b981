/*
 * Fills a definition that has two heap-allocated animation entries, copies it and compares both
 * field by field, then changes and destroys the source to show that the copy has entries of its
 * own.
 */
#include "game/data/EntityDefinition.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;

TEST(EntityDefinitionTest, CopySharesNothingWithItsSource)
{
    auto source = std::make_unique<EntityDefinition>();
    source->name = "rat";
    source->label = "Rat";
    source->description = "Small.";
    source->center_offset = {1.5f, -6.0f};
    source->fly = true;
    source->kind = 1;
    source->anims.push_back(new EntityAnim{"idle", true, "rat", "rat_idle"});
    source->anims.push_back(new EntityAnim{"die", false, "monsters", "rat_dead"});

    std::unique_ptr<EntityDefinition> twin(source->copy());
    ASSERT_EQ(twin->anims.size(), 2u);
    EXPECT_EQ(twin->name, "rat");
    EXPECT_EQ(twin->label, "Rat");
    EXPECT_EQ(twin->description, "Small.");
    EXPECT_FLOAT_EQ(twin->center_offset.x, 1.5f);
    EXPECT_FLOAT_EQ(twin->center_offset.y, -6.0f);
    EXPECT_TRUE(twin->fly);
    EXPECT_EQ(twin->kind, 1);
    for (size_t i = 0; i < 2; ++i)
    {
        // Pointers have to differ while contents match. A copy of the pointers alone would pass
        // the four comparisons below, but both definitions would then refer to the same entries,
        // and the source's change and destruction would reach the twin.
        EXPECT_NE(twin->anims[i], source->anims[i]);
        EXPECT_EQ(twin->anims[i]->action, source->anims[i]->action);
        EXPECT_EQ(twin->anims[i]->is_animation, source->anims[i]->is_animation);
        EXPECT_EQ(twin->anims[i]->bank, source->anims[i]->bank);
        EXPECT_EQ(twin->anims[i]->image, source->anims[i]->image);
    }

    // The source goes first: the twin's entries must still be whole (checked by the sanitizers).
    source->anims[0]->image = "changed";
    source.reset();
    EXPECT_EQ(twin->anims[0]->image, "rat_idle");
}
