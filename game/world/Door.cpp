/*
 * Holds the state of a door and carries it to and from a saved record. After construction set_open
 * is where open, walkable and the picture change, and they change together; loading goes through
 * it as well, forced and silent. fill_prop and update_from_prop mirror each other: both call the
 * base class first, then handle the door's own pairs, with lists stored as a count followed by
 * numbered entries. Items put into the door are owned by it from loading until its destructor
 * releases them.
 */
#include "game/world/Door.h"

#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/rules/Item.h"
#include "game/rules/RunEvents.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* SOUND_OPEN = "ingame_door_open";
constexpr const char* SOUND_CLOSE = "ingame_door_close";
constexpr const char* SOUND_UNLOCK = "ingame_door_unlock";

const Orvane::Color HIGHLIGHT(238, 218, 109);
const Orvane::Color PLAIN(255, 255, 255);

// A count read from a saved record, bounded by the pairs the record holds: every entry it announces is a pair of
// its own, so a damaged or hostile count cannot make the reader loop for billions of rounds.
int bounded_count(const DungeonProp& prop, const char* key)
{
    int count = 0;
    // A missing, zero or negative count reads as an empty list. A count of 1000000 in a record of
    // 12 pairs comes back as 12.
    if (!prop.get_int(key, count) || count <= 0)
        return 0;
    const int pairs = static_cast<int>(prop.keys.size());
    if (count > pairs)
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Door %s claims %i entries for %s but holds only %i pairs",
                                                  prop.name.c_str(), count, key, pairs));
        return pairs;
    }
    return count;
}
} // namespace

Door::Door(const std::string& sheet_name, const std::string& closed_image, const std::string& open_image,
           float door_depth)
    : GameObject(Object_Door), door_img(closed_image), door_open(open_image), sheet(sheet_name)
{
    name = NAME;
    label = NAME;
    // Matches open, which starts as false; the closed picture set below completes the same state.
    walkable = false;
    depth = door_depth;
    set_sprite(sheet, door_img);
}

Door::~Door()
{
    for (auto& inserted : inserted_keys)
    {
        // Items are given up through release rather than delete. The pair may hold a null item,
        // which fill_prop likewise allows for.
        if (inserted.second != nullptr)
            inserted.second->release();
    }
    inserted_keys.clear();
}

bool Door::set_open(bool value, bool force, bool play_sound)
{
    // A refusal needs all four: a close, no force, a floor to ask and a tile that is not walkable.
    // Without a floor the close goes ahead. The test comes before any change, so a refused door
    // keeps its picture and state.
    if (!value && !force && Floor::instance != nullptr && !Floor::instance->is_walkable(tile.x, tile.y, nullptr))
    {
        if (RunEvents::get().keeps_log())
        {
            const std::string sentence = Database::instance ? Database::instance->random_sentence(LOG_BLOCKED) : "";
            RunEvents::get().add_log_line(sentence, Orvane::Color(255, 255, 255, 255));
        }
        return true;
    }
    // The lock is neither tested nor changed here, so the caller has to deal with it before
    // opening a locked door.
    open = value;
    walkable = value;
    set_sprite(sheet, open ? door_open : door_img);
    if (play_sound)
        GameSound::play(open ? SOUND_OPEN : SOUND_CLOSE);
    return false;
}

void Door::highlight_on()
{
    // Only red, green and blue are replaced; the present alpha is kept, so a door that is partly
    // transparent stays so.
    color = Orvane::Color(HIGHLIGHT.r, HIGHLIGHT.g, HIGHLIGHT.b, color.a);
}

void Door::highlight_off()
{
    color = Orvane::Color(PLAIN.r, PLAIN.g, PLAIN.b, color.a);
}

void Door::fill_prop(DungeonProp& out)
{
    using Orvane::format_string;
    GameObject::fill_prop(out);
    out.add(DoorPropKeys::DOOR_IMG, door_img.c_str());
    out.add(DoorPropKeys::DOOR_OPEN, door_open.c_str());
    out.add(DoorPropKeys::OPEN, open ? "1" : "0");
    out.add(DoorPropKeys::LOCKED, locked ? "1" : "0");
    // The flag follows the presence of the list, not its length: a puzzle with no names is saved
    // as "1" with a count of 0 and loads as an empty list, not as a plain door.
    out.add(DoorPropKeys::PUZZLE, key_names ? "1" : "0");
    if (key_names)
    {
        out.add(DoorPropKeys::PUZZLE_COUNT, format_string("%i", static_cast<int>(key_names->size())).c_str());
        // Two needed names become key0 and key1, under a count of 2.
        for (size_t i = 0; i < key_names->size(); ++i)
            out.add(format_string(DoorPropKeys::KEY, static_cast<int>(i)).c_str(), (*key_names)[i].c_str());
    }
    out.add(DoorPropKeys::KEY_ITEM_COUNT, format_string("%i", static_cast<int>(inserted_keys.size())).c_str());
    for (size_t i = 0; i < inserted_keys.size(); ++i)
    {
        // An item named Lever that satisfied name 1 is written as "Lever:1". A null item leaves
        // the part before the colon empty.
        const std::string item_name = inserted_keys[i].second ? inserted_keys[i].second->get_name() : "";
        out.add(format_string(DoorPropKeys::KEY_ITEM, static_cast<int>(i)).c_str(),
                format_string("%s:%i", item_name.c_str(), inserted_keys[i].first).c_str());
    }
}

void Door::update_from_prop(const DungeonProp& prop)
{
    using Orvane::format_string;
    GameObject::update_from_prop(prop);
    // Both picture names must be read before the open state, because set_open picks its sprite
    // from them.
    prop.get_string(DoorPropKeys::DOOR_IMG, door_img);
    prop.get_string(DoorPropKeys::DOOR_OPEN, door_open);

    int value = 0;
    if (prop.get_int(DoorPropKeys::OPEN, value))
        set_open(value == 1, true, false);
    if (prop.get_int(DoorPropKeys::LOCKED, value))
        locked = value != 0;

    if (prop.get_int(DoorPropKeys::PUZZLE, value) && value == 1)
    {
        if (!key_names)
            key_names = std::make_unique<std::vector<std::string>>();
        // An existing list is emptied first, so loading replaces the needed names instead of
        // adding to them.
        key_names->clear();
        const int count = bounded_count(prop, DoorPropKeys::PUZZLE_COUNT);
        std::string key_name;
        for (int i = 0; i < count; ++i)
        {
            if (prop.get_string(format_string(DoorPropKeys::KEY, i).c_str(), key_name))
                key_names->push_back(key_name);
        }
    }

    const int item_count = bounded_count(prop, DoorPropKeys::KEY_ITEM_COUNT);
    Orvane::StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(':');
    std::string entry;
    for (int i = 0; i < item_count; ++i)
    {
        if (!prop.get_string(format_string(DoorPropKeys::KEY_ITEM, i).c_str(), entry))
            continue;
        // An entry has to split into exactly two parts, as "Lever:1" does into name and index;
        // others are skipped.
        if (tokenizer.tokenize(entry, 0) != 2)
            continue;
        Item* item = Database::instance ? Database::instance->create_item(tokenizer.token_or_empty(0)) : nullptr;
        // With no database, or no item from it, the entry is dropped, so loading stores no null
        // items.
        if (item == nullptr)
            continue;
        inserted_keys.emplace_back(string_to_int(tokenizer.token_or_empty(1)), item);
    }
}

void play_door_unlock_sound()
{
    GameSound::play(SOUND_UNLOCK);
}
} // namespace Murkhollow
