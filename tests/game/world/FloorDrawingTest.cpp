/*
 * Draws and updates a floor without a window and inspects what that leaves behind: vertices in the
 * tile and fog meshes, the list of drawn objects, the shadow spy's places and the recorded draws
 * and device calls. A test lays out a floor with show_rows(), which loads it and marks its tiles
 * seen, then changes tiles, objects or the camera and calls draw() or update(). Objects and
 * creatures belong to the test and the floor only points at them, so its lists are emptied before
 * the floor goes.
 */
#include "game/world/Floor.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/world/Door.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonLight.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const char* const DRAWING_THEME = "crypt";
const char* const THEME_SHEET = "tiles_crypt";
// What the floor's tile marker locator hands out while a test registers it.
Orvane::Sprite* drawing_tile_marker = nullptr;

// Remembers where it was asked to draw instead of queueing anything.
class ShadowSpy : public Orvane::Sprite
{
public:
    // Takes the place of the normal drawing, so a shadow leaves an entry here and no quad in the
    // recorded draws.
    void draw_at(const Vector2<float>& at) override { places.push_back(at); }
    std::vector<Vector2<float>> places;
};

// A creature that notes its updates and may release another creature during its own.
class Walker : public LiveObject
{
public:
    // The journal belongs to the test and is shared by its creatures, hero and objects, so its
    // entries show the order in which they were updated.
    Walker(const char* walker_name, CreatureKind kind, std::vector<std::string>* journal_value)
        : LiveObject(kind), journal(journal_value)
    {
        name = walker_name;
    }
    void update(float& elapsed_ms) override
    {
        journal->push_back(name + ":" + std::to_string(static_cast<int>(elapsed_ms)));
        if (victim != nullptr)
        {
            // The victim is forgotten before it is released, so that it is released only once and
            // the next update does not follow a stale pointer.
            LiveObject* gone = victim;
            victim = nullptr;
            gone->release();
        }
    }
    std::vector<std::string>* journal;
    LiveObject* victim = nullptr;
};

// The run's hero, noting its updates.
class WatchedHero : public Hero
{
public:
    explicit WatchedHero(std::vector<std::string>* journal_value) : Hero(HeroClass(0)), journal(journal_value) {}
    void update(float& elapsed_ms) override { journal->push_back("hero:" + std::to_string(static_cast<int>(elapsed_ms))); }
    std::vector<std::string>* journal;
};

// An object on the floor's tiles that notes its updates.
class Ticker : public GameObject, public Orvane::AnimationController
{
public:
    Ticker(const char* ticker_name, std::vector<std::string>* journal_value)
        : GameObject(Object_Shrine), journal(journal_value)
    {
        name = ticker_name;
    }
    void update(float& elapsed_ms) override
    {
        journal->push_back(name + ":" + std::to_string(static_cast<int>(elapsed_ms)));
    }
    std::vector<std::string>* journal;
};
} // namespace

// Headless: a recording graphics device and sprite batch, the fog and shadow sheets with one distinct area per
// piece, and a theme, so that floors are laid out from rows of tile letters by the floor's own load. The camera
// shows 10 x 8 tiles from the top-left corner unless a test moves it.
class FloorDrawingTest : public TestSupport::PlatformFixture
{
protected:
    FloorDrawingTest()
    {
        gfx.set_back_buffer(640, 480);
        resources.set_root_folder(temp.path());
        auto* atlas = new FakeTexture(512, 512);
        atlas->name = "atlas";
        resources.add_resource(Orvane::ResourceType_Texture, atlas);
        add_sheet(THEME_SHEET, {"floor_0", "top_single", "top_empty", "door", "door_open", "stairs_down"});
        std::vector<std::string> fog;
        for (int i = 0; i < Floor::FOG_PIECES; ++i)
            fog.push_back("area" + std::to_string(i));
        add_sheet("fog", fog);
        add_sheet("shadow", {"shadow"});
        auto* theme = new FloorTheme();
        theme->name = DRAWING_THEME;
        theme->sheet = THEME_SHEET;
        theme->n_floor_tiles = 1;
        theme->floor_tiles_prob = {1.0f};
        database.floor_themes.push_back(theme);

        floor = std::make_unique<Floor>();
        floor->light_effects = false;
        camera = new Orvane::Camera2d();
        camera->set_size(240.0f, 192.0f);
        gfx.current_camera = camera;
    }

