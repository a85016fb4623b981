// The objects of a stored floor, built by the live floor from the content database and the records' keys: small
// content files in a temporary resource root, loaded through the real loaders, and floors built through
// Floor::load as the game does.
#include "game/world/Floor.h"

#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Enemy.h"
#include "game/rules/Item.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonLight.h"
#include "game/world/DungeonProp.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/FloorGenParams.h"
#include "game/world/GameObject_Custom.h"
#include "game/world/Hazard.h"
#include "game/world/ItemContainer.h"
#include "game/world/ItemGold.h"
#include "game/world/QuestArtifact.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Teleport_Pad.h"
#include "game/world/Treasure_Chest.h"
#include "game/world/Tile.h"
#include "support/HostileNumbers.h"
#include "tests/game/world/GenerationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The dragon is the only entity marked as a boss, so a random draw from the boss visuals can give
// only "dragon", and tests can name the result without fixing the seed.
constexpr const char* OBJECTS_ENEMIES = R"(<entities>
  <entity name="rat" label="Rat"/><entity name="bat" label="Bat"/><entity name="ghoul" label="Ghoul"/>
  <entity name="dragon" label="Dragon" boss="1"/>
</entities>)";
constexpr const char* OBJECTS_HEROES = R"(<entities><entity name="hero_warrior" label="Warrior"/></entities>)";
// Only these three names have stats here. The dragon has none of its own, which is why the boss
// test builds its comparison creatures from "regular_boss".
constexpr const char* OBJECTS_STATS = R"(<entity_stats>
  <entity_stats name="regular_boss"><stat name="vitality" value="10"/><stat name="wisdom" value="7"/>
    <stat name="agility" value="5"/><stat name="hp" value="40"/><stat name="mana" value="12"/>
    <stat name="accuracy" value="30"/><stat name="sight_radius" value="6"/></entity_stats>
  <entity_stats name="hero_warrior"><stat name="hp" value="30"/><stat name="mana" value="8"/></entity_stats>
  <entity_stats name="rat"><stat name="hp" value="11"/></entity_stats>
</entity_stats>)";
// Only the gold has the type "money", and it is the item the tests expect to become an ItemGold.
constexpr const char* OBJECTS_ITEMS = R"(<item name="gold" type="money" label_name="Gold"/>
<item name="potion" type="drink" prob="0.9" item_lvl="1"/><item name="sword" prob="0.5" item_lvl="1"/>
<item name="shield" prob="0.4" item_lvl="1"/><item name="ring" type="treasure" prob="0.3" item_lvl="2"/>)";
// Every kind of map object with the keys its build reads; "statue" stands on 2 x 2 tiles, "torch" carries a light.
constexpr const char* OBJECTS = R"(<objects><common>
  <object name="teleport_pad" label_name="Pad" sheet="o" img="pad" type="teleport_pad" walkable="1"/>
  <object name="shrine" label_name="Shrine" sheet="o" img="shrine" type="shrine" walkable="1"/>
  <object name="loose_tile" sheet="o" type="loose_tile" walkable="1"/>
  <object name="quest_stone" label_name="Stone" sheet="o" img="stone" type="quest_stone">
    <prop name="disabled" value="stone_used"/></object>
  <object name="hazard_spikes" label_name="Spikes" sheet="o" img="spikes" type="hazard" walkable="1">
    <prop name="can_be_disabled" value="1"/><prop name="sound_use" value="spikes_hit"/></object>
  <object name="hazard_trap" label_name="Trap" sheet="o" img="trap" type="hazard" walkable="1"/>
  <object name="chest" label_name="Chest" sheet="o" img="chest" type="treasure_chest" prob="0.3">
    <prop name="closed_image" value="chest_closed"/><prop name="treasure_slots" value="3"/></object>
  <object name="barrel" label_name="Barrel" sheet="o" img="barrel" type="item_container">
    <prop name="broken_img" value="barrel_broken"/><prop name="trap_or_loot" value="1"/>
    <prop name="require_weapons" value="0"/></object>
  <object name="fountain_mana" label_name="Fountain" sheet="o" img="fountain" type="fountain">
    <prop name="type" value="mana"/><prop name="depleted_img" value="fountain_dry"/></object>
  <object name="table" sheet="o" img="table" type="scenario" sx="2" sy="1" prob="0.4"/>
</common><cave>
  <object name="stalagmite" sheet="o" img="stalagmite" type="scenario" prob="0.6"/>
  <object name="statue" sheet="o" img="statue" type="scenario" sx="2" sy="2" prob="0"/>
  <object name="torch" sheet="o" img="torch" type="scenario" prob="0">
    <prop name="light" value="1"/><prop name="light_y" value="-6"/><prop name="light_radius" value="80"/>
    <prop name="light_color" value="255;120;40;200"/><prop name="light_anim" value="900"/>
    <prop name="light_radius_dif" value="10"/></object>
  <object name="dull_torch" sheet="o" img="torch" type="scenario" prob="0">
    <prop name="light" value="1"/><prop name="light_radius" value="50"/><prop name="light_color" value="9;9;9"/>
  </object>
</cave></objects>)";

// Shared setup for all tests below. A test makes records with record(), hands them to build(),
// which stores them in a new FloorDescriptor and loads it into the live floor, and then looks at
// the tiles through object_at() and creature_at(). The log collected in logger.lines shows which
// records were turned down.
class FloorObjectsTest : public TestSupport::GenerationFixture
{
protected:
    // Every img, closed_image, broken_img and similar name in OBJECTS has an area of the same name
    // on sheet "o". A picture added to the definitions needs its area added here too.
    FloorObjectsTest()
    {
        add_sheet("cave_tiles", {"floor_0", "floor_1", "top_empty", "wall_side_1", "top_top_1", "stairs_down",
                                 "stairs_up", "door", "door_open"});
        add_sheet("o", {"pad", "shrine", "stone", "stone_used", "spikes", "trap", "chest", "chest_closed", "barrel",
                        "barrel_broken", "fountain", "fountain_dry", "table", "stalagmite", "statue", "torch"});
        add_sheet("deco", {"bones", "web", "moss"});
        load_content(OBJECTS_ENEMIES);
    }

