/*
 * Reads an object definition's free properties by a linear search over two parallel lists, with
 * the number readers built on get_string, and puts its picture on a sprite.
 */
#include "game/data/ObjectDefinition.h"
#include "engine/core/Sprite.h"
#include "game/world/DungeonProp.h"

#include <algorithm>

namespace Murkhollow
{
bool ObjectDefinition::get_string(const std::string& key, std::string* out) const
{
    // Names and values are separate lists; the shorter one sets the limit, so a name without a
    // value is not found.
    const size_t count = std::min(prop_names.size(), prop_values.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (prop_names[i] == key)
        {
            if (out != nullptr)
                *out = prop_values[i];
            return true;
        }
    }
    return false;
}

bool ObjectDefinition::get_int(const std::string& key, int* out) const
{
    std::string text;
    // A missing property leaves out alone, so a default stored there beforehand survives.
    if (!get_string(key, &text))
        return false;
    if (out != nullptr)
        *out = string_to_int(text); // a failed read gives 0, an out-of-range one saturates
    return true;
}

bool ObjectDefinition::get_float(const std::string& key, float* out) const
{
    std::string text;
    if (!get_string(key, &text))
        return false;
    if (out != nullptr)
        *out = string_to_float(text);
    return true;
}
void set_definition_sprite(Orvane::Sprite& sprite, const ObjectDefinition& definition)
{
    if (!definition.sheet.empty())
        sprite.set_sprite(definition.sheet, definition.image);
}
} // namespace Murkhollow
