/*
 * Checks the committed tile art from its files and its loaded data. The fixture loads sheets and
 * banks through the game's own folder registration, and its tests compare them with names listed
 * here, with the floor database and with the PNG files. Picture decodes a texture to RGBA, and
 * neighbour_marks() reads the alpha along an area's edges; painted cases prove that rule before
 * the scan over creatures, items and equipment applies it. The last two tests run the Python
 * cutting tool through the shell and compare what it makes with the committed content, skipping
 * where the tool lacks what it needs.
 */
#include "content/TileArtSupport.h"

#include "engine/core/AddressSanitizer.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/gui/AccessingStorageIcon.h"
#include "game/gui/AchievementPopUp.h"
#include "game/play/GameHooks.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// The committed content as the game sees it: the game's own folder registration over the real GameResources.
class TileArtTest : public TestSupport::PlatformFixture
{
protected:
    // The folders and the loader must be in place before the first sheet() or bank() call. The log
    // is emptied last, because the loading test takes any line left in it as a complaint.
    TileArtTest()
    {
        resources.set_root_folder(TileArt::content_root());
        Murkhollow::game_load_content();
        register_anim_bank_loader();
        logger.lines.clear(); // the folder registration reports itself
    }
    // The game's singletons go with the test, so that the next test of the process, which may load them itself or
    // expect none (an untranslated label, a fresh dungeon), does not find them. No application owns the overlays.
    ~TileArtTest() override
    {
        // A test may end without either overlay having been made, hence the null checks. Both are
        // released before the game itself shuts down.
        if (Murkhollow::AchievementPopUp::instance != nullptr)
            Murkhollow::AchievementPopUp::instance->release();
        if (Murkhollow::AccessingStorageIcon::instance != nullptr)
            Murkhollow::AccessingStorageIcon::instance->release();
        Murkhollow::game_shutdown();
    }

    SpriteSheet* sheet(const std::string& name) { return resources.get_sprite_sheet(name); }
    // The cast is not checked at run time; it counts on the loader registered in the constructor
    // being the one that makes the banks.
    SpriteAnimBank* bank(const std::string& name)
    {
        return static_cast<SpriteAnimBank*>(resources.get_anim_bank(name));
    }

    // The names every area of a sheet, in file order.
    static std::set<std::string> area_names(const SpriteSheet* sheet)
    {
        // The set sorts the names and merges equal ones, so the result serves for lookups and says
        // nothing about order or repeats.
        std::set<std::string> names;
        for (const SpriteSheetArea* area : sheet->areas)
            names.insert(area->name);
        return names;
    }

    ResourceManager resources;
};

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending. For "knight02_die" and "_die" the comparison starts at 12 - 4 = 8.
bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The actions whose end the turn loop waits for: an attack of any kind, dying, eating, drinking, throwing.
bool waited_for(const std::string& animation_name)
{
    // These four must stand at the end of the name. An attack may be followed by its kind, as in
    // "hero_warrior_attack_sword", so below it is looked for anywhere.
    for (const char* action : {"_die", "_eat", "_drink", "_throw"})
        if (ends_with(animation_name, action))
            return true;
    return animation_name.find("_attack") != std::string::npos;
}

