/*
 * Checks that the Attributes lookups give the same result codes, value bits and text pointers as
 * tinyxml2's own queries on the same element. A shared helper stores one text as an attribute,
 * reads it both ways as int, float and bool, and then holds the plain_int and plain_float
 * shortcuts against stream extraction. Two tests feed that helper, one from a fixed table and one
 * from generated texts; the other two look names up on parsed elements, in many orders and among
 * many attributes. tinyxml2 answers the number texts at run time, so no table of expected numbers
 * has to be kept.
 */
#include "game/data/DatabaseFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Murkhollow::DatabaseFiles;

// The content readers' attribute lookups must answer exactly as tinyxml2's own, which the loaders used before and
// whose answers the content files were written against.
namespace
{
// These texts sit where number parsers tend to differ: blanks before and after, signs, leading
// zeros, hexadecimal, both sides of the 32-bit limit (2147483647 and 2147483648), more digits than
// a float holds, and trailing letters. A new text needs no expected value beside it.
const char* const NUMBER_TEXTS[] = {
    "",           "0",          "7",           "-7",          "+7",          " 7",        "7 ",         "\t3",
    "3\n",        "007",        "-0",          "-0.0",        "0.0",         "123456789", "-123456789", "1234567890",
    "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999", "0x1F",      "0X10",       " 0x1f",
    "-0x10",      "0x",         "1.5",         "-1.5",        "0.1",         "0.3",       "0.9",        "3.14159",
    "1234567",    "123456.7",   "12345678",    "1234567.8",   "0.0000001",   "9.999999",  "1e3",        "1e",
    "1E-2",       ".5",         "5.",          "-.5",         "-",           "--1",       "+-1",        "nan",
    "NaN",        "inf",        "-inf",        "infinity",    "true",        "True",      "TRUE",       "false",
    "False",      "FALSE",      "yes",         "1,5",         "1.5.2",       "12abc",     "abc",        "1 2",
    "0.5f",       "50;30;20"};

// Holds the result code together with the value left behind, so a failed query that still writes
// to its output counts as a difference.
struct Answer
{
    tinyxml2::XMLError error;
    std::uint32_t bits; // the value's bytes, so that NaN and -0 compare too
};

template <typename Value>
Answer answer(tinyxml2::XMLError error, Value value)
{
    // A bool fills one byte, so the zero start keeps the other three equal on both sides.
    std::uint32_t bits = 0;
    // A wider type such as double would make the copy below write past bits, so it is refused at
    // compile time.
    static_assert(sizeof(Value) <= sizeof(bits));
    std::memcpy(&bits, &value, sizeof(Value));
    return {error, bits};
}

bool operator==(const Answer& a, const Answer& b)
{
    return a.error == b.error && a.bits == b.bits;
}

// GoogleTest prints an Answer through this when a comparison fails; it has to stay in Answer's
// namespace to be found.
std::ostream& operator<<(std::ostream& out, const Answer& a)
{
    return out << "error " << a.error << ", bits " << a.bits;
}

// Every reading of one attribute text, by tinyxml2 and by Attributes, from the same starting values.
void expect_read_alike(const std::string& text)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("e");
    document.InsertEndChild(element);
    // Setting the attribute directly bypasses the XML parser, so tabs and newlines in the text
    // arrive unchanged.
    element->SetAttribute("a", text.c_str());
    Attributes attributes(element);
    SCOPED_TRACE("text '" + text + "'");

    // Both outputs start at the same unlikely value; for 'abc' the conversion fails and -99 has to
    // survive on both sides.
    int their_int = -99;
    int our_int = -99;
    const tinyxml2::XMLError their_int_error = element->QueryIntAttribute("a", &their_int);
    const tinyxml2::XMLError our_int_error = attributes.query_int("a", &our_int);
    EXPECT_EQ(answer(our_int_error, our_int), answer(their_int_error, their_int));

    float their_float = -99.0f;
    float our_float = -99.0f;
    const tinyxml2::XMLError their_float_error = element->QueryFloatAttribute("a", &their_float);
    const tinyxml2::XMLError our_float_error = attributes.query_float("a", &our_float);
    EXPECT_EQ(answer(our_float_error, our_float), answer(their_float_error, their_float));

    // With one start value, a failed read that wrote that same value would go unnoticed; starting
    // from false and from true exposes it.
    for (const bool start : {false, true})
    {
        bool their_bool = start;
        bool our_bool = start;
        const tinyxml2::XMLError their_bool_error = element->QueryBoolAttribute("a", &their_bool);
        const tinyxml2::XMLError our_bool_error = attributes.query_bool("a", &our_bool);
        EXPECT_EQ(answer(our_bool_error, our_bool), answer(their_bool_error, their_bool));
    }

