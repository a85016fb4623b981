/*
 * Exercises the life of a floor: building live tiles from a stored descriptor, choosing their
 * pictures, writing the state back and letting go of objects. The fixture fills a bare database
 * and in-memory sprite sheets, and the tests draw small maps as rows of letters that are turned
 * into descriptors and loaded through the dungeon's list. Loading another floor first stores the
 * one being left, so several tests change live tiles or objects, load or store, and then read the
 * descriptor. Picture choices draw on the global random generator, which the fixture seeds before
 * each test.
 */
#include "game/world/Floor.h"

#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ovConsole.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/MonsterSpawner.h"
#include "game/world/Door.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonGenerator.h"
#include "game/world/DungeonLight.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/Tile.h"
#include "support/HostileNumbers.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const char* const FLOOR_THEME = "crypt";
const char* const FLOOR_THEME_SHEET = "tiles_crypt";

const std::vector<std::string> WALL_AREAS = {
    "top_empty",      "top_top_left_corner", "top_top_right_corner", "top_bottom_left_corner",
    "top_bottom_right_corner", "wall_side_1", "wall_side_2", "top_top_1", "top_top_2", "top_single"};
// The order matters: add_sheet adds the areas in this order, and the liquid test uses a stored
// cell frame as an index into this list. A frame of 7, for instance, has to mean "top_single".
const std::vector<std::string> LIQUID_AREAS = {
    "top_top_left_corner", "top_top_right_corner", "top_bottom_left_corner", "top_bottom_right_corner",
    "top_left",           "top_right",            "top_bottom",             "top_single",
    "top_top",            "inner_bottom_right",   "inner_bottom_left",      "inner_top_right",
    "bottom_top_left",    "single_vertical",      "single_horizontal",      "single_top",
    "single_bottom",      "single_left",          "single_right",           "single_cross"};

// A stored floor drawn as rows of tile letters ('#' wall, '.' floor, 'd' door, 'w' water, 's'/'S' stairs,
// '-' empty). Room rows, when given, hold a digit per cell for its room and '-' for none.
FloorDescriptor* floor_descriptor_from_rows(const std::vector<std::string>& rows,
                                            const std::vector<std::string>& rooms = {})
{
    // The width comes from the first row, so there must be at least one row and no row may be
    // shorter than it. Room rows, when given, need the same shape.
    auto* floor = new FloorDescriptor();
    floor->theme_name = FLOOR_THEME;
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(rows[0].size());
    floor->size = Vector2<int>(width, height);
    floor->grid.assign(width, height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const char letter = rows[y][x];
            // Rows are read as [y][x] while the grid is indexed [x][y]. The dash is handled here,
            // before the letter lookup, and cells with no room digit keep the room number they
            // were created with.
            floor->grid[x][y].type = letter == '-' ? Tile_Empty : tile_type_from_letter(letter);
            if (!rooms.empty() && rooms[y][x] != '-')
                floor->grid[x][y].room = rooms[y][x] - '0';
        }
    }
    return floor;
}

// Everything a stored floor holds, one line per cell row and one per record, to compare two stores.
std::string dump_floor(const FloorDescriptor& floor)
{
    std::string text = std::to_string(floor.size.x) + "x" + std::to_string(floor.size.y) +
                       (floor.decorated ? " decorated\n" : "\n");
    for (int y = 0; y < floor.size.y; ++y)
    {
        for (int x = 0; x < floor.size.x; ++x)
        {
            const FloorCell& cell = floor.grid[x][y];
            text += std::to_string(cell.type) + ":" + std::to_string(cell.frame) + ":" + std::to_string(cell.room) +
                    ":" + std::to_string(cell.explored) + std::to_string(cell.reserved) +
                    std::to_string(cell.room_revealed) + " ";
        }
        text += "\n";
    }
    // Keys and values of the records are left out, so two equal dumps do not prove that item
    // amounts survived; a test that cares about those has to compare them separately.
    for (const DungeonProp* record : floor.props)
        text += "record " + std::to_string(record->type) + " " + record->name + "@" +
                std::to_string(record->tile.x) + "," + std::to_string(record->tile.y);
    return text;
}

// One record with its keys in stored order, such as "10 statue@2,1 kind=big": type number, name,
// tile, then each key with its value.
std::string record_text(const DungeonProp& record)
{
    std::string text = std::to_string(record.type) + " " + record.name + "@" + std::to_string(record.tile.x) + "," +
                       std::to_string(record.tile.y);
    for (size_t i = 0; i < record.keys.size(); ++i)
        text += " " + record.keys[i] + "=" + record.values[i];
    return text;
}

// Tells whether the object it watches was released.
class ReleaseSpy : public Orvane::Reference
{
public:
    void unlink(Orvane::Reference* other) override
    {
        // A released object calls unlink on its listeners. The pointer is noted first and then the
        // base class drops its link as usual; tests compare the noted pointers and do not read
        // through them.
        released.push_back(other);
        Orvane::Reference::unlink(other);
    }
    std::vector<Orvane::Reference*> released;
};

