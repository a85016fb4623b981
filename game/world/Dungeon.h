#pragma once
#include "engine/core/Vector2.h"
#include "game/world/DungeonGenerator.h"

#include <string>
#include <string_view>
#include <vector>

namespace Murkhollow
{
class DungeonDefinition;
class FloorDescriptor;

// The dungeon of the current run: every floor's stored form, generated all at once when a game starts, and the
// definition it was made from. One exists while the game runs (Dungeon::instance). Owns its descriptors; the
// location belongs to the Database.
class Dungeon
{
public:
    static Dungeon* instance;
    // Name of the record that marks where the hero enters the dungeon (left by the entrance room). A view, so that
    // the searches through every record of a floor compare lengths first.
    static constexpr std::string_view START_RECORD_NAME = "DungeonStart";

    Dungeon();
    virtual ~Dungeon();
    Dungeon(const Dungeon&) = delete;
    Dungeon& operator=(const Dungeon&) = delete;

    // Deletes every descriptor and forgets the location: a game ends or a new one starts.
    void clear_floors();
    // Every floor of the dungeon named params.location_name, with the stairs linked across floors. The caller owns
    // params, whose per-floor fields this changes. game_mode and difficulty are the profile's. An unknown dungeon,
    // or one with a floor whose theme the database lacks, is refused with an error line and leaves no floors.
    void generate(FloorGenParams& params, int game_mode, int difficulty);
    // Pairs each stair up with the first unlinked stair down of the floor above, in list order, then turns every
    // stair still unlinked into floor (logged), but for floor 0's stairs up and the last floor's stairs down.
    void link_stairs();
    // The location's name, which the save game stores; "" (and one log line) when there is no location.
    std::string get_location_name() const;
    // Where a hero without a position starts on floor `floor`: the "DungeonStart" record, else the first stairs
    // up, else a random walkable cell, else (0, 0). False, with out untouched, when the dungeon has no floors or
    // (logged) `floor` is no floor of it.
    bool find_start_tile(Orvane::Vector2<int>& out, int floor) const;

    // In floor order; owned.
    std::vector<FloorDescriptor*> floors;
    // Not owned; null when there is no current dungeon.
    DungeonDefinition* location = nullptr;
    DungeonGenerator generator;
};
} // namespace Murkhollow