    ~FloorDrawingTest() override
    {
        gfx.current_camera = nullptr;
        camera->release();
        // Members are destroyed in reverse order of declaration, which would take the objects
        // before the floor, so the floor is dropped here by hand while they still exist.
        floor.reset();
    }

    void add_sheet(const std::string& sheet_name, const std::vector<std::string>& names)
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        // Gives each sheet its own column of 24-pixel squares in the atlas and each name its own
        // row. The fog sheet is added second, so its area13 sits at x 24, y 312; the fog tests
        // recognise a piece by its row alone.
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = names[i];
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(static_cast<float>(sheet_count * 24),
                                                    static_cast<float>(i) * 24.0f, 24.0f, 24.0f);
            sheet->add_area(area);
        }
        sheet_count++;
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    // Lays the floor out from rows ('.' floor, '#' wall, 's' stairs); every tile explored and in view.
    Floor& show_rows(const std::vector<std::string>& rows)
    {
        auto* descriptor = new FloorDescriptor();
        descriptor->theme_name = DRAWING_THEME;
        // There must be at least one row and all must be equally long, as the first one sets the
        // width. Rows are indexed by y first, the grid by x first.
        const int height = static_cast<int>(rows.size());
        const int width = static_cast<int>(rows[0].size());
        descriptor->size = Vector2<int>(width, height);
        descriptor->grid.assign(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                descriptor->grid[x][y].type = tile_type_from_letter(rows[y][x]);
        // Each call adds another descriptor and loads that newest one, so a test can lay out
        // several floors with the same Floor. The tiles of this layout exist only once load() has
        // run, so they are marked seen last.
        dungeon.floors.push_back(descriptor);
        floor->load(static_cast<int>(dungeon.floors.size()) - 1);
        set_seen(true, true);
        return *floor;
    }

    void set_seen(bool explored, bool in_view)
    {
        for (auto& column : floor->tiles)
            for (Tile* t : column)
            {
                t->explored = explored;
                t->in_view = in_view;
            }
    }

    // An object the test owns, stacked on (x, y) at its position.
    GameObject* stack(ObjectType type, int x, int y)
    {
        objects.push_back(std::make_unique<GameObject>(type));
        GameObject* object = objects.back().get();
        object->set_tile_position(x, y);
        object->position = floor->tile_to_pixel_center(x, y);
        EXPECT_TRUE(floor->get_tile(x, y)->push(object, true));
        return object;
    }

    ShadowSpy* spy_on_shadows()
    {
        // The floor's own sprite is released and the floor keeps the spy in its place, so the
        // returned pointer is only for looking at, and is good as long as the floor keeps it.
        floor->shadow_sprite->release();
        auto* spy = new ShadowSpy();
        floor->shadow_sprite = spy;
        return spy;
    }

    std::vector<GameObject*> drawn() const
    {
        // Slots past drawn_count can hold leftovers of earlier draws, so only the counted part is
        // copied.
        return std::vector<GameObject*>(floor->drawn_objects.begin(), floor->drawn_objects.begin() + floor->drawn_count);
    }

    // Leaves every stack and occupant before the objects go.
    void TearDown() override
    {
        // Creatures and doors local to a test are already gone by now, so the lists are only
        // emptied and no entry is followed.
        for (auto& column : floor->tiles)
            for (Tile* t : column)
            {
                t->objects.clear();
                t->occupant = nullptr;
                t->door = nullptr;
                t->animated_objects.clear();
            }
    }

    RecordingGfx gfx;
    Orvane::SpriteBatch batch;
    Orvane::ResourceManager resources;
    Database database{Database::EMPTY};
    Dungeon dungeon;
    std::unique_ptr<Floor> floor;
    Orvane::Camera2d* camera = nullptr;
    std::vector<std::unique_ptr<GameObject>> objects;
    int sheet_count = 0;
};

// ---- Fog