// A floor object standing on `columns` x `rows` tiles, saved with one key of its own.
class BigObject : public GameObject
{
public:
    BigObject(const char* object_name, int columns, int rows) : GameObject(Object_Custom)
    {
        name = object_name;
        tile_size = Vector2<int>(columns, rows);
    }
    void fill_prop(DungeonProp& out) override
    {
        // The base class fills in the common part first, so the extra key comes after whatever it
        // writes. A store that wrote the object twice, or refilled an old record without emptying
        // it, would show up in the record text.
        GameObject::fill_prop(out);
        out.add("kind", "big");
    }
};

// Headless: a recording graphics device, the theme's tile sheet with every piece the build asks for, the water
// sheet, and a bare database that knows the theme "crypt" (four floor variants, two wall sides and tops).
class FloorTest : public TestSupport::PlatformFixture
{
protected:
    FloorTest()
    {
        resources.set_root_folder(temp.path());
        auto* atlas = new FakeTexture(256, 256);
        atlas->name = "atlas";
        resources.add_resource(Orvane::ResourceType_Texture, atlas);
        // The tile sheet holds the wall pieces followed by the floor variants, stairs and doors.
        // The counts given to the theme below must match these names: four floor_ pieces, two
        // wall_side_ and two top_top_ numbers.
        std::vector<std::string> tile_areas = WALL_AREAS;
        for (const char* name : {"floor_0", "floor_1", "floor_2", "floor_3", "stairs_down", "stairs_up", "door",
                                 "door_open"})
            tile_areas.push_back(name);
        add_sheet(FLOOR_THEME_SHEET, tile_areas);
        add_sheet("liquid_water", LIQUID_AREAS);
        std::vector<std::string> fog;
        for (int i = 0; i < Floor::FOG_PIECES; ++i)
            fog.push_back("area" + std::to_string(i));
        add_sheet("fog", fog);
        add_sheet("shadow", {"shadow"});

        auto* theme = new FloorTheme();
        theme->name = FLOOR_THEME;
        theme->sheet = FLOOR_THEME_SHEET;
        theme->n_floor_tiles = 4;
        theme->n_wall_side = 2;
        theme->n_wall_top = 2;
        theme->floor_tiles_prob = {0.25f, 0.25f, 0.25f, 0.25f};
        database.floor_themes.push_back(theme);
        // Floor variants and numbered wall pieces are drawn at random, so a fixed seed keeps a
        // test's result the same from run to run.
        Orvane::random_set_seed(77);
    }

    ~FloorTest() override
    {
        // The floor goes while the dungeon, database, resources and graphics device it was built
        // with still exist. It is also declared last among the members, which gives the same
        // order.
        floor.reset();
    }

    void add_sheet(const std::string& sheet_name, const std::vector<std::string>& names)
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = names[i];
            area->texture_name = "atlas";
            // Areas are laid out ten to a row in cells of 24 pixels: index 13 falls in column 3 of
            // row 1, at 72, 24. Ten columns take 240 pixels and so fit the 256 wide atlas.
            area->source = Orvane::Rectangle<float>(static_cast<float>(i % 10) * 24.0f,
                                                    static_cast<float>(i / 10) * 24.0f, 24.0f, 24.0f);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    FloorTheme& theme() { return *database.floor_themes.front(); }

    // The floor of the dungeon's floor `index`, made on first use.
    Floor& show(int index)
    {
        // Creation waits for the first call so that a test can set up what the constructor looks
        // at, such as the hero of the run, before the floor exists.
        if (!floor)
            floor = std::make_unique<Floor>();
        // A load that is refused goes unnoticed here, so a test of bad indices has to look at the
        // descriptor and the log itself.
        floor->load(index);
        return *floor;
    }

    Floor& show_rows(const std::vector<std::string>& rows, const std::vector<std::string>& rooms = {})
    {
        // Each call appends a further floor and shows it, so a second call in the same test also
        // makes the floor store the one shown before. Earlier floors stay in the dungeon under
        // their old index.
        dungeon.floors.push_back(floor_descriptor_from_rows(rows, rooms));
        return show(static_cast<int>(dungeon.floors.size()) - 1);
    }

    std::string area_at(int x, int y) const { return floor->get_tile(x, y)->get_area_name(); }

    // Links an object standing on the tiles of its footprint from (x, y), the way placement does.
    void stand(GameObject* object, int x, int y)
    {
        // The object is pushed on the stack of each tile it covers: a 2 x 2 object at 2, 1 ends up
        // in the stacks of 2,1 and 3,1 and 2,2 and 3,2. The tiles must exist, since a footprint
        // reaching past the grid is not checked for.
        object->set_tile_position(x, y);
        for (int row = y; row < y + object->get_tile_size().y; ++row)
            for (int column = x; column < x + object->get_tile_size().x; ++column)
                ASSERT_TRUE(floor->get_tile(column, row)->push(object, true));
        // The links go both ways: the floor hears when the object is released and takes it off its
        // tiles, and the object hears when the floor goes.
        object->add_listener(floor.get());
        floor->add_listener(object);
    }

