// The remembered dead heroes and "ghosts.sav": recording, taking, writing and reading them. The writer and the
// reader of a ghost record sit side by side.
#include "game/play/Profile.h"

#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/LittleEndianReader.h"
#include "game/data/LittleEndianWriter.h"
#include "game/data/SafeFileWriter.h"
#include "game/data/SaveFileReader.h"
#include "game/rules/Inventory.h"
#include "game/play/CloudAPI.h"
#include "game/play/PropPairs.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"

namespace Murkhollow
{
namespace
{
constexpr const char* GHOSTS_FILE_NAME = "ghosts.sav";
// The least bytes of a ghost record: two empty strings, five numbers, the stat count and three empty lists.
constexpr size_t GHOST_BYTES = 2 * 4 + 5 * 4 + 4 + 3 * 4;
// A stat's index and its value, four bytes each.
constexpr size_t STAT_ENTRY_BYTES = 8;
// The length alone: an empty name has no text after it.
constexpr size_t ABILITY_NAME_BYTES = 4;
constexpr size_t INVENTORY_ITEM_BYTES = 4 + 4 + 4 + 4; // name, type, count, pair count
constexpr size_t EQUIPMENT_ITEM_BYTES = 4 + 4;         // name, pair count

// The fields are set after fill_prop, so they stand over whatever it put there. The tile is zeroed
// because a carried item has no place on a floor.
ItemProp item_record(Item& item)
{
    ItemProp record;
    item.fill_prop(record);
    record.type = Object_Item;
    record.name = item.get_name();
    record.tile = Orvane::Vector2<int>(0, 0);
    record.item_type = item.type;
    record.count = item.stack_count;
    return record;
}
} // namespace

// Reuses the oldest pooled record before allocating a new one. Pooled records were cleared by
// return_ghost, so callers need not clear them; the caller then either puts the record in the
// ghosts list or gives it back.
GhostData* Profile::take_ghost_record()
{
    if (ghost_pool.empty())
        return new GhostData();
    GhostData* ghost = ghost_pool.front();
    ghost_pool.pop_front();
    return ghost;
}

// Expects a non-null record and does not take it out of the ghosts list: the caller must drop its
// own pointer, or the same record would be both listed and handed out again.
void Profile::return_ghost(GhostData* ghost)
{
    ghost->clear();
    ghost_pool.push_back(ghost);
}

// Empties only the list in memory; the file stays as it is until write_ghosts runs.
void Profile::clear_ghosts()
{
    for (GhostData* ghost : ghosts)
        return_ghost(ghost);
    ghosts.clear();
}

void Profile::record_ghost(Hero* dead_hero)
{
    if (dead_hero == nullptr)
        return;
    // Drops the oldest ghosts, at the front, until there is room for one more. The limit matters
    // on disk too: read_ghosts refuses a count above MAX_GHOSTS.
    while (static_cast<int>(ghosts.size()) >= MAX_GHOSTS)
    {
        return_ghost(ghosts.front());
        ghosts.erase(ghosts.begin());
    }
    GhostData* ghost = take_ghost_record();
    ghost->dungeon_name = dungeon_name;
    ghost->name = dead_hero->get_label();
    ghost->level = dead_hero->level;
    ghost->difficulty = difficulty;
    ghost->hero_class = dead_hero->hero_class;
    ghost->gold = gold.get_amount();
    ghost->floor = current_floor;
    // Only the base stats are copied, not the modifiers on them.
    for (int i = 0; i < GhostData::STAT_COUNT; ++i)
        ghost->stats[i] = dead_hero->base_stats[i];
    // Cooldowns are not kept: a ghost starts with every ability ready.
    for (const CharStats::LearnedAbility& learned : dead_hero->abilities)
        ghost->abilities.push_back(learned.ability);
    if (const Inventory* inventory = Inventory::current())
    {
        // Empty cells are skipped and no cell position is stored, so the list keeps only the order
        // of the items.
        for (int i = 0; i < inventory->cell_count(); ++i)
        {
            if (Item* item = inventory->at(i))
                ghost->inventory.push_back(item_record(*item));
        }
    }
    if (dead_hero->equipment != nullptr)
    {
        for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
        {
            if (Equipment_Item* item = dead_hero->equipment->get_slot(slot))
                ghost->equipment.push_back(item_record(*item));
        }
    }
    ghosts.push_back(ghost);
    write_ghosts();
}

// Gives the most recently recorded ghost, or null when there is none. With remove false the list
// still owns it; with remove true the caller holds it, and it reaches the pool again only through
// return_ghost.
GhostData* Profile::take_ghost(bool remove)
{
    if (ghosts.empty())
        return nullptr;
    GhostData* newest = ghosts.back();
    if (remove)
    {
        ghosts.pop_back();
        // Written after the pop, so the file no longer holds the taken ghost; taking the last one
        // deletes the file.
        write_ghosts();
    }
    return newest;
}

// The fields carry no tags, so their order and widths must match read_ghost exactly: a change here
// needs the same change there.
void Profile::write_ghost(LittleEndianWriter& out, const GhostData& ghost) const
{
    out.write_string(ghost.dungeon_name);
    out.write_string(ghost.name);
    out.write_int32(ghost.level);
    out.write_int32(ghost.difficulty);
    out.write_int32(ghost.hero_class);
    out.write_int32(ghost.gold);
    out.write_int32(ghost.floor);
    out.write_int32(GhostData::STAT_COUNT);
    // Each value goes with its index, so the reader places it by index and not by position.
    for (int i = 0; i < GhostData::STAT_COUNT; ++i)
    {
        out.write_int32(i);
        out.write_int32(ghost.stats[i]);
    }
    out.write_int32(static_cast<int32_t>(ghost.abilities.size()));
    // A null ability still writes a name, because the count before it includes it; skipping it
    // would shift all that follows.
    for (const Ability* ability : ghost.abilities)
        out.write_string(ability != nullptr ? ability->get_name() : "");
    out.write_int32(static_cast<int32_t>(ghost.inventory.size()));
    for (const ItemProp& item : ghost.inventory)
    {
        out.write_string(item.name);
        out.write_int32(item.item_type);
        out.write_int32(item.count);
        write_pairs(out, item);
    }
    out.write_int32(static_cast<int32_t>(ghost.equipment.size()));
    // No type or count is written for equipment; read_ghost sets the type itself.
    for (const ItemProp& item : ghost.equipment)
    {
        out.write_string(item.name);
        write_pairs(out, item);
    }
}

// Once a read fails, good stays false and the remaining loops and reads are skipped. The result is
// a complete record or null, never a partial one.
GhostData* Profile::read_ghost(SaveFileReader& in)
{
    GhostData* ghost = take_ghost_record();
    int32_t count = 0;
    bool good = in.read_string(ghost->dungeon_name, "a ghost's dungeon") && in.read_string(ghost->name, "a ghost") &&
                in.read_int32(ghost->level, "a ghost") && in.read_int32(ghost->difficulty, "a ghost") &&
                in.read_int32(ghost->hero_class, "a ghost") && in.read_int32(ghost->gold, "a ghost") &&
                in.read_int32(ghost->floor, "a ghost") && in.read_count(count, STAT_ENTRY_BYTES, "a ghost's stats");
    for (int32_t i = 0; good && i < count; ++i)
    {
        int32_t stat = 0;
        // The index is checked before it is used as a subscript, and the && keeps a refused one
        // from reaching the array.
        good = in.read_int32_in(stat, 0, GhostData::STAT_COUNT - 1, "a ghost's stat index") &&
               in.read_int32(ghost->stats[stat], "a ghost's stat");
    }
    good = good && in.read_count(count, ABILITY_NAME_BYTES, "a ghost's abilities");
    for (int32_t i = 0; good && i < count; ++i)
    {
        std::string name;
        good = in.read_string(name, "a ghost's ability");
        // An ability the Database does not know is left out without failing the ghost. The
        // Database is used unchecked here: read_ghosts returns early without one.
        if (Ability* ability = good ? Database::instance->find_ability(name) : nullptr)
            ghost->abilities.push_back(ability);
    }
    good = good && in.read_count(count, INVENTORY_ITEM_BYTES, "a ghost's inventory");
    for (int32_t i = 0; good && i < count; ++i)
    {
        ItemProp item;
        int32_t stack = 0;
        good = in.read_string(item.name, "a ghost's item") && in.read_int32(item.item_type, "a ghost's item") &&
               in.read_int32(stack, "a ghost's item") && read_pairs(in, item);
        item.count = stack;
        // An item cut short is added too, but good is then false and the whole record is cleared
        // below.
        ghost->inventory.push_back(std::move(item));
    }
    good = good && in.read_count(count, EQUIPMENT_ITEM_BYTES, "a ghost's equipment");
    for (int32_t i = 0; good && i < count; ++i)
    {
        ItemProp item;
        good = in.read_string(item.name, "a ghost's equipment") && read_pairs(in, item);
        item.item_type = ItemType_Equipment;
        // The slot is the position in the list: the second item read gets (1, 0).
        item.slot = Orvane::Vector2<int>(i, 0);
        ghost->equipment.push_back(std::move(item));
    }
    if (good)
        return ghost;
    return_ghost(ghost);
    return nullptr;
}

// Rewrites the whole file from the list, oldest ghost first, so the newest is again at the back
// after reading.
void Profile::write_ghosts()
{
    const std::string path = save_folder + "/" + GHOSTS_FILE_NAME;
    // No ghosts means no file, rather than a file with a count of zero.
    if (ghosts.empty())
    {
        if (Orvane::OperativeSystem* system = Orvane::OperativeSystem::instance)
        {
            if (system->file_exists(path))
                system->delete_file(path);
        }
        if (CloudAPI* cloud = CloudAPI::available_instance())
            cloud->remove(path);
        return;
    }
    LittleEndianWriter out;
    out.write_int32(static_cast<int32_t>(ghosts.size()));
    for (const GhostData* ghost : ghosts)
        write_ghost(out, *ghost);
    SafeFileWriter file(path);
    file.write_bytes(out.data(), out.size());
    // A failed commit returns before the upload, so the cloud is sent only a file that was
    // committed. The ghosts in memory are kept.
    if (!file.commit())
    {
        Orvane::log_message(Orvane::LogLevel_Warning, "Unable to write " + path);
        return;
    }
    if (CloudAPI* cloud = CloudAPI::available_instance())
        cloud->upload(path, CloudAPI::UPLOAD_SAVE_FILE, GHOSTS_FILE_NAME);
}

void Profile::read_ghosts()
{
    if (Database::instance == nullptr)
        return;
    // Cleared before loading, so reading twice does not double the list and a missing file leaves
    // it empty.
    clear_ghosts();
    const std::string path = save_folder + "/" + GHOSTS_FILE_NAME;
    LittleEndianReader bytes;
    if (!bytes.load_file(path))
        return; // no ghost recorded yet
    SaveFileReader in(bytes);
    int32_t count = 0;
    if (in.read_int32_in(count, 0, MAX_GHOSTS, "the ghost count"))
    {
        for (int32_t i = 0; i < count; ++i)
        {
            GhostData* ghost = read_ghost(in);
            // The next ghost's start is known only by reading this one to its end, so nothing
            // after a bad record can be read.
            if (ghost == nullptr)
                break;
            ghosts.push_back(ghost);
        }
    }
    if (!in.failed())
        return;
    // All or nothing: if the third ghost is refused, the two already read are dropped as well.
    clear_ghosts();
    Orvane::log_message(Orvane::LogLevel_Warning,
                        Orvane::format_string("Refused ghosts file %s: %s", path.c_str(), in.get_reason().c_str()));
}
} // namespace Murkhollow
