/*
 * Checks how a GameObject_Custom takes its state from a DungeonProp and writes it back. Each test
 * builds a record from key/value pairs, passes it to a fresh object through update_from_prop, then
 * inspects the object's fields and the captured log. The first test also sends the state back out
 * through fill_prop and compares it pair by pair with the input.
 */
#include "game/world/GameObject_Custom.h"
#include "game/world/DungeonProp.h"
#include "tests/game/world/CreatureArtFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;

namespace
{
using CustomPairs = std::vector<std::pair<const char*, const char*>>;

class GameObject_CustomTest : public CreatureArtFixture
{
protected:
    static DungeonProp record_of(const CustomPairs& pairs)
    {
        DungeonProp record(Object_Custom, "banner");
        record.tile = Orvane::Vector2<int>(5, 2);
        for (const auto& [key, value] : pairs)
            record.add(key, value);
        return record;
    }

    // Searching backwards from position 0 can match only at the start of the line, so "0:Unable"
    // counts as an error while "10:Unable" does not.
    long errors() const
    {
        return std::count_if(logger.lines.begin(), logger.lines.end(),
                             [](const std::string& line) { return line.rfind("0:", 0) == 0; });
    }
};

TEST_F(GameObject_CustomTest, ARecordSetsUpTheWholeObjectAndItsSaveRestoresTheSame)
{
    // The save is compared by index and as text, so these pairs must stand in the order fill_prop
    // writes them and in its spelling: "true" for can_be_walked, but "0" or "1" for the other
    // flags. The sizes 2 and 3 differ so that swapped axes would show.
    const CustomPairs PAIRS = {{"sheet", "hero"},
                               {"image", "b"},
                               {"label", "OBJECT_BANNER"},
                               {"can_be_walked", "true"},
                               {"is_interactive", "0"},
                               {"cast_shadow", "0"},
                               {"z_on_ground", "1"},
                               {"sx", "2"},
                               {"sy", "3"}};
    GameObject_Custom custom;
    custom.update_from_prop(record_of(PAIRS));

    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(custom.name, "banner");
    EXPECT_EQ(custom.tile, Orvane::Vector2<int>(5, 2));
    EXPECT_EQ(custom.label, "OBJECT_BANNER");
    EXPECT_TRUE(custom.walkable);
    EXPECT_FALSE(custom.interactive);
    EXPECT_FALSE(custom.cast_shadow);
    EXPECT_TRUE(custom.z_on_ground);
    EXPECT_EQ(custom.tile_size, Orvane::Vector2<int>(2, 3));
    EXPECT_NE(custom.get_texture(), nullptr);

    // The name starts out different from "banner", so the name check below passes only if
    // fill_prop writes it.
    DungeonProp saved(Object_Custom, "");
    custom.fill_prop(saved);
    // Stops the test on a count mismatch, before the loop could index past the end of the saved
    // keys.
    ASSERT_EQ(saved.keys.size(), PAIRS.size());
    for (size_t i = 0; i < PAIRS.size(); ++i)
    {
        EXPECT_EQ(saved.keys[i], PAIRS[i].first);
        EXPECT_EQ(saved.values[i], PAIRS[i].second) << PAIRS[i].first;
    }
    EXPECT_EQ(saved.name, "banner");
    EXPECT_EQ(saved.type, Object_Custom);
}

TEST_F(GameObject_CustomTest, OnlyTheExactWordTrueMakesItWalkableAndOtherWordsLeaveItAsItWas)
{
    struct Case
    {
        const char* can_be_walked; // null: no pair
        bool walkable_before;
        bool expected;
    };
    // The last row starts walkable and stays so, which shows that "false" does not clear the flag.
    const Case CASES[] = {
        {"true", false, true}, {"TRUE", false, false}, {"1", false, false},
        {nullptr, false, false}, {"false", true, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.can_be_walked != nullptr ? c.can_be_walked : "absent");
        CustomPairs pairs = {{"sheet", "hero"}, {"image", "a"}};
        if (c.can_be_walked != nullptr)
            pairs.emplace_back("can_be_walked", c.can_be_walked);
        GameObject_Custom custom;
        custom.walkable = c.walkable_before;
        custom.update_from_prop(record_of(pairs));
        EXPECT_EQ(custom.is_walkable(), c.expected);
    }
}

TEST_F(GameObject_CustomTest, ARecordWithoutSheetOrImageLogsOneErrorAndLeavesTheObjectImageless)
{
    const CustomPairs CASES[] = {{{"sheet", "hero"}}, {{"image", "a"}}, {{"sheet", ""}, {"image", "a"}}, {}};
    for (const CustomPairs& pairs : CASES)
    {
        SCOPED_TRACE(testing::Message() << pairs.size() << " pairs");
        // The log outlives each case, so without this the second case would count two errors.
        logger.lines.clear();
        GameObject_Custom custom;
        custom.update_from_prop(record_of(pairs));
        // Must be an ASSERT, because back() on an empty log is undefined.
        ASSERT_EQ(errors(), 1);
        const std::string& line = logger.lines.back();
        for (const auto& [key, value] : pairs)
            EXPECT_NE(line.find(std::string("\"") + value + "\""), std::string::npos) << line;
        EXPECT_EQ(custom.get_texture(), nullptr);
        EXPECT_EQ(custom.get_area_name(), "");
    }
}
} // namespace
