/*
 * Writes a synthetic set of game data files under a root folder, sized like a full game.
 * generate_content() builds each file as text and hands it to Writer, which saves it and records
 * its path. Numbered names such as weapon_17 tie the files together: a reference is drawn from the
 * same constant that numbers the definitions, so the two have to change together. All draws come
 * from one generator, so an added draw changes what follows it. Translation lines gather in Writer
 * on the way and go out last.
 */
#include "ContentGenerator.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace Bench
{
namespace
{
// Counts of a finished game's content.
constexpr int CREATURES = 300;
// Counts both the stats_ blocks and the kit_ blocks, so monsters draw either name from the same
// range, 0 to 119.
constexpr int STAT_BLOCKS = 120;
constexpr int THEMES = 24;
constexpr int DUNGEONS = 6;
constexpr int ROOMS = 300;
// Raising this above 4 would make a 7 x 7 room read past the end of its list of spots.
constexpr int OBJECTS_PER_ROOM = 4; // the smallest template, 7 x 7, has room for four
constexpr int EFFECTS = 120;
constexpr int ABILITIES = 250;
constexpr int SKILLS_PER_CLASS = 40;
constexpr int ITEMS = 400;
constexpr int OBJECTS = 250;
constexpr int WEAPONS = 300;
constexpr int ARMOURS = 300;
constexpr int SENTENCE_IDS = 200;
// The fourth variant is the one that carries the `exception` attribute, so a smaller count would
// leave that case out of the dictionary.
constexpr int VARIANTS = 4;

const char* const STATS[] = {"vitality", "wisdom", "agility", "resistance", "dexterity", "hp", "mana"};
const char* const CLASSES[] = {"warrior", "wizard", "assassin", "shaman", "tombstepper"};
// pick(5) covers these five characters and leaves out the terminating zero that the array also
// holds.
const char FEATURES[] = "#walm"; // a pillar, water, acid, lava, swamp

// Holds what the files have in common while they are generated: the random sequence, the
// translation lines and the list of paths written. It keeps a reference to the content, which
// therefore has to outlive it.
class Writer
{
public:
    Writer(GeneratedContent& content, unsigned seed) : content(content), random(seed) {}

    // Returns 0 to count - 1; `count` must be above zero. The standard fixes the sequence of
    // mt19937, and a plain remainder is used because the library's distributions may give
    // different numbers from one implementation to another.
    int pick(int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); }

    // A label and description pair, each also given a translation line.
    std::string label(const std::string& text)
    {
        lang << "  <line original=\"" << text << "\">" << text << " (translated)</line>\n";
        return text;
    }

    void write(const std::string& relative, const std::string& body)
    {
        const std::string path = content.root + "/" + relative;
        // The output stream does not create folders, so the parents have to exist before it opens
        // the file.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is recorded. An existing file is overwritten.
        std::ofstream(path) << body;
        content.files.push_back(path);
    }

    // Gives one to three lines: the loop counts down from a draw of 0 to 2 and includes zero.
    // Amounts run from -3 to 6, so some operations lower a stat. Since C++17 the operands of a <<
    // chain are evaluated from left to right, which fixes the order of the draws.
    std::string operations()
    {
        std::ostringstream out;
        for (int i = pick(3); i >= 0; --i)
            out << "    <operation affect=\"" << STATS[pick(7)] << "\" when=\"" << (pick(2) ? "turn" : "start")
                << "\" amount=\"" << pick(10) - 3 << "\"/>\n";
        return out.str();
    }

    GeneratedContent& content;
    std::mt19937 random;
    std::ostringstream lang;
};
} // namespace

