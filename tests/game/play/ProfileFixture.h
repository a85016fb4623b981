/*
 * Builds a complete game in memory and turns game state into text that can be compared. The
 * fixture's constructor loads the content and makes a profile, start_rich_game() fills the profile
 * and the singletons with values chosen to differ from one another, and a test then saves, loads
 * and compares. The describe functions nest: the one for a loaded game joins the texts of the
 * hero, the floors, the items, the statistics and the quests. The dungeon and the journal are
 * reached there through their shared instances, so they must be alive and hold the game in
 * question.
 */
#pragma once
// A profile over the shipped content database, with the singletons a saved game touches (dungeon, journal,
// inventory, minimap) and a save folder under a temporary XDG_DATA_HOME; and the whole state of a game as text,
// so that a saved and a loaded game can be compared field by field.
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameStatistics.h"
#include "game/data/ItemDefinition.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/MiniMap.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/QuestManager.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/world/Dungeon.h"
#include "game/world/FloorDescriptor.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"
#include "tests/game/world/GenerationFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ProfileTesting
{
inline const std::string CONTENT_ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

// A file that is missing or cannot be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> read_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Replaces a file that exists. The folder must be there already, and a failed write is not
// reported.
inline void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Keys and values are parallel lists, so there must be a value for every key. Each pair starts
// with a space and can be appended to a line as it is: key "level" with value "3" gives "
// level=3", and no keys give "".
inline std::string describe_pairs(const Murkhollow::DungeonProp& prop)
{
    std::string text;
    for (size_t i = 0; i < prop.keys.size(); ++i)
        text += " " + prop.keys[i] + "=" + prop.values[i];
    return text;
}

// One line per item in the order given, so two lists with the same items in another order differ.
inline std::string describe_items(const std::vector<Murkhollow::ItemProp>& items)
{
    std::ostringstream text;
    for (const Murkhollow::ItemProp& item : items)
        text << item.name << " type " << item.item_type << " x" << item.count << " at " << item.slot.x << ","
             << item.slot.y << " object " << item.type << describe_pairs(item) << "\n";
    return text.str();
}

// What the save writes of an item in the inventory or the equipment.
inline Murkhollow::ItemProp item_prop(Murkhollow::Item& item, int x, int y)
{
    Murkhollow::ItemProp prop;
    // Comes first, so that the common fields set below win over anything the item wrote into them.
    item.fill_prop(prop);
    prop.type = Murkhollow::Object_Item;
    prop.name = item.get_name();
    prop.tile = Orvane::Vector2<int>(0, 0);
    prop.item_type = item.type;
    prop.count = item.stack_count;
    prop.slot = Orvane::Vector2<int>(x, y);
    return prop;
}

// Turns the flat slot index into a column and a row: in a grid 10 wide, slot 34 is at 4,3. Empty
// slots leave no entry, so gaps show only in the coordinates.
inline std::vector<Murkhollow::ItemProp> inventory_props(const Murkhollow::Menu_Inventory& inventory)
{
    std::vector<Murkhollow::ItemProp> props;
    for (size_t i = 0; i < inventory.slots.size(); ++i)
    {
        if (Murkhollow::Item* item = inventory.slots[i]->item)
            props.push_back(item_prop(*item, static_cast<int>(i) % inventory.grid_size.x,
                                      static_cast<int>(i) / inventory.grid_size.x));
    }
    return props;
}

inline std::vector<Murkhollow::ItemProp> equipment_props(const Murkhollow::Hero& hero)
{
    std::vector<Murkhollow::ItemProp> props;
    for (int slot = 0; slot < Murkhollow::EQUIPMENT_SLOT_COUNT; ++slot)
    {
        if (Murkhollow::Equipment_Item* item = hero.equipment->get_slot(slot))
        {
            // Equipment has no grid; the slot number goes into x and y stays 0.
            props.push_back(item_prop(*item, slot, 0));
            // These two replace what the item itself says, so every worn piece is listed as one
            // piece of equipment.
            props.back().item_type = Murkhollow::ItemType_Equipment;
            props.back().count = 1;
        }
    }
    return props;
}

// Leaves out the worn equipment, which equipment_props lists for a live hero.
inline std::string describe_hero(const Murkhollow::Hero& hero)
{
    std::ostringstream text;
    text << "class " << hero.hero_class << " label " << hero.get_label() << " tile " << hero.tile.x << ","
         << hero.tile.y << " facing " << hero.get_direction() << " level " << hero.level << " xp " << hero.experience
         << "/" << hero.total_experience << " hp " << hero.current_hp << " mana " << hero.current_mana << "\nstats";
    for (int value : hero.base_stats)
        text << " " << value;
    text << "\n";
    // The modifiers are written stat by stat in list order, so a load that reorders them changes
    // the text.
    for (int stat = 0; stat < Murkhollow::STAT_COUNT; ++stat)
    {
        for (const Murkhollow::StatModifier& modifier : hero.modifiers[stat])
            text << "modifier " << stat << " " << modifier.value << " " << modifier.turns << " " << modifier.permanent
                 << " " << modifier.kind << "\n";
    }
    for (const Murkhollow::StatusEffectsStack* stack : hero.status_effects)
    {
        // Only whether the definition was found is written, not its address, which would mean
        // nothing in a comparison of two runs.
        text << "effect " << stack->name << (stack->permanent ? " permanent" : "")
             << (stack->definition != nullptr ? " known" : " unknown");
        for (int counter : stack->counters)
            text << " " << counter;
        text << "\n";
    }
    for (const Murkhollow::Skill* skill : hero.skills)
        text << "skill " << skill->get_name() << "\n";
    for (const Murkhollow::CharStats::LearnedAbility& learned : hero.abilities)
        text << "ability " << learned.ability->get_name() << " " << learned.cooldown << "\n";
    return text.str();
}

inline std::string describe_floor(const Murkhollow::FloorDescriptor& floor)
{
    std::ostringstream text;
    text << "floor " << floor.floor_number << " rooms " << floor.room_count << " size " << floor.size.x << "x"
         << floor.size.y << " seed " << floor.seed << " theme " << floor.theme_name << " visited " << floor.discovered
         << " decorated " << floor.decorated << "\n";
    // Rows are the outer loop so that the text reads like a map, although the grid is indexed by x
    // first.
    for (int y = 0; y < floor.size.y; ++y)
    {
        for (int x = 0; x < floor.size.x; ++x)
        {
            const Murkhollow::FloorCell& cell = floor.grid[x][y];
            // The casts make the flags print as digits even if they are stored in a character
            // type. A cell with letter L, explored, not reserved, revealed and in room 4 reads
            // "L101:4".
            text << Murkhollow::tile_type_to_letter(cell.type) << int(cell.explored) << int(cell.reserved)
                 << int(cell.room_revealed) << ":" << cell.room;
            // The frame counts only on a decorated floor. On the others it may differ between two
            // games without changing the text.
            if (floor.decorated)
                text << "/" << cell.frame;
            text << " ";
        }
        text << "\n";
    }
    for (const Murkhollow::StairLink& stair : floor.stairs)
        text << "stair " << stair.tile.x << "," << stair.tile.y << " to " << stair.linked_floor << " at "
             << stair.arrival.x << "," << stair.arrival.y << " up " << stair.is_up << "\n";
    for (const Murkhollow::DungeonProp* prop : floor.props)
        text << "object " << prop->type << " " << prop->name << " at " << prop->tile.x << "," << prop->tile.y
             << describe_pairs(*prop) << "\n";
    return text.str();
}

inline std::string describe_floors(const Murkhollow::Dungeon& dungeon)
{
    // A dungeon without a location is described as "none" and its floors still follow.
    std::string text = "location " + (dungeon.location != nullptr ? dungeon.location->name : "none") + "\n";
    for (const Murkhollow::FloorDescriptor* floor : dungeon.floors)
        text += describe_floor(*floor);
    return text;
}

// Ends without a line break; describe_loaded_game adds it.
inline std::string describe_statistics(const Murkhollow::GameStatistics& statistics)
{
    std::ostringstream text;
    text << "counters";
    for (float counter : statistics.counters)
        text << " " << counter;
    for (const auto& [key, value] : statistics.named)
        text << " " << key << "=" << value;
    return text.str();
}

// The tag picks the field that counts, and every tag other than the two numeric ones is read as
// text with the tag shown. Tag 7 with "rat" gives "text(7) rat", and a float of 0.5 gives "float
// 0.500000".
inline std::string describe_value(const Murkhollow::QuestValue& value)
{
    if (value.tag == Murkhollow::QuestValue::TAG_INT)
        return "int " + std::to_string(value.int_value);
    if (value.tag == Murkhollow::QuestValue::TAG_FLOAT)
        return "float " + std::to_string(value.float_value);
    return "text(" + std::to_string(value.tag) + ") " + value.text;
}

inline std::string describe_quests(const Murkhollow::QuestManager& journal)
{
    std::ostringstream text;
    for (const Murkhollow::Quest* quest : journal.quests)
    {
        text << "quest " << quest->get_name() << " '" << quest->title << "' '" << quest->description << "' floor "
             << quest->floor << " marker " << quest->marker << " xp " << quest->xp_reward << " gold "
             << quest->gold_reward.get_amount() << "\n";
        for (const Murkhollow::NamedValue& extra : quest->extras)
            text << "  extra " << extra.name << "=" << extra.value << "\n";
        for (const Murkhollow::QuestObjective* objective : quest->objectives)
        {
            // Written even when the objective has no entries, so an empty objective that gets lost
            // in a save is noticed.
            text << "  objective " << objective->kind << "\n";
            for (const Murkhollow::QuestObjectiveEntry& entry : objective->entries)
                text << "    " << entry.key << ": " << describe_value(entry.a) << " / " << describe_value(entry.b)
                     << "\n";
        }
    }
    return text.str();
}

// Everything a loaded game holds, the interface record included; "no hero" when there is none.
inline std::string describe_loaded_game(const Murkhollow::Profile& profile)
{
    std::ostringstream text;
    // All of this must stay on one line, with the gold and the slot's name in it: the crash test
    // cuts off the first line to compare saves that differ in just those two. The stream prints
    // six significant digits, so a play time of 654321.5 appears as 654322.
    text << "gold " << profile.gold.get_amount() << " difficulty " << profile.difficulty << " mode "
         << profile.game_mode << " floor " << profile.current_floor << " time " << profile.play_time << " named "
         << profile.named_by_player << " dungeon " << profile.dungeon_name << " dead " << profile.dead << " slot "
         << profile.slot_name << " loaded " << profile.loaded << "\n";
    text << (profile.hero != nullptr ? describe_hero(*profile.hero) : "no hero\n");
    // Without a dungeon this part is left out and not reported; the journal below is treated
    // alike.
    if (Murkhollow::Dungeon::instance != nullptr)
        text << describe_floors(*Murkhollow::Dungeon::instance);
    // The items come from the record a load fills in, not from the inventory menu or the hero. For
    // a live game, inventory_props and equipment_props give lists in the same form.
    const Murkhollow::PendingRestore& restore = profile.pending_restore;
    text << "interface open " << restore.inventory_open << " zoom " << restore.minimap_zoom << " rows "
         << restore.compact_rows << " ability '" << restore.selected_ability << "' item '" << restore.selected_item
         << "'\n"
         << describe_items(restore.inventory) << "equipment\n"
         << describe_items(restore.equipment) << describe_statistics(*profile.statistics) << "\n";
    if (Murkhollow::QuestManager::instance != nullptr)
        text << describe_quests(*Murkhollow::QuestManager::instance);
    return text.str();
}

// Two quests with every kind of objective value, a named value and the spare field.
inline void add_quests(Murkhollow::QuestManager& journal)
{
    using namespace Murkhollow;
    // The quests and objectives are allocated here and handed to the journal; the fixture's
    // destructor has the journal release them.
    auto* kill = new Quest();
    kill->name = "kill_champion_rat_77";
    kill->title = "Kill Grub";
    kill->description = "Grub hides in the North-West of floor 2.";
    kill->floor = 1;
    kill->xp_reward = 450;
    kill->gold_reward.set_amount(1300);
    // An empty name and a negative value are included, so neither may be dropped or altered on the
    // way through a file.
    kill->extras = {{"bonus", 2.5f}, {"", -1.0f}};
    auto* objective = new QuestObjective();
    objective->kind = QuestObjective::KIND_KILL;
    QuestObjectiveEntry count{"kill", {}, {}};
    count.a.int_value = 1;
    count.b.tag = QuestValue::TAG_FLOAT;
    count.b.float_value = 0.5f;
    QuestObjectiveEntry target{"monster_name", {}, {}};
    target.a.tag = QuestValue::TAG_TEXT;
    target.a.text = "champion_rat_77";
    target.b.tag = 7; // any other tag holds a text too
    target.b.text = "champion_rat_77";
    objective->entries = {count, target};
    kill->objectives.push_back(objective);
    kill->objectives.push_back(new QuestObjective()); // no entries
    journal.quests.push_back(kill);

    // The plain counterpart to the first quest: no description, no rewards and no objectives, so
    // empty fields and lists go through a save as well.
    auto* search = new Quest();
    search->name = "search_custom_item_42";
    search->title = "Search";
    search->marker = 3;
    journal.quests.push_back(search);
}

// Owns the singletons as members, so each test starts with fresh ones. The order of the members
// matters, because they are built from top to bottom and destroyed in reverse.
class ProfileFixture : public TestSupport::PlatformFixture
{
protected:
    ProfileFixture()
    {
        // The folder that XDG_DATA_HOME names has to exist before the profile is made below.
        std::filesystem::create_directories(temp / "data");
        // The root must be set before load_all() reads the content from it. That is also why the
        // database member starts out empty.
        resources.set_root_folder(CONTENT_ROOT);
        database.load_all();
        profile = std::make_unique<Murkhollow::Profile>();
        // A copy taken at the start. A test that points the profile at another save folder later
        // does not move slot_path() with it.
        folder = profile->save_folder;
    }

    ~ProfileFixture() override
    {
        // The profile goes while the dungeon, the journal and the rest are still alive, and only
        // then are the quests released.
        profile.reset();
        journal.release_all_quests();
    }

    // For example, slot "hero" with the suffix ".thumb" gives the path of that slot's preview.
    std::string slot_path(const std::string& slot, const char* suffix = ".save") const
    {
        return folder + "/" + slot + suffix;
    }

    // The shipped "custom" dungeon with `count` floors on the shipped themes.
    void make_custom_dungeon(int count)
    {
        // This is the definition inside the loaded database, not a copy, so the change lasts for
        // the rest of the test.
        Murkhollow::DungeonDefinition* custom = database.find_dungeon("custom");
        ASSERT_NE(custom, nullptr);
        // The list holds plain pointers, so clearing it alone would leak the old floors.
        for (Murkhollow::DungeonFloor* floor : custom->floors)
            delete floor;
        custom->floors.clear();
        const char* const THEMES[] = {"mansion", "crypt", "cave"};
        for (int i = 0; i < count; ++i)
        {
            auto* floor = new Murkhollow::DungeonFloor();
            floor->floor = i;
            floor->monsters_level = i + 1;
            // The three themes take turns: of ten floors, numbers 0, 3, 6 and 9 are mansions.
            floor->theme = database.find_floor_theme(THEMES[i % 3]);
            custom->floors.push_back(floor);
        }
    }

    // A new game of `floor_count` generated floors of side x side cells, decorated and partly explored, with a
    // hero that carries modifiers, status effects, skills, abilities on cooldown and equipment, an inventory with
    // gaps, counters and two quests.
    void start_rich_game(int floor_count, int side, uint32_t seed = 11)
    {
        using namespace Murkhollow;
        // Seeded ahead of the new game and the generator, so that the same arguments build the
        // same game again.
        Orvane::random_set_seed(seed);
        // The slot's name is left empty, so tests read the one in use from profile->slot_name.
        profile->new_game(HeroClass_Wizard, "custom", Difficulty_Hard, "Bob Smith", "");
        ASSERT_NE(profile->hero, nullptr);
        // Must come before generate(), which takes the number of floors from this definition. A
        // failed ASSERT inside returns only from that helper; the floor count below is checked
        // here.
        make_custom_dungeon(floor_count);
        FloorGenParams params = TestSupport::new_game_params(side, "custom");
        dungeon.generate(params, 0, profile->difficulty);
        ASSERT_EQ(static_cast<int>(dungeon.floors.size()), floor_count);
        for (FloorDescriptor* floor : dungeon.floors)
        {
            // With five floors or more the two flags meet in every combination: floor 0 has both,
            // 1 is only discovered, 3 has neither and 4 is only decorated.
            floor->decorated = floor->floor_number % 2 == 0;
            floor->discovered = floor->floor_number < 3;
            for (int x = 0; x < floor->size.x; ++x)
            {
                for (int y = 0; y < floor->size.y; ++y)
                {
                    FloorCell& cell = floor->grid[x][y];
                    // Different divisors keep the three fields from following one another. Cell
                    // 3,2 gets frame 23 and is neither explored nor revealed; cell 1,1 gets frame
                    // -1, is explored and not revealed.
                    cell.frame = (x + y) % 5 == 0 ? (x * 7 + y) % 40 : -1;
                    cell.explored = (x + 2 * y) % 3 == 0 ? 1 : 0;
                    cell.room_revealed = (x * y) % 4 == 0 ? 1 : 0;
                }
            }
        }
        profile->current_floor = floor_count / 2;
        profile->play_time = 654321.5f;
        profile->named_by_player = true;
        profile->gold.set_amount(2345);
        profile->game_mode = 0;

        Hero& hero = *profile->hero;
        // Needs floors of at least 13 x 10 cells to lie inside; nothing here looks at what kind of
        // tile it is.
        hero.tile = Orvane::Vector2<int>(12, 9);
        hero.set_direction(Direction_Left);
        hero.level = 7;
        hero.experience = 321;
        hero.total_experience = 4567;
        hero.current_hp = 41;
        hero.current_mana = 13;
        for (int stat = 0; stat < STAT_COUNT; ++stat)
            hero.base_stats[stat] = 3 * stat - 5;
        hero.add_modifier(Stat_Hp, Modifier_Add, 12.5f, 4, false);
        hero.add_modifier(Stat_Hp, Modifier_Multiply, 1.25f, 0, true);
        // Put on the last stat, so a loop that stops one short loses it.
        hero.add_modifier(STAT_COUNT - 1, 9, -3.0f, 2, false);
        int effects = 0;
        for (const auto& [name, effect] : database.status_effects)
        {
            auto* stack = new StatusEffectsStack();
            stack->name = name;
            // The first two effects get the counters 2, 1 and 3, 1, and only the second is
            // permanent.
            stack->counters = {effects + 2, 1};
            stack->permanent = effects == 1;
            stack->definition = effect;
            hero.status_effects.push_back(stack);
            if (++effects == 2)
                break;
        }
        for (const auto& [name, skill] : database.class_skills[HeroClass_Wizard])
        {
            hero.skills.push_back(skill);
            if (hero.skills.size() == 2)
                break;
        }
        int cooldown = 0;
        for (const auto& [name, ability] : database.abilities)
        {
            // The cooldowns are 0, 1 and 2, so one ability is ready and the others are not.
            hero.abilities.push_back(CharStats::LearnedAbility{ability, cooldown++});
            if (cooldown == 3)
                break;
        }
        int equipped = 0;
        // Clears whatever the new game put on the hero. unequip() gives the piece back to the
        // caller, and deleting the null of an empty slot does nothing.
        for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
            delete hero.equipment->unequip(slot);
        for (const EquipmentDefinition* definition : database.equipment)
        {
            Item* made = database.create_equipment(definition->name);
            auto* piece = static_cast<Equipment_Item*>(made);
            bool placed = false;
            for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT && !placed; ++slot)
            {
                // Takes the first empty slot that accepts the piece. Both tests on equip() are
                // needed: nothing may come back, and the slot must really hold the piece.
                if (hero.equipment->get_slot(slot) == nullptr && Equipment::fits_slot(slot, piece))
                    placed =
                        hero.equipment->equip(slot, piece, false) == nullptr && hero.equipment->get_slot(slot) == piece;
            }
            if (placed)
                ++equipped;
            else
                made->release();
            if (equipped == 3)
                break;
        }

        // Leaves gaps between the items, so a save that closed them up would put items in other
        // places.
        const int SLOTS[] = {0, 3, 9, 34};
        int item_index = 0;
        for (int slot : SLOTS)
        {
            // Wraps around when the database has fewer than four items; it must have at least one,
            // or the remainder would divide by zero.
            const ItemDefinition* definition =
                database.items[static_cast<size_t>(item_index++) % database.items.size()];
            Item* item = database.create_item(definition->name);
            ASSERT_NE(item, nullptr);
            if (item->stackable)
                item->add_to_stack(slot % 5);
            // The reverse of the split in inventory_props: in a grid 10 wide, slot 34 goes to
            // column 4, row 3.
            ASSERT_TRUE(inventory.place_item_at(item, slot % inventory.grid_size.x, slot / inventory.grid_size.x));
        }
        inventory.visible = true;
        minimap.zoom = 2.75f;

        for (int counter = 0; counter < GAME_COUNTER_COUNT; ++counter)
            profile->statistics->counters[counter] = 1.5f * static_cast<float>(counter) + 0.25f;
        profile->statistics->set_named("rat", 3);
        profile->statistics->set_named("bat", 12);
        add_quests(journal);
    }

    // Declared first, so the variable is set before any other member here is built and restored
    // after all of them are gone.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp.path() + "data"};
    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::Dungeon dungeon;
    Murkhollow::QuestManager journal;
    Murkhollow::Menu_Inventory inventory;
    Murkhollow::MiniMap minimap{Orvane::Vector2<float>(0.0f, 0.0f), Orvane::Vector2<float>(200.0f, 200.0f)};
    // Made in the constructor's body and not here, because it needs the loaded database and the
    // data folder.
    std::unique_ptr<Murkhollow::Profile> profile;
    std::string folder;
};
} // namespace ProfileTesting
