// The saved records of a hazard, a quest stone and a custom object, as a save game or a room template carries them:
// lines of "key=value". Any record restores each of the three, and what they save restores to the same state.
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/world/DungeonProp.h"
#include "game/world/GameObject_Custom.h"
#include "game/world/Hazard.h"
#include "game/world/QuestArtifact.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// A record of `type` holding the input's pairs.
Murkhollow::DungeonProp record_of(Murkhollow::ObjectType type, const char* name, const std::string& text)
{
    Murkhollow::DungeonProp record(type, name);
    FuzzSupport::add_record_lines(record, text);
    return record;
}

// A float saved as "%f" reads back equal unless it needs more than six decimals; NaN is read as 0.
bool amount_kept(float before, float after)
{
    if (std::isnan(before))
        return after == 0.0f;
    return std::fabs(before - after) <= 1e-6f * std::fmax(1.0f, std::fabs(before));
}

void check_hazard(const std::string& text)
{
    Murkhollow::Hazard hazard;
    hazard.update_from_prop(record_of(Murkhollow::Object_Hazard, "hazard_trap", text));
    Murkhollow::DungeonProp saved(Murkhollow::Object_Hazard, "");
    hazard.fill_prop(saved);
    Murkhollow::Hazard again;
    again.update_from_prop(saved);
    if (again.name != hazard.name || again.damage_percent != hazard.damage_percent ||
        again.message_on_use != hazard.message_on_use || !amount_kept(hazard.amount, again.amount))
        std::abort();
}

void check_quest_stone(const std::string& text)
{
    Murkhollow::QuestArtifact stone("fuzz", "quest_stone", "quest_stone_used");
    stone.update_from_prop(record_of(Murkhollow::Object_QuestStone, "quest_stone", text));
    stone.activate();
    Murkhollow::DungeonProp saved(Murkhollow::Object_QuestStone, "");
    stone.fill_prop(saved);
    Murkhollow::QuestArtifact again("fuzz", "quest_stone", "quest_stone_used");
    again.update_from_prop(saved);
    if (again.mode != stone.mode || again.tile != stone.tile)
        std::abort();
}

void check_custom(const std::string& text)
{
    Murkhollow::GameObject_Custom custom;
    custom.update_from_prop(record_of(Murkhollow::Object_Custom, "custom", text));
    Murkhollow::DungeonProp saved(Murkhollow::Object_Custom, "");
    custom.fill_prop(saved);
    Murkhollow::GameObject_Custom again;
    again.update_from_prop(saved);
    if (again.label != custom.label || again.walkable != custom.walkable || again.interactive != custom.interactive ||
        again.cast_shadow != custom.cast_shadow || again.z_on_ground != custom.z_on_ground ||
        again.tile_size != custom.tile_size)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_hazard(text);
    check_quest_stone(text);
    check_custom(text);
    return 0;
}