    // Drops the live floor first, while the dungeon, the entry and the inherited database and
    // resources it was built from still exist.
    ~FloorObjectsTest() override { floor.reset(); }

    // Makes a sheet without any image file: each name becomes a 24 x 24 area, placed side by side
    // in the order given, so the third name starts at x = 48.
    void add_sheet(const std::string& sheet_name, const std::vector<std::string>& names)
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        for (size_t i = 0; i < names.size(); ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = names[i];
            area->texture_name = "none";
            area->source = Orvane::Rectangle<float>(static_cast<float>(i) * 24.0f, 0.0f, 24.0f, 24.0f);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    // Writes the whole set of content files and loads them through the database's own loaders.
    // Only the enemies vary, so a test can call this again with another list; every other file is
    // written with the same text as before.
    void load_content(const char* enemies)
    {
        // Creates the missing parent directories as well and does nothing when they exist, so a
        // second call in the same test is fine.
        std::filesystem::create_directories(temp / "database/lang");
        write("database/enemies.entity", enemies);
        write("database/hero.entity", OBJECTS_HEROES);
        write("database/npc.entity", "<entities/>");
        write("database/entities_stats.entity", OBJECTS_STATS);
        write("database/dungeon_floors.xml", TestSupport::FLOORS);
        write("database/items_db.xml", OBJECTS_ITEMS);
        write("database/objects_db.xml", OBJECTS);
        write("database/dungeon_rooms_db.xml", TestSupport::ROOMS);
        // Empties the database before loading, so that a second call replaces the earlier content
        // instead of adding to it. The test without bosses depends on this to get an empty visual
        // list.
        database.clear_all();
        database.load_entity_stats();
        database.load_enemies();
        database.load_npcs();
        database.load_heroes();
        database.load_floors();
        database.load_items();
        database.load_objects();
        database.load_rooms();
    }

    // An open 8 x 6 room of the theme "cave" holding the given records, built as the game builds a floor.
    Floor& build(const std::vector<DungeonProp*>& records, int floor_number = 0)
    {
        // Each call adds another stored floor and leaves the earlier ones in place, so
        // dungeon.floors.back() is the floor built last.
        auto* stored = new FloorDescriptor();
        stored->theme_name = "cave";
        stored->floor_number = floor_number;
        // All built floors share the one entry of the fixture. A test that needs another monster
        // level must set it before calling build.
        stored->floor_entry = &entry;
        stored->size = Vector2<int>(8, 6);
        stored->grid.assign(8, 6);
        // The outer ring is wall (x = 0 or 7, y = 0 or 5), which leaves x from 1 to 6 and y from 1
        // to 4 walkable. Records meant to stand in the open belong in that range.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 6; ++y)
                stored->grid[x][y].type = x == 0 || y == 0 || x == 7 || y == 5 ? Tile_Wall : Tile_Walkable;
        stored->props = records;
        dungeon.floors.push_back(stored);
        // The live floor is made once and then reused, so a second build in a test also exercises
        // leaving the previous floor. The hazard pool test relies on this.
        if (!floor)
            floor = std::make_unique<Floor>();
        // The new descriptor was pushed last, so its index is the size minus one.
        floor->load(static_cast<int>(dungeon.floors.size()) - 1);
        return *floor;
    }

    // Makes a record on the heap with its tile and its extra keys. The caller either passes it to
    // build, which puts it among the stored floor's props, or holds it in a unique_ptr when it
    // goes on no floor.
    static DungeonProp* record(ObjectType type, const char* name, int x, int y,
                               const std::vector<std::pair<const char*, const char*>>& pairs = {})
    {
        auto* made = new DungeonProp(type, name);
        made->tile = Vector2<int>(x, y);
        for (const auto& [key, value] : pairs)
            made->add(key, value);
        return made;
    }

    // Returns the first object on the tile that is a T or derives from it, or nullptr when there
    // is none. With T = GameObject it is simply the first object, so such calls need a tile
    // holding just one. Creatures are not found here, because they are the tile's occupant and not
    // in its object list.
    template <typename T> T* object_at(int x, int y) const
    {
        for (GameObject* object : floor->get_tile(x, y)->objects)
            if (auto* found = dynamic_cast<T*>(object))
                return found;
        return nullptr;
    }

    // Gives nullptr both for an empty tile and for an occupant that is not an Enemy, since
    // dynamic_cast passes a null pointer through.
    Enemy* creature_at(int x, int y) const { return dynamic_cast<Enemy*>(floor->get_tile(x, y)->occupant); }

    // Counts log lines containing the text; a line holding it twice still counts once. Tests that
    // count exactly clear logger.lines just before the build, so that lines of earlier builds do
    // not add up.
    int lines_with(const std::string& part) const
    {
        return static_cast<int>(std::count_if(logger.lines.begin(), logger.lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // floor goes before the entry and the dungeon that it was loaded from.
    Dungeon dungeon;
    DungeonFloor entry;
    std::unique_ptr<Floor> floor;
};

// The pairing is random, so the test does not ask which pad leads where. It checks what must hold
// for any draw: a target is the tile of another listed pad, that pad leads back, and the number of
// pads left over is right.
TEST_F(FloorObjectsTest, UnlinkedPadsArePairedAtRandomAndASavedTargetIsKept)
{
    struct PadCase
    {
        const char* what;
        std::vector<std::vector<std::pair<const char*, const char*>>> pads; // the keys of each pad, at (1 + i, 1)
        int without_target;                                                  // pads left with no target
    };
    // With three free pads one pair forms and one pad is left, hence 1. In the last case the pad
    // with saved keys takes no part, so the other two pair up and none is left, hence 0.
    const PadCase CASES[] = {
        {"two unlinked pads lead to each other", {{}, {}}, 0},
        {"of three, one stays without a target", {{}, {}, {}}, 1},
        {"a single pad stays without", {{}}, 1},
        {"a saved target is kept and its pad is left out of the pairing",
         {{{"t_floor", "2"}, {"t_tile_X", "5"}, {"t_tile_Y", "4"}}, {}, {}},
         0},
    };
    for (const PadCase& test : CASES)
    {
        SCOPED_TRACE(test.what);
        std::vector<DungeonProp*> records;
        for (size_t i = 0; i < test.pads.size(); ++i)
            records.push_back(record(Object_TeleportPad, "teleport_pad", 1 + static_cast<int>(i), 1, test.pads[i]));
        // The floor number is 3 while the saved target names floor 2, so t_floor alone tells a pad
        // paired here from the one that kept its saved target.
        build(records, 3);

        // Keyed by tile, so that a pad's target can be looked up directly as its partner.
        std::map<std::pair<int, int>, Teleport_Pad*> pads;
        for (size_t i = 0; i < test.pads.size(); ++i)
        {
            Teleport_Pad* pad = object_at<Teleport_Pad>(1 + static_cast<int>(i), 1);
            ASSERT_NE(pad, nullptr);
            pads[{pad->tile.x, pad->tile.y}] = pad;
        }
        int without = 0;
        for (const auto& [at, pad] : pads)
        {
            const Vector2<int> target = pad->get_target_tile();
            // An x of -1 marks a pad without a target, and its floor must then be -1 as well.
            if (target.x == -1)
            {
                ++without;
                EXPECT_EQ(pad->t_floor, -1);
                continue;
            }
            if (pad->t_floor == 2) // the saved one
            {
                // No pad stands on (5, 4), so the saved target can only be compared with its keys
                // and not followed to a partner.
                EXPECT_EQ(target, Vector2<int>(5, 4));
                continue;
            }
            EXPECT_EQ(pad->t_floor, 3) << "a pair lies on this floor";
            const auto partner = pads.find(std::make_pair(target.x, target.y));
            ASSERT_NE(partner, pads.end());
            EXPECT_EQ(partner->second->get_target_tile(), Vector2<int>(at.first, at.second)) << "pairs lead both ways";
        }
        EXPECT_EQ(without, test.without_target);
    }
}

// The boss's stats are multiplied by a random factor from 1.9 to 2.6. The test therefore builds
// the same creature at both ends of that range and requires each base stat to lie between the two.
TEST_F(FloorObjectsTest, ABossRecordWithoutStatsTakesTheRegularBossStatsRaisedAndAVisualOfTheBossList)
{
    // This record names no visual, so the build has to draw one from the boss list. The plain
    // enemy beside it names its visual and serves as the counterpart that must stay unraised.
    DungeonProp* boss = record(Object_Entity, "boss", 3, 2);
    DungeonProp* plain = record(Object_Entity, "enemy", 5, 2, {{"enemy_custom_visual", "rat"}});
    build({boss, plain});
    // The same creature made the way the build makes it, raised by the smallest and by the largest factor, stat by
    // stat in the same order (a stat may derive from those before it).
    const auto raised = [this](float factor) {
        std::unique_ptr<Enemy> made(database.create_enemy_by_name(
            "dragon", database.find_entity_stats("regular_boss"), nullptr, entry.monsters_level));
        // Each new value is cut to a whole number: a stat of 7 becomes 13 at 1.9 (13.3) and 18 at
        // 2.6 (18.2). Because get_stat is read again after the earlier stats were set, changing
        // the order of the loop could change the bounds.
        for (int stat = 0; stat < STAT_COUNT; ++stat)
            made->set_base_stat(stat, static_cast<int>(static_cast<float>(made->get_stat(stat)) * factor));
        return made;
    };
    const std::unique_ptr<Enemy> low = raised(1.9f);
    const std::unique_ptr<Enemy> high = raised(2.6f);
    // An unraised dragon, used to show that the raise also reaches the hit-point maximum and not
    // only the base stats.
    std::unique_ptr<Enemy> reference(database.create_enemy_by_name(
        "dragon", database.find_entity_stats("regular_boss"), nullptr, entry.monsters_level));

    Enemy* dragon = creature_at(3, 2);
    ASSERT_NE(dragon, nullptr);
    EXPECT_EQ(dragon->name, "dragon") << "the one visual of the boss list";
    EXPECT_EQ(boss->name, "dragon") << "the record names the creature it became, so storing keeps it";
    EXPECT_TRUE(dragon->is_boss);
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        SCOPED_TRACE(stat);
        EXPECT_GE(dragon->base_stats[stat], low->base_stats[stat]);
        EXPECT_LE(dragon->base_stats[stat], high->base_stats[stat]);
    }
    EXPECT_GT(dragon->max_hp(), reference->max_hp());
    // Raising the stats also raises the maxima, so the current values have to be filled up
    // afterwards; otherwise the boss would enter the floor already wounded or short of mana.
    EXPECT_EQ(dragon->current_hp, dragon->max_hp());
    EXPECT_EQ(dragon->current_mana, dragon->max_mana());
    EXPECT_FLOAT_EQ(dragon->scale.x, 1.3f);
    EXPECT_FLOAT_EQ(dragon->scale.y, 1.3f);

    Enemy* rat = creature_at(5, 2);
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->name, "rat");
    EXPECT_FALSE(rat->is_boss);
    EXPECT_FLOAT_EQ(rat->scale.x, 1.0f);
    // Exactly one entry: the creature must be in the floor's list of enemies as well as on its
    // tile, and must not be added twice.
    EXPECT_EQ(std::count(floor->enemies.begin(), floor->enemies.end(), rat), 1);
    EXPECT_FLOAT_EQ(rat->depth, floor->creature_depth(2));
}

// The difficulty's hit-point scale may hold any number: a boss raised from such hit points keeps them at the end of
// the int range, NaN leaving only what its other stats give.
TEST_F(FloorObjectsTest, ABossRaisedFromHitPointsOfAnyScaleKeepsThemInTheIntRange)
{
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        // Set before the build, because the creature and its hit points are made while the floor
        // loads.
        database.config.enemies_hp_global_scale = number.value;
        build({record(Object_Entity, "boss", 3, 2)});
        Enemy* dragon = creature_at(3, 2);
        ASSERT_NE(dragon, nullptr);
        EXPECT_TRUE(dragon->is_boss);
        // A saturated value of 0 stands for a scale that leaves no hit points of its own. What
        // remains comes from the other stats and is small, so the limit of 1000 tells it clearly
        // from a value stuck at an end of the int range.
        if (number.saturated == 0)
        {
            EXPECT_GE(dragon->base_stats[Stat_Hp], 0) << "what the other stats give, raised";
            EXPECT_LT(dragon->base_stats[Stat_Hp], 1000) << "what the other stats give, raised";
        }
        else
        {
            EXPECT_EQ(dragon->base_stats[Stat_Hp], number.saturated);
        }
    }
    database.config.set_defaults();
}

// The ghost comes from a record that carries the dead hero's stats, and it is also raised by two
// levels. Both must show in the result, so it is compared with a hero who read the same keys at
// the plain monster level.
TEST_F(FloorObjectsTest, AHeroGhostIsTranslucentFlaggedAndTwoLevelsAboveTheFloorsMonsters)
{
    // Must be set before the build, which reads the level through the shared entry. With 4 here
    // the ghost has to come out at level 6.
    entry.monsters_level = 4;
    const std::vector<std::pair<const char*, const char*>> keys = {{"class_type", "warrior"},
                                                                   {"enemy_custom_visual", "hero_warrior"},
                                                                   {"has_stat", "1"},
                                                                   {"stat5", "55"},
                                                                   {"stat6", "9"}};
    build({record(Object_Entity, "hero_ghost", 2, 3, keys)});

    Enemy* ghost = creature_at(2, 3);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name, "hero_warrior");
    EXPECT_TRUE(ghost->is_ghost);
    EXPECT_EQ(ghost->color.a, 100);
    EXPECT_EQ(ghost->level, 4 + 2);
    // The dead hero's own record read into the same creature, without the two levels.
    std::unique_ptr<Enemy> unraised(
        database.create_enemy_by_name("hero_warrior", database.find_entity_stats("hero_warrior"), nullptr, 4));
    // Held in a unique_ptr because this record is read once and goes on no floor. It has the same
    // keys as the ghost's record, so the two levels are what sets the creatures apart.
    std::unique_ptr<DungeonProp> same(record(Object_Entity, "hero_warrior", 2, 3, keys));
    unraised->update_from_prop(*same);
    EXPECT_GT(ghost->max_hp(), unraised->max_hp()) << "the levels it was raised by stay";
    EXPECT_EQ(ghost->current_hp, ghost->max_hp());
    EXPECT_EQ(ghost->current_mana, ghost->max_mana());
}

