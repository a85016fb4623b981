/*
 * Gives a creature back part of its hit points or mana, once. The kind chosen at construction
 * decides which resource use_by reads, raises and reports, and the depleted flag blocks later
 * uses. Both a use and a loaded record end in show_state, which draws whatever the flag says.
 */
#include "game/world/ResourceFountain.h"

#include "engine/core/StringUtils.h"
#include "game/data/GameSound.h"
#include "game/rules/LiveObject.h"
#include "game/world/DungeonProp.h"

#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr const char* KEY_DEPLETED = "depleted";
constexpr const char* KEY_RECOVER = "recover";

// int(maximum x fraction), kept within 0..maximum: "recover" comes from content and saves, and a negative, huge or
// not-a-number fraction must neither drain the creature nor overflow the conversion.
int restored_amount(int maximum, float fraction)
{
    const double gain = std::trunc(static_cast<double>(maximum) * static_cast<double>(fraction));
    // Written as a negated test so that not-a-number, which fails every comparison, also ends
    // here. With maximum 45 and fraction 0.5 the gain is 22.5, truncated to 22.
    if (!(gain > 0.0))
        return 0;
    if (gain >= static_cast<double>(maximum))
        return maximum;
    return static_cast<int>(gain);
}
} // namespace

ResourceFountain::ResourceFountain(std::int32_t kind_value) : GameObject(Object_Fountain), kind(kind_value)
{
    name = NAME;
    walkable = false;
    auto_register = false;
}

void ResourceFountain::set_images(const std::string& sheet, const std::string& depleted_image, const std::string& image)
{
    // Only stores the names; the picture changes when show_state next runs, after a use or a
    // loaded record.
    anim_sheet = sheet;
    depleted_img = depleted_image;
    anim_name = image;
}

void ResourceFountain::use_by(LiveObject* creature)
{
    if (depleted || creature == nullptr)
        return;
    const bool mana = kind == KIND_MANA;
    const int maximum = mana ? creature->max_mana() : creature->max_hp();
    // A reference, so the assignment below writes straight into the creature's own field.
    int& current = mana ? creature->current_mana : creature->current_hp;
    if (current >= maximum)
        return;
    const int gain = restored_amount(maximum, recover);
    // Comparing with maximum - gain avoids adding past the int range. With maximum 40, current 30
    // and gain 20, 30 exceeds 20 and the result is 40; the creature is still told 20.
    current = current > maximum - gain ? maximum : current + gain;
    if (mana)
        creature->on_mana_restored(gain);
    else
        creature->on_hp_restored(gain);
    depleted = true;
    GameSound::play(SOUND_USE);
    show_state();
}

void ResourceFountain::update(float& /*elapsed_ms*/)
{
}

void ResourceFountain::show_state()
{
    if (depleted)
    {
        stop_animation();
        set_sprite(anim_sheet, depleted_img);
    }
    else
        play_animation(anim_sheet, anim_name, false);
}

void ResourceFountain::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    out.add(KEY_DEPLETED, depleted ? "1" : "0");
    out.add(KEY_RECOVER, Orvane::format_string("%f", static_cast<double>(recover)).c_str());
}

void ResourceFountain::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    int value = 0;
    // A record without the key, or with a value other than 1, gives a full fountain.
    depleted = prop.get_int(KEY_DEPLETED, value) && value == 1;
    prop.get_float(KEY_RECOVER, recover);
    show_state();
}
} // namespace Murkhollow
