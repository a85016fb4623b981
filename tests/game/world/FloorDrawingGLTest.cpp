/*
 * Draws the fixture's 8 x 6 floor with a real OpenGL context and reads single pixels back, first
 * for tiles, fog and a creature, then for the light map.
 */
#include "game/world/Floor.h"

#include "game/world/DungeonLight.h"
#include "tests/game/world/FloorDrawingGLFixture.h"

using namespace Murkhollow;
using namespace Orvane;

using FloorDrawingGLTest = FloorDrawingGLFixture;

TEST_F(FloorDrawingGLTest, TilesFogAndACreatureInViewAreDrawnWhereTheyStand)
{
    lay_out();
    floor->light_effects = false;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80))) << "in view: the tile as it is";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(255, 0, 0))) << "the creature over its tile";
    EXPECT_TRUE(pixel_near(tile_pixel(3, 2, -6), rgba(200, 160, 80))) << "the fog begins at the tile's centre";
    // Fog leaves 55/255 of each channel: 200, 160 and 80 become about 43, 34 and 17. Column 3 is
    // the last one in view, so its right half shares a fog quad with column 4.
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
    // Moves the creature to a tile out of view, so its red does not cover the sampled tile (2, 2).
    place_creature(Vector2<int>(7, 5));
    // A white square 96 pixels wide over tiles (0, 0) to (3, 3); its origin is the area's, (0, 0).
    DungeonLight* light = floor->lights[0];
    light->set_sprite("swatches", "white");
    light->pulsing = false;
    // Half of the 96 pixels, which are four tiles of 24, so row 4 starts just outside the light.
    light->radius = 48.0f;
    light->position = Vector2<float>(0.0f, 0.0f);

    floor->light_effects = true;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80), 4)) << "under the light";
    EXPECT_TRUE(pixel_near(tile_pixel(2, 2), rgba(200, 160, 80), 4));
    // The ambient light is 0.16 of full.
    EXPECT_TRUE(pixel_near(tile_pixel(1, 4), rgba(32, 26, 13), 4)) << "in view but unlit";
    // 0.16 of 200, 160 and 80 gives about 32, 26 and 13.
    EXPECT_TRUE(pixel_near(tile_pixel(2, 4), rgba(32, 26, 13), 4));

    floor->light_effects = false;
    draw_frame();
    EXPECT_TRUE(pixel_near(tile_pixel(1, 1), rgba(200, 160, 80)));
    EXPECT_TRUE(pixel_near(tile_pixel(1, 4), rgba(200, 160, 80))) << "without light effects, full brightness";
    EXPECT_EQ(drain_gl_errors(), 0u);
}
