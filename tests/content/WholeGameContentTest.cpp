// The committed content played through the game's own factories, generator, floor and combat: every class's hero
// starts with its skill and kit, every monster builds at every level it may meet the hero on, every dungeon
// generates whole and its floors load every object, every ability runs in combat, and the language switch reloads
// the database with every text in place. These are the slow checks the content checker leaves out; they keep their
// loops to what a fault would show in.
#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/DamageType.h"
#include "game/data/Database.h"
#include "game/data/Difficulty.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/EquipmentDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/ObjectDefinition.h"
#include "game/menus/Properties_Label.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/rules/Item.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/ObjectType.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "tests/game/world/GenerationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace Murkhollow;

namespace
{
const std::string ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

// The seeds of the whole-content runs. The sanitizer build looks for memory faults and undefined behaviour in the
// code these runs go through, which a couple of seeds show as well as twenty at a tenth of the cost; whether every
// seed's content holds is the optimised build's to check.
#if defined(__SANITIZE_ADDRESS__)
constexpr int GENERATED_SEEDS = 3;
constexpr int LOADED_SEEDS = 2;
#else
constexpr int GENERATED_SEEDS = 20;
constexpr int LOADED_SEEDS = 5;
#endif

// The real content under the game's own folder registration, with the singletons the factories look up.
class WholeGameContentTest : public TestSupport::PlatformFixture
{
protected:
    WholeGameContentTest()
    {
        resources.set_root_folder(ROOT);
        add_game_resource_folders(resources);
        // The loaders the engine registers as it starts.
        resources.set_loader(Orvane::ResourceType_ParticleSystemDefs, Orvane::load_particle_system_defs_resource);
        resources.set_loader(Orvane::ResourceType_AnimBank, Orvane::load_anim_bank_resource);
        localization = std::make_unique<Localization>();
        crafter = std::make_unique<AssetsCrafter>();
        database = std::make_unique<Database>(Database::EMPTY);
        database->load_all();
        Orvane::random_set_seed(2024);
        logger.lines.clear();
    }

    ~WholeGameContentTest() override
    {
        // Leaves the engine's font size as the other tests expect it.
        if (localization->current_language() != "english")
            localization->set_language("english");
        database.reset();
        crafter.reset();
        localization.reset();
    }

    // Warnings and errors logged since the last call, one a line.
    std::string complaints()
    {
        std::string text;
        for (const std::string& line : logger.lines)
        {
            if (line.rfind("0:", 0) == 0 || line.rfind("1:", 0) == 0)
                text += line + "\n";
        }
        logger.lines.clear();
        return text;
    }

    Orvane::ResourceManager resources;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<AssetsCrafter> crafter;
    std::unique_ptr<Database> database;
};

struct Kit
{
    int hero_class;
    const char* skill;
    std::vector<std::pair<const char*, int>> equipment;   // name, slot
    std::vector<std::pair<const char*, int>> consumables; // name, item type; the Easy extras included
};

// The starting skill and kit of every class, as a new game hands them out.
const Kit KITS[] = {
    {HeroClass_Warrior,
     "sword_apprentice",
     {{"sword_1", EquipmentSlot_Weapon}, {"chest_armor_1", EquipmentSlot_BodyArmor}, {"pants_1", EquipmentSlot_Pants}},
     {{"hp_tube", ItemType_Drink}, {"chicken_leg", ItemType_Eat}}},
    {HeroClass_Wizard,
     "wizard_apprentice",
     {{"staff_1", EquipmentSlot_Weapon},
      {"chest_armor_18", EquipmentSlot_BodyArmor},
      {"pants_10", EquipmentSlot_Pants},
      {"helmet_9", EquipmentSlot_Head}},
     {{"chicken_leg", ItemType_Eat},
      {"mana_tube", ItemType_Drink},
      {"hp_tube", ItemType_Drink},
      {"magic_tube", ItemType_Drink}}},
    {HeroClass_Assassin,
     "assassin_apprentice",
     {{"bow_1", EquipmentSlot_Weapon}, {"chest_armor_11", EquipmentSlot_BodyArmor}, {"pants_4", EquipmentSlot_Pants}},
     {{"hp_tube", ItemType_Drink}, {"milk", ItemType_Drink}, {"fish", ItemType_Eat}}},
    {HeroClass_Shaman,
     "shaman_apprentice",
     {{"staff_2", EquipmentSlot_Weapon}, {"chest_armor_12", EquipmentSlot_BodyArmor}, {"pants_3", EquipmentSlot_Pants}},
     {{"hp_tube", ItemType_Drink}, {"mana_tube", ItemType_Drink}, {"chicken_leg", ItemType_Eat}}},
    {HeroClass_Tombstepper,
     "tombstepper_apprentice",
     {{"sword_2", EquipmentSlot_Weapon}, {"chest_armor_2", EquipmentSlot_BodyArmor}, {"pants_2", EquipmentSlot_Pants}},
     {{"hp_tube", ItemType_Drink}, {"chicken_leg", ItemType_Eat}}},
};

double elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}
} // namespace

