/*
 * Turns plain items from the database into random loot and makes up names for items and people.
 * create_item fetches the item and passes equipment to randomize_equipment, which takes the weapon
 * or the armour path; both set the name, then the quality, then the bonuses, and the price last
 * because it is computed from the two before it. Equipment names are drawn as untranslated list
 * words and meet the dictionary when they are composed, while custom labels and people's names are
 * joined straight from their lists. The order of the random draws is part of the result, so moving
 * or adding one changes what a seed crafts from there on.
 */
#include "game/data/AssetsCrafter.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/rules/Armor.h"
#include "game/rules/Item_Custom.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace Murkhollow
{
AssetsCrafter* AssetsCrafter::instance = nullptr;

namespace
{
constexpr int ITEM_KIND_EQUIPMENT_ALT = 1; // the factories take 1 like ItemType_Equipment
constexpr float PRICE_PER_QUALITY = 350.0f;
constexpr float CONSEQUENCE_PRICE_MIN = 5.0f;
constexpr float CONSEQUENCE_PRICE_MAX = 10.0f;
// Bounds the search for a fitting stat, which would never end on an item that already has a
// consequence on every stat it may carry.
constexpr int BONUS_STAT_DRAWS = 50;
constexpr float BONUS_CHANCE = 0.9f; // the rest are maluses
constexpr float MACE_QUALITY_OFFSET = 0.5f;
constexpr float MACE_CRITICAL_FACTOR = 2.0f;

// An empty entry leaves its part out of the name. Each other word also forms a dictionary key, so
// respelling one here detaches it from its translations.
constexpr std::array<const char*, 13> WEAPON_LIST_A = {"",     "might", "shiny",  "broken", "cracked", "small",  "the",
                                                       "wood", "metal", "mighty", "weak",   "strong",  "damaged"};
constexpr std::array<const char*, 10> WEAPON_LIST_B = {"slayer", "masher", "berd", "shaker", "light",
                                                       "master", "beamer", "",     "tosser", "sigil"};
constexpr std::array<const char*, 11> WEAPON_LIST_C = {"curse", "spear",  "drill", "whirl", "dark", "piercer",
                                                       "venom", "seeker", "ruler", "neer",  ""};
constexpr std::array<const char*, 13> ARMOR_LIST_A = {"",        "protective", "enchanted", "light", "heavy",
                                                      "cracked", "the",        "fabric",    "metal", "mighty",
                                                      "weak",    "strong",     "damaged"};

// The three parts are joined without blanks: "ran", "ladur" and "us" make "Ranladurus". The first
// and last lists have an empty entry but the middle one has none, so a name never comes out empty.
constexpr std::array<const char*, 7> CHAMPION_LIST_1 = {"", "ran", "ten", "xan", "ben", "natr", "nov"};
constexpr std::array<const char*, 20> CHAMPION_LIST_2 = {"ladur", "aes",   "anim", "apoll", "lemac", "duc", "equis",
                                                         "tr",    "guius", "hann", "ei",    "ra",    "hum", "iace",
                                                         "le",    "inept", "iuv",  "re",    "cul",   "bis"};
constexpr std::array<const char*, 16> CHAMPION_LIST_3 = {"",   "us",   "mi",   "mo",  "ith",  "ath",  "um", "ator",
                                                         "or", "oxia", "imas", "ois", "atur", "urex", "o",  "y"};
constexpr std::array<const char*, 7> SHOPKEEPER_LIST_1 = {"", "bel", "nar", "xan", "bell", "natr", "ev"};
constexpr std::array<const char*, 20> SHOPKEEPER_LIST_2 = {"adur", "aes",   "anim", "apoll", "imac",  "educ", "equis",
                                                           "extr", "guius", "hann", "equi",  "amora", "hum",  "iace",
                                                           "ille", "inept", "iuv",  "obe",   "ocul",  "orbis"};
constexpr std::array<const char*, 16> SHOPKEEPER_LIST_3 = {"",   "us",   "ix",   "ox",  "ith",  "ath",  "um", "ator",
                                                           "or", "axia", "imus", "ais", "itur", "orex", "o",  "y"};

constexpr std::array<const char*, 12> CUSTOM_LIST_1 = {"acidic", "bar",      "chaotic", "cube",  "elven",   "monstrous",
                                                       "orb",    "spectral", "ancient", "final", "pyramid", "cowardly"};
constexpr std::array<const char*, 17> CUSTOM_LIST_2 = {
    "caretaker", "of the", "glorified", "sphere",  "archmagis", "barbarian", "insect", "priests", "titan",
    "keen",      "frost",  "royal",     "eternal", "Joiner",    "Red",       "wolf",   "chant "};
constexpr std::array<const char*, 19> CUSTOM_LIST_3 = {
    "fact",     "alteration", "giant",    "alertness",      "traveller", "blocking", "snake",
    "Rune",     "cone",       "chains",   "transformation", "dust",      "anger",    "kindness",
    "haunters", "calling",    "charisma", "deflection",     "air"};
constexpr std::array<const char*, 7> CUSTOM_COLOURS = {"green", "white",       "blue", "yellow",
                                                       "black", "transparent", "red"};
constexpr std::array<const char*, 2> CUSTOM_WEIGHTS = {"heavy", "light"};
constexpr std::array<const char*, 5> CUSTOM_SHAPES = {"irregular", "square", "round", "perfect", "triangular"};

// random_int can return both of its bounds, hence N - 1. The list must have at least one entry.
template <std::size_t N>
const char* random_entry(const std::array<const char*, N>& list)
{
    return list[static_cast<std::size_t>(Orvane::random_int(0, static_cast<int>(N) - 1))];
}

// Meant for the untranslated ASCII words; translated names go through upper_first_letter. The cast
// is needed because std::toupper is undefined for the negative values a plain char can hold.
std::string upper_first(std::string text)
{
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// These two are dictionary keys, not patterns. The patterns used when the dictionary has no such
// line are passed in by the compose functions.
constexpr const char* WEAPON_NAME_TEMPLATE = "CRAFTED_WEAPON_NAME";
constexpr const char* ARMOR_NAME_TEMPLATE = "CRAFTED_ARMOR_NAME";

// "CRAFTED_WEAPON_A_MIGHT" for the word "might" of weapon list A; blanks become underscores.
std::string crafted_key(const char* list, const std::string& word)
{
    std::string key = std::string("CRAFTED_") + list + "_";
    for (char c : word)
        key += c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

// The word as the player's language writes it in a crafted name; the list's own word without a dictionary line.
std::string crafted_word(const char* list, const std::string& word)
{
    // An empty word has no dictionary key, so it returns before the lookup and its place in the
    // template stays empty.
    if (word.empty())
        return word;
    std::string translation;
    if (Localization::instance != nullptr &&
        Localization::instance->find_translation(crafted_key(list, word), translation))
        return translation;
    // The fallback is shown to the player, so underscores turn into blanks here; the lookup above
    // used the word as it came.
    std::string plain = word;
    for (char& c : plain)
    {
        if (c == '_')
            c = ' ';
    }
    return plain;
}

// Upper-cases a first letter of ASCII or of the Russian alphabet (two bytes in UTF-8); other scripts have no case.
std::string upper_first_letter(std::string text)
{
    if (text.empty())
        return text;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
    {
        text[0] = static_cast<char>(std::toupper(first));
        return text;
    }
    // Only a two-byte sequence can be a Cyrillic letter; the kana and kanji of Japanese take three.
    if (text.size() < 2 || (first & 0xE0) != 0xC0)
        return text;
    const auto second = static_cast<unsigned char>(text[1]);
    // The first byte carries five bits of the code and the second six: 0xD0 0xB6 gives (0x10 << 6)
    // | 0x36 = 0x436.
    const int code = ((first & 0x1F) << 6) | (second & 0x3F);
    int upper = code;
    // The small letters from 0x430 stand 0x20 above their capitals and those from 0x450 stand 0x50
    // above theirs: 0x436 becomes 0x416, and 0x451 becomes 0x401. Any other code keeps its value
    // and the text is returned unchanged.
    if (code >= 0x430 && code <= 0x44F)
        upper = code - 0x20;
    else if (code >= 0x450 && code <= 0x45F)
        upper = code - 0x50;
    if (upper == code)
        return text;
    // The capital also takes two bytes, so it can be written in place: 0x416 becomes 0xD0 0x96.
    text[0] = static_cast<char>(0xC0 | (upper >> 6));
    text[1] = static_cast<char>(0x80 | (upper & 0x3F));
    return text;
}

// The template's "{i}" filled with the parts; an empty part leaves no blank of its own behind, and none stands at
// either end. The first letter is upper-cased.
std::string fill_name_template(const char* key, const char* fallback, const std::string* parts, int count)
{
    std::string pattern;
    // No dictionary, no line for the key and an empty line all lead to the fallback pattern, so a
    // gap in a translation can't blank out a name.
    if (Localization::instance == nullptr || !Localization::instance->find_translation(key, pattern) || pattern.empty())
        pattern = fallback;
    for (int i = 0; i < count; ++i)
    {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search goes on behind the inserted part, so a part that contains its own mark can't
        // be replaced again and again. A template may order the marks freely, repeat one or leave
        // one out.
        for (size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + parts[i].size()))
            pattern.replace(at, mark.size(), parts[i]);
    }
    // Dropping leading and doubled blanks is what makes empty parts vanish: "{0} {1} {2} {3}" with
    // only {1} and {2} filled has a blank at each end, of which the first is skipped here and the
    // last removed below.
    std::string name;
    for (char c : pattern)
    {
        if (c == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name += c;
    }
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Done last, because only the finished text shows which part the language puts first.
    return upper_first_letter(name);
}

// One decimal place, halves up.
float round_quality(float q)
{
    // For example 2.34 becomes floor(23.9) / 10 = 2.3 and 2.37 becomes floor(24.2) / 10 = 2.4.
    return std::floor(q * 10.0f + 0.5f) / 10.0f;
}

// The amount is a summand or a factor, depending on the kind. The new operation joins the list
// that bonus_allowed and set_price walk, so it blocks a further bonus on its stat and counts in
// the price.
void append_consequence(Item& item, int stat, int kind, float amount)
{
    StatusOperation* operation = new StatusOperation();
    operation->stat = stat;
    operation->kind = kind;
    operation->amount = amount;
    operation->turns = -1;
    operation->on_target = true;
    operation->affects_current = false;
    item.operations.push_back(operation);
}

} // namespace

// Halves go to the even neighbour rather than away from zero so that the many bonuses drawn from a whole-level
// range come out as often below their value as above it, instead of every half nudging items upwards; it also
// keeps a tiny malus of -0.5 from becoming a -1. Done by hand because std::nearbyint follows whatever rounding
// mode the process happens to have.
float round_bonus_amount(float value)
{
    // std::floor rounds down below zero too, so diff is never negative: -2.5 has lower -3 and diff
    // 0.5, and as -3 is odd the result is -2.
    const float lower = std::floor(value);
    const float diff = value - lower;
    float result = lower;
    if (diff > 0.5f)
        result = lower + 1.0f;
    else if (diff == 0.5f)
        result = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    return result + 0.0f; // no negative zero
}

AssetsCrafter::AssetsCrafter()
{
    // The crafter constructed last is the one reached through the pointer.
    instance = this;
}

AssetsCrafter::~AssetsCrafter()
{
    // A crafter constructed later may have taken over the pointer, which must then survive the end
    // of this one.
    if (instance == this)
        instance = nullptr;
}

Item* AssetsCrafter::create_item(int kind, const std::string& name, const CraftRange& range)
{
    // Quest items use neither the name nor the range. This path returns an item even without a
    // database, where the other kinds give null.
    if (kind == ItemType_Quest)
        return random_quest_item();
    Item* item = Database::instance != nullptr ? Database::instance->create_item_of_kind(kind, name) : nullptr;
    if (item == nullptr)
        return nullptr;
    if (kind == ITEM_KIND_EQUIPMENT_ALT || kind == ItemType_Equipment)
    {
        randomize_equipment(item, range);
    }
    else if (kind == ItemType_Custom)
    {
        // The item keeps the requested name in any case; the crafted label and description need an
        // object that really is an Item_Custom.
        if (Item_Custom* custom = dynamic_cast<Item_Custom*>(item))
            craft_custom_item_name(*custom);
        item->name = name;
    }
    return item;
}

// The class of the object decides here, not its kind field. A null item fails both casts and
// nothing happens.
void AssetsCrafter::randomize_equipment(Item* item, const CraftRange& range)
{
    if (Weapon* weapon = dynamic_cast<Weapon*>(item))
        randomize_weapon(*weapon, range);
    else if (Armor* armor = dynamic_cast<Armor*>(item))
        randomize_armor(*armor, range);
}

void AssetsCrafter::randomize_weapon(Weapon& weapon, const CraftRange& range)
{
    weapon.label = weapon_name(weapon.weapon_type);
    // With both levels at 3, quality is drawn from 2.5 to 3.0, and for a mace from 2.0 to 2.5.
    float upper = static_cast<float>(range.upper_level);
    // Half a level below keeps creature weapons of one level apart in quality; 0.1 keeps level 0 from being
    // worthless.
    float lower = std::max(0.1f, static_cast<float>(range.lower_level) - 0.5f);
    if (weapon.weapon_type == WeaponType_Mace)
    {
        // A mace pays for its doubled critical chance with half a level of quality.
        upper -= MACE_QUALITY_OFFSET;
        lower -= MACE_QUALITY_OFFSET;
        // Has to be appended before the bonuses are drawn: bonus_allowed then refuses the critical
        // chance, so a mace can't get an added bonus on top of its factor. As a positive amount it
        // also raises the price.
        append_consequence(weapon, Stat_CriticalChance, Modifier_Multiply, MACE_CRITICAL_FACTOR);
    }
    // The mace's half level would take a level-0 or level-1 mace below zero, and a negative quality takes power
    // away from its wielder's attacks and a negative price from the shop: such a mace is simply of no quality.
    weapon.power = std::max(0.0f, round_quality(Orvane::random_float(lower, upper)));
    add_random_bonuses(weapon, range);
    // Reads the finished power and consequences, so whatever changes either of them later needs
    // another call.
    set_price(weapon);
}

void AssetsCrafter::randomize_armor(Armor& armor, const CraftRange& range)
{
    armor.label = armor_name(armor.armor_type);
    // Unlike a weapon, armour takes the lower level as it is: levels 3 and 5 give a quality from
    // 3.0 to 5.0, and two equal levels leave no spread.
    armor.power = round_quality(
        Orvane::random_float(static_cast<float>(range.lower_level), static_cast<float>(range.upper_level)));
    add_random_bonuses(armor, range);
    set_price(armor);
}

void AssetsCrafter::add_random_bonuses(Equipment_Item& item, const CraftRange& range)
{
    // Returns before the first draw, so crafting without bonuses uses up no random numbers here.
    if (!range.with_bonuses)
        return;
    // These are relative weights that add up to 108, not percentages: about 83 in 100 items take
    // outcome 0, 14 take outcome 1 and 3 take outcome 2.
    static constexpr int OUTCOME_WEIGHTS[] = {90, 15, 3};
    std::vector<int> picks;
    Orvane::random_weighted_picks(picks, 1, OUTCOME_WEIGHTS, 3);
    // An empty result counts as the outcome without bonuses.
    const int outcome = picks.empty() ? 0 : picks[0];
    int count = 0;
    if (outcome == 1)
    {
        // Zero is among the results, so this outcome can still leave the item without a bonus.
        count = Orvane::random_int(0, 2);
    }
    else if (outcome == 2)
    {
        count = Orvane::random_int(1, 4);
        // Follows from the outcome and not from the bonuses added, so the item stays rare even if
        // a bonus below finds no stat.
        item.rarity = 1;
    }

    const float lower = static_cast<float>(range.lower_level);
    const float upper = static_cast<float>(range.upper_level);
    for (int b = 0; b < count; ++b)
    {
        int stat = 0;
        bool allowed = false;
        // Bonuses from earlier rounds are already in the item's list and count as taken. When 50
        // draws find no fitting stat, this bonus is given up, so the item can end with fewer than
        // count.
        for (int draw = 0; draw < BONUS_STAT_DRAWS && !allowed; ++draw)
        {
            stat = Orvane::random_int(0, STAT_COUNT - 1);
            allowed = bonus_allowed(item, stat);
        }
        if (!allowed)
            continue;
        // A malus mirrors the range below zero: levels 2 and 4 give a bonus from 2 to 4 or, one
        // time in ten, a malus from -4 to -2. The bounds change places along with their signs so
        // that the smaller one stays first.
        const float value = Orvane::random_chance(BONUS_CHANCE) ? Orvane::random_float(lower, upper)
                                                                : Orvane::random_float(-upper, -lower);
        // A value of 0.4 rounds to 0, yet the consequence is still added and its stat is taken.
        append_consequence(item, stat, Modifier_Add, round_bonus_amount(value));
    }
}

bool AssetsCrafter::bonus_allowed(const Equipment_Item& item, int stat) const
{
    // Any consequence on the stat blocks it, whatever its kind or origin, a mace's critical factor
    // included.
    for (const StatusOperation* operation : item.operations)
    {
        if (operation != nullptr && operation->stat == stat)
            return false;
    }
    const bool armor = item.kind == EquipmentKind_Armor;
    // Stays null for armour, and also for an item marked as a weapon whose class is not Weapon;
    // such an item gets no weapon bonus.
    const Weapon* weapon = item.kind == EquipmentKind_Weapon ? dynamic_cast<const Weapon*>(&item) : nullptr;
    switch (stat)
    {
    case Stat_Vitality:
    case Stat_Wisdom:
    case Stat_Agility:
    case Stat_Resistance:
    case Stat_Dexterity:
    case Stat_BlockChance:
    case Stat_DodgeChance:
    case Stat_ExtraGoldPerc:
    case Stat_ExtraRareFindingsPerc:
        return armor;
    case Stat_Hp:
    case Stat_Mana:
        return armor || weapon != nullptr;
    case Stat_MeleePower:
    case Stat_CriticalChance:
        return weapon != nullptr;
    case Stat_MagicPower:
        return armor || (weapon != nullptr && weapon->weapon_type == WeaponType_Staff);
    case Stat_Accuracy:
        return weapon != nullptr && weapon->weapon_type == WeaponType_Bow;
    // Callers draw from all numbers below STAT_COUNT and rely on this refusal, so a new stat gets
    // no random bonuses until it is listed above.
    default:
        return false;
    }
}

void AssetsCrafter::set_price(Item& item)
{
    float sum = 0.0f;
    for (const StatusOperation* operation : item.operations)
    {
        const float part = Orvane::random_float(CONSEQUENCE_PRICE_MIN, CONSEQUENCE_PRICE_MAX);
        // The sign decides whatever the kind: a mace's factor of 2 adds to the price, while an
        // amount of 0 takes away from it like a malus.
        sum += operation != nullptr && operation->amount > 0.0f ? part : -part;
    }
    // An item that is not equipment has no quality and is priced by its consequences alone.
    const Equipment_Item* equipment = dynamic_cast<const Equipment_Item*>(&item);
    const float power = equipment != nullptr ? equipment->power : 0.0f;
    // Quality 2.0 with two bonuses drawn at 6 and 8 and a malus drawn at 5 costs 700 + 9 = 709.
    // The cast drops any fraction.
    item.price.set_amount(static_cast<int>(power * PRICE_PER_QUALITY + sum));
    item.price.stale = true;
}

std::string AssetsCrafter::weapon_name(int weapon_type)
{
    // Drawn one after the other in the order of the lists, so that a seed crafts the same name.
    const char* adjective = random_entry(WEAPON_LIST_A);
    // Stored before the call because C++ doesn't fix the order in which arguments are evaluated;
    // only the last draw may stand inside the call.
    const char* epithet = random_entry(WEAPON_LIST_B);
    return compose_weapon_name(adjective, epithet, weapon_type, random_entry(WEAPON_LIST_C));
}

std::string AssetsCrafter::armor_name(int armor_type)
{
    return compose_armor_name(random_entry(ARMOR_LIST_A), armor_type);
}

std::string AssetsCrafter::compose_weapon_name(const std::string& adjective, const std::string& epithet,
                                               int weapon_type, const std::string& suffix)
{
    // The position in this array is the number in the template's braces, so reordering the parts
    // would scramble the translated templates.
    const std::string parts[] = {crafted_word("WEAPON_A", adjective), crafted_word("WEAPON_B", epithet),
                                 crafted_word("WEAPON_TYPE", weapon_type_name(weapon_type)),
                                 crafted_word("WEAPON_C", suffix)};
    return fill_name_template(WEAPON_NAME_TEMPLATE, "{0} {1} {2} {3}", parts, 4);
}

std::string AssetsCrafter::compose_armor_name(const std::string& adjective, int armor_type)
{
    const std::string parts[] = {crafted_word("ARMOR_A", adjective),
                                 crafted_word("ARMOR_TYPE", armor_type_name(armor_type))};
    return fill_name_template(ARMOR_NAME_TEMPLATE, "{0} {1}", parts, 2);
}

std::vector<std::string> AssetsCrafter::every_crafted_name()
{
    // Makes 13 * 10 * 11 = 1430 names for each weapon type and 13 for each armour type, looking up
    // the template and every non-empty word anew for each name.
    std::vector<std::string> names;
    for (int type = 0; type < WEAPON_TYPE_COUNT; ++type)
        for (const char* adjective : WEAPON_LIST_A)
            for (const char* epithet : WEAPON_LIST_B)
                for (const char* suffix : WEAPON_LIST_C)
                    names.push_back(compose_weapon_name(adjective, epithet, type, suffix));
    for (int type = 0; type < ARMOR_TYPE_COUNT; ++type)
        for (const char* adjective : ARMOR_LIST_A)
            names.push_back(compose_armor_name(adjective, type));
    return names;
}

std::vector<std::string> AssetsCrafter::crafted_name_keys()
{
    // The list names used below must match those in the compose functions; a name changed on one
    // side only would report keys that are never looked up.
    std::vector<std::string> keys = {WEAPON_NAME_TEMPLATE, ARMOR_NAME_TEMPLATE};
    // A generic lambda, because arrays of different lengths are different types.
    const auto add = [&keys](const char* list, const auto& words)
    {
        for (const char* word : words)
        {
            // crafted_word never looks up an empty word, so it needs no key.
            if (*word != '\0')
                keys.push_back(crafted_key(list, word));
        }
    };
    add("WEAPON_A", WEAPON_LIST_A);
    add("WEAPON_B", WEAPON_LIST_B);
    add("WEAPON_C", WEAPON_LIST_C);
    add("ARMOR_A", ARMOR_LIST_A);
    for (int type = 0; type < WEAPON_TYPE_COUNT; ++type)
        keys.push_back(crafted_key("WEAPON_TYPE", weapon_type_name(type)));
    for (int type = 0; type < ARMOR_TYPE_COUNT; ++type)
        keys.push_back(crafted_key("ARMOR_TYPE", armor_type_name(type)));
    return keys;
}

std::string AssetsCrafter::random_name(int kind)
{
    std::string name;
    if (kind == 1)
    {
        // One statement for each part keeps the draws in list order.
        name += random_entry(CHAMPION_LIST_1);
        name += random_entry(CHAMPION_LIST_2);
        name += random_entry(CHAMPION_LIST_3);
    }
    else if (kind == 2)
    {
        name += random_entry(SHOPKEEPER_LIST_1);
        name += random_entry(SHOPKEEPER_LIST_2);
        name += random_entry(SHOPKEEPER_LIST_3);
    }
    else
    {
        return "Unnamed";
    }
    return upper_first(name);
}

Item_Custom* AssetsCrafter::random_quest_item()
{
    Item_Custom* item = new Item_Custom();
    // Without a database, or with no quest definitions in it, the caller still receives a plain
    // item instead of null.
    if (Database::instance == nullptr)
        return item;
    const std::vector<ItemDefinition*> quests = Database::instance->quest_item_defs();
    if (quests.empty())
        return item;
    const ItemDefinition* definition =
        quests[static_cast<std::size_t>(Orvane::random_int(0, static_cast<int>(quests.size()) - 1))];
    if (definition == nullptr)
        return item;
    // Stores the text in the language of this moment, not the untranslated label of the
    // definition.
    item->label = translated(definition->label);
    item->description = translated(definition->description);
    set_definition_sprite(*item, *definition);
    return item;
}

void AssetsCrafter::craft_custom_item_name(Item_Custom& item)
{
    // Uses three draws for the label and then three for the description.
    item.label = random_custom_label();
    item.description = random_custom_description();
}

std::string AssetsCrafter::random_custom_label()
{
    // "cube", "of the" and "dust" make "Cube of the dust"; only the very first letter is raised.
    std::string label = random_entry(CUSTOM_LIST_1);
    label += ' ';
    label += random_entry(CUSTOM_LIST_2);
    label += ' ';
    label += random_entry(CUSTOM_LIST_3);
    return upper_first(label);
}

std::string AssetsCrafter::random_custom_description()
{
    // Drawn into variables first, since the operands of one long sum may be evaluated in any
    // order.
    const char* colour = random_entry(CUSTOM_COLOURS);
    const char* weight = random_entry(CUSTOM_WEIGHTS);
    const char* shape = random_entry(CUSTOM_SHAPES);
    return std::string("This object has a ") + colour + " material, it's " + weight + " with a " + shape + " shape.";
}
} // namespace Murkhollow
