/*
 * Builds the floors of a dungeon from its definition and keeps them until the next generation or
 * the destructor. generate first settles everything that can fail, then reuses one parameter block
 * for the floors in turn, changing it before each call to the generator. Stair counts travel in
 * that block from one floor to the next, and link_stairs joins the actual stairs once the floors
 * all exist. A failed generation leaves no floors and no location, which the lookups at the end of
 * the code answer with an empty name or false.
 */
#include "game/world/Dungeon.h"

#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorRoomDescriptor.h"
#include "game/data/FloorTheme.h"
#include "game/data/RunRecord.h"
#include "game/rules/QuestManager.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GhostData.h"

#include <algorithm>
#include <chrono>
#include <memory>

namespace Murkhollow
{
namespace
{
constexpr int START_TILE_TRIES = 500;
constexpr float GHOST_CHANCE = 0.33f;
constexpr int HELL = 3;

// Only the difference between two calls means anything, since the zero point depends on which
// clock answers.
double now_ms()
{
    if (Orvane::Application::instance != nullptr)
        return Orvane::Application::instance->get_ticks();
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// The name of the theme that the database has for the floor entry, or null (logged) when there is none: a floor
// cannot be generated without its theme's monsters and decorations.
const FloorTheme* theme_of(const DungeonDefinition& dungeon, int index)
{
    const DungeonFloor* entry = dungeon.floors[index];
    const FloorTheme* theme = entry != nullptr ? entry->theme : nullptr;
    // Looked up by name, so the result is the database's own theme, not the pointer held by the
    // floor entry. The database must exist here; generate has already found the location in it
    // before calling.
    const FloorTheme* known = theme != nullptr ? Database::instance->find_floor_theme(theme->name) : nullptr;
    if (known == nullptr)
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Dungeon '%s' cannot be generated: floor %i has theme '%s', which "
                                                  "the database does not have",
                                                  dungeon.name.c_str(), index,
                                                  theme != nullptr ? theme->name.c_str() : "(none)"));
    return known;
}
} // namespace

Dungeon* Dungeon::instance = nullptr;

Dungeon::Dungeon()
{
    instance = this;
}

Dungeon::~Dungeon()
{
    if (instance == this)
        instance = nullptr;
    clear_floors();
}

void Dungeon::clear_floors()
{
    for (FloorDescriptor* floor : floors)
        delete floor;
    floors.clear();
    // The location goes with its floors; generate looks it up anew right afterwards.
    location = nullptr;
}

