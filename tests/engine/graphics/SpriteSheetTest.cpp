/*
 * Checks how sheet files become lists of areas, how areas are looked up by name, and how an area
 * obtains and loses its texture. The parsing tests write XML into the fixture's temporary folder,
 * load it without a resource manager and compare areas or log lines. The later tests add a manager
 * over a headless device, because textures are loaded lazily and area and texture keep listener
 * links that must be undone whichever of them is freed first.
 */
#include "engine/graphics/SpriteSheet.h"

#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/ovPolygon.h"
#include "support/PlatformFixture.h"
#include "support/ResourceFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
class SpriteSheetTest : public TestSupport::PlatformFixture
{
protected:
    // Writes the text as a sheet file and reads it back.
    std::unique_ptr<SpriteSheet> read(const std::string& text, const std::string& file_name = "Dungeon.Tiles.sheet")
    {
        std::string path = temp / file_name;
        // A fatal assertion can't be used in a function that returns a value, so a failed write is
        // only recorded and the load still runs.
        EXPECT_TRUE(write_text_file(path, text));
        // The loader hands back a raw pointer that the caller must free; a failed load becomes an
        // empty unique_ptr, which is why tests check for null first.
        return std::unique_ptr<SpriteSheet>(load_sprite_sheet(path));
    }

    static std::vector<std::string> area_names(const SpriteSheet& sheet)
    {
        std::vector<std::string> names;
        for (const SpriteSheetArea* area : sheet.areas)
            names.push_back(area->name);
        return names;
    }
};

// Only the position of the first sheet element matters: "before" precedes it and is dropped, while
// tile and anything follow it and count as areas. The stored order is wall_top 0, floor 1, the
// second wall_top 2, bare 3 and odd 4, and the tests below rely on these indices.
const char* const TILES = R"(<?xml version="1.0"?>
<sheets>
    <ignored name="before" texture="t"/>
    <sheet name="Wall_Top" texture="Dungeon_Tiles" x="32" y="64" width="16" height="24" ox="8" oy="20"/>
    <tile name="floor" texture="dungeon_tiles" x="0" y="0.5" width="16" height="16"/>
    <sheet name="WALL_TOP" texture="other"/>
    <anything name="bare" texture="t"/>
    <sheet name="odd" texture="t" x="12abc" width="wide" height=" 7"/>
</sheets>
)";
} // namespace

TEST_F(SpriteSheetTest, AreasComeFromTheFirstSheetElementAndEverySiblingAfterIt)
{
    std::unique_ptr<SpriteSheet> sheet = read(TILES);
    ASSERT_NE(sheet, nullptr);
    // Only the last extension is cut, so the inner dot stays. The sheet's name also keeps its
    // capitals, unlike the area names.
    EXPECT_EQ(sheet->name, "Dungeon.Tiles") << "named after the file, without folders and extension";
    EXPECT_EQ(sheet->get_type(), ResourceType_SpriteSheet);
    EXPECT_EQ(area_names(*sheet), (std::vector<std::string>{"wall_top", "floor", "wall_top", "bare", "odd"}));

    const SpriteSheetArea* wall = sheet->areas[0];
    EXPECT_EQ(wall->texture_name, "dungeon_tiles");
    EXPECT_EQ(wall->source, Rectangle<float>(32, 64, 16, 24));
    EXPECT_EQ(wall->origin, Vector2<float>(8, 20));
    EXPECT_EQ(wall->texture, nullptr) << "textures load on first use, not with the sheet";
    EXPECT_EQ(wall->collision_polygon, nullptr);

    EXPECT_EQ(sheet->areas[1]->source, Rectangle<float>(0, 0.5f, 16, 16));
    EXPECT_EQ(sheet->areas[1]->origin, Vector2<float>(0, 0));
    EXPECT_EQ(sheet->areas[3]->source, Rectangle<float>(0, 0, 0, 0));
    // "%f" takes the leading number and leaves text that is not one at the default.
    EXPECT_EQ(sheet->areas[4]->source, Rectangle<float>(12, 0, 0, 7));
}

