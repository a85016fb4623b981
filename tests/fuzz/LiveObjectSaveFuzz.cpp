// Saved creature records: whatever pairs a damaged save holds, a creature restores from them safely, saves again,
// restores that, and its end of turn runs over what came back. The input is lines of "key=value"; the content
// knows the status effect "poison" and the ability "bite".
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"

#include <string>

namespace
{
void start_content()
{
    static Murkhollow::Database* database = [] {
        auto* made = new Murkhollow::Database(Murkhollow::Database::EMPTY);
        auto* poison = new Murkhollow::StatusEffect();
        poison->name = "poison";
        poison->add_operation("turn")->set_stat_name("current_hp");
        made->status_effects["poison"] = poison;
        auto* bite = new Murkhollow::Ability_Attack();
        bite->name = "bite";
        bite->cooldown = 3;
        made->abilities["bite"] = bite;
        return made;
    }();
    (void)database;
}

class FuzzedCreature : public Murkhollow::LiveObject
{
public:
    FuzzedCreature() : LiveObject(Murkhollow::Creature_Enemy) { name = "fuzzed"; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    start_content();
    const Murkhollow::DungeonProp prop = FuzzSupport::fuzzed_record(Murkhollow::Object_Entity, std::string(reinterpret_cast<const char*>(data), size));
    FuzzedCreature first;
    first.update_from_prop(prop);
    Murkhollow::DungeonProp saved(Murkhollow::Object_Entity, "");
    first.fill_prop(saved);
    FuzzedCreature second;
    second.update_from_prop(saved);
    for (int turn = 0; turn < 3; ++turn)
        second.end_turn();
    return 0;
}