void Dungeon::generate(FloorGenParams& params, int game_mode, int difficulty)
{
    clear_floors();
    location = Database::instance != nullptr ? Database::instance->find_dungeon(params.location_name) : nullptr;
    if (location == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Could not find dungeon location named '%s'",
                                                  params.location_name.c_str()));
        return;
    }
    const int count = static_cast<int>(location->floors.size());
    std::vector<const FloorTheme*> themes;
    // The themes are resolved before the first floor is built, so each missing one is logged and
    // no half-built dungeon remains.
    for (int i = 0; i < count; ++i)
        themes.push_back(theme_of(*location, i));
    // Giving up here comes before the quests are released, so a failed call leaves them as they
    // were.
    if (std::find(themes.begin(), themes.end(), nullptr) != themes.end())
    {
        location = nullptr;
        return;
    }
    floors.reserve(count);

    if (QuestManager::instance != nullptr)
        QuestManager::instance->release_all_quests();

    // The shop and hidden room quotas are set again for each floor in the loop. The arena quota is
    // not, so its 0 has to be set here.
    int* quotas = params.room_quotas;
    quotas[Room_Shop] = 1;
    quotas[Room_Arena] = 0;
    quotas[Room_Hidden] = Orvane::random_int(Orvane::random_int(0, 1), 3);

    // The ghost is consumed by this dungeon whether or not a floor finds room for it.
    std::unique_ptr<GhostData> ghost;
    RunRecord* run = RunRecord::current();
    // The chance is drawn first and so uses up a random number whatever the mode or run; moving it
    // behind the other tests would shift the draws that follow.
    if (Orvane::random_chance(GHOST_CHANCE) && game_mode == 0 && run != nullptr)
    {
        // The first call is only a look: its result is compared and not owned. The second is made
        // only when dungeon and difficulty match, and its ghost belongs to the unique_ptr, which
        // deletes it when generate returns.
        const GhostData* newest = run->take_ghost(false);
        if (newest != nullptr && newest->dungeon_name == params.location_name && newest->difficulty == difficulty)
            ghost.reset(run->take_ghost(true));
    }

    const int gold_setting = Orvane::saturate_to_int(Database::instance->config.gold_per_floor);
    for (int i = 0; i < count; ++i)
    {
        const double started = now_ms();
        Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("Generating Floor %i", i));
        // The last floor has nothing below it, so the count drawn at the end of the previous round
        // is overruled. In a dungeon of one floor this already applies to floor 0.
        if (i + 1 >= count)
            params.down_stairs = 0;
        params.floor_index = i;
        params.theme_name = themes[i]->name;
        params.max_rooms = Orvane::random_int(80, 130);
        // The inner draw chooses the lower bound of the outer one.
        quotas[Room_Hidden] = Orvane::random_int(Orvane::random_int(0, 1), 3);
        const int base = params.monster_base;
        // Spreads the count by a tenth either way; the second term subtracts a negative number. A
        // base of 20 gives bounds of 18 and 22. The casts cut off fractions, so a base of 9 gives
        // 9 and 9.
        params.monster_count = Orvane::random_int(base - static_cast<int>(static_cast<float>(base) * 0.1f),
                                                  base - static_cast<int>(static_cast<float>(base) * -0.1f));
        // Gold grows by a tenth of the setting per floor. With a setting of 100, floor 3 gets (3 +
        // 2) / 10 + 1 = 1.5 times that, 150, and floor 8 gets 200. The result is saturated because
        // a large setting could leave the range of int.
        params.gold =
            Orvane::saturate_to_int(((static_cast<float>(i) + 2.0f) / 10.0f + 1.0f) * static_cast<float>(gold_setting));

        int* counts = params.type_counts;
        int pads = Orvane::random_int(0, 6);
        // Odd draws are rounded up to keep the number of pads even: 5 becomes 6, while 0 stays 0.
        counts[Object_TeleportPad] = pads % 2 == 1 ? pads + 1 : pads;
        counts[Object_LooseTile] = Orvane::random_int(2, 6);
        counts[Object_QuestStone] = Orvane::random_int(1, 3);
        counts[Object_Shrine] = Orvane::random_int(1, 2);
        counts[Object_Hazard] = Orvane::random_int(3, 8);

        // A dungeon of one floor gets both the entrance and the final boss.
        quotas[Room_DungeonEntrance] = i == 0 ? 1 : 0;
        quotas[Room_FinalBoss] = i + 1 == count ? 1 : 0;
        quotas[Room_Boss] = Orvane::random_int(1, 2);
        // Below difficulty 3 each floor asks for a shop; from 3 upwards a draw with chance 0.35
        // leaves it out.
        if (difficulty < HELL)
            quotas[Room_Shop] = 1;
        else
            quotas[Room_Shop] = Orvane::random_chance(0.35f) ? 0 : 1;

        // The parameters only borrow the ghost, and only for the floor it belongs to.
        params.ghost = ghost != nullptr && ghost->floor == i ? ghost.get() : nullptr;

        FloorDescriptor* descriptor = new FloorDescriptor();
        descriptor->theme_name = themes[i]->name;
        descriptor->floor_number = i;
        descriptor->floor_entry = Database::instance->find_dungeon_floor(params.location_name, i);
        generator.generate_floor(*descriptor, params);
        // From here the list owns the descriptor, and clear_floors deletes it.
        floors.push_back(descriptor);
        // The caller's parameters outlive the ghost, so the borrowed pointer must not stay in
        // them.
        params.ghost = nullptr;

        // If this floor was asked for 2 stairs down, the next is asked for 2 up. The copy has to
        // come before the new draw, which sets the next floor's own stairs down.
        params.up_stairs = params.down_stairs;
        params.down_stairs = Orvane::random_int(1, 3);

        int up = 0;
        for (const StairLink& stair : descriptor->stairs)
            up += stair.is_up == 1 ? 1 : 0;
        const int all = static_cast<int>(descriptor->stairs.size());
        Orvane::log_message(Orvane::LogLevel_Info,
                            Orvane::format_string("Floor has %i stairs, %i Up and %i Down", all, up, all - up));
        Orvane::log_message(Orvane::LogLevel_Info, Orvane::format_string("Ended Floor %i, took %.2fms", i,
                                                                         now_ms() - started));
    }
    // Waits for the end of the loop because stairs are joined between neighbouring floors and
    // unmatched ones are judged by the floor count.
    link_stairs();
}