// The factory's hero learns the class's starting skill and then wears the kit: the weapon must be one the skill
// taught the hero to handle (else the hero starts "unprepared"), and the armour must go into the slots the kit
// names. A hero that starts unable to fight, or with nothing to cast, shows here.
TEST_F(WholeGameContentTest, EveryClassStartsWithItsSkillAndWearsItsKitPrepared)
{
    for (const Kit& kit : KITS)
    {
        SCOPED_TRACE(hero_class_name(kit.hero_class));
        std::unique_ptr<Hero> hero(database->create_hero(kit.hero_class));
        ASSERT_NE(hero, nullptr);
        hero->auto_delete = false;
        Skill* skill = database->find_skill(kit.skill);
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->hero_class, kit.hero_class);
        ASSERT_TRUE(hero->learn_skill(skill));
        hero->current_hp = hero->max_hp();
        hero->current_mana = hero->max_mana();

        bool has_active = false;
        for (const CharStats::LearnedAbility& learned : hero->abilities)
            has_active = has_active || (learned.ability != nullptr && learned.ability->kind != AbilityKind_Passive);
        EXPECT_TRUE(has_active) << "the starting skill gives nothing to use";

        ASSERT_NE(hero->equipment, nullptr);
        for (const auto& [name, slot] : kit.equipment)
        {
            Item* made = crafter->create_item(ItemType_Equipment, name, CraftRange{false, 1, 1});
            auto* piece = dynamic_cast<Equipment_Item*>(made);
            ASSERT_NE(piece, nullptr) << name;
            ASSERT_TRUE(Equipment::fits_slot(slot, piece)) << name;
            EXPECT_EQ(hero->equipment->equip(slot, piece, true), nullptr) << name;
            EXPECT_EQ(hero->equipment->get_slot(slot), piece) << name;
        }
        const auto* weapon = dynamic_cast<const Weapon*>(hero->equipment->get_slot(EquipmentSlot_Weapon));
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(hero->has_ability(weapon->handling_ability())) << weapon->handling_ability();
        EXPECT_FALSE(hero->has_status_effect(Weapon::UNPREPARED));

        for (const auto& [name, type] : kit.consumables)
        {
            std::unique_ptr<Item> item(crafter->create_item(type, name, CraftRange{}));
            ASSERT_NE(item, nullptr) << name;
            item->auto_delete = false;
            EXPECT_EQ(item->type, type) << name;
            EXPECT_EQ(item->name, name);
        }

        EXPECT_GT(hero->max_hp(), 0);
        EXPECT_GT(hero->current_hp, 0);
        EXPECT_EQ(complaints(), "");
    }
}

// What the item details say an eat or drink item restores is what drinking or eating it restores: a hero low on hit
// points and out of mana uses each shipped one, and the figure of its line ("+20 Mana", or "+50% Mana" of the
// maximum) is the gain, up to what the maximum leaves room for.
TEST_F(WholeGameContentTest, EveryRestoringItemRestoresWhatItsDetailsSay)
{
    int checked = 0;
    for (const ItemDefinition* definition : database->items)
    {
        if (definition->item_type != ItemType_Eat && definition->item_type != ItemType_Drink)
            continue;
        SCOPED_TRACE(definition->name);
        std::unique_ptr<Item> item(crafter->create_item(definition->item_type, definition->name, CraftRange{}));
        ASSERT_NE(item, nullptr);
        item->auto_delete = false;
        const std::string line = Properties_Label::restore_line(item.get());
        if (line.empty())
            continue;
        std::unique_ptr<Hero> hero(database->create_hero(HeroClass_Wizard));
        ASSERT_NE(hero, nullptr);
        hero->auto_delete = false;
        hero->current_hp = 1;
        hero->current_mana = 0;
        item->use(hero.get(), hero.get());

        const bool mana = line.find("Mana") != std::string::npos;
        const int maximum = mana ? hero->max_mana() : hero->max_hp();
        const int before = mana ? 0 : 1;
        const int gained = (mana ? hero->current_mana : hero->current_hp) - before;
        int figure = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "+%d", &figure), 1) << line;
        const bool share = line.find('%') != std::string::npos;
        const int stated = share ? static_cast<int>(std::ceil(figure / 100.0 * maximum)) : figure;
        EXPECT_GT(figure, 0) << line;
        EXPECT_EQ(gained, std::min(stated, maximum - before)) << line << " of a maximum of " << maximum;
        checked++;
    }
    EXPECT_GE(checked, 6) << "the potions and the food";
}