TEST_F(FloorDrawingTest, FogPiecesFollowWhichOfTheFourCornerTilesAreOutOfView)
{
    // Corners out of view as TL, TR, BL, BR; -1: no quad.
    struct Case
    {
        bool tl, tr, bl, br;
        int piece;
    };
    // Four corners, each in or out of view, make sixteen cases, all listed; the fifteen with a
    // corner out of view each have a piece of their own, from 0 to 14.
    const Case cases[] = {
        {false, false, false, false, -1}, {true, true, true, true, 4},     {false, true, true, true, 13},
        {true, false, true, true, 12},    {true, true, false, true, 10},   {true, true, true, false, 9},
        {true, false, false, false, 8},   {false, true, false, false, 6},  {false, false, true, false, 2},
        {false, false, false, true, 0},   {true, false, false, true, 14},  {false, true, true, false, 11},
        {true, true, false, false, 7},    {false, false, true, true, 1},   {true, false, true, false, 5},
        {false, true, false, true, 3},
    };
    show_rows({"...", "...", "..."});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "out of view TL " << c.tl << " TR " << c.tr << " BL " << c.bl << " BR "
                                        << c.br);
        floor->get_tile(1, 1)->in_view = !c.tl;
        floor->get_tile(2, 1)->in_view = !c.tr;
        floor->get_tile(1, 2)->in_view = !c.bl;
        floor->get_tile(2, 2)->in_view = !c.br;
        // draw_fog() adds to the mesh, so it is emptied for each case; otherwise the counts and
        // vertex 0 would belong to earlier cases.
        floor->fog_mesh->clear_vertices();
        floor->fog_mesh->clear_indices();
        floor->draw_fog(1, 1);
        const Orvane::sbVertexData& vertices = floor->fog_mesh->vertex_data;
        if (c.piece < 0)
        {
            EXPECT_EQ(vertices.get_count(), 0);
            continue;
        }
        ASSERT_EQ(vertices.get_count(), 4);
        ASSERT_EQ(floor->fog_mesh->get_indices().get_count(), 6);
        // The piece's uv rectangle tells the pieces apart: each area sits in its own row of the atlas.
        const Orvane::Rectangle<float> uv = floor->fog_sprites[c.piece]->get_uv_rectangle();
        const auto* first = reinterpret_cast<const float*>(vertices.get_vertex(0));
        const auto* last = reinterpret_cast<const float*>(vertices.get_vertex(3));
        // The component's offset is in bytes; divided by the 4 bytes of a float it becomes an
        // index into the vertex read as floats, with + 1 for the v coordinate.
        const int uv_at = vertices.get_component(Orvane::VertexComponent_TexCoord).offset / 4;
        EXPECT_FLOAT_EQ(first[uv_at + 1], uv.y) << "piece " << c.piece;
        // The last vertex is the quad's bottom-right corner, and the uv rectangle's height member
        // is compared with it directly: it holds the lower edge, not a distance.
        EXPECT_FLOAT_EQ(last[uv_at + 1], uv.height) << "piece " << c.piece;
        // From the centre of tile (1, 1) to the centre of tile (2, 2).
        EXPECT_FLOAT_EQ(first[0], 36.0f);
        EXPECT_FLOAT_EQ(first[1], 36.0f);
        EXPECT_FLOAT_EQ(last[0], 60.0f);
        EXPECT_FLOAT_EQ(last[1], 60.0f);
    }
}

TEST_F(FloorDrawingTest, TilesOutsideTheGridCountAsOutOfView)
{
    show_rows({"..", ".."});
    // Corner (1, 1): only its top-left tile lies on the grid, and it is in view.
    floor->draw_fog(1, 1);
    // Corner (-1, -1): only its bottom-right tile lies on the grid.
    floor->draw_fog(-1, -1);
    const Orvane::sbVertexData& vertices = floor->fog_mesh->vertex_data;
    // Two corners with four vertices each, the second quad beginning at vertex 4. Piece 13 is the
    // one with only the top-left tile in view and piece 9 the one with only the bottom-right, so
    // the tiles off the grid took the fogged side.
    ASSERT_EQ(vertices.get_count(), 8);
    const int uv_at = vertices.get_component(Orvane::VertexComponent_TexCoord).offset / 4;
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(vertices.get_vertex(0))[uv_at + 1],
                    floor->fog_sprites[13]->get_uv_rectangle().y);
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(vertices.get_vertex(4))[uv_at + 1],
                    floor->fog_sprites[9]->get_uv_rectangle().y);
}

