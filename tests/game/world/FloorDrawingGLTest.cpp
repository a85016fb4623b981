#include "game/world/Floor.h"

#include "engine/core/Application.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/gui/TileSelector.h"
#include "game/data/GameCamera.h"
#include "game/play/GameScreen.h"
#include "game/world/Dungeon.h"
#include "engine/input/Mouse.h"
#include "game/rules/Hero.h"
#include "game/world/Door.h"
#include "game/world/DungeonLight.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"
#include "support/GLContextFixture.h"
#include "tests/game/gui/GuiTestResources.h"

#include <GL/glew.h>
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using namespace Orvane;

// A small floor drawn for real with a fixture theme: the floor tiles are one sandy colour, the fog pieces all
// black (so fog darkens to 55/255, the pieces' alpha being 200), the creature red and the hero's light a white
// square. The light map needs a back buffer of at least 512 x 512, so the window is made 640 x 640 for these
// tests and given back afterwards.
class FloorDrawingGLTest : public GLContextFixture
{
protected:
    static constexpr int SIDE = 640;
    static constexpr int TILE = 24;

    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        resize(SIDE, SIDE);
        gfx->use_virtual_resolution = false;
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        add_swatch_sheet(resources, {{"floor_0", 200, 160, 80},
                                     {"top_single", 40, 40, 200},
                                     {"top_empty", 40, 40, 200},
                                     {"black", 0, 0, 0},
                                     {"creature", 255, 0, 0},
                                     {"white", 255, 255, 255},
                                     {"door", 0, 0, 255}});
        auto* fog = new SpriteSheet("fog");
        for (int i = 0; i < Floor::FOG_PIECES; ++i)
        {
            auto* area = new SpriteSheetArea();
            area->name = "area" + std::to_string(i);
            area->texture_name = "palette";
            area->source = Rectangle<float>(3, 0, 1, 1);
            fog->add_area(area);
        }
        resources.add_resource(ResourceType_SpriteSheet, fog);
        auto* theme = new FloorTheme();
        theme->name = "fixture";
        theme->sheet = "swatches";
        theme->n_floor_tiles = 1;
        theme->floor_tiles_prob = {1.0f};
        database.floor_themes.push_back(theme);

        floor = std::make_unique<Floor>();
        for (Mesh* mesh : {floor->tile_mesh, floor->fog_mesh, floor->light_mesh})
            mesh->get_material()->set_shader(load_program("base_sprite"), false);
        camera = new Camera2d();
        camera->set_size(static_cast<float>(SIDE), static_cast<float>(SIDE));
        gfx->current_camera = camera;
    }

    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        if (Tile* tile = floor->get_tile(creature_tile.x, creature_tile.y))
            tile->occupant = nullptr;
        floor.reset();
        owned_creature.reset();
        gfx->current_camera = nullptr;
        camera->release();
        resources.clear_resources();
        gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        gfx->use_virtual_resolution = true;
        resize(WIDTH, HEIGHT);
        GLContextFixture::TearDown();
    }

    // The driver gives the back buffer its new size at the next swap.
    void resize(int width, int height)
    {
        gfx->set_resolution(width, height, false);
        SDL_GL_SwapWindow(static_cast<Window_SDL*>(Application::instance->get_window())->get_sdl_window());
        gfx->invalidate_viewport_cache();
        gfx->set_full_viewport();
    }

    // An 8 x 6 floor, every tile explored; columns 0 to 3 in view, 4 to 7 out of view. A creature stands at
    // (2, 2) or wherever the test puts it. With `walled` the outermost tiles are walls.
    void lay_out(bool walled = false)
    {
        auto* descriptor = new FloorDescriptor();
        descriptor->theme_name = "fixture";
        descriptor->size = Vector2<int>(8, 6);
        descriptor->grid.assign(8, 6);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y)
            {
                const bool border = x == 0 || y == 0 || x == 7 || y == 5;
                descriptor->grid[x][y].type = walled && border ? Tile_Wall : Tile_Walkable;
            }
        dungeon.floors.push_back(descriptor);
        floor->load(0);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y)
            {
                floor->get_tile(x, y)->explored = true;
                floor->get_tile(x, y)->in_view = x < 4;
            }
        creature.set_sprite("swatches", "creature");
        creature.set_size(static_cast<float>(TILE), static_cast<float>(TILE));
        creature.origin = Vector2<float>(0.0f, 0.0f);
        place_creature(Vector2<int>(2, 2));
    }

    void place_creature(const Vector2<int>& at)
    {
        if (Tile* tile = floor->get_tile(creature_tile.x, creature_tile.y))
            tile->occupant = nullptr;
        creature_tile = at;
        floor->get_tile(at.x, at.y)->occupant = &creature;
        creature.set_tile_position(at.x, at.y);
        creature.position = Vector2<float>(static_cast<float>(at.x * TILE), static_cast<float>(at.y * TILE));
    }

    void draw_frame()
    {
        gfx->set_clear_color(Color(0, 0, 0, 255));
        gfx->clear(3);
        floor->draw();
    }

    // The pixel at the middle of tile (x, y) plus an offset, y from the top of the 640 x 640 window.
    static uint32_t tile_pixel(int x, int y, int dx = 0, int dy = 0)
    {
        uint8_t p[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x * TILE + TILE / 2 + dx, SIDE - 1 - (y * TILE + TILE / 2 + dy), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     p);
        return rgba(p[0], p[1], p[2], p[3]);
    }

    SpriteBatch batch;
    ResourceManager resources;
    Database database{Database::EMPTY};
    Dungeon dungeon;
    std::unique_ptr<Floor> floor;
    Camera2d* camera = nullptr;
    std::unique_ptr<GameObject> owned_creature = std::make_unique<GameObject>(Object_Entity);
    GameObject& creature = *owned_creature;
    Vector2<int> creature_tile;
};