// What the item details say a weapon or an armour adds ("Power: 5", "Defense: 3") is what the stats panel's attack
// or defence gains when the hero puts it into its slot, empty before; and the comparison beside it, read while
// another piece is worn, is what swapping the two changes. Every shipped piece is crafted a few times with its
// random bonuses (vitality, resistance, melee power all move the figures) and worn by every class in its kit; a
// weapon the class cannot handle is handled first, as its line would otherwise say what it requires instead.
TEST_F(WholeGameContentTest, EveryWeaponAndArmourAddsWhatItsDetailsSay)
{
    const auto panel = [](const Hero& hero, bool weapon)
    {
        return weapon ? hero.attack_rating(dynamic_cast<const Weapon*>(hero.equipment->get_slot(EquipmentSlot_Weapon)))
                      : hero.defense_rating();
    };
    std::set<std::string> pieces;
    for (const Kit& kit : KITS)
    {
        std::unique_ptr<Hero> hero(database->create_hero(kit.hero_class));
        ASSERT_NE(hero, nullptr);
        hero->auto_delete = false;
        ASSERT_TRUE(hero->learn_skill(database->find_skill(kit.skill)));
        for (const auto& [name, slot] : kit.equipment)
        {
            auto* worn =
                dynamic_cast<Equipment_Item*>(crafter->create_item(ItemType_Equipment, name, CraftRange{false, 1, 1}));
            ASSERT_NE(worn, nullptr) << name;
            ASSERT_EQ(hero->equipment->equip(slot, worn, true), nullptr) << name;
        }
        for (const EquipmentDefinition* definition : database->equipment)
        {
            for (int craft = 0; craft < 4; ++craft)
            {
                SCOPED_TRACE(hero_class_name(kit.hero_class) + " " + definition->name + " #" + std::to_string(craft));
                Item* made = crafter->create_item(ItemType_Equipment, definition->name, CraftRange{true, 6, 3});
                auto* piece = dynamic_cast<Equipment_Item*>(made);
                ASSERT_NE(piece, nullptr);
                piece->auto_delete = false;
                std::unique_ptr<Equipment_Item> owned(piece);
                const bool weapon = piece->kind == EquipmentKind_Weapon;
                const auto* as_weapon = dynamic_cast<const Weapon*>(piece);
                if (weapon && !hero->has_ability(as_weapon->handling_ability()))
                {
                    Ability* handling = database->find_ability(as_weapon->handling_ability());
                    ASSERT_NE(handling, nullptr) << as_weapon->handling_ability();
                    ASSERT_TRUE(hero->learn_ability(handling));
                }
                int slot = 0;
                while (slot < EQUIPMENT_SLOT_COUNT && !Equipment::fits_slot(slot, piece))
                    slot++;
                ASSERT_LT(slot, EQUIPMENT_SLOT_COUNT);

                std::unique_ptr<Equipment_Item> kit(hero->equipment->unequip(slot));
                if (kit != nullptr)
                    kit->auto_delete = false;
                const int stated = Properties_Label::stated_figure(piece, hero.get());
                const int before = panel(*hero, weapon);
                ASSERT_EQ(hero->equipment->equip(slot, owned.release(), true), nullptr);
                EXPECT_EQ(panel(*hero, weapon) - before, stated) << "power " << piece->power;

                if (kit != nullptr)
                {
                    // The kit's piece, looked at while this one is worn.
                    const int compared =
                        hero->rating_with(*kit, kit.get(), piece) - hero->rating_with(*kit, piece, piece);
                    const int worn = panel(*hero, weapon);
                    // Worn again, the kit's piece goes with the hero.
                    kit->auto_delete = true;
                    owned.reset(hero->equipment->equip(slot, kit.release(), true));
                    ASSERT_EQ(owned.get(), piece);
                    EXPECT_EQ(panel(*hero, weapon) - worn, compared);
                }
                else
                {
                    owned.reset(hero->equipment->unequip(slot));
                }
                pieces.insert(definition->name);
            }
        }
    }
    EXPECT_EQ(pieces.size(), database->equipment.size()) << "a piece no class can handle goes unchecked";
}