// Each record has tiles of its own, so every lookup by tile finds exactly the object made from
// that record.
TEST_F(FloorObjectsTest, ItemsMoneyLooseTilesAndLargeObjectsTakeTheirPlaces)
{
    build({record(Object_Item, "gold", 1, 1), record(Object_Item, "gold", 2, 1, {{"amount", "37"}}),
           record(Object_LooseTile, "loose_tile", 3, 1), record(Object_Scenario, "statue", 4, 2),
           record(Object_ItemContainer, "barrel", 1, 3, {{"destroyed", "1"}})});

    ItemGold* single = object_at<ItemGold>(1, 1);
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->get_amount(), 1) << "money without an amount is one coin";
    ASSERT_NE(object_at<ItemGold>(2, 1), nullptr);
    EXPECT_EQ(object_at<ItemGold>(2, 1)->get_amount(), 37);
    EXPECT_EQ(single->position, floor->tile_to_pixel_center(1, 1));

    Tile* ground = floor->get_tile(3, 1);
    ItemContainer* loose = object_at<ItemContainer>(3, 1);
    ASSERT_NE(loose, nullptr);
    // Without this check the comparison of area names below could pass with two empty names and
    // prove nothing.
    ASSERT_FALSE(ground->get_area_name().empty());
    EXPECT_EQ(loose->get_type(), Object_LooseTile);
    EXPECT_EQ(loose->get_sheet_name(), ground->get_sheet_name());
    EXPECT_EQ(loose->get_area_name(), ground->get_area_name()) << "it shows the tile it replaces";
    EXPECT_EQ(loose->position, ground->position) << "the tile's top-left corner, not its centre";
    // Shows that the corner and the centre really are different points here, so the check before
    // it can tell them apart.
    EXPECT_NE(loose->position, floor->tile_to_pixel_center(3, 1));
    EXPECT_FLOAT_EQ(loose->depth, 0.9799981f);
    EXPECT_TRUE(loose->delete_on_use && loose->walkable_after && !loose->require_weapons);
    EXPECT_EQ(loose->loot_min, 2);
    EXPECT_EQ(loose->loot_max, 4);
    EXPECT_EQ(loose->label, "Loose floor tile");

    // Asking for the plain base type works because nothing else lies on this tile.
    GameObject* statue = object_at<GameObject>(4, 2);
    ASSERT_NE(statue, nullptr);
    // The 2 x 2 footprint starting at (4, 2) covers x 4 to 5 and y 2 to 3. All four tiles must
    // list the same object, each exactly once.
    for (const Vector2<int> at : {Vector2<int>(4, 2), Vector2<int>(5, 2), Vector2<int>(4, 3), Vector2<int>(5, 3)})
        EXPECT_EQ(std::count(floor->get_tile(at.x, at.y)->objects.begin(), floor->get_tile(at.x, at.y)->objects.end(),
                             statue),
                  1);
    EXPECT_EQ(statue->position, floor->tile_to_pixel_center(4, 2)) << "placed once, on its top-left tile";
    EXPECT_EQ(statue->get_tile_size(), Vector2<int>(2, 2));

    ItemContainer* barrel = object_at<ItemContainer>(1, 3);
    ASSERT_NE(barrel, nullptr);
    // The destroyed state comes from the record's own key, while the next three values come from
    // the barrel's definition. The build has to combine both sources.
    EXPECT_TRUE(barrel->destroyed);
    EXPECT_TRUE(barrel->trap_or_loot);
    EXPECT_FALSE(barrel->require_weapons);
    EXPECT_EQ(barrel->broken_img, "barrel_broken");

    floor->store_to_descriptor(dungeon.floors.back());
    // Four objects on one tile each and one statue on four tiles: writing once per tile would give
    // 8 records instead of 5.
    EXPECT_EQ(dungeon.floors.back()->props.size(), 5u) << "the statue is written once";
}

