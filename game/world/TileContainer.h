#pragma once
#include "game/world/TileSlot.h"
#include "game/world/TileType.h"

#include <cstdint>
#include <vector>

namespace Orvane
{
class Reference;
}

namespace Murkhollow
{
class Door;
class GameObject;

// The state of one live floor cell besides its picture: the object stack, the door, the objects the floor updates
// every frame, the room and the view flags. Nothing it points at is owned.
class TileContainer : public TileSlot
{
public:
    // Forgets the door, the occupant and both object lists; the objects themselves are left alone. The floor calls
    // it when it takes a tile from its pool.
    virtual void reset();

    Door* door = nullptr;
    // Updated by the floor while the tile is in its draw window: objects, creatures and lights that animate.
    std::vector<Orvane::Reference*> animated_objects;
    std::int32_t room = -1; // -1: the cell belongs to no room
    TileType type = Tile_Empty;
    bool explored = false; // unexplored tiles are not drawn
    bool room_revealed = false;
    bool in_view = false;
    bool has_overlay = false;

protected:
    // Not virtual: tiles are deleted as Tile (whose Sprite base has the virtual destructor), never through this part.
    ~TileContainer() = default;
};
} // namespace Murkhollow