// A monster meets the hero on floors of levels 1 to 10, on any difficulty: each theme's monsters and every boss
// build there with health that grows with the level, their weapon in hand and the abilities of their set. Raising
// a monster past level 1 applies the difficulty's health scale a second time, so on Easy level 2 may have less
// health than level 1: growth is held from level 2 on.
TEST_F(WholeGameContentTest, EveryMonsterBuildsAtLevelsOneToTenOnEveryDifficulty)
{
    struct Entry
    {
        std::string what;
        std::string name;
        EntityStats* stats;
        EntityEquipment* equipment;
    };
    std::vector<Entry> entries;
    for (const FloorTheme* theme : database->floor_themes)
    {
        ASSERT_FALSE(theme->monsters.empty()) << theme->name;
        for (const FloorMonster& monster : theme->monsters)
            entries.push_back({theme->name + " " + monster.name, monster.name, monster.stats, monster.equipment});
    }
    for (const std::string& boss : database->bosses)
        entries.push_back({"boss " + boss, boss, database->find_entity_stats("regular_boss"), nullptr});
    ASSERT_FALSE(entries.empty());

    for (int difficulty = Difficulty_Easy; difficulty <= Difficulty_Hell; ++difficulty)
    {
        ASSERT_TRUE(database->load_config(difficulty));
        for (const Entry& entry : entries)
        {
            SCOPED_TRACE(difficulty_name(difficulty) + " " + entry.what);
            ASSERT_NE(entry.stats, nullptr);
            int previous_hp = 0;
            for (int level = 1; level <= 10; ++level)
            {
                std::unique_ptr<Enemy> enemy(
                    database->create_enemy_by_name(entry.name, entry.stats, entry.equipment, level));
                ASSERT_NE(enemy, nullptr) << "level " << level;
                enemy->auto_delete = false;
                EXPECT_EQ(enemy->level, level);
                EXPECT_GT(enemy->max_hp(), 0) << "level " << level;
                if (level > 2)
                {
                    EXPECT_GE(enemy->max_hp(), previous_hp) << "level " << level;
                }
                EXPECT_EQ(enemy->current_hp, enemy->max_hp()) << "level " << level;
                EXPECT_GE(enemy->current_mana, 0) << "level " << level;
                previous_hp = enemy->max_hp();
                if (entry.equipment != nullptr && !entry.equipment->weapons.empty())
                {
                    ASSERT_NE(enemy->equipment, nullptr);
                    EXPECT_NE(enemy->equipment->get_slot(EquipmentSlot_Weapon), nullptr);
                }
                if (entry.equipment != nullptr)
                {
                    for (const EntityAbility& ability : entry.equipment->abilities)
                    {
                        if (ability.difficulty <= Difficulty_Normal)
                        {
                            EXPECT_TRUE(enemy->has_ability(ability.name)) << ability.name;
                        }
                    }
                }
                EXPECT_EQ(complaints(), "") << "level " << level;
            }
        }
    }
}

// What a floor's "left out" warning may name: the kinds the generator places with a fixed number of tries, which
// a crowded floor may run out of by the game's own rule. Anything else a floor leaves out (stairs, floor items),
// and any other warning, is a fault.
std::string unexpected_complaints(const std::string& complaints)
{
    static const std::set<std::string> may_fall_short = {"decorations", "loose_tile",    "teleport_pad", "quest_stone",
                                                         "shrine",      "hazard_spikes", "hazard_trap",  "monsters"};
    static const std::string LEFT_OUT = "has no room for everything; left out: ";
    std::string out;
    std::istringstream lines(complaints);
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t at = line.find(LEFT_OUT);
        if (line.rfind("1:Floor ", 0) != 0 || at == std::string::npos)
        {
            out += line + "\n";
            continue;
        }
        // Entries read "<missing> of <wanted> <kind>", separated by ", ".
        std::istringstream entries(line.substr(at + LEFT_OUT.size()));
        for (std::string entry; std::getline(entries, entry, ',');)
        {
            std::istringstream words(entry);
            std::string missing, of, wanted, kind;
            words >> missing >> of >> wanted;
            std::getline(words >> std::ws, kind);
            if (may_fall_short.count(kind) == 0)
                out += line + "\n";
        }
    }
    return out;
}

bool holds_record(const FloorDescriptor& floor, std::string_view name)
{
    for (const DungeonProp* record : floor.props)
    {
        if (record->name == name)
            return true;
    }
    return false;
}

