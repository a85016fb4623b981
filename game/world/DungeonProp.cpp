#include "game/world/DungeonProp.h"

#include "engine/core/AddressSanitizer.h"
#include "engine/core/FixedSizePool.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/rules/Item.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace Murkhollow
{
namespace
{
constinit Orvane::FixedSizePool record_pool(sizeof(DungeonProp), 512);

// The lists of pairs of deleted records, emptied with their room kept, by room, for records being filled with a
// known number of pairs (reserve_pairs). A load makes the lists of some 1,000 records and then deletes as many of
// the game it replaces: through the heap each list cost a search of its bins, and the heap was left to merge the
// thousands of chunks given back. At most MAX_BYTES of room is kept, in lists of up to MAX_ROOM pairs; under
// AddressSanitizer none is, so that a use after the deletion is still reported.
class SpareLists
{
public:
    static constexpr std::size_t MAX_ROOM = 32;
    static constexpr std::size_t MAX_BYTES = 2u * 1024u * 1024u;

    using Strings = std::vector<std::string>;

    // Called on a record's lists as it is deleted.
    void keep(Strings& keys, Strings& values)
    {
        const std::size_t room = keys.capacity();
        const std::size_t bytes = 2 * room * sizeof(std::string);
        if (room == 0 || room > MAX_ROOM || values.capacity() != room || kept_bytes + bytes > MAX_BYTES)
            return;
        keys.clear();
        values.clear();
        by_room[room].push_back(Lists{std::move(keys), std::move(values)});
        kept_bytes += bytes;
    }
    // Lists with room for `count` pairs (the closest above it), moved into the record's; false when none is kept.
    bool take(std::size_t count, Strings& keys, Strings& values)
    {
        for (std::size_t room = count; room <= MAX_ROOM && room <= 2 * count; ++room)
        {
            std::vector<Lists>& kept = by_room[room];
            if (kept.empty())
                continue;
            keys = std::move(kept.back().keys);
            values = std::move(kept.back().values);
            kept.pop_back();
            kept_bytes -= 2 * room * sizeof(std::string);
            return true;
        }
        return false;
    }

private:
    struct Lists
    {
        Strings keys;
        Strings values;
    };
    std::vector<Lists> by_room[MAX_ROOM + 1];
    std::size_t kept_bytes = 0;
};

// Never deleted: records still alive as the program ends (in objects destroyed after this one would be) give their
// lists to it.
SpareLists* spare_lists()
{
    static SpareLists* const lists = !OV_ADDRESS_SANITIZER ? new SpareLists() : nullptr;
    return lists;
}

// Reads like `stream >> value` on a fresh stream: leading blanks skipped, an optional sign, then digits; nothing
// readable leaves 0. The classic locale keeps saved numbers independent of the user's locale.
template <typename T>
T read_leading_number(const std::string& text)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value = 0;
    stream >> value;
    return value;
}

// The same for an int, without the stream: records read their counts and flags this way thousands of times (a
// stream costs thousands of instructions to build). White space as the classic locale has it, and past the int
// range the nearest end of it, as `stream >> value` gives.
int read_leading_int(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Held one past the int range, so that many digits cannot overflow it.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), LIMIT);
    return static_cast<int>(std::clamp<std::int64_t>(negative ? -value : value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Equipment and custom items keep their state in their own properties; every other kind is rebuilt from its
// definition by name and needs only its stack count.
bool item_kind_has_props(int kind)
{
    return kind == 1 || kind == ItemType_Equipment || kind == ItemType_Custom;
}
} // namespace

float string_to_float(const std::string& text)
{
    return read_leading_number<float>(text);
}

int string_to_int(const std::string& text)
{
    return read_leading_int(text);
}

DungeonProp::DungeonProp(ObjectType object_type, const char* object_name)
    : type(object_type), name(object_name ? object_name : "")
{
}

DungeonProp::DungeonProp(ObjectType object_type, std::string_view object_name) : type(object_type), name(object_name)
{
}

DungeonProp::~DungeonProp()
{
    if (keys.capacity() != 0)
    {
        if (SpareLists* spare = spare_lists())
            spare->keep(keys, values);
    }
}

// A class made from this one (ItemProp) is larger and goes to the heap.
void* DungeonProp::operator new(std::size_t size)
{
    return size == sizeof(DungeonProp) ? record_pool.take() : ::operator new(size);
}

void DungeonProp::operator delete(void* memory, std::size_t size)
{
    if (size == sizeof(DungeonProp))
        record_pool.give_back(memory);
    else
        ::operator delete(memory);
}

void DungeonProp::add(const char* key, const char* value)
{
    keys.emplace_back(key ? key : "");
    values.emplace_back(value ? value : "");
}

bool DungeonProp::has_stats() const
{
    std::string ignored;
    return get_string(DungeonPropKeys::HAS_STAT, ignored);
}

bool DungeonProp::get_string(const char* key, std::string& out) const
{
    for (size_t i = 0; i < keys.size(); ++i)
    {
        if (keys[i] == key)
        {
            out = values[i];
            return true;
        }
    }
    return false;
}

bool DungeonProp::get_int(const char* key, int& out) const
{
    std::string value;
    if (!get_string(key, value))
        return false;
    out = read_leading_int(value);
    return true;
}

bool DungeonProp::get_float(const char* key, float& out) const
{
    std::string value;
    if (!get_string(key, value))
        return false;
    out = string_to_float(value);
    return true;
}

DungeonProp* DungeonProp::clone() const
{
    DungeonProp* copy = new DungeonProp(type, name.c_str());
    copy->tile = tile;
    copy->count = count;
    // Copied whole rather than added pair by pair: templates' records are cloned onto every floor.
    copy->keys = keys;
    copy->values = values;
    return copy;
}

void DungeonProp::clear()
{
    keys.clear();
    values.clear();
}

void DungeonProp::free_lists()
{
    std::vector<std::string>().swap(keys);
    std::vector<std::string>().swap(values);
}

void DungeonProp::reserve_pairs(std::size_t count)
{
    if (keys.capacity() == 0 && values.capacity() == 0 && count > 0)
    {
        if (SpareLists* spare = spare_lists(); spare != nullptr && spare->take(count, keys, values))
            return;
    }
    keys.reserve(keys.size() + count);
    values.reserve(values.size() + count);
}

// The item list. No escaping: an item name must not hold ':' and a property key or value must not hold ';' (such
// a value comes back cut at its first ';').
void DungeonProp::write_items(const std::vector<Item*>& items)
{
    if (items.empty())
        return;
    add(DungeonPropKeys::ITEMS, Orvane::int_to_string(static_cast<int>(items.size())).c_str());
    DungeonProp scratch(Object_Item, "");
    for (size_t index = 0; index < items.size(); ++index)
    {
        Item* item = items[index];
        if (!item)
            continue; // the reader skips a missing entry
        const int i = static_cast<int>(index);
        const std::string entry =
            item->get_name() + ":" + Orvane::int_to_string(item->type) + ":" + Orvane::int_to_string(item->stack_count);
        add(Orvane::format_string(DungeonPropKeys::ITEM, i).c_str(), entry.c_str());
        if (!item_kind_has_props(item->type))
            continue;
        scratch.clear();
        scratch.name = item->get_name();
        item->fill_prop(scratch);
        add(Orvane::format_string(DungeonPropKeys::ITEM_PROP_COUNT, i).c_str(),
            Orvane::int_to_string(static_cast<int>(scratch.keys.size())).c_str());
        for (size_t j = 0; j < scratch.keys.size(); ++j)
        {
            const std::string pair = scratch.keys[j] + ";" + scratch.values[j];
            add(Orvane::format_string(DungeonPropKeys::ITEM_PROP, i, static_cast<int>(j)).c_str(), pair.c_str());
        }
    }
}

// The counts come from a saved file and may be damaged, so no loop runs past the number of pairs the record holds:
// a sound record spends at least one pair on every item entry and on every item property.
void DungeonProp::read_items(std::vector<Item*>& out) const
{
    out.clear();
    int item_count = 0;
    if (!get_int(DungeonPropKeys::ITEMS, item_count))
        return;
    const int pair_count = static_cast<int>(keys.size());
    const int item_limit = std::min(item_count, pair_count);
    if (item_count > pair_count)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Item list of %s claims %i items but holds only %i pairs",
                                                  name.c_str(), item_count, pair_count));
    int prop_budget = pair_count;

    Orvane::StringTokenizer tokenizer;
    DungeonProp scratch(Object_Item, "");
    std::string value;
    for (int i = 0; i < item_limit; ++i)
    {
        if (!get_string(Orvane::format_string(DungeonPropKeys::ITEM, i).c_str(), value))
            continue;
        tokenizer.clear_delimiters();
        tokenizer.add_delimiter(':');
        if (tokenizer.tokenize(value, 0) != 3)
            continue;
        const std::string item_name = tokenizer.token_or_empty(0);
        const int kind = read_leading_int(tokenizer.token_or_empty(1));
        const int stack = read_leading_int(tokenizer.token_or_empty(2));
        Item* item = Database::instance ? Database::instance->create_item_of_kind(kind, item_name) : nullptr;
        if (!item)
            continue;
        if (stack > 1)
            item->add_to_stack(stack - 1);
        out.push_back(item);
        if (!item_kind_has_props(kind))
            continue;

        scratch.clear();
        scratch.name = item->get_name();
        tokenizer.clear_delimiters();
        tokenizer.add_delimiter(';');
        int prop_count = 0;
        if (!get_int(Orvane::format_string(DungeonPropKeys::ITEM_PROP_COUNT, i).c_str(), prop_count))
            continue;
        const int prop_limit = std::min(prop_count, prop_budget);
        if (prop_count > prop_budget)
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("Item %s of %s claims %i properties but only %i pairs are left",
                                                      item_name.c_str(), name.c_str(), prop_count, prop_budget));
        for (int j = 0; j < prop_limit; ++j)
        {
            --prop_budget;
            if (!get_string(Orvane::format_string(DungeonPropKeys::ITEM_PROP, i, j).c_str(), value))
                continue;
            tokenizer.tokenize(value, 0);
            scratch.add(tokenizer.token_or_empty(0).c_str(), tokenizer.token_or_empty(1).c_str());
        }
        item->update_from_prop(scratch);
    }
}
} // namespace Murkhollow
