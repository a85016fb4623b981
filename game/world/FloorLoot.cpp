#include "game/world/Floor.h"

#include "game/data/Database.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/world/Tile.h"

namespace Murkhollow
{
bool Floor::drop_on_tile(GameObject* item, const Orvane::Vector2<int>& at)
{
    Tile* tile = get_tile(at.x, at.y);
    if (tile == nullptr || !tile->push(item, true))
    {
        item->release();
        return false;
    }
    item->position = tile_to_pixel_center(at.x, at.y);
    item->tile = at;
    item->add_listener(this);
    add_listener(item);
    return true;
}

void Floor::drop_creature_loot(LiveObject* creature)
{
    auto* enemy = dynamic_cast<Enemy*>(creature);
    if (enemy == nullptr || enemy->kind != Creature_Enemy)
        return;
    const Orvane::Vector2<int> at = enemy->get_tile_position();
    if (Database::instance)
    {
        for (const std::string& name : enemy->custom_loot)
        {
            if (Item* item = Database::instance->create_item(name))
                drop_on_tile(item, at);
        }
    }
}
} // namespace Murkhollow
