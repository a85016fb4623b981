/*
 * Empties a record's lists; the abilities are only pointed to, not released.
 */
#include "game/world/GhostData.h"

namespace Murkhollow
{
void GhostData::clear()
{
    abilities.clear();
    inventory.clear();
    equipment.clear();
}
} // namespace Murkhollow