    // What the readers of streams take from the texts the plain readers accept.
    int plain = 0;
    // The check runs one way: a text that plain_int refuses is not compared, but one that it
    // accepts must give the stream's number.
    if (plain_int(text.c_str(), &plain))
    {
        std::istringstream stream(text);
        int streamed = 0;
        EXPECT_TRUE(stream >> streamed);
        EXPECT_EQ(plain, streamed);
    }
    float plain_decimal = 0.0f;
    if (plain_float(text.c_str(), &plain_decimal))
    {
        std::istringstream stream(text);
        float streamed = 0.0f;
        EXPECT_TRUE(stream >> streamed);
        // The same code stands on both sides, so just the float's bits decide.
        EXPECT_EQ(answer(tinyxml2::XML_SUCCESS, plain_decimal), answer(tinyxml2::XML_SUCCESS, streamed));
    }
}
} // namespace

TEST(DatabaseFilesTest, NumbersAndBooleansReadAsTinyxml2ReadsThem)
{
    for (const char* text : NUMBER_TEXTS)
        expect_read_alike(text);
}

TEST(DatabaseFilesTest, RandomNumberTextsReadAsTinyxml2ReadsThem)
{
    // The repeated digits make numbers likely, while the letters can still spell true, nan and
    // inf.
    const std::string alphabet = "0123456789000111-+.eExX tnaifru";
    // The seed is fixed and the standard defines this generator's sequence, so a failing text
    // comes up again on the next run.
    std::mt19937 random(48);
    for (int round = 0; round < 4000; ++round)
    {
        std::string text;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        // Decimals of up to seven digits, the plain ones read without tinyxml2, in every spelling.
        if (round % 2 == 0)
            text = std::to_string(static_cast<int>(random() % 20000000) - 10000000);
        // The point lands at index 2 at the earliest and before the last character at the latest:
        // '-1234567' can become '-1.234567' or '-123456.7'. The size test keeps the modulus above
        // zero.
        if (round % 4 == 0 && text.size() > 2)
            text.insert(text.size() - 1 - random() % (text.size() - 2), ".");
        expect_read_alike(text);
    }
}

// Several names are prefixes of others (t, type, type_cast; nam, name), so a comparison that stops
// early would return the wrong attribute.
TEST(DatabaseFilesTest, LookupsInAnyOrderFindWhatTinyxml2Finds)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<e name=\"n\" type=\"t\" type_cast=\"throw\" t=\"short\" label=\"l\" nam=\"prefix\" "
                             "value=\"3\" x=\"&lt;&amp;&gt;\"/>"),
              tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = document.FirstChildElement("e");
    const char* const ASKED[] = {"name", "type",      "value",  "type_cast", "t",    "x",    "label", "nam",
                                 "name", "missing",   "name",   "typ",       "type", "",     "value", "x",
                                 "x",    "type_cast", "label2", "t",         "n",    "NAME", "label"};
    // Forward, backward and each name twice in a row: wherever a search starts, it finds the same.
    std::vector<const char*> orders(std::begin(ASKED), std::end(ASKED));
    orders.insert(orders.end(), std::rbegin(ASKED), std::rend(ASKED));
    for (const char* name : ASKED)
        orders.insert(orders.end(), {name, name});
    Attributes attributes(element);
    for (const char* name : orders)
    {
        SCOPED_TRACE(std::string("name '") + name + "'");
        const char* theirs = element->Attribute(name);
        const char* ours = attributes.text(name);
        EXPECT_EQ(ours, theirs); // the same text in the document, not a copy
        // The preset text shows that read_text leaves its output alone when the attribute is
        // absent.
        std::string read = "kept";
        attributes.read_text(name, read);
        EXPECT_EQ(read, theirs != nullptr ? theirs : "kept");
    }
    EXPECT_STREQ(attributes.text("x"), "<&>");
}

TEST(DatabaseFilesTest, AnElementWithManyAttributesIsSearchedWhole)
{
    std::string xml = "<e";
    for (int i = 0; i < 40; ++i)
        xml += " a" + std::to_string(i) + "=\"" + std::to_string(i * 3) + "\"";
    xml += "/>";
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = document.FirstChildElement("e");
    Attributes attributes(element);
    // Asking starts with a41 and a40, which do not exist, and then runs against document order;
    // the last attribute, a39, holds 117.
    for (int i = 41; i >= 0; --i)
    {
        const std::string name = "a" + std::to_string(i);
        EXPECT_EQ(attributes.text(name.c_str()), element->Attribute(name.c_str())) << name;
        int value = -1;
        EXPECT_EQ(attributes.query_int(name.c_str(), &value),
                  i < 40 ? tinyxml2::XML_SUCCESS : tinyxml2::XML_NO_ATTRIBUTE);
        EXPECT_EQ(value, i < 40 ? i * 3 : -1);
    }
}
