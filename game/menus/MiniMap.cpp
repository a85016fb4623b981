#include "game/menus/MiniMap.h"

namespace Murkhollow
{
MiniMap* MiniMap::instance = nullptr;

MiniMap::MiniMap(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& map_size) : BaseMenu(map_size)
{
    position = at;
    home_position = at;
    instance = this;
}

MiniMap::~MiniMap()
{
    if (instance == this)
        instance = nullptr;
}

void MiniMap::set_sticky(bool value)
{
    sticky = value;
}

void MiniMap::set_sticky_bounds(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side)
{
    sticky_centre = centre;
    sticky_size = side;
}
} // namespace Murkhollow