// Every selectable dungeon, at the three map sizes a new game offers, generated whole as a new game does it: every
// stair must lead somewhere (a floor without a way down ends the run), nothing but what the game places by a fixed
// number of tries may be left out, the first floor has the entrance, the last one the lantern that wins the run,
// and the run meets a shop and a boss room on its way down.
TEST_F(WholeGameContentTest, EveryDungeonGeneratesAllItsFloorsAtEveryMapSize)
{
    constexpr int SEEDS = GENERATED_SEEDS;
    Dungeon dungeon;
    const std::vector<DungeonDefinition*> dungeons = database->selectable_dungeons();
    ASSERT_FALSE(dungeons.empty());
    for (const DungeonDefinition* definition : dungeons)
    {
        for (const int size : {60, 80, 110})
        {
            const auto started = std::chrono::steady_clock::now();
            for (int seed = 1; seed <= SEEDS; ++seed)
            {
                SCOPED_TRACE(definition->name + " " + std::to_string(size) + " seed " + std::to_string(seed));
                Orvane::random_set_seed(static_cast<unsigned>(seed));
                FloorGenParams params = TestSupport::new_game_params(size, definition->name.c_str());
                dungeon.generate(params, 0, Difficulty_Normal);
                ASSERT_EQ(dungeon.floors.size(), definition->floors.size());
                EXPECT_EQ(unexpected_complaints(complaints()), "");

                const int last = static_cast<int>(dungeon.floors.size()) - 1;
                bool shop = false;
                bool boss = false;
                for (int index = 0; index <= last; ++index)
                {
                    const FloorDescriptor& floor = *dungeon.floors[static_cast<std::size_t>(index)];
                    int up = 0;
                    int down = 0;
                    for (const StairLink& stair : floor.stairs)
                    {
                        (stair.is_up == 1 ? up : down) += 1;
                        const bool may_stay = (stair.is_up == 1 && index == 0) || (stair.is_up != 1 && index == last);
                        if (!may_stay)
                        {
                            EXPECT_NE(stair.linked_floor, -1) << "floor " << index;
                        }
                    }
                    EXPECT_EQ(up > 0, index > 0) << "floor " << index << " has " << up << " stairs up";
                    EXPECT_EQ(down > 0, index < last) << "floor " << index << " has " << down << " stairs down";

                    int lanterns = 0;
                    for (const DungeonProp* record : floor.props)
                    {
                        std::string loot;
                        if (record->type == Object_TreasureChest && record->get_string("custom_loot_item0", loot) &&
                            loot == "lantern_of_all_light")
                            ++lanterns;
                    }
                    EXPECT_EQ(holds_record(floor, Dungeon::START_RECORD_NAME), index == 0) << "floor " << index;
                    EXPECT_EQ(lanterns, index == last ? 1 : 0) << "floor " << index;
                    shop = shop || holds_record(floor, "shopkeeper");
                    boss = boss || holds_record(floor, "boss");
                }
                EXPECT_TRUE(shop);
                EXPECT_TRUE(boss);
                if (testing::Test::HasFailure())
                    return;
            }
            std::printf("[ timing ] %s %dx%d: %d dungeons in %.0f ms\n", definition->name.c_str(), size, size, SEEDS,
                        elapsed_ms(started));
        }
    }
}

// The game switches languages through the translator, which reloads the whole database: after each switch every
// label and description shows a text, the texts are the new language's, and coming back gives the first ones again.
TEST_F(WholeGameContentTest, SwitchingTheLanguageReloadsEveryLabelAndDescription)
{
    const auto shown = [this]()
    {
        const Localization& texts = *localization;
        std::map<std::string, std::string> out;
        for (const auto& [name, effect] : database->status_effects)
        {
            out["status effect " + name + " label"] = effect->label;
            out["status effect " + name + " description"] = effect->description;
        }
        for (const auto& [name, ability] : database->abilities)
        {
            out["ability " + name + " label"] = ability->label;
            out["ability " + name + " description"] = ability->description;
        }
        for (const auto& skills : database->class_skills)
        {
            for (const auto& [name, skill] : skills)
            {
                out["skill " + name + " label"] = skill->label;
                out["skill " + name + " description"] = skill->description;
            }
        }
        for (const ItemDefinition* item : database->items)
        {
            out["item " + item->name + " label"] = texts.translate(item->label);
            // A book's description is made from the skill it teaches.
            if (item->item_type != ItemType_Book)
                out["item " + item->name + " description"] = texts.translate(item->description);
        }
        for (const EquipmentDefinition* piece : database->equipment)
        {
            out["equipment " + piece->name + " label"] = texts.translate(piece->label);
            out["equipment " + piece->name + " description"] = texts.translate(piece->description);
        }
        for (const ObjectDefinition* object : database->objects)
            out["object " + object->name + " label"] = texts.translate(object->label);
        for (const EntityDefinition* creature : database->entities)
            out["creature " + creature->name + " label"] = texts.translate(creature->label);
        for (const DungeonDefinition* dungeon : database->dungeons)
        {
            out["dungeon " + dungeon->name + " label"] = texts.translate(dungeon->label);
            out["dungeon " + dungeon->name + " story"] = texts.translate(dungeon->story);
        }
        return out;
    };
    const auto empty_ones = [](const std::map<std::string, std::string>& texts)
    {
        std::string list;
        for (const auto& [what, text] : texts)
        {
            if (text.empty())
                list += what + "\n";
        }
        return list;
    };

    ASSERT_EQ(localization->current_language(), "english");
    const std::map<std::string, std::string> english = shown();
    EXPECT_EQ(empty_ones(english), "");
    for (const char* language : {"russian", "japanese", "english"})
    {
        SCOPED_TRACE(language);
        logger.lines.clear();
        localization->set_language(language);
        ASSERT_EQ(localization->current_language(), language);
        EXPECT_EQ(complaints(), "");
        const std::map<std::string, std::string> now = shown();
        ASSERT_EQ(now.size(), english.size());
        EXPECT_EQ(empty_ones(now), "");
        if (std::string(language) == "english")
        {
            EXPECT_EQ(now, english);
        }
        else
        {
            int same = 0;
            for (const auto& [what, text] : now)
                same += text == english.at(what) ? 1 : 0;
            // Proper names may stay as they are; most texts must change.
            EXPECT_LT(same, static_cast<int>(now.size()) / 10) << same << " texts are still the English ones";
        }
    }
}

