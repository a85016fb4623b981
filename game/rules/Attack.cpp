/*
 * Works out what a weapon, unarmed or ability hit and a spell do to their target. roll_attack
 * rolls the dodge, scales attack_base_damage by a random factor, doubles it on a critical and
 * hands it to apply_combat_operations, where the attacker's operations run before the defender's.
 * No hit points change here: the outcome and the damage go back to the caller. spell_damage is a
 * path of its own, without rolls or operations.
 */
#include "game/rules/Attack.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/Weapon.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
// Past this the defence factor 1024 - D would reach 0 and armour alone could cancel every hit.
constexpr float MAX_DEFENCE = 1020.0f;
constexpr float MAX_DODGE_CHANCE = 0.55f;
constexpr float MAX_CRITICAL_CHANCE = 0.95f;
// A chance is the stat divided by this: dodge 50 gives 0.2. The caps above take over from dodge
// 138 and critical 238.
constexpr float CHANCE_SCALE = 250.0f;
constexpr float MAX_SPELL_ABSORPTION = 0.9f;

// Both hand slots count: a weapon may sit in the shield slot.
float hand_weapons_power(const LiveObject* attacker)
{
    float power = 0.0f;
    if (!attacker->equipment)
        return power;
    for (int slot : {EquipmentSlot_Weapon, EquipmentSlot_Shield})
    {
        // An empty slot, or one holding something other than a weapon, fails the cast and adds no
        // power.
        if (const auto* weapon = dynamic_cast<const Weapon*>(attacker->equipment->get_slot(slot)))
            power += weapon->power;
    }
    return power;
}

// The term both weapon kinds and bare hands share: it grows with the square of level and power together.
float level_power_term(float level, float power)
{
    // Level 10 and power 22 give 220 / 32 x (32 / 32) = 6.875.
    return level * power * 0.03125f * ((level + power) * 0.03125f);
}

// List order matters: on 10 damage, add 5 then multiply by 2 gives 30, the reverse gives 25. Null
// or disabled entries and other kinds leave the damage as it is.
float run_operations(float damage, const std::vector<CombatOperation*>& operations)
{
    for (const CombatOperation* operation : operations)
    {
        if (!operation || !operation->enabled)
            continue;
        if (operation->kind == Modifier_Multiply)
            damage *= operation->amount;
        else if (operation->kind == Modifier_Add)
            damage += operation->amount;
    }
    return damage;
}

const StatusEffect* definition_of(const StatusEffectsStack* stack)
{
    // With a database its answer stands, even a null one, and such an effect is then passed over.
    // The stack's own pointer serves only without a database.
    if (Database::instance)
        return Database::instance->find_status_effect(stack->name);
    return stack->definition;
}

// doing: the doing-damage lists (attacker), else the taking-damage lists (defender).
float run_creature_operations(float damage, const LiveObject* creature, bool doing)
{
    // A stack runs its operations once, however many counters it holds.
    for (const StatusEffectsStack* stack : creature->status_effects)
    {
        if (const StatusEffect* effect = stack ? definition_of(stack) : nullptr)
            damage = run_operations(damage, doing ? effect->doing_damage_operations : effect->taking_damage_operations);
    }
    for (const CharStats::LearnedAbility& learned : creature->abilities)
    {
        const Ability* ability = learned.ability;
        if (!ability || ability->kind != AbilityKind_Passive)
            continue;
        damage = run_operations(damage, doing ? ability->doing_damage_operations : ability->taking_damage_operations);
    }
    return damage;
}
} // namespace

