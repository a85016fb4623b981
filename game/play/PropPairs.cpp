#include "game/play/PropPairs.h"

#include "game/data/LittleEndianWriter.h"
#include "game/data/SaveFileReader.h"
#include "game/world/DungeonProp.h"

#include <cstring>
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
    // The room for the count and every pair taken at once, then filled through a local pointer: a save writes the
    // pairs of every record of every floor.
    const size_t count = prop.keys.size();
    size_t bytes = 4;
    for (size_t i = 0; i < count; ++i)
        bytes += 8 + prop.keys[i].size() + prop.values[i].size();
    uint8_t* at = out.extend(bytes);
    encode_int32(static_cast<int32_t>(count), at);
    at += 4;
    const auto put = [&at](const std::string& text)
    {
        encode_int32(static_cast<int32_t>(text.size()), at);
        std::memcpy(at + 4, text.data(), text.size());
        at += 4 + text.size();
    };
    for (size_t i = 0; i < count; ++i)
    {
        put(prop.keys[i]);
        put(prop.values[i]);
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
    prop.reserve_pairs(static_cast<size_t>(count));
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