// ---- The draw window

TEST_F(FloorDrawingTest, TheDrawWindowIsTheCameraViewWidenedByThreeTilesAndClampedToTheGrid)
{
    // The start is the camera's edge divided by 24, rounded down, less 3; the end is the far edge
    // divided by 24, rounded up, plus 3, and is exclusive. With the camera at 250 the x range runs
    // from 10 - 3 = 7 to 490 / 24, rounded up to 21, + 3 = 24. At 900 the start is 37 - 3 = 34 and
    // the end, 51, is cut to the grid's 40. A view wholly off the top-left gives an empty window.
    struct Case
    {
        Vector2<float> camera;
        Vector2<int> min, end;
    };
    // The camera shows 240 x 192 pixels (10 x 8 tiles) of a 40 x 30 floor.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0, 0}, {13, 11}},
        {{240.0f, 240.0f}, {7, 7}, {23, 21}},
        {{250.0f, 250.0f}, {7, 7}, {24, 22}},
        {{-500.0f, -500.0f}, {0, 0}, {0, 0}},
        {{900.0f, 700.0f}, {34, 26}, {40, 30}},
    };
    show_rows(std::vector<std::string>(30, std::string(40, '.')));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "camera at " << c.camera.x << ", " << c.camera.y);
        camera->position = c.camera;
        floor->draw();
        EXPECT_EQ(floor->view_min, c.min);
        EXPECT_EQ(floor->view_end, c.end);
    }
}

TEST_F(FloorDrawingTest, TheDrawWindowIsRecomputedOnlyWhenTheCameraMoves)
{
    show_rows(std::vector<std::string>(30, std::string(40, '.')));
    camera->position = Vector2<float>(240.0f, 240.0f);
    floor->draw();
    ASSERT_EQ(floor->view_min, Vector2<int>(7, 7));
    // Narrowed by hand: a draw with the camera where it was keeps it, so only that window is drawn.
    floor->view_min = Vector2<int>(10, 10);
    floor->view_end = Vector2<int>(11, 11);
    floor->draw();
    EXPECT_EQ(floor->view_min, Vector2<int>(10, 10));
    EXPECT_EQ(floor->tile_mesh->vertex_data.get_count(), 4) << "one tile";
    // One pixel to the right is enough: the far edge, 481 / 24, now rounds up to 21, so the end
    // becomes 24 instead of 23, while y stays at 21.
    camera->position = Vector2<float>(241.0f, 240.0f);
    floor->draw();
    EXPECT_EQ(floor->view_min, Vector2<int>(7, 7));
    EXPECT_EQ(floor->view_end, Vector2<int>(24, 21));
    // A new floor draws its own window even under a camera that has not moved.
    show_rows({"...", "..."});
    floor->draw();
    EXPECT_EQ(floor->view_end, Vector2<int>(3, 2));
}

// ---- Objects

TEST_F(FloorDrawingTest, AnObjectOnSeveralTilesIsDrawnOnceAndOneTileObjectsEachTime)
{
    show_rows({"....", "....", "...."});
    GameObject* big = stack(Object_Custom, 1, 1);
    big->set_tile_size(Vector2<int>(2, 2));
    // stack() listed the object on (1, 1); these are the other three tiles of its 2 x 2 footprint,
    // so the draw meets it four times.
    for (const Vector2<int>& at : {Vector2<int>(2, 1), Vector2<int>(1, 2), Vector2<int>(2, 2)})
        ASSERT_TRUE(floor->get_tile(at.x, at.y)->push(big, false));
    // A one-tile object listed on two tiles (never so in play) shows that only the footprint check stops repeats.
    GameObject* small = stack(Object_Item, 0, 0);
    ASSERT_TRUE(floor->get_tile(3, 0)->push(small, false));
    floor->draw();
    const std::vector<GameObject*> list = drawn();
    EXPECT_EQ(std::count(list.begin(), list.end(), big), 1);
    EXPECT_EQ(std::count(list.begin(), list.end(), small), 2);
}

