/*
 * Checks where death remains land in a tile's object stack and when the floor refuses to place
 * them. The fixture registers a sprite sheet with a chosen number of pictures under the floor's
 * own sheet name, a map is built from rows, and add_death_remains is judged by its return value
 * and by what the tile's stack holds afterwards. The sheet has to be registered before the call,
 * and the table of refusals swaps it between cases, which is why the fixture keeps a pointer to
 * it.
 */
#include "engine/core/Random.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class FloorRemainsTest : public FloorMapFixture
{
protected:
    // A remains sheet with `areas` pictures.
    void add_remains_sheet(int areas)
    {
        auto* sheet = new Orvane::SpriteSheet(Floor::DEATH_REMAINS_SHEET);
        for (int i = 0; i < areas; ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = "bones" + std::to_string(i);
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(static_cast<float>(i) * 8.0f, 0, 8, 8);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        remains_sheet = sheet;
    }

    void remove_remains_sheet()
    {
        // Null is an ordinary state here: the first case of a table arrives before a sheet was
        // added.
        if (remains_sheet == nullptr)
            return;
        // The manager lets go of the sheet before it is deleted; the other order would leave it
        // holding a pointer to freed memory.
        resources.remove_resource(Orvane::ResourceType_SpriteSheet, remains_sheet);
        delete remains_sheet;
        remains_sheet = nullptr;
    }

    Orvane::SpriteSheet* remains_sheet = nullptr; // owned by the resource manager while added
};
} // namespace

TEST_F(FloorRemainsTest, RemainsLieAboveTheFlatObjectsOfTheTile)
{
    add_remains_sheet(3);
    build({"...", "..."});
    GameObject* trap = make_object(Object_Hazard);
    trap->z_on_ground = true;
    GameObject* chest = make_object(Object_TreasureChest);
    ASSERT_TRUE(tile(2, 1)->push(trap, true));
    ASSERT_TRUE(tile(2, 1)->push(chest, true));
    Orvane::random_set_seed(5);

    ASSERT_TRUE(floor->add_death_remains(Orvane::Vector2<int>(2, 1)));
    const auto& stack = tile(2, 1)->objects;
    ASSERT_EQ(stack.size(), 3u);
    // Index 0 is the bottom of the stack. The trap, flat on the ground, stays there, the remains
    // go in at 1, and the chest moves up from 1 to 2.
    EXPECT_EQ(stack[0], trap);
    GameObject* remains = stack[1];
    EXPECT_EQ(stack[2], chest);
    EXPECT_EQ(remains->name, "death_remains");
    EXPECT_EQ(remains->type, Object_Custom);
    EXPECT_TRUE(remains->walkable);
    EXPECT_FALSE(remains->interactive);
    EXPECT_EQ(remains->tile, Orvane::Vector2<int>(2, 1));
    EXPECT_EQ(remains->position, floor->tile_to_pixel_center(2, 1));
    EXPECT_EQ(remains->get_area_name().rfind("bones", 0), 0u);
}

TEST_F(FloorRemainsTest, NoRemainsWithoutRoomOrPicture)
{
    struct Case
    {
        const char* what;
        int sheet_areas; // -1: no sheet at all
        bool full;
    };
    for (const Case& c : {Case{"no sheet", -1, false}, Case{"empty sheet", 0, false}, Case{"full stack", 2, true}})
    {
        SCOPED_TRACE(c.what);
        remove_remains_sheet();
        if (c.sheet_areas >= 0)
            add_remains_sheet(c.sheet_areas);
        build({"..."});
        if (c.full)
        {
            while (tile(0, 0)->objects.size() < static_cast<size_t>(TileSlot::MAX_OBJECTS))
                ASSERT_TRUE(tile(0, 0)->push(make_object(Object_Scenario), true));
        }
        const size_t before = tile(0, 0)->objects.size();
        EXPECT_FALSE(floor->add_death_remains(Orvane::Vector2<int>(0, 0)));
        EXPECT_EQ(tile(0, 0)->objects.size(), before);
        for (GameObject* object : tile(0, 0)->objects)
            EXPECT_NE(object->name, "death_remains");
        // Remains refused by a full stack are released: the sanitizer build reports them otherwise.
    }
    // The sheet with two pictures from the last case is still registered, so here it is the
    // position, outside the 3 x 1 map, that is refused.
    EXPECT_FALSE(floor->add_death_remains(Orvane::Vector2<int>(9, 9)));
}