    void occupy(LiveObject* creature, int x, int y)
    {
        // A creature takes the tile's occupant slot instead of a place in the object stack.
        // Enemies are also entered in the floor's list, which a hero is not, and the links go both
        // ways as for objects.
        creature->set_tile_position(x, y);
        floor->get_tile(x, y)->occupant = creature;
        creature->add_listener(floor.get());
        floor->add_listener(creature);
        if (creature->get_kind() == Creature_Enemy)
            floor->enemies.push_back(creature);
    }

    int count_lines_containing(const std::string& part) const
    {
        // Counts lines, not occurrences, over what was logged since the test began or since it
        // last emptied the list.
        return static_cast<int>(std::count_if(logger.lines.begin(), logger.lines.end(),
                                              [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    RecordingGfx gfx;
    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
    Dungeon dungeon;
    std::unique_ptr<Floor> floor;
};

// ---- Construction

TEST_F(FloorTest, ConstructionMakesTheHerosPulsingLightAndTheFloorCommand)
{
    // The console, the run and the hero are set up before the floor, because the floor's
    // constructor registers its command with the one and makes the light belong to the other. They
    // are locals and die before the fixture's floor would, so the test drops the floor itself
    // further down.
    Orvane::ovConsole console;
    TestSupport::TestRun test_run;
    Hero hero(HeroClass(0));
    test_run.run.hero = &hero;

    floor = std::make_unique<Floor>();
    EXPECT_EQ(Floor::instance, floor.get());
    ASSERT_EQ(floor->lights.size(), 1u);
    const DungeonLight* light = floor->lights[0];
    EXPECT_EQ(light->owner, &hero);
    EXPECT_FLOAT_EQ(light->radius, 300.0f);
    EXPECT_TRUE(light->pulsing);
    EXPECT_FLOAT_EQ(light->pulse_min, 170.0f);
    EXPECT_FLOAT_EQ(light->pulse_max, 180.0f);
    EXPECT_FLOAT_EQ(light->pulse_duration, 1500.0f);
    ASSERT_NE(MonsterSpawner::instance, nullptr);
    EXPECT_EQ(MonsterSpawner::instance, floor->spawner);
    // One index stands for the whole array: sprite 14 must show the area numbered 14, which
    // catches a shift between the two.
    EXPECT_EQ(floor->fog_sprites[14]->get_area_name(), "area14");
    EXPECT_EQ(floor->light_texture->name, "Floor Light tex");
    EXPECT_EQ(console.get_commands().count("floor"), 1u);

    // Dropped while the console is still alive, so that the removal of the command can be seen
    // along with the two cleared instance pointers.
    floor.reset();
    EXPECT_EQ(Floor::instance, nullptr);
    EXPECT_EQ(MonsterSpawner::instance, nullptr);
    EXPECT_EQ(console.get_commands().count("floor"), 0u);
}

// ---- Loading and storing

TEST_F(FloorTest, FirstLoadStoresNothingAndTheNextStoresTheFloorLeft)
{
    FloorDescriptor* first = floor_descriptor_from_rows({"#####", "#...#", "#####"});
    first->props.push_back(new DungeonProp(Object_Custom, "Marker"));
    first->props.back()->tile = Vector2<int>(2, 1);
    // A record outside the grid cannot be built: it is skipped (logged) and gone when the floor is next written back.
    first->props.push_back(new DungeonProp(Object_Custom, "Lost"));
    first->props.back()->tile = Vector2<int>(40, 40);
    dungeon.floors.push_back(first);
    dungeon.floors.push_back(floor_descriptor_from_rows({"###", "#.#", "###"}));

    show(0);
    EXPECT_EQ(floor->descriptor, first);
    EXPECT_EQ(floor->floor_name, FLOOR_THEME);
    EXPECT_EQ(floor->get_grid_size(), Vector2<int>(5, 3));
    // Nothing was shown before, so this load had no floor to store. Both records are still there,
    // even the one that could not be built.
    EXPECT_EQ(first->props.size(), 2u);
    EXPECT_GE(floor->spawner->countdown, MonsterSpawner::MIN_COUNTDOWN);
    EXPECT_LE(floor->spawner->countdown, MonsterSpawner::MAX_COUNTDOWN);
    EXPECT_EQ(count_lines_containing("Took "), 2); // the visual build, then the whole load
    // Set on the live tile alone. The stored cell gets it when the next load writes this floor
    // back, which the end of the test checks against a neighbour that was left unexplored.
    floor->get_tile(1, 1)->explored = true;

    show(1);
    ASSERT_EQ(first->props.size(), 1u);
    EXPECT_EQ(first->props[0]->type, Object_Custom);
    EXPECT_EQ(first->props[0]->name, "Marker");
    EXPECT_EQ(first->props[0]->tile, Vector2<int>(2, 1));
    // The skipped record is reported once, by the build. The store works from the live objects and
    // therefore drops it without another line.
    EXPECT_EQ(count_lines_containing("Record Lost at 40, 40"), 1);
    EXPECT_EQ(first->grid[1][1].explored, 1);
    EXPECT_EQ(first->grid[2][1].explored, 0);
}

TEST_F(FloorTest, ReloadTakesEveryTileFromThePool)
{
    // The 16 tiles are gathered in a set because the order in which the pool hands them out is of
    // no interest, just that the same 16 pointers come back and none is left over in the pool.
    show_rows({"####", "#..#", "#.w#", "####"});
    std::set<Tile*> before;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            before.insert(floor->get_tile(x, y));

    show(0);
    std::set<Tile*> after;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            after.insert(floor->get_tile(x, y));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(floor->tile_pool.empty());
    // A pooled tile comes back blank: the water tile's place is taken by whatever the cell says now.
    EXPECT_EQ(floor->get_tile(2, 2)->type, Tile_Water);
    EXPECT_EQ(floor->get_tile(1, 1)->type, Tile_Walkable);
}

TEST_F(FloorTest, StoreWritesAMultiTileObjectOnceAndReusesAddsAndTrimsRecords)
{
    show_rows({"######", "#....#", "#....#", "#....#", "######"});
    FloorDescriptor* stored = floor->descriptor;
    auto* big = new BigObject("statue", 2, 2);
    stand(big, 2, 1);

    floor->store_to_descriptor(stored);
    // The statue lies in four stacks but gives a single record, placed at its top left tile.
    ASSERT_EQ(stored->props.size(), 1u);
    EXPECT_EQ(record_text(*stored->props[0]), "10 statue@2,1 kind=big");
    // Kept to show below that the next store refills this very record instead of replacing it.
    const DungeonProp* reused = stored->props[0];

    // Objects are collected row by row: the crate on row 1 comes after the statue, the vase on row 3 last.
    auto* crate = new BigObject("crate", 1, 1);
    stand(crate, 4, 1);
    auto* vase = new BigObject("vase", 1, 1);
    stand(vase, 1, 3);
    floor->store_to_descriptor(stored);
    ASSERT_EQ(stored->props.size(), 3u);
    EXPECT_EQ(stored->props[0], reused);
    EXPECT_EQ(stored->props[1]->name, "crate");
    EXPECT_EQ(stored->props[2]->name, "vase");
    EXPECT_EQ(record_text(*stored->props[0]), "10 statue@2,1 kind=big"); // emptied before it was refilled

    // Releasing takes the statue and the crate out of their stacks at once, so the next store
    // finds just the vase. The list shrinks from three records to one, and the first place now
    // describes the vase.
    big->release();
    crate->release();
    floor->store_to_descriptor(stored);
    ASSERT_EQ(stored->props.size(), 1u);
    EXPECT_EQ(stored->props[0]->name, "vase");
}

TEST_F(FloorTest, AGeneratedFloorLoadsStoresAndReloadsToTheSameDescriptor)
{
    // The database starts empty, so the test supplies a money item for the gold that the generator
    // is asked to place.
    auto* gold = new ItemDefinition();
    gold->name = "gold";
    gold->item_type = ItemType_Money;
    database.items.push_back(gold);
    DungeonGenerator generator;
    FloorGenParams params;
    params.size = Vector2<int>(60, 60);
    params.min_room_size = Vector2<int>(9, 9);
    params.max_room_size = Vector2<int>(16, 16);
    params.max_rooms = 40;
    params.theme_name = FLOOR_THEME;
    params.up_stairs = 1;
    params.down_stairs = 2;
    params.gold = 300;
    auto* generated = new FloorDescriptor();
    generated->theme_name = FLOOR_THEME;
    generator.generate_floor(*generated, params); // the whole floor: layout, stairs and gold piles here
    generated->theme_name = FLOOR_THEME;
    EXPECT_EQ(generated->stairs.size(), 3u);
    // Set by hand so that the flag is known to be present in one cell; the check after the first
    // store shows that it makes the trip through the live tile.
    generated->grid[30][30].reserved = 1;
    dungeon.floors.push_back(generated);
    // The generator writes a pile's amount; the live pile stores it as its stack count.
    const auto piles = [&generated]() {
        // A multiset, so that two equal entries would both count and a lost duplicate would be
        // noticed.
        std::multiset<std::string> found;
        for (const DungeonProp* record : generated->props)
        {
            if (record->type != Object_Item)
                continue;
            // Starts at 1 and takes the value of whichever key is present. The stack count is read
            // last, so it decides for records written by a live pile.
            int amount = 1;
            record->get_int("amount", amount);
            record->get_int(ItemPropKeys::STACK_COUNT, amount);
            found.insert(record->name + "@" + std::to_string(record->tile.x) + "," + std::to_string(record->tile.y) +
                         " x" + std::to_string(amount));
        }
        return found;
    };
    const std::multiset<std::string> piles_made = piles();
    ASSERT_FALSE(piles_made.empty());
    const size_t record_count = generated->props.size();

    show(0);
    floor->store_to_descriptor(generated);
    // The dump taken after the first store is the reference, not the generated floor: the first
    // build chooses the pictures and marks the floor decorated, so the descriptor is expected to
    // change up to here and no further.
    const std::string first_store = dump_floor(*generated);
    EXPECT_TRUE(generated->decorated);
    EXPECT_EQ(generated->props.size(), record_count);
    EXPECT_EQ(piles(), piles_made);
    EXPECT_EQ(generated->grid[30][30].reserved, 1);

    show(0); // stores, then builds again from what it stored
    floor->store_to_descriptor(generated);
    EXPECT_EQ(dump_floor(*generated), first_store);
    EXPECT_EQ(piles(), piles_made) << "a pile keeps its amount across two stores";
}

TEST_F(FloorTest, ClearKeepsTheHeroAndItsLightAndReleasesTheRest)
{
    TestSupport::TestRun test_run;
    // Owned by the test, not by the floor. The run must know the hero before the floor is made,
    // since the floor's first light belongs to him.
    auto hero = std::make_unique<Hero>(HeroClass(0));
    test_run.run.hero = hero.get();
    show_rows({"#####", "#...#", "#####"});
    occupy(hero.get(), 1, 1);
    auto* enemy = new Enemy();
    occupy(enemy, 3, 1);
    ReleaseSpy spy;
    enemy->add_listener(&spy);
    // A light without an owner, to be told apart from the hero's: clear must drop this one and
    // keep the first.
    auto* torch = new DungeonLight(nullptr, Vector2<float>(), Orvane::Color(255, 0, 0), 50.0f, 1.0f, nullptr);
    floor->lights.push_back(torch);
    DungeonLight* hero_light = floor->lights[0];

    floor->clear();
    EXPECT_EQ(spy.released, std::vector<Orvane::Reference*>{enemy});
    ASSERT_EQ(floor->lights.size(), 1u);
    EXPECT_EQ(floor->lights[0], hero_light);
    EXPECT_TRUE(floor->tiles.empty());
    EXPECT_TRUE(floor->enemies.empty());
    EXPECT_TRUE(floor->room_tiles.empty());
    // The 5 x 3 tiles are not deleted but wait in the pool for the next build.
    EXPECT_EQ(floor->tile_pool.size(), 15u);
    EXPECT_FALSE(hero->released);
    // The hero has forgotten the floor: nothing is left to tell it when the floor goes.
    EXPECT_TRUE(std::find(hero->get_listeners().begin(), hero->get_listeners().end(), floor.get()) ==
                hero->get_listeners().end());
    // Dropped here, while the hero is still alive, to show that the end of the floor does not
    // release him either.
    floor.reset();
    EXPECT_FALSE(hero->released);
}

TEST_F(FloorTest, AReleasedObjectLeavesEveryStackAndTheObjectsAboveSettle)
{
    show_rows({"#####", "#...#", "#...#", "#####"});
    auto* big = new BigObject("statue", 2, 2);
    stand(big, 1, 1);
    auto* cup = new BigObject("cup", 1, 1);
    // Tile 2,2 is the lower right corner of the statue, so the cup lands at index 1 there, above
    // it. Once the statue is gone the cup must take index 0 and the depth that belongs to it.
    stand(cup, 2, 2);
    Tile* under_cup = floor->get_tile(2, 2);
    ASSERT_EQ(under_cup->objects.size(), 2u);
    auto* enemy = new Enemy();
    occupy(enemy, 3, 1);
    // Reset so that the checks below show which release raises the flag: the statue's does not,
    // the enemy's does.
    floor->update_aborted = false;

    big->release();
    for (const Vector2<int>& at : {Vector2<int>(1, 1), Vector2<int>(2, 1), Vector2<int>(1, 2), Vector2<int>(2, 2)})
    {
        const auto& stack = floor->get_tile(at.x, at.y)->objects;
        EXPECT_TRUE(std::find(stack.begin(), stack.end(), big) == stack.end()) << at.x << "," << at.y;
    }
    ASSERT_EQ(under_cup->objects.size(), 1u);
    EXPECT_FLOAT_EQ(cup->depth, under_cup->depth_of_index(0));
    EXPECT_FALSE(floor->update_aborted);

    enemy->release();
    EXPECT_TRUE(floor->update_aborted);
    EXPECT_TRUE(floor->enemies.empty());
    EXPECT_EQ(floor->get_tile(3, 1)->occupant, nullptr);
}

TEST_F(FloorTest, ALoadOfAFloorTheDungeonDoesNotHaveKeepsTheFloorShown)
{
    show_rows({"###", "#.#", "###"});
    FloorDescriptor* shown = floor->descriptor;
    // The dungeon has one floor, so 0 is the sole valid index. The values are one below it, the
    // first past the end, and one far beyond.
    for (int index : {-1, 1, 1 << 30})
    {
        show(index);
        EXPECT_EQ(floor->descriptor, shown) << index;
        EXPECT_EQ(floor->get_grid_size(), Vector2<int>(3, 3));
    }
    EXPECT_EQ(count_lines_containing("Unable to load floor"), 3);
}

TEST_F(FloorTest, AStoredFloorWithFewerCellsThanItsSizeIsFilledWithBlankCells)
{
    FloorDescriptor* damaged = floor_descriptor_from_rows({"###", "#.#", "###"});
    damaged->size = Vector2<int>(5, 4);
    // The 3 x 3 grid is cut to 2 x 2 while the size claims 5 x 4. The four cells with x and y of 0
    // or 1 survive, and the other 16 of the 20 must be filled in as empty by the load.
    damaged->grid.resize(2, 2);
    dungeon.floors.push_back(damaged);
    show(0);
    EXPECT_EQ(count_lines_containing("do not match its size 5 x 4"), 1);
    EXPECT_EQ(damaged->grid.width(), 5);
    EXPECT_EQ(damaged->grid.height(), 4);
    EXPECT_EQ(floor->get_tile(4, 3)->type, Tile_Empty);
    EXPECT_EQ(floor->get_tile(2, 1)->type, Tile_Empty); // cut off with the damaged grid's third column
    EXPECT_EQ(floor->get_tile(1, 2)->type, Tile_Empty); // and with its third row
    EXPECT_EQ(floor->get_tile(0, 1)->type, Tile_Wall);
    EXPECT_EQ(floor->get_tile(1, 1)->type, Tile_Walkable);
}

// ---- Autotiling

struct AutotileCase
{
    const char* label;
    std::vector<std::string> rows;
    int x, y;
    const char* area; // a name ending in '_' is a prefix of the random numbered pieces
};

void expect_area(const std::string& shown, const AutotileCase& c)
{
    const std::string wanted = c.area;
    // An empty name asks for exactly no picture and must not reach back(), which is undefined on
    // an empty string. A trailing underscore accepts any name that starts with it, because the
    // number after it is drawn at random.
    if (!wanted.empty() && wanted.back() == '_')
        EXPECT_EQ(shown.rfind(wanted, 0), 0u) << c.label << ": " << shown;
    else
        EXPECT_EQ(shown, wanted) << c.label;
}

TEST_F(FloorTest, WallsTakeTheirPieceFromTheSolidNeighbours)
{
    // Each case looks at the cell x, y of its map and lists what its eight neighbours are. In
    // "open corner bottom right" seven neighbours are solid and just 2, 2 is floor. In the
    // outermost column the three neighbours at x = -1 do not exist and count as open.
    const AutotileCase CASES[] = {
        {"walls all around", {"###", "###", "###"}, 1, 1, "top_empty"},
        {"empty cells count as solid", {"-#-", "###", "-#-"}, 1, 1, "top_empty"},
        {"outermost column: outside is not solid", {"##", "##", "##"}, 0, 1, "wall_side_"},
        {"alone on the floor", {"...", ".#.", "..."}, 1, 1, "top_single"},
        {"floor below", {"###", "###", "..."}, 1, 1, "top_top_"},
        {"floor above", {"...", "###", "###"}, 1, 1, "top_top_"},
        {"open corner bottom right", {"###", "###", "##."}, 1, 1, "top_top_left_corner"},
        {"open corner bottom left", {"###", "###", ".##"}, 1, 1, "top_top_right_corner"},
        {"open corner top right", {"##.", "###", "###"}, 1, 1, "top_bottom_left_corner"},
        {"open corner top left", {".##", "###", "###"}, 1, 1, "top_bottom_right_corner"},
        {"the wall table's looser top-right corner", {".#.", "##.", "###"}, 1, 1, "top_top_right_corner"},
        {"room corner top left", {"...", ".##", ".##"}, 1, 1, "top_top_left_corner"},
    };
    for (const AutotileCase& c : CASES)
    {
        show_rows(c.rows);
        expect_area(area_at(c.x, c.y), c);
        EXPECT_FLOAT_EQ(floor->get_tile(c.x, c.y)->depth, Floor::TILE_MESH_DEPTH) << c.label;
    }
}

TEST_F(FloorTest, LiquidsTakeTheirEdgeFromTheNeighboursOfTheSameLiquid)
{
    // Here a neighbour counts only if it is the same liquid, so walls and floor are both open
    // sides. The last two cases have no picture at all, once because water lies all around and
    // once because the shape fits no pattern.
    const AutotileCase CASES[] = {
        {"isolated", {"...", ".w.", "..."}, 1, 1, "top_single"},
        {"cross", {".w.", "www", ".w."}, 1, 1, "single_cross"},
        {"the liquid table's stricter top-right corner", {".w.", "ww.", "www"}, 1, 1, "top_right"},
        {"walls are not water", {"###", "#w#", "###"}, 1, 1, "top_single"},
        {"a channel", {"...", "www", "..."}, 1, 1, "single_horizontal"},
        {"all around: no picture of its own", {"www", "www", "www"}, 1, 1, ""},
        {"no pattern matches", {"w..", ".ww", "..."}, 1, 1, ""},
    };
    for (const AutotileCase& c : CASES)
    {
        show_rows(c.rows);
        expect_area(area_at(c.x, c.y), c);
        Tile* tile = floor->get_tile(c.x, c.y);
        EXPECT_TRUE(tile->has_overlay) << c.label;
        EXPECT_FLOAT_EQ(tile->depth, Floor::TILE_MESH_DEPTH) << c.label;
        // The build writes the chosen piece into the stored cell at once, so no store is needed
        // before reading it. It is the piece's index in the liquid sheet, or -1 when there is
        // none.
        const int frame = floor->descriptor->grid[c.x][c.y].frame;
        if (std::string(c.area).empty())
            EXPECT_EQ(frame, -1) << c.label;
        else
            EXPECT_EQ(LIQUID_AREAS[frame], c.area) << c.label;
    }
}

TEST_F(FloorTest, PatternMatchingReadsSetClearAndEither)
{
    // Nine entries stand for the 3 x 3 block around a cell: 1 needs a set neighbour, 0 a clear one
    // and -1 takes either. The second input fails the first pattern at its first entry but fits
    // the other pattern; the third input fails the first pattern there too, and the other one at
    // its second entry.
    const int patterns[2][9] = {{1, 0, -1, 1, 1, 1, -1, -1, -1}, {0, 0, 0, 0, 1, 0, 0, 0, 0}};
    const bool first[9] = {true, false, true, true, true, true, false, false, true};
    const bool second[9] = {false, false, false, false, true, false, false, false, false};
    const bool neither[9] = {false, true, false, false, true, false, false, false, false};
    EXPECT_TRUE(autotile_pattern_matches(first, patterns, 2));
    EXPECT_TRUE(autotile_pattern_matches(second, patterns, 2));
    EXPECT_FALSE(autotile_pattern_matches(neither, patterns, 2));
    // With the count cut to 1 the pattern that would have matched is no longer looked at.
    EXPECT_FALSE(autotile_pattern_matches(second, patterns, 1));
    // No patterns means no condition to fail, so the answer is true for whatever neighbours are
    // given.
    EXPECT_TRUE(autotile_pattern_matches(neither, patterns, 0));
}

TEST_F(FloorTest, FloorVariantsFollowTheThemeWeightsAndMissingOnesWeighNinety)
{
    // Two weights for four variants: the first two get 0 and are never drawn, while the two
    // without a weight get the same default and share the 40 cells between them.
    theme().floor_tiles_prob = {0.0f, 0.0f};
    show_rows({"..........", "..........", "..........", ".........."});
    std::set<std::string> shown;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 4; ++y)
            shown.insert(area_at(x, y));
    EXPECT_EQ(shown, (std::set<std::string>{"floor_2", "floor_3"}));
}

// A theme made in code may hold any weight (the loader holds a file's): NaN weighs nothing, and weights the draw
// refuses (beyond the int range, or below 0) leave every cell the first variant, each refusal logged.
TEST_F(FloorTest, AnyFloorWeightBuildsAFloorOfItsVariants)
{
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        // The odd value takes the first weight, so whether floor_0 shows up tells how it was
        // treated. The other three weights stay ordinary.
        theme().floor_tiles_prob = {number.value, 0.25f, 0.25f, 0.25f};
        show_rows({"..........", ".........."});
        std::set<std::string> shown;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 2; ++y)
                shown.insert(area_at(x, y));
        // A value that saturates to 0 just takes the first variant out of the draw, which then
        // goes on among the other three.
        if (number.saturated == 0)
        {
            EXPECT_EQ(shown.count("floor_0"), 0u);
            EXPECT_FALSE(shown.empty());
        }
        else
        {
            EXPECT_EQ(shown, std::set<std::string>{"floor_0"});
        }
    }
}

TEST_F(FloorTest, DoorsStandOnAUniformFloorVariantAtTheirOwnDepth)
{
    // Row 0 shows that these weights leave ordinary floor one choice. Since the 110 door tiles
    // below still show all four variants, their floor must be drawn without regard to the weights.
    theme().floor_tiles_prob = {0.0f, 0.0f, 0.0f, 1.0f}; // ordinary floor: always the fourth variant
    std::vector<std::string> rows(12, std::string(10, 'd'));
    rows[0] = std::string(10, '.');
    show_rows(rows);
    EXPECT_EQ(area_at(0, 0), "floor_3");
    std::set<std::string> variants;
    // Depth falls by 0.86 over the map's 12 rows, about 0.0717 a row, and a smaller depth is
    // nearer the viewer. The door on row 1 lies at 0.97 - 0.25 * 0.0717, about 0.952, and the one
    // on row 2 at about 0.880.
    const float step = 0.86f / 12.0f;
    for (int y = 1; y < 12; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            Tile* tile = floor->get_tile(x, y);
            ASSERT_NE(tile->door, nullptr);
            variants.insert(tile->get_area_name());
            // The door is both in the tile's own door field and in its object stack, and the two
            // must be the same object.
            ASSERT_EQ(tile->objects.size(), 1u);
            EXPECT_EQ(tile->objects[0], tile->door);
            EXPECT_EQ(tile->door->get_tile_position(), Vector2<int>(x, y));
            EXPECT_EQ(tile->door->position, tile->position);
            EXPECT_EQ(tile->door->get_area_name(), "door");
        }
        // A quarter of a row in front of the creatures of the row above, three quarters behind its own row's.
        const float depth = floor->get_tile(0, y)->door->depth;
        EXPECT_NEAR(depth, 0.97f - (static_cast<float>(y) - 0.75f) * step, 1e-5f) << y;
        EXPECT_LT(depth, floor->creature_depth(y - 1));
        EXPECT_GT(depth, floor->creature_depth(y));
    }
    EXPECT_EQ(variants, (std::set<std::string>{"floor_0", "floor_1", "floor_2", "floor_3"}));
}

