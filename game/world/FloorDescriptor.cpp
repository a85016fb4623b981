#include "game/world/FloorDescriptor.h"

#include "game/world/DungeonProp.h"

namespace Murkhollow
{
FloorDescriptor::FloorDescriptor() = default;

FloorDescriptor::~FloorDescriptor()
{
    for (DungeonProp* prop : props)
        delete prop;
    props.clear();
}

std::string FloorDescriptor::get_floor_name() const
{
    return theme_name;
}
} // namespace Murkhollow
