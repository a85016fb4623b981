/*
 * Writes small INI texts to a temporary file, loads them through INI_Reader and checks what the
 * typed getters return. Keys are asked for as "section:key", and a getter falls back to the
 * caller's default when the key is absent, has no value or nothing is loaded. Problems surface on
 * two channels, the parser's report on stderr and lines in the fixture's logger, so tests capture
 * the first and clear the second before each load. A refused file leaves no values behind, not
 * even those read before the fault.
 */
#include "engine/core/INI_Reader.h"
#include "engine/core/StringUtils.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::PlatformFixture;

namespace
{
// GoogleTest builds a new fixture for each test, so the reader starts unloaded every time. Within
// one test, repeated load calls overwrite the same file and reuse the same reader.
class INIReader : public PlatformFixture
{
protected:
    // Writes the bytes exactly as given (NUL bytes and missing final line breaks included) and loads them.
    bool load(const std::string& bytes)
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(temp / "test.ini", std::ios::binary) << bytes;
        return reader.load(temp / "test.ini");
    }

    INI_Reader reader;
};

// One text serves several tests, so changing a line here can alter what the typed, boolean and
// vector tests see. The doubled backslash before a line break puts a real backslash at the end of
// that INI line, which continues it on the next.
const char* const SETTINGS = "; settings written by the game\n"
                             "# another remark\n"
                             "top = before any section\n"
                             "\n"
                             "[Video]\n"
                             "Width = 1280\n"
                             "hex = 0x10\n"
                             "octal = 010\n"
                             "scale = 1.5\n"
                             "fullscreen = Yes\n"
                             "vsync = off\n"
                             "odd = maybe\n"
                             "title = \"Murk ; hollow\"\n"
                             "quoted = ''\n"
                             "remark = value ; what it means\n"
                             "empty =\n"
                             "joined = first \\\n"
                             "second\n"
                             "[Layout]\n"
                             "pos = 10,20\n"
                             "spaced = 3.5, -4\n"
                             "one = 7\n"
                             "three = 1,2,3\n";
} // namespace

TEST_F(INIReader, ReadsTypedValuesCaseInsensitively)
{
    ASSERT_TRUE(load(SETTINGS));
    EXPECT_EQ(reader.get_int("video:width", 0), 1280);
    EXPECT_EQ(reader.get_int("VIDEO:WIDTH", 0), 1280);
    // The prefix picks the base as in C: 0x10 is 16, and the leading zero makes 010 octal, so it
    // reads as 8 and not 10.
    EXPECT_EQ(reader.get_int("video:hex", 0), 16);
    EXPECT_EQ(reader.get_int("video:octal", 0), 8);
    EXPECT_EQ(reader.get_int("video:missing", -3), -3);
    EXPECT_DOUBLE_EQ(reader.get_double("video:scale", 0.0), 1.5);
    EXPECT_DOUBLE_EQ(reader.get_double("video:missing", 2.25), 2.25);
    // A key above the first section header is filed under an empty section name, hence the leading
    // colon.
    EXPECT_EQ(reader.get_string(":top"), "before any section");
    // Inside quotes the semicolon belongs to the value. In the unquoted remark line it starts a
    // comment, and the blank before it is trimmed.
    EXPECT_EQ(reader.get_string("video:title"), "Murk ; hollow");
    EXPECT_EQ(reader.get_string("video:quoted", "default"), "");
    EXPECT_EQ(reader.get_string("video:remark"), "value");
    EXPECT_EQ(reader.get_string("video:empty", "default"), "");
    // The blank between the words is the one in front of the backslash; joining adds none of its
    // own.
    EXPECT_EQ(reader.get_string("video:joined"), "first second");
    EXPECT_EQ(reader.get_string("video:missing", "default"), "default");
    EXPECT_EQ(reader.get_string("video:missing"), "");
}

TEST_F(INIReader, BooleansReadTheFirstLetter)
{
    ASSERT_TRUE(load(SETTINGS));
    EXPECT_TRUE(reader.get_bool("video:fullscreen", false));
    // "off" and "maybe" start with no known letter: the default
    EXPECT_TRUE(reader.get_bool("video:vsync", true));
    // Asking again with the opposite default proves that the default came back. With one call
    // alone, a parsed true or false could not be told from it.
    EXPECT_FALSE(reader.get_bool("video:vsync", false));
    EXPECT_TRUE(reader.get_bool("video:odd", true));
    EXPECT_FALSE(reader.get_bool("video:odd", false));
    EXPECT_TRUE(reader.get_bool("video:width", false)); // "1280" starts with 1
}