// A picture, four bytes a pixel: a texture decoded from its file, or one a test paints.
struct Picture
{
    // Starts with every byte 0, so no pixel is opaque until a test paints it. The cast widens the
    // product before it is multiplied out.
    Picture(int columns, int rows) : width(columns), height(rows), rgba(static_cast<size_t>(columns) * rows * 4, 0) {}
    // Asks the decoder for four channels whatever the file holds, so the pixel arithmetic is the
    // same for a picture without alpha. When the file cannot be read or decoded, rgba stays empty,
    // and loaded() reports just that.
    explicit Picture(const std::string& path)
    {
        int channels = 0;
        unsigned char* decoded = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (decoded == nullptr)
            return;
        // The pixels are copied so that the decoder's buffer can be freed at once and the vector
        // alone owns them.
        rgba.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
        stbi_image_free(decoded);
    }
    bool loaded() const { return !rgba.empty(); }
    // Finds a pixel row by row: (2, 1) in a picture 8 wide is byte (1 * 8 + 2) * 4 = 40. Nothing
    // is checked here, so callers must keep x and y inside the picture.
    unsigned char* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
    // Half alpha is the border: 128 counts as opaque, 127 does not, so faint edges and shadows
    // leave no mark.
    bool opaque(int x, int y) const { return at(x, y)[3] >= 128; }

    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// A rectangle in pixels. x + width and y + height are the first column and row outside it, which
// is why the bounds checks allow them to equal the picture's size.
struct Rect
{
    int x, y, width, height;
};

// What gives away a sprite cut with part of its neighbours: its left and right columns both opaque over more than a
// sixth of their height (a stripe of a neighbour on each side), or its top row over more than half its width (the
// feet of the sprite above). Empty when the area is one figure inside its cell.
std::string neighbour_marks(const Picture& picture, const Rect& area)
{
    // Counts of opaque pixels along three edges. The area must lie inside the picture and be at
    // least one pixel wide and high, since the edge pixels are read without a check.
    int left = 0, right = 0, top = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
    {
        left += picture.opaque(area.x, y) ? 1 : 0;
        right += picture.opaque(area.x + area.width - 1, y) ? 1 : 0;
    }
    for (int x = area.x; x < area.x + area.width; ++x)
        top += picture.opaque(x, area.y) ? 1 : 0;
    std::string marks;
    // Multiplying avoids the rounding of a division: of 24 rows, 4 opaque ones give 24 and pass, 5
    // give 30 and are too many. Both sides must be over, so a figure that leans on one edge is let
    // through.
    if (left * 6 > area.height && right * 6 > area.height)
        marks += "left and right columns opaque over " + std::to_string(left) + " and " + std::to_string(right) +
                 " of " + std::to_string(area.height) + " rows";
    // Of 24 columns, 12 pass and 13 are marked. An area can earn both marks, and then a comma
    // joins them.
    if (top * 2 > area.width)
        marks += std::string(marks.empty() ? "" : ", ") + "top row opaque over " + std::to_string(top) + " of " +
                 std::to_string(area.width) + " columns";
    return marks;
}

// Pictures that fill their cell on purpose: sheet, the start of the area names and why.
struct FullCell
{
    // The sheet must match whole, while the areas text is a prefix: "gargoyle_walk_" covers all
    // frames whose names start that way.
    const char* sheet;
    const char* areas;
    const char* reason;
};
// An entry has to earn its place: the scan fails when no marked area needs it any more, so a
// picture redrawn to fit its cell takes its entry out with it.
const FullCell FULL_CELL_FIGURES[] = {
    {"boss_dragon", "boss_dragon_", "a dragon with spread wings, as wide as its cell"},
    {"enemies", "boss_dragon", "the dragon boss's portrait, as wide as its cell"},
    {"gargoyle", "gargoyle_walk_", "spread wings that reach the cell's top when the walk lifts the figure"},
    {"common_items", "gold_10", "the largest gold pile: stacks of coins from edge to edge"},
    {"common_items", "treasure_idol", "a stepped idol whose base spans the cell"},
    {"equipment", "boots_3", "tall boots whose fur rims reach the cell's top"},
    {"equipment", "ring_6", "an amulet whose chain loops out to the cell's edges"},
};
} // namespace