// A crafted weapon or armour is named from word lists ("might", "beamer", "neer"), shown through each dictionary:
// every name a player reads is in the player's language, never the lists' own words. English names hold none of
// the list words that are no English word; Russian ones no Latin letter; Japanese ones neither Latin letters nor
// blanks. Every shipped piece is crafted many times in each language.
TEST_F(WholeGameContentTest, EveryCraftedWeaponAndArmourNameReadsInThePlayersLanguage)
{
    const std::set<std::string> list_only = {"beamer", "berd",  "neer",  "masher", "tosser", "sigil",
                                             "whirl",  "drill", "might", "slayer", "shaker", "piercer"};
    for (const char* language : {"english", "russian", "japanese"})
    {
        SCOPED_TRACE(language);
        localization->set_language(language);
        ASSERT_EQ(localization->current_language(), language);
        const std::string lang = language;
        Orvane::random_set_seed(11u);
        for (const EquipmentDefinition* definition : database->equipment)
        {
            for (int craft = 0; craft < 12; ++craft)
            {
                std::unique_ptr<Item> piece(
                    crafter->create_item(ItemType_Equipment, definition->name, CraftRange{true, 2, 1}));
                ASSERT_NE(piece, nullptr) << definition->name;
                piece->auto_delete = false;
                const std::string& name = piece->label;
                SCOPED_TRACE(definition->name + ": " + name);
                ASSERT_FALSE(name.empty());
                EXPECT_EQ(name.find_first_of("_{}"), std::string::npos);
                EXPECT_EQ(name.find("  "), std::string::npos);
                EXPECT_NE(name.front(), ' ');
                EXPECT_NE(name.back(), ' ');
                const bool latin = std::any_of(name.begin(), name.end(),
                                               [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
                if (lang == "english")
                {
                    std::istringstream words(name);
                    for (std::string word; words >> word;)
                    {
                        for (char& c : word)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        EXPECT_EQ(list_only.count(word), 0u) << word;
                    }
                    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(name.front())));
                }
                else
                {
                    EXPECT_FALSE(latin);
                }
                if (lang == "russian")
                {
                    // A capital first letter: in UTF-8 the Cyrillic capitals are D0 90 to D0 AF, and Ё is D0 81.
                    ASSERT_GE(name.size(), 2u);
                    const auto first = static_cast<unsigned char>(name[0]);
                    const auto second = static_cast<unsigned char>(name[1]);
                    EXPECT_TRUE(first == 0xD0 && ((second >= 0x90 && second <= 0xAF) || second == 0x81));
                }
                if (lang == "japanese")
                {
                    // Kana and kanji only, each three bytes in UTF-8 from U+3000 on: a first letter "upper-cased"
                    // as if it were Cyrillic would break its character.
                    EXPECT_EQ(name.find(' '), std::string::npos);
                    ASSERT_EQ(name.size() % 3, 0u);
                    for (size_t i = 0; i < name.size(); i += 3)
                    {
                        const auto lead = static_cast<unsigned char>(name[i]);
                        EXPECT_EQ(lead & 0xF0, 0xE0) << "byte " << i;
                        EXPECT_GE(lead, 0xE3) << "byte " << i;
                    }
                }
            }
        }
    }
    localization->set_language("english");
}

namespace
{
// Generated floors loaded live, as the game loads them on the way down, with the run's screen, turns and combat
// around them.
class LiveFloorContentTest : public WholeGameContentTest
{
protected:
    static constexpr float FRAME_MS = 16.0f;
    static constexpr float SEQUENCE_LIMIT_MS = 20000.0f;

    LiveFloorContentTest()
    {
        add_stand_in_textures();
        screen.enter_scenes();
        Orvane::random_set_seed(7);
        FloorGenParams params = TestSupport::new_game_params(60, "mansion");
        dungeon.generate(params, 0, Difficulty_Normal);
        floor = std::make_unique<Floor>();
        logger.lines.clear();
    }

    ~LiveFloorContentTest() override
    {
        clear_fighters();
        floor.reset();
        screen.shutdown();
    }