TEST_F(SpriteSheetTest, LookupsIgnoreCaseAndTheFirstOfTwoNamesWins)
{
    std::unique_ptr<SpriteSheet> sheet = read(TILES);
    ASSERT_NE(sheet, nullptr);
    struct Case
    {
        const char* query;
        int index;
    };
    // An index of -1 means that no area is found. "before" belongs here because the parser never
    // stored that element.
    const Case CASES[] = {
        {"wall_top", 0}, {"Wall_Top", 0}, {"WALL_TOP", 0}, // the duplicate at 2 is never found by name
        {"FLOOR", 1},    {"odd", 4},      {"missing", -1}, {"", -1}, {"before", -1},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(sheet->find_area_index(c.query), c.index);
        // The index is tested before it is used, as -1 must not reach the vector. Both lookups
        // have to agree on every query.
        EXPECT_EQ(sheet->find_area(c.query), c.index < 0 ? nullptr : sheet->areas[c.index]);
    }
    EXPECT_EQ(sheet->find_area_index(nullptr), -1);
    // The duplicate is kept in the list with its own texture name, so it can still be reached by
    // index.
    EXPECT_EQ(sheet->areas[2]->texture_name, "other");
}

TEST_F(SpriteSheetTest, AddedAreasAreStoredInLowerCase)
{
    SpriteSheet sheet("made");
    SpriteSheetArea* area = new SpriteSheetArea();
    area->name = "Hero_Idle";
    area->texture_name = "Heroes";
    // The names are lowered in the caller's own object, so the spelling set above is gone after
    // this call.
    sheet.add_area(area);
    EXPECT_EQ(area->name, "hero_idle");
    EXPECT_EQ(area->texture_name, "heroes");
    EXPECT_EQ(sheet.find_area("HERO_idle"), area);
}

// A point starts from the values of the one before it, and the first from zero. So the first is
// (0, 2, 3), and the second, giving only x, becomes (4, 2, 3). Child elements count whatever their
// name, as vertex shows, and a second polygon in the same area is ignored: no point has x 99.
TEST_F(SpriteSheetTest, CollisionPointsCarryMissingCoordinatesOver)
{
    std::unique_ptr<SpriteSheet> sheet = read(R"(<sheets>
    <sheet name="rock" texture="t">
        <collision_polygon>
            <point y="2" z="3"/>
            <point x="4"/>
            <vertex x="5" y="6" z="7"/>
        </collision_polygon>
        <collision_polygon><point x="99"/></collision_polygon>
    </sheet>
    <sheet name="flat" texture="t"><collision_polygon/></sheet>
</sheets>)");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->areas.size(), 2u);
    ASSERT_NE(sheet->areas[0]->collision_polygon, nullptr);
    EXPECT_EQ(sheet->areas[0]->collision_polygon->points,
              (std::vector<Vector3<float>>{{0, 2, 3}, {4, 2, 3}, {5, 6, 7}}));
    // An empty polygon element still creates a polygon, which differs from the null pointer of an
    // area that has no such element.
    ASSERT_NE(sheet->areas[1]->collision_polygon, nullptr);
    EXPECT_TRUE(sheet->areas[1]->collision_polygon->points.empty());
}

TEST_F(SpriteSheetTest, AreasWithoutNameOrTextureAreSkippedWithALogLine)
{
    std::unique_ptr<SpriteSheet> sheet = read(R"(<sheets>
<sheet name="first" texture="t"/>
<sheet texture="t"/>
<sheet name="untextured"/>
<sheet name="last" texture="t"/>
</sheets>)",
                                              "skips.sheet");
    ASSERT_NE(sheet, nullptr);
    // A skipped element doesn't end the parse: "last" comes after both faulty ones and is still
    // stored.
    EXPECT_EQ(area_names(*sheet), (std::vector<std::string>{"first", "last"}));
    std::string path = temp / "skips.sheet";
    EXPECT_TRUE(logger.has("1:Sprite sheet " + path + ": skipped an area without name (line 3)"));
    EXPECT_TRUE(logger.has("1:Sprite sheet " + path + ": skipped an area without texture (line 4)"));
}

TEST_F(SpriteSheetTest, FilesThatCannotBeReadGiveNoSheetAndOneErrorLine)
{
    struct Case
    {
        const char* file;
        const char* text; // null: the file is not written
        const char* error;
    };
    const Case CASES[] = {
        {"absent.sheet", nullptr, "XML_ERROR_FILE_NOT_FOUND"},
        {"cut.sheet", "<sheets><sheet name=\"a\" texture=\"t\">", "XML_ERROR_MISMATCHED_ELEMENT"},
        {"empty.sheet", "", "XML_ERROR_EMPTY_DOCUMENT"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.file);
        std::string path = temp / c.file;
        if (c.text != nullptr)
        {
            ASSERT_TRUE(write_text_file(path, c.text));
        }
        // The whole log is compared below, so lines left from the previous case would make the
        // check fail.
        logger.lines.clear();
        EXPECT_EQ(load_sprite_sheet(path), nullptr);
        EXPECT_EQ(logger.lines, std::vector<std::string>{"0:Error parsing XML file " + path + ": " + c.error});
    }
}