TEST_F(INIReader, Vector2NeedsExactlyTwoNumbers)
{
    ASSERT_TRUE(load(SETTINGS));
    const Vector2<float> fallback(-1.0f, -1.0f);
    struct Case
    {
        const char* key;
        float x;
        float y;
        bool valid;
    };
    const Case CASES[] = {
        {"layout:pos", 10.0f, 20.0f, true},
        {"layout:spaced", 3.5f, -4.0f, true}, // the blank after the comma is skipped
        {"layout:one", -1.0f, -1.0f, false},
        {"layout:three", -1.0f, -1.0f, false},
        {"layout:missing", -1.0f, -1.0f, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.key);
        // The logger is shared by all rows, so an earlier row's warning would otherwise satisfy
        // the check below.
        logger.lines.clear();
        Vector2<float> value = reader.get_vector2(c.key, fallback);
        EXPECT_EQ(value.x, c.x);
        EXPECT_EQ(value.y, c.y);
        // The warning must appear exactly when the fallback is used, and that includes a key that
        // is missing altogether. The key is repeated in the caller's spelling.
        EXPECT_EQ(logger.has(std::string("1:Invalid INI Vector2 Value ") + c.key), !c.valid);
    }
}

TEST_F(INIReader, LastLineWithoutLineBreakIsRead)
{
    // Without special care for the end of the file, y would be lost or cut short, as no line break
    // closes it.
    ASSERT_TRUE(load("[a]\nx = 1\ny = 2"));
    EXPECT_EQ(reader.get_int("a:x", 0), 1);
    EXPECT_EQ(reader.get_int("a:y", 0), 2);
}

TEST_F(INIReader, ANulByteEndsTheText)
{
    struct Case
    {
        std::string bytes;
        int x;
        int y;
    };
    // The explicit lengths are needed because building a string from a bare literal stops at its
    // first NUL. They must be recounted when a text changes: the first row has 4 + 6 + 5
    // characters, the NUL and 6 more, which makes 22.
    const Case CASES[] = {
        {std::string("[a]\nx = 1\ny = 2\0z = 3\n", 22), 1, 2}, // NUL after a line break
        {std::string("[a]\nx = 1\ny = 2\0\n", 17), 1, 2},      // NUL ending the last line
        {std::string("[a]\nx = 1\ny = 2\0garbage\n\0\0", 26), 1, 2},
        {std::string("[a]\nx = 1\ny = \0 2\n", 18), 1, 0}, // the value stops at the NUL
        {std::string("\0[a]\nx = 1\n", 11), 0, 0},         // nothing before the NUL
    };
    for (const Case& c : CASES)
    {
        // The plain text would end at the NUL in a trace; PrintToString shows such bytes as
        // escapes.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        logger.lines.clear();
        ASSERT_TRUE(load(c.bytes));
        EXPECT_EQ(reader.get_int("a:x", 0), c.x);
        EXPECT_EQ(reader.get_int("a:y", 0), c.y);
        // Only the first row holds a z, placed behind the NUL, so finding 3 here would mean that
        // reading went on past it.
        EXPECT_EQ(reader.get_int("a:z", 0), 0);
        // A NUL is a warning and not a refusal: load has returned true, and the values in front of
        // the NUL are in use.
        EXPECT_TRUE(logger.has("1:INI file " + temp / "test.ini" + " holds a NUL byte; reading stops there"));
    }
}