    // Without a graphics device no texture loads, and the resource manager searches the folders for its file again
    // at every lookup: that search was nearly all the time of a headless floor load. A stand-in under each
    // picture's name, with and without its extension, is found at once.
    void add_stand_in_textures()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ROOT))
        {
            const std::filesystem::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".png" && path.extension() != ".jpg"))
                continue;
            for (const std::string& name : {path.stem().string(), path.filename().string()})
            {
                auto* texture = new FakeTexture();
                texture->name = name;
                resources.add_resource(Orvane::ResourceType_Texture, texture);
            }
        }
    }

    // Loads a floor of the dungeon as the game does on the way down. The floor on screen is forgotten first rather
    // than stored, so that every load starts from the floor as generated.
    void load_floor(int index)
    {
        floor->build(nullptr);
        floor->load(index);
    }

    // A fresh load of the first floor, and the middle of an open stretch of it: 5 x 5 tiles of bare floor.
    std::optional<Orvane::Vector2<int>> rebuild()
    {
        load_floor(0);
        const Orvane::Vector2<int> size = floor->get_grid_size();
        for (int y = 3; y < size.y - 3; ++y)
        {
            for (int x = 3; x < size.x - 3; ++x)
            {
                bool open = true;
                for (int dy = -2; dy <= 2 && open; ++dy)
                {
                    for (int dx = -2; dx <= 2 && open; ++dx)
                    {
                        const Tile* tile = floor->get_tile(x + dx, y + dy);
                        open = tile->type == Tile_Walkable && tile->occupant == nullptr && tile->objects.empty();
                    }
                }
                if (open)
                    return Orvane::Vector2<int>(x, y);
            }
        }
        return std::nullopt;
    }

    void clear_fighters()
    {
        screen.hero = nullptr;
        if (hero != nullptr)
        {
            if (Tile* tile = floor->get_tile(hero->tile.x, hero->tile.y);
                tile != nullptr && tile->occupant == hero.get())
                tile->occupant = nullptr;
            hero->unlink(floor.get());
            floor->unlink(hero.get());
        }
        hero.reset();
    }

    // Runs frames until no sequence is left, as the game loop runs them; false when one is still going at the limit.
    bool run_out()
    {
        for (float spent_ms = 0.0f; spent_ms < SEQUENCE_LIMIT_MS && !combat.active.empty(); spent_ms += FRAME_MS)
        {
            animations.update(FRAME_MS);
            float elapsed = FRAME_MS;
            screen.update(elapsed);
        }
        return combat.active.empty();
    }

    Dungeon dungeon;
    Orvane::AnimationManager animations;
    GameScreen screen;
    TurnHandler turns;
    CombatHandler combat;
    std::unique_ptr<Floor> floor;
    std::unique_ptr<Hero> hero;
};
} // namespace

// Every floor of every selectable dungeon, at every map size, built live: each record the generator left must
// become its object without a warning (a record naming an object the content lacks, or one that finds no room, is
// logged), and the chest of the last floor's final room, opened, must drop the lantern that wins the run.
TEST_F(LiveFloorContentTest, EveryFloorBuildsEveryObjectAndTheFinalChestYieldsTheLantern)
{
    // A load costs ten times a generation; five seeds still load some 270 floors, on which every kind of record
    // the content can place turns up many times.
    constexpr int SEEDS = LOADED_SEEDS;
    for (const DungeonDefinition* definition : database->selectable_dungeons())
    {
        for (const int size : {60, 80, 110})
        {
            const auto started = std::chrono::steady_clock::now();
            for (int seed = 1; seed <= SEEDS; ++seed)
            {
                SCOPED_TRACE(definition->name + " " + std::to_string(size) + " seed " + std::to_string(seed));
                Orvane::random_set_seed(static_cast<unsigned>(seed));
                FloorGenParams params = TestSupport::new_game_params(size, definition->name.c_str());
                floor->build(nullptr); // the floor on screen belongs to the dungeon about to go
                dungeon.generate(params, 0, Difficulty_Normal);
                ASSERT_EQ(dungeon.floors.size(), definition->floors.size());
                complaints(); // what the generation says is the other test's

                for (int index = 0; index < static_cast<int>(dungeon.floors.size()); ++index)
                {
                    load_floor(index);
                    EXPECT_EQ(complaints(), "") << "floor " << index;
                }

                // The last floor is still built: its final room's chest.
                Treasure_Chest* final_chest = nullptr;
                const Orvane::Vector2<int> size_of = floor->get_grid_size();
                for (int x = 0; x < size_of.x; ++x)
                {
                    for (int y = 0; y < size_of.y; ++y)
                    {
                        for (GameObject* object : floor->get_tile(x, y)->objects)
                        {
                            auto* chest = dynamic_cast<Treasure_Chest*>(object);
                            if (chest != nullptr && std::find(chest->custom_loot.begin(), chest->custom_loot.end(),
                                                              "lantern_of_all_light") != chest->custom_loot.end())
                                final_chest = chest;
                        }
                    }
                }
                ASSERT_NE(final_chest, nullptr);
                final_chest->use();
                EXPECT_TRUE(final_chest->is_open);
                int lanterns = 0;
                for (int x = 0; x < size_of.x; ++x)
                {
                    for (int y = 0; y < size_of.y; ++y)
                    {
                        for (GameObject* object : floor->get_tile(x, y)->objects)
                            lanterns += object->name == "lantern_of_all_light" ? 1 : 0;
                    }
                }
                EXPECT_EQ(lanterns, 1);
                EXPECT_EQ(complaints(), "");
                if (testing::Test::HasFailure())
                    return;
            }
            std::printf("[ timing ] %s %dx%d: %d dungeons built in %.0f ms\n", definition->name.c_str(), size, size,
                        SEEDS, elapsed_ms(started));
        }
    }
}