float attack_base_damage(int type, const LiveObject* attacker, const LiveObject* defender)
{
    const float level = static_cast<float>(attacker->level);
    const float resistance = static_cast<float>(defender->get_stat(Stat_Resistance));
    const float armour = static_cast<float>(defender->get_stat(Stat_ArmourAbsorption));
    const float weapons = hand_weapons_power(attacker);
    switch (type)
    {
    case AttackType_Unarmed:
    {
        const float power = static_cast<float>(attacker->get_stat(Stat_MeleePower));
        // Resistance 30 and armour 20 give (10 + 20) x 10 = 300, so the factor is 724 / 16384.
        // Bare hands add half the power below, where the armed kinds add all of it plus the
        // weapons' own.
        const float defence = (resistance / 3.0f + armour) * 10.0f;
        return (level_power_term(level, power) + power * 0.5f) * (1024.0f - std::min(MAX_DEFENCE, defence)) / 16384.0f;
    }
    case AttackType_Melee:
    {
        const float power = static_cast<float>(attacker->get_stat(Stat_MeleePower));
        const float defence = (resistance / 3.0f + armour) * 10.0f;
        return (level_power_term(level, power) + (weapons + power)) * (1024.0f - std::min(MAX_DEFENCE, defence)) /
               16384.0f;
    }
    case AttackType_Ranged:
    {
        const float power = static_cast<float>(attacker->get_stat(Stat_Accuracy));
        // Ranged hits read the defence unscaled, and every tile of distance weakens them further.
        const float defence = resistance / 3.0f + armour;
        const Orvane::Vector2<int> from = attacker->get_tile_position();
        const Orvane::Vector2<int> to = defender->get_tile_position();
        const float dx = static_cast<float>(to.x - from.x);
        const float dy = static_cast<float>(to.y - from.y);
        // Whole tiles: an offset of 2 and 3 is 3.6 and counts as 3. The distance joins after the
        // cap, so with defence at 1020 a target 5 tiles away gives a factor of -1, which
        // roll_attack later lifts to 0.
        const float distance = std::trunc(std::sqrt(dx * dx + dy * dy));
        return (level_power_term(level, power) + (power + weapons)) *
               (1024.0f - (std::min(MAX_DEFENCE, defence) + distance)) / 16384.0f;
    }
    default:
        return 0.0f;
    }
}

float apply_combat_operations(float damage, const LiveObject* attacker, const LiveObject* defender)
{
    damage = run_creature_operations(damage, attacker, true);
    return run_creature_operations(damage, defender, false);
}

AttackResult roll_attack(int type, LiveObject* attacker, LiveObject* defender, int* damage)
{
    int dealt = 0;
    int* out = damage ? damage : &dealt;
    *out = 0;
    if (!attacker || !defender)
        return AttackResult_Hit;

    // A dodge returns at once, so the damage roll and the critical are then not drawn at all.
    const float dodge = static_cast<float>(defender->get_stat(Stat_DodgeChance)) / CHANCE_SCALE;
    if (Orvane::random_chance(std::min(MAX_DODGE_CHANCE, dodge)))
        return AttackResult_Dodged;

    // The factor runs from about 0.938 to 1: a base of 2.5 becomes 23.4 to 25 before criticals and
    // operations.
    const float roll = static_cast<float>(Orvane::random_int(0, 255) + 3841);
    float amount = roll * attack_base_damage(type, attacker, defender) / 4096.0f * 10.0f;

    AttackResult result = AttackResult_Hit;
    const float critical = static_cast<float>(attacker->get_stat(Stat_CriticalChance)) / CHANCE_SCALE;
    if (Orvane::random_chance(std::min(MAX_CRITICAL_CHANCE, critical)))
    {
        amount *= 2.0f;
        result = AttackResult_Critical;
    }
    // Clamped before the operations as well as after: otherwise a multiply by a negative amount
    // could turn a negative base into real damage.
    amount = std::max(0.0f, amount);
    amount = std::max(0.0f, apply_combat_operations(amount, attacker, defender));
    // Held to the int range: operations from content files may multiply without bound.
    *out = static_cast<int>(std::min(std::ceil(amount), 2147483520.0f));
    return result;
}

int spell_damage(LiveObject* caster, LiveObject* target, float power)
{
    if (!caster || !target)
        return 1;
    // Magic power 20, level 5 and power 2 give 50. Resistance 12 leaves 38; resistance 80 is held
    // to 45 and leaves 5.
    float damage = static_cast<float>(caster->get_stat(Stat_MagicPower) + caster->level) * power;
    damage -= std::min(MAX_SPELL_ABSORPTION * damage, static_cast<float>(target->get_stat(Stat_MagicResistance)));
    // The negated comparison also catches a NaN, which would pass a plain "<= 0" test.
    if (!(damage > 0.0f))
        damage = 1.0f;
    // 2147483520 is the largest float below 2^31. INT_MAX as a float rounds up to 2^31, which the
    // cast could not hold.
    return static_cast<int>(std::min(std::ceil(damage), 2147483520.0f));
}
} // namespace Murkhollow
