#include "game/world/GameObject.h"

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

bool GameObject::is_interactive() const
{
    return interactive;
}

void GameObject::set_tile_position(int x, int y)
{
    tile = Orvane::Vector2<int>(x, y);
}
} // namespace Murkhollow