TEST_F(INIReader, MissingFileLeavesDefaults)
{
    // A good file is loaded first so that the failed load has something to clear. With a fresh
    // reader the checks below would pass even if old values survived.
    ASSERT_TRUE(load("[a]\nx = 1\n"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.load(temp / "missing.ini"));
    // The / binds tighter than +, so the full path is built before the pieces are joined.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "iniparser: cannot open " + temp / "missing.ini" + "\n");
    EXPECT_FALSE(reader.is_loaded());
    EXPECT_EQ(reader.get_int("a:x", 5), 5); // the earlier file is gone too
    EXPECT_EQ(reader.get_string("a:x", "d"), "d");
    EXPECT_TRUE(reader.get_bool("a:x", true));
}

TEST_F(INIReader, StrayLinesAreReportedAndOnlyOneThatNothingGoodFollowsRefusesTheFile)
{
    struct Case
    {
        const char* text;
        int stray_line; // its number in the report, 0 for none; every stray line here reads "nonsense"
        bool loads;
        int x;
        int y;
    };
    // What counts is whether a key or section line still follows the stray one. In the first row x
    // = 1 comes after "nonsense", so the file loads; in the third nothing does, and x and y are
    // lost although both were read correctly.
    const Case CASES[] = {
        // Empty lines are not counted: "nonsense" is the second line.
        {"[a]\n\n\nnonsense\nx = 1\n\ny = 2\n", 2, true, 1, 2},
        {"[a]\nx = 1\nnonsense\n[b]\n[a]\ny = 2\n", 3, true, 1, 2}, // a section line is good too
        {"[a]\nx = 1\ny = 2\nnonsense\n", 4, false, 0, 0},
        {"[a]\nx = 1\nnonsense\n; a remark is no good line\n", 3, false, 0, 0},
        {"[a]\nx = 1\n   \nnonsense\n", 4, false, 0, 0}, // a line of blanks counts
        {"[a]\nx = 1\ny = 2\nz", 0, true, 1, 2},         // a last line of one character is skipped
    };
    const std::string path = temp / "test.ini";
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        logger.lines.clear();
        // Capturing has to start before load and end before the comparison, since the parser
        // writes its report while it reads.
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(c.text), c.loads);
        std::string report = testing::internal::GetCapturedStderr();
        // The stderr report is expected for every stray line, whether or not the file is then
        // accepted.
        EXPECT_EQ(report, c.stray_line == 0 ? ""
                                            : format_string("iniparser: syntax error in %s (%d):\n-> nonsense\n",
                                                            path.c_str(), c.stray_line));
        EXPECT_EQ(reader.get_int("a:x", 0), c.x);
        EXPECT_EQ(reader.get_int("a:y", 0), c.y);
        std::vector<std::string> logged;
        // Only a refusal reaches the logger. For a file that loads, the whole list must be empty,
        // so a tolerated stray line leaves its trace on stderr alone.
        if (!c.loads)
            logged.push_back(
                format_string("0:Refused INI file %s: syntax error in line %d: nonsense", path.c_str(), c.stray_line));
        EXPECT_EQ(logger.lines, logged);
    }
}

TEST_F(INIReader, ContinuationLinesJoinAndALineMustFitItsBuffer)
{
    const std::string path = temp / "test.ini";
    // "k = ", the value and the line break: 1022 characters, the longest line that fits.
    const std::string long_value(1017, 'v');
    struct Case
    {
        std::string text;
        bool loads;
        std::string value; // of a:k
        int too_long_line; // 0 when no line is too long
    };
    // Blanks at the start of a continued piece are kept: "one " and "  two" give three blanks,
    // while "two" and "three" touch. In the joined rows the reported line is that of the piece
    // that overflowed, so 3 and not the 2 where the key stands.
    const Case CASES[] = {
        {"[a]\nk = one \\\n  two\\\nthree\n", true, "one   twothree", 0},
        {"[a]\nk = one \\\n\ntwo\n", true, "one two", 0}, // the empty line between is skipped
        {"[a]\nk = one \\\n", true, "", 0},               // nothing follows: the line is never parsed
        {"[a]\nk = " + long_value + "\n", true, long_value, 0},
        {"[a]\nk = " + long_value + "w\n", false, "", 2},
        {"[a]\nk = " + long_value + "w", true, long_value + "w", 0}, // the same without a line break fits
        // Joined: the piece goes where the backslash was, after the 4 characters "k = ".
        {"[a]\nk = \\\n" + long_value + "\n", true, long_value, 0},
        {"[a]\nk = \\\n" + long_value + "w\n", false, "", 3},
        {"[a]\nk = 1\n" + std::string(9000, 'x') + "\n", false, "", 3},
    };
    for (const Case& c : CASES)
    {
        // Some texts run to thousands of characters, so the trace shows just the beginning.
        SCOPED_TRACE(c.text.substr(0, 40));
        logger.lines.clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(load(c.text), c.loads);
        std::string report = testing::internal::GetCapturedStderr();
        // In the last row k = 1 was read before the long line, yet the refusal must take it away
        // again, leaving the empty default.
        EXPECT_EQ(reader.get_string("a:k", ""), c.value);
        if (c.too_long_line == 0)
        {
            EXPECT_EQ(report, "");
            continue;
        }
        EXPECT_EQ(report, format_string("iniparser: input line too long in %s (%d)\n", path.c_str(), c.too_long_line));
        // Comparing the whole list also proves that the refusal is logged once and with nothing
        // else.
        EXPECT_EQ(logger.lines,
                  std::vector<std::string>{format_string("0:Refused INI file %s: input line too long (line %d)",
                                                         path.c_str(), c.too_long_line)});
    }
}

