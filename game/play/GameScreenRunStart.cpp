/*
 * Equips a new hero from a table of class kits, rebuilds a loaded run from the profile's pending
 * record, and opens or closes the tutorial. A new hero's skill and items come from the kit found
 * by class, and health and mana are filled after each of those two steps. A loaded run gets its
 * inventory back first, then the selections that refer to it, then the equipment and finally the
 * effects display, with the sound muted meanwhile. Items that cannot be placed are released here,
 * since nobody else holds them. The tutorial is held by the screen, the overlay pointer and the
 * interface scene at once, so its release undoes all three.
 */
#include "engine/core/LogManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/StringUtils.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/Main_Bar.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/MiniMap.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Inventory.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/screens/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// The start of a run: a new hero's skill and kit, a loaded game's inventory, equipment and interface put back,
// and the first-run tutorial.
//
// Settled here: the kit is crafted with CraftRange {false, 1, 2} (no random bonuses, levels 1 and 2) for every
// class; the quality of each piece is then set from the kit's table, so only the generated name and price vary.

namespace Murkhollow
{
namespace
{
constexpr CraftRange KIT_CRAFTING{false, 1, 2};
constexpr float TUTORIAL_DEPTH = 0.16f;
// The array sizes fit the fullest kit, the Wizard's, with four pieces and six consumables. Shorter
// lists leave entries with a null name, which the loops over pieces and consumables skip.
constexpr int KIT_PIECES = 4;
constexpr int KIT_CONSUMABLES = 6;
constexpr int EASY_EXTRAS = 2;

struct KitPiece
{
    const char* name = nullptr;
    // Written to the piece's power after crafting.
    float quality = 1.0f;
    int slot = EquipmentSlot_Weapon;
};

struct KitConsumable
{
    const char* name = nullptr;
    int type = ItemType_Eat;
};

// One row of the kit table, found by hero_class. A class without a row gets neither a skill nor
// items.
struct StartingKit
{
    int hero_class;
    const char* skill;
    KitPiece equipment[KIT_PIECES];
    KitConsumable consumables[KIT_CONSUMABLES];
    KitConsumable easy_extras[EASY_EXTRAS];
};

constexpr KitConsumable HP_TUBE{"hp_tube", ItemType_Drink};
constexpr KitConsumable MANA_TUBE{"mana_tube", ItemType_Drink};
constexpr KitConsumable MAGIC_TUBE{"magic_tube", ItemType_Drink};
constexpr KitConsumable CHICKEN_LEG{"chicken_leg", ItemType_Eat};
constexpr KitConsumable MILK{"milk", ItemType_Drink};
constexpr KitConsumable FISH{"fish", ItemType_Eat};

const StartingKit KITS[] = {
    {HeroClass_Warrior,
     "sword_apprentice",
     {{"sword_1", 1.0f, EquipmentSlot_Weapon},
      {"chest_armor_1", 1.5f, EquipmentSlot_BodyArmor},
      {"pants_1", 1.6f, EquipmentSlot_Pants}},
     {HP_TUBE, HP_TUBE, CHICKEN_LEG, CHICKEN_LEG},
     {HP_TUBE, CHICKEN_LEG}},
    {HeroClass_Wizard,
     "wizard_apprentice",
     {{"staff_1", 1.0f, EquipmentSlot_Weapon},
      {"chest_armor_18", 1.5f, EquipmentSlot_BodyArmor},
      {"pants_10", 1.6f, EquipmentSlot_Pants},
      {"helmet_9", 1.6f, EquipmentSlot_Head}},
     {CHICKEN_LEG, MANA_TUBE, MANA_TUBE, HP_TUBE, HP_TUBE, MAGIC_TUBE},
     {HP_TUBE, CHICKEN_LEG}},
    {HeroClass_Assassin,
     "assassin_apprentice",
     {{"bow_1", 1.0f, EquipmentSlot_Weapon},
      {"chest_armor_11", 1.5f, EquipmentSlot_BodyArmor},
      {"pants_4", 1.6f, EquipmentSlot_Pants}},
     {HP_TUBE, HP_TUBE, MILK, FISH, FISH},
     {HP_TUBE, MILK}},
    {HeroClass_Shaman,
     "shaman_apprentice",
     {{"staff_2", 1.0f, EquipmentSlot_Weapon},
      {"chest_armor_12", 1.5f, EquipmentSlot_BodyArmor},
      {"pants_3", 1.6f, EquipmentSlot_Pants}},
     {HP_TUBE, HP_TUBE, MANA_TUBE, MANA_TUBE, CHICKEN_LEG},
     {HP_TUBE, CHICKEN_LEG}},
    {HeroClass_Tombstepper,
     "tombstepper_apprentice",
     {{"sword_2", 1.0f, EquipmentSlot_Weapon},
      {"chest_armor_2", 1.5f, EquipmentSlot_BodyArmor},
      {"pants_2", 1.6f, EquipmentSlot_Pants}},
     {HP_TUBE, HP_TUBE, CHICKEN_LEG, CHICKEN_LEG},
     {HP_TUBE, CHICKEN_LEG}},
};

// Returns a pointer into the static table, which the caller must not delete, or null for a class
// without a kit.
const StartingKit* kit_of(int hero_class)
{
    const auto found = std::find_if(std::begin(KITS), std::end(KITS),
                                    [hero_class](const StartingKit& kit) { return kit.hero_class == hero_class; });
    return found != std::end(KITS) ? &*found : nullptr;
}

// The armour type a slot takes; -1 for the weapon slot.
int armor_type_of_slot(int slot)
{
    switch (slot)
    {
    case EquipmentSlot_Head:
        return ArmorType_Head;
    case EquipmentSlot_Shield:
        return ArmorType_Shield;
    case EquipmentSlot_Boots:
        return ArmorType_Boots;
    case EquipmentSlot_BodyArmor:
        return ArmorType_BodyArmor;
    case EquipmentSlot_Pants:
        return ArmorType_Pants;
    case EquipmentSlot_Ring:
        return ArmorType_Ring;
    default:
        return -1;
    }
}

// Puts the piece on; what the slot held goes. A piece that cannot be worn there is released.
void wear(Hero& hero, Equipment_Item* piece, int slot, bool check_armor_type)
{
    // The weapon slot is left out because armor_type_of_slot has no armour type for it. For the
    // other slots the piece must be armour of exactly the slot's type: pants meant for the head
    // slot are released here, before anything worn is displaced.
    if (check_armor_type && slot != EquipmentSlot_Weapon)
    {
        const auto* armor = dynamic_cast<const Armor*>(piece);
        if (armor == nullptr || armor->armor_type != armor_type_of_slot(slot))
        {
            piece->release();
            return;
        }
    }
    // equip hands back the piece that was in the slot, and it is released here because nothing
    // else takes it over.
    if (Equipment_Item* previous = hero.equipment->equip(slot, piece, true))
        previous->release();
    // The slot is read back to learn whether the piece really went in; a refused piece has no
    // owner and is released after its name has been logged.
    if (hero.equipment->get_slot(slot) != piece)
    {
        Orvane::log_message(Orvane::LogLevel_Warning, Orvane::format_string("The starting %s does not fit slot %i",
                                                                            piece->get_name().c_str(), slot));
        piece->release();
    }
}

// Into the inventory grid; an item that does not fit is released.
void carry(Item* item)
{
    // The crafter may return null, so callers can pass its result on unchecked.
    if (item == nullptr)
        return;
    if (Inventory::current() == nullptr || !Inventory::current()->add(item, false))
        item->release();
}

// Called after skills or equipment are given, because the maxima are read at that moment and a
// bonus gained later would leave the hero below full.
void fill_up(Hero& hero)
{
    hero.current_hp = hero.max_hp();
    hero.current_mana = hero.max_mana();
}
} // namespace

// Teaches the class's first skill. Without a kit, a database or the skill itself the hero learns
// nothing but still starts with full health and mana.
void GameScreen::give_starting_skill(Hero* new_hero)
{
    if (new_hero == nullptr)
        return;
    const StartingKit* kit = kit_of(new_hero->hero_class);
    if (kit != nullptr && Database::instance != nullptr)
    {
        if (Skill* skill = Database::instance->find_skill(kit->skill))
            new_hero->learn_skill(skill);
        else
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("The starting skill %s is not in the database", kit->skill));
    }
    fill_up(*new_hero);
}

