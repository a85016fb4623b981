// Saved container and chest records: whatever pairs a damaged save holds (item and custom-loot counts included),
// a container and a chest restore from them safely, save again and restore that, and can still be opened with no
// floor around them. The input is lines of "key=value".
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/data/Database.h"
#include "game/world/DungeonProp.h"
#include "game/world/ItemContainer.h"
#include "game/world/Treasure_Chest.h"

#include <string>

namespace
{
void start_content()
{
    static Murkhollow::Database* database = new Murkhollow::Database(Murkhollow::Database::EMPTY);
    (void)database;
}

// Restore, save, restore the save, then open: the object restored the second time is the one opened.
template <typename Object, typename Make, typename Open>
void round_trip(Murkhollow::ObjectType type, const std::string& text, Make make, Open open)
{
    const Murkhollow::DungeonProp prop = FuzzSupport::fuzzed_record(type, text);
    Object* first = make();
    first->update_from_prop(prop);
    Murkhollow::DungeonProp saved(type, "");
    first->fill_prop(saved);
    Object* second = make();
    second->update_from_prop(saved);
    open(*second);
    first->release();
    second->release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Murkhollow;
    FuzzSupport::start_platform();
    start_content();
    const std::string text(reinterpret_cast<const char*>(data), size);
    round_trip<ItemContainer>(
        Object_ItemContainer, text, [] { return new ItemContainer("objects", "crate", "crate_broken", false); },
        [](ItemContainer& container) { container.open(); });
    round_trip<Treasure_Chest>(
        Object_TreasureChest, text, [] { return new Treasure_Chest(3, "objects", "chest"); },
        [](Treasure_Chest& chest) { chest.use(); });
    return 0;
}
