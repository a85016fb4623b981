#include "game/world/Tile.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"

#include <fstream>
#include <memory>

using namespace Murkhollow;
using namespace Orvane;

// Tiles drawn for real: through the floor's tile mesh and, for overlaid tiles, through the sprite batch. The sheet
// "swatches" cuts a 3 x 1 texture into the one-pixel areas red, green and blue; the bank "liquid_water" plays
// "liquid" over blue then green, 100 ms each, looping.
class TileGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        palette = add_swatch_sheet(resources, {{"red", 255, 0, 0}, {"green", 0, 255, 0}, {"blue", 0, 0, 255}});

        const std::string bank_path = temp_path("liquid_water.anim");
        std::ofstream(bank_path) << "<anims><anim name=\"liquid\" sprite_sheet=\"swatches\" play_mode=\"play_once\" "
                                    "loop=\"true\"><frame>blue</frame><frame>green</frame></anim></anims>";
        resources.set_root_folder(path_directory(bank_path));
        register_anim_bank_loader();
    }
    void TearDown() override
    {
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    // The floor's tile mesh: 2D position, colour and texture coordinate, drawn with the sprite shader over the
    // palette in window pixels.
    std::unique_ptr<Mesh> make_tile_mesh()
    {
        std::unique_ptr<Mesh> mesh(gfx->create_mesh());
        mesh->projection = Matrix::create_orthographic_off_center(0, WIDTH, HEIGHT, 0, -1, 1);
        for (int component : {VertexComponent_Position2D, VertexComponent_Color, VertexComponent_TexCoord})
            mesh->vertex_data.add_component(component, VertexFormat_Default, true);
        auto* material = new Material();
        material->set_shader(load_program("base_sprite"), false);
        material->set_texture(0, palette);
        mesh->set_material(material, true);
        return mesh;
    }

    // A 40 x 40 explored tile at (x, y) showing the named area.
    static std::unique_ptr<Tile> make_tile(TileType type, const char* area, float x, float y)
    {
        auto tile = std::make_unique<Tile>(type);
        if (area != nullptr)
            tile->set_sprite("swatches", area);
        tile->set_scale(40.0f);
        tile->position = Vector2<float>(x, y);
        tile->explored = true;
        return tile;
    }

    void draw_through_batch(Tile& tile)
    {
        batch.begin();
        tile.draw();
        batch.end();
    }

    Texture2D* palette = nullptr;
    SpriteBatch batch;
    ResourceManager resources;
    AnimationManager animations;
};

TEST_F(TileGLTest, PlainTilesFillTheirSquaresThroughTheTileMesh)
{
    std::unique_ptr<Mesh> mesh = make_tile_mesh();
    std::unique_ptr<Tile> red = make_tile(Tile_Walkable, "red", 100, 100);
    std::unique_ptr<Tile> blue = make_tile(Tile_Wall, "blue", 140, 100);
    std::unique_ptr<Tile> hidden = make_tile(Tile_Walkable, "green", 100, 140);
    hidden->explored = false;
    red->add_to_vertices(mesh.get());
    blue->add_to_vertices(mesh.get());
    hidden->add_to_vertices(mesh.get());
    mesh->draw();

    EXPECT_TRUE(pixel_near(read_pixel(101, 101), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(138, 138), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(141, 101), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(178, 138), rgba(0, 0, 255)));
    // Outside the two squares, and the unexplored tile below them, stay black.
    EXPECT_TRUE(pixel_near(read_pixel(98, 120), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(182, 120), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(120, 160), rgba(0, 0, 0)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(TileGLTest, LiquidOverlayCoversTheTileAnimatesAndGoesAwayWithAReset)
{
    // A liquid tile without a picture of its own shows only its overlay.
    std::unique_ptr<Tile> tile = make_tile(Tile_Water, nullptr, 200, 200);
    tile->set_size(40, 40);
    tile->set_animated_overlay("liquid_water", "liquid");
    draw_through_batch(*tile);
    EXPECT_TRUE(pixel_near(read_pixel(201, 201), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(238, 238), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(242, 220), rgba(0, 0, 0)));

    float elapsed = 100.0f;
    tile->update_overlay(elapsed);
    gfx->clear_color_and_depth();
    draw_through_batch(*tile);
    EXPECT_TRUE(pixel_near(read_pixel(238, 238), rgba(0, 255, 0))) << "the next frame, still over the whole tile";

    tile->reset();
    tile->type = Tile_Water;
    tile->explored = true;
    gfx->clear_color_and_depth();
    draw_through_batch(*tile);
    EXPECT_TRUE(pixel_near(read_pixel(220, 220), rgba(0, 0, 0)));
    EXPECT_EQ(drain_gl_errors(), 0u);
}
