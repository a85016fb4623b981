// Saved enemy records: whatever pairs a damaged save holds (loot counts, equipment records and their pair counts
// included), an enemy restores from them safely, saves again and restores that, and hands out copies of its loot
// records. The input is lines of "key=value"; the content knows the status effect "sleeping".
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/data/Database.h"
#include "game/rules/Enemy.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"

#include <string>
#include <vector>

namespace
{
void start_content()
{
    static Murkhollow::Database* database = [] {
        auto* made = new Murkhollow::Database(Murkhollow::Database::EMPTY);
        auto* sleeping = new Murkhollow::StatusEffect();
        sleeping->name = "sleeping";
        made->status_effects["sleeping"] = sleeping;
        return made;
    }();
    (void)database;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    start_content();
    const Murkhollow::DungeonProp prop = FuzzSupport::fuzzed_record(Murkhollow::Object_Entity, std::string(reinterpret_cast<const char*>(data), size));
    Murkhollow::Enemy first("fuzzed");
    first.update_from_prop(prop);
    Murkhollow::DungeonProp saved(Murkhollow::Object_Entity, "");
    first.fill_prop(saved);
    Murkhollow::Enemy second("fuzzed");
    second.update_from_prop(saved);
    std::vector<Murkhollow::DungeonProp*> loot = second.get_loot_equipment();
    for (Murkhollow::DungeonProp* record : loot)
        delete record;
    return 0;
}
