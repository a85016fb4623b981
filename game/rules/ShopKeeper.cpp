/*
 * Runs a merchant whose goods are replaced whenever a countdown of turns runs out. Both a turn and
 * an interaction can trigger the restock, which empties the stock, refills it with potions,
 * equipment and other goods for a level range derived from the floor, draws a new countdown and
 * then tells the open store. The stock holds the item pointers and releases them itself. Saving
 * and loading carry the goods, the countdown and the label, so a reloaded merchant goes on where
 * it stopped.
 */
#include "game/rules/ShopKeeper.h"

#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/ItemDefinition.h"
#include "game/rules/Armor.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/Weapon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* KEY_TURNS_TO_RESTOCK = "turns_to_restock";
constexpr const char* KEY_NAME_LABEL = "name_label";

constexpr const char* HEALING_POTIONS[3] = {"hp_tube", "hp_bottle", "hp_elixir"};
constexpr const char* MANA_POTIONS[3] = {"mana_tube", "mana_bottle", "mana_elixir"};
// Matched by index to the two name tables above, so the three arrays must keep the same order and
// length.
constexpr int POTION_WEIGHTS[3] = {90, 60, 25};

// Money is placed by its own rules, and items of probability 0 are never chosen at random.
bool sellable(const ItemDefinition* definition)
{
    return definition->item_type >= ItemType_Regular && definition->item_type <= ItemType_Key &&
           definition->item_type != ItemType_Money && definition->prob != 0.0f;
}
} // namespace

ShopKeeper::ShopKeeper()
{
    set_base_stat(Stat_Hp, 1);
    // Read back through get_stat, so the base value must be set first.
    current_hp = get_stat(Stat_Hp);
}

ShopKeeper::~ShopKeeper()
{
    // The store lets go before the goods go, and says nothing for a keeper that is gone.
    RunEvents::get().store_keeper_leaving(this);
    release_stock();
}

void ShopKeeper::interact()
{
    // Restocked first, so the store opens on the new goods.
    if (turns_to_restock <= 0)
        restock();
    RunEvents& events = RunEvents::get();
    // Opened before the empty-stock line is spoken, so that store_keeper_says can find a store
    // showing this keeper.
    events.open_store(this);
    if (!stock.empty() || Database::instance == nullptr)
        return;
    // Through the store that shows this keeper, when one does.
    const std::string line = Database::instance->random_sentence(EMPTY_LINES);
    if (!events.store_keeper_says(this, line))
        say(line);
}

void ShopKeeper::say_store_closing()
{
    say_line(CLOSING_LINES);
}

void ShopKeeper::say_line(const char* sentence_id)
{
    if (Database::instance == nullptr)
        return;
    say(Database::instance->random_sentence(sentence_id));
}

void ShopKeeper::take_turn()
{
    // A countdown of 1 reaches 0 here and restocks in the same turn; restock() then sets a new
    // one.
    turns_to_restock -= 1;
    if (turns_to_restock <= 0)
        restock();
}

void ShopKeeper::release_stock()
{
    // A store showing the goods takes each released one out of the stock, so the walk goes over a copy.
    std::vector<Item*> leaving;
    // The stock is already empty when the first item is released, so anything that looks at it
    // meanwhile finds no dying item.
    leaving.swap(stock);
    for (Item* item : leaving)
        item->release();
}

void ShopKeeper::restock()
{
    release_stock();
    const int floor_number = Floor::current_floor_number();
    // Goods run from one level above the floor to two beyond that: floor 3 gives 4 to 6. The floor
    // of 1 keeps a negative floor number from giving a level below 1. The helpers take the upper
    // level first, and swapped arguments would still compile.
    const int lower_level = std::max(floor_number + 1, 1);
    const int upper_level = lower_level + 2;
    Database* database = Database::instance;
    if (database != nullptr)
    {
        add_potions(HEALING_POTIONS, upper_level, lower_level);
        add_potions(MANA_POTIONS, upper_level, lower_level);
        const Hero* hero = Run::current_hero();
        // Weapons depend on the hero's class, so without a current hero none are added; armor and
        // the other goods still are.
        if (hero != nullptr)
            add_equipment(database->weapon_defs_for_class(hero->hero_class), true, upper_level, lower_level);
        add_equipment(database->armors, false, upper_level, lower_level);
        add_other_goods(floor_number, upper_level, lower_level);
    }
    turns_to_restock = Orvane::random_int(RESTOCK_MIN, RESTOCK_MAX);
    // A store showing this keeper shows the new goods.
    RunEvents::get().store_restocked(this);
}

void ShopKeeper::add_potions(const char* const names[3], int upper_level, int lower_level)
{
    std::vector<int> picks;
    // Between one and four picks are asked for, each an index into the names; an unknown name or a
    // failed creation just leaves the stock shorter.
    Orvane::random_weighted_picks(picks, Orvane::random_int(1, 4), POTION_WEIGHTS, 3);
    for (int pick : picks)
    {
        ItemDefinition* definition = Database::instance->find_item_def(names[pick]);
        if (definition == nullptr)
            continue;
        if (Item* made = make_item(definition, upper_level, lower_level))
            stock.push_back(made);
    }
}