// A readable document with another root element gives an empty sheet, not null, so callers can
// tell it from a file that failed to parse. The sheet element under the wrong root is not picked
// up.
TEST_F(SpriteSheetTest, ADocumentWithoutSheetsIsAnEmptySheet)
{
    std::unique_ptr<SpriteSheet> sheet = read("<sprites><sheet name=\"a\" texture=\"t\"/></sprites>");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->areas.empty());
    EXPECT_EQ(sheet->find_area("a"), nullptr);
    EXPECT_EQ(sheet->find_area_index("a"), -1);
}

TEST(ResourceTypeNameTest, EveryNumberHasADisplayName)
{
    struct Case
    {
        int type;
        const char* name;
    };
    // Numbers without a name of their own, the negative one included, share a single fallback
    // text.
    const Case CASES[] = {{0, "SpriteSheet"},
                          {1, "Texture"},
                          {4, "Vertex Shader"},
                          {5, "Pixel Shader"},
                          {7, "SoundBank"},
                          {8, "Script"},
                          {9, "Mesh"},
                          {10, "ParticleSystemDefs"},
                          {11, "UnknownResource"},
                          {12, "UnknownResource"},
                          {-1, "UnknownResource"}};
    for (const Case& c : CASES)
        EXPECT_EQ(resource_type_name(c.type), c.name) << c.type;
}

namespace
{
// An area's texture comes through a resource manager over a headless device.
class SpriteSheetAreaTest : public TestSupport::PlatformFixture
{
protected:
    SpriteSheetAreaTest() { resources.set_root_folder(temp.path() + "res"); }

    // Members are destroyed in reverse order, so the device declared first outlives the manager
    // and the textures it still holds.
    ResourceGfx gfx;
    ResourceManager resources;
};
} // namespace

TEST_F(SpriteSheetAreaTest, TheTextureIsLoadedOnFirstUseAndAgainAfterItWent)
{
    SpriteSheetArea area;
    area.texture_name = "stone";
    // A failed load isn't remembered: once the file exists, the same call on the same area
    // succeeds.
    EXPECT_EQ(area.get_texture(), nullptr);
    EXPECT_TRUE(area.get_listeners().empty()) << "nothing is linked while the texture is missing";

    ASSERT_TRUE(write_text_file(temp.path() + "res/stone.png", "image"));
    Texture* first = area.get_texture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(area.get_texture(), first);
    // The repeated call above must not link again, so one listener is expected on each side.
    EXPECT_EQ(first->get_listeners().size(), 1u);
    EXPECT_EQ(area.get_listeners().size(), 1u);

    // Its owner takes the texture and frees it: the area forgets it and loads a fresh one next time.
    resources.remove_resource(ResourceType_Texture, first);
    // After removal the manager no longer frees the texture, so the test has to. Deleting it
    // clears the area's pointer through the listener link.
    delete first;
    EXPECT_EQ(area.texture, nullptr);
    Texture* second = area.get_texture();
    ASSERT_NE(second, nullptr);
    // The new texture is compared with the manager's entry and not with the first pointer, since
    // the allocator may reuse the freed address.
    EXPECT_EQ(resources.find_loaded(ResourceType_Texture, "stone"), second);

    // Clearing the manager frees the texture under the area too.
    resources.clear_resources();
    EXPECT_EQ(area.texture, nullptr);
}

TEST_F(SpriteSheetAreaTest, ASheetFreedBeforeItsTexturesLeavesThemNoDanglingListener)
{
    ASSERT_TRUE(write_text_file(temp.path() + "res/stone.png", "image"));
    ASSERT_TRUE(write_text_file(temp.path() + "res/walls.sheet",
                                "<sheets><sheet name=\"a\" texture=\"Stone\"/><sheet name=\"b\" texture=\"stone\"/>"
                                "</sheets>"));
    SpriteSheet* sheet = resources.get_sprite_sheet("walls");
    ASSERT_NE(sheet, nullptr);
    Texture* texture = sheet->areas[0]->get_texture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(sheet->areas[1]->get_texture(), texture) << "both areas share the one texture resource";
    // Each area registers itself, so one shared texture carries two listeners.
    EXPECT_EQ(texture->get_listeners().size(), 2u);

    resources.remove_resource(ResourceType_SpriteSheet, sheet);
    delete sheet;
    // The texture stays with the manager and is freed later, when a leftover listener would point
    // into a deleted area.
    EXPECT_TRUE(texture->get_listeners().empty());
}
