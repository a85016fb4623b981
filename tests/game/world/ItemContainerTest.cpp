#include "game/world/ItemContainer.h"

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
using ItemContainerTest = TestSupport::PlatformFixture;

TEST_F(ItemContainerTest, BreakingOpenLetsCreaturesThroughOnlyWhenTheContainerSaysSo)
{
    struct Case
    {
        bool walkable_after;
        bool walkable_when_broken;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}})
    {
        ItemContainer barrel("objects", "barrel", "barrel_broken", false);
        barrel.walkable_after = c.walkable_after;
        ASSERT_FALSE(barrel.is_walkable());
        ASSERT_TRUE(barrel.is_interactive());

        barrel.open();

        EXPECT_TRUE(barrel.is_destroyed());
        EXPECT_EQ(barrel.is_walkable(), c.walkable_when_broken) << "walkable_after " << c.walkable_after;
        EXPECT_FALSE(barrel.is_interactive()) << "a broken container offers nothing more";
    }
}

TEST_F(ItemContainerTest, AContainerBrokenAlreadyStaysAsItIs)
{
    ItemContainer crate("objects", "crate", "crate_broken", true);
    crate.walkable = false;
    crate.walkable_after = true;
    EXPECT_TRUE(crate.is_walkable()) << "restored broken: walkable at once";

    crate.open();
    EXPECT_TRUE(crate.is_destroyed());
}
} // namespace
