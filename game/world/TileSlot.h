#pragma once
#include "game/world/ObjectType.h"

#include <vector>

namespace Murkhollow
{
class GameObject;

// The objects lying on one tile, bottom of the stack first, and the creature standing on it. None of them is owned.
// The floor gives each tile a depth range; the stack cuts it into MAX_OBJECTS equal steps, so an object's depth
// depends only on its index and objects higher in the stack lie on top.
class TileSlot
{
public:
    static constexpr int MAX_OBJECTS = 20;

    // Puts the object on top; with set_depth it takes the depth of its index. False, and nothing changes, when the
    // stack is full or there is no object.
    bool push(GameObject* object, bool set_depth);
    // Puts the object right above the objects lying flat on the ground (traps, loose tiles), or on top when only
    // such objects are there, and gives it and everything it moved up the depths of their new indices. False, and
    // nothing changes, when the stack is full or there is no object.
    bool insert(GameObject* object);
    // Some object of the stack does not let creatures stand on the tile.
    bool has_blocking_object() const;
    bool has_object_of_type(ObjectType type) const;
    // The depth of stack index `index` (0 = bottom) within [depth_bottom, depth_top].
    float depth_of_index(int index) const;

    std::vector<GameObject*> objects;
    GameObject* occupant = nullptr;
    float depth_bottom = 0.0f;
    float depth_top = 0.0f;
};
} // namespace Murkhollow