TEST_F(INIReader, AKeyWithoutAValueIsMissing)
{
    // A section is kept as a key with no value: a section named like a setting must not be read as one.
    ASSERT_TRUE(load("[Global:width]\n[Global:fullscreen]\n[Global:global_game_speed]\n[Global]\nname =\n"));
    // The header [Global:width] produces the same name as the key width in section Global, which
    // is how the two could be confused. The third name differs from its header in case, so the
    // lookup has to match it before finding that there is no value.
    for (const char* key : {"Global:width", "Global:fullscreen", "global:GLOBAL_GAME_SPEED", "Global"})
    {
        SCOPED_TRACE(key);
        EXPECT_EQ(reader.get_int(key, 7), 7);
        EXPECT_TRUE(reader.get_bool(key, true));
        EXPECT_FALSE(reader.get_bool(key, false));
        EXPECT_EQ(reader.get_double(key, 1.5), 1.5);
        EXPECT_EQ(reader.get_string(key, "default"), "default");
    }
    // An empty value is a value.
    EXPECT_EQ(reader.get_string("Global:name", "default"), "");
    // The empty text is converted like any other and holds no digits, so the result is 0 and the
    // default of 7 is not used.
    EXPECT_EQ(reader.get_int("Global:name", 7), 0);
}

TEST_F(INIReader, NumbersThatAreNotFiniteGiveTheDefault)
{
    // The texts nan, inf and -INF are valid input for C number parsing, and 1e999 exceeds the
    // range of a double and becomes infinity. 1e300 is huge but still finite, so it has to come
    // through unchanged.
    ASSERT_TRUE(load("[a]\nnan = nan\ninf = inf\nminus = -INF\nhuge = 1e999\nbig = 1e300\nword = fast\n"));
    EXPECT_EQ(reader.get_double("a:nan", 1.5), 1.5);
    EXPECT_EQ(reader.get_double("a:inf", 1.5), 1.5);
    EXPECT_EQ(reader.get_double("a:minus", 1.5), 1.5);
    EXPECT_EQ(reader.get_double("a:huge", 1.5), 1.5);
    EXPECT_EQ(reader.get_double("a:big", 1.5), 1e300);
    EXPECT_EQ(reader.get_double("a:word", 1.5), 0.0); // C rules: no digits read as 0
}

TEST_F(INIReader, ErrorsInTextCutAtANulNameTheRealFile)
{
    testing::internal::CaptureStderr();
    // The length is 4 + 6 + 9 characters plus the NUL. The stray line is the last one before the
    // cut, so the file is refused, and the report must carry the path the caller gave.
    EXPECT_FALSE(load(std::string("[a]\nx = 1\nnonsense\n\0", 20)));
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(report, "iniparser: syntax error in " + temp / "test.ini" + " (3):\n-> nonsense\n");
}

// This needs neither a file nor a logger and so uses plain TEST. It has its own suite name because
// GoogleTest does not allow TEST and TEST_F to share one.
TEST(INIReaderUnloaded, GettersGiveDefaults)
{
    INI_Reader reader;
    EXPECT_EQ(reader.get_int("a:b", 3), 3);
    EXPECT_EQ(reader.get_double("a:b", 0.5), 0.5);
    EXPECT_FALSE(reader.get_bool("a:b", false));
    EXPECT_EQ(reader.get_string("a:b"), "");
}
