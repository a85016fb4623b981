/*
 * Sends console commands to a floor and compares the whole captured log with the expected lines,
 * so a missing, extra or reordered line fails. run() empties the log first, so laying out the
 * floor adds nothing to the comparison.
 */
#include "game/world/Floor.h"
#include "game/world/Tile.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
class FloorCommandTest : public FloorMapFixture
{
protected:
    void run(std::vector<std::string> arguments)
    {
        logger.lines.clear();
        floor->on_console_command(arguments);
    }
};
} // namespace

TEST_F(FloorCommandTest, WithoutArgumentsItComplains)
{
    build({"..."});
    run({});
    EXPECT_EQ(logger.lines, (std::vector<std::string>{"0:Wrong parameters number"}));
    // An unknown command is ignored without a message, unlike an empty argument list.
    run({"nonsense"});
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(FloorCommandTest, ListCountsEveryKindOfObject)
{
    // A door counts once as the tile's door and once as a stacked object; an occupant counts as an entity.
    build({"DM.P", "...."});
    GameObject* stray = make_object(static_cast<ObjectType>(99));
    ASSERT_TRUE(tile(2, 1)->push(stray, true));
    ASSERT_TRUE(tile(2, 1)->push(make_object(Object_Item), true));
    run({"list"});

    // The total is the sum of the kinds: 1 entity, 2 for the door, 1 item, 1 pad and 1 unknown
    // make 6. Type 99 matches no named kind and lands in the unknown line.
    const std::vector<std::string> expected = {
        "4:Floor size (4x2)",  "4:Enemies (0)",     "4:Total Objects (6)", "4:entity (1)",
        "4:door (2)",          "4:item (1)",        "4:teleport_pad (1)",  "4:treasure_chest (0)",
        "4:scenario (0)",      "4:hazard (0)",      "4:item_container (0)", "4:fountain (0)",
        "4:shrine (0)",        "4:custom (0)",      "4:loose_tile (0)",     "4:quest_stone (0)",
        "4:decor (0)",         "4:unknown (1)",
    };
    EXPECT_EQ(logger.lines, expected);
}
