#include "engine/core/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orvane;

namespace
{
struct TokenCase
{
    std::string text;
    const char* delimiters; // nullptr keeps the defaults (tab, line feed, carriage return, blank)
    int max_tokens;
    std::vector<std::string> expected;
};

void set_delimiters(StringTokenizer& tokenizer, const char* delimiters)
{
    if (delimiters == nullptr)
        return;
    tokenizer.clear_delimiters();
    for (const char* c = delimiters; *c != '\0'; ++c)
        tokenizer.add_delimiter(*c);
}
} // namespace

TEST(StringTokenizer, SplitsAtDelimitersAndHonoursQuotes)
{
    const TokenCase CASES[] = {
        {"  a,b;;c ", ",;", 0, {"  a", "b", "c "}}, // runs of delimiters give no empty token
        {"say \"hello world\" now", nullptr, 0, {"say", "hello world", "now"}},
        {"\t-console\r\n -x ", nullptr, 0, {"-console", "-x"}},
        {"a b c d", nullptr, 2, {"a", "b"}}, // the rest of the text is ignored
        {"a b c d", nullptr, -1, {"a", "b", "c", "d"}},
        {"\"a b\" c", nullptr, 1, {"a b"}},                  // a quoted token counts toward the limit
        {"a \"\" b", nullptr, 0, {"a", "", "b"}},            // an empty pair is an empty token
        {"x \"rest of it", nullptr, 0, {"x", "rest of it"}}, // unclosed quote takes the rest
        {"x \"", nullptr, 0, {"x", ""}},
        {"ab\"cd ef\"", nullptr, 0, {"ab\"cd", "ef\""}}, // quotes inside a token are plain characters
        {"\"ab\"cd", nullptr, 0, {"ab", "cd"}},          // scanning resumes right after the closing quote
        {"\"a;b\";c", ";", 0, {"a;b", "c"}},
        {"\"a\"", "\"", 0, {"a"}}, // a quote that is a delimiter is only a delimiter
        {"", nullptr, 0, {}},
        {" \t\r\n ", nullptr, 0, {}},
        {"sword:1:3", ":", 0, {"sword", "1", "3"}},
        {"a b", "", 0, {"a b"}}, // no delimiters: the whole text
    };
    for (const TokenCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        StringTokenizer tokenizer;
        set_delimiters(tokenizer, c.delimiters);
        EXPECT_EQ(tokenizer.tokenize(c.text, c.max_tokens), static_cast<int>(c.expected.size()));
        EXPECT_EQ(tokenizer.get_tokens(), c.expected);
    }
}

TEST(StringTokenizer, EachSplitReplacesThePreviousTokens)
{
    StringTokenizer tokenizer;
    EXPECT_EQ(tokenizer.tokenize("a much longer first text with words", 0), 7);
    EXPECT_EQ(tokenizer.tokenize("x y", 0), 2);
    EXPECT_EQ(tokenizer.get_tokens(), std::vector<std::string>({"x", "y"}));
    tokenizer.clear();
    EXPECT_EQ(tokenizer.token_count(), 0);
}

TEST(StringTokenizer, TokenAccessOutsideTheListGivesEmpty)
{
    StringTokenizer tokenizer;
    tokenizer.tokenize("zero one", 0);
    EXPECT_EQ(tokenizer.get_token(1), "one");
    EXPECT_EQ(tokenizer.get_token(-1), "");
    EXPECT_EQ(tokenizer.get_token(2), "");
    EXPECT_EQ(tokenizer.token_or_empty(2), "");
}

TEST(StringTokenizer, FindTokenGivesFirstExactMatch)
{
    StringTokenizer tokenizer;
    tokenizer.tokenize("help Screen screen screen", 0);
    EXPECT_EQ(tokenizer.find_token("screen"), 2);
    EXPECT_EQ(tokenizer.find_token("Screen"), 1);
    EXPECT_EQ(tokenizer.find_token("scree"), -1);
    EXPECT_EQ(tokenizer.find_token(""), -1);
}

TEST(StringTokenizer, DelimitersCanBeReplaced)
{
    StringTokenizer tokenizer;
    EXPECT_TRUE(tokenizer.is_delimiter(' '));
    tokenizer.clear_delimiters();
    EXPECT_FALSE(tokenizer.is_delimiter(' '));
    tokenizer.add_delimiter('/');
    tokenizer.add_delimiter('/'); // duplicates are harmless
    EXPECT_TRUE(tokenizer.is_delimiter('/'));
    EXPECT_EQ(tokenizer.tokenize("a b/c", 0), 2);
    EXPECT_EQ(tokenizer.get_token(0), "a b");
}