// The first four records carry no keys, so whatever is checked on them must come from their
// definitions. The rug is the opposite: it has no definition, and its record brings sheet, picture
// and size itself.
TEST_F(FloorObjectsTest, MapObjectsTakeTheSettingsOfTheirDefinitions)
{
    build({record(Object_TreasureChest, "chest", 1, 1), record(Object_Fountain, "fountain_mana", 2, 1),
           record(Object_Shrine, "shrine", 3, 1), record(Object_QuestStone, "quest_stone", 4, 1),
           record(Object_Custom, "rug", 5, 1,
                  {{"sheet", "o"}, {"image", "table"}, {"z_on_ground", "1"}, {"sx", "2"}, {"sy", "2"}})});

    Treasure_Chest* chest = object_at<Treasure_Chest>(1, 1);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->treasure_slots, 3);
    EXPECT_EQ(chest->closed_image, "chest_closed");
    EXPECT_EQ(chest->label, "Chest");

    ResourceFountain* fountain = object_at<ResourceFountain>(2, 1);
    ASSERT_NE(fountain, nullptr);
    // The definition gives the kind as the text "mana", which the build turns into the enum value.
    EXPECT_EQ(fountain->kind, ResourceFountain::KIND_MANA);
    EXPECT_EQ(fountain->depleted_img, "fountain_dry");

    Shrine* shrine = object_at<Shrine>(3, 1);
    ASSERT_NE(shrine, nullptr);
    // The tile keeps its animated things as Reference pointers, so the shrine is cast to that type
    // before it is counted. A count of 1 also rules out a double entry, which a plain search would
    // miss.
    const auto& animated = floor->get_tile(3, 1)->animated_objects;
    EXPECT_EQ(std::count(animated.begin(), animated.end(), static_cast<Orvane::Reference*>(shrine)), 1)
        << "the floor animates it while it is in view";
    EXPECT_EQ(shrine->position, floor->tile_to_pixel_center(3, 1));

    QuestArtifact* stone = object_at<QuestArtifact>(4, 1);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->used_image, "stone_used");

    GameObject_Custom* rug = object_at<GameObject_Custom>(5, 1);
    ASSERT_NE(rug, nullptr);
    // The rug is 2 x 2 from (5, 1), so (6, 2) is its far corner. Finding the same object there
    // shows that the record's sx and sy were used.
    EXPECT_EQ(object_at<GameObject_Custom>(6, 2), rug);
    EXPECT_FLOAT_EQ(rug->depth, 0.97998f) << "lying flat, no stack gives it a depth";
}

