/*
 * Fills game texts with values, either printf-style or by numbered places such as {0}, and checks
 * every format against the values before it is used. fill_text takes the translation from the
 * active localization; one that is missing or does not fit gives way to the source text, or to the
 * English one for story keys, with a single warning. The tests work through that path from the
 * outside and then call its parts, fill_printf and check_translation, directly.
 */
#include "game/data/TextFormatter.h"
#include "game/data/Localization.h"
#include "engine/core/ResourceManager.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>
#include <string>

using namespace Murkhollow;

namespace
{
class TextFormatterTest : public TestSupport::PlatformFixture
{
protected:
    TextFormatterTest()
    {
        // Which faults were already reported is remembered outside the fixture. Without the reset,
        // a fault logged by an earlier test would stay silent here and the warning counts would be
        // short.
        reset_reported_text_faults();
        logger.lines.clear(); // the configured language has no file here, which the localisation reports
    }

    // Loads a language whose only line translates the damage text.
    void translate_damage_line_as(const std::string& translation)
    {
        // The original has to repeat the table's source text letter for letter, apart from ASCII
        // case, because it is the key of the lookup.
        const std::string path = temp / "test.lang";
        std::ofstream(path) << "<lines><line original=\"%s took %i damage from %s effect\">" << translation
                            << "</line></lines>";
        ASSERT_TRUE(localization.load_translation_file(path));
    }

    // The values are numbered from 0 in this order: "Rat" is {0}, 5 is {1} and "Poison" is {2}.
    std::string damage_line() { return fill_text(TextId_TookDamageFromEffect, {"Rat", 5, "Poison"}); }

    size_t warnings() const
    {
        // Warnings are the recorded lines that begin with "1:"; errors begin with "0:" and are not
        // counted.
        return std::count_if(logger.lines.begin(), logger.lines.end(),
                             [](const std::string& line) { return line.rfind("1:", 0) == 0; });
    }

    // An empty root: the translator must not find the game's own language files, which would make it active.
    Orvane::ResourceManager resources;
    // Members are initialised in the order of their declaration, so this has to stay between
    // resources and localization: the root must be set before the localization's constructor looks
    // for its language. The comma expression only gives the call a value to store.
    const bool rooted = (resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1)), true);
    Localization localization;
};
} // namespace

