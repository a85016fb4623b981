// Saved shopkeeper records: whatever pairs a damaged save holds (item list counts and entries, the countdown, the
// label), a shopkeeper restores from them safely, saves again, restores that and lives through a round. The input
// is lines of "key=value"; the content makes a bare item of any name it is asked for.
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/data/Database.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/ShopKeeper.h"
#include "game/world/DungeonProp.h"

#include <string>

namespace
{
class AnyItemDatabase : public Murkhollow::Database
{
public:
    AnyItemDatabase() : Database(EMPTY) {}
    Murkhollow::Item* create_item(const std::string& item_name) override
    {
        auto* item = new Murkhollow::Item_Custom();
        item->name = item_name;
        return item;
    }
    Murkhollow::Item* create_item_of_kind(int, const std::string& item_name) override { return create_item(item_name); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static AnyItemDatabase* database = new AnyItemDatabase();
    (void)database;
    const Murkhollow::DungeonProp prop = FuzzSupport::fuzzed_record(Murkhollow::Object_Entity, std::string(reinterpret_cast<const char*>(data), size));
    Murkhollow::ShopKeeper first;
    first.update_from_prop(prop);
    Murkhollow::DungeonProp saved(Murkhollow::Object_Entity, "");
    first.fill_prop(saved);
    Murkhollow::ShopKeeper second;
    second.update_from_prop(saved);
    second.take_turn();
    return 0;
}
