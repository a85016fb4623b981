/*
 * Runs format_numbered over templates paired with the text or error they must give, and checks
 * both halves of the FormatResult it returns. Numbers in braces count from zero and pick a value
 * by position, while doubled braces stand for one literal brace. Success is judged by ok() and the
 * text, failure by the error code, its message from format_error_message and an empty text.
 */
#include "engine/core/FormatTemplate.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvane;

TEST(FormatTemplate, FillsNumberedPlaceholders)
{
    struct Case
    {
        const char* pattern;
        const char* expected;
    };
    // All rows get the same three values, so {0} is Rat, {1} is 5 and {2} is Poison. In "{{{0}}}"
    // the first two braces give "{", then {0} gives "Rat", and the last two give "}".
    const Case CASES[] = {
        {"{0} took {1} damage from {2}", "Rat took 5 damage from Poison"},
        {"{2}: {1} by {0}", "Poison: 5 by Rat"}, // a translation may reorder
        {"{1} and {1}", "5 and 5"},              // repeated; {0} and {2} unused
        {"{{0}}", "{0}"},                        // escapes, not a placeholder
        {"{{{0}}}", "{Rat}"},
        {"%s took %i damage from %s", "%s took %i damage from %s"}, // no braces: unchanged
        {"", ""},
        {"{00}{002}", "RatPoison"}, // leading zeros read as decimal
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.pattern);
        const FormatResult result = format_numbered(c.pattern, "Rat", 5, std::string("Poison"));
        EXPECT_TRUE(result.ok()) << format_error_message(result.error);
        EXPECT_EQ(result.text, c.expected);
    }
}

TEST(FormatTemplate, ValuesPrintAsAStreamWould)
{
    // The four arguments differ in type, and 2.5f must print as 2.5, without padding zeros.
    EXPECT_EQ(format_numbered("{0}|{1}|{2}|{3}", -12, 2.5f, 'x', 1234567).text, "-12|2.5|x|1234567");
}

TEST(FormatTemplate, MalformedTemplatesReportTheirErrorAndBuildNothing)
{
    struct Case
    {
        const char* pattern;
        FormatError error;
        const char* message;
    };
    // With three values the highest usable number is 2, so {3} is the first one out of range. A
    // digit run too long for an integer type must land in the same error and not wrap round to a
    // small valid number.
    const Case CASES[] = {
        {"{3}", FormatError_InvalidValueNumber, "Invalid format value number"},
        {"a {99999999999999999999999} b", FormatError_InvalidValueNumber, "Invalid format value number"},
        {"{a}", FormatError_InvalidBraceContents, "Invalid brace contents: must be positive integer"},
        {"{1a}", FormatError_InvalidBraceContents, "Invalid brace contents: must be positive integer"},
        {"{-1}", FormatError_InvalidBraceContents, "Invalid brace contents: must be positive integer"},
        {"{}", FormatError_InvalidBraceContents, "Invalid brace contents: must be positive integer"},
        {"a } b", FormatError_UnescapedRightBrace, "Un-escaped right brace"},
        {"{0} }", FormatError_UnescapedRightBrace, "Un-escaped right brace"},
        {"}", FormatError_UnescapedRightBrace, "Un-escaped right brace"},
        {"damage {12", FormatError_UnexpectedEnd, "Unexpected end of string"},
        {"damage {", FormatError_UnexpectedEnd, "Unexpected end of string"},
        {"} {9}", FormatError_UnescapedRightBrace, "Un-escaped right brace"}, // the first error met decides
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.pattern);
        const FormatResult result = format_numbered(c.pattern, "Rat", 5, "Poison");
        EXPECT_EQ(result.error, c.error);
        EXPECT_STREQ(format_error_message(result.error), c.message);
        // Text in front of the fault is dropped as well: "a } b" must not return "a ".
        EXPECT_EQ(result.text, "");
    }
}

TEST(FormatTemplate, TemplateWithoutValuesAcceptsOnlyPlainText)
{
    EXPECT_EQ(format_numbered("plain {{text}}").text, "plain {text}");
    EXPECT_EQ(format_numbered("{0}").error, FormatError_InvalidValueNumber);
}