// A complaint logged while loading fails the test even when the sheet or bank itself comes out
// usable. Texture sizes are read from the PNG header, apart from the engine.
TEST_F(TileArtTest, EverySheetAndBankLoadsQuietlyWithEveryAreaInsideItsTextureAndEveryFrameFound)
{
    const std::vector<std::string> sheets = TileArt::names_with_extension(TileArt::sheet_folders(), ".sheet");
    const std::vector<std::string> banks = TileArt::names_with_extension(TileArt::bank_folders(), ".anim");
    // These floors keep the test from passing on empty lists, which is what folders that cannot be
    // found would give.
    ASSERT_GE(sheets.size(), 40u);
    ASSERT_GE(banks.size(), 30u);

    for (const std::string& name : sheets)
    {
        SCOPED_TRACE("sheet " + name);
        const SpriteSheet* loaded = sheet(name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->areas.empty());
        for (const SpriteSheetArea* area : loaded->areas)
        {
            SCOPED_TRACE("area " + area->name);
            const std::string path = TileArt::texture_path(area->texture_name);
            uint32_t width = 0, height = 0;
            // Fails for a missing texture, whose path is empty, and also for a JPEG, which
            // texture_path() can find but png_size() turns down. Stopping here keeps the bounds
            // below from being compared with a size of 0.
            ASSERT_TRUE(TileArt::png_size(path, width, height)) << "texture " << area->texture_name;
            EXPECT_GT(area->source.width, 0.0f);
            EXPECT_GT(area->source.height, 0.0f);
            EXPECT_GE(area->source.x, 0.0f);
            EXPECT_GE(area->source.y, 0.0f);
            // The right and bottom edges may touch the texture's: an area at x 72, 24 wide, just
            // fits a texture 96 wide.
            EXPECT_LE(area->source.x + area->source.width, static_cast<float>(width));
            EXPECT_LE(area->source.y + area->source.height, static_cast<float>(height));
        }
    }
    for (const std::string& name : banks)
    {
        SCOPED_TRACE("bank " + name);
        const SpriteAnimBank* loaded = bank(name);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(loaded->definitions.empty());
        for (const SpriteAnimDefinition* definition : loaded->definitions)
        {
            SCOPED_TRACE("animation " + definition->name);
            EXPECT_NE(sheet(definition->sprite_sheet), nullptr);
            EXPECT_FALSE(definition->frames.empty());
            // The reader says nothing about a frame whose area is missing: it would only keep the old picture.
            for (const SpriteAnimFrame& frame : definition->frames)
                EXPECT_NE(frame.area_index, -1) << "frame " << frame.area_name;
        }
    }
    // Checked after both loops, so it covers sheets and banks alike. front() is reached only when
    // there is a line to show.
    EXPECT_TRUE(logger.lines.empty()) << logger.lines.front();
}

TEST_F(TileArtTest, ThemeSheetsHoldEveryTilePieceOnOneTexture)
{
    // The floor themes' sheets by our naming; with the database in place its themes are checked against their
    // own counts too.
    std::map<std::string, std::vector<int>> themes; // sheet -> floor, wall side and wall top counts
    // Each theme starts with one of every counted piece, the least a sheet must hold when the
    // database says nothing about it.
    for (const std::string& name : TileArt::names_with_extension({"dungeon"}, ".sheet"))
        if (name.rfind("tiles_", 0) == 0)
            themes[name] = {1, 1, 1};
    // Counted before the database is read, so these must be sheets found by their own names.
    EXPECT_GE(themes.size(), 3u);

    tinyxml2::XMLDocument floors;
    // The database is optional: when it does not load, the counts of 1 stay and the test goes on.
    if (floors.LoadFile((TileArt::content_root() + "/database/dungeon_floors.xml").c_str()) == tinyxml2::XML_SUCCESS)
    {
        for (const tinyxml2::XMLElement* floor = floors.FirstChildElement("floor"); floor != nullptr;
             floor = floor->NextSiblingElement("floor"))
        {
            const char* sheet_name = floor->Attribute("sheet");
            // Replaces the starting counts, or adds a sheet named outside our pattern. An
            // attribute left out counts as 1, and if two floors name the same sheet, the later
            // one's counts hold.
            if (sheet_name != nullptr)
                themes[sheet_name] = {floor->IntAttribute("n_floor_tiles", 1), floor->IntAttribute("n_wall_side", 1),
                                      floor->IntAttribute("n_wall_top", 1)};
        }
    }

    for (const auto& [name, counts] : themes)
    {
        SCOPED_TRACE("theme sheet " + name);
        const SpriteSheet* loaded = sheet(name);
        ASSERT_NE(loaded, nullptr);
        std::vector<std::string> wanted = {"top_empty",   "top_top_left_corner",     "top_top_right_corner",
                                           "top_bottom_left_corner", "top_bottom_right_corner", "top_single",
                                           "stairs_down", "stairs_up", "door", "door_open"};
        // Floors are numbered from 0, wall pieces from 1: counts of 3, 2 and 2 ask for floor_0 to
        // floor_2, wall_side_1 and wall_side_2, top_top_1 and top_top_2.
        for (int i = 0; i < counts[0]; ++i)
            wanted.push_back("floor_" + std::to_string(i));
        for (int i = 1; i <= counts[1]; ++i)
            wanted.push_back("wall_side_" + std::to_string(i));
        for (int i = 1; i <= counts[2]; ++i)
            wanted.push_back("top_top_" + std::to_string(i));
        for (const std::string& area : wanted)
        {
            const SpriteSheetArea* found = loaded->find_area(area);
            ASSERT_NE(found, nullptr) << area;
            // Every non-liquid tile is drawn from the texture of the sheet's first area.
            EXPECT_EQ(found->texture_name, loaded->areas.front()->texture_name) << area;
            // Comparing floats exactly works here because whole numbers of this size have no
            // rounding.
            EXPECT_EQ(found->source.width, 24.0f) << area;
            EXPECT_EQ(found->source.height, 24.0f) << area;
        }
    }
}

