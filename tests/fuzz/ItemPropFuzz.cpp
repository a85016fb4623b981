// Saved item records: whatever pairs a damaged save holds, every item kind restores from them safely and saves
// again. The input is lines of "key=value"; a first line "!N" sets the record's object type to N.
#include "FuzzSupport.h"
#include "RecordLines.h"
#include "game/rules/Armor.h"
#include "game/rules/Bait.h"
#include "game/rules/Book.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/Weapon.h"
#include "game/world/DungeonProp.h"
#include "game/world/ItemGold.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
Murkhollow::DungeonProp make_record(const std::string& text)
{
    Murkhollow::DungeonProp prop(Murkhollow::Object_Item, "fuzzed");
    std::string rest = text;
    const size_t first_end = text.find('\n');
    const std::string first = text.substr(0, first_end);
    // A first line takes effect only when something follows the '!'; a lone "!" stays in the text
    // as an ordinary line.
    if (first.size() > 1 && first[0] == '!')
    {
        // The byte's code modulo 16 gives the type, so a digit stands for itself: '5' is 53, and
        // 53 % 16 is 5. Other bytes work too, 'A' (65) giving 1. The cast to unsigned char keeps
        // bytes above 127 from giving a negative remainder.
        prop.type = static_cast<Murkhollow::ObjectType>(static_cast<unsigned char>(first[1]) % 16);
        // Without a newline nothing is left to read. The test is needed because npos + 1 wraps to
        // 0, and substr would then return the whole text, the '!' line included.
        rest = first_end == std::string::npos ? std::string() : text.substr(first_end + 1);
    }
    FuzzSupport::add_record_lines(prop, rest);
    return prop;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    const Murkhollow::DungeonProp prop = make_record(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::unique_ptr<Murkhollow::Item>> items;
    items.emplace_back(new Murkhollow::Item(Murkhollow::ItemType_Drink));
    items.back()->stackable = true;
    items.emplace_back(new Murkhollow::Weapon(Murkhollow::WeaponType_Bow, Murkhollow::WeaponCategory_Ranged));
    items.emplace_back(new Murkhollow::Armor(Murkhollow::ArmorType_Head));
    items.emplace_back(new Murkhollow::Book());
    items.emplace_back(new Murkhollow::Item_Custom());
    items.emplace_back(new Murkhollow::ItemGold());
    items.emplace_back(new Murkhollow::Bait());
    for (auto& item : items)
    {
        // The second restore goes into the same object, over the state the first one left, so it
        // also covers reading a record into an item already in use.
        item->update_from_prop(prop);
        Murkhollow::DungeonProp saved(Murkhollow::Object_Item, "");
        item->fill_prop(saved);
        item->update_from_prop(saved);
        (void)item->get_value();
    }
    return 0;
}
