/*
 * Turns a creature into a flat record of text pairs and reads it back. Lists are written as a
 * count and numbered keys, with colon-separated fields for modifiers and effects. Reading keeps a
 * fixed order: base class, plain fields, base stats, then health and mana, whose limits come from
 * those stats, and last the modifiers, effects and abilities. Entries found to be damaged or
 * unknown are left out and the rest still loads. Both directions share the key names and field
 * order, so a change of format has to be made on both sides.
 */
#include "engine/core/LogManager.h"
#include "engine/core/StackVector.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Murkhollow
{
namespace
{
constexpr const char* KEY_DIRECTION = "dir";
constexpr const char* KEY_CURRENT_HP = "cur_hp";
constexpr const char* KEY_CURRENT_MANA = "cur_mana";
constexpr const char* KEY_UNIQUE_NAME = "unique_name";
constexpr const char* KEY_LABEL = "label_name";
constexpr const char* KEY_STAT = "stat%i";
constexpr const char* KEY_STAT_MOD_COUNT = "stat_mods";
constexpr const char* KEY_STAT_MOD = "stat_mod%i";
constexpr const char* KEY_EFFECT_COUNT = "stats_effects";
constexpr const char* KEY_EFFECT = "stats_effect%i";
constexpr const char* KEY_ABILITY_COUNT = "abilities";
constexpr const char* KEY_ABILITY = "ability_%i";

void add_int(DungeonProp& out, const char* key, int value)
{
    out.add(key, Orvane::format_string("%i", value).c_str());
}

// Keeps empty fields and returns at least one: "a::b" gives three, and a text without a colon
// gives itself. Callers rely on that when they read fields[0] before checking the size.
std::vector<std::string> split_fields(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true)
    {
        const size_t colon = text.find(':', start);
        fields.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            return fields;
        start = colon + 1;
    }
}

// The leading whole number of a field, saturated at the int range; 0 when it holds none.
int field_int(const std::string& field)
{
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(field.c_str(), &end, 10);
    if (end == field.c_str())
        return 0;
    // "12abc" gives 12 and "3000000000" gives 2147483647, where a bare cast would yield some
    // unrelated number.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// How many numbered keys a count from the record may stand for: never more than the pairs the record holds.
int bounded_count(const DungeonProp& prop, const char* key)
{
    int count = 0;
    if (!prop.get_int(key, count) || count <= 0)
        return 0;
    const size_t pairs = prop.keys.size();
    // A record of 40 pairs that claims 1000000 entries gives 40, so a damaged count cannot keep
    // the loading loops running.
    return count > static_cast<int>(std::min<size_t>(pairs, INT_MAX)) ? static_cast<int>(pairs) : count;
}

bool get_numbered(const DungeonProp& prop, const char* format, int index, std::string& out)
{
    return prop.get_string(Orvane::format_string(format, index).c_str(), out);
}

// Without the clamp a damaged 300 would wrap to 44 instead of stopping at 255.
std::uint8_t colour_component(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

void warn(const std::string& text)
{
    Orvane::log_message(Orvane::LogLevel_Warning, text);
}
} // namespace

void LiveObject::fill_prop(DungeonProp& out)
{
    WalkableObject::fill_prop(out);
    add_int(out, KEY_DIRECTION, static_cast<int>(direction));
    add_int(out, KEY_CURRENT_HP, current_hp);
    add_int(out, KEY_CURRENT_MANA, current_mana);
    if (!unique_name.empty())
        out.add(KEY_UNIQUE_NAME, unique_name.c_str());
    out.add(KEY_LABEL, label.c_str());
    // One channel off 255 writes all three colours, but alpha is written only if it differs
    // itself. Reading leaves a channel alone when its key is absent.
    if (color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255)
    {
        add_int(out, "c_r", color.r);
        add_int(out, "c_g", color.g);
        add_int(out, "c_b", color.b);
    }
    if (color.a != 255)
        add_int(out, "c_a", color.a);
    if (scale.x != 1.0f || scale.y != 1.0f)
    {
        out.add("scale_x", Orvane::float_to_text(scale.x).c_str());
        out.add("scale_y", Orvane::float_to_text(scale.y).c_str());
    }
    out.add(DungeonPropKeys::HAS_STAT, "1");
    // These are the base values without modifiers, which are saved apart below.
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        add_int(out, Orvane::format_string(KEY_STAT, stat).c_str(), base_stats[static_cast<size_t>(stat)]);

    int modifier_count = 0;
    for (const auto& list : modifiers)
        modifier_count += static_cast<int>(list.size());
    add_int(out, KEY_STAT_MOD_COUNT, modifier_count);
    // Runs on across all stats instead of restarting for each, so the keys match the total written
    // above.
    int index = 0;
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        for (const StatModifier& modifier : modifiers[static_cast<size_t>(stat)])
        {
            // The stat leads the fields because the modifiers of all stats share one numbering:
            // stat 2, temporary, 3 turns, kind 1, value 0.5 becomes "2:0:3:1:0.500000".
            out.add(Orvane::format_string(KEY_STAT_MOD, index++).c_str(),
                    Orvane::format_string("%i:%i:%i:%i:%f", stat, modifier.permanent ? 1 : 0, modifier.turns,
                                          modifier.kind, static_cast<double>(modifier.value))
                        .c_str());
        }
    }

    add_int(out, KEY_EFFECT_COUNT, static_cast<int>(status_effects.size()));
    index = 0;
    for (const StatusEffectsStack* stack : status_effects)
    {
        // Name, permanent flag, number of counters, then the counters: "poison:0:2:3:5" has two, 3
        // and 5. A name must not contain a colon, or the fields after it would shift.
        std::string value = Orvane::format_string("%s:%i:%i", stack->name.c_str(), stack->permanent ? 1 : 0,
                                                  static_cast<int>(stack->counters.size()));
        for (int counter : stack->counters)
            value += Orvane::format_string(":%i", counter);
        out.add(Orvane::format_string(KEY_EFFECT, index++).c_str(), value.c_str());
    }

    if (abilities.empty())
        return;
    add_int(out, KEY_ABILITY_COUNT, static_cast<int>(abilities.size()));
    index = 0;
    for (const LearnedAbility& learnt : abilities)
    {
        // An entry without an ability still writes its key, which keeps the numbering in step with
        // the count. The cooldown is not saved.
        const std::string ability_name = learnt.ability != nullptr ? learnt.ability->name : std::string();
        out.add(Orvane::format_string(KEY_ABILITY, index++).c_str(), ability_name.c_str());
    }
}

// Plain fields whose key is absent keep their present value. Modifiers, effects and abilities are
// appended to their lists.
void LiveObject::update_from_prop(const DungeonProp& prop)
{
    WalkableObject::update_from_prop(prop);
    // Shared by the reads below, so it may be used only right after a get that succeeded;
    // otherwise it can hold an earlier key's value.
    int number = 0;
    // The mirror flag stays as it is: the creature shows its first facing when it next turns.
    if (prop.get_int(KEY_DIRECTION, number) && number >= Direction_Up && number <= Direction_Left)
        direction = static_cast<Direction>(number);
    std::string text;
    if (prop.get_string(KEY_UNIQUE_NAME, text))
        unique_name = text;
    if (prop.get_string(KEY_LABEL, text))
        label = text;
    if (prop.get_int("c_r", number))
        color.r = colour_component(number);
    if (prop.get_int("c_g", number))
        color.g = colour_component(number);
    if (prop.get_int("c_b", number))
        color.b = colour_component(number);
    if (prop.get_int("c_a", number))
        color.a = colour_component(number);
    float scale_x = 1.0f;
    if (prop.get_float("scale_x", scale_x))
    {
        float scale_y = 1.0f;
        prop.get_float("scale_y", scale_y);
        set_scale(scale_x, scale_y);
    }

    if (prop.has_stats())
    {
        // Comes before the base stats are read, so a stat missing from the record keeps what this
        // call leaves.
        clear_all();
        for (int stat = 0; stat < STAT_COUNT; ++stat)
        {
            if (prop.get_int(Orvane::format_string(KEY_STAT, stat).c_str(), number))
                base_stats[static_cast<size_t>(stat)] = number;
        }
    }
    // Cut to the maxima of the base stats alone: the saved modifiers come back below without being applied.
    if (prop.get_int(KEY_CURRENT_HP, number))
        current_hp = std::min(number, max_hp());
    // Only the upper end is cut: with a maximum of 40, a saved 55 becomes 40 while 12 or a
    // negative value stays.
    if (prop.get_int(KEY_CURRENT_MANA, number))
        current_mana = std::min(number, max_mana());

    const int modifier_count = bounded_count(prop, KEY_STAT_MOD_COUNT);
    for (int i = 0; i < modifier_count; ++i)
    {
        if (!get_numbered(prop, KEY_STAT_MOD, i, text))
            continue;
        const std::vector<std::string> fields = split_fields(text);
        const int stat = field_int(fields[0]);
        if (fields.size() < 5 || stat < 0 || stat >= STAT_COUNT)
        {
            warn(Orvane::format_string("Skipping damaged stat modifier (%s)", text.c_str()));
            continue;
        }
        StatModifier modifier;
        modifier.permanent = field_int(fields[1]) == 1;
        modifier.turns = field_int(fields[2]);
        modifier.kind = field_int(fields[3]);
        modifier.value = string_to_float(fields[4]);
        modifiers[static_cast<size_t>(stat)].push_back(modifier);
    }

    const int effect_count = bounded_count(prop, KEY_EFFECT_COUNT);
    for (int i = 0; i < effect_count; ++i)
    {
        if (!get_numbered(prop, KEY_EFFECT, i, text))
            continue;
        const std::vector<std::string> fields = split_fields(text);
        if (fields.size() < 4)
        {
            warn(Orvane::format_string("Skipping damaged status effect (%s)", text.c_str()));
            continue;
        }
        StatusEffect* definition =
            Database::instance != nullptr ? Database::instance->find_status_effect(fields[0]) : nullptr;
        if (definition == nullptr)
        {
            // Its turns could never run: the end of turn would only drop it later.
            warn(Orvane::format_string("Dropping unknown status effect %s", fields[0].c_str()));
            continue;
        }
        // The count is the record's own claim: only the counters actually present are read.
        const int claimed = field_int(fields[2]);
        const int present = static_cast<int>(fields.size()) - 3;
        // "poison:0:5:3:2" claims 5 counters, but only 2 of its fields are counters, so 2 are
        // read. A negative claim becomes 0 and the effect is skipped.
        const int counters = std::clamp(claimed, 0, present);
        if (counters == 0)
        {
            warn(Orvane::format_string("Skipping status effect without turns (%s)", text.c_str()));
            continue;
        }
        // A pooled stack may still hold its former effect, so name, flag, definition and counters
        // are all set anew below.
        StatusEffectsStack* stack = stack_pool.take_back();
        if (stack == nullptr)
            stack = new StatusEffectsStack();
        stack->name = fields[0];
        stack->permanent = field_int(fields[1]) == 1;
        stack->definition = definition;
        stack->counters.clear();
        bool bounded = false;
        for (int c = 0; c < counters; ++c)
        {
            const int saved = field_int(fields[static_cast<size_t>(3 + c)]);
            stack->counters.push_back(StatusEffect::bounded_counter(saved));
            // Remembers that any counter was changed, so that the warning comes once per effect
            // and not once per counter.
            bounded = bounded || stack->counters.back() != saved;
        }
        if (bounded)
            warn(Orvane::format_string("Status effect %s: turns outside -1..%i brought within", fields[0].c_str(),
                                       StatusEffect::MAX_TURNS));
        status_effects.push_back(stack);
    }

    const int ability_count = bounded_count(prop, KEY_ABILITY_COUNT);
    for (int i = 0; i < ability_count; ++i)
    {
        if (!get_numbered(prop, KEY_ABILITY, i, text))
            continue;
        // A name that is not found is passed over without a warning, as is every ability when
        // there is no database.
        Ability* ability = Database::instance != nullptr ? Database::instance->find_ability(text) : nullptr;
        if (ability == nullptr)
            continue;
        LearnedAbility learnt;
        learnt.ability = ability;
        // Not part of the record, so a loaded ability starts with no turns to wait.
        learnt.cooldown = 0;
        abilities.push_back(learnt);
    }
}
} // namespace Murkhollow
