/*
 * Writes a custom object into a record of keys and texts and sets one up again from it. Both
 * directions begin with the GameObject part and then go through the same keys, so a key added to
 * one must be added to the other. The picture travels as two names, and it is set last, once
 * everything else has been read.
 */
#include "game/world/GameObject_Custom.h"

#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "game/world/DungeonProp.h"

#include <string>

namespace Murkhollow
{
namespace
{
const char* flag_text(bool value)
{
    return value ? "1" : "0";
}

// A present key sets the flag to whether its value is 1; an absent one leaves it.
void read_flag(const DungeonProp& prop, const char* key, bool& flag)
{
    int value = 0;
    if (prop.get_int(key, value))
        flag = value == 1;
}
} // namespace

GameObject_Custom::GameObject_Custom() : GameObject(Object_Custom)
{
}

void GameObject_Custom::fill_prop(DungeonProp& out)
{
    using Orvane::format_string;
    GameObject::fill_prop(out);
    // Saved by name, so a picture picked by index, as Floor::add_death_remains does, can be found
    // again through the sheet and image names.
    out.add(CustomPropKeys::SHEET, get_sheet_name().c_str());
    out.add(CustomPropKeys::IMAGE, get_area_name().c_str());
    out.add(CustomPropKeys::LABEL, label.c_str());
    // Written as a word, unlike the flags below, because update_from_prop compares it with "true";
    // a "1" would not make the object walkable.
    out.add(CustomPropKeys::CAN_BE_WALKED, walkable ? "true" : "false");
    out.add(CustomPropKeys::IS_INTERACTIVE, flag_text(interactive));
    out.add(CustomPropKeys::CAST_SHADOW, flag_text(cast_shadow));
    out.add(CustomPropKeys::Z_ON_GROUND, flag_text(z_on_ground));
    out.add(CustomPropKeys::SX, format_string("%i", tile_size.x).c_str());
    out.add(CustomPropKeys::SY, format_string("%i", tile_size.y).c_str());
}

void GameObject_Custom::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    prop.get_string(CustomPropKeys::LABEL, label);

    std::string sheet;
    std::string image;
    prop.get_string(CustomPropKeys::SHEET, sheet);
    prop.get_string(CustomPropKeys::IMAGE, image);
    std::string can_be_walked = "false";
    prop.get_string(CustomPropKeys::CAN_BE_WALKED, can_be_walked);
    // Only the exact word the object writes lets creatures onto it; templates spell it so.
    if (can_be_walked == "true")
        walkable = true;

    read_flag(prop, CustomPropKeys::IS_INTERACTIVE, interactive);
    read_flag(prop, CustomPropKeys::CAST_SHADOW, cast_shadow);
    read_flag(prop, CustomPropKeys::Z_ON_GROUND, z_on_ground);
    prop.get_int(CustomPropKeys::SX, tile_size.x);
    prop.get_int(CustomPropKeys::SY, tile_size.y);

    // Checked after the other keys, so an object without a picture still has its label, flags and
    // footprint.
    if (sheet.empty() || image.empty())
    {
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Custom object %s has no image: sheet \"%s\", image \"%s\"",
                                                  name.c_str(), sheet.c_str(), image.c_str()));
        return;
    }
    set_sprite(sheet, image);
}
} // namespace Murkhollow