void ShopKeeper::add_equipment(const std::vector<EquipmentDefinition*>& definitions, bool weapons, int upper_level,
                               int lower_level)
{
    // One fewer than the choices: a class with a single weapon is offered none.
    const int count = static_cast<int>(definitions.size());
    // With no definitions this is -1 and with one it is 0, so the loop is skipped and the draw
    // below never gets an empty range. Five definitions allow up to 3 offers, and the same one may
    // be drawn twice.
    const int offered = std::min(count - 1, Orvane::random_int(1, 3));
    for (int i = 0; i < offered; ++i)
    {
        EquipmentDefinition* definition = definitions[static_cast<size_t>(Orvane::random_int(0, count - 1))];
        Item* made = weapons ? make_weapon(definition, upper_level, lower_level)
                             : make_armor(definition, upper_level, lower_level);
        if (made != nullptr)
            stock.push_back(made);
    }
}

void ShopKeeper::add_other_goods(int floor_number, int upper_level, int lower_level)
{
    const std::vector<ItemDefinition*> candidates = Database::instance->item_defs_up_to_level(floor_number);
    const int count = static_cast<int>(candidates.size());
    // At most one fewer than the candidates: 5 give 4 goods, while 1 or 0 give none and return
    // below.
    const int wanted = std::min(Orvane::random_int(7, 10), count - 1);
    if (wanted <= 0)
        return;
    int accepted = 0;
    // Rejected draws use up this budget too, so the loop ends even when no candidate is sellable.
    const int draw_limit = DRAWS_PER_GOOD * wanted;
    for (int draws = 0; accepted < wanted && draws < draw_limit; ++draws)
    {
        ItemDefinition* definition = candidates[static_cast<size_t>(Orvane::random_int(0, count - 1))];
        if (!sellable(definition))
            continue;
        // A good that could not be made still counts, so the stock does not lean toward what can.
        ++accepted;
        if (Item* made = make_item(definition, upper_level, lower_level))
            stock.push_back(made);
    }
    if (accepted < wanted)
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Shopkeeper restock: only %i of %i goods found sellable on floor %i",
                                                  accepted, wanted, floor_number));
}

Item* ShopKeeper::make_item(ItemDefinition* definition, int upper_level, int lower_level)
{
    // The level range matters only with the crafter; without it the item comes from the database
    // by name alone, and without either the result is null, which callers skip.
    if (AssetsCrafter::instance != nullptr)
        return AssetsCrafter::instance->create_item(definition->item_type, definition->name,
                                                    CraftRange{true, upper_level, lower_level});
    return Database::instance != nullptr ? Database::instance->create_item(definition->name) : nullptr;
}

Item* ShopKeeper::make_weapon(EquipmentDefinition* definition, int upper_level, int lower_level)
{
    if (Database::instance == nullptr)
        return nullptr;
    Weapon* weapon = Database::instance->create_weapon_by_name(definition->name);
    // The weapon is made first and then altered in place; with no crafter it is sold as the
    // database made it.
    if (weapon != nullptr && AssetsCrafter::instance != nullptr)
        AssetsCrafter::instance->randomize_weapon(*weapon, CraftRange{true, upper_level, lower_level});
    return weapon;
}

Item* ShopKeeper::make_armor(EquipmentDefinition* definition, int upper_level, int lower_level)
{
    if (Database::instance == nullptr)
        return nullptr;
    Armor* armor = Database::instance->create_armor(definition);
    if (armor != nullptr && AssetsCrafter::instance != nullptr)
        AssetsCrafter::instance->randomize_armor(*armor, CraftRange{true, upper_level, lower_level});
    return armor;
}

void ShopKeeper::fill_prop(DungeonProp& out)
{
    NPC::fill_prop(out);
    out.write_items(stock);
    // Written under the same keys that update_from_prop reads, so a key changed on one side only
    // would lose the value on loading.
    out.add(KEY_TURNS_TO_RESTOCK, Orvane::format_string("%i", turns_to_restock).c_str());
    out.add(KEY_NAME_LABEL, get_label().c_str());
}

void ShopKeeper::update_from_prop(const DungeonProp& prop)
{
    NPC::update_from_prop(prop);
    std::vector<Item*> restored;
    prop.read_items(restored);
    // Added behind whatever the stock already holds, not in place of it; release_stock releases
    // them from then on.
    stock.insert(stock.end(), restored.begin(), restored.end());
    // Any countdown at or below 0 means a restock is due; a damaged one far below must not wrap when it runs down.
    int countdown = 0;
    if (prop.get_int(KEY_TURNS_TO_RESTOCK, countdown))
        turns_to_restock = std::max(countdown, 0);
    std::string text;
    if (prop.get_string(KEY_NAME_LABEL, text))
        set_label(text);
}
} // namespace Murkhollow