TEST_F(FloorDrawingGLTest, TilesFogAndACreatureInViewAreDrawnWhereTheyStand)
{
    lay_out();
    floor->light_effects = false;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80))) << "in view: the tile as it is";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(255, 0, 0))) << "the creature over its tile";
    EXPECT_TRUE(pixel_near(tile_pixel(3, 2, -6), rgba(200, 160, 80))) << "the fog begins at the tile's centre";
    EXPECT_TRUE(pixel_near(tile_pixel(3, 2, 6), rgba(43, 34, 17), 3)) << "...and darkens the half toward the unseen";
    EXPECT_TRUE(pixel_near(tile_pixel(6, 3), rgba(43, 34, 17), 3)) << "out of view: under the fog";
    EXPECT_TRUE(pixel_near(tile_pixel(10, 3), rgba(0, 0, 0))) << "nothing beyond the floor";

    place_creature(Vector2<int>(6, 3));
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(6, 3), rgba(43, 34, 17), 3)) << "a creature out of view is not drawn";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(200, 160, 80)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(FloorDrawingGLTest, WithLightEffectsUnlitTilesAreDarkAndTheHerosLightBright)
{
    lay_out();
    place_creature(Vector2<int>(7, 5));
    // A white square 96 pixels wide over tiles (0, 0) to (3, 3); its origin is the area's, (0, 0).
    DungeonLight* light = floor->lights[0];
    light->set_sprite("swatches", "white");
    light->pulsing = false;
    light->radius = 48.0f;
    light->position = Vector2<float>(0.0f, 0.0f);

    floor->light_effects = true;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80), 4)) << "under the light";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(200, 160, 80), 4));
    // The ambient light is 0.16 of full.
    EXPECT_TRUE(pixel_near(tile_pixel(1, 4), rgba(32, 26, 13), 4)) << "in view but unlit";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 4), rgba(32, 26, 13), 4));

    floor->light_effects = false;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80)));
    EXPECT_TRUE(pixel_near(tile_pixel(1, 4), rgba(200, 160, 80))) << "without light effects, full brightness";
    EXPECT_EQ(drain_gl_errors(), 0u);
}

// The in-game screen draws the floor and, over it, its floating texts, both through its camera: moving the camera
// moves them together. The interface font's glyphs are solid 8 x 10 blocks, tinted by the text's kind.
TEST_F(FloorDrawingGLTest, TheGameScreenDrawsTheFloorAndItsFloatingTextsThroughOneCamera)
{
    Texture2D* glyphs = gfx->create_texture();
    glyphs->create(16, 16, true);
    const std::vector<uint8_t> white(16 * 16 * 4, 255);
    glyphs->update_pixels(white.data(), 16, 16);
    glyphs->name = "glyphs";
    resources.add_resource(ResourceType_Texture, glyphs);
    GuiTestResources::add_ui_font(resources, glyphs, 0, 16.0f, 16.0f);
    lay_out();
    floor->light_effects = false;

    GameScreen screen;
    ASSERT_TRUE(screen.enter_scenes());
    // The camera centres its position in the window; here its position is the window's top-left corner.
    screen.camera->origin = Vector2<float>(0.0f, 0.0f);
    // Over the creature standing on tile (2, 2): centred on its left edge, standing a tile above its top.
    screen.show_floating_text(Indication_Gain, &creature, "8", 1000.0f);
    const auto green_above = [](int left, int top)
    {
        int found = 0;
        for (int y = top - 10; y < top; ++y)
            for (int x = left - 6; x < left + 6; ++x)
            {
                uint8_t p[4] = {};
                glReadPixels(x, SIDE - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
                found += pixel_near(rgba(p[0], p[1], p[2]), rgba(0, 255, 0), 8) ? 1 : 0;
            }
        return found;
    };
    for (const Vector2<int>& shift : {Vector2<int>(0, 0), Vector2<int>(-2, -1)})
    {
        SCOPED_TRACE(testing::Message() << "camera moved by " << shift.x << " tiles");
        screen.camera->position =
            Vector2<float>(static_cast<float>(shift.x * TILE), static_cast<float>(shift.y * TILE));
        gfx->clear(3);
        screen.draw();
        EXPECT_TRUE(pixel_near(tile_pixel(2 - shift.x, 2 - shift.y), rgba(255, 0, 0))) << "the creature";
        EXPECT_TRUE(pixel_near(tile_pixel(1 - shift.x, 2 - shift.y), rgba(200, 160, 80))) << "a tile beside it";
        EXPECT_GE(green_above(48 - shift.x * TILE, 24 - shift.y * TILE), 20) << "the text over the creature";
    }
    screen.shutdown();
    EXPECT_EQ(drain_gl_errors(), 0u);
}

// The floor draws the run's tile selector among its layers: an ability's area is marked on exactly the tiles in
// view that are not walls, whatever part of the area lies off the floor or out of sight.
TEST_F(FloorDrawingGLTest, TheSelectorsAreaSwatchCoversExactlyTheOpenTilesInView)
{
    auto* marks = new SpriteSheet(TileSelector::SHEET);
    auto* mark = new SpriteSheetArea();
    mark->name = TileSelector::AREA;
    mark->texture_name = "palette";
    mark->source = Rectangle<float>(5, 0, 1, 1); // the white swatch, tinted by the area's colour
    marks->add_area(mark);
    resources.add_resource(ResourceType_SpriteSheet, marks);

    lay_out(true);
    place_creature(Vector2<int>(6, 4)); // out of view
    floor->light_effects = false;

    TileSelector selector;
    const Color green(0, 255, 0, 255);
    selector.show_area(Rectangle<int>(-2, -1, 8, 5), green, false);
    draw_frame();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 7; ++y)
        {
            SCOPED_TRACE(testing::Message() << "tile " << x << ", " << y);
            const bool marked = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            // The upper-left quarter: the fog toward the unseen columns begins at the last seen tiles' centres.
            EXPECT_EQ(static_cast<bool>(pixel_near(tile_pixel(x, y, -6, -6), rgba(0, 255, 0))), marked);
            if (marked)
            {
                EXPECT_TRUE(pixel_near(tile_pixel(x, y, -11, -11), rgba(0, 255, 0))) << "from the tile's corner";
            }
            if (marked && x < 3)
            {
                EXPECT_TRUE(pixel_near(tile_pixel(x, y, 11, 11), rgba(0, 255, 0))) << "to the opposite one";
            }
        }
    EXPECT_EQ(drain_gl_errors(), 0u);
}

