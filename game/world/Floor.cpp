#include "game/world/Floor.h"

#include "game/world/Tile.h"

namespace Murkhollow
{
Floor* Floor::instance = nullptr;

Floor::Floor()
{
    instance = this;
}

Floor::~Floor()
{
    if (instance == this)
        instance = nullptr;
}

void Floor::load(int) {}
void Floor::clear() {}
void Floor::store_to_descriptor(FloorDescriptor*) {}
void Floor::unlink(Orvane::Reference* released)
{
    Object2d::unlink(released);
}
void Floor::build(FloorDescriptor*) {}
void Floor::autotile(FloorDescriptor*) {}
void Floor::update(float&) {}
void Floor::draw() {}
void Floor::depth_below_doors(int, int) {}
void Floor::add_drawn_object(GameObject*) {}
void Floor::on_console_command(std::vector<std::string>&) {}

Tile* Floor::get_tile(int x, int y) const
{
    if (x < 0 || y < 0 || x >= grid_size.x || y >= grid_size.y)
        return nullptr;
    return tiles[x][y];
}

float Floor::creature_depth(int y) const
{
    return 0.97f - (0.86f / static_cast<float>(grid_size.y)) * static_cast<float>(y);
}

bool autotile_pattern_matches(const bool[9], const int[][9], int count)
{
    return count <= 0;
}
} // namespace Murkhollow
