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
} // namespace Murkhollow
