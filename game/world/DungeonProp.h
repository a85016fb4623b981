#pragma once
#include "engine/core/Vector2.h"
#include "game/world/ObjectType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Murkhollow
{
class Item;

// Key names of the record that are part of the saved floors and ghosts. Formats take the item index i and, for
// the item property pairs, the pair index j.
namespace DungeonPropKeys
{
constexpr const char* HAS_STAT = "has_stat";
constexpr const char* ITEMS = "items";                       // number of items in the list
constexpr const char* ITEM = "item%i";                       // "name:item type:stack count"
constexpr const char* ITEM_PROP_COUNT = "item%i_prop_count"; // pairs saved for item i
constexpr const char* ITEM_PROP = "item%i_prop_%i";          // "key;value" of pair j of item i
} // namespace DungeonPropKeys

// The leading number of the text read the way a standard input string stream reads a float; 0 when the text does
// not start with one.
float string_to_float(const std::string& text);
// The same for an int; a number past the int range gives the nearest end of it.
int string_to_int(const std::string& text);

// The stored form of one object of a floor (map object, creature placement, item, marker) while it is not alive:
// four fixed fields plus string key/value pairs in the order they were added. Keys are case-sensitive, may repeat,
// and every lookup answers the first pair with the key.
// Whoever holds the pointer owns the record; a FloorDescriptor owns the records of its props list.
class DungeonProp
{
public:
    DungeonProp(ObjectType object_type, const char* object_name);
    // A name that is not a terminated string (a loaded record's, where it lies in the file's bytes).
    DungeonProp(ObjectType object_type, std::string_view object_name);
    ~DungeonProp();

    // Records are made and deleted by the thousand (every floor of a loaded save, every floor entered and left):
    // they come from a pool, which the heap's allocator would otherwise spend most of a load on.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    // Appends both texts; never replaces an earlier pair of the same key.
    void add(const char* key, const char* value);
    // The creature reader asks this before reading stat values.
    bool has_stats() const;
    // Each copies the value of the first pair with the key into out and answers true; false when no pair has the
    // key, and out is then left as it was. get_int and get_float answer true with 0 for a value that does not
    // start with a number.
    bool get_string(const char* key, std::string& out) const;
    bool get_int(const char* key, int& out) const;
    bool get_float(const char* key, float& out) const;
    // A new record, owned by the caller, with this one's fixed fields and pairs; later changes of either do not
    // reach the other.
    DungeonProp* clone() const;
    // Empties the pairs and keeps their capacity; type, name, tile and count stay.
    void clear();
    // Empties the pairs and gives their storage back.
    void free_lists();
    // Room for `count` more pairs. A record with no room yet takes lists that records deleted before left (their
    // room kept for this), where the heap's allocator would spend more on them than a load spends on the rest of
    // the record.
    void reserve_pairs(std::size_t count);

    // Appends the item list (containers and shopkeepers keep their goods this way); an empty list adds nothing.
    // The items are only read.
    void write_items(const std::vector<Item*>& items);
    // Replaces out with new items (owned by the caller) built through Database::create_item_of_kind from the list
    // write_items stored; whatever out held before is forgotten, not deleted. Entries that are damaged or name no
    // known item are skipped, and counts larger than the record can hold are cut to it (logged).
    void read_items(std::vector<Item*>& out) const;

    std::vector<std::string> keys;
    // values[i] belongs to keys[i]; both lists always have the same length.
    std::vector<std::string> values;
    ObjectType type;
    // Carried along by clone; nothing here reads it.
    std::int32_t count = 1;
    std::string name;
    Orvane::Vector2<int> tile = Orvane::Vector2<int>(0, 0);
};
} // namespace Murkhollow
