#include "game/world/Dungeon.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/DungeonDefinition.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"

namespace Murkhollow
{
namespace
{
constexpr int START_TILE_TRIES = 500;
} // namespace

Dungeon* Dungeon::instance = nullptr;

Dungeon::Dungeon()
{
    instance = this;
}

Dungeon::~Dungeon()
{
    if (instance == this)
        instance = nullptr;
    clear_floors();
}

void Dungeon::clear_floors()
{
    for (FloorDescriptor* floor : floors)
        delete floor;
    floors.clear();
    location = nullptr;
}

std::string Dungeon::get_location_name() const
{
    if (!location)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Dungeon has no location: its name is empty");
        return "";
    }
    return location->name;
}

bool Dungeon::find_start_tile(Orvane::Vector2<int>& out, int floor) const
{
    if (floors.empty())
        return false;
    if (floor < 0 || floor >= static_cast<int>(floors.size()) || !floors[floor])
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Unable to find a start tile on floor %i: the dungeon has %i floors",
                                                  floor, static_cast<int>(floors.size())));
        return false;
    }
    const FloorDescriptor& descriptor = *floors[floor];

    for (const DungeonProp* prop : descriptor.props)
    {
        if (prop && prop->name == START_RECORD_NAME)
        {
            out = prop->tile;
            return true;
        }
    }
    // Where a hero who came down those stairs stands.
    for (const StairLink& stair : descriptor.stairs)
    {
        if (stair.is_up == 1)
        {
            out = stair.tile;
            return true;
        }
    }
    // The draws keep off the outer two rows and columns. A grid smaller than its size claims, or too small to have
    // an inner cell, is answered with (0, 0) rather than read out of bounds.
    const int width = descriptor.size.x;
    const int height = descriptor.size.y;
    for (int attempt = 0; attempt < START_TILE_TRIES && width > 2 && height > 2; ++attempt)
    {
        const int y = Orvane::random_int(2, height - 2);
        const int x = Orvane::random_int(2, width - 2);
        if (x >= static_cast<int>(descriptor.grid.size()) || y >= static_cast<int>(descriptor.grid[x].size()))
            continue;
        if (descriptor.grid[x][y].type == Tile_Walkable)
        {
            out = Orvane::Vector2<int>(x, y);
            return true;
        }
    }
    out = Orvane::Vector2<int>(0, 0);
    return true;
}
} // namespace Murkhollow
