#pragma once
#include "game/data/ContainerLoot.h"
#include "game/world/GameObject.h"
#include "game/world/Trap.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class Item;

// Keys a container adds to its record after the GameObject part; the item list itself is DungeonProp's.
namespace ItemContainerPropKeys
{
constexpr const char* TRAPPED = "trapped";
constexpr const char* GEN_CONTENT = "gen_content";
constexpr const char* DESTROYED = "destroyed";
constexpr const char* UNLOCKED = "unlocked";
constexpr const char* TRAP_OR_LOOT = "trap_or_loot";
constexpr const char* DELETE_ON_USE = "delete_on_use";
constexpr const char* CUSTOM_LOOT = "custom_loot";             // number of names
constexpr const char* CUSTOM_LOOT_ITEM = "custom_loot_item%i"; // item name i
constexpr const char* CUSTOM_LOOT_ITEM_PREFIX = "custom_loot_item";
} // namespace ItemContainerPropKeys

// Barrels, crates, loose floor tiles and the like: a floor object that breaks open once, spills what it holds onto
// the tiles around it, shows its broken image and may then be walked over. Attacks break the ones that require
// weapons; bumping into or stepping onto the others opens them. Its contents are drawn from the loot generator the
// first time it opens, and the trap it may hide springs then. Owns the items it holds.
class ItemContainer : public GameObject, public Trap
{
public:
    // A strong trap: most monsters it calls.
    static constexpr int STRONG_TRAP_MONSTERS = 3;
    static constexpr float STRONG_TRAP_CHANCE = 0.85f;
    // Trap loot lands on a random tile of this box around the container: columns x - 3 .. x + 3, rows y .. y + 3.
    static constexpr int TRAP_LOOT_SPREAD_X = 3;
    static constexpr int TRAP_LOOT_SPREAD_Y = 3;
    // Random tiles tried for one piece of trap loot before it is given up (released): a container in a walled nook
    // may have no free tile in reach at all.
    static constexpr int TRAP_LOOT_TRIES = 50;
    static constexpr float TRAP_LOOT_FALL_MS = 500.0f;
    static constexpr float SCATTER_MS = 250.0f;
    // Extra nearest-tile searches while the one found lies above the container's row.
    static constexpr int SCATTER_RETRIES = 10;
    static constexpr float FADE_OUT_MS = 1000.0f;
    static constexpr float EMPTY_TEXT_MS = 1000.0f;

    ItemContainer(const std::string& sheet_name, const std::string& intact, const std::string& broken,
                  bool destroyed_value);
    // Releases the items still inside.
    ~ItemContainer() override;
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    bool is_walkable() const override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;
    bool is_interactive() const override;
    virtual bool is_destroyed() const { return destroyed; }
    virtual bool is_unlocked() const { return unlocked; }
    // Breaks it open; a container already broken stays as it is.
    virtual void open();
    virtual void play_break_sound();
    // Draws the contents from the loot generator, once.
    virtual void generate_content();

    // Hands every item inside to the floor around the container; what no tile takes is released.
    void scatter_contents();

    // What the loot generator is asked for the contents, and for the loot of a disarmed trap.
    LootSettings content_loot_settings() const;
    static LootSettings trap_loot_settings();

    bool destroyed;
    bool unlocked = true;
    std::vector<Item*> items; // owned
    std::string sheet;
    std::string intact_image;
    std::string broken_img;
    std::string break_sound;
    bool gen_content = false;
    bool trap_or_loot = false; // opening springs a strong trap or yields trap loot
    bool delete_on_use = false;
    bool walkable_after = true;
    bool require_weapons = true; // only attacks break it
    std::int32_t loot_min = 0;
    std::int32_t loot_max = 2;
    std::vector<std::string> custom_loot; // item names a chest adds to what it draws

protected:
    // The trap-or-loot branch of opening: a strong trap, or loot raining down around the container.
    void spring_trap_or_loot();
    // Drops each item on a random free tile near the container, falling in from above the screen; an item that
    // finds no tile in TRAP_LOOT_TRIES draws is released. Returns how many landed.
    int drop_trap_loot(const std::vector<Item*>& loot);
};
} // namespace Murkhollow
