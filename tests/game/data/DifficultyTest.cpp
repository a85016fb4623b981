/*
 * Checks that difficulty numbers 0 to 3 and their lower-case names convert both ways, and that an
 * out-of-range number, an empty name or one in another case falls back to normal.
 */
#include "game/data/Difficulty.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(DifficultyTest, NamesAreExactAndEverythingElseIsNormal)
{
    const char* const NAMES[] = {"easy", "normal", "hard", "hell"};
    for (int difficulty = 0; difficulty < 4; ++difficulty)
    {
        EXPECT_EQ(difficulty_name(difficulty), NAMES[difficulty]);
        EXPECT_EQ(difficulty_from_name(NAMES[difficulty]), difficulty);
    }
    EXPECT_EQ(difficulty_name(4), "normal");
    EXPECT_EQ(difficulty_name(-1), "normal");
    EXPECT_EQ(difficulty_from_name("Easy"), Difficulty_Normal);
    EXPECT_EQ(difficulty_from_name(""), Difficulty_Normal);
}
