#pragma once
#include "game/world/GameObject.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Murkhollow
{
class Item;

// Keys a door adds to its record after the GameObject part. The generator writes the locked and puzzle keys of
// hidden-room doors with the same names.
namespace DoorPropKeys
{
constexpr const char* DOOR_IMG = "door_img";
constexpr const char* DOOR_OPEN = "door_open";
constexpr const char* OPEN = "open";
constexpr const char* LOCKED = "locked";
constexpr const char* PUZZLE = "puzzle";
constexpr const char* PUZZLE_COUNT = "puzzle_count";
constexpr const char* KEY = "key%i"; // name of needed key i
constexpr const char* KEY_ITEM_COUNT = "key_item_count";
constexpr const char* KEY_ITEM = "keyitem%i"; // "item name:key index"
} // namespace DoorPropKeys

// The object on every door cell of a floor: closed or open, maybe locked, and a locked door may be a puzzle that
// wants a list of key items. Only an open door lets creatures through, and a door refuses to close on something
// standing in the doorway. The door owns the key items put into it and its list of key names.
class Door : public GameObject
{
public:
    static constexpr const char* NAME = "Door";
    static constexpr const char* LOG_BLOCKED = "LOG_DOOR_BLOCKED";

    Door(const std::string& sheet, const std::string& closed_image, const std::string& open_image, float depth);
    ~Door() override;
    Door(const Door&) = delete;
    Door& operator=(const Door&) = delete;

    // Returns true when refused: a close without force while the doorway is not free logs a "door blocked"
    // sentence to the adventure log and changes nothing. Opening is never refused.
    virtual bool set_open(bool value, bool force, bool play_sound);
    virtual void highlight_on();
    virtual void highlight_off();

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    // (index in key_names of the name the item satisfied, the item); the items are owned.
    std::vector<std::pair<int, Item*>> inserted_keys;
    bool open = false;
    std::string door_img;
    std::string door_open;
    std::string sheet;
    bool locked = false;
    // The key item names a puzzle door needs, in order; null when the door is no puzzle.
    std::unique_ptr<std::vector<std::string>> key_names;
};

// The unlock sound of a locked door, played by whoever unlocks it.
void play_door_unlock_sound();
} // namespace Murkhollow