// The same seed gives the same text in every file, whatever the root. The result lists the 15
// paths in the order they were written, each beginning with `root`.
GeneratedContent generate_content(const std::string& root, unsigned seed)
{
    GeneratedContent content;
    content.root = root;
    Writer w(content, seed);

    std::ostringstream config;
    config << "<configurations>\n";
    // Each difficulty gets the same twelve names with values of its own, from 1 to 100, so no
    // setting is zero.
    for (const char* difficulty : {"easy", "normal", "hard", "hell"})
    {
        config << "  <" << difficulty << ">\n";
        for (const char* name :
             {"experience_to_level_up", "exp_required_percentage_increment_per_level", "max_levels",
              "enemies_hp_global_scale", "enemies_extra_hp_percentage_per_level", "enemies_extra_hp_per_level",
              "items_sell_value_mult", "items_buy_value_mult", "hp_restored_per_turns", "mana_restored_per_turns",
              "gold_per_floor", "booby_trapped_chance"})
            config << "    <conf name=\"" << name << "\" value=\"" << 1 + w.pick(100) << "\"/>\n";
        config << "  </" << difficulty << ">\n";
    }
    config << "</configurations>\n";
    w.write("database/database.xml", config.str());

    std::ostringstream stats;
    stats << "<entity_stats>\n  <entity_stats name=\"enemy_dif_01\"><stat name=\"hp\" value=\"10\"/></entity_stats>\n";
    // Each block gives all seven stats a value from 0 to 29, following one block with a fixed
    // name.
    for (int i = 0; i < STAT_BLOCKS; ++i)
    {
        stats << "  <entity_stats name=\"stats_" << i << "\">";
        for (const char* stat : STATS)
            stats << "<stat name=\"" << stat << "\" value=\"" << w.pick(30) << "\"/>";
        stats << "</entity_stats>\n";
    }
    stats << "</entity_stats>\n<entity_equipment>\n";
    // Kits point to weapons and abilities that are defined in files written further down; only the
    // shared counts keep these names valid.
    for (int i = 0; i < STAT_BLOCKS; ++i)
        stats << "  <entity_equipment name=\"kit_" << i << "\"><weapon name=\"weapon_" << w.pick(WEAPONS)
              << "\" level=\"2\"/><ability name=\"ability_" << w.pick(ABILITIES) << "\" difficulty=\"hard\"/>"
              << "</entity_equipment>\n";
    stats << "</entity_equipment>\n";
    w.write("database/entities_stats.entity", stats.str());

    // These two arrays run in parallel. The hero count must not exceed the five entries of
    // CLASSES, since hero names are taken from there by index.
    const char* const CREATURE_FILES[] = {"database/enemies.entity", "database/npc.entity", "database/hero.entity"};
    const int CREATURE_COUNTS[] = {CREATURES, 20, 5};
    for (int file = 0; file < 3; ++file)
    {
        std::ostringstream out;
        out << "<entities>\n";
        for (int i = 0; i < CREATURE_COUNTS[file]; ++i)
        {
            // The file number sets the ranges apart: enemies are creature_0 to creature_299 and
            // the second file has creature_1000 to creature_1019. More than 1000 enemies would run
            // into the second range.
            const std::string name =
                file == 2 ? std::string("hero_") + CLASSES[i] : "creature_" + std::to_string(file * 1000 + i);
            // One creature in 25 is a boss, counting from the first: 12 of the 300 enemies.
            out << "  <entity name=\"" << name << "\" label=\"Creature " << i << "\" center_off_y=\"-4\" boss=\""
                << (i % 25 == 0 ? 1 : 0) << "\">\n    <description>A creature of the deep, number " << i
                << ".</description>\n    <visual>\n";
            for (const char* action : {"idle", "walk", "attack", "die"})
                out << "      <anim type=\"anim\" bank=\"bank_" << i << "\" image=\"" << name << "_" << action
                    << "\" action=\"" << action << "\"/>\n";
            out << "    </visual>\n  </entity>\n";
        }
        out << "</entities>\n";
        w.write(CREATURE_FILES[file], out.str());
    }

    std::ostringstream floors;
    // The three tile weights match n_floor_tiles and add up to 100. Each theme draws its monsters
    // from the enemies alone, with weights from 10 to 99, and may draw the same creature more than
    // once.
    for (int i = 0; i < THEMES; ++i)
    {
        floors << "<floor name=\"theme_" << i << "\" sheet=\"tiles_" << i
               << "\" n_floor_tiles=\"3\" floor_tiles_prob=\"50;30;20\" monsters_count=\"12\">\n";
        for (int m = 0; m < 12; ++m)
            floors << "  <monster name=\"creature_" << w.pick(CREATURES) << "\" entity_stats=\"stats_"
                   << w.pick(STAT_BLOCKS) << "\" entity_equipment=\"kit_" << w.pick(STAT_BLOCKS) << "\" prob=\""
                   << 10 + w.pick(90) << "\"/>\n";
        floors << "  <decorations>\n";
        for (int d = 0; d < 10; ++d)
            floors << "    <decor image=\"decor_" << i << "_" << d << "\" sheet=\"decor\" prob=\"0.3\"/>\n";
        floors << "  </decorations>\n</floor>\n";
    }
    // Dungeons go into the same file beside the themes, with no element around them all. Here a
    // <floor> only refers to a theme by name: 15 of them, numbered 0 to 14, with monster levels 1
    // to 15.
    for (int i = 0; i < DUNGEONS; ++i)
    {
        floors << "<dungeon name=\"dungeon_" << i << "\" label=\"Dungeon " << i << "\"><story>Story " << i
               << "</story>\n";
        for (int f = 0; f < 15; ++f)
            floors << "  <floor name=\"theme_" << w.pick(THEMES) << "\" floor=\"" << f << "\" monsters_level=\""
                   << f + 1 << "\"/>\n";
        floors << "</dungeon>\n";
    }
    w.write("database/dungeon_floors.xml", floors.str());

    std::ostringstream rooms;
    rooms << "<rooms>\n";
    // "regular" fills three of the six places, so about half of the rooms are regular.
    const char* const ROOM_TYPES[] = {"regular", "hidden", "shop", "boss", "regular", "regular"};
    for (int i = 0; i < ROOMS; ++i)
    {
        // Shaped as the game's own templates are: a wall around, a doorway in the top or the bottom row or both, and
        // inside it floor. Pillars, pools and objects stand only on cells whose two coordinates are even, two cells
        // or more from the edge: every other row and column inside stays whole floor, so each floor cell and object
        // is reached from a doorway, and the rows next to the doorways stay clear.
        const int width = 7 + 2 * w.pick(5);  // 7 .. 15
        const int height = 7 + 2 * w.pick(3); // 7 .. 11
        // The values 0 and 3 both mean two doorways, so about half of the rooms have both. No
        // value fails both tests below, so a room has at least one way in.
        const int doorways = w.pick(4);       // 1 the top row only, 2 the bottom row only, else both
        std::vector<std::string> rows(height, std::string(width, '#'));
        for (int y = 1; y < height - 1; ++y)
            rows[y].replace(1, width - 2, width - 2, '.');
        // The column runs from 1 to width - 2, which keeps the doorway out of the corners, where
        // no floor cell would adjoin it.
        if (doorways != 2)
            rows[0][1 + w.pick(width - 2)] = 'd';
        if (doorways != 1)
            rows[height - 1][1 + w.pick(width - 2)] = 'd';
        // A 7 x 7 room has the columns 2 and 4 and the rows 2 and 4, so four spots; a 15 x 11 room
        // has six columns and four rows, so 24.
        std::vector<std::pair<int, int>> spots;
        for (int y = 2; y <= height - 3; y += 2)
        {
            for (int x = 2; x <= width - 3; x += 2)
                spots.emplace_back(x, y);
        }
        // Shuffled by the writer's own draws, which give the same files with any standard library.
        for (int spot = static_cast<int>(spots.size()) - 1; spot > 0; --spot)
            std::swap(spots[spot], spots[w.pick(spot + 1)]);
        rooms << "  <room name=\"room_" << i << "\" size_x=\"" << width << "\" size_y=\"" << height
              << "\" probability=\"1\" type=\"" << ROOM_TYPES[w.pick(6)] << "\">\n";
        // The first four shuffled spots are kept for the objects, so no object lands on a pillar
        // or in a pool. Each of the rest has one chance in three of a feature; a 7 x 7 room has
        // none left over. This has to be done before the rows are written out below.
        for (size_t spot = OBJECTS_PER_ROOM; spot < spots.size(); ++spot)
        {
            if (w.pick(3) == 0)
                rows[spots[spot].second][spots[spot].first] = FEATURES[w.pick(5)];
        }
        for (const std::string& row : rows)
            rooms << "    <data value=\"" << row << "\"/>\n";
        for (int o = 0; o < OBJECTS_PER_ROOM; ++o)
            rooms << "    <object name=\"object_" << w.pick(OBJECTS) << "\" type=\"treasure_chest\" tx=\""
                  << spots[o].first << "\" ty=\"" << spots[o].second
                  << "\"><property name=\"gold\" value=\"5\"/></object>\n";
        rooms << "  </room>\n";
    }
    rooms << "</rooms>\n";
    w.write("database/dungeon_rooms_db.xml", rooms.str());

    std::ostringstream effects;
    // Every seventh effect, from number 0 on, is permanent and uses no draw for its turns; the
    // others last 1 to 8. The label calls add to the translations while this stream is being
    // written.
    for (int i = 0; i < EFFECTS; ++i)
        effects << "<effect name=\"effect_" << i << "\" label=\"" << w.label("Effect " + std::to_string(i))
                << "\" turns=\"" << (i % 7 == 0 ? "permanent" : std::to_string(1 + w.pick(8)))
                << "\" sheet=\"icons\" image=\"effect_" << i << "\">\n  <description>"
                << w.label("What effect " + std::to_string(i) + " does to whoever has it.") << "</description>\n"
                << w.operations() << "</effect>\n";
    w.write("database/status_effects_db.xml", effects.str());

    std::ostringstream abilities;
    abilities << "<abilities>\n";
    const char* const KINDS[] = {"passive", "attack", "spell"};
    // The kind goes round by index rather than by a draw, so the three kinds are spread evenly:
    // 84, 83 and 83 of the 250.
    for (int i = 0; i < ABILITIES; ++i)
        abilities << "  <ability name=\"ability_" << i << "\" type=\"" << KINDS[i % 3] << "\" label=\""
                  << w.label("Ability " + std::to_string(i)) << "\" cooldown=\"2\" power=\"3\" mana_cost=\"4\""
                  << " radius_x=\"3\" radius_y=\"3\" cast_ground=\"true\">\n    <description>"
                  << w.label("What ability " + std::to_string(i) + " does when used.") << "</description>\n"
                  << "    <on_use damage_type=\"fire\"/><damage_multiplier value=\"1.5\"/>\n"
                  << "    <status_effect name=\"effect_" << w.pick(EFFECTS) << "\" prob=\"0.5\"/>\n"
                  << w.operations() << "    <visual type=\"sprite_anim\" anim=\"fx_" << i
                  << "\" bank=\"spells\" fx=\"zap\"/>\n  </ability>\n";
    abilities << "</abilities>\n";
    w.write("database/abilities_db.xml", abilities.str());

    std::ostringstream skills;
    skills << "<skills>\n";
    // Skill numbers start again at 0 for each class, so a skill's name is unique only within its
    // class element. The labels include the class, which keeps the 200 translated texts apart.
    for (const char* hero_class : CLASSES)
    {
        skills << "  <" << hero_class << ">\n";
        for (int i = 0; i < SKILLS_PER_CLASS; ++i)
            skills << "    <skill name=\"skill_" << i << "\" label=\""
                   << w.label(std::string(hero_class) + " skill " + std::to_string(i)) << "\"><description>"
                   << w.label("What " + std::string(hero_class) + " skill " + std::to_string(i) + " gives.")
                   << "</description><stat type=\"" << STATS[w.pick(7)] << "\" value=\"2\"/><ability type=\"ability_"
                   << w.pick(ABILITIES) << "\"/><damage type=\"5\" value=\"3\" dm_type=\"damage\"/></skill>\n";
        skills << "  </" << hero_class << ">\n";
    }
    skills << "</skills>\n";
    w.write("database/skills_db.xml", skills.str());

    std::ostringstream items;
    const char* const ITEM_TYPES[] = {"drink", "eat", "key", "treasure", "book", "regular"};
    // Items, objects and equipment write their labels directly instead of through label(), so they
    // add nothing to the translation file.
    for (int i = 0; i < ITEMS; ++i)
        items << "<item name=\"item_" << i << "\" label_name=\"Item " << i << "\" type=\"" << ITEM_TYPES[w.pick(6)]
              << "\" cost=\"" << w.pick(200) << "\" item_lvl=\"" << w.pick(20)
              << "\" stackable=\"1\" sheet=\"items\" image=\"item_" << i << "\">\n  <description>Item " << i
              << " of the dungeon.</description>\n"
              << w.operations() << "  <status_effect name=\"effect_" << w.pick(EFFECTS) << "\"/>\n</item>\n";
    w.write("database/items_db.xml", items.str());

    std::ostringstream objects;
    objects << "<objects>\n";
    for (int group = 0; group < 10; ++group)
    {
        objects << "  <" << (group == 0 ? std::string("common") : "group_" + std::to_string(group)) << ">\n";
        // Multiplying before dividing makes the groups meet without gaps or overlaps even if the
        // count is not a multiple of ten. With 250 objects each group has 25; with 255, group 0
        // would end at 24 and group 1 would run from 25 to 50.
        for (int i = group * OBJECTS / 10; i < (group + 1) * OBJECTS / 10; ++i)
            objects << "    <object name=\"object_" << i << "\" label_name=\"Object " << i
                    << "\" sheet=\"props\" img=\"object_" << i << "\" type=\"scenario\" prob=\"0.5\">"
                    << "<description>Object " << i << "</description><prop name=\"loot\" value=\"3\"/></object>\n";
        objects << "  </" << (group == 0 ? std::string("common") : "group_" + std::to_string(group)) << ">\n";
    }
    objects << "</objects>\n";
    w.write("database/objects_db.xml", objects.str());

    std::ostringstream equipment;
    equipment << "<equipment>\n  <weapons>\n";
    const char* const WEAPON_TYPES[] = {"sword", "bow", "mace", "throw", "staff"};
    // Kits refer to these names, so the numbering has to start at 0 and cover the whole of
    // WEAPONS.
    for (int i = 0; i < WEAPONS; ++i)
        equipment << "    <weapon name=\"weapon_" << i << "\" label_name=\"Weapon " << i << "\" type=\""
                  << WEAPON_TYPES[w.pick(5)] << "\" category=\"close_ranged\" cost=\"" << w.pick(500)
                  << "\" item_lvl=\"" << w.pick(20) << "\"><description>Weapon " << i << "</description>"
                  << "<operation affect=\"melee_power\" amount=\"" << w.pick(20) << "\"/>"
                  << "<prop name=\"power\" value=\"3\"/></weapon>\n";
    equipment << "  </weapons>\n  <armors>\n";
    const char* const ARMOUR_TYPES[] = {"ring", "head", "boots", "body_armor", "pants", "shield"};
    for (int i = 0; i < ARMOURS; ++i)
        equipment << "    <armor name=\"armor_" << i << "\" label_name=\"Armour " << i << "\" type=\""
                  << ARMOUR_TYPES[w.pick(6)] << "\" cost=\"" << w.pick(500) << "\"><description>Armour " << i
                  << "</description><operation affect=\"armour_absorption\" amount=\"2\"/></armor>\n";
    equipment << "  </armors>\n</equipment>\n";
    w.write("database/equipment_db.xml", equipment.str());

    std::ostringstream dictionary;
    dictionary << "<dialogs>\n";
    // The variants of a sentence share its id, so the 800 lines hold 200 different ids, and a
    // reader has to accept repeated ones.
    for (int i = 0; i < SENTENCE_IDS; ++i)
        for (int v = 0; v < VARIANTS; ++v)
            dictionary << "  <sentence id=\"sentence_" << i << "\"" << (v == 3 ? " exception=\"ps4;vita\"" : "")
                       << ">Variant " << v << " of what is said at moment " << i << ".</sentence>\n";
    dictionary << "</dialogs>\n";
    w.write("database/lang/english_dictionary_db.xml", dictionary.str());

    // This has to come after the last label() call, since the stream is copied here as it stands.
    // Effects, abilities and skills add two lines each, 2 * (120 + 250 + 200) = 1140 in all.
    w.write("database/lang/english.lang", "<lines>\n" + w.lang.str() + "</lines>\n");
    return content;
}
} // namespace Bench
