#include "game/world/GameObject.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/world/DungeonProp.h"

namespace Murkhollow
{
GameObject::GameObject(ObjectType object_type) : type(object_type)
{
    name = DEFAULT_NAME;
    label = name;
}

GameObject::~GameObject() = default;

void GameObject::draw()
{
    Sprite::draw();
}

bool GameObject::is_walkable() const
{
    return walkable;
}

Orvane::Vector2<float> GameObject::get_display_position() const
{
    return position;
}

// The base part of every object's record. Subclasses append their keys after it and read them back after
// update_from_prop, so the two stay side by side here.
void GameObject::fill_prop(DungeonProp& out)
{
    out.name = name;
    out.tile = tile;
    out.type = type;
}

void GameObject::update_from_prop(const DungeonProp& prop)
{
    if (prop.type != type)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Mismatch updating GameObject (%s) with dungeonProp (%s)",
                                                  name.c_str(), prop.name.c_str()));
        return;
    }
    tile = prop.tile;
    name = prop.name;
}

bool GameObject::is_interactive() const
{
    return interactive;
}

void GameObject::set_tile_position(int x, int y)
{
    tile = Orvane::Vector2<int>(x, y);
}
} // namespace Murkhollow
