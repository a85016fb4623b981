/*
 * Puts a creature's loot on the tile it stands on, wakes sleepers around a point and takes objects
 * off the overlay list. Carried items, named items, equipment rebuilt from records and generated
 * loot all go through one drop routine, which either places an item and links it with the floor or
 * releases it. The loot settings are worked out first, from the creature's kind and boss flag, and
 * are used last, by the generated loot.
 */
#include "game/world/Floor.h"

#include "engine/core/Random.h"
#include "game/data/ContainerLoot.h"
#include "game/data/Database.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/world/DungeonProp.h"
#include "game/world/Tile.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr int WAKE_RADIUS = 5;
constexpr int BOSS_MIN_LOOT = 4;
constexpr int BOSS_MAX_LOOT_LOW = 3;
constexpr int BOSS_MAX_LOOT_HIGH = 6;
// A monster leaves at most this many of its equipment records, and at least this many when it has them.
constexpr int EQUIPMENT_DROPS_LOW = 4;
constexpr int EQUIPMENT_DROPS_HIGH = 10;
} // namespace

// Takes the item over: after a false return it has been released and the caller must not touch it
// again.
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
    // The links go both ways, and are made only once the tile has accepted the item, so a refused
    // one leaves none behind.
    item->add_listener(this);
    add_listener(item);
    return true;
}

LootSettings Floor::creature_loot_settings(const LiveObject* creature)
{
    LootSettings settings;
    const auto* enemy = dynamic_cast<const Enemy*>(creature);
    if (enemy != nullptr && creature->get_kind() == Creature_Enemy && enemy->is_boss)
    {
        settings.min_count = BOSS_MIN_LOOT;
        settings.max_count = Orvane::random_int(BOSS_MAX_LOOT_LOW, BOSS_MAX_LOOT_HIGH);
        settings.rich = true;
    }
    return settings;
}

void Floor::drop_creature_loot(LiveObject* creature)
{
    if (creature == nullptr)
        return;
    const Orvane::Vector2<int> at = creature->get_tile_position();
    const LootSettings settings = creature_loot_settings(creature);

    auto* enemy = dynamic_cast<Enemy*>(creature);
    if (enemy != nullptr && creature->get_kind() == Creature_Enemy)
    {

        // The carried list is emptied whether or not the items found room: those that did not are released.
        std::vector<Item*>& carried = enemy->get_loot_items();
        for (Item* item : carried)
        {
            if (item != nullptr)
                drop_on_tile(item, at);
        }
        carried.clear();

        if (Database::instance != nullptr)
        {
            for (const std::string& name : enemy->get_loot_names())
            {
                if (Item* item = Database::instance->create_item(name))
                    drop_on_tile(item, at);
            }
        }

        // With no records picks is 0, so the draw below never sees an empty range; with 3 records
        // all 3 are picked, as the lower limit is 4.
        std::vector<DungeonProp*> records = enemy->get_loot_equipment();
        const int picks = std::min(static_cast<int>(records.size()),
                                   Orvane::random_int(EQUIPMENT_DROPS_LOW, EQUIPMENT_DROPS_HIGH));
        for (int i = 0; i < picks; ++i)
        {
            const int index = Orvane::random_int(0, static_cast<int>(records.size()) - 1);
            DungeonProp* record = records[static_cast<size_t>(index)];
            // Taking the record out at once prevents a second pick and leaves in the list just
            // those the last loop must delete.
            records.erase(records.begin() + index);
            Item* equipment = Database::instance != nullptr ? Database::instance->create_equipment(record->name)
                                                            : nullptr;
            if (equipment != nullptr)
            {
                equipment->update_from_prop(*record);
                drop_on_tile(equipment, at);
            }
            delete record;
        }
        for (DungeonProp* record : records)
            delete record;
    }

    // This runs for creatures of every kind, not for enemies alone.
    for (Item* item : generate_container_loot(creature, &settings))
    {
        if (item != nullptr)
            drop_on_tile(item, at);
    }
}

void Floor::wake_creatures_near(const Orvane::Vector2<int>& at)
{
    // The square reaches 5 tiles each way, 11 x 11 in all, and is cut at the grid's edges: at x =
    // 2 it covers columns 0 to 7.
    const int x_end = std::min(grid_size.x - 1, at.x + WAKE_RADIUS);
    const int y_end = std::min(grid_size.y - 1, at.y + WAKE_RADIUS);
    for (int x = std::max(0, at.x - WAKE_RADIUS); x <= x_end; ++x)
    {
        for (int y = std::max(0, at.y - WAKE_RADIUS); y <= y_end; ++y)
        {
            Tile* tile = get_tile(x, y);
            if (tile == nullptr)
                continue;
            auto* sleeper = dynamic_cast<Enemy*>(tile->occupant);
            if (sleeper == nullptr)
                continue;
            const CreatureKind kind = sleeper->get_kind();
            if ((kind == Creature_Enemy || kind == Creature_Pet) && sleeper->is_asleep())
                sleeper->wake_up();
        }
    }
}

void Floor::remove_overlay_object(Orvane::Object2d* object)
{
    // The whole list is walked, so duplicates go too, each with its own unlink. The iterator must
    // be taken from erase, which invalidates the old one.
    for (auto it = overlay_objects.begin(); it != overlay_objects.end();)
    {
        if (*it == object)
        {
            it = overlay_objects.erase(it);
            object->unlink(this);
        }
        else
        {
            ++it;
        }
    }
}
} // namespace Murkhollow