// A liquid's sheet and its bank go by the same name, and each bank must call its animation
// "liquid". The edge names are the same for all four, so a picture missing from one of them is
// reported under that liquid.
TEST_F(TileArtTest, LiquidSheetsHoldTheTwentyEdgesAndTheirBanksALoopingOverlay)
{
    const char* edges[] = {"top_top_left_corner", "top_top_right_corner", "top_bottom_left_corner",
                           "top_bottom_right_corner", "top_left", "top_right", "top_bottom", "top_single", "top_top",
                           "inner_bottom_right", "inner_bottom_left", "inner_top_right", "bottom_top_left",
                           "single_vertical", "single_horizontal", "single_top", "single_bottom", "single_left",
                           "single_right", "single_cross"};
    for (const char* liquid : {"liquid_water", "liquid_acid", "liquid_lava", "liquid_swamp"})
    {
        SCOPED_TRACE(liquid);
        const SpriteSheet* loaded = sheet(liquid);
        ASSERT_NE(loaded, nullptr);
        for (const char* edge : edges)
            EXPECT_NE(loaded->find_area(edge), nullptr) << edge;
        const SpriteAnimBank* overlay = bank(liquid);
        ASSERT_NE(overlay, nullptr);
        const SpriteAnimDefinition* definition = overlay->find("liquid");
        ASSERT_NE(definition, nullptr);
        EXPECT_TRUE(definition->loop);
        // With a single frame the loop would have nothing to change to.
        EXPECT_GE(definition->frames.size(), 2u);
    }
}

// First asks a fixed cast for its animations by name, then goes over every bank and picks out the
// waited-for ones by name, so a new creature's attack or death is checked without being listed
// here.
TEST_F(TileArtTest, CreaturesHaveEveryActionAndTheWaitedForActionsPlayOnce)
{
    const std::vector<std::string> creature_actions = {"idle", "walk", "attack", "die"};
    const std::vector<std::string> hero_actions = {"attack_sword", "attack_bow", "attack_magic", "attack_mace",
                                                   "attack_staff", "throw", "eat", "drink"};
    struct Creature
    {
        const char* name;
        bool hero;
    };
    const Creature fixed[] = {{"hero_warrior", true}, {"hero_wizard", true},   {"hero_assassin", true},
                              {"hero_shaman", true},  {"hero_tombstepper", true}, {"knight02", false},
                              {"shopkeeper", false}};
    for (const Creature& creature : fixed)
    {
        SCOPED_TRACE(creature.name);
        const SpriteAnimBank* loaded = bank(creature.name);
        ASSERT_NE(loaded, nullptr);
        // A copy for each creature, so the hero actions added to one do not carry over to the
        // next.
        std::vector<std::string> actions = creature_actions;
        if (creature.hero)
            actions.insert(actions.end(), hero_actions.begin(), hero_actions.end());
        // Names are the creature and the action joined, such as "hero_shaman_eat": twelve for a
        // hero, four for the others. A missing one does not end the loop, so one run names them
        // all.
        for (const std::string& action : actions)
            EXPECT_NE(loaded->find(std::string(creature.name) + "_" + action), nullptr) << action;
    }
    // The bank cannot be null here, since the loop above would already have ended the test.
    EXPECT_NE(bank("shopkeeper")->find("shopkeeper_idle"), nullptr) << "the pad store's figure";

    // Over every bank: a turn waits for these to end, so none may loop.
    int waited = 0;
    for (const std::string& name : TileArt::names_with_extension(TileArt::bank_folders(), ".anim"))
    {
        const SpriteAnimBank* loaded = bank(name);
        ASSERT_NE(loaded, nullptr) << name;
        for (const SpriteAnimDefinition* definition : loaded->definitions)
        {
            if (!waited_for(definition->name))
                continue;
            ++waited;
            // Looping and play mode are separate fields of a definition, so each is checked by
            // itself.
            EXPECT_FALSE(definition->loop) << name << ": " << definition->name;
            EXPECT_NE(definition->play_mode, AnimPlayMode_PingPong) << name << ": " << definition->name;
        }
    }
    // A floor well under what the cast above is asked for: ten such actions for each of the five
    // heroes and two for each of the other two make 54.
    EXPECT_GE(waited, 7 * 4);
}

