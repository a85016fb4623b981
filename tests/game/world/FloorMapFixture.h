#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A live floor laid out from rows of text, one character per tile, row 0 first:
//   '#' wall   '-' outside (empty)   '.' ',' '@' and any other letter not below: plain floor
//   'D' closed door   'O' open door   's' stairs down   'S' stairs up   'w' water
//   'P' floor with a teleport pad   'B' floor with an object creatures cannot stand on   'M' floor with an occupant
// Room rows, when given, hold a digit per tile for the tile's room ('-' or any non-digit: no room); the floor's
// room lists and its descriptor's cells get them, as the floor's build would.
// The fixture owns the tiles and every object it makes, and empties the floor before it goes, so the floor's own
// teardown finds nothing to release.
class FloorMapFixture : public TestSupport::PlatformFixture
{
protected:
    static constexpr const char* SHEET = "dungeon";

    // An open room of 20 x 12 tiles inside a wall: room for monsters that keep 3 tiles off the borders.
    static std::vector<std::string> open_room()
    {
        std::vector<std::string> rows;
        rows.push_back(std::string(20, '#'));
        for (int y = 1; y < 11; ++y)
            rows.push_back("#" + std::string(18, '.') + "#");
        rows.push_back(std::string(20, '#'));
        return rows;
    }

    FloorMapFixture()
    {
        texture = new FakeTexture(64, 64);
        texture->name = "atlas";
        resources.add_resource(Orvane::ResourceType_Texture, texture);
        auto* sheet = new Orvane::SpriteSheet(SHEET);
        add_area(sheet, "door", 0);
        add_area(sheet, "door_open", 24);
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        floor = std::make_unique<Murkhollow::Floor>();
    }

    ~FloorMapFixture() override
    {
        empty_floor();
        objects.clear();
        floor.reset();
    }

    void build(const std::vector<std::string>& rows, const std::vector<std::string>& rooms = {})
    {
        using namespace Murkhollow;
        empty_floor();
        map = rows;
        const int height = static_cast<int>(rows.size());
        const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
        floor->grid_size = Orvane::Vector2<int>(width, height);
        descriptor.size = floor->grid_size;
        descriptor.grid.assign(width, height);
        floor->descriptor = &descriptor;
        floor->tiles.assign(static_cast<size_t>(width), std::vector<Tile*>(static_cast<size_t>(height), nullptr));
        for (int x = 0; x < width; ++x)
        {
            for (int y = 0; y < height; ++y)
            {
                const char mark = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                Tile* tile = new Tile(type_of(mark));
                floor->tiles[x][y] = tile;
                descriptor.grid[x][y].type = tile->type;
                add_contents(tile, mark, x, y);
                if (!rooms.empty())
                {
                    const char room_mark = rooms[static_cast<size_t>(y)][static_cast<size_t>(x)];
                    if (room_mark >= '0' && room_mark <= '9')
                    {
                        tile->room = room_mark - '0';
                        descriptor.grid[x][y].room = tile->room;
                        floor->room_tiles[tile->room].push_back(Orvane::Vector2<int>(x, y));
                    }
                }
            }
        }
    }

    // The first tile holding `mark`, rows top to bottom.
    Orvane::Vector2<int> find(char mark) const
    {
        for (size_t y = 0; y < map.size(); ++y)
        {
            const size_t x = map[y].find(mark);
            if (x != std::string::npos)
                return Orvane::Vector2<int>(static_cast<int>(x), static_cast<int>(y));
        }
        ADD_FAILURE() << "no '" << mark << "' on the map";
        return Orvane::Vector2<int>(0, 0);
    }

    Murkhollow::Tile* tile(int x, int y) const { return floor->tiles[x][y]; }
    Murkhollow::Tile* tile(const Orvane::Vector2<int>& at) const { return tile(at.x, at.y); }

    // Marks every tile explored and in view (or neither).
    void set_seen(bool seen)
    {
        for (auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                t->explored = t->in_view = seen;
    }

    // A plain object the fixture owns.
    Murkhollow::GameObject* make_object(Murkhollow::ObjectType type, bool walkable = true)
    {
        auto object = std::make_unique<Murkhollow::GameObject>(type);
        object->walkable = walkable;
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    Murkhollow::Door* make_door(int x, int y, bool open)
    {
        auto door = std::make_unique<Murkhollow::Door>(SHEET, "door", "door_open", 0.5f);
        door->tile = Orvane::Vector2<int>(x, y);
        door->set_open(open, true, false);
        Murkhollow::Door* raw = door.get();
        objects.push_back(std::move(door));
        return raw;
    }

    TestSupport::RecordingLogger& log_lines() { return logger; }

    Orvane::ResourceManager resources;
    FakeTexture* texture = nullptr; // owned by the resource manager
    Murkhollow::FloorDescriptor descriptor;
    std::unique_ptr<Murkhollow::Floor> floor;
    std::vector<std::unique_ptr<Murkhollow::GameObject>> objects;
    std::vector<std::string> map;

private:
    static void add_area(Orvane::SpriteSheet* sheet, const char* area_name, float x)
    {
        auto* area = new Orvane::SpriteSheetArea();
        area->name = area_name;
        area->texture_name = "atlas";
        area->source = Orvane::Rectangle<float>(x, 0, 24, 24);
        sheet->add_area(area);
    }

    static Murkhollow::TileType type_of(char mark)
    {
        using namespace Murkhollow;
        switch (mark)
        {
        case '#':
            return Tile_Wall;
        case '-':
            return Tile_Empty;
        case 'D':
        case 'O':
            return Tile_Door;
        case 's':
            return Tile_StairsDown;
        case 'S':
            return Tile_StairsUp;
        case 'w':
            return Tile_Water;
        default:
            return Tile_Walkable;
        }
    }

    void add_contents(Murkhollow::Tile* t, char mark, int x, int y)
    {
        using namespace Murkhollow;
        switch (mark)
        {
        case 'D':
        case 'O':
        {
            Door* door = make_door(x, y, mark == 'O');
            t->push(door, false);
            t->door = door;
            break;
        }
        case 'P':
            t->push(make_object(Object_TeleportPad, true), false);
            break;
        case 'B':
            t->push(make_object(Object_Scenario, false), false);
            break;
        case 'M':
            t->occupant = make_object(Object_Entity, false);
            break;
        default:
            break;
        }
    }

    // Takes every tile off the floor (deleting it) and forgets the descriptor and the room lists.
    void empty_floor()
    {
        for (auto& column : floor->tiles)
        {
            for (Murkhollow::Tile* t : column)
            {
                // The remains of creatures that died in a test are the floor's own making: nobody else frees them.
                for (Murkhollow::GameObject* stacked : std::vector<Murkhollow::GameObject*>(t->objects))
                {
                    if (stacked->name == "death_remains")
                        stacked->release();
                }
                t->Murkhollow::TileContainer::reset();
                delete t;
            }
        }
        floor->tiles.clear();
        floor->grid_size = Orvane::Vector2<int>(0, 0);
        floor->room_tiles.clear();
        floor->descriptor = nullptr;
    }
};