TEST_F(FloorTest, ASecondBuildRestoresEveryPictureWithoutDrawingRandomNumbers)
{
    const std::vector<std::string> rows = {
        "##########", "#........#", "#..www...#", "#..w.w.s.#", "####d#####", "#........#", "##########"};
    show_rows(rows);
    std::vector<std::string> first;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            first.push_back(area_at(x, y));
    ASSERT_TRUE(floor->descriptor->decorated);

    Orvane::random_set_seed(5);
    // The number that follows seed 5 when nothing else draws. Seeding again, building and drawing
    // once more gives the same number only if the build took none in between.
    const int undisturbed = Orvane::random_int(0, 1 << 30);
    Orvane::random_set_seed(5);
    // The first build kept its choices in the descriptor, so this one has to read them back;
    // drawing anew would change both the pictures and the random sequence that the game sees next.
    floor->build(floor->descriptor);
    EXPECT_EQ(Orvane::random_int(0, 1 << 30), undisturbed);
    std::vector<std::string> second;
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x)
            second.push_back(area_at(x, y));
    EXPECT_EQ(second, first);
    EXPECT_NE(floor->get_tile(4, 4)->door, nullptr);
}

TEST_F(FloorTest, AMissingThemeOrTileSheetIsLoggedOnceAndTheTilesHaveNoPictures)
{
    struct Case
    {
        const char* label;
        const char* theme_name;
        const char* sheet;
        const char* line;
    };
    const Case CASES[] = {
        {"no such theme", "nowhere", FLOOR_THEME_SHEET, "Unable to find floor theme nowhere"},
        {"no such sheet", FLOOR_THEME, "tiles_gone", "Unable to find the tile sheet tiles_gone"},
    };
    for (const Case& c : CASES)
    {
        theme().sheet = c.sheet;
        // Emptied so that the count covers this case alone. One line is expected although the map
        // has 25 tiles that would each want a picture.
        logger.lines.clear();
        // Walls, floor, stairs and a door are all on the map, so each of these kinds is shown to
        // cope without a picture.
        FloorDescriptor* stored = floor_descriptor_from_rows({"#####", "#.s.#", "##d##", "#...#", "#####"});
        stored->theme_name = c.theme_name;
        dungeon.floors.push_back(stored);
        show(static_cast<int>(dungeon.floors.size()) - 1);
        EXPECT_EQ(count_lines_containing(c.line), 1) << c.label;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                EXPECT_EQ(area_at(x, y), "") << c.label << " " << x << "," << y;
        // The doors are still there: walking and sight depend on them.
        EXPECT_NE(floor->get_tile(2, 2)->door, nullptr) << c.label;
        // Nothing was chosen, so nothing is kept: a later visit with the pictures back chooses them.
        EXPECT_FALSE(stored->decorated) << c.label;
    }
}

TEST_F(FloorTest, RoomsListTheirTilesRowByRow)
{
    show_rows({"#####", "#...#", "#...#", "#####"}, {"-----", "-000-", "-111-", "-----"});
    // Two rooms, two entries: cells without a room stay at -1 and must not make a list of their
    // own.
    ASSERT_EQ(floor->room_tiles.size(), 2u);
    EXPECT_EQ(floor->room_tiles[0],
              (std::vector<Vector2<int>>{Vector2<int>(1, 1), Vector2<int>(2, 1), Vector2<int>(3, 1)}));
    EXPECT_EQ(floor->get_tile(2, 2)->room, 1);
    EXPECT_EQ(floor->get_tile(0, 0)->room, -1);
}
} // namespace
