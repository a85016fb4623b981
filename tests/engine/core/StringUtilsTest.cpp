#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// U+3000 IDEOGRAPHIC SPACE and two two-ideograph words, spelled in bytes so the cases stay readable.
const std::string IDEO_SPACE = "\xE3\x80\x80";
const std::string KANJI = "\xE6\xBC\xA2\xE5\xAD\x97";
} // namespace

TEST(StringUtils, FormatStringFillsPlaceholders)
{
    EXPECT_EQ(format_string("%s: %i%s", "Gold", 12, "g"), "Gold: 12g");
    EXPECT_EQ(format_string("(%.0f/%.0f)", 2.4, 10.0), "(2/10)");
    EXPECT_EQ(format_string("%s", ""), "");
}

TEST(StringUtils, FormatStringCutsLongResultsAtTheLimit)
{
    const std::string exact(FORMAT_STRING_MAX_LENGTH, 'x');
    EXPECT_EQ(format_string("%s", exact.c_str()), exact);

    const std::string long_text(5000, 'y');
    const std::string result = format_string("%s", long_text.c_str());
    EXPECT_EQ(result, long_text.substr(0, FORMAT_STRING_MAX_LENGTH));

    // The buffer is reused: a short result after a long one carries nothing of it.
    EXPECT_EQ(format_string("%i", 7), "7");
}

TEST(StringUtils, FormatStringCutNeverSplitsAUtf8Sequence)
{
    // 2046 ASCII bytes, then a three-byte ideograph straddling the limit: it goes whole.
    const std::string text = std::string(FORMAT_STRING_MAX_LENGTH - 1, 'a') + KANJI;
    const std::string result = format_string("%s", text.c_str());
    EXPECT_EQ(result, std::string(FORMAT_STRING_MAX_LENGTH - 1, 'a'));
    EXPECT_GT(utf8_length(result.c_str()), 0);

    // A sequence ending exactly at the limit is kept.
    const std::string fits = std::string(FORMAT_STRING_MAX_LENGTH - 3, 'a') + KANJI;
    EXPECT_EQ(format_string("%s", fits.c_str()), fits.substr(0, FORMAT_STRING_MAX_LENGTH));
}

TEST(StringUtils, IntToString)
{
    struct Case
    {
        int value;
        const char* expected;
    };
    const Case CASES[] = {
        {0, "0"}, {-7, "-7"}, {1200, "1200"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(int_to_string(c.value), c.expected);
}

TEST(StringUtils, StringEquals)
{
    struct Case
    {
        std::string a;
        const char* b;
        bool expected;
    };
    const Case CASES[] = {
        {"floor", "floor", true},
        {"", "", true},
        {"floor", "floo", false}, // prefix is not equal
        {"floo", "floor", false},
        {"Floor", "floor", false},              // byte compare, case matters
        {std::string("ab\0cd", 5), "ab", true}, // a is read up to its terminator
        {"floor", nullptr, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(string_equals(c.a, c.b), c.expected);
    }
}

TEST(StringUtils, Trim)
{
    struct Case
    {
        const char* text;
        const char* characters;
        const char* expected;
    };
    const Case CASES[] = {
        {"  key = value \t", " \t", "key = value"},
        {"\r\n\f\vword\v\f\n\r", WHITE_SPACE_CHARACTERS, "word"},
        {"   ", " ", ""},
        {"", " ", ""},
        {"xxaxbxx", "x", "axb"}, // inner characters stay
        {"abc", "", "abc"},
        {",;a;,", ",;", "a"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(trim(c.text, c.characters), c.expected);
    }
    EXPECT_EQ(trim(" \tdefault\n"), "default");
}

TEST(StringUtils, Utf8LengthCountsCodePointsAndRejectsInvalidText)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case CASES[] = {
        {"", 0},
        {"hello", 5},
        {"h\xC3\xA9llo", 5}, // one two-byte letter
        {"\xE6\xBC\xA2\xE5\xAD\x97\xE3\x80\x80", 3},
        {"\xF0\x9F\x98\x80!", 2}, // four-byte sequence
        {"ab\x80yz", 0},          // lone continuation byte
        {"ab\xE3\x80", 0},        // truncated at the end: utf8::distance would throw
        {"\xC0\xAF", 0},          // overlong encoding of '/'
        {"\xED\xA0\x80", 0},      // UTF-16 surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"\xFF", 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8_length(c.text), c.expected);
    }
    EXPECT_EQ(utf8_length(nullptr), 0);
}

TEST(StringUtils, WordWrap)
{
    struct Case
    {
        std::string text;
        int max;
        std::vector<std::string> expected;
    };
    const Case CASES[] = {
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"ab cd", 5, {"ab", "cd"}}, // the end of the text counts as one more code point
        {"ab cd", 6, {"ab cd"}},
        {"abcdefghij kl", 3, {"abcdefghij", "kl"}}, // a long word stays whole
        {"abcdefghij", 3, {"abcdefghij"}},
        // After a word longer than the line, the line ends at the next break: no words piled onto it.
        {"abcdefghijkl a b", 10, {"abcdefghijkl", "a b"}},
        {"ab abcdefghij cd", 4, {"ab", "abcdefghij", "cd"}},
        // The break after U+3000 stays on the first line: the trim only removes ASCII white space.
        {KANJI + IDEO_SPACE + KANJI, 2, {KANJI + IDEO_SPACE, KANJI}},
        {KANJI + IDEO_SPACE + KANJI, 5, {KANJI + IDEO_SPACE, KANJI}},
        {KANJI + IDEO_SPACE + KANJI, 6, {KANJI + IDEO_SPACE + KANJI}},
        {"  lead and trail  ", 100, {"lead and trail"}},
        {"a\tb c", 3, {"a\tb", "c"}}, // only the two spaces are breaks, not the tab
        {"a  b", 1, {"a", "b"}},      // a line of blanks alone gives no empty line
        {"", 10, {}},
        {"   ", 10, {}},
        {"one two three", 0, {"one", "two", "three"}},
        {"one two three", -5, {"one", "two", "three"}}, // negative max: one word per line, like 0
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.max));
        std::vector<std::string> lines;
        EXPECT_TRUE(word_wrap(c.text, c.max, lines));
        EXPECT_EQ(lines, c.expected);
    }
}