// A light is known in two places, the floor's list of lights and the animated objects of its tile.
// The test checks that it enters both with the right values and leaves both when its owner is
// released.
TEST_F(FloorObjectsTest, AnObjectLightTakesItsColourAndPulseAndGoesWithItsObject)
{
    build({record(Object_Scenario, "torch", 2, 2), record(Object_Scenario, "dull_torch", 4, 2)});
    // The fixed positions used below depend on this order: the hero's light is at 0, followed by
    // the torches in the order of their records.
    ASSERT_EQ(floor->lights.size(), 3u) << "the hero's light and one per torch";

    const DungeonLight* torch = floor->lights[1];
    EXPECT_EQ(torch->owner, object_at<GameObject>(2, 2));
    EXPECT_EQ(torch->color, Orvane::Color(255, 120, 40, 200));
    // The light sits at the tile's centre with the definition's light_y of -6 added to y; no
    // offset in x is given.
    EXPECT_EQ(torch->position, floor->tile_to_pixel_center(2, 2) + Vector2<float>(0.0f, -6.0f));
    EXPECT_FLOAT_EQ(torch->radius, 80.0f);
    EXPECT_TRUE(torch->pulsing);
    // The pulse swings by light_radius_dif around the radius: 80 - 10 = 70 and 80 + 10 = 90.
    EXPECT_FLOAT_EQ(torch->pulse_min, 70.0f);
    EXPECT_FLOAT_EQ(torch->pulse_max, 90.0f);
    EXPECT_FLOAT_EQ(torch->pulse_duration, 900.0f);
    const auto& animated = floor->get_tile(2, 2)->animated_objects;
    EXPECT_NE(std::find(animated.begin(), animated.end(), static_cast<const Orvane::Reference*>(torch)),
              animated.end());

    const DungeonLight* dull = floor->lights[2];
    EXPECT_EQ(dull->color, Orvane::Color(255, 255, 255, 255)) << "a colour of three parts is no colour";
    // This definition has no light_anim key, so the light stays steady.
    EXPECT_FALSE(dull->pulsing);

    object_at<GameObject>(4, 2)->release();
    ASSERT_EQ(floor->lights.size(), 2u) << "a released object takes its light along";
    EXPECT_EQ(floor->lights[1], torch);
    // The torch was the only thing on this tile, so its list must be empty. A light left in it
    // would still be animated after its object is gone.
    EXPECT_TRUE(floor->get_tile(4, 2)->animated_objects.empty());
}

