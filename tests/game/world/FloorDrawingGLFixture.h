#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>

#include <memory>
#include <string>

// A small floor drawn for real with a fixture theme: the floor tiles are one sandy colour, the fog pieces all
// black (so fog darkens to 55/255, the pieces' alpha being 200), the creature red and the hero's light a white
// square. The light map needs a back buffer of at least 512 x 512, so the window is made 640 x 640 for these
// tests and given back afterwards. The in-game screen's and the tile selector's drawing tests stand on it too.
class FloorDrawingGLFixture : public GLContextFixture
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
        gfx->set_texture_filter(Orvane::TextureFilter_Nearest, Orvane::TextureFilter_Nearest);
        batch.set_shader(load_program("base_sprite"));
        add_swatch_sheet(resources, {{"floor_0", 200, 160, 80},
                                     {"top_single", 40, 40, 200},
                                     {"top_empty", 40, 40, 200},
                                     {"black", 0, 0, 0},
                                     {"creature", 255, 0, 0},
                                     {"white", 255, 255, 255},
                                     {"door", 0, 0, 255}});
        auto* fog = new Orvane::SpriteSheet("fog");
        for (int i = 0; i < Murkhollow::Floor::FOG_PIECES; ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = "area" + std::to_string(i);
            area->texture_name = "palette";
            area->source = Orvane::Rectangle<float>(3, 0, 1, 1);
            fog->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, fog);
        auto* theme = new Murkhollow::FloorTheme();
        theme->name = "fixture";
        theme->sheet = "swatches";
        theme->n_floor_tiles = 1;
        theme->floor_tiles_prob = {1.0f};
        database.floor_themes.push_back(theme);

        floor = std::make_unique<Murkhollow::Floor>();
        for (Orvane::Mesh* mesh : {floor->tile_mesh, floor->fog_mesh, floor->light_mesh})
            mesh->get_material()->set_shader(load_program("base_sprite"), false);
        camera = new Orvane::Camera2d();
        camera->set_size(static_cast<float>(SIDE), static_cast<float>(SIDE));
        gfx->current_camera = camera;
    }

    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        if (Murkhollow::Tile* tile = floor->get_tile(creature_tile.x, creature_tile.y))
            tile->occupant = nullptr;
        floor.reset();
        owned_creature.reset();
        gfx->current_camera = nullptr;
        camera->release();
        resources.clear_resources();
        gfx->set_texture_filter(Orvane::TextureFilter_Linear, Orvane::TextureFilter_Linear);
        gfx->use_virtual_resolution = true;
        resize(WIDTH, HEIGHT);
        GLContextFixture::TearDown();
    }

    // An 8 x 6 floor, every tile explored; columns 0 to 3 in view, 4 to 7 out of view. A creature stands at
    // (2, 2) or wherever the test puts it. With `walled` the outermost tiles are walls.
    void lay_out(bool walled = false)
    {
        auto* descriptor = new Murkhollow::FloorDescriptor();
        descriptor->theme_name = "fixture";
        descriptor->size = Orvane::Vector2<int>(8, 6);
        descriptor->grid.assign(8, 6);
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y)
            {
                const bool border = x == 0 || y == 0 || x == 7 || y == 5;
                descriptor->grid[x][y].type = walled && border ? Murkhollow::Tile_Wall : Murkhollow::Tile_Walkable;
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
        creature.origin = Orvane::Vector2<float>(0.0f, 0.0f);
        place_creature(Orvane::Vector2<int>(2, 2));
    }

    void place_creature(const Orvane::Vector2<int>& at)
    {
        if (Murkhollow::Tile* tile = floor->get_tile(creature_tile.x, creature_tile.y))
            tile->occupant = nullptr;
        creature_tile = at;
        floor->get_tile(at.x, at.y)->occupant = &creature;
        creature.set_tile_position(at.x, at.y);
        creature.position = Orvane::Vector2<float>(static_cast<float>(at.x * TILE), static_cast<float>(at.y * TILE));
    }

    void draw_frame()
    {
        gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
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

    Orvane::SpriteBatch batch;
    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::Dungeon dungeon;
    std::unique_ptr<Murkhollow::Floor> floor;
    Orvane::Camera2d* camera = nullptr;
    std::unique_ptr<Murkhollow::GameObject> owned_creature =
        std::make_unique<Murkhollow::GameObject>(Murkhollow::Object_Entity);
    Murkhollow::GameObject& creature = *owned_creature;
    Orvane::Vector2<int> creature_tile;
};