TEST(StringUtils, WordWrapAppendsAndRejectsInvalidUtf8)
{
    std::vector<std::string> lines = {"kept"};
    EXPECT_TRUE(word_wrap("ab cd", 2, lines));
    EXPECT_EQ(lines, std::vector<std::string>({"kept", "ab", "cd"}));

    EXPECT_FALSE(word_wrap("ab cd \xE3\x80", 2, lines)); // truncated sequence at the end
    EXPECT_FALSE(word_wrap("\x80 ab", 2, lines));
    EXPECT_EQ(lines, std::vector<std::string>({"kept", "ab", "cd"}));
}

TEST(StringUtils, PathDirectory)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    const Case CASES[] = {
        {"GameResources/sound/fx.soundbank", "GameResources/sound"},
        {"/a/b/c.txt", "/a/b"},
        {"a\\b/c", "a/b"},   // either separator in, "/" out
        {"a//b///c", "a/b"}, // empty parts are dropped
        {"fonts/ui.xml", "fonts"},
        {"ui.xml", "."}, // bare name: the current folder, so "%s/%s" still works
        {"/ui.xml", "/"},
        {"", "."},
        {"/", "/"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(path_directory(c.path), c.expected);
    }
}

TEST(StringUtils, ToLowerChangesOnlyAsciiLetters)
{
    EXPECT_EQ(to_lower("Hero_Sheet-01.PNG"), "hero_sheet-01.png");
    EXPECT_EQ(to_lower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9"); // UTF-8 bytes untouched
    EXPECT_EQ(to_lower(""), "");
}

TEST(StringUtils, CapitalizeFirstChangesOnlyALeadingAsciiLetter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"warrior", "Warrior"},
        {"Hard", "Hard"},                           // already upper-case
        {"", ""},                                   // empty stays empty
        {"1st floor", "1st floor"},                 // not a letter
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}, // a UTF-8 lead byte is not a C-locale letter
        {"a", "A"},
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(capitalize_first(text), expected);
    }
}

TEST(StringUtils, FileBaseNameAndExtension)
{
    struct Case
    {
        const char* path;
        const char* base;
        const char* extension;
    };
    const Case CASES[] = {
        {"GameResources/sheets/hero.xml", "hero", "xml"},
        {"C:\\games\\save.dat", "save", "dat"},
        {"archive.tar.gz", "archive.tar", "gz"}, // only the last extension
        {"Music.OGG", "Music", "OGG"},           // case kept
        {"noext", "noext", ""},
        {"folder.d/noext", "noext", ""}, // a dot in a folder is no extension
        {"/home/u/.local/share/x", "x", ""},
        {"trailing.", "trailing", ""},
        {".hidden", "", "hidden"},
        {"dir/", "", ""},
        {"", "", ""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_base_name(c.path), c.base);
        EXPECT_EQ(file_extension(c.path), c.extension);
    }
}

TEST(StringUtils, JoinPathAddsOneSeparatorOnlyWhereNeeded)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case CASES[] = {
        {"GameResources", "database/items_db.xml", "GameResources/database/items_db.xml"},
        {"GameResources/", "database", "GameResources/database"},
        {"GameResources", "/database", "GameResources/database"},
        {"GameResources/", "/database", "GameResources//database"}, // not normalised
        {"", "database", "database"},
        {"GameResources", "", "GameResources"},
        {"", "", ""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string(c.a) + " + " + c.b);
        EXPECT_EQ(join_path(c.a, c.b), c.joined);
    }
}

TEST(StringUtils, StringReplaceAllReplacesEachOccurrenceOnce)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        const char* replacement;
        const char* result;
    };
    const Case CASES[] = {
        {"You reached floor %floor%.", "%floor%", "3", "You reached floor 3."},
        {"%attacker% hits %attacked%, %attacked% bleeds", "%attacked%", "Rat", "%attacker% hits Rat, Rat bleeds"},
        {"line one\nline two\n", "\n", " ", "line one line two "},
        {"no placeholder here", "%floor%", "3", "no placeholder here"},
        {"", "%floor%", "3", ""},
        {"%damage%%damage%", "%damage%", "", ""},
        // A replacement holding the pattern is inserted as it stands, never searched again.
        {"%attacker% hits %attacked%", "%attacked%", "%attacked%", "%attacker% hits %attacked%"},
        {"Hero: %attacked%", "%attacked%", "[%attacked%]", "Hero: [%attacked%]"},
        // A match that appears only where the replacement meets the text that follows is not taken.
        {"aaab", "ab", "b", "aab"},
        // Matches do not overlap: the search resumes after the replaced text.
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        // Multi-byte UTF-8 text is matched and copied byte for byte.
        {"\xE6\xBC\xA2 %floor% \xE5\xAD\x97", "%floor%", "\xE3\x80\x80", "\xE6\xBC\xA2 \xE3\x80\x80 \xE5\xAD\x97"},
        {"text stays", "", "x", "text stays"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern + " -> " + c.replacement);
        EXPECT_EQ(string_replace_all(c.text, c.pattern, c.replacement), c.result);
    }
}