TEST_F(TextFormatterTest, SourceTextIsFilledPrintfStyleWhenNoLanguageIsLoaded)
{
    EXPECT_EQ(damage_line(), "Rat took 5 damage from Poison effect");
    EXPECT_EQ(fill_text(TextId_LostManaFromEffect, {"Rat", 3, "Drain"}), "Rat lost 3 Mana from Drain effect");
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(TextFormatterTest, SourceTextIsFilledWithoutAnyLocalization)
{
    Localization* saved = Localization::instance;
    Localization::instance = nullptr;
    // An EXPECT and not an ASSERT, which would leave the test on failure and skip putting the
    // instance back.
    EXPECT_EQ(damage_line(), "Rat took 5 damage from Poison effect");
    Localization::instance = saved;
}

TEST_F(TextFormatterTest, NumberedTranslationReordersValues)
{
    // The order of the sentence differs from that of the values: {2} gives Poison, {0} Rat and {1}
    // 5.
    translate_damage_line_as("{2} hurt {0} for {1}");
    EXPECT_EQ(damage_line(), "Poison hurt Rat for 5");
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(TextFormatterTest, TranslationsThatDoNotFitShowTheSourceAndLogOnce)
{
    // A printf text of one value, as later texts ("Needs %s") are.
    const TranslatedText needs{TextId_Count, "Needs %s", TextStyle_Printf, "s"};
    // The text is held by reference, so it has to outlive the table: it is either the local above
    // or an entry of the program's own table.
    struct Case
    {
        const TranslatedText& text;
        const char* translation;
        std::vector<TextValue> values;
        const char* expected;
    };
    // The first three rows break the printf rules (too many conversions, a forbidden one, a wrong
    // type), the others those of numbered places (index too high, stray brace, none used). Each
    // time the source is shown, filled with the same values.
    const Case CASES[] = {
        {needs, "%s%s", {"Key"}, "Needs Key"},         // reads a second value that is not there
        {needs, "Braucht %s%n", {"Key"}, "Needs Key"}, // would write to memory
        {needs, "Braucht %d", {"Key"}, "Needs Key"},   // would read a string as an int
        {translated_text(TextId_TookDamageFromEffect),
         "{3} from {2}",
         {"Rat", 5, "Poison"},
         "Rat took 5 damage from Poison effect"}, // an index past the three values
        {translated_text(TextId_TookDamageFromEffect),
         "{0} }",
         {"Rat", 5, "Poison"},
         "Rat took 5 damage from Poison effect"},
        {translated_text(TextId_TookDamageFromEffect),
         "%s%s",
         {"Rat", 5, "Poison"},
         "Rat took 5 damage from Poison effect"}, // printf letters where numbers belong
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.translation);
        const std::string path = temp / "test.lang";
        std::ofstream(path) << "<lines><line original=\"" << c.text.source << "\">" << c.translation
                            << "</line></lines>";
        // Each load replaces the line of the round before, so the rows do not see each other's
        // translations.
        ASSERT_TRUE(localization.load_translation_file(path));
        const size_t before = warnings();
        EXPECT_EQ(fill_text(c.text, c.values), c.expected);
        // The second call must give the same text but no further warning, hence the rise by just
        // one below.
        EXPECT_EQ(fill_text(c.text, c.values), c.expected);
        ASSERT_EQ(warnings(), before + 1);
        EXPECT_NE(logger.lines.back().find(c.text.source), std::string::npos);
        EXPECT_NE(logger.lines.back().find(c.translation), std::string::npos);
    }
}

TEST_F(TextFormatterTest, MissingLineOfAnActiveLanguageShowsTheSource)
{
    const std::string path = temp / "other.lang";
    std::ofstream(path) << "<lines><line original=\"Load\">Laden</line></lines>";
    ASSERT_TRUE(localization.load_translation_file(path));
    EXPECT_EQ(damage_line(), "Rat took 5 damage from Poison effect");
    EXPECT_EQ(damage_line(), "Rat took 5 damage from Poison effect");
    // A missing line is reported once as well, although the text was asked for twice.
    EXPECT_EQ(warnings(), 1u);
}

TEST_F(TextFormatterTest, ValuesThatDoNotFitTheTableGiveNothing)
{
    // The table wants an int as the second value and gets a string; the next call leaves out the
    // third value. Here the caller's values are wrong, not the translation, so the source could
    // not be filled either and the result is empty. The two faults concern one text and are still
    // logged separately.
    EXPECT_EQ(fill_text(TextId_TookDamageFromEffect, {"Rat", "5", "Poison"}), "");
    EXPECT_EQ(fill_text(TextId_TookDamageFromEffect, {"Rat", 5}), "");
    EXPECT_EQ(warnings(), 2u);
}

TEST(TextFormatter, PrintfFillingChecksConversionsAgainstValues)
{
    struct Case
    {
        const char* format;
        bool fits;
        const char* expected;
    };
    // In the second row "%-5s" pads Rat to five places on the right, "%03d" turns 5 into 005 and
    // "%5.2f" puts a blank before 2.50. The refused rows include positions, a width taken from an
    // argument, length modifiers and a lone % at the end.
    const Case CASES[] = {
        {"%s took %i damage (%.1f%%)", true, "Rat took 5 damage (2.5%)"},
        {"[%-5s|%03d|%5.2f]", true, "[Rat  |005| 2.50]"},
        {"%s %d %e", true, "Rat 5 2.500000e+00"},
        {"%s %s %f", false, ""},    // an int where a string is read
        {"%s %i", false, ""},       // too few conversions
        {"%s %i %f %s", false, ""}, // too many
        {"%s %n %f", false, ""},
        {"%s %*d %f", false, ""},
        {"%1$s %2$i %3$f", false, ""},
        {"%s %li %f", false, ""},
        {"%s %i %f%", false, ""},
        {"%s %2000i %f", false, ""}, // a field wider than any line
        {"%s %i %.99999999999f", false, ""},
    };
    const std::vector<TextValue> values = {"Rat", 5, 2.5};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.format);
        std::string out = "untouched";
        std::string reason;
        EXPECT_EQ(fill_printf(c.format, values, out, reason), c.fits);
        // A refused format leaves the output as it was, even when its first conversions would have
        // fitted.
        EXPECT_EQ(out, c.fits ? c.expected : "untouched");
        EXPECT_EQ(reason.empty(), c.fits);
    }
}

// A NUL inside a translation is text, never part of a conversion: snprintf would stop at it.
TEST(TextFormatter, ANulByteIsNeitherConversionLetterNorFlag)
{
    using namespace std::string_literals;
    const std::vector<TextValue> values = {"Rat", 5};
    // The s suffix keeps the characters after the NUL; a plain literal turned into a string would
    // end there. The NUL stands in turn where a letter, a precision, a flag or a width might be
    // expected.
    for (const std::string& format : {"%s %."s + '\0', "%s %.\0i"s, "%s %\0i"s, "%s %-\0i"s, "%s %i %\0"s})
    {
        // Printed with escapes, so that the NUL shows in the trace.
        SCOPED_TRACE(testing::PrintToString(format));
        std::string out = "untouched";
        std::string reason;
        EXPECT_FALSE(fill_printf(format, values, out, reason));
        EXPECT_EQ(out, "untouched");
        EXPECT_FALSE(reason.empty());
    }
    // Outside a conversion it is kept as it stands.
    std::string out;
    std::string reason;
    ASSERT_TRUE(fill_printf("%s\0%i"s, values, out, reason)) << reason;
    // An octal escape takes at most three digits, so this is Rat, a NUL and the digit 5.
    EXPECT_EQ(out, "Rat\0005"s);
}

