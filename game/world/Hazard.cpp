#include "game/world/Hazard.h"

#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr int CERTAIN_PERCENT = 100;

// Whole damage from a float product, never below 0; saved amounts come from files and may hold anything.
int whole_damage(double value)
{
    return std::max(Orvane::saturate_to_int(value), 0);
}

} // namespace

Hazard::Hazard() : GameObject(Object_Hazard)
{
    name = NAME;
    label = name;
}

void Hazard::trigger(LiveObject* victim)
{
    if (victim == nullptr)
        return;
    if (can_be_disabled)
    {
        const int chance = std::min(victim->get_stat(Stat_Sneakiness), CERTAIN_PERCENT);
        if (chance > 0 && Orvane::random_chance(static_cast<float>(chance) / 100.0f))
        {
            RunEvents::get().show_floating_text(Indication_Notice, victim, fill_text(TextId_Disabled, {translated(label)}),
                                                TEXT_MS);
            // The floor hears of the release and forgets the hazard; nothing below may run on it.
            release();
            return;
        }
    }

    int damage = 0;
    if (damage_percent)
    {
        damage = whole_damage(static_cast<double>(victim->max_hp()) * static_cast<double>(amount));
    }
    else
    {
        const int base = Orvane::saturate_to_int(amount);
        const int floor_number = Floor::current_floor_number();
        const float growth =
            std::trunc(static_cast<float>(floor_number) / static_cast<float>(std::max(base, 1)) * 10.0f);
        // A negative amount read from a damaged record must not heal.
        damage = whole_damage(static_cast<double>(base) + static_cast<double>(growth));
    }
    // Also a harmless hazard tells its victim, whose "0" shows that it was hit.
    victim->take_damage(damage);

    if (!sound_use.empty())
        GameSound::play(sound_use);
    if (name == DEATH_SIGN)
        RunEvents::get().count_lifetime_statistic(DEATH_SIGN_STATISTIC);
    if (!message_on_use.empty())
        RunEvents::get().show_floating_text(Indication_Notice, this, message_on_use, TEXT_MS);
}

void Hazard::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    out.add(HazardPropKeys::DAMAGE_PERCENT, damage_percent ? "1" : "0");
    out.add(HazardPropKeys::AMOUNT_DAMAGE, Orvane::format_string("%f", static_cast<double>(amount)).c_str());
    out.add(HazardPropKeys::MESSAGE_ON_USE, message_on_use.c_str());
}

void Hazard::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    int flag = 0;
    damage_percent = prop.get_int(HazardPropKeys::DAMAGE_PERCENT, flag) && flag == 1;
    prop.get_float(HazardPropKeys::AMOUNT_DAMAGE, amount);
    prop.get_string(HazardPropKeys::MESSAGE_ON_USE, message_on_use);
    if (prop.get_int(HazardPropKeys::CAN_BE_DISABLED, flag))
        can_be_disabled = flag == 1;
}
} // namespace Murkhollow
