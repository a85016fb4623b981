// A door's saved record, as a save game carries it: lines of "key=value". Any record restores without reading past
// it and without looping on the counts it claims, and the key names a door restored saves come back the same.
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/data/Database.h"
#include "game/rules/Item.h"
#include "game/world/Door.h"
#include "game/world/DungeonProp.h"

#include <cstdlib>
#include <string>

namespace
{
// Every item name makes an item, so the key items of the record are all restored.
class ItemDatabase : public Murkhollow::Database
{
public:
    ItemDatabase() : Database(Database::EMPTY) {}
    Murkhollow::Item* create_item(const std::string& item_name) override
    {
        auto* item = new Murkhollow::Item(Murkhollow::ItemType_Key);
        item->name = item_name;
        return item;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static ItemDatabase database;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Murkhollow::DungeonProp record(Murkhollow::Object_Door, "Door");
    FuzzSupport::add_record_lines(record, text);

    Murkhollow::Door door("fuzz", "door", "door_open", 0.5f);
    door.update_from_prop(record);
    Murkhollow::DungeonProp saved(Murkhollow::Object_Door, "Door");
    door.fill_prop(saved);
    Murkhollow::Door again("fuzz", "door", "door_open", 0.5f);
    again.update_from_prop(saved);
    if (static_cast<bool>(door.key_names) != static_cast<bool>(again.key_names) ||
        (door.key_names && *door.key_names != *again.key_names) || door.open != again.open ||
        door.locked != again.locked)
        std::abort();
    return 0;
}
