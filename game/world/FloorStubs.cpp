// Placeholder bodies of the floor's query, placement and sight operations, so the floor links before they exist.
#include "game/world/Floor.h"

namespace Murkhollow
{
bool objects_adjacent(GameObject*, GameObject*)
{
    return false;
}
bool Floor::pixel_to_tile(const Orvane::Vector2<float>&, int&, int&) const
{
    return false;
}
Orvane::Vector2<float> Floor::tile_to_pixel_center(int x, int y) const
{
    return Orvane::Vector2<float>(x * 24.0f + 12.0f, y * 24.0f + 12.0f);
}
Orvane::Vector2<float> Floor::tile_to_character_position(int x, int y) const
{
    return Orvane::Vector2<float>(x * 24.0f + 12.0f, y * 24.0f + 24.0f * 0.7f);
}
void Floor::place_object_at_tile(GameObject*, int, int) {}
bool Floor::is_walkable(int, int, AStarGridParams*) const
{
    return false;
}
Orvane::Vector2<int> Floor::nearest_walkable(const Orvane::Vector2<int>& reference, int, int, AStarGridParams*) const
{
    return reference;
}
Orvane::Vector2<int> Floor::nearest_walkable_in_line(const Orvane::Vector2<int>& reference, int, int,
                                                     AStarGridParams*) const
{
    return reference;
}
Orvane::Vector2<int> Floor::nearest_walkable_off_line(const Orvane::Vector2<int>& reference, int, int) const
{
    return reference;
}
bool Floor::has_hazard_at(int, int) const
{
    return false;
}
GameObject* Floor::find_object_of_type(ObjectType, int, int) const
{
    return nullptr;
}
bool Floor::get_stairs_destination(int, int, int&, Orvane::Vector2<int>&) const
{
    return false;
}
GameObject* Floor::get_object_at(int, int, bool, GameObject*) const
{
    return nullptr;
}
bool Floor::locate_object(const Orvane::Vector2<int>&, GameObject*, int, Orvane::Vector2<int>&) const
{
    return false;
}
bool Floor::boss_near_hero() const
{
    return false;
}
bool Floor::shopkeeper_near_hero() const
{
    return false;
}
void Floor::add_effect_object(Orvane::Object2d*) {}
bool Floor::put_object_on_tile(GameObject*, int, int)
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
bool Floor::remove_object_at(int, int, GameObject*)
{
    return false;
}
bool Floor::has_line_of_sight(int, int, int, int, int) const
{
    return false;
}
void Floor::clear_view() {}
void Floor::update_visibility(const Orvane::Vector2<int>&, int) {}
void Floor::explore_tile(int, int) {}
void Floor::explore_around(const Orvane::Vector2<int>&) {}
bool Floor::is_tile_in_view(int, int) const
{
    return false;
}
} // namespace Murkhollow
