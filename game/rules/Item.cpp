#include "game/rules/Item.h"

#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/TextFormatter.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"

#include <climits>
#include <cmath>
#include <map>

namespace Murkhollow
{
namespace
{
struct ItemTypeName
{
    std::string_view name;
    ItemType type;
};
// The names of the items file's "type" attribute. Type 1 has none: nothing carries it.
const ItemTypeName ITEM_TYPE_NAMES[] = {
    {"regular", ItemType_Regular},   {"equipment", ItemType_Equipment}, {"money", ItemType_Money},
    {"eat", ItemType_Eat},           {"drink", ItemType_Drink},         {"key", ItemType_Key},
    {"treasure", ItemType_Treasure}, {"book", ItemType_Book},           {"bait", ItemType_Bait},
    {"quest", ItemType_Quest},       {"custom", ItemType_Custom},
};

const Orvane::Color DAMAGE_COLOR(255, 0, 0, 255);

void add_log_line(const std::string& line)
{
    if (!line.empty())
        RunEvents::get().add_log_line(line, DAMAGE_COLOR);
}

// An operation that moves the current hit points or mana at once, by a flat amount or a fraction of the maximum.
void change_current_value(const StatusOperation& operation, LiveObject* target, const std::string& item_label)
{
    const bool hit_points = operation.stat == Stat_CurrentHp;
    const int maximum = hit_points ? target->max_hp() : target->max_mana();
    const float x =
        operation.kind == Modifier_Multiply ? operation.amount * static_cast<float>(maximum) : operation.amount;
    if (operation.amount > 0.0f)
    {
        // The hooks hear the requested gain, also when the maximum capped it. A damaged items file can hold an
        // amount that is NaN or beyond the int range.
        const int gain = Orvane::saturate_to_int(std::ceil(x));
        if (hit_points)
            target->restore_hp(gain, true);
        else
            target->restore_mana(gain, true);
        return;
    }
    // ceil of a loss rounds toward zero: a loss of 2.5 takes 2.
    const int loss = Orvane::saturate_to_int(std::fabs(std::ceil(x)));
    if (hit_points)
    {
        int dealt = 0;
        target->take_damage(loss, &dealt);
        add_log_line(fill_text(TextId_TookDamageFrom, {target->label, dealt, item_label}));
        return;
    }
    // Mana lost to an item calls no hook.
    const int drained = target->current_mana < loss ? target->current_mana : loss;
    target->current_mana -= drained;
    add_log_line(fill_text(TextId_LostManaFromItem, {target->label, drained, item_label}));
}
} // namespace

ItemType Item::type_from_name(std::string_view text)
{
    for (const ItemTypeName& entry : ITEM_TYPE_NAMES)
    {
        if (text == entry.name)
            return entry.type;
    }
    return ItemType_Regular;
}

Item::Item(ItemType item_type)
    : GameObject(Object_Item), type(item_type),
      stack_limit(item_type == ItemType_Treasure ? TREASURE_STACK_LIMIT : STACK_LIMIT)
{
    name = DEFAULT_NAME;
    // Other creatures may stand on the tile an item lies on.
    walkable = true;
}

Item::~Item()
{
    for (StatusOperation* operation : operations)
        delete operation;
}

bool Item::can_stack_with(const Item* other) const
{
    return other != nullptr && other != this && other->type == type && other->name == name &&
           other->stackable == stackable;
}

bool Item::merge_from(Item* other)
{
    if (!stackable || !can_stack_with(other) || stack_count < 0 || stack_count >= stack_limit)
        return false;
    int n = other->stack_count;
    if (static_cast<long long>(stack_count) + n > stack_limit)
        n = stack_limit - stack_count;
    int taken = 0;
    if (!other->take_from_stack(n, &taken))
        return false;
    stack_count += taken;
    if (other->stack_count >= 1)
        return false;
    other->release();
    return true;
}

void Item::add_to_stack(int n)
{
    if (!stackable)
        return;
    const long long sum = static_cast<long long>(stack_count) + n;
    stack_count = static_cast<std::int32_t>(sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : sum));
}

bool Item::take_from_stack(int n, int* taken)
{
    if (!stackable || stack_count < 0)
        return false;
    const long long left = static_cast<long long>(stack_count) - n;
    int got = n;
    if (left < 0)
    {
        got = stack_count;
        stack_count = 0;
    }
    else
    {
        stack_count = static_cast<std::int32_t>(left > INT_MAX ? INT_MAX : left);
    }
    if (taken != nullptr)
        *taken = got;
    return true;
}