// Asks for still pictures by sheet and area, then for animations by bank and name, which must also
// loop. A missing sheet or bank ends the test, as it would be used on the next line; a missing
// area is reported and the rest are still checked.
TEST_F(TileArtTest, FixedPicturesTheCodeAsksForExist)
{
    struct Wanted
    {
        const char* sheet;
        const char* area;
    };
    const Wanted areas[] = {
        {"common_floor_objects", "dungeon_entrance"}, {"equipment", "arrow"},
        {"common_items", "gold_3"},                   {"common_items", "gold_6"},
        {"common_items", "gold_10"},                  {"common_items", "lantern_of_all_light"},
        {"heroes", "warrior_idle_01"},                {"heroes", "wizard_idle_01"},
        {"heroes", "assassin_idle_01"},               {"heroes", "shaman_idle_01"},
        {"heroes", "wrenna_idle_01"},                 {"enemies", "death03_01"},
        {"status_icons", "shrine_blessing"},          {"status_icons", "shrine_luck"},
        {"status_icons", "sleeping"},                 {"status_icons", "unprepared"},
    };
    for (const Wanted& wanted : areas)
    {
        const SpriteSheet* loaded = sheet(wanted.sheet);
        ASSERT_NE(loaded, nullptr) << wanted.sheet;
        EXPECT_NE(loaded->find_area(wanted.area), nullptr) << wanted.sheet << ": " << wanted.area;
    }
    // The names in this sheet are left open: it only has to exist and hold something.
    ASSERT_NE(sheet("death_remains_effects"), nullptr);
    EXPECT_FALSE(sheet("death_remains_effects")->areas.empty());

    struct Looping
    {
        const char* bank;
        const char* animation;
    };
    const Looping loops[] = {{"heroes", "warrior_idle"},           {"heroes", "wizard_idle"},
                             {"heroes", "assassin_idle"},          {"heroes", "shaman_idle"},
                             {"heroes", "tombstepper_idle"},       {"dungeon_objects", "fountain_hp"},
                             {"dungeon_objects", "fountain_mana"}, {"dungeon_objects", "quest_stone"},
                             {"campfire", "campfire"}};
    for (const Looping& wanted : loops)
    {
        const SpriteAnimBank* loaded = bank(wanted.bank);
        ASSERT_NE(loaded, nullptr) << wanted.bank;
        const SpriteAnimDefinition* definition = loaded->find(wanted.animation);
        ASSERT_NE(definition, nullptr) << wanted.bank << ": " << wanted.animation;
        EXPECT_TRUE(definition->loop) << wanted.animation;
    }
}

TEST_F(TileArtTest, MapObjectsHaveTheirSecondPictures)
{
    // Chests open, containers break, shrines go dark and fountains run dry: each needs its second picture.
    const SpriteSheet* objects = sheet("dungeon_objects");
    ASSERT_NE(objects, nullptr);
    const std::set<std::string> names = area_names(objects);
    int pairs = 0;
    for (const std::string& name : names)
    {
        std::string second;
        // Second pictures share the prefix of the first, so they are left out by their ending;
        // otherwise "chest_open" would ask for "chest_open_open".
        if (name.rfind("chest_", 0) == 0 && !ends_with(name, "_open"))
            second = name + "_open";
        else if (name.rfind("shrine_", 0) == 0 && !ends_with(name, "_disabled"))
            second = name + "_disabled";
        else if ((name == "barrel" || name == "urn" || name == "crate"))
            second = name + "_broken";
        // Empty for second pictures and for objects that have just one.
        if (second.empty())
            continue;
        ++pairs;
        // Names in a set are unique, so the count is 1 when the picture is there and 0 when it is
        // not.
        EXPECT_EQ(names.count(second), 1u) << name;
    }
    // Without a floor, a sheet whose objects had all been renamed would make no pairs and pass.
    EXPECT_GE(pairs, 9);
    // These cannot be derived from a first picture by the rules above, so they are asked for by
    // name.
    for (const char* depleted : {"fountain_hp_depleted", "fountain_mana_depleted", "quest_stone_used", "teleport_pad",
                                 "hazard_spikes", "hazard_trap"})
        EXPECT_EQ(names.count(depleted), 1u) << depleted;
}

