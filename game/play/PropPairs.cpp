#include "game/play/PropPairs.h"

#include "game/data/LittleEndianWriter.h"
#include "game/data/SaveFileReader.h"
#include "game/world/DungeonProp.h"

#include <string>
#include <string_view>

namespace Murkhollow
{
namespace
{
// An empty key and an empty value.
constexpr size_t PAIR_BYTES = 8;
} // namespace

void write_pairs(LittleEndianWriter& out, const DungeonProp& prop)
{
    out.write_int32(static_cast<int32_t>(prop.keys.size()));
    for (size_t i = 0; i < prop.keys.size(); ++i)
    {
        out.write_string(prop.keys[i]);
        out.write_string(prop.values[i]);
    }
}

bool read_pairs(SaveFileReader& in, DungeonProp& prop)
{
    int32_t count = 0;
    if (!in.read_count(count, PAIR_BYTES, "a record's pairs"))
        return false;
    // Most of a floor's records have none.
    if (count == 0)
        return true;
    prop.keys.reserve(prop.keys.size() + static_cast<size_t>(count));
    prop.values.reserve(prop.values.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        // Each string built once in its list from the file's bytes.
        std::string_view key;
        std::string_view value;
        if (!in.read_text(key, "a record's key") || !in.read_text(value, "a record's value"))
            return false;
        prop.keys.emplace_back(key);
        prop.values.emplace_back(value);
    }
    return true;
}
} // namespace Murkhollow
