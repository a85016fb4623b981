/*
 * Puts a status effect on a creature, takes it off and plays its operation lists. apply runs the
 * start list and records a stack level; run_end_of_turn then walks the creature's stacks, counts
 * down and runs the turn or end list. The lists go through run_operation, which either adds a
 * modifier or changes hit points or mana at once. Definitions are found by name in the Database,
 * so an effect has to be registered there before it is applied.
 */
#include "game/rules/StatusEffect.h"
#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/TextFormatter.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffectsStack.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Murkhollow
{
namespace
{
const Orvane::Color DAMAGE_COLOR(255, 0, 0, 255);

void log_loss(TextId text, LiveObject* creature, int loss, const std::string& effect_label)
{
    if (!RunEvents::get().keeps_log())
        return;
    const std::string line = fill_text(text, {creature->get_label(), loss, effect_label});
    if (!line.empty())
        RunEvents::get().add_log_line(line, DAMAGE_COLOR);
}

bool is_known_to_database(const StatusEffect* effect)
{
    // Compares pointers, not just names: a second definition carrying a registered name is refused
    // too, since the end of turn would run the registered one in its place.
    return Database::instance && Database::instance->find_status_effect(effect->name) == effect;
}
} // namespace

bool StatusEffect::apply(LiveObject* creature)
{
    if (creature == nullptr)
        return false;
    if (!is_known_to_database(this))
    {
        Orvane::log_message(
            Orvane::LogLevel_Warning,
            Orvane::format_string("Unable to apply status effect %s: not in the database", name.c_str()));
        return false;
    }
    int levels = 0;
    if (creature->has_status_effect(name, &levels) && levels >= max_stacked)
    {
        creature->reset_status_effect_turns(name, permanent ? -1 : turns);
        return false;
    }
    // Start operations with turns -1 read their length from here, since this level gets its
    // counter only from add_status_effect below.
    int level_turns = turns;
    for (const StatusOperation* operation : start_operations)
        run_operation(operation, creature, &level_turns);
    creature->add_status_effect(name, permanent ? -1 : turns);
    return true;
}

void StatusEffect::remove(LiveObject* creature)
{
    int levels = 0;
    if (creature == nullptr || !creature->has_status_effect(name, &levels))
        return;
    // The level count has to be read before this call, which takes away the stack it comes from.
    creature->remove_status_effect(name);
    if (!permanent)
        return;
    // Every level added ran the start list once (refreshes run nothing), so each level's modifiers go.
    for (int level = 0; level < levels; ++level)
    {
        for (const StatusOperation* operation : start_operations)
        {
            // Changes to current hit points or mana left no modifier behind, so they are not
            // undone.
            if (!operation->affects_current)
                creature->remove_modifier(operation->stat, operation->kind, operation->amount);
        }
    }
}

void StatusEffect::run_turn_operations(LiveObject* creature, int* turns_left)
{
    for (const StatusOperation* operation : turn_operations)
        run_operation(operation, creature, turns_left);
}

void StatusEffect::run_end_operations(LiveObject* creature)
{
    int no_turns = 0;
    for (const StatusOperation* operation : end_operations)
        run_operation(operation, creature, &no_turns);
}

void StatusEffect::run_operation(const StatusOperation* operation, LiveObject* creature, int* turns_left)
{
    if (operation == nullptr || creature == nullptr)
        return;
    if (!operation->affects_current)
    {
        if (!is_valid_stat(operation->stat))
            return;
        // -1 borrows the caller's count: with 4 turns left the modifier gets 4, and without a
        // pointer 0.
        const int modifier_turns = operation->turns == -1 ? (turns_left ? *turns_left : 0) : operation->turns;
        creature->add_modifier(operation->stat, operation->kind, operation->amount, modifier_turns, permanent);
        return;
    }
    if (operation->stat != Stat_CurrentHp && operation->stat != Stat_CurrentMana)
        return;
    const bool hit_points = operation->stat == Stat_CurrentHp;
    const int maximum = hit_points ? creature->max_hp() : creature->max_mana();
    // A multiply amount is a share of the maximum, not of the current value: 0.25 with a maximum
    // of 50 gives 12.5, which is rounded up to a gain of 13.
    const float change =
        operation->kind == Modifier_Multiply ? operation->amount * static_cast<float>(maximum) : operation->amount;
    if (operation->amount > 0.0f)
    {
        // The hooks hear the nominal gain, also when the maximum capped it.
        // A damaged status-effects file can hold an amount that is NaN or beyond the int range.
        const int gain = Orvane::saturate_to_int(std::ceil(change));
        if (hit_points)
            creature->restore_hp(gain, true);
        else
            creature->restore_mana(gain, true);
        return;
    }
    // The sign goes before the rounding, so -12.5 costs 13; ceil alone would make it -12.
    const int loss = Orvane::saturate_to_int(std::ceil(std::fabs(change)));
    if (hit_points)
    {
        int dealt = 0;
        creature->take_damage(loss, &dealt);
        log_loss(TextId_TookDamageFromEffect, creature, dealt, label);
        return;
    }
    // Mana lost to an effect calls no hook.
    const int drained = creature->current_mana < loss ? creature->current_mana : loss;
    // Takes no more than there is: with 3 mana and a loss of 5, 3 are drained and logged.
    creature->current_mana -= drained;
    log_loss(TextId_LostManaFromEffect, creature, drained, label);
}

int StatusEffect::bounded_counter(int counter)
{
    return std::clamp(counter, -1, MAX_TURNS);
}

void StatusEffect::run_end_of_turn(LiveObject* creature)
{
    if (creature == nullptr)
        return;
    size_t index = 0;
    // The index moves on only when a stack stays, because a removal brings the next stack to the
    // same place. Hit points are tested before each stack, so damage from one effect can end the
    // walk early.
    while (index < creature->status_effects.size() && creature->current_hp > 0)
    {
        StatusEffectsStack* stack = creature->status_effects[index];
        // Found again by name rather than through the stack's pointer, which a reloaded database leaves stale.
        StatusEffect* effect = Database::instance ? Database::instance->find_status_effect(stack->name) : nullptr;
        if (effect == nullptr || stack->counters.empty())
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Dropping unknown status effect %s", stack->name.c_str()));
            creature->CharStats::remove_status_effect(stack->name);
            continue;
        }
        if (stack->permanent)
        {
            effect->run_turn_operations(creature, &stack->counters.front());
            ++index;
            continue;
        }
        // A spent counter stays spent: the smallest int is never decremented.
        int& turns_left = stack->counters.front();
        turns_left = turns_left > 0 ? turns_left - 1 : 0;
        if (stack->counters.front() <= 0 && stack->counters.size() > 1)
        {
            // With counters 1 and 3, the 1 is spent and dropped and the turn list runs with the 3,
            // which starts to tick at the next end of turn.
            stack->counters.erase(stack->counters.begin());
            effect->run_turn_operations(creature, &stack->counters.front());
            ++index;
            continue;
        }
        // A lone counter of 2 drops to 1 here and the turn list runs; at the next end of turn it
        // reaches 0 and the end list runs instead.
        if (stack->counters.front() > 0)
        {
            effect->run_turn_operations(creature, &stack->counters.front());
            ++index;
            continue;
        }
        effect->run_end_operations(creature);
        // The base's removal tells the listeners and the hook and pools the record, without a creature class's
        // additions to removing an effect by hand.
        creature->CharStats::remove_status_effect(stack->name);
    }
}
} // namespace Murkhollow