TEST_F(TileArtTest, TheLicenceOfTheTileArtLiesBesideIt)
{
    for (const char* file : {"license-tile-art-copyright.txt", "license-gpl-2.txt"})
    {
        // A file that cannot be opened reads as an empty text, so a missing licence fails the
        // search below and is named there.
        std::ifstream in(TileArt::content_root() + "/" + file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("GNU General Public License"), std::string::npos) << file;
    }
}

TEST(TileArtNeighbourMarks, StripesOnBothSidesOrAFullTopRowGiveAwayANeighbour)
{
    // An 8 x 12 cell: a figure in the middle, and what a neighbour could leave at the edges.
    struct Case
    {
        const char* name;
        int left_rows, right_rows, top_columns;
        bool marked;
    };
    // The cases sit on either side of each limit. Of 12 rows, 2 * 6 = 12 is not more than 12, but
    // 3 * 6 = 18 is; of 8 columns, 4 * 2 = 8 is not more than 8, but 5 * 2 = 10 is.
    const Case cases[] = {
        {"a figure inside its cell", 0, 0, 0, false}, {"a stripe on one side only", 12, 0, 0, false},
        {"a sixth of each side", 2, 2, 0, false},     {"more than a sixth of each side", 3, 3, 0, true},
        {"half the top row", 0, 0, 4, false},         {"more than half the top row", 0, 0, 5, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int width = 8, height = 12;
        Picture picture(width, height);
        // Alpha alone is set, since neighbour_marks() looks at nothing else.
        auto paint = [&](int x, int y) { picture.at(x, y)[3] = 255; };
        // The figure fills columns 3 and 4 of rows 3 to 9, so it touches no edge and adds to none
        // of the counts.
        for (int y = 3; y < 10; ++y)
            for (int x = 3; x < 5; ++x)
                paint(x, y);
        // Side stripes grow from the bottom up, so short ones stay clear of the top row and its
        // count.
        for (int y = 0; y < c.left_rows; ++y)
            paint(0, height - 1 - y);
        for (int y = 0; y < c.right_rows; ++y)
            paint(width - 1, height - 1 - y);
        // Starts at column 1, which keeps the top row's pixels out of the left column; five of
        // them end at column 5, short of the right one.
        for (int x = 0; x < c.top_columns; ++x)
            paint(x + 1, 0);
        EXPECT_EQ(!neighbour_marks(picture, {0, 0, width, height}).empty(), c.marked);
    }
}

TEST_F(TileArtTest, EveryCreatureHeroItemAndEquipmentAreaIsOneFigureInsideItsCell)
{
    std::vector<std::string> offenders;
    // Holds the addresses of the table's entries that excused an area, compared with the whole
    // table at the end.
    std::set<const FullCell*> used;
    int checked = 0;
    for (const std::string& name : TileArt::names_with_extension({"entities", "items", "equipment"}, ".sheet"))
    {
        const SpriteSheet* loaded = sheet(name);
        ASSERT_NE(loaded, nullptr) << name;
        // Many areas share a texture, so each is decoded once per sheet. The map goes out of scope
        // with the sheet, which frees the pixels before the next sheet is read.
        std::map<std::string, std::unique_ptr<Picture>> textures;
        for (const SpriteSheetArea* area : loaded->areas)
        {
            // Looking the name up adds an empty pointer the first time, and through the reference
            // the decoded picture lands in the map.
            std::unique_ptr<Picture>& texture = textures[area->texture_name];
            if (!texture)
                texture = std::make_unique<Picture>(TileArt::texture_path(area->texture_name));
            ASSERT_TRUE(texture->loaded()) << area->texture_name;
            const Rect rect = {static_cast<int>(area->source.x), static_cast<int>(area->source.y),
                               static_cast<int>(area->source.width), static_cast<int>(area->source.height)};
            // Must hold before the marks are looked for, because Picture reads pixels without
            // checking its bounds.
            ASSERT_TRUE(rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
                        rect.x + rect.width <= texture->width && rect.y + rect.height <= texture->height)
                << name << "/" << area->name;
            ++checked;
            const std::string marks = neighbour_marks(*texture, rect);
            if (marks.empty())
                continue;
            const FullCell* allowed = nullptr;
            // The search does not stop at the first match, so of two entries that fit an area the
            // later one is noted as used. Prefixes for the same sheet should therefore not
            // overlap.
            for (const FullCell& figure : FULL_CELL_FIGURES)
                if (name == figure.sheet && area->name.rfind(figure.areas, 0) == 0)
                    allowed = &figure;
            if (allowed != nullptr)
                used.insert(allowed);
            else
                offenders.push_back(name + "/" + area->name + ": " + marks);
        }
    }
    EXPECT_GE(checked, 500);
    // Offenders are gathered into one message, so a single run shows every area that needs
    // recutting.
    std::string list;
    for (const std::string& offender : offenders)
        list += "\n  " + offender;
    EXPECT_TRUE(offenders.empty()) << offenders.size() << " areas hold pieces of their neighbours:" << list;
    // An entry that excused nothing would hide a badly cut area later on, so it fails the test
    // too.
    for (const FullCell& figure : FULL_CELL_FIGURES)
        EXPECT_EQ(used.count(&figure), 1u)
            << figure.sheet << "/" << figure.areas << " is listed as filling its cell but no longer does";
}

// Remakes the art from the manifest with the cutting tool and compares it with what is committed, byte for byte.
// The tool needs the tile atlases package and the imaging module; machines without them skip.
TEST(TileArtRemake, TheManifestAndTheAtlasesGiveTheCommittedFiles)
{
    const std::string source = MKH_SOURCE_DIR;
    const std::string manifest = source + "/tools/tileart/manifest.json";
    {
        // Needs neither Python nor the atlases, so it stands before the skips and runs on every
        // machine. A missing manifest reads as empty and fails the first check.
        std::ifstream in(manifest);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find("title_"), std::string::npos) << "the title paintings are left out";
    }
    // The cutting tool is Python and the comparison reads files: nothing for the sanitizers to look at.
    if (OV_ADDRESS_SANITIZER)
        GTEST_SKIP() << "left to the optimised build";
    if (!std::filesystem::exists("/usr/share/crawl/dat/tiles/main.png"))
        GTEST_SKIP() << "the tile atlases are not installed";
    // The shell returns 0 only when the interpreter starts and finds the module, so a machine
    // without Python skips here as well.
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pil is not installed";

    // The tool writes into a temporary folder, so the committed files are only read.
    TestSupport::TempFolder out;
    const std::string command =
        "/usr/bin/python3 '" + source + "/tools/tileart/cut_tiles.py' --out '" + out.path() + "' >/dev/null";
    // Its normal output is thrown away, but its errors still reach the test's log.
    ASSERT_EQ(std::system(command.c_str()), 0);

    int compared = 0;
    // Goes from the made files to the committed ones, so content that the tool does not make is
    // left alone.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path()))
    {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), out.path()).string();
        std::ifstream made(entry.path(), std::ios::binary);
        std::ifstream committed(TileArt::content_root() + "/" + relative, std::ios::binary);
        // A file without a committed partner ends the test, while one that differs is noted and
        // the rest are still compared.
        ASSERT_TRUE(committed.good()) << relative << " is made but not committed";
        const std::string made_bytes((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
        const std::string committed_bytes((std::istreambuf_iterator<char>(committed)),
                                          std::istreambuf_iterator<char>());
        // Compared as a plain truth value, because an equality check would print both files' bytes
        // on failure.
        EXPECT_TRUE(made_bytes == committed_bytes) << relative << " differs from the committed file";
        ++compared;
    }
    // A tool that succeeded but wrote nothing would otherwise pass.
    EXPECT_GE(compared, 100);
}

