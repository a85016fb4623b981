#pragma once
#include <string>
#include <vector>

// Text helpers shared by the engine and the game. Text is UTF-8 throughout; nothing here throws.
namespace Orvane
{
// The white space that trim removes by default and that word_wrap strips from each line.
constexpr const char* WHITE_SPACE_CHARACTERS = " \f\n\r\t\v";

// printf-style formatting (C library rules). The result holds at most FORMAT_STRING_MAX_LENGTH bytes: a longer
// result is cut there, and a UTF-8 sequence split by the cut is dropped whole so the text stays valid UTF-8.
// A format error gives "". The work buffer is per thread, so calls from different threads do not clash.
constexpr int FORMAT_STRING_MAX_LENGTH = 2047;
std::string format_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Decimal text of the value: a minus sign for negatives, no padding. Independent of the global locale.
std::string int_to_string(int value);

// The value as a standard output stream in the classic locale writes it: "%g" with six significant digits ("1.5",
// "0.25", "1e+06"), as saved records hold their numbers. Written without making a stream, which cost most of a
// record's time.
std::string float_to_text(float value);

// Byte comparison of a's characters (up to its first terminator) with b; a null b never matches.
bool string_equals(const std::string& a, const char* b);

// The text without any of the listed characters at its end and its start ("" when made only of them).
std::string trim(const std::string& text, const std::string& characters = WHITE_SPACE_CHARACTERS);

// Number of code points of a null-terminated text; 0 when the text is not valid UTF-8 anywhere (or is null).
int utf8_length(const char* text);

// Breaks text into lines of at most max_per_line code points, breaking after U+0020 or U+3000. The end of the
// text counts as one more code point. A word longer than a line stays whole on a line of its own. Each line is
// trimmed of WHITE_SPACE_CHARACTERS; lines that trim to nothing are not appended. A max_per_line of 0 or below
// puts each word on its own line. Returns false (and appends nothing) when the text is not valid UTF-8.
bool word_wrap(const std::string& text, int max_per_line, std::vector<std::string>& out_lines);

// The folder part of a path, with "/" separators whatever the input used ("a\b/c" gives "a/b"). A path of one
// part gives "." (or "/" when it starts with "/"), so "%s/%s" of folder and file name stays a valid path.
std::string path_directory(const std::string& path);

// Copy with ASCII letters lower-cased; other bytes (UTF-8 sequences included) are kept as they are.
std::string to_lower(const std::string& text);

// Copy with the first byte upper-cased as the C locale does (only 'a' to 'z' change); "" stays "". Builds keys
// such as "Choose" + the class name, and names shown with a capital.
std::string capitalize_first(const std::string& text);

// The file name without its folders ('/' or '\') and without its last extension: "a/b.c.png" gives "b.c".
std::string file_base_name(const std::string& path);

// The text after the last '.' of the file name, case kept; "" when the file name (after the last '/' or '\')
// holds no '.', so a dot in a folder name is never taken for an extension.
std::string file_extension(const std::string& path);

// a and b joined by one "/": an empty part gives the other unchanged, and no "/" is added when a already ends
// with one or b starts with one. Nothing else is normalised ("a//b" stays as it is).
std::string join_path(const std::string& a, const std::string& b);

// Copy of the text with every occurrence of the pattern replaced, found in one pass from left to right. The search
// resumes after each inserted replacement and never looks into it, so a replacement that holds the pattern (a
// player-typed name such as "%attacked%") is inserted once rather than replaced for ever. An empty pattern changes
// nothing.
std::string string_replace_all(const std::string& text, const std::string& pattern, const std::string& replacement);
} // namespace Orvane
