/*
 * Keeps a creature's stats, hit points, mana, experience, status effects, skills and abilities.
 * Final stat values are not stored: get_stat builds them on each call from the base value, shares
 * of other stats and the modifiers in force. Status effect stacks move between the active list and
 * a pool, and the destructor deletes them; skills and abilities are only pointed to. Listeners and
 * hooks run in the middle of several methods and may change the same lists, so the order of steps
 * around those calls matters.
 */
#include "game/rules/CharStats.h"

#include "engine/core/LogManager.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/Weapon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

// Sections: helpers; stats; experience; status effects; skills and abilities; clearing; bonus arrays.

namespace Murkhollow
{
namespace
{
// Sums are made in 64 bits and cut back here: 2000000000 + 2000000000 ends at INT_MAX instead of
// overflowing.
int clamp_to_int(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Listeners may add or remove listeners from inside the call, so each call walks a copy of the list.
template <typename Listener, typename Value>
void tell_listeners(const std::vector<Listener>& listeners, Value value)
{
    const std::vector<Listener> copy = listeners;
    for (const Listener& listener : copy)
        listener(value);
}
} // namespace

CharStats::CharStats() = default;

CharStats::~CharStats()
{
    // Must run before the loop: it moves the active stacks into the pool, so that one loop deletes
    // both those and the idle ones.
    clear_all();
    for (StatusEffectsStack* stack : stack_pool)
        delete stack;
    stack_pool.clear();
}

int CharStats::get_stat(int stat) const
{
    return get_stat(stat, nullptr);
}

// A trial answers "what if": its removed entries are left out and its added ones counted, while
// the modifiers in force stay untouched. It is passed on to the stats this one draws from, so a
// trial that lifts vitality from 9 to 18 also brings 3 more melee power into the sum.
int CharStats::get_stat(int stat, const ModifierTrial* trial) const
{
    if (!is_valid_stat(stat))
        return 0;
    // Every division truncates toward zero term by term: dexterity 4 and agility 4 give 0 + 0 counter chance.
    int64_t value = base_stats[stat];
    // The cases read only vitality, wisdom, agility, dexterity and resistance, which have no case
    // of their own. Giving one of these a share of a derived stat could send the recursion round
    // in a circle.
    switch (stat)
    {
    case Stat_Hp:
        value += get_stat(Stat_Vitality, trial);
        break;
    case Stat_Mana:
        value += get_stat(Stat_Wisdom, trial);
        break;
    case Stat_MeleePower:
        value += get_stat(Stat_Vitality, trial) / 3;
        break;
    case Stat_CriticalChance:
        value += get_stat(Stat_Agility, trial);
        break;
    case Stat_CounterChance:
        value += get_stat(Stat_Dexterity, trial) / 5 + get_stat(Stat_Agility, trial) / 5;
        break;
    case Stat_MagicPower:
        value += get_stat(Stat_Wisdom, trial) / 2;
        break;
    case Stat_MagicResistance:
        value += get_stat(Stat_Resistance, trial) / 10 + get_stat(Stat_Wisdom, trial) / 4;
        break;
    case Stat_BlockChance:
        value += get_stat(Stat_Resistance, trial) / 3;
        break;
    case Stat_DodgeChance:
    case Stat_Accuracy:
        value += get_stat(Stat_Dexterity, trial) / 3 + get_stat(Stat_Agility, trial) / 3;
        break;
    case Stat_Sneakiness:
        // Only creatures that can sneak at all (base above 0) profit from agility and wisdom.
        if (base_stats[Stat_Sneakiness] > 0)
        {
            const float agility = static_cast<float>(get_stat(Stat_Agility, trial));
            const float wisdom = static_cast<float>(get_stat(Stat_Wisdom, trial));
            value +=
                static_cast<int64_t>(Orvane::saturate_to_int(0.7f * agility)) + Orvane::saturate_to_int(0.7f * wisdom);
        }
        break;
    default:
        break;
    }

    // Additions and factors are gathered apart, so the order of the modifiers does not matter: 10
    // with +5 and x2 gives (10 + 5) x 2 = 30 either way.
    float sum = 0.0f;
    float product = 1.0f;
    const auto count = [&sum, &product](int kind, float amount)
    {
        if (kind == Modifier_Add)
            sum += amount;
        else if (kind == Modifier_Multiply)
            product *= amount;
    };
    if (trial == nullptr)
    {
        for (const StatModifier& modifier : modifiers[stat])
            count(modifier.kind, modifier.value);
    }
    else
    {
        // Each removed entry cancels one modifier in force, as remove_modifier takes one.
        std::vector<bool> cancelled(modifiers[stat].size(), false);
        // The flags stop one modifier from being cancelled twice: two equal removed entries need
        // two matching modifiers. An entry without a match changes nothing.
        for (const ModifierTrial::Entry& removed : trial->removed)
        {
            for (std::size_t i = 0; i < modifiers[stat].size() && removed.stat == stat; ++i)
            {
                const StatModifier& modifier = modifiers[stat][i];
                if (!cancelled[i] && modifier.kind == removed.kind && std::fabs(modifier.value - removed.value) < 0.01f)
                {
                    cancelled[i] = true;
                    break;
                }
            }
        }
        for (std::size_t i = 0; i < modifiers[stat].size(); ++i)
        {
            if (!cancelled[i])
                count(modifiers[stat][i].kind, modifiers[stat][i].value);
        }
        // Added entries are counted as they are and not matched against the removed ones, so
        // trying on a twin of the worn piece gives the present value again.
        for (const ModifierTrial::Entry& added : trial->added)
        {
            if (added.stat == stat)
                count(added.kind, added.value);
        }
    }
    return Orvane::saturate_to_int((static_cast<float>(value) + sum) * product);
}

void CharStats::set_base_stat(int stat, int value)
{
    if (!is_valid_stat(stat))
    {
        log_message(Orvane::LogLevel_Warning, Orvane::format_string("Ignoring base value of unknown stat %i", stat));
        return;
    }
    base_stats[stat] = value;
    // A lower maximum cuts the current value; a higher one does not fill it. The new base has to
    // be stored first, since the maximum is worked out from it.
    if (stat == Stat_Hp)
        current_hp = std::min(current_hp, max_hp());
    else if (stat == Stat_Mana)
        current_mana = std::min(current_mana, max_mana());
}

void CharStats::add_modifier(int stat, int kind, float value, int turns, bool permanent)
{
    if (!is_valid_stat(stat))
    {
        log_message(Orvane::LogLevel_Warning, Orvane::format_string("Ignoring modifier of unknown stat %i", stat));
        return;
    }
    StatModifier modifier;
    modifier.value = value;
    modifier.turns = turns;
    modifier.permanent = permanent;
    modifier.kind = kind;
    // Equal modifiers are not merged: the same one added twice counts twice and needs two
    // removals.
    modifiers[stat].push_back(modifier);
}

void CharStats::remove_modifier(int stat, int kind, float value)
{
    if (!is_valid_stat(stat))
        return;
    // Values come back from files and arithmetic, so an exact float match would miss; 0.01 is close enough.
    std::vector<StatModifier>& list = modifiers[stat];
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (it->kind == kind && std::fabs(it->value - value) < 0.01f)
        {
            // One call takes one entry, the first that matches. The erase invalidates the
            // iterator, so the method must leave here and not go on looping.
            list.erase(it);
            if (stat == Stat_Hp)
                current_hp = std::min(current_hp, max_hp());
            else if (stat == Stat_Mana)
                current_mana = std::min(current_mana, max_mana());
            return;
        }
    }
}

void CharStats::restore_hp(int n, bool notify)
{
    current_hp = clamp_to_int(std::min<int64_t>(max_hp(), static_cast<int64_t>(current_hp) + n));
    // The hook hears the amount asked for, not the amount that fitted: with 5 missing, restoring
    // 20 still reports 20.
    if (notify)
        on_hp_restored(n);
}

void CharStats::restore_mana(int n, bool notify)
{
    // Added in 64 bits and capped at the maximum before it is narrowed, so a huge n cannot wrap
    // round.
    current_mana = clamp_to_int(std::min<int64_t>(max_mana(), static_cast<int64_t>(current_mana) + n));
    if (notify)
        on_mana_restored(n);
}

// A hit larger than what is left stops at 0 and reports only what was there: 30 damage on 12 hit
// points loses 12. The caller, if it passes dealt, and the hook get that same number. The result
// is true in every case.
bool CharStats::take_damage(int amount, int* dealt)
{
    int lost = amount;
    const int64_t left = static_cast<int64_t>(current_hp) - amount;
    if (left < 0)
    {
        lost = current_hp;
        current_hp = 0;
    }
    else
    {
        current_hp = clamp_to_int(left);
    }
    if (dealt != nullptr)
        *dealt = lost;
    on_damage_taken(lost);
    return true;
}

// Rates one weapon without looking at a defender; null stands for bare hands. Close range reads
// melee power, ranged reads accuracy, and a weapon of another category rates 0. At level 10 with
// power 22 and a weapon of 8, the sum is 6.875 + (8 + 22) = 36.875 before it becomes an int.
int CharStats::attack_rating(const Weapon* weapon, const ModifierTrial* trial) const
{
    int power = 0;
    if (weapon == nullptr || weapon->category == WeaponCategory_CloseRange)
        power = get_stat(Stat_MeleePower, trial);
    else if (weapon->category == WeaponCategory_Ranged)
        power = get_stat(Stat_Accuracy, trial);
    else
        return 0;

    const float l = static_cast<float>(level);
    const float p = static_cast<float>(power);
    const float growth = l * p * 0.03125f * ((l + p) * 0.03125f);
    if (weapon == nullptr)
        return Orvane::saturate_to_int(growth + p * 0.5f);
    return Orvane::saturate_to_int(growth + (weapon->power + p));
}

int CharStats::defense_rating(const ModifierTrial* trial) const
{
    // The fraction is cut once, after the sum: resistance 10 and armour 4 give 7.33 and so 7. A
    // double holds the whole int range exactly, so the clamp works on true values.
    const double defense = std::trunc(static_cast<double>(get_stat(Stat_Resistance, trial)) / 3.0 +
                                      static_cast<double>(get_stat(Stat_ArmourAbsorption, trial)));
    return static_cast<int>(std::clamp(defense, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// Rates the creature as if `piece` were worn in place of `worn`. Either may be null, for nothing
// put on or nothing taken off, and that is why `kind_of` has to say which rating is wanted.
int CharStats::rating_with(const Equipment_Item& kind_of, const Equipment_Item* piece, const Equipment_Item* worn) const
{
    ModifierTrial trial;
    if (worn != nullptr)
        worn->count_modifiers(trial.removed);
    if (piece != nullptr)
        piece->count_modifiers(trial.added);
    // A null piece stays null through the cast and is rated as bare hands.
    if (kind_of.kind == EquipmentKind_Weapon)
        return attack_rating(dynamic_cast<const Weapon*>(piece), &trial);
    return defense_rating(&trial);
}

// total_experience keeps the whole gain, while experience is spent on levels, several at once if
// it suffices. With thresholds of 150 at level 1 and 300 at level 2, a gain of 500 from nothing
// ends at level 3 with 50 left and returns 2.
int CharStats::add_experience(int amount)
{
    total_experience = clamp_to_int(static_cast<int64_t>(total_experience) + amount);
    experience = clamp_to_int(static_cast<int64_t>(experience) + amount);
    int threshold = xp_for_next_level();
    int levels = 0;
    while (experience >= threshold)
    {
        level += 1;
        on_level_up(level);
        // Pays the threshold read before the level rose. The next one can be read only now,
        // because xp_for_next_level depends on level.
        experience -= threshold;
        threshold = xp_for_next_level();
        ++levels;
        // Read after on_level_up, which raises the hero's stats: a level-up refills hit points and mana.
        const int hp = max_hp();
        const int mana = max_mana();
        // For a current value of 0 or more this comes out as exactly the new maximum.
        current_hp = clamp_to_int(std::min<int64_t>(static_cast<int64_t>(current_hp) + hp, hp));
        current_mana = clamp_to_int(std::min<int64_t>(static_cast<int64_t>(current_mana) + mana, mana));
    }
    return levels;
}

int CharStats::xp_for_next_level() const
{
    // With no database (tests, tools) the settings a new database starts with apply.
    const DatabaseConfig defaults;
    const DatabaseConfig& config = Database::instance ? Database::instance->config : defaults;
    const float base = static_cast<float>(Orvane::saturate_to_int(config.experience_to_level_up));
    const float growth = config.exp_required_percentage_increment_per_level;

    // A threshold of 0 or less would let add_experience level up forever, so settings that give one (missing,
    // zero or negative) are held at 1. Every term is positive only when growth x base is.
    int64_t sum = 0;
    if (growth * base > 0.0f)
    {
        // With growth 0.5 and base 100, level 1 needs 50 + 100 = 150 and level 2 needs 50 + 100 +
        // 150 = 300. Stopping at INT_MAX keeps the loop short for huge levels, and the 64-bit
        // counter lets level + 1 go past the int range.
        for (int64_t k = 1; k <= static_cast<int64_t>(level) + 1 && sum < INT_MAX; ++k)
            sum += Orvane::saturate_to_int(std::ceil(static_cast<float>(k) * growth * base));
    }
    return static_cast<int>(std::clamp<int64_t>(sum, 1, INT_MAX));
}

// An effect has one stack per name, and each application adds a counter to it. Returns what the
// hook on_status_effect_added answers, or 0 when the effect is refused.
int CharStats::add_status_effect(const std::string& name, int turns)
{
    StatusEffectsStack* stack = nullptr;
    for (StatusEffectsStack* candidate : status_effects)
    {
        if (candidate->name == name)
        {
            stack = candidate;
            break;
        }
    }
    if (stack == nullptr)
    {
        // A stack without its definition would be dereferenced at the next end
        // of turn: an effect the database does not know is refused outright.
        StatusEffect* definition = Database::instance ? Database::instance->find_status_effect(name) : nullptr;
        if (definition == nullptr)
        {
            log_message(Orvane::LogLevel_Warning,
                        Orvane::format_string("Unable to find status_effect %s", name.c_str()));
            return 0;
        }
        stack = stack_pool.take_back();
        if (stack == nullptr)
            stack = new StatusEffectsStack();
        // A pooled stack still holds its last counters, and has_status_effect would count them as
        // extra levels.
        stack->counters.clear();
        stack->name = name;
        stack->definition = definition;
        status_effects.push_back(stack);
    }
    // -1 turns stand for an effect without end, and the flag follows the latest application.
    stack->permanent = (turns == -1);
    stack->counters.push_back(turns);
    // Read before the listeners run: one of them may remove the effect, and its stack could then
    // be pooled and reused under another name.
    StatusEffect* definition = stack->definition;
    tell_listeners(status_effect_added_listeners, name);
    return on_status_effect_added(definition);
}

void CharStats::remove_status_effect(const std::string& name)
{
    auto found = std::find_if(status_effects.begin(), status_effects.end(),
                              [&name](const StatusEffectsStack* stack) { return stack->name == name; });
    if (found == status_effects.end())
        return;
    StatusEffectsStack* stack = *found;
    // Listeners and hook run while the stack is still listed, so has_status_effect still answers
    // true to them.
    tell_listeners(status_effect_removed_listeners, name);
    on_status_effect_removed(stack->definition);
    // A listener or the hook may have removed it already; pool it only once.
    found = std::find(status_effects.begin(), status_effects.end(), stack);
    if (found == status_effects.end())
        return;
    status_effects.erase(found);
    stack_pool.push_back(stack);
}

// `levels` receives the number of applications in the stack; it is left untouched when the effect
// is not there.
bool CharStats::has_status_effect(const std::string& name, int* levels) const
{
    for (const StatusEffectsStack* stack : status_effects)
    {
        if (stack->name == name)
        {
            if (levels != nullptr)
                *levels = static_cast<int>(stack->counters.size());
            return true;
        }
    }
    return false;
}

// Looks for the definition itself, not for its name. Returns -1 for a permanent stack and 0 for an
// effect that is null or not there; otherwise the counters add up, so applications of 3 and 5
// turns leave 8.
int CharStats::status_effect_turns_left(const StatusEffect* effect) const
{
    if (effect == nullptr)
        return 0;
    for (const StatusEffectsStack* stack : status_effects)
    {
        if (stack->definition != effect)
            continue;
        if (stack->permanent)
            return -1;
        int64_t sum = 0;
        for (int counter : stack->counters)
            sum += counter;
        return clamp_to_int(sum);
    }
    return 0;
}

void CharStats::reset_status_effect_turns(const std::string& name, int turns)
{
    for (StatusEffectsStack* stack : status_effects)
    {
        // Only the oldest counter is replaced: counters 2 and 5 reset to 4 become 4 and 5.
        if (stack->name == name && !stack->counters.empty())
            stack->counters.front() = turns;
    }
}

bool CharStats::can_move() const
{
    for (const StatusEffectsStack* stack : status_effects)
    {
        // One restricting effect is enough, whatever the others allow.
        if (stack->definition != nullptr && stack->definition->restrict_movement)
            return false;
    }
    return true;
}

bool CharStats::can_fight() const
{
    for (const StatusEffectsStack* stack : status_effects)
    {
        if (stack->definition != nullptr && stack->definition->restrict_combat)
            return false;
    }
    return true;
}

bool CharStats::has_skill(const Skill* skill) const
{
    if (skill == nullptr)
        return false;
    // Skills are compared by name, so two objects of the same name count as one skill.
    const std::string name = skill->get_name();
    return std::any_of(skills.begin(), skills.end(), [&name](const Skill* known) { return known->get_name() == name; });
}

bool CharStats::has_ability(const std::string& name) const
{
    return std::any_of(abilities.begin(), abilities.end(),
                       [&name](const LearnedAbility& known) { return known.ability->get_name() == name; });
}

bool CharStats::learn_skill(Skill* skill)
{
    if (skill == nullptr || has_skill(skill))
        return false;
    // Applied before it is listed or announced: listeners find the skill's changes already made,
    // while has_skill still answers false during apply_to itself.
    skill->apply_to(this);
    skills.push_back(skill);
    tell_listeners(skill_learned_listeners, skill);
    return true;
}

bool CharStats::learn_ability(Ability* ability)
{
    if (ability == nullptr || has_ability(ability->get_name()))
        return false;
    // A cooldown of 0 makes the new ability ready at once.
    abilities.push_back({ability, 0});
    tell_listeners(ability_learned_listeners, ability);
    return true;
}

// Unlike has_ability, this compares pointers. An ability that was not learnt gives -1 and not 0,
// so is_ability_ready does not mistake it for a ready one.
int CharStats::ability_cooldown(const Ability* ability) const
{
    for (const LearnedAbility& known : abilities)
    {
        if (known.ability == ability)
            return known.cooldown;
    }
    return -1;
}

bool CharStats::is_ability_ready(const Ability* ability) const
{
    return ability_cooldown(ability) == 0;
}

// Sets the full cooldown of the definition, even if an earlier one is still running. An ability
// that was not learnt is ignored.
void CharStats::start_cooldown(const Ability* ability)
{
    for (LearnedAbility& known : abilities)
    {
        if (known.ability == ability)
            known.cooldown = ability->cooldown;
    }
}

// Empties the lists without telling listeners or hooks, unlike remove_status_effect. Stacks go to
// the pool for later use. Base stats, level, experience, current hit points and mana, and the
// damage type bonuses stay as they are.
void CharStats::clear_all()
{
    for (std::vector<StatModifier>& list : modifiers)
        list.clear();
    for (StatusEffectsStack* stack : status_effects)
        stack_pool.push_back(stack);
    status_effects.clear();
    skills.clear();
    abilities.clear();
}

// Bonuses add up, so one is taken back by adding its negative. A type outside the array is
// ignored.
void CharStats::add_type_damage_bonus(int damage_type, int value)
{
    if (damage_type >= 0 && damage_type < DAMAGE_TYPE_COUNT)
        type_damage_bonus[damage_type] += value;
}

void CharStats::add_type_other_bonus(int damage_type, int value)
{
    if (damage_type >= 0 && damage_type < DAMAGE_TYPE_COUNT)
        type_other_bonus[damage_type] += value;
}

int CharStats::get_type_damage_bonus(int damage_type) const
{
    if (damage_type < 0 || damage_type >= DAMAGE_TYPE_COUNT)
        return 0;
    return type_damage_bonus[damage_type];
}

// A type that the adding methods ignore reads as 0 here, so callers need no range check of their
// own.
int CharStats::get_type_other_bonus(int damage_type) const
{
    if (damage_type < 0 || damage_type >= DAMAGE_TYPE_COUNT)
        return 0;
    return type_other_bonus[damage_type];
}
} // namespace Murkhollow