// The first hazard is given values by its record (damage, message) and by its definition
// (can_be_disabled, sound). The second one defines none of them, so any value that survives the
// reuse of the object shows up as a difference from the defaults.
TEST_F(FloorObjectsTest, AHazardComesBackFromThePoolWithNothingOfItsLastRecord)
{
    build({record(Object_Hazard, "hazard_spikes", 2, 2,
                  {{"damage_percent", "1"}, {"amount_damage", "0.25"}, {"message_on_use", "Ouch"}})});
    Hazard* spikes = object_at<Hazard>(2, 2);
    ASSERT_NE(spikes, nullptr);
    EXPECT_TRUE(spikes->damage_percent && spikes->can_be_disabled);
    EXPECT_EQ(spikes->sound_use, "spikes_hit");

    build({record(Object_Hazard, "hazard_trap", 3, 3)});
    Hazard* trap = object_at<Hazard>(3, 3);
    // From here on both pointers name the same object, so spikes no longer describes the first
    // hazard.
    ASSERT_EQ(trap, spikes) << "the floor reuses the hazards of the floor it left";
    // The single pooled hazard was taken out for the new record, so nothing may be left in the
    // pool.
    EXPECT_TRUE(floor->hazard_pool.empty());
    EXPECT_EQ(trap->name, "hazard_trap");
    EXPECT_EQ(trap->label, "Trap");
    EXPECT_FALSE(trap->damage_percent);
    // The default amount, not the 0.25 that the first record had set on the same object.
    EXPECT_FLOAT_EQ(trap->amount, 10.0f);
    EXPECT_EQ(trap->message_on_use, "");
    EXPECT_FALSE(trap->can_be_disabled);
    EXPECT_EQ(trap->sound_use, "");
    EXPECT_EQ(trap->get_area_name(), "trap");
}

// Records the build cannot make a live object of are skipped, each with one log line, and the rest still builds.
TEST_F(FloorObjectsTest, RecordsThatCannotBeBuiltAreSkippedWithALine)
{
    struct SkipCase
    {
        const char* what;
        ObjectType type;
        const char* name;
        Vector2<int> at;
        const char* line;
    };
    // The room is 8 x 6, so x = 8 is the first column outside it. The statue at (7, 4) starts
    // inside, but being two tiles wide it would also need column 8. The last case meets the rat
    // that every build below places on (5, 3) first.
    const SkipCase CASES[] = {
        {"an unknown creature", Object_Entity, "wyvern", {2, 2}, "Unable to find Entity with name wyvern"},
        {"a pad without its definition", Object_TeleportPad, "pad_of_old", {2, 2},
         "Can't find object properties for \"pad_of_old\""},
        {"a chest without its definition", Object_TreasureChest, "chest_of_old", {2, 2},
         "Can't find object properties for \"chest_of_old\""},
        {"a container without its definition", Object_ItemContainer, "crate_of_old", {2, 2},
         "Can't find object properties for \"crate_of_old\""},
        {"a plain object without its definition", Object_Scenario, "pillar", {2, 2},
         "Can't find object properties for \"pillar\""},
        {"a tile outside the grid", Object_Item, "gold", {8, 2}, "Record gold at 8, 2 lies outside the floor"},
        {"a negative tile", Object_Custom, "sign", {-1, 0}, "Record sign at -1, 0 lies outside the floor"},
        {"a footprint running off the grid", Object_Scenario, "statue", {7, 4},
         "Record statue at 7, 4 does not fit on the floor"},
        {"a second creature on a taken tile", Object_Entity, "rat", {5, 3},
         "Record rat at 5, 3 stands on an occupied tile"},
    };
    for (const SkipCase& test : CASES)
    {
        SCOPED_TRACE(test.what);
        // Cleared for each case, so that the count of 1 below speaks of this build alone.
        logger.lines.clear();
        // The doubtful record stands between two good ones. The rat before it and the potion after
        // it show that skipping one record neither undoes nor stops the others.
        build({record(Object_Entity, "rat", 5, 3), record(test.type, test.name, test.at.x, test.at.y),
               record(Object_Item, "potion", 1, 1)});
        EXPECT_EQ(lines_with(test.line), 1);
        EXPECT_NE(creature_at(5, 3), nullptr);
        EXPECT_NE(object_at<Item>(1, 1), nullptr) << "the records after it are built";
        floor->store_to_descriptor(dungeon.floors.back());
        // Only the rat and the potion are written back, so a skipped record does not return when
        // the floor is stored.
        EXPECT_EQ(dungeon.floors.back()->props.size(), 2u);
    }
}

