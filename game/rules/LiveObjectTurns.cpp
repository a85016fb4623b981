#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/GameSound.h"
#include "game/rules/Ability.h"
#include "game/rules/Attack.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Floor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Murkhollow
{
namespace
{
// trunc(value) for kind add, trunc(maximum x value) for kind multiply; saturated, so that a damaged value cannot
// overflow the stats.
int per_turn_amount(const StatModifier& modifier, int maximum)
{
    const double amount = modifier.kind == Modifier_Multiply
                              ? static_cast<double>(maximum) * static_cast<double>(modifier.value)
                              : static_cast<double>(modifier.value);
    return Orvane::saturate_to_int(amount);
}

int raised(int current, int amount, int maximum)
{
    const long long sum = static_cast<long long>(current) + amount;
    return sum > maximum ? maximum : static_cast<int>(sum);
}
} // namespace

void LiveObject::end_turn()
{
    if (current_hp <= 0)
        return;
    if (!tick_modifiers())
        return;
    StatusEffect::run_end_of_turn(this);
    if (current_hp <= 0)
        return;
    tick_abilities();
}

bool LiveObject::tick_modifiers()
{
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        std::vector<StatModifier>& list = modifiers[static_cast<size_t>(stat)];
        // By index: a hook run by the damage below may add modifiers to this very list.
        for (size_t i = 0; i < list.size();)
        {
            if (stat == Stat_CurrentHp || stat == Stat_CurrentMana)
            {
                const StatModifier modifier = list[i];
                const bool on_hp = stat == Stat_CurrentHp;
                const int amount = per_turn_amount(modifier, on_hp ? max_hp() : max_mana());
                const long long loss = std::llabs(static_cast<long long>(amount));
                if (modifier.value < 0.0f && on_hp)
                {
                    const int dealt = static_cast<int>(loss > current_hp ? current_hp : loss);
                    current_hp -= dealt;
                    on_damage_taken(dealt);
                }
                else if (modifier.value < 0.0f)
                {
                    const long long left = static_cast<long long>(current_mana) - loss;
                    current_mana = left < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                                         : static_cast<int>(left);
                }
                else if (on_hp)
                {
                    current_hp = raised(current_hp, amount, max_hp());
                }
                else
                {
                    current_mana = raised(current_mana, amount, max_mana());
                }
            }
            if (i < list.size() && !list[i].permanent)
            {
                // A modifier on its last turn goes; one whose count a damaged record left at or below 0 goes too,
                // rather than being counted down past the smallest int.
                if (list[i].turns <= 1)
                {
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                }
                else
                {
                    --list[i].turns;
                    ++i;
                }
            }
            else
            {
                ++i;
            }
            if (current_hp <= 0)
                return false;
        }
    }
    return true;
}

void LiveObject::tick_abilities()
{
    for (size_t i = 0; i < abilities.size(); ++i)
    {
        if (abilities[i].ability != nullptr)
            abilities[i].ability->on_turn();
        // By index again: the ability's turn may have changed the list.
        if (i >= abilities.size())
            return;
        if (abilities[i].cooldown > 0)
            --abilities[i].cooldown;
        if (current_hp <= 0)
            return;
    }
}

void LiveObject::on_damage_taken(int amount)
{
    RunEvents::get().show_floating_text(Indication_Damage, this, Orvane::format_string("%i", amount), DAMAGE_TEXT_MS);
    if (amount <= 0 || current_hp > 0)
        return;
    if (kind == Creature_Enemy && Orvane::random_chance(0.7f) && GameSound::instance != nullptr)
    {
        const std::string sound = Orvane::format_string("monster_dying_%i", Orvane::random_int(1, 5));
        GameSound::instance->play_effect(sound, true);
    }
    on_creature_death(this);
}

void LiveObject::die()
{
    Floor* floor = Floor::instance;
    // A creature dies once: a second hand-over must neither list it twice nor leave a second heap of remains.
    if (floor != nullptr && std::find(floor->dying_objects.begin(), floor->dying_objects.end(), this) !=
                                floor->dying_objects.end())
        return;
    draw_shadow = false;
    drop_balloon();
    // Everything that keeps this creature as a live one (turn order, tile, targets) lets go of it.
    notify_listeners();
    if (floor != nullptr)
    {
        add_listener(floor);
        floor->add_listener(this);
        floor->dying_objects.push_back(this);
        floor->add_death_remains(tile);
    }
    play_action(Action_Die, ActionCallback());
    const Orvane::Vector2<float> scaled = get_scaled_size();
    origin = Orvane::Vector2<float>(scaled.x / 2.0f, scaled.y / 2.0f);
    if (Orvane::AnimationManager* manager = Orvane::AnimationManager::instance)
    {
        // The spin outlasts the shrink and ends the death animation. It starts upright, so that it always runs
        // (a turn to the angle already shown would start nothing) and always calls back.
        const cb::Callback1<void, Orvane::Object2d*> over(this, &LiveObject::on_death_animation_ended);
        rotation = 0.0f;
        manager->start_scale_to(this, Orvane::Vector2<float>(0.01f, 0.01f), DEATH_SHRINK_MS, false, false, nullptr);
        manager->start_rotate_to(this, DEATH_SPIN_DEGREES, true, DEATH_SPIN_MS, false, false, &over);
    }
}

void LiveObject::on_death_animation_ended(Orvane::Object2d*)
{
    // Also told when the shrink is cut short by the creature's own release: that release is under way already.
    if (!released && Floor::instance != nullptr)
        Floor::instance->release_dying(this);
}
} // namespace Murkhollow