TEST(TextFormatter, EveryTableEntryIsUniqueAndItsSourceFitsItsValues)
{
    std::set<std::string> sources;
    for (const TranslatedText& text : translated_texts())
    {
        SCOPED_TRACE(text.source);
        // The source is the key of find_translated_text, so a second entry with the same one could
        // never be found. insert reports a duplicate with false.
        EXPECT_TRUE(sources.insert(text.source).second);
        // Compares addresses: the lookup must return this very entry and not one that merely looks
        // alike.
        EXPECT_EQ(find_translated_text(text.source), &text);
        // The source is always filled printf-style, whatever the style of its translations; a key is shown as it
        // stands and holds no conversion.
        const TranslatedText as_printf{text.id, text.source, TextStyle_Printf, text.arguments};
        if (text.source_is_key)
            EXPECT_EQ(std::string(text.source).find('%'), std::string::npos);
        else
            EXPECT_EQ(check_translation(as_printf, text.source), "");
        // Only some entries carry an English text. It is shown in place of a translation that does
        // not fit, so it must itself fit the values.
        if (text.english != nullptr)
        {
            EXPECT_EQ(check_translation(as_printf, text.english), "") << "the English stand-in fits the values";
        }
    }
    EXPECT_EQ(find_translated_text("not a text"), nullptr);
}

TEST(TextFormatter, CheckTranslationJudgesByTheTextsStyle)
{
    const TranslatedText& damage = translated_text(TextId_TookDamageFromEffect);
    EXPECT_EQ(check_translation(damage, "{0} took {1} damage from {2} effect"), "");
    // Three values are numbered 0 to 2, so 3 is the first index out of range.
    EXPECT_EQ(check_translation(damage, "{3}"), "Invalid format value number");
    // The last field has one letter per value, s for a string and i for an int, which is why a
    // second %s is refused below.
    const TranslatedText printf_text{TextId_TookDamageFromEffect, "%s took %i", TextStyle_Printf, "si"};
    EXPECT_EQ(check_translation(printf_text, "%s nahm %i"), "");
    EXPECT_NE(check_translation(printf_text, "%s nahm %s"), "");
    // The text's own source is refused as its translation, because translations of this entry use
    // numbered places and only the source is printf-style.
    EXPECT_NE(check_translation(damage, "%s took %i damage from %s effect"), "");
}

TEST_F(TextFormatterTest, AKeyTextIsFilledByItsTranslationAndShownAsItStandsWithoutOne)
{
    // Without a language the key itself is shown and the value goes unused, as a key has no
    // conversion to take it.
    EXPECT_EQ(fill_text(TextId_SkillToLearn, {"Stone Skin"}), "SKILL_TO_LEARN");

    const std::string path = temp / "test.lang";
    std::ofstream(path) << "<lines><line original=\"SKILL_TO_LEARN\">Teaches %s</line></lines>";
    ASSERT_TRUE(localization.load_translation_file(path));
    EXPECT_EQ(fill_text(TextId_SkillToLearn, {"Stone Skin"}), "Teaches Stone Skin");
    EXPECT_EQ(fill_text(TextId_LearnedSkill, {"Stone Skin"}), "Learned skill"); // no line: the key, logged once
}

// The story's key texts carry their English: a translation with other conversions than the one %s shows the
// English text filled, with one log line, and never reaches the C formatter.
TEST_F(TextFormatterTest, AStoryFormatThatDoesNotFitShowsItsEnglishFilled)
{
    struct Case
    {
        TextId id;
        const char* translation;
        const char* expected;
    };
    // The one value is a string, so %d has the wrong type, two %s are one too many and %n is
    // forbidden. The last row has no conversion at all and is refused too, since it would drop the
    // value.
    const Case CASES[] = {
        {TextId_OmpharWeaponLine, "Nur mit %d?", "Only with a bow? Bold."},
        {TextId_OmpharWeaponReply, "%s und %s", "Trust me, a bow never fails."},
        {TextId_StoryTitle, "Vor dir: %s%n", "Before you stands a bow."},
        {TextId_StoryTitle, "Vor dir", "Before you stands a bow."},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.translation);
        const TranslatedText& text = translated_text(c.id);
        const std::string path = temp / "test.lang";
        std::ofstream(path) << "<lines><line original=\"" << text.source << "\">" << c.translation << "</line></lines>";
        ASSERT_TRUE(localization.load_translation_file(path));
        const size_t before = warnings();
        EXPECT_EQ(fill_text(c.id, {"a bow"}), c.expected);
        EXPECT_EQ(fill_text(c.id, {"a bow"}), c.expected);
        // The last two rows share one text, and each must still log its own warning: a newly
        // loaded translation that does not fit is reported even if an earlier one of the same text
        // was.
        EXPECT_EQ(warnings(), before + 1);
    }
    const std::string path = temp / "test.lang";
    std::ofstream(path) << "<lines><line original=\"STORY_PAGE_3_1\">Vor dir: %s</line></lines>";
    ASSERT_TRUE(localization.load_translation_file(path));
    // A translation that fits is used, and the English text stays out of sight.
    EXPECT_EQ(fill_text(TextId_StoryTitle, {"Rackan"}), "Vor dir: Rackan");
}