void Item::use(LiveObject* user, LiveObject* target)
{
    apply_use_effects(user, target);
    if (!stackable)
    {
        release();
        return;
    }
    if (stack_count > 0)
        --stack_count;
    if (consumable && stack_count == 0)
        release();
}

void Item::place_on_floor(int x, int y)
{
    if (!throw_ground)
        return;
    // Whoever holds the item (an inventory slot, the thrower) lets go before the floor owns it.
    notify_listeners();
    if (Floor::instance != nullptr && Floor::instance->drop_item(x, y, this))
        return;
    // Nobody holds the item any more: a landing that fails ends it, as a used-up item ends.
    Orvane::log_message(Orvane::LogLevel_Warning,
                        Orvane::format_string("Unable to place item %s at %i, %i", name.c_str(), x, y));
    release();
}

Gold Item::get_value() const
{
    return price.multiplied_by_count(stack_count);
}

void Item::apply_use_effects(LiveObject* user, LiveObject* target)
{
    for (const StatusEffectRef& ref : effects)
    {
        if (!Orvane::random_chance(ref.chance))
            continue;
        if (ref.effect == nullptr)
        {
            Orvane::log_message(
                Orvane::LogLevel_Error,
                Orvane::format_string("Invalid Status Effect pointer on item:%s not found", name.c_str()));
            continue;
        }
        LiveObject* creature = ref.on_target ? target : user;
        if (creature != nullptr)
            ref.effect->apply(creature);
    }
    if (target == nullptr)
        return;
    // Items act on the creature they are used on whatever their operations' own cast says.
    for (const StatusOperation* operation : operations)
    {
        if (operation == nullptr)
            continue;
        const bool current_value = operation->stat == Stat_CurrentHp || operation->stat == Stat_CurrentMana;
        if (operation->affects_current && current_value && operation->turns == -1)
            change_current_value(*operation, target, label);
        else
            target->add_modifier(operation->stat, operation->kind, operation->amount, operation->turns, false);
    }
}

void Item::draw_at(const Orvane::Vector2<float>& box)
{
    if (!visible || texture == nullptr || Orvane::SpriteBatch::instance == nullptr)
        return;
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    if (w == 0.0f || source.width == 0.0f || source.height == 0.0f)
        return;
    const float r = h / w;
    Orvane::Vector2<float> drawn;
    if (r <= 1.0f && !(w < box.x && h >= box.y))
        drawn = Orvane::Vector2<float>(box.x, box.x * r);
    else
        drawn = Orvane::Vector2<float>(box.y / r, box.y);
    const Orvane::Vector2<float> centre(source.width * 0.5f, source.height * 0.5f);
    const Orvane::Vector2<float> fit(drawn.x / source.width * scale.x, drawn.y / source.height * scale.y);
    Orvane::SpriteBatch::instance->draw_at(texture, position, source, uv, color, rotation, centre, fit, flags, depth);
}

// The item part of the record. Price, operations and effects are not saved: a loaded item is rebuilt from its
// definition by name and then takes these keys.
void Item::fill_prop(DungeonProp& out)
{
    GameObject::fill_prop(out);
    if (stackable && stack_count > 1)
        out.add(ItemPropKeys::STACK_COUNT, Orvane::int_to_string(stack_count).c_str());
}

void Item::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    if (stackable)
        prop.get_int(ItemPropKeys::STACK_COUNT, stack_count);
}

std::vector<std::string> Item::indexed_values(const DungeonProp& prop, const std::string& prefix, int count)
{
    std::map<int, std::string> found;
    for (size_t pair = 0; pair < prop.keys.size() && pair < prop.values.size(); ++pair)
    {
        const std::string& key = prop.keys[pair];
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = key.substr(prefix.size());
        // Only the index as "%i" writes it: no sign, no leading zero, within the int range.
        if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos ||
            (digits.size() > 1 && digits[0] == '0'))
            continue;
        const long long index = std::stoll(digits);
        if (index < count)
            found.emplace(static_cast<int>(index), prop.values[pair]);
    }
    std::vector<std::string> values;
    values.reserve(found.size());
    for (auto& entry : found)
        values.push_back(std::move(entry.second));
    return values;
}
} // namespace Murkhollow
