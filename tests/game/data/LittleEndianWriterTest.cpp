/*
 * Compares the writer's output with a byte list written by hand and then reads the same bytes
 * back, so that a mistake made alike in writer and reader cannot cancel itself out. A second test
 * loads a real file with and without a limit on its size.
 */
#include "game/data/LittleEndianWriter.h"
#include "game/data/LittleEndianReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Murkhollow;

TEST(LittleEndianWriterTest, WritesWhatTheReaderReadsBack)
{
    LittleEndianWriter out;
    out.write_int32(-2);
    out.write_float(1.5f);
    out.write_byte(0xab);
    out.write_string("hi");
    out.write_string("");
    uint8_t* block = out.extend(2);
    block[0] = 'x';
    block[1] = 'y';
    // -2 is fe ff ff ff; 1.5f is 0x3fc00000, lowest byte first; "hi" is its length 2 in four bytes
    // and then the letters, with no terminator.
    const std::vector<uint8_t> expected = {0xfe, 0xff, 0xff, 0xff, 0x00, 0x00, 0xc0, 0x3f, 0xab, 0x02, 0x00,
                                           0x00, 0x00, 'h',  'i',  0x00, 0x00, 0x00, 0x00, 'x',  'y'};
    EXPECT_EQ(out.get_bytes(), expected);

    LittleEndianReader in(out.get_bytes());
    int32_t number = 0;
    float real = 0.0f;
    uint8_t byte = 0;
    std::string text = "kept";
    std::string empty = "kept";
    const uint8_t* span = nullptr;
    ASSERT_TRUE(in.read_int32(number));
    ASSERT_TRUE(in.read_float(real));
    ASSERT_TRUE(in.read_byte(byte));
    ASSERT_TRUE(in.read_string(text));
    ASSERT_TRUE(in.read_string(empty));
    EXPECT_FALSE(in.read_span(3, span)) << "two bytes are left";
    ASSERT_TRUE(in.read_span(2, span));
    EXPECT_EQ(number, -2);
    EXPECT_EQ(real, 1.5f);
    EXPECT_EQ(byte, 0xab);
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(span[1], 'y');
    EXPECT_TRUE(in.at_end());
}

TEST(LittleEndianWriterTest, ReaderCanStopAtALimit)
{
    char path[] = "/tmp/murkhollow-limit-XXXXXX";
    // mkstemp fills in the X's in place, so the path has to be a writable array.
    const int descriptor = mkstemp(path);
    ASSERT_GE(descriptor, 0);
    std::FILE* file = fdopen(descriptor, "wb");
    std::fputs("0123456789", file);
    std::fclose(file);
    LittleEndianReader reader;
    ASSERT_TRUE(reader.load_start(path, 4));
    EXPECT_EQ(reader.remaining(), 4u);
    // A limit past the end is no error, and each load replaces the bytes of the one before: 10
    // remain, not 14.
    ASSERT_TRUE(reader.load_start(path, 100));
    EXPECT_EQ(reader.remaining(), 10u);
    ASSERT_TRUE(reader.load_file(path));
    EXPECT_EQ(reader.remaining(), 10u);
    std::remove(path);
}
