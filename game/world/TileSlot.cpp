#include "game/world/TileSlot.h"
#include "engine/core/LogManager.h"
#include "game/world/GameObject.h"

#include <cstddef>

namespace Murkhollow
{
namespace
{
bool refuse(const GameObject* object, const std::vector<GameObject*>& objects, const char* operation)
{
    if (object == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, std::string("TileSlot::") + operation + " given no object");
        return true;
    }
    return objects.size() >= static_cast<size_t>(TileSlot::MAX_OBJECTS);
}
} // namespace

float TileSlot::depth_of_index(int index) const
{
    return depth_top - (depth_top - depth_bottom) / MAX_OBJECTS * static_cast<float>(index + 1);
}

bool TileSlot::push(GameObject* object, bool set_depth)
{
    if (refuse(object, objects, "push"))
        return false;
    objects.push_back(object);
    if (set_depth)
        object->depth = depth_of_index(static_cast<int>(objects.size()) - 1);
    return true;
}

bool TileSlot::insert(GameObject* object)
{
    if (refuse(object, objects, "insert"))
        return false;
    objects.push_back(object);
    const size_t top = objects.size() - 1;
    object->depth = depth_of_index(static_cast<int>(top));
    for (size_t index = 0; index < top; ++index)
    {
        // An object already lying lower in this stack is the object itself: it stays on top, as if reached there.
        if (objects[index] == object)
            break;
        if (objects[index]->z_on_ground)
            continue;
        // The first object standing up: the new one goes under it and everything from here moves one step up.
        for (size_t moved = top; moved > index; --moved)
            objects[moved] = objects[moved - 1];
        objects[index] = object;
        for (size_t redone = index; redone <= top; ++redone)
            objects[redone]->depth = depth_of_index(static_cast<int>(redone));
        break;
    }
    return true;
}

bool TileSlot::has_blocking_object() const
{
    for (const GameObject* object : objects)
    {
        if (!object->is_walkable())
            return true;
    }
    return false;
}

bool TileSlot::has_object_of_type(ObjectType type) const
{
    for (const GameObject* object : objects)
    {
        if (object->type == type)
            return true;
    }
    return false;
}
} // namespace Murkhollow
