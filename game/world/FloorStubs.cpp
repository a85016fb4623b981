// Placeholder bodies of the floor's placement operations, so the floor links before they exist.
#include "game/world/Floor.h"

namespace Murkhollow
{
bool Floor::boss_near_hero() const
{
    return false;
}
bool Floor::shopkeeper_near_hero() const
{
    return false;
}
bool Floor::drop_item(int, int, GameObject*)
{
    return false;
}
void Floor::add_character(LiveObject*, int, int) {}
void Floor::place_character(LiveObject*, int, int) {}
void Floor::set_occupant(LiveObject*, int, int, bool) {}
} // namespace Murkhollow