// The review picture the cutting tool draws from the committed sheets: every area of every sheet it makes, at twice
// its size over grey, where its index says.
TEST_F(TileArtTest, TheContactSheetShowsEveryAreaOfEverySheetTheToolMakes)
{
    // The atlases are not asked for, since the picture is drawn from the committed sheets.
    if (std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pil is not installed";
    const std::string tool = std::string(MKH_SOURCE_DIR) + "/tools/tileart/cut_tiles.py";
    const std::string list = "/usr/bin/python3 '" + tool + "' --list > '" + (temp / "made.txt") + "'";
    ASSERT_EQ(std::system(list.c_str()), 0);
    const std::string draw = "/usr/bin/python3 '" + tool + "' --contact '" + (temp / "review") + "' >/dev/null";
    ASSERT_EQ(std::system(draw.c_str()), 0) << "one command draws the contact sheet";

    // Keyed by sheet and area name. Two areas of the same name in one sheet would share an entry
    // and show up as a difference in the count at the end.
    std::map<std::pair<std::string, std::string>, Rect> drawn;
    std::ifstream index(temp / "review/contact_sheet.txt");
    std::string sheet_name, area_name;
    Rect rect{};
    // Fields are split at white space, so names must not contain any. Reading stops at the first
    // entry that does not parse, and the areas after it are then reported as not on the sheet.
    while (index >> sheet_name >> area_name >> rect.x >> rect.y >> rect.width >> rect.height)
        drawn[{sheet_name, area_name}] = rect;
    const Picture contact(temp / "review/contact_sheet.png");
    ASSERT_TRUE(contact.loaded());

    std::ifstream made(temp / "made.txt");
    std::string path;
    int sheets = 0, areas = 0;
    while (std::getline(made, path))
    {
        // The tool's list names other files as well. The length is tested first because a shorter
        // path would make the unsigned start wrap.
        if (path.size() < 6 || path.compare(path.size() - 6, 6, ".sheet") != 0)
            continue;
        const std::string name = std::filesystem::path(path).stem().string();
        ++sheets;
        const SpriteSheet* loaded = sheet(name);
        ASSERT_NE(loaded, nullptr) << name;
        // One texture is enough for a sheet here: the areas are all looked up in the texture of
        // the first.
        const Picture texture(TileArt::texture_path(loaded->areas.front()->texture_name));
        ASSERT_TRUE(texture.loaded()) << name;
        for (const SpriteSheetArea* area : loaded->areas)
        {
            ++areas;
            const auto found = drawn.find({name, area->name});
            ASSERT_NE(found, drawn.end()) << name << "/" << area->name << " is not on the contact sheet";
            const Rect at = found->second;
            const int sx = static_cast<int>(area->source.x), sy = static_cast<int>(area->source.y);
            ASSERT_EQ(at.width, 2 * static_cast<int>(area->source.width)) << name << "/" << area->name;
            ASSERT_EQ(at.height, 2 * static_cast<int>(area->source.height)) << name << "/" << area->name;
            // Checked before the pixels are compared, since reading outside the picture would not
            // be caught.
            ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.width <= contact.width &&
                        at.y + at.height <= contact.height)
                << name << "/" << area->name;
            int wrong = 0;
            for (int y = 0; y < at.height; ++y)
                for (int x = 0; x < at.width; ++x)
                {
                    // Halving whole numbers gives each source pixel a 2 x 2 block: columns 0 and 1
                    // show source column 0, columns 2 and 3 show column 1. Any smoothing while
                    // enlarging would show up as wrong.
                    const unsigned char* source = texture.at(sx + x / 2, sy + y / 2);
                    const unsigned char* shown = contact.at(at.x + x, at.y + y);
                    for (int c = 0; c < 3; ++c)
                    {
                        // Blends the source over a grey of 128, adding 127 to round. A value of
                        // 200 at alpha 128 gives (25600 + 16256 + 127) / 255 = 164, and a clear
                        // pixel gives 128.
                        const int over_grey = (source[c] * source[3] + 128 * (255 - source[3]) + 127) / 255;
                        // Allows a difference of 2 for the tool's own rounding. Channels are
                        // counted one by one, so a single pixel can add three.
                        wrong += std::abs(shown[c] - over_grey) > 2 ? 1 : 0;
                    }
                }
            EXPECT_EQ(wrong, 0) << name << "/" << area->name << " is not drawn as it is";
        }
    }
    EXPECT_GE(sheets, 40);
    EXPECT_EQ(static_cast<size_t>(areas), drawn.size()) << "the contact sheet shows only the tool's own areas";
}
