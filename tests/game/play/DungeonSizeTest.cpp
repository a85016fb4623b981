/*
 * Checks that dungeon sizes 0 to 2 and their names convert both ways, that indices 7 and -1 read
 * "regular", and that unmatched names, even "110X110", give DungeonSize_80.
 */
#include "game/play/DungeonSize.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(DungeonSizeTest, NamesAreExactAndEverythingElseIsTheMiddleSize)
{
    const char* const NAMES[] = {"60x60", "80x80", "110x110"};
    for (int size = 0; size < 3; ++size)
    {
        EXPECT_EQ(dungeon_size_name(size), NAMES[size]);
        EXPECT_EQ(dungeon_size_from_name(NAMES[size]), size);
    }
    EXPECT_EQ(dungeon_size_name(7), "regular");
    EXPECT_EQ(dungeon_size_name(-1), "regular");
    EXPECT_EQ(dungeon_size_from_name("110X110"), DungeonSize_80);
    EXPECT_EQ(dungeon_size_from_name("regular"), DungeonSize_80);
}