// Crafts and puts on the kit's equipment, then fills the inventory with its consumables. If the
// kit, database, crafter or equipment is missing, no items are given, but the windows are still
// refreshed and the hero filled up.
void GameScreen::give_starting_items(Hero* new_hero)
{
    if (new_hero == nullptr)
        return;
    const StartingKit* kit = kit_of(new_hero->hero_class);
    Database* database = Database::instance;
    AssetsCrafter* crafter = AssetsCrafter::instance;
    if (kit != nullptr && database != nullptr && crafter != nullptr && new_hero->equipment != nullptr)
    {
        for (const KitPiece& entry : kit->equipment)
        {
            if (entry.name == nullptr)
                continue;
            Item* made = database->create_equipment(entry.name);
            // create_equipment returns a plain Item. If it is not a piece of equipment it is
            // released through that first pointer, as the cast one is null.
            auto* piece = dynamic_cast<Equipment_Item*>(made);
            if (piece == nullptr)
            {
                if (made != nullptr)
                    made->release();
                continue;
            }
            crafter->randomize_equipment(piece, KIT_CRAFTING);
            // Has to follow randomize_equipment, so that the table's value is the one that stays.
            piece->power = entry.quality;
            wear(*new_hero, piece, entry.slot, new_hero->hero_class == HeroClass_Warrior);
        }
        for (const KitConsumable& entry : kit->consumables)
        {
            if (entry.name != nullptr)
                carry(crafter->create_item(entry.type, entry.name, CraftRange{}));
        }
        const Profile* profile = Profile::instance;
        if (profile != nullptr && profile->difficulty == Difficulty_Easy)
        {
            // Unlike the loop above, this one has no test for a null name: each kit must fill both
            // easy extras, as all five do now.
            for (const KitConsumable& entry : kit->easy_extras)
                carry(crafter->create_item(entry.type, entry.name, CraftRange{}));
        }
    }
    // The slots are refreshed and the listeners told once, after the whole kit is on, rather than
    // for each piece.
    if (Menu_Inventory::instance != nullptr)
        Menu_Inventory::instance->refresh_equipment_slots();
    if (new_hero->equipment != nullptr)
        new_hero->equipment->notify_listeners();
    fill_up(*new_hero);
}

