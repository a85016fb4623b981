#include "game/world/TileContainer.h"

namespace Murkhollow
{
void TileContainer::reset()
{
    door = nullptr;
    occupant = nullptr;
    // clear keeps the capacity: pooled tiles do not allocate again for their stacks.
    objects.clear();
    animated_objects.clear();
}
} // namespace Murkhollow
