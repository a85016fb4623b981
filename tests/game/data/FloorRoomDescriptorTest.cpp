/*
 * Runs each known room name through one reused descriptor, then an unknown one that has to fall
 * back and log.
 */
#include "game/data/FloorRoomDescriptor.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

using FloorRoomDescriptorTest = TestSupport::PlatformFixture;

TEST_F(FloorRoomDescriptorTest, RoomTypesByNameAndUnknownNamesBecomeRegularWithAnError)
{
    const std::pair<const char*, RoomType> CASES[] = {
        {"regular", Room_Regular}, {"hidden", Room_Hidden}, {"dungeon_entrance", Room_DungeonEntrance},
        {"shop", Room_Shop},       {"boss", Room_Boss},     {"final_boss", Room_FinalBoss},
        {"arena", Room_Arena},
    };
    FloorRoomDescriptor room;
    for (const auto& [name, type] : CASES)
    {
        SCOPED_TRACE(name);
        // 99 matches no room type, so a name that left the field alone would fail.
        room.room_type = 99;
        room.set_room_type(name);
        EXPECT_EQ(room.room_type, type);
    }
    EXPECT_TRUE(logger.lines.empty());

    // Names are case-sensitive. The room is still an arena here, so Regular has to be written.
    room.set_room_type("Boss");
    EXPECT_EQ(room.room_type, Room_Regular);
    EXPECT_TRUE(logger.has("0:Could not find room type (Boss) defaulting to Regular Room"));
}
