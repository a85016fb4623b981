#include "game/world/DungeonProp.h"

#include <locale>
#include <sstream>

namespace Murkhollow
{
namespace
{
// Reads like `stream >> value` on a fresh stream: leading blanks skipped, an optional sign, then digits; nothing
// readable leaves 0. The classic locale keeps saved numbers independent of the user's locale.
template <typename T>
T read_leading_number(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value = 0;
    stream >> value;
    return value;
}
} // namespace

float string_to_float(const std::string& text)
{
    return read_leading_number<float>(text);
}

DungeonProp::DungeonProp(ObjectType object_type, const char* object_name)
    : type(object_type), name(object_name ? object_name : "")
{
}

DungeonProp::~DungeonProp() = default;

void DungeonProp::add(const char* key, const char* value)
{
    keys.emplace_back(key ? key : "");
    values.emplace_back(value ? value : "");
}

bool DungeonProp::has_stats() const
{
    std::string ignored;
    return get_string(DungeonPropKeys::HAS_STAT, ignored);
}

bool DungeonProp::get_string(const char* key, std::string& out) const
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i] == key)
        {
            out = values[i];
            return true;
        }
    }
    return false;
}

bool DungeonProp::get_int(const char* key, int& out) const
{
    std::string value;
    if (!get_string(key, value))
        return false;
    out = read_leading_number<int>(value);
    return true;
}

bool DungeonProp::get_float(const char* key, float& out) const
{
    std::string value;
    if (!get_string(key, value))
        return false;
    out = string_to_float(value);
    return true;
}

DungeonProp* DungeonProp::clone() const
{
    DungeonProp* copy = new DungeonProp(type, name.c_str());
    copy->tile = tile;
    copy->count = count;
    for (size_t i = 0; i < keys.size(); ++i)
        copy->add(keys[i].c_str(), values[i].c_str());
    return copy;
}

void DungeonProp::clear()
{
    keys.clear();
    values.clear();
}

void DungeonProp::free_lists()
{
    std::vector<std::string>().swap(keys);
    std::vector<std::string>().swap(values);
}

void DungeonProp::write_items(const std::vector<Item*>&)
{
}

void DungeonProp::read_items(std::vector<Item*>& out) const
{
    out.clear();
}
} // namespace Murkhollow
