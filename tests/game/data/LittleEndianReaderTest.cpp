/*
 * Feeds the reader byte lists that end too early and checks that a refused read changes neither
 * the output argument nor the position.
 */
#include "game/data/LittleEndianReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace Murkhollow;

TEST(LittleEndianReaderTest, ShortReadsFailAndConsumeNothing)
{
    LittleEndianReader reader({0x05, 0x00, 0x00, 0x00, 'a', 'b', 0x01, 0x02});
    std::string text = "kept";
    EXPECT_FALSE(reader.read_string(text)); // claims 5 bytes, 4 follow
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(reader.get_position(), 0u);

    int32_t value = 7;
    // Works only because the refused string gave its length prefix back: the same four bytes, 05
    // 00 00 00, now read as the number 5.
    ASSERT_TRUE(reader.read_int32(value));
    EXPECT_EQ(value, 5);
    uint8_t byte = 0;
    ASSERT_TRUE(reader.read_byte(byte));
    EXPECT_EQ(byte, 'a');
    value = 7;
    float number = 2.0f;
    EXPECT_FALSE(reader.read_int32(value)); // three bytes left
    EXPECT_FALSE(reader.read_float(number));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(number, 2.0f);
    EXPECT_EQ(reader.remaining(), 3u);

    // The length prefix reads as -1 when signed, and must be refused although a byte follows it.
    LittleEndianReader negative({0xff, 0xff, 0xff, 0xff, 'x'});
    EXPECT_FALSE(negative.read_string(text));
    EXPECT_EQ(text, "kept");

    LittleEndianReader missing;
    EXPECT_FALSE(missing.load_file("/nonexistent/folder/file.sav"));
    EXPECT_TRUE(missing.at_end());
}