// Every ability a creature can use, attack or spell, used once by a creature that has it on a built floor of the
// content against a monster beside it: the sequence must start, play its animation and visuals through the real
// turn and combat handlers, end, and log no warning or error. A hero's ability is used by the class that learns it,
// wielding its starting weapon; a monster's by the monster whose set gives it.
TEST_F(LiveFloorContentTest, EveryAbilityAndSpellRunsOneCombatSequence)
{
    // Who uses what: a class whose skills teach it, else the first monster whose set gives it.
    std::map<std::string, const Kit*> taught;
    for (const Kit& kit : KITS)
    {
        for (const auto& [name, skill] : database->class_skills[static_cast<std::size_t>(kit.hero_class)])
            for (const std::string& ability : skill->granted_abilities)
                taught.emplace(ability, &kit);
    }
    struct MonsterUser
    {
        std::string name;
        EntityStats* stats;
        EntityEquipment* equipment;
    };
    std::map<std::string, MonsterUser> given;
    for (const FloorTheme* theme : database->floor_themes)
    {
        for (const FloorMonster& monster : theme->monsters)
        {
            if (monster.equipment == nullptr)
                continue;
            for (const EntityAbility& ability : monster.equipment->abilities)
                given.emplace(ability.name, MonsterUser{monster.name, monster.stats, monster.equipment});
        }
    }
    const FloorMonster& plain = database->floor_themes.front()->monsters.front();

    int used = 0;
    for (const auto& [name, ability] : database->abilities)
    {
        auto* active = dynamic_cast<Ability_Active*>(ability);
        if (active == nullptr)
            continue;
        SCOPED_TRACE("ability " + name);
        const bool by_hero = taught.count(name) != 0;
        ASSERT_TRUE(by_hero || given.count(name) != 0) << "no class and no monster can use it";

        const std::optional<Orvane::Vector2<int>> spot = rebuild();
        ASSERT_TRUE(spot.has_value()) << "the floor has no open stretch";
        const Orvane::Vector2<int> at = *spot;
        clear_fighters();
        turns.actors.clear();
        turns.current = 0;

        // The hero stands at the spot, the monster beside it; either may be the user.
        const Kit& kit = by_hero ? *taught.at(name) : KITS[0];
        hero.reset(database->create_hero(kit.hero_class));
        ASSERT_NE(hero, nullptr);
        hero->auto_delete = false;
        hero->learn_skill(database->find_skill(kit.skill));
        Item* weapon = crafter->create_item(ItemType_Equipment, kit.equipment.front().first, CraftRange{false, 1, 1});
        ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Weapon, dynamic_cast<Equipment_Item*>(weapon), true), nullptr);
        screen.hero = hero.get();
        floor->add_character(hero.get(), at.x, at.y);

        const MonsterUser monster = by_hero ? MonsterUser{plain.name, plain.stats, plain.equipment} : given.at(name);
        Enemy* enemy = database->create_enemy_by_name(monster.name, monster.stats, monster.equipment, 3);
        ASSERT_NE(enemy, nullptr);
        floor->add_character(enemy, at.x + 1, at.y);
        turns.add_actor(hero.get());
        turns.add_actor(enemy);

        LiveObject* user = by_hero ? static_cast<LiveObject*>(hero.get()) : enemy;
        LiveObject* other = by_hero ? static_cast<LiveObject*>(enemy) : hero.get();
        user->learn_ability(active);
        user->current_mana = std::max(user->current_mana, active->mana_cost);
        // Both live through the hit, so that what runs is the ability and not a death.
        other->set_base_stat(Stat_Hp, 100000);
        other->current_hp = 100000;
        // Teleports, traps and summons go to a free tile beside the user; everything else at the opponent.
        const bool to_free_tile = active->damage_type == Damage_Teleport || active->damage_type == Damage_Trap ||
                                  active->damage_type == Damage_Summon;
        Orvane::Vector2<int> aim = active->cast_rule == CastRule_Self ? user->tile : other->tile;
        if (to_free_tile)
            aim = Orvane::Vector2<int>(user->tile.x, user->tile.y - 1);
        screen.reveal_around(hero->tile);
        logger.lines.clear();

        Spell* spell = dynamic_cast<Spell*>(active);
        const bool started = spell != nullptr ? combat.start_spell(spell, user, aim.x, aim.y)
                                              : combat.start_ability_attack(active, user, aim.x, aim.y);
        ASSERT_TRUE(started) << complaints();
        EXPECT_TRUE(run_out()) << "the sequence never ended";
        EXPECT_EQ(turns.combat_turn->count, 0);
        EXPECT_EQ(complaints(), "");
        ++used;
    }
    EXPECT_GT(used, 0);
}
