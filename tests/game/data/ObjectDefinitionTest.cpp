/*
 * Looks up properties held in two parallel lists, where the value of a key stands at the same
 * index as its name. The return value tells whether the key was found, and a miss leaves the
 * output alone.
 */
#include "game/data/ObjectDefinition.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

TEST(ObjectDefinitionTest, PropertiesAnswerTheFirstOfAKeyAndReadLeadingNumbers)
{
    ObjectDefinition definition;
    definition.prop_names = {"damage", "damage", "chance", "word", "big"};
    definition.prop_values = {"12abc", "99", "0.25x", "abc", "99999999999"};

    std::string text = "untouched";
    EXPECT_TRUE(definition.get_string("damage", &text));
    EXPECT_EQ(text, "12abc"); // the first of the two
    // A null output is allowed and turns the call into a mere test for the key.
    EXPECT_TRUE(definition.get_string("chance", nullptr));

    int number = -1;
    EXPECT_TRUE(definition.get_int("damage", &number));
    EXPECT_EQ(number, 12);
    // "abc" has no leading number, yet the call succeeds with 0: true does not mean that a number
    // was read.
    EXPECT_TRUE(definition.get_int("word", &number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(definition.get_int("big", &number));
    EXPECT_EQ(number, 2147483647); // saturated by the stream

    float value = -1.0f;
    EXPECT_TRUE(definition.get_float("chance", &value));
    EXPECT_FLOAT_EQ(value, 0.25f);

    text = "untouched";
    number = -1;
    value = -1.0f;
    EXPECT_FALSE(definition.get_string("Damage", &text)); // keys are case-sensitive
    EXPECT_FALSE(definition.get_int("missing", &number));
    EXPECT_FALSE(definition.get_float("missing", &value));
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(number, -1);
    EXPECT_FLOAT_EQ(value, -1.0f);
}

TEST(ObjectDefinitionTest, PropertyListsOfUnequalLengthAnswerOnlyComplete)
{
    ObjectDefinition definition;
    definition.prop_names = {"a", "b"};
    // "b" stands at index 1, where there is no value, so it counts as missing.
    definition.prop_values = {"1"};
    EXPECT_TRUE(definition.get_string("a", nullptr));
    EXPECT_FALSE(definition.get_string("b", nullptr));
}
