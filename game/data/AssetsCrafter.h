#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class Armor;
class Equipment_Item;
class Item;
class Item_Custom;
class Weapon;

// The levels one crafting draws its quality and bonuses from. Creature weapons use {false, level, level}, loot
// {true, level + 1, level}, shop stock {true, depth + 2, depth}.
struct CraftRange
{
    bool with_bonuses = false; // random stat bonuses may be added
    std::int32_t upper_level = 0;
    std::int32_t lower_level = 0;
};

// Makes items random: the quality (power), generated name, stat bonuses and price of weapons and armour, random
// quest items, crafted custom items, and proper names for champions and shopkeepers. Holds no state; one exists
// while the game runs, reached through AssetsCrafter::instance, created by the load-content hook before the
// database and deleted at shut-down. Every draw goes through the engine's random functions, so a seeded generator
// crafts the same items again.
class AssetsCrafter
{
public:
    static AssetsCrafter* instance;

    AssetsCrafter();
    ~AssetsCrafter();
    AssetsCrafter(const AssetsCrafter&) = delete;
    AssetsCrafter& operator=(const AssetsCrafter&) = delete;

    // A new item owned by the caller, null when the database has none of that kind and name. ItemType 10 gives
    // a random quest item (the caller names it); equipment (1 or 2) is randomized within the range; a custom
    // item (99) gets a crafted label and description and keeps the name asked for.
    Item* create_item(int kind, const std::string& name, const CraftRange& range);
    // Weapons and armour; any other item is left as it is.
    void randomize_equipment(Item* item, const CraftRange& range);
    void randomize_weapon(Weapon& weapon, const CraftRange& range);
    void randomize_armor(Armor& armor, const CraftRange& range);
    // Nothing without with_bonuses; otherwise usually none, sometimes up to two, and rarely (which makes the item
    // rare) one to four, each on a stat the item has no consequence on yet.
    void add_random_bonuses(Equipment_Item& item, const CraftRange& range);
    // Whether a bonus on the stat suits the item: never twice the same stat, body stats only on armour, attack
    // stats only on weapons (magic power on staves, accuracy on bows).
    bool bonus_allowed(const Equipment_Item& item, int stat) const;
    // Quality times 350, plus 5 to 10 for each positive consequence and minus as much for each other one.
    void set_price(Item& item);

    // The words come from the name lists in the order they fix; each is shown through the dictionary (its line
    // "CRAFTED_<list>_<WORD>", the list's own word where there is none), and the dictionary's template
    // "CRAFTED_WEAPON_NAME" ("{0} {1} {2} {3}": adjective, epithet, type, suffix) or "CRAFTED_ARMOR_NAME" ("{0} {1}")
    // puts them in the language's order.
    std::string weapon_name(int weapon_type);
    std::string armor_name(int armor_type);
    // The name of the given list words (untranslated, "" for the lists' empty entries) in the player's language.
    static std::string compose_weapon_name(const std::string& adjective, const std::string& epithet, int weapon_type,
                                           const std::string& suffix);
    static std::string compose_armor_name(const std::string& adjective, int armor_type);
    // Every weapon and armour name the lists can make, in the player's language.
    static std::vector<std::string> every_crafted_name();
    // Every dictionary key a crafted weapon or armour name may use, for the content checker.
    static std::vector<std::string> crafted_name_keys();
    // Kind 1: a quest champion; kind 2: a shopkeeper; "Unnamed" for any other kind.
    std::string random_name(int kind);

    // A new custom item owned by the caller, dressed as one of the database's quest items when there are any.
    Item_Custom* random_quest_item();
    // Untranslated generated label and description.
    void craft_custom_item_name(Item_Custom& item);
    std::string random_custom_label();
    std::string random_custom_description();
};

// A bonus amount from its drawn value: the nearest integer, halves to the even one (2.5 -> 2, 3.5 -> 4,
// -0.5 -> 0).
float round_bonus_amount(float value);
} // namespace Murkhollow
