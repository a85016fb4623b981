/*
 * Tests the gold amount as a value type, then the functions that read and reduce the player's gold
 * through the current run record. Arithmetic results are held between 0 and INT_MAX, but
 * set_amount stores what it is given, which is how the tests get negative amounts. The text form
 * is cached and rebuilt when marked stale.
 */
#include "game/data/Gold.h"
#include "game/data/RunRecord.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Murkhollow;

TEST(GoldTest, OnlyTheConstructorClampsNegativeAmounts)
{
    EXPECT_EQ(Gold(-5).amount, 0);
    Gold debt(10);
    debt.set_amount(-5);
    EXPECT_EQ(debt.amount, -5);
    EXPECT_EQ(debt.to_string(), "-5");
}

TEST(GoldTest, ArithmeticNeverGoesBelowZeroNorWraps)
{
    struct ArithmeticCase
    {
        const char* what;
        Gold result;
        int expected;
    };
    Gold negative(0);
    negative.set_amount(-7);
    // 3 x 1.5 is 4.5 and becomes 5. The float nearest to 1.1 is slightly larger, so ten times it
    // is about 11.0000002; in float that product is exactly 11, while in double rounding up would
    // give 12. The count case 2^20 x 2^12 is 2^32, which would wrap to 0 in 32 bits.
    const ArithmeticCase CASES[] = {
        {"3 x 1.5 rounds up", Gold(3).multiplied_by(1.5f), 5},
        {"10 x 1.1 stays 10 x 1.1 in float", Gold(10).multiplied_by(1.1f), 11},
        {"a negative factor", Gold(3).multiplied_by(-2.0f), 0},
        {"a negative amount", negative.multiplied_by(2.0f), 0},
        {"a factor beyond the int range", Gold(INT_MAX).multiplied_by(4.0f), INT_MAX},
        {"a NaN factor", Gold(3).multiplied_by(std::numeric_limits<float>::quiet_NaN()), 0},
        {"count of a positive amount", Gold(4).multiplied_by_count(3), 12},
        {"count giving a negative product", Gold(4).multiplied_by_count(-3), 0},
        {"count of a negative amount", negative.multiplied_by_count(3), 0},
        {"count that would wrap past int max", Gold(1 << 20).multiplied_by_count(1 << 12), INT_MAX},
        {"count of int min by -1",
         []
         {
             Gold g(0);
             // The constructor would turn INT_MIN into 0, so it is set afterwards. Its product
             // with -1 is 2^31, one more than an int can hold.
             g.set_amount(INT_MIN);
             return g.multiplied_by_count(-1);
         }(),
         INT_MAX},
        {"minus a smaller amount", Gold(10).minus(Gold(3)), 7},
        {"minus a larger amount", Gold(3).minus(Gold(10)), 0},
        {"minus a debt that would wrap", Gold(INT_MAX).minus(negative), INT_MAX},
    };
    for (const ArithmeticCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.amount, c.expected);
    }
}

TEST(GoldTest, TextIsRebuiltOnlyAfterAChange)
{
    Gold gold(42);
    EXPECT_EQ(gold.to_string(), "42");
    // Plant a marker in the cache: as long as it comes back, the text was not rebuilt.
    gold.text = "cached";
    // Writing the field directly skips the stale mark that set_amount leaves, so the old text
    // comes back.
    gold.amount = 43;
    EXPECT_EQ(gold.to_string(), "cached");
    gold.set_amount(44);
    EXPECT_EQ(gold.to_string(), "44");
    EXPECT_FALSE(gold.stale);
}

class PlayerGoldTest : public TestSupport::PlatformFixture
{
};

TEST_F(PlayerGoldTest, SubtractingTakesFromTheProfileAndStopsAtZero)
{
    RunRecord record;
    record.gold = Gold(100);
    // Fills the text cache with "100", without which the check after the subtraction could not
    // catch a stale text.
    EXPECT_EQ(record.gold.to_string(), "100");

    subtract_player_gold(Gold(30));
    EXPECT_EQ(get_player_gold().amount, 70);
    EXPECT_EQ(get_player_gold().to_string(), "70"); // the cached "100" does not survive the change

    subtract_player_gold(Gold(500));
    EXPECT_EQ(record.gold.amount, 0);
}

TEST_F(PlayerGoldTest, WithoutAProfileGoldReadsZeroAndSubtractingOnlyLogs)
{
    // The functions below depend on there being no current record.
    ASSERT_EQ(RunRecord::current(), nullptr);
    EXPECT_EQ(get_player_gold().amount, 0);
    subtract_player_gold(Gold(5));
    EXPECT_TRUE(logger.has("1:Unable to read the player's gold: there is no profile"));
    EXPECT_TRUE(logger.has("1:Unable to take gold from the player: there is no profile"));
}