void Dungeon::link_stairs()
{
    const int count = static_cast<int>(floors.size());
    for (int i = 1; i < count; ++i)
    {
        for (StairLink& up : floors[i]->stairs)
        {
            if (up.is_up != 1)
                continue;
            for (StairLink& down : floors[i - 1]->stairs)
            {
                // A linked_floor of -1 marks a stair that is still free. Taking only free ones
                // keeps two stairs up from sharing one stair down.
                if (down.is_up == 1 || down.linked_floor != -1)
                    continue;
                down.linked_floor = i;
                // Each stair arrives on the other's tile. With the stair down at (12, 3) on floor
                // 0 and the stair up at (5, 7) on floor 1, going down ends at (5, 7) and going up
                // at (12, 3).
                down.arrival = up.tile;
                up.linked_floor = i - 1;
                up.arrival = down.tile;
                break;
            }
        }
    }
    // The generator may have placed unequal numbers: with two stairs down above one stair up, the
    // second stair down is still at -1 and is removed here.
    for (int i = 0; i < count; ++i)
    {
        FloorDescriptor& floor = *floors[i];
        for (std::size_t k = 0; k < floor.stairs.size();)
        {
            const StairLink& stair = floor.stairs[k];
            // Stairs up on the first floor and down on the last have no neighbouring floor to link
            // to, so they stay unlinked.
            const bool may_stay = (stair.is_up == 1 && i == 0) || (stair.is_up != 1 && i + 1 == count);
            if (stair.linked_floor != -1 || may_stay)
            {
                ++k;
                continue;
            }
            const int x = stair.tile.x;
            const int y = stair.tile.y;
            // A tile outside the grid is not written to, but its stair is still removed.
            if (floor.grid.contains(x, y))
                floor.grid[x][y].type = Tile_Walkable;
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Unable to connect one of the stairs Tile(%i:%i) on Floor %i , "
                                                      "marking as Tile_Walkable",
                                                      x, y, floor.floor_number));
            // The reference to the stair is no longer valid after this, which is why its tile was
            // copied. k does not advance, because the next stair slides into this slot.
            floor.stairs.erase(floor.stairs.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

std::string Dungeon::get_location_name() const
{
    if (!location)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Dungeon has no location: its name is empty");
        return "";
    }
    return location->name;
}

bool Dungeon::find_start_tile(Orvane::Vector2<int>& out, int floor) const
{
    if (floors.empty())
        return false;
    if (floor < 0 || floor >= static_cast<int>(floors.size()) || !floors[floor])
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Unable to find a start tile on floor %i: the dungeon has %i floors",
                                                  floor, static_cast<int>(floors.size())));
        return false;
    }
    const FloorDescriptor& descriptor = *floors[floor];

    // The start record comes first, so it wins over stairs on the same floor. out is written only
    // on the paths that return true.
    for (const DungeonProp* prop : descriptor.props)
    {
        if (prop && prop->name == START_RECORD_NAME)
        {
            out = prop->tile;
            return true;
        }
    }
    // Where a hero who came down those stairs stands.
    for (const StairLink& stair : descriptor.stairs)
    {
        if (stair.is_up == 1)
        {
            out = stair.tile;
            return true;
        }
    }
    // The draws keep off the outer two rows and columns. A grid smaller than its size claims, or too small to have
    // an inner cell, is answered with (0, 0) rather than read out of bounds.
    const int width = descriptor.size.x;
    const int height = descriptor.size.y;
    for (int attempt = 0; attempt < START_TILE_TRIES && width > 2 && height > 2; ++attempt)
    {
        const int y = Orvane::random_int(2, height - 2);
        const int x = Orvane::random_int(2, width - 2);
        if (!descriptor.grid.contains(x, y))
            continue;
        if (descriptor.grid[x][y].type == Tile_Walkable)
        {
            out = Orvane::Vector2<int>(x, y);
            return true;
        }
    }
    // Also reached when none of the 500 draws hit a walkable tile. The result is still true, so
    // true does not promise that the tile can be walked on.
    out = Orvane::Vector2<int>(0, 0);
    return true;
}
} // namespace Murkhollow