// Puts a loaded run back from the profile's pending record. The order matters: the inventory is
// filled before the selected item is looked up in it, and the equipment is on before the effects
// pool and the inventory window read the hero. A record that cannot be rebuilt is skipped, and the
// rest still loads.
void GameScreen::restore_loaded_game()
{
    Profile* profile = Profile::instance;
    if (profile == nullptr)
        return;
    GameSound* sound = GameSound::instance;
    // Muted while items and windows are put back. The sound returns only at the end of the method,
    // so an early return added in between would leave the game silent.
    if (sound != nullptr)
        sound->muted = true;
    const PendingRestore& saved = profile->pending_restore;
    Menu_Inventory* inventory_window = Menu_Inventory::instance;
    Inventory* inventory = Inventory::current();

    play_time_ms = profile->play_time;
    // toggle_menu would close a window that is already open, hence the visibility test.
    if (saved.inventory_open && inventory_window != nullptr && !inventory_window->is_visible())
        toggle_menu(inventory_window);
    if (MiniMap* minimap = MiniMap::instance)
    {
        // A damaged zoom keeps the map's own.
        const float zoom = std::isfinite(saved.minimap_zoom)
                               ? std::clamp(saved.minimap_zoom, minimap->min_zoom, minimap->max_zoom)
                               : minimap->zoom;
        // The map is marked for redrawing only when the zoom really changes. The finite test above
        // matters because std::clamp hands a NaN back unchanged.
        if (zoom != minimap->zoom)
        {
            minimap->zoom = zoom;
            minimap->up_to_date = false;
        }
    }
    Main_Bar* bar = Main_Bar::instance;
    if (bar != nullptr && bar->ability_menu != nullptr)
        bar->ability_menu->set_compact_rows(saved.compact_rows);

    AssetsCrafter* crafter = AssetsCrafter::instance;
    for (const ItemProp& record : saved.inventory)
    {
        Item* item = crafter != nullptr ? crafter->create_item(record.item_type, record.name, CraftRange{}) : nullptr;
        if (item == nullptr)
            continue;
        // For a name it does not know the database makes a blank custom item: the saved item no longer exists.
        if (item->type == ItemType_Custom && record.item_type != ItemType_Custom)
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("The saved item %s no longer exists", record.name.c_str()));
            item->release();
            continue;
        }
        // A created item already counts as one, so a saved count of 5 adds 4; a count of 1, 0 or
        // less adds nothing.
        if (record.count > 1)
            item->add_to_stack(record.count - 1);
        // The saved cell is tried first and any free place second, so an item whose old cell is
        // taken is still kept.
        const bool placed = inventory != nullptr &&
                            (inventory->place_at(item, record.slot.x, record.slot.y) || inventory->add(item, false));
        if (!placed)
        {
            Orvane::log_message(Orvane::LogLevel_Warning,
                                Orvane::format_string("No inventory cell for the saved %s", record.name.c_str()));
            item->release();
            continue;
        }
        item->update_from_prop(record);
    }

    // The choice was saved by name and is looked up among the hero's own learned abilities. If the
    // name is no longer there, the bar keeps what it shows.
    if (bar != nullptr && hero != nullptr && !saved.selected_ability.empty())
    {
        for (const CharStats::LearnedAbility& learned : hero->abilities)
        {
            if (learned.ability != nullptr && learned.ability->get_name() == saved.selected_ability)
            {
                bar->select_ability(learned.ability);
                break;
            }
        }
    }
    // Has to come after the inventory loop, because find can only return items already placed.
    if (bar != nullptr && inventory != nullptr && !saved.selected_item.empty())
    {
        if (Item* item = inventory->find(saved.selected_item))
            bar->restore_item(item);
    }

    Database* database = Database::instance;
    for (size_t i = 0; i < saved.equipment.size(); ++i)
    {
        const ItemProp& record = saved.equipment[i];
        Item* made = database != nullptr ? database->create_equipment(record.name) : nullptr;
        if (made == nullptr)
            continue;
        made->update_from_prop(record);
        auto* piece = dynamic_cast<Equipment_Item*>(made);
        // For equipment the record's x holds the slot number, while for inventory items x and y
        // together are the grid cell.
        const int slot = record.slot.x;
        if (piece == nullptr || hero == nullptr || hero->equipment == nullptr || !Equipment::fits_slot(slot, piece))
        {
            Orvane::log_message(
                Orvane::LogLevel_Error,
                Orvane::format_string("Wrong Equipment %s for slot %i", record.name.c_str(), static_cast<int>(i)));
            // Released through the Item pointer, since piece is null when the record turned out
            // not to be equipment.
            made->release();
            continue;
        }
        // The saved stats hold the piece's effects already: it goes in without applying them again.
        if (Equipment_Item* previous = hero->equipment->equip(slot, piece, false))
            previous->release();
        if (hero->equipment->get_slot(slot) != piece)
            piece->release();
        hero->equipment->notify_listeners();
    }

    // Done after the equipment loop, so the pool is given the hero as finally restored.
    if (ActiveEffectsPool::instance != nullptr && hero != nullptr)
        ActiveEffectsPool::instance->add_effects_of(hero);
    if (inventory_window != nullptr)
        inventory_window->refresh_equipment_slots();
    if (sound != nullptr)
        sound->muted = false;
}