TEST_F(FloorDrawingTest, AtMost799ObjectsAreDrawnAndFurtherOnesOnlyOverwriteTheLastSlot)
{
    show_rows({"."});
    std::vector<std::unique_ptr<GameObject>> many;
    // Three more than can be drawn: objects 0 to 798 fill the counted slots, then 799, 800 and 801
    // go one after the other into slot 799.
    for (int i = 0; i < 802; ++i)
        many.push_back(std::make_unique<GameObject>(Object_Item));
    for (auto& object : many)
        floor->add_drawn_object(object.get());
    EXPECT_EQ(floor->drawn_count, 799);
    EXPECT_EQ(floor->drawn_objects[798], many[798].get());
    EXPECT_EQ(floor->drawn_objects[799], many[801].get()) << "the spare slot holds the latest, and is not drawn";
}

TEST_F(FloorDrawingTest, OutOfViewOnlyRememberedDoorsAreDrawnAndUnexploredTilesShowNothing)
{
    show_rows({"...", "..."});
    auto door = std::make_unique<Door>(THEME_SHEET, "door", "door_open", 0.5f);
    door->set_tile_position(0, 0);
    ASSERT_TRUE(floor->get_tile(0, 0)->push(door.get(), true));
    GameObject* chest = stack(Object_TreasureChest, 0, 0);
    LiveObject creature(Creature_Enemy);
    floor->get_tile(0, 0)->occupant = &creature;
    auto hidden_door = std::make_unique<Door>(THEME_SHEET, "door", "door_open", 0.5f);
    ASSERT_TRUE(floor->get_tile(1, 1)->push(hidden_door.get(), true));

    struct Case
    {
        bool explored, in_view;
        std::vector<GameObject*> expected;
    };
    // The lists are compared in order: the occupant comes first, then the stack from the first
    // object pushed to the last.
    const Case cases[] = {
        {true, true, {&creature, door.get(), chest}},
        {true, false, {door.get()}},
        {false, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "explored " << c.explored << ", in view " << c.in_view);
        floor->get_tile(0, 0)->explored = c.explored;
        floor->get_tile(0, 0)->in_view = c.in_view;
        floor->get_tile(1, 1)->explored = false;
        floor->draw();
        EXPECT_EQ(drawn(), c.expected);
    }
    floor->get_tile(0, 0)->objects.clear();
    floor->get_tile(1, 1)->objects.clear();
}

TEST_F(FloorDrawingTest, ACreaturesShadowLiesJustAboveTheObjectsOfItsTile)
{
    show_rows({".."});
    stack(Object_Item, 0, 0);
    stack(Object_Item, 0, 0);
    LiveObject creature(Creature_Enemy);
    floor->get_tile(0, 0)->occupant = &creature;
    floor->draw();
    const Tile* tile = floor->get_tile(0, 0);
    // The tile's depth range is split into twenty steps counted from depth_top. Two stacked items
    // put the shadow at the third step: were the range 0.2, a step would be 0.01 and the shadow
    // 0.03 from depth_top.
    const float step = (tile->depth_top - tile->depth_bottom) / 20.0f;
    EXPECT_FLOAT_EQ(creature.get_shadow()->depth, tile->depth_top - step * 3.0f);
}

