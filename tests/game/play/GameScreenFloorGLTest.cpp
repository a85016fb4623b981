#include "game/play/GameScreen.h"

#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Mouse.h"
#include "game/data/GameCamera.h"
#include "game/gui/TileSelector.h"
#include "game/rules/Hero.h"
#include "game/world/Door.h"
#include "support/GuiTestResources.h"
#include "tests/game/world/FloorDrawingGLFixture.h"

#include <GL/glew.h>

#include <vector>

namespace GameScreenFloorGLTesting
{
using namespace Murkhollow;
using namespace Orvane;

// The in-game screen over the floor of FloorDrawingGLFixture: what it draws on the floor through its own camera.
using GameScreenFloorGLTest = FloorDrawingGLFixture;

// The in-game screen draws the floor and, over it, its floating texts, both through its camera: moving the camera
// moves them together. The interface font's glyphs are solid 8 x 10 blocks, tinted by the text's kind.
TEST_F(GameScreenFloorGLTest, TheGameScreenDrawsTheFloorAndItsFloatingTextsThroughOneCamera)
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

// The pointer over a tile just above a door: the door's frame rises a tile above its own, yet the hover marker the
// in-game screen places there is drawn in front of it, and beside the door the marker lies on the plain floor.
TEST_F(GameScreenFloorGLTest, TheHoverMarkerAboveADoorIsDrawnInFrontOfTheDoorsFrame)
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
} // namespace GameScreenFloorGLTesting