// A record without a visual takes one from the boss list. When that list is empty there is nothing
// to draw from, and the record has to be skipped instead of picking from zero entries.
TEST_F(FloorObjectsTest, ABossWithoutAVisualWhenTheContentHasNoBossesIsSkipped)
{
    load_content(R"(<entities><entity name="rat" label="Rat"/></entities>)");
    // The count is 0 although a rat is loaded, because the list holds bosses only. This is the
    // condition the rest of the test needs.
    ASSERT_EQ(database.enemy_visual_count(), 0);
    // All three names draw a visual when their record gives none, so each has to cope with the
    // empty list.
    for (const char* name : {"boss", "enemy", "hero_ghost"})
    {
        SCOPED_TRACE(name);
        logger.lines.clear();
        build({record(Object_Entity, name, 2, 2),
               record(Object_Entity, "boss", 3, 2, {{"enemy_custom_visual", "rat"}})});
        EXPECT_EQ(floor->get_tile(2, 2)->occupant, nullptr);
        // Exactly one line for two records: the second names its visual and must not complain.
        EXPECT_EQ(lines_with("names no visual and the content has no enemy visuals"), 1);
        ASSERT_NE(creature_at(3, 2), nullptr) << "a record naming its visual needs no list";
        EXPECT_TRUE(creature_at(3, 2)->is_boss);
    }
}

// Every floor of a generated dungeon: each record becomes a live object, and what the floor stores builds again into
// the same records.
// Remains keep their picture and their walkable flag in their record: a floor left and entered again, and a copy of
// its records such as a saved game brings back, shows them where they lay, crossable as before, without a line.
TEST_F(FloorObjectsTest, RemainsComeBackWhereTheyLayAfterAFloorChangeAndALoadedGame)
{
    // The sheet is added only in this test, with three pictures to choose from, so that a wrong
    // picture after a reload can be noticed.
    add_sheet(Floor::DEATH_REMAINS_SHEET, {"bones_a", "bones_b", "bones_c"});
    const Vector2<int> AT(3, 2);
    struct Case
    {
        const char* what;
        TileType kind;
        bool with_item; // a potion already lies there
    };
    const Case CASES[] = {
        {"floor", Tile_Walkable, false},
        {"floor under a potion", Tile_Walkable, true},
        {"stairs down", Tile_StairsDown, false},
        {"stairs up", Tile_StairsUp, false},
        {"water", Tile_Water, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        std::vector<DungeonProp*> records;
        if (c.with_item)
            records.push_back(record(Object_Item, "potion", AT.x, AT.y));
        build(records);
        const int index = static_cast<int>(dungeon.floors.size()) - 1;
        // build makes only walls and walkable cells, so the kind under test is written into the
        // stored cell and the floor is loaded again to get a live tile of that kind.
        dungeon.floors.back()->grid[AT.x][AT.y].type = c.kind;
        floor->load(index);
        AStarGridParams walker;
        walker.allow_stairs = true;
        // Asked before the remains are laid, so each kind of tile is compared with its own earlier
        // answer. The walker may use stairs, so that stairs are not refused merely for being
        // stairs.
        const bool crossable = floor->is_walkable(AT.x, AT.y, &walker);
        // Fixes which picture is drawn, so a failure can be repeated.
        Orvane::random_set_seed(11);
        ASSERT_TRUE(floor->add_death_remains(AT));
        const GameObject_Custom* laid = object_at<GameObject_Custom>(AT.x, AT.y);
        ASSERT_NE(laid, nullptr);
        // Kept as a copy of the string, because the object it is read from belongs to the floor
        // that the loads below replace.
        const std::string picture = laid->get_area_name();
        ASSERT_FALSE(picture.empty());

        floor->store_to_descriptor(dungeon.floors.back());
        // What a saved game holds of the floor: its cells and each record's keys and values.
        const FloorDescriptor& left = *dungeon.floors.back();
        auto* saved = new FloorDescriptor();
        saved->theme_name = left.theme_name;
        saved->floor_entry = left.floor_entry;
        saved->size = left.size;
        saved->grid = left.grid;
        saved->decorated = left.decorated;
        // The records are cloned so that the two stored floors do not share them; a load or store
        // of one then cannot alter the other.
        for (const DungeonProp* stored : left.props)
            saved->props.push_back(stored->clone());
        dungeon.floors.push_back(saved);

        // The copy was pushed right after the original, hence index + 1. The first pass leaves the
        // floor and enters it again, the second enters the copy.
        for (const int entered : {index, index + 1})
        {
            SCOPED_TRACE(entered == index ? "entered again" : "loaded from the save");
            logger.lines.clear();
            floor->load(entered);
            EXPECT_EQ(lines_with("death_remains"), 0);
            EXPECT_EQ(lines_with("no image"), 0);
            const Tile* tile = floor->get_tile(AT.x, AT.y);
            // Searched by name and not taken as the first object, since a potion may lie on the
            // same tile.
            const auto remains = std::find_if(tile->objects.begin(), tile->objects.end(),
                                              [](const GameObject* o) { return o->name == "death_remains"; });
            ASSERT_NE(remains, tile->objects.end());
            EXPECT_NE(dynamic_cast<GameObject_Custom*>(*remains), nullptr);
            EXPECT_EQ((*remains)->get_sheet_name(), Floor::DEATH_REMAINS_SHEET);
            EXPECT_EQ((*remains)->get_area_name(), picture);
            EXPECT_EQ((*remains)->position, floor->tile_to_pixel_center(AT.x, AT.y));
            EXPECT_TRUE((*remains)->walkable);
            EXPECT_FALSE((*remains)->interactive);
            EXPECT_EQ(floor->is_walkable(AT.x, AT.y, &walker), crossable);
            // One object for the remains and one for the potion if there is one. A larger number
            // would mean that storing or loading had doubled something.
            EXPECT_EQ(tile->objects.size(), c.with_item ? 2u : 1u);
        }
    }
}

// A theme file asking for two million floor variants weighing 1e37 each loads with its numbers held, and a floor of
// 30 x 30 cells still builds within a second (it took eight before).
TEST_F(FloorObjectsTest, ATileHungryThemeStillBuildsItsFloorAtOnce)
{
    std::string floors = TestSupport::FLOORS;
    const std::string theme = "<floor name=\"cave\" sheet=\"cave_tiles\"";
    // Makes sure the text to replace is there; otherwise the replace below would be given a
    // position past the end and throw.
    ASSERT_NE(floors.find(theme), std::string::npos);
    floors.replace(floors.find(theme), theme.size(),
                   theme + " n_floor_tiles=\"2000000\" floor_tiles_prob=\"1e37;1e37;1e37\"");
    write("database/dungeon_floors.xml", floors);
    // Only stats, floors and objects are loaded again, since the floor built below holds no
    // records that would need enemies or items.
    database.clear_all();
    database.load_entity_stats();
    database.load_floors();
    database.load_objects();
    const FloorTheme* cave = database.find_floor_theme("cave");
    ASSERT_NE(cave, nullptr);
    // The two million variants asked for are cut to the limit at loading, so the build works with
    // the smaller number from the start.
    EXPECT_EQ(cave->n_floor_tiles, MAX_TILE_VARIANTS);

    auto* stored = new FloorDescriptor();
    stored->theme_name = "cave";
    stored->floor_entry = &entry;
    stored->size = Vector2<int>(30, 30);
    stored->grid.assign(30, 30);
    // Without walls each of the 900 cells needs a floor tile, which makes the choice of variants
    // the main work of this load.
    for (FloorCell& cell : stored->grid.all())
        cell.type = Tile_Walkable;
    dungeon.floors.push_back(stored);
    floor = std::make_unique<Floor>();
    // A steady clock does not jump when the system time is changed. Only the load itself is timed,
    // not the writing and reading of the content.
    const auto started = std::chrono::steady_clock::now();
    floor->load(static_cast<int>(dungeon.floors.size()) - 1);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::seconds(1));
    // rfind with position 0 looks for the prefix only at the start of the name. The last cell is
    // checked to show that the build reached the end of the grid.
    EXPECT_EQ(floor->get_tile(29, 29)->get_area_name().rfind("floor_", 0), 0u);
}