TEST_F(FloorDrawingTest, EachTileGetsAtMostTheShadowItsTopObjectCasts)
{
    struct Entry
    {
        ObjectType type;
        bool cast_shadow;
        bool interactive;
    };
    struct Case
    {
        const char* what;
        char tile_letter;
        std::vector<Entry> stack;
        bool in_view;
        int shadow_from; // index into the stack whose choice is drawn; -1 none
    };
    const Entry chest{Object_TreasureChest, true, true};
    // Only the top object is asked. For a chest cast_shadow decides; doors, loose tiles and
    // decorations give none even with it set, and for custom objects interactive decides instead,
    // so one with cast_shadow off still gets a shadow. Stairs and tiles out of view show none.
    const Case cases[] = {
        {"a chest", '.', {chest}, true, 0},
        {"a chest that casts none", '.', {{Object_TreasureChest, false, true}}, true, -1},
        {"a door", '.', {{Object_Door, true, true}}, true, -1},
        {"a loose tile", '.', {{Object_LooseTile, true, true}}, true, -1},
        {"a decoration", '.', {{Object_Decor, true, true}}, true, -1},
        {"an interactive custom object", '.', {{Object_Custom, false, true}}, true, 0},
        {"a custom object that is not interactive", '.', {{Object_Custom, true, false}}, true, -1},
        {"a chest on stairs", 's', {chest}, true, -1},
        {"a decoration over a chest", '.', {chest, {Object_Decor, true, true}}, true, -1},
        {"a chest over a decoration", '.', {{Object_Decor, true, true}, chest}, true, 1},
        {"two chests", '.', {chest, chest}, true, 1},
        {"a chest out of view", '.', {chest}, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        show_rows({std::string(".") + c.tile_letter + "."});
        ShadowSpy* spy = spy_on_shadows();
        std::vector<GameObject*> placed;
        for (const Entry& entry : c.stack)
        {
            GameObject* object = stack(entry.type, 1, 0);
            object->cast_shadow = entry.cast_shadow;
            object->interactive = entry.interactive;
            object->set_size(24.0f, 30.0f);
            object->origin = Vector2<float>(12.0f, 10.0f);
            // Each object stands one pixel further right than the one under it, so the shadow's x
            // tells who cast it. For two chests the upper one is at (37, 12) and its shadow at
            // (37, 32).
            object->position = Vector2<float>(36.0f + static_cast<float>(placed.size()), 12.0f);
            placed.push_back(object);
        }
        floor->get_tile(1, 0)->in_view = c.in_view;
        floor->draw();
        if (c.shadow_from < 0)
        {
            EXPECT_TRUE(spy->places.empty());
        }
        else
        {
            ASSERT_EQ(spy->places.size(), 1u);
            const GameObject* caster = placed[static_cast<size_t>(c.shadow_from)];
            // Custom objects put it at their position, everything else at its foot.
            const float lift = caster->get_type() == Object_Custom ? 0.0f : 30.0f - 10.0f;
            // The foot lies below the position by the height less the origin's y: 30 - 10 = 20
            // pixels.
            EXPECT_EQ(spy->places[0], caster->position + Vector2<float>(0.0f, lift));
        }
        floor->get_tile(1, 0)->objects.clear();
    }
}

// ---- The tile selector and doors

TEST_F(FloorDrawingTest, TheSelectorLiesJustInFrontOfTheNearestDoorInTheThreeRowsBelow)
{
    struct Case
    {
        int from_row;
        float expected;
    };
    show_rows({".", ".", ".", ".", ".", "."});
    auto near_door = std::make_unique<Door>(THEME_SHEET, "door", "door_open", 0.5f);
    auto far_door = std::make_unique<Door>(THEME_SHEET, "door", "door_open", 0.5f);
    // Smaller depths are nearer to the viewer, so the selector gets the found door's depth less
    // 0.0001, and 0.98 less the same when no door is found.
    near_door->depth = 0.6f;
    far_door->depth = 0.4f;
    floor->get_tile(0, 3)->door = near_door.get();
    floor->get_tile(0, 5)->door = far_door.get();
    const Case cases[] = {
        {0, 0.6f - 0.0001f},  // three rows down
        {1, 0.6f - 0.0001f},  // the nearer of two
        {3, 0.4f - 0.0001f},  // its own row does not count
        {4, 0.4f - 0.0001f},  // the last row
        {5, 0.98f - 0.0001f}, // nothing below the grid
    };
    // The interface's tile marker, as the floor finds it.
    Orvane::Sprite selector;
    // The locator captures nothing, so it reaches the local selector through the file's pointer.
    drawing_tile_marker = &selector;
    Floor::set_tile_marker_locator([]() -> Orvane::Sprite* { return drawing_tile_marker; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from_row);
        floor->depth_below_doors(0, c.from_row);
        EXPECT_FLOAT_EQ(selector.depth, c.expected);
    }
    floor->get_tile(0, 3)->door = nullptr;
    floor->get_tile(0, 4)->door = nullptr;
    floor->depth_below_doors(0, 0);
    EXPECT_FLOAT_EQ(selector.depth, 0.98f - 0.0001f) << "a door four rows below is too far";
    floor->get_tile(0, 5)->door = nullptr;
    // The locator belongs to the class and not to this floor, so it would outlast the test and its
    // pointer would lead to a sprite that is gone.
    Floor::set_tile_marker_locator(nullptr);
    drawing_tile_marker = nullptr;
}

// ---- Update

TEST_F(FloorDrawingTest, UpdateRunsCreaturesThenTheHeroThenTheAnimatedObjectsOfTheWindow)
{
    show_rows(std::vector<std::string>(20, std::string(20, '.')));
    std::vector<std::string> journal;
    Walker enemy("enemy", Creature_Enemy, &journal);
    Walker pet("pet", Creature_Pet, &journal);
    floor->enemies.push_back(&enemy);
    floor->pets.push_back(&pet);
    Ticker inside("inside", &journal);
    Ticker outside("outside", &journal);
    floor->get_tile(2, 2)->animated_objects.push_back(&inside);
    floor->get_tile(19, 19)->animated_objects.push_back(&outside);
    // No draw has run to compute a window, so it is set by hand: (2, 2) lies inside and (19, 19)
    // outside, and only the first is expected in the journal.
    floor->view_min = Vector2<int>(0, 0);
    floor->view_end = Vector2<int>(10, 10);
    Orvane::AnimationManager animations;
    // The frame's own time, 20, differs from the 40 passed to update(), so the journal shows who
    // was given which.
    animations.elapsed_ms = 20.0f;
    TestSupport::TestRun test_run;
    WatchedHero hero(&journal);
    // The floor takes the hero from the current run, not from a list of its own as it does enemies
    // and pets.
    test_run.run.hero = &hero;

    float elapsed = 40.0f;
    floor->update(elapsed);
    EXPECT_EQ(journal, (std::vector<std::string>{"enemy:40", "pet:40", "hero:40", "inside:20"}))
        << "the window's objects take the frame's own time, the creatures the scaled one";
    // The creatures and objects are locals, so no list may still point at them when the test ends.
    floor->enemies.clear();
    floor->pets.clear();
    floor->get_tile(2, 2)->animated_objects.clear();
    floor->get_tile(19, 19)->animated_objects.clear();
}

TEST_F(FloorDrawingTest, ReleasingAnEnemyDuringTheUpdateStopsTheRestOfThatFramesUpdate)
{
    show_rows({"...."});
    std::vector<std::string> journal;
    Walker first("first", Creature_Enemy, &journal);
    auto* second = new Walker("second", Creature_Enemy, &journal);
    Walker pet("pet", Creature_Pet, &journal);
    Ticker shrine("shrine", &journal);
    for (LiveObject* creature : {static_cast<LiveObject*>(&first), static_cast<LiveObject*>(second)})
    {
        floor->enemies.push_back(creature);
        // Wired both ways, so that a released creature tells the floor, which then takes it off
        // its enemies list; the pet is not wired, as it is not released.
        creature->add_listener(floor.get());
        floor->add_listener(creature);
    }
    floor->pets.push_back(&pet);
    floor->get_tile(0, 0)->animated_objects.push_back(&shrine);
    // Covers the whole 4 x 1 floor, so the shrine is left out of the first journal because the
    // update stopped, not because of the window.
    floor->view_end = Vector2<int>(4, 1);
    // The release comes in the middle of the floor's walk over its enemies, the moment the list
    // loses an entry; going on with the walk could use a creature that no longer exists.
    first.victim = second;

    float elapsed = 16.0f;
    floor->update(elapsed);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:16"}));
    ASSERT_EQ(floor->enemies.size(), 1u);

    journal.clear();
    floor->update(elapsed);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:16", "pet:16", "shrine:16"})) << "the next frame runs whole";
    // Undoes the wiring by hand, since the first walker is a local and goes before the floor.
    floor->remove_listener(&first);
    first.remove_listener(floor.get());
    floor->enemies.clear();
    floor->pets.clear();
    floor->get_tile(0, 0)->animated_objects.clear();
}

// ---- Light map

TEST_F(FloorDrawingTest, WithLightEffectsOffNoLightMapIsRenderedOrComposed)
{
    show_rows({"...", "..."});
    floor->light_effects = false;
    floor->draw();
    for (const RecordingGfx::Draw& draw : gfx.draws)
        EXPECT_NE(draw.texture, floor->light_texture);
    for (const std::string& call : gfx.calls)
    {
        // The next test expects these two calls with light effects on: the viewport of the light
        // map and the blend that multiplies it into the frame.
        EXPECT_NE(call, "viewport 0 0 512 512");
        EXPECT_NE(call, "blend_func 7 0");
    }
}

TEST_F(FloorDrawingTest, TheLightMapDrawsTheHerosLightAndOnlyOtherLightsInViewThenMultipliesTheFrame)
{
    show_rows({"....", "....", "...."});
    auto* glow = new FakeTexture(64, 64);
    glow->name = "glow";
    resources.add_resource(Orvane::ResourceType_Texture, glow);
    GameObject* torch_in_view = stack(Object_Custom, 1, 1);
    GameObject* torch_out_of_view = stack(Object_Custom, 2, 2);
    floor->get_tile(2, 2)->in_view = false;
    // Draws of the glow texture look alike, so each light is told by its colour, read from a
    // draw's first vertex.
    const Orvane::Color colours[] = {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}};
    floor->lights[0]->set_texture(glow);
    floor->lights[0]->color = colours[0];
    floor->lights.push_back(new DungeonLight(torch_in_view, Vector2<float>(36.0f, 36.0f), colours[1], 40.0f, 10.0f, glow));
    floor->lights.push_back(new DungeonLight(torch_out_of_view, Vector2<float>(60.0f, 60.0f), colours[2], 40.0f, 10.0f,
                                             glow));
    // Nobody's light beyond the camera view.
    floor->lights.push_back(new DungeonLight(nullptr, Vector2<float>(2000.0f, 36.0f), colours[2], 40.0f, 10.0f, glow));
    floor->lights[0]->radius = 50.0f;
    floor->lights[0]->position = Vector2<float>(12.0f, 12.0f);
    floor->light_effects = true;
    gfx.calls.clear();
    floor->draw();

    std::vector<Orvane::Color> lit;
    const RecordingGfx::Draw* compose = nullptr;
    for (const RecordingGfx::Draw& draw : gfx.draws)
    {
        if (draw.texture == glow && !draw.vertices.empty())
            lit.push_back(draw.vertices[0].color);
        if (draw.texture == floor->light_texture)
            compose = &draw;
    }
    ASSERT_EQ(lit.size(), 2u);
    EXPECT_EQ(lit[0], colours[0]);
    EXPECT_EQ(lit[1], colours[1]);
    for (const RecordingGfx::Draw& draw : gfx.draws)
        if (draw.texture == glow && draw.vertices[0].color == colours[0])
        {
            // Centred on the light (its texture gives it a centred origin), twice the radius wide.
            EXPECT_EQ(draw.vertices[0].position, Vector2<float>(-38.0f, -38.0f));
            // The corners are 12 - 50 = -38 and 12 + 50 = 62 on both axes.
            EXPECT_EQ(draw.vertices[3].position, Vector2<float>(62.0f, 62.0f));
        }
    ASSERT_NE(compose, nullptr);
    ASSERT_EQ(compose->vertices.size(), 4u);
    EXPECT_EQ(compose->vertices[0].uv, Vector2<float>(0.0f, 1.0f)) << "the copied map is upside down";
    EXPECT_EQ(compose->vertices[3].position, Vector2<float>(640.0f, 480.0f));

    // The map is rendered into the bottom-left 512 x 512 under the ambient light, added up, and multiplied in.
    const auto at = [&](const std::string& call) {
        // Gives the index of a call's first occurrence, or the number of calls if it was not made;
        // an index below count therefore means it was made.
        return std::find(gfx.calls.begin(), gfx.calls.end(), call) - gfx.calls.begin();
    };
    const auto count = static_cast<std::ptrdiff_t>(gfx.calls.size());
    // The ambient light of 0.16 as a byte: 0.16 * 255 is 40.8, rounded to 41.
    EXPECT_LT(at("clear_color 41 41 41 0"), count);
    EXPECT_LT(at("viewport 0 0 512 512"), at("blend_func 4 1"));
    EXPECT_LT(at("blend_func 4 1"), at("blend_func 7 0"));
    // The multiplying blend must not stay set, or whatever is drawn next would be multiplied too.
    EXPECT_EQ(gfx.calls.back(), "blend_func 4 5");
}