// The pointer over a tile just above a door: the door's frame rises a tile above its own, yet the hover marker the
// in-game screen places there is drawn in front of it, and beside the door the marker lies on the plain floor.
TEST_F(FloorDrawingGLTest, TheHoverMarkerAboveADoorIsDrawnInFrontOfTheDoorsFrame)
{
    auto* marks = new SpriteSheet(TileSelector::SHEET);
    auto* mark = new SpriteSheetArea();
    mark->name = TileSelector::AREA;
    mark->texture_name = "palette";
    mark->source = Rectangle<float>(5, 0, 1, 1); // white
    marks->add_area(mark);
    resources.add_resource(ResourceType_SpriteSheet, marks);

    lay_out();
    place_creature(Vector2<int>(6, 4)); // out of the way, out of view
    floor->light_effects = false;
    // A blue door on tile (2, 3), two tiles tall: its frame covers tile (2, 2) too. Its depth is its row's.
    Door door("swatches", "door", "door", 0.97f - 0.86f * 3.0f / 6.0f);
    door.set_sprite("swatches", "door");
    door.set_size(static_cast<float>(TILE), static_cast<float>(2 * TILE));
    door.origin = Vector2<float>(0.0f, 0.5f); // in the picture's own pixels: half its height, one tile drawn
    door.set_tile_position(2, 3);
    door.position = Vector2<float>(2.0f * TILE, 3.0f * TILE);
    Tile* doorway = floor->get_tile(2, 3);
    doorway->door = &door;
    doorway->objects.push_back(&door);

    Mouse mouse;
    auto* hero = new Hero(HeroClass_Warrior);
    GameScreen screen;
    ASSERT_TRUE(screen.enter_scenes());
    screen.hero = hero;
    screen.camera->origin = Vector2<float>(0.0f, 0.0f);
    screen.camera->position = Vector2<float>(0.0f, 0.0f);
    TileSelector* selector = screen.get_tile_selector();
    selector->set_size(static_cast<float>(TILE), static_cast<float>(TILE));
    selector->origin = Vector2<float>(0.0f, 0.0f);

    const auto hover = [&](int x, int y)
    {
        mouse.set_position(static_cast<float>(x * TILE + TILE / 2), static_cast<float>(y * TILE + TILE / 2));
        mouse.update();
        screen.on_mouse_moved();
        gfx->clear(3);
        screen.draw();
    };
    hover(1, 2);
    EXPECT_TRUE(pixel_near(tile_pixel(1, 2), rgba(255, 255, 255))) << "beside the door: the marker on the floor";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(0, 0, 255))) << "the door's frame over the tile above it";
    hover(2, 2);
    EXPECT_TRUE(selector->is_visible());
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(255, 255, 255))) << "the marker in front of the door's frame";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 3), rgba(0, 0, 255))) << "the door itself";

    doorway->objects.clear();
    doorway->door = nullptr;
    screen.hero = nullptr;
    screen.shutdown();
    hero->release();
    EXPECT_EQ(drain_gl_errors(), 0u);
}
