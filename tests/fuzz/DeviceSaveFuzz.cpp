// The saved records of a shrine, a teleport pad and a fountain, as a save game carries them: lines of "key=value".
// Any record restores all three without harm, a restored fountain can be used safely whatever fraction it read,
// and what a restored object saves comes back the same once it has been through one save.
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/rules/LiveObject.h"
#include "game/world/DungeonProp.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Teleport_Pad.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using Murkhollow::DungeonProp;
using Murkhollow::ObjectType;

DungeonProp record_of(ObjectType type, const char* name, const std::string& text)
{
    DungeonProp record(type, name);
    FuzzSupport::add_record_lines(record, text);
    return record;
}

// Restores a fresh object from `record` and returns what it saves.
template <typename Make>
DungeonProp resave(Make make, const DungeonProp& record)
{
    auto object = make();
    object->update_from_prop(record);
    DungeonProp saved(record.type, record.name.c_str());
    object->fill_prop(saved);
    return saved;
}

template <typename Make>
void check_round_trip(Make make, const DungeonProp& record)
{
    const DungeonProp first = resave(make, record);
    const DungeonProp second = resave(make, first);
    if (first.keys != second.keys || first.values != second.values)
        std::abort();
}

class Drinker : public Murkhollow::LiveObject
{
public:
    Drinker() : LiveObject(Murkhollow::Creature_Hero)
    {
        auto_delete = false;
        set_base_stat(Murkhollow::Stat_Hp, 100);
        set_base_stat(Murkhollow::Stat_Mana, 50);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static Drinker drinker;
    const std::string text(reinterpret_cast<const char*>(data), size);

    check_round_trip([] { return std::make_unique<Murkhollow::Shrine>(Orvane::Vector2<float>(), "fuzz", "altar"); },
                     record_of(Murkhollow::Object_Shrine, "Shrine", text));
    check_round_trip([] { return std::make_unique<Murkhollow::Teleport_Pad>(); },
                     record_of(Murkhollow::Object_TeleportPad, Murkhollow::Teleport_Pad::NAME, text));
    const DungeonProp fountain_record =
        record_of(Murkhollow::Object_Fountain, Murkhollow::ResourceFountain::NAME, text);
    check_round_trip([] { return std::make_unique<Murkhollow::ResourceFountain>(0); }, fountain_record);

    for (int kind = 0; kind <= 1; ++kind)
    {
        Murkhollow::ResourceFountain fountain(kind);
        fountain.set_images("fuzz", "empty", "full");
        fountain.update_from_prop(fountain_record);
        drinker.current_hp = 1;
        drinker.current_mana = 1;
        fountain.use_by(&drinker);
        if (drinker.current_hp < 1 || drinker.current_hp > 100 || drinker.current_mana < 1 || drinker.current_mana > 50)
            std::abort();
    }
    return 0;
}
