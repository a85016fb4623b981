/*
 * Checks the file wrapper on real files in a temporary folder: how mode flags become a mode
 * string, what scalars and lines read back as, and what callers get at the end of a file or with
 * none open. Scalars must be read in the order they were written, since nothing in the file marks
 * their types. One object may be opened several times, with each open replacing the stream before
 * it.
 */
#include "engine/core/ovFile_STL.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Orvane;
using TestSupport::TempFolder;

namespace
{
void write_bytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the bytes exactly as given. The unnamed stream closes at the end of the
    // statement, so the file is complete before a test opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

TEST(ovFile_STL, ModeStringsFollowTheFlagPrecedence)
{
    struct Case
    {
        int mode;
        const char* expected;
    };
    // Read is the fallback when no direction is given, and text wins when both text and binary are
    // set.
    const Case CASES[] = {
        {FileMode_Read | FileMode_Text, "rt"},
        {FileMode_Write | FileMode_Text, "wt"},
        {FileMode_Append | FileMode_Text, "at"},
        {FileMode_Read | FileMode_Binary, "rb"},
        {FileMode_Write | FileMode_Binary, "wb"},
        {FileMode_Read | FileMode_Write, "rt"}, // read wins; neither text nor binary means text
        {0, "rt"},
        {FileMode_Binary | FileMode_Text, "rt"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ovFile_STL::mode_string(c.mode), c.expected);
    }
}

TEST(ovFile_STL, ScalarsRoundTripInMachineOrder)
{
    TempFolder temp;
    ovFile_STL file;
    ASSERT_TRUE(file.open(temp / "s.bin", FileMode_Write | FileMode_Binary));
    EXPECT_TRUE(file.write_int(0x01020304));
    EXPECT_TRUE(file.write_double(2.5));
    EXPECT_TRUE(file.write_float(-1.25f));
    EXPECT_TRUE(file.write_byte('z'));
    EXPECT_TRUE(file.write_string("hi"));
    EXPECT_TRUE(file.write_string(""));
    file.close();

    ASSERT_TRUE(file.open(temp / "s.bin", FileMode_Read | FileMode_Binary));
    // The sizes are those of the int, double, float, byte and "hi", 19 bytes in all. Strings are
    // stored without a length or terminator, so the empty one adds nothing.
    EXPECT_EQ(file.size(), 4 + 8 + 4 + 1 + 2);
    EXPECT_EQ(file.read_int(), 0x01020304);
    EXPECT_EQ(file.read_double(), 2.5);
    EXPECT_EQ(file.read_float(), -1.25f);
    EXPECT_EQ(file.read_byte(), 'z');
    // No line break follows "hi", so this read stops at the end of the file.
    EXPECT_EQ(file.read_line(), "hi");

    std::ifstream raw(temp / "s.bin", std::ios::binary);
    unsigned char first = 0;
    // Reading past the wrapper shows the byte order on disk, which a round trip on one machine
    // cannot. The lowest byte of 0x01020304 is 0x04.
    raw.read(reinterpret_cast<char*>(&first), 1);
    EXPECT_EQ(first, 0x04); // little-endian: stored files depend on it
}

TEST(ovFile_STL, ShortScalarReadsGiveZeroAndReportTheEnd)
{
    TempFolder temp;
    write_bytes(temp / "short.bin", std::string("\x7f\x7f\x7f", 3));
    ovFile_STL file;
    ASSERT_TRUE(file.open(temp / "short.bin", FileMode_Read | FileMode_Binary));
    // The end is reported only after a read has run into it, not on opening.
    EXPECT_FALSE(file.is_eof());
    EXPECT_EQ(file.read_int(), 0); // three bytes of four: no half-filled value
    EXPECT_TRUE(file.is_eof());
    EXPECT_EQ(file.read_double(), 0.0);
    EXPECT_EQ(file.read_float(), 0.0f);
    EXPECT_EQ(file.read_byte(), 0);

    char buffer[8];
    // No read can give -1, so the 0 below proves that the count was written.
    int count = -1;
    EXPECT_TRUE(file.read(buffer, 1, 8, &count)); // the end of the file is not a failure...
    EXPECT_EQ(count, 0);                          // ...the count tells the caller
}

TEST(ovFile_STL, ReadLineKeepsLineBreaksAndGivesEmptyAtTheEnd)
{
    TempFolder temp;
    write_bytes(temp / "lines.txt", "one\n\ntwo");
    ovFile_STL file;
    ASSERT_TRUE(file.open(temp / "lines.txt", FileMode_Read | FileMode_Text));
    EXPECT_EQ(file.read_line(), "one\n");
    EXPECT_EQ(file.read_line(), "\n");
    EXPECT_EQ(file.read_line(), "two"); // last line without a break
    // An empty result can only mean the end here, because a blank line comes back as "\n".
    EXPECT_EQ(file.read_line(), "");
    EXPECT_TRUE(file.is_eof());
    EXPECT_EQ(file.read_line(), "");
}

TEST(ovFile_STL, ReadLineSplitsLinesLongerThanItsBuffer)
{
    TempFolder temp;
    write_bytes(temp / "long.txt", std::string(9000, 'a') + "\n");
    ovFile_STL file;
    ASSERT_TRUE(file.open(temp / "long.txt", FileMode_Read));
    // One call returns at most 8191 characters. The file holds 9001, so the second call gets the
    // remaining 809 letters and the break; a piece without a break may therefore be an unfinished
    // line.
    EXPECT_EQ(file.read_line().size(), 8191u);
    EXPECT_EQ(file.read_line(), std::string(9000 - 8191, 'a') + "\n");
}

TEST(ovFile_STL, ClosedFileFailsEveryOperationQuietly)
{
    ovFile_STL file;
    char buffer[4];
    int count = -1;
    // With no file open the end counts as reached, so a loop that reads until the end stops at
    // once.
    EXPECT_TRUE(file.is_eof());
    EXPECT_EQ(file.size(), 0);
    EXPECT_EQ(file.read_line(), "");
    EXPECT_EQ(file.read_int(), 0);
    EXPECT_FALSE(file.read(buffer, 1, 4, &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(file.write(buffer, 1, 4, &count));
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(file.open("/nonexistent-folder/x", FileMode_Read));
    EXPECT_EQ(file.get_path(), "");
}

TEST(ovFile_STL, AppendAddsAndWriteTruncates)
{
    TempFolder temp;
    ovFile_STL file;
    ASSERT_TRUE(file.open(temp / "a.txt", FileMode_Write));
    file.write_string("first ");
    ASSERT_TRUE(file.open(temp / "a.txt", FileMode_Append)); // reopening closes (and flushes) the old stream
    file.write_string("second");
    file.close();
    EXPECT_EQ(file.size(), 0); // closed: no size until the next open
    ASSERT_TRUE(file.open(temp / "a.txt", FileMode_Read));
    EXPECT_EQ(file.read_line(), "first second");
    // Opening for writing is enough to empty the file, even if nothing is written before the
    // close.
    ASSERT_TRUE(file.open(temp / "a.txt", FileMode_Write));
    file.close();
    EXPECT_EQ(std::filesystem::file_size(temp / "a.txt"), 0u);
}
