/*
 * Makes new items for a container, chest or creature by weighted random draws that depend on the
 * floor, the hero's luck and the caller's settings. generate_container_loot may first add a gold
 * pile, then settles how many more items to make. For each one it draws a kind with loot_weights,
 * finds a definition name for it and has AssetsCrafter build the item within loot_craft_range. A
 * draw that gives no name or no item is repeated, up to a limit. The kind is the index into the
 * weights, so both weight rows and the switch must keep the same numbering.
 */
#include "game/data/ContainerLoot.h"

#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "game/data/Database.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/StatIndex.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/GameObject.h"
#include "game/world/ItemGold.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Murkhollow
{
namespace
{
// A weight counts against the sum of its row: gold, kind 3, comes up 76 times in 213 here but 13
// times in 147 in the chest row.
constexpr LootWeights BASE_WEIGHTS{19, 10, 10, 76, 14, 14, 8, 60, 2, 0, 0};
constexpr LootWeights CHEST_WEIGHTS{5, 33, 33, 13, 25, 25, 5, 2, 6, 0, 0};
constexpr float GOLD_PILE_CHANCE = 0.4f;
constexpr float CREATURE_SECOND_ITEM_CHANCE = 0.4f;
constexpr float CLASS_WEAPON_CHANCE = 0.45f;
constexpr int CANDIDATE_BUDGET = 1000;
// Failed attempts are drawn again; content where no kind can succeed would otherwise never let go.
constexpr int ATTEMPTS_PER_ITEM = 50;
constexpr const char* GOLD_ITEM = "gold";
constexpr const char* SKILL_BOOK = "book_skill";

Hero* current_hero()
{
    return Run::current_hero();
}

// Without a hero a stat counts as 0, so loot is still drawn, just with no luck added.
int hero_stat(const Hero* hero, int stat)
{
    return hero != nullptr ? hero->get_stat(stat) : 0;
}

// A creature's loot follows its own level, anything else the floor's.
int source_level(const GameObject* source, int floor)
{
    // An entity that is not a LiveObject falls back to the floor's level.
    if (source->get_type() == Object_Entity)
        if (const auto* creature = dynamic_cast<const LiveObject*>(source))
            return creature->level;
    return floor + 1;
}

// Picks evenly among all candidates, then lets the item's own prob decide, so rarer items are
// refused more often. A pick of another kind costs 1 of the budget and a refused one of the right
// kind costs 2, which means 500 to 1000 tries before null. The list must not be empty, and the
// result points into the definition, so the caller copies it.
const std::string* draw_candidate(const std::vector<ItemDefinition*>& candidates, int kind)
{
    int budget = CANDIDATE_BUDGET;
    while (budget > 0)
    {
        const ItemDefinition* pick =
            candidates[static_cast<size_t>(Orvane::random_int(0, static_cast<int>(candidates.size()) - 1))];
        --budget;
        if (pick->item_type != kind)
            continue;
        --budget;
        if (Orvane::random_chance(pick->prob))
            return &pick->name;
    }
    return nullptr;
}
} // namespace

// The steps run from general to special and later ones overwrite earlier ones: base row, settings,
// chest row, rich values, then luck on top.
LootWeights loot_weights(int source_type, const LootSettings* settings, int rare_findings_luck)
{
    LootWeights weights = BASE_WEIGHTS;
    if (settings != nullptr)
    {
        weights[3] = settings->gold ? BASE_WEIGHTS[3] : 0;
        if (!settings->equipment)
            weights[1] = weights[2] = 0;
    }
    // Replaces the first nine weights, including those the settings have just changed.
    if (source_type == Object_TreasureChest)
        std::copy(CHEST_WEIGHTS.begin(), CHEST_WEIGHTS.begin() + 9, weights.begin());
    if (settings != nullptr && settings->rich)
    {
        weights[2] = 90;
        weights[4] = 7;
        weights[5] = 53;
        weights[6] = 23;
        weights[7] = 0;
        weights[8] = 40;
    }
    if (rare_findings_luck > 0)
    {
        // A luck of 5 adds 5 to kinds 2, 5 and 6 but only 2 to kind 8, since the half is rounded
        // down.
        weights[2] += rare_findings_luck;
        weights[5] += rare_findings_luck;
        weights[6] += rare_findings_luck;
        weights[8] += rare_findings_luck / 2;
    }
    return weights;
}

int loot_gold_amount(int g, int luck, bool rich)
{
    // A draw can be 0 outside a floor, where floor is -1; a find is worth at least one coin before
    // luck.
    g = std::max(g, 1);
    // Luck is a stat, which content can raise without bound: the amount stops at the int range.
    const int amount =
        Orvane::saturate_to_int(static_cast<float>(luck) * static_cast<float>(g) / 100.0f + static_cast<float>(g));
    // With g 20 and luck 50 the amount is 30, or 300 when rich. The product is taken in double
    // because an int could overflow before it is limited.
    return rich ? Orvane::saturate_to_int(static_cast<double>(amount) * 10.0) : amount;
}

CraftRange loot_craft_range(int floor, bool rich)
{
    // Floor 4 gives level 5, so the range holds 6 and 5, or 8 and 7 when rich. Floor -1 is raised
    // to level 1, the same as floor 0.
    const int level = std::max(1, floor + 1);
    if (rich)
        return CraftRange{true, level + 3, level + 2};
    return CraftRange{true, level + 1, level};
}

std::vector<Item*> generate_container_loot(GameObject* source, const LootSettings* settings)
{
    std::vector<Item*> loot;
    Database* database = Database::instance;
    if (source == nullptr || database == nullptr)
        return loot;
    const int floor = Floor::current_floor_number();
    const bool creature = source->get_type() == Object_Entity;
    const bool rich = settings != nullptr && settings->rich;
    Hero* hero = current_hero();
    const int gold_luck = hero_stat(hero, Stat_ExtraGoldPerc);

    bool pile = false;
    // Only a caller that passes settings can get the pile; with null settings gold comes from the
    // draws below alone.
    if (settings != nullptr && settings->gold && Orvane::random_chance(GOLD_PILE_CHANCE))
    {
        const int level = source_level(source, floor);
        // On floor 2 without luck a chest draws from 3 to 11 + 2 * 0, that is floor + 1 up to
        // floor + 3 * 3 + 2 = 13.
        const int g = Orvane::random_int(floor + gold_luck + 1, floor + gold_luck + 3 * level + 2);
        // Content without a gold definition gives a bare item of that name, which is no pile of coins.
        Item* made = database->create_item(GOLD_ITEM);
        if (auto* gold = dynamic_cast<ItemGold*>(made))
        {
            gold->add_to_stack(loot_gold_amount(g, gold_luck, rich));
            loot.push_back(gold);
            pile = true;
        }
        else if (made != nullptr)
            made->release();
    }

    int max_count = 2;
    if (creature)
        max_count = Orvane::random_chance(CREATURE_SECOND_ITEM_CHANCE) ? 2 : 1;
    int min_count = 0;
    if (settings != nullptr)
    {
        min_count = settings->min_count;
        if (settings->max_count != -1)
            max_count = settings->max_count;
    }
    // The pile takes one of the places: with a maximum of 2 at most one more item follows it.
    const int count = Orvane::random_int(min_count, pile ? max_count - 1 : max_count);

    const LootWeights weights = loot_weights(source->get_type(), settings, hero_stat(hero, Stat_ExtraRareFindingsPerc));
    const CraftRange range = loot_craft_range(floor, rich);
    const std::vector<ItemDefinition*> candidates = database->item_defs_up_to_level(floor);
    // draw_candidate needs a non-empty list; a pile made above is still returned.
    if (candidates.empty())
        return loot;
    const std::vector<EquipmentDefinition*> class_weapons =
        hero != nullptr ? database->weapon_defs_for_class(hero->hero_class) : std::vector<EquipmentDefinition*>{};

    for (int made = 0; made < count; ++made)
    {
        bool success = false;
        // Each attempt draws the kind afresh, so a kind that cannot be made does not block the
        // others.
        for (int attempt = 0; attempt < ATTEMPTS_PER_ITEM && !success; ++attempt)
        {
            const int kind = Orvane::random_weighted_index(weights.data(), LOOT_KINDS);
            int amount = 1;
            std::string name;
            switch (kind)
            {
            case 1:
            case 2:
                // Both kinds give either a class weapon or an armor. Without class weapons the
                // armors take over, and without either the name stays empty and the attempt is
                // spent.
                if (Orvane::random_chance(CLASS_WEAPON_CHANCE) && !class_weapons.empty())
                    name = class_weapons[static_cast<size_t>(
                                             Orvane::random_int(0, static_cast<int>(class_weapons.size()) - 1))]
                               ->name;
                else if (!database->armors.empty())
                    name = database
                               ->armors[static_cast<size_t>(
                                   Orvane::random_int(0, static_cast<int>(database->armors.size()) - 1))]
                               ->name;
                break;
            case 3:
            {
                const int level = source_level(source, floor);
                const int g = Orvane::random_int(gold_luck + 2 * floor + 2, gold_luck + 3 * level + 2 * floor + 4);
                name = GOLD_ITEM;
                amount = loot_gold_amount(g, gold_luck, rich);
                break;
            }
            case 6:
            {
                char key[16];
                std::snprintf(key, sizeof key, "key_item%i", Orvane::random_int(1, 6));
                const ItemDefinition* definition = database->find_item_def(key);
                // A prob of 0 keeps a key item out of the loot even though it is defined.
                if (definition != nullptr && definition->prob != 0.0f)
                    name = key;
                break;
            }
            case 8:
                if ((settings == nullptr || settings->books) && database->find_item_def(SKILL_BOOK) != nullptr)
                    name = SKILL_BOOK;
                break;
            case 0:
            case 4:
            case 5:
            case 7:
                if (const std::string* drawn = draw_candidate(candidates, kind))
                    name = *drawn;
                break;
            default:
                break;
            }
            if (name.empty())
                continue;
            Item* item =
                AssetsCrafter::instance != nullptr ? AssetsCrafter::instance->create_item(kind, name, range) : nullptr;
            if (item == nullptr)
                continue;
            // Only the gold case sets an amount above 1.
            if (item->stackable && amount > 1)
                item->add_to_stack(amount);
            loot.push_back(item);
            success = true;
        }
        // The next item would face the same odds, so the loop ends with what has been made.
        if (!success)
            break;
    }
    return loot;
}
} // namespace Murkhollow