// Starts the tutorial as a cutscene over the game: the menus are closed first, and the new object
// is then entered as tutorial, as overlay and in the interface scene, with this screen listening
// to it.
void GameScreen::start_tutorial()
{
    close_menus();
    set_state(GameScreen_Cutscene);
    // An earlier tutorial must go before the pointer is overwritten, or it would stay in the scene
    // with nobody left to release it. With none under way the call does nothing.
    release_tutorial();
    tutorial = new Tutorial(back_buffer_size(), TUTORIAL_DEPTH);
    tutorial->add_listener(this);
    overlay = tutorial;
    if (gui_scene != nullptr)
        gui_scene->add_object(tutorial);
}

// Takes the tutorial out of every place start_tutorial put it, and may be called when there is
// none. The member is cleared before the release, so code reached from the release finds no
// tutorial instead of a dying one.
void GameScreen::release_tutorial()
{
    if (tutorial == nullptr)
        return;
    Cutscene* owned = tutorial;
    tutorial = nullptr;
    // Cleared only if it still points at the tutorial; another overlay set in the meantime is left
    // alone.
    if (overlay == owned)
        overlay = nullptr;
    owned->remove_listener(this);
    if (gui_scene != nullptr)
        gui_scene->remove_object(owned);
    owned->release();
}
} // namespace Murkhollow
