/*
 * Exercises the lookup of translated lines by their original text, with language files written
 * into a temporary resource root. While no language is active a text comes back unchanged; once
 * one is active, a text without a line gives an empty string. The tests also pin what a failed
 * load or a refused language name does to the lines already loaded, and what gets logged.
 */
#include "game/data/Localization.h"
#include "game/data/Database.h"
#include "tests/game/data/LocalizationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Murkhollow;

namespace
{
class LocalizationTest : public TestSupport::LocalizationFixture
{
};
} // namespace

TEST_F(LocalizationTest, InactiveLocalizationPassesTextsThrough)
{
    EXPECT_EQ(localization.translate("Load"), "Load");
    EXPECT_EQ(localization.translate(""), "");
    std::string translation;
    // translate cannot tell a passed-through text from a translated one; find_translation answers
    // false when there is no line.
    EXPECT_FALSE(localization.find_translation("Load", translation));
}

TEST_F(LocalizationTest, LoadedLanguageLooksUpTextsWithoutRegardToAsciiCase)
{
    write_language("test", "<lines>"
                           "<line original=\"Load\">Laden</line>"
                           "<line original=\"LOAD\">second</line>" // same key: the first line wins
                           "<line original=\"caf\xC3\xA9\">accented</line>"
                           "<line original=\"Empty\"></line>" // no text: no line
                           "<line>no original</line>"
                           "</lines>");
    localization.set_language("test");
    EXPECT_TRUE(logger.has("2:Setting localization to test"));
    EXPECT_EQ(localization.current_language(), "test");
    EXPECT_TRUE(localization.is_active());

    for (const char* text : {"Load", "LOAD", "load", "lOaD"})
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(localization.translate(text), "Laden");
    }
    // The last two bytes are the UTF-8 form of a small accented e and match the key byte for byte.
    // The next query ends in A9's capital counterpart, 89, which is not folded and so finds
    // nothing.
    EXPECT_EQ(localization.translate("CAF\xC3\xA9"), "accented");
    EXPECT_EQ(localization.translate("CAF\xC3\x89"), ""); // only a to z change case
    // From here on an empty result means that the active language has no line, where an inactive
    // localization would have returned "Missing" itself.
    EXPECT_EQ(localization.translate("Missing"), "");
    EXPECT_EQ(localization.translate("Empty"), "");
    EXPECT_EQ(localization.translate(""), "");
    std::string translation;
    EXPECT_FALSE(localization.find_translation("Missing", translation));
    EXPECT_TRUE(logger.has("1:Translation line without original in " + (temp / "database/lang/test.lang")));
}

TEST_F(LocalizationTest, TextsOfEveryLengthAndCharacterTextsFindTheirLines)
{
    // Lookups upper-case short texts in place and longer ones into a string of their own: both must find the line.
    const std::string long_text = "A" + std::string(300, 'b') + "c";
    // Without its first letter this text is 255 long and must miss below, so a lookup compares the
    // whole length and not just a common part.
    const std::string edge_text(256, 'e');
    write_language("test", "<lines><line original=\"" + long_text + "\">long</line><line original=\"" + edge_text +
                               "\">edge</line><line original=\"Load\">Laden</line></lines>");
    localization.set_language("test");
    EXPECT_EQ(localization.translate(to_upper(long_text)), "long");
    EXPECT_EQ(localization.translate("a" + std::string(300, 'B') + "C"), "long");
    EXPECT_EQ(localization.translate(long_text + "d"), "");
    EXPECT_EQ(localization.translate(to_upper(edge_text)), "edge");
    EXPECT_EQ(localization.translate(edge_text.substr(1)), "");

    const char* characters = "lOAD";
    EXPECT_EQ(translated(characters), "Laden");
    EXPECT_EQ(translated(std::string(characters)), "Laden");
    // A null pointer counts as an empty text and must not reach a std::string constructor.
    EXPECT_EQ(translated(static_cast<const char*>(nullptr)), "");
}

TEST_F(LocalizationTest, SettingTheSameLanguageAgainDoesNothing)
{
    write_language("test", "<lines><line original=\"Load\">Laden</line></lines>");
    localization.set_language("test");
    // The first call has logged its own line, so a repeated load would show up as a higher count.
    const size_t lines = logger.lines.size();
    localization.set_language("test");
    EXPECT_EQ(logger.lines.size(), lines);
}

TEST_F(LocalizationTest, FailedLoadsLogAndKeepAnActiveLanguageActive)
{
    const std::string broken = temp / "database/lang/broken.lang";
    // Neither element is closed, so parsing fails. No language was active before, and texts still
    // pass through afterwards.
    write_language("broken", "<lines><line original=\"Load\">");
    EXPECT_FALSE(localization.load_language_file("broken"));
    EXPECT_FALSE(localization.is_active());
    EXPECT_EQ(localization.translate("Load"), "Load");
    ASSERT_FALSE(logger.lines.empty());
    // Only the start of the line is compared, since the rest is the parser's own wording: rfind
    // with position 0 finds nothing but a prefix.
    EXPECT_EQ(logger.lines.back().rfind("0:Error parsing XML file " + broken + ": ", 0), 0u) << logger.lines.back();

    write_language("good", "<lines><line original=\"Load\">Laden</line></lines>");
    EXPECT_TRUE(localization.load_language_file("good"));
    // Well-formed XML with the wrong root element, which is a different failure from the broken
    // file above.
    write_language("rootless", "<other/>");
    EXPECT_FALSE(localization.load_language_file("rootless"));
    EXPECT_TRUE(logger.has("0:Missing <lines> tag on localization file " + (temp / "database/lang/rootless.lang")));
    EXPECT_TRUE(localization.is_active());
    // The language stays active but the lines of "good" are gone: the answer is neither "Laden"
    // nor the text itself.
    EXPECT_EQ(localization.translate("Load"), "");
}

TEST_F(LocalizationTest, NamesThatAreNoLanguageFileAreRefusedAndTheLanguageKept)
{
    write_language("test", "<lines><line original=\"Load\">Laden</line></lines>");
    // This file exists, so "English" is refused below for its name and not for want of a file.
    write_language("English", "<lines/>");
    localization.set_language("test");
    for (const char* name : {"../test", "English", "missing", "", "te st", "test/../test"})
    {
        SCOPED_TRACE(name);
        // Cleared in each round, so that the single line expected below belongs to this name.
        logger.lines.clear();
        localization.set_language(name);
        EXPECT_EQ(localization.current_language(), "test");
        EXPECT_EQ(localization.translate("Load"), "Laden");
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(logger.lines[0].rfind("1:Unknown language '" + std::string(name) + "'", 0), 0u) << logger.lines[0];
    }
}

TEST(LocalizationLifeTest, StartsInTheConfiguredLanguage)
{
    TestSupport::TempFolder temp;
    std::filesystem::create_directories(temp / "database/lang");
    std::ofstream(temp / "database/lang/english.lang") << "<lines><line original=\"Load\">Load it</line></lines>";
    Orvane::ResourceManager resources;
    resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
    // The constructor loads the configured language at once, so both the file and the resource
    // root have to be in place before this line.
    Localization localization;
    EXPECT_EQ(Localization::instance, &localization);
    EXPECT_EQ(localization.current_language(), "english");
    EXPECT_EQ(localization.translate("LOAD"), "Load it");
}
