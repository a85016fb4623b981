#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "game/rules/LiveObject.h"
#include "game/world/Floor.h"
#include "game/world/GameObject_Custom.h"
#include "game/world/Tile.h"

#include <algorithm>

namespace Murkhollow
{
bool Floor::add_death_remains(const Orvane::Vector2<int>& at)
{
    Tile* tile = get_tile(at.x, at.y);
    if (tile == nullptr)
        return false;
    // Without a picture to show there are no remains: area 0 of a missing or empty sheet is nothing.
    Orvane::SpriteSheet* sheet = Orvane::ResourceManager::instance != nullptr
                                     ? Orvane::ResourceManager::instance->get_sprite_sheet(DEATH_REMAINS_SHEET)
                                     : nullptr;
    if (sheet == nullptr || sheet->get_area_count() <= 0)
        return false;
    // A custom object, so that its record carries the picture and the walkable flag: a floor built again from the
    // records (after a floor change or a loaded game) shows the same remains, which creatures may still cross.
    auto* remains = new GameObject_Custom();
    remains->name = "death_remains";
    remains->label = "Death Remains";
    remains->interactive = false;
    remains->walkable = true;
    remains->cast_shadow = false;
    remains->set_sprite(sheet, Orvane::random_int(0, sheet->get_area_count() - 1));
    remains->position = tile_to_pixel_center(at.x, at.y);
    remains->tile = at;
    if (tile->insert(remains))
        return true;
    // A full stack has no room for it, and nothing else would ever release it.
    remains->release();
    return false;
}

void Floor::release_dying(LiveObject* creature)
{
    const auto found = std::find(dying_objects.begin(), dying_objects.end(), creature);
    if (found == dying_objects.end())
        return;
    dying_objects.erase(found);
    creature->remove_listener(this);
    remove_listener(creature);
    creature->release();
}
} // namespace Murkhollow
