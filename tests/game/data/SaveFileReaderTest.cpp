/*
 * Runs the checked save reader over small byte buffers, one per table row, and compares the reason
 * it gives for refusing. A row writes its input, reads it back through the checks and names the
 * expected reason; an empty one means that the read succeeds. After a refusal the reader stays
 * failed and keeps the first reason.
 */
#include "game/data/SaveFileReader.h"
#include "game/data/LittleEndianWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

using namespace Murkhollow;

TEST(SaveFileReaderTest, EachLimitRefusesWithItsReasonAndTheFirstRefusalSticks)
{
    struct Case
    {
        const char* what;
        std::function<void(LittleEndianWriter&)> write;
        std::function<bool(SaveFileReader&)> read;
        std::string reason; // "" when the read succeeds
    };
    // The read lambdas capture these two by reference, so they are declared before the table and
    // outlive it.
    int32_t number = 0;
    std::string text;
    // The string rows stand on both sides of the limit, 4095 bytes accepted and 4096 refused. The
    // largest count at 8 bytes an item needs 17179869176 bytes, more than 32 bits hold, and must
    // still be refused.
    const Case CASES[] = {
        {"an int cut short", [](LittleEndianWriter& out) { out.write_byte(1); },
         [&](SaveFileReader& in) { return in.read_int32(number, "the level"); }, "cut short in the level at byte 0"},
        {"a string of 4095 bytes", [](LittleEndianWriter& out) { out.write_string(std::string(4095, 'a')); },
         [&](SaveFileReader& in) { return in.read_string(text, "the name"); }, ""},
        {"a string of 4096 bytes", [](LittleEndianWriter& out) { out.write_string(std::string(4096, 'a')); },
         [&](SaveFileReader& in) { return in.read_string(text, "the name"); }, "the name is a string of 4096 bytes"},
        {"a negative string length", [](LittleEndianWriter& out) { out.write_int32(-1); },
         [&](SaveFileReader& in) { return in.read_string(text, "the name"); }, "the name is a string of -1 bytes"},
        {"a string cut short",
         [](LittleEndianWriter& out)
         {
             // Five bytes are promised and one follows. The reason names byte 0, where the
             // string's length begins, and not byte 4 after it.
             out.write_int32(5);
             out.write_byte('a');
         },
         [&](SaveFileReader& in) { return in.read_string(text, "the name"); }, "cut short in the name at byte 0"},
        {"a negative count", [](LittleEndianWriter& out) { out.write_int32(-1); },
         [&](SaveFileReader& in) { return in.read_count(number, 4, "the skills"); }, "the skills count -1 is negative"},
        {"a count beyond the bytes left",
         [](LittleEndianWriter& out)
         {
             // Three items of 4 bytes need 12, but only 8 are left once the count itself is read.
             out.write_int32(3);
             out.write_int32(0);
             out.write_int32(0);
         },
         [&](SaveFileReader& in) { return in.read_count(number, 4, "the skills"); },
         "the skills count 3 does not fit in the 8 bytes left"},
        {"the largest count", [](LittleEndianWriter& out) { out.write_int32(INT_MAX); },
         [&](SaveFileReader& in) { return in.read_count(number, 8, "the pairs"); },
         "the pairs count 2147483647 does not fit in the 0 bytes left"},
        {"an index out of range", [](LittleEndianWriter& out) { out.write_int32(22); },
         [&](SaveFileReader& in) { return in.read_int32_in(number, 0, 21, "a stat index"); },
         "a stat index 22 is outside 0..21"},
        {"the first refusal sticks",
         [](LittleEndianWriter& out)
         {
             // The 7 that follows is whole and would read well on its own, so only the earlier
             // refusal can make the second read fail.
             out.write_int32(-5);
             out.write_int32(7);
         },
         [&](SaveFileReader& in)
         {
             // The second read runs whatever the first one gave, and the row yields false only if
             // both were refused.
             const bool first = in.read_int32_in(number, 0, 3, "a facing");
             return in.read_int32(number, "the next field") || first;
         },
         "a facing -5 is outside 0..3"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        LittleEndianWriter out;
        c.write(out);
        LittleEndianReader bytes(out.get_bytes());
        SaveFileReader in(bytes);
        EXPECT_EQ(c.read(in), c.reason.empty());
        EXPECT_EQ(in.get_reason(), c.reason);
        EXPECT_EQ(in.failed(), !c.reason.empty());
    }
}