// Generated floors bring mixtures of records that the hand-made rooms lack. For every floor the
// live objects are counted by type against the records, and then two stores with a rebuild between
// them must give the same text.
TEST_F(FloorObjectsTest, EveryFloorOfAGeneratedDungeonBuildsStoresAndRebuildsToTheSameRecords)
{
    for (const std::uint32_t seed : {3u, 17u})
    {
        SCOPED_TRACE(seed);
        // Seeded before the parameters are made, so that both they and the dungeon are the same on
        // every run.
        Orvane::random_set_seed(seed);
        FloorGenParams params = new_game_params(60);
        dungeon.generate(params, 0, 1);
        ASSERT_EQ(dungeon.floors.size(), 3u);
        for (int index = 0; index < 3; ++index)
        {
            SCOPED_TRACE(index);
            FloorDescriptor& stored = *dungeon.floors[index];
            std::map<ObjectType, int> made;
            for (const DungeonProp* record : stored.props)
                ++made[record->type];
            // Reading a missing type through [] would add it with a count of 0 and upset the
            // comparison below, but in that case this check has already ended the test.
            ASSERT_GT(made[Object_Entity], 0);
            logger.lines.clear();

            if (!floor)
                floor = std::make_unique<Floor>();
            floor->load(index);
            EXPECT_EQ(lines_with("Unable to find Entity"), 0);
            EXPECT_EQ(lines_with("Can't find object properties"), 0);
            EXPECT_EQ(lines_with("is skipped"), 0);
            EXPECT_EQ(lines_with("is dropped"), 0);
            std::map<ObjectType, int> built;
            // An object larger than one tile is listed on each tile it covers, as the 2 x 1 table
            // is on two. The set lets it count only the first time it is met.
            std::set<GameObject*> seen;
            for (int x = 0; x < stored.size.x; ++x)
            {
                for (int y = 0; y < stored.size.y; ++y)
                {
                    Tile* tile = floor->get_tile(x, y);
                    // The creature on a tile is kept apart from the tile's objects, so both have
                    // to be visited to find everything that was built.
                    if (tile->occupant != nullptr && seen.insert(tile->occupant).second)
                        ++built[tile->occupant->get_type()];
                    for (GameObject* object : tile->objects)
                        if (seen.insert(object).second)
                            ++built[object->get_type()];
                }
            }
            EXPECT_EQ(built, made) << "one live object of its type per record";

            floor->store_to_descriptor(&stored);
            // Text of the first store, taken before the rebuild because the same descriptor is
            // written again afterwards.
            const std::string first_store = TestSupport::floor_text(stored);
            floor->load(index); // stores, then builds again from what it stored
            floor->store_to_descriptor(&stored);
            EXPECT_EQ(TestSupport::floor_text(stored), first_store);
        }
        // Dropped before the next seed generates the dungeon anew, so the live floor does not
        // outlast the records it was built from. The next round then starts with a fresh Floor.
        floor.reset();
    }
}
} // namespace
