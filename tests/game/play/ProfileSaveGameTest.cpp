// The save game written and read by the profile over the shipped content: whole games come back equal, the old
// version-104 layout still loads, and damaged files are refused with one line, leaving the game and the file as
// they were.
#include "ProfileFixture.h"
#include "SaveFileMap.h"
#include "SavedCellCases.h"
#include "engine/core/Random.h"
#include "engine/graphics/ovImage.h"
#include "game/data/LittleEndianWriter.h"
#include "game/play/GameHooks.h"
#include "game/play/SavedCells.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <random>

using namespace Murkhollow;
using namespace ProfileTesting;

namespace
{
// A device whose screen captures are plain images of the asked size; it writes down every size asked for.
class CaptureGfx : public RecordingGfx
{
public:
    Orvane::ovImage* grab_screen_image(int width, int height) override
    {
        asked.emplace_back(width, height);
        if (fail)
            return nullptr;
        auto* image = new Orvane::ovImage();
        image->create(width, height, false);
        image->fill(Orvane::Color(10, 20, 30, 0));
        return image;
    }

    std::vector<Orvane::Vector2<int>> asked;
    bool fail = false;
};

// A version-104 save of an assassin on two 3 x 2 floors of the dungeon "mansion".
std::vector<uint8_t> version_104_save()
{
    // Header without the game mode; rooms, object types and tiles as 32-bit integers; decorations by area name;
    // no counter count before the ten counters.
    LittleEndianWriter out;
    out.write_int32(104);
    out.write_string("2020/01/02 03:04:05");
    out.write_string("Old Hero");
    out.write_int32(3);
    out.write_float(1000.0f);
    out.write_int32(0); // dead
    out.write_int32(1); // named
    out.write_int32(Difficulty_Hard);
    out.write_int32(1); // floor
    out.write_int32(2);
    out.write_int32(1);
    out.write_int32(HeroClass_Assassin);
    out.write_int32(Direction_Right);
    out.write_int32(77);
    for (int value : {3, 10, 200, 30, 5})
        out.write_int32(value);
    out.write_int32(STAT_COUNT);
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        out.write_int32(stat);
        out.write_int32(stat + 1);
    }
    out.write_int32(0); // no modifier groups
    out.write_int32(0);
    out.write_int32(0);
    out.write_int32(0);

    out.write_int32(2);
    out.write_string("mansion");
    // Floor 0 on the crypt theme, whose sheet is tiles_crypt; floor 1 on a theme that names no sheet.
    const char* const THEMES[] = {"crypt", "nowhere"};
    for (int number = 0; number < 2; ++number)
    {
        out.write_int32(number);
        out.write_int32(4);
        out.write_int32(3);
        out.write_int32(2);
        out.write_int32(99);
        out.write_string(THEMES[number]);
        out.write_byte('1');
        for (int cell = 0; cell < 6; ++cell)
        {
            out.write_byte(cell == 0 ? '#' : '.');
            out.write_byte('1');
            out.write_byte('0');
            out.write_byte(cell == 5 ? '1' : '0');
            out.write_int32(cell == 1 ? 200 : -1);
        }
        out.write_int32(0);
        out.write_int32(1); // decorated: cells (0, 0) and (1, 0)
        for (int cell = 0; cell < 6; ++cell)
        {
            out.write_byte(cell < 2 ? '1' : '0');
            if (cell == 0)
                out.write_string("floor_2");
            else if (cell == 1)
                out.write_string("no_such_area");
        }
        out.write_int32(1);
        out.write_int32(Object_Custom);
        out.write_int32(1);
        out.write_int32(1);
        out.write_string("thing");
        out.write_int32(1);
        out.write_string("key");
        out.write_string("value");
    }
    out.write_int32(0);
    out.write_float(1.0f);
    out.write_int32(0);
    out.write_int32(0);
    out.write_string("none");
    out.write_int32(EQUIPMENT_SLOT_COUNT);
    for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
        out.write_int32(0);
    for (int counter = 0; counter < GAME_COUNTER_COUNT; ++counter)
    {
        out.write_int32(counter);
        out.write_float(static_cast<float>(counter) + 0.5f);
    }
    out.write_int32(0);
    out.write_int32(0);
    return out.get_bytes();
}

class ProfileSaveGameTest : public ProfileFixture
{
protected:
    std::vector<std::string> refusals() const
    {
        std::vector<std::string> found;
        for (const std::string& line : logger.lines)
        {
            if (line.find("Refused save") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }

    int32_t int_at(const std::vector<uint8_t>& bytes, size_t offset) const
    {
        int32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    }

    static void put_int(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
    {
        std::memcpy(bytes.data() + offset, &value, 4);
    }

    // A one-floor game on a floor drawn by hand: w x h cells of floor without stairs, decorations or objects.
    void start_bare_game(int width, int height)
    {
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Plain", "plain");
        profile->hero->clear_all();
        profile->current_floor = 0;
        auto* floor = new FloorDescriptor();
        floor->theme_name = "mansion";
        floor->size = Orvane::Vector2<int>(width, height);
        floor->grid.assign(width, height);
        dungeon.floors.push_back(floor);
        dungeon.location = database.find_dungeon("mansion");
    }
};
} // namespace

TEST_F(ProfileSaveGameTest, TenFloorGameComesBackEqual)
{
    start_rich_game(10, 40);
    const std::string slot = profile->slot_name;
    EXPECT_EQ(slot, "bobsmith00");
    const std::string hero_before = describe_hero(*profile->hero);
    const std::string floors_before = describe_floors(dungeon);
    const std::string inventory_before = describe_items(inventory_props(inventory));
    const std::string equipment_before = describe_items(equipment_props(*profile->hero));
    const std::string statistics_before = describe_statistics(*profile->statistics);
    const std::string quests_before = describe_quests(journal);
    ASSERT_FALSE(profile->hero->status_effects.empty());
    ASSERT_FALSE(profile->hero->skills.empty());
    ASSERT_EQ(equipment_props(*profile->hero).size(), 3u);
    ASSERT_TRUE(profile->save_game());
    const auto took = [&slot](const std::string& line)
    { return line.rfind("2:Took ", 0) == 0 && line.ends_with("ms to write " + slot); };
    EXPECT_TRUE(std::any_of(logger.lines.begin(), logger.lines.end(), took));
    EXPECT_FALSE(std::filesystem::exists(slot_path(slot) + ".tmp"));

    // Another game in between, so that nothing of the first can be left over.
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Easy, "Other", "other");
    ASSERT_TRUE(dungeon.floors.empty());
    ASSERT_TRUE(journal.quests.empty());
    ASSERT_TRUE(profile->load_game(slot_path(slot)));

    ASSERT_NE(profile->hero, nullptr);
    EXPECT_EQ(describe_hero(*profile->hero), hero_before);
    EXPECT_EQ(profile->hero->get_label(), "Bob Smith");
    EXPECT_EQ(describe_floors(dungeon), floors_before);
    EXPECT_EQ(describe_items(profile->pending_restore.inventory), inventory_before);
    EXPECT_EQ(describe_items(profile->pending_restore.equipment), equipment_before);
    EXPECT_EQ(describe_statistics(*profile->statistics), statistics_before);
    EXPECT_EQ(describe_quests(journal), quests_before);
    EXPECT_TRUE(profile->pending_restore.inventory_open);
    EXPECT_EQ(profile->pending_restore.minimap_zoom, 2.75f);
    EXPECT_EQ(profile->pending_restore.selected_ability, "");
    EXPECT_EQ(profile->pending_restore.selected_item, "");
    EXPECT_EQ(profile->gold.get_amount(), 2345);
    EXPECT_EQ(profile->difficulty, Difficulty_Hard);
    EXPECT_EQ(profile->current_floor, 5);
    EXPECT_EQ(profile->play_time, 654321.5f);
    EXPECT_TRUE(profile->named_by_player);
    EXPECT_EQ(profile->dungeon_name, "custom");
    EXPECT_EQ(dungeon.location, database.find_dungeon("custom"));
    ASSERT_EQ(dungeon.floors.size(), 10u);
    EXPECT_EQ(dungeon.floors[5]->floor_entry, dungeon.location->floors[5]);
    EXPECT_EQ(dungeon.location->floors[5]->theme, database.find_floor_theme("cave"));
    EXPECT_TRUE(profile->loaded);
    EXPECT_EQ(profile->slot_name, slot);
    EXPECT_TRUE(refusals().empty());
}

// A processor without AVX2 writes and reads the cells the plain way, which a machine with it takes only when told to:
// a game's floors come back the same whichever way wrote them and whichever reads them, as the file stays one format
// between machines.
TEST_F(ProfileSaveGameTest, FloorsComeBackTheSameWhicheverWayWritesAndReadsTheCells)
{
    struct WideCellsAllowedAgain
    {
        ~WideCellsAllowedAgain() { allow_wide_cell_registers(true); }
    } const restore;
    const struct
    {
        const char* name;
        bool wide_writes;
        bool wide_reads;
    } ways[] = {
        {"plain writes, plain reads", false, false},
        {"wide writes, plain reads", true, false},
        {"plain writes, wide reads", false, true},
    };
    start_rich_game(3, 37);
    const std::string floors_before = describe_floors(dungeon);
    const std::string slot = profile->slot_name;
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        // Each save writes grids that no save wrote before (the game's own, then those of each load), so that no block
        // kept from an earlier save stands in for the way's own writing.
        allow_wide_cell_registers(way.wide_writes);
        ASSERT_TRUE(profile->save_game());
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Easy, "Other", "other");
        allow_wide_cell_registers(way.wide_reads);
        ASSERT_TRUE(profile->load_game(slot_path(slot))) << (refusals().empty() ? "" : refusals().back());
        EXPECT_EQ(describe_floors(dungeon), floors_before);
    }
}

// Saved again after play, a game comes back with the floors as they are then: the floors written before and not
// played on since, and those whose cells changed in any way between the saves.
TEST_F(ProfileSaveGameTest, ASaveAfterPlayWritesEveryFloorAsItIsThen)
{
    start_rich_game(6, 30);
    const std::string slot = profile->slot_name;
    ASSERT_TRUE(profile->save_game());
    dungeon.floors[1]->grid[4][7].explored = 1;
    dungeon.floors[1]->grid[5][7].type = Tile_Door;
    dungeon.floors[3]->grid.all()[12].room = 77;
    dungeon.floors[4]->grid.assign(30, 30);
    ASSERT_TRUE(profile->save_game());
    const std::string floors_played = describe_floors(dungeon);
    ASSERT_TRUE(profile->save_game()) << "and once more with nothing changed";

    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Easy, "Other", "other");
    ASSERT_TRUE(profile->load_game(slot_path(slot)));
    EXPECT_EQ(describe_floors(dungeon), floors_played);
    EXPECT_EQ(dungeon.floors[1]->grid[5][7].type, Tile_Door);
    EXPECT_EQ(dungeon.floors[3]->grid.all()[12].room, 77);
    EXPECT_TRUE(refusals().empty());
}

TEST_F(ProfileSaveGameTest, UnknownAbilityStillReadsItsCooldownAndEveryLaterField)
{
    start_rich_game(2, 30);
    Ability forgotten;
    forgotten.name = "forgotten_art";
    std::vector<CharStats::LearnedAbility>& abilities = profile->hero->abilities;
    abilities.insert(abilities.begin() + 1, CharStats::LearnedAbility{&forgotten, 9});
    ASSERT_TRUE(profile->save_game());
    abilities.erase(abilities.begin() + 1);
    const std::string hero_before = describe_hero(*profile->hero);
    const std::string floors_before = describe_floors(dungeon);
    const std::string quests_before = describe_quests(journal);
    const std::string slot = profile->slot_name;

    ASSERT_TRUE(profile->load_game(slot_path(slot)));
    EXPECT_EQ(describe_hero(*profile->hero), hero_before);
    EXPECT_EQ(describe_floors(dungeon), floors_before);
    EXPECT_EQ(describe_quests(journal), quests_before);
}

TEST_F(ProfileSaveGameTest, NamesTheContentNoLongerKnowsAreLeftOut)
{
    start_rich_game(1, 30);
    Skill lost_skill("lost_skill", HeroClass_Wizard);
    profile->hero->skills.push_back(&lost_skill);
    auto* lost_effect = new StatusEffectsStack();
    lost_effect->name = "lost_effect";
    lost_effect->counters = {4};
    profile->hero->status_effects.insert(profile->hero->status_effects.begin(), lost_effect);
    ASSERT_TRUE(profile->save_game());
    profile->hero->skills.pop_back();
    profile->hero->status_effects.erase(profile->hero->status_effects.begin());
    delete lost_effect;
    const std::string hero_before = describe_hero(*profile->hero);

    ASSERT_TRUE(profile->load_game(slot_path(profile->slot_name)));
    EXPECT_EQ(describe_hero(*profile->hero), hero_before);
    EXPECT_TRUE(logger.has("0:Unable to find skill lost_skill"));
}

TEST_F(ProfileSaveGameTest, HeroWithNothingWritesThreeZerosForEffectsSkillsAndAbilities)
{
    start_bare_game(3, 2);
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> bytes = read_bytes(slot_path("plain"));
    const SaveFileMap map(bytes);
    ASSERT_TRUE(map.complete);
    const size_t effects = map.find(SaveField::Section, "effects")->offset;
    EXPECT_EQ(int_at(bytes, effects), 0);
    EXPECT_EQ(int_at(bytes, effects + 4), 0);
    EXPECT_EQ(int_at(bytes, effects + 8), 0);
    EXPECT_EQ(map.find(SaveField::Section, "dungeon")->offset, effects + 12);
}

TEST_F(ProfileSaveGameTest, FloorWithoutDecorationsWritesZeroAndNoCellBytes)
{
    start_bare_game(3, 2);
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> bytes = read_bytes(slot_path("plain"));
    const SaveFileMap map(bytes);
    ASSERT_TRUE(map.complete);
    // Number, rooms, width, height, seed, the name "mansion", visited, 6 cells of 5 bytes; then no stairs, no
    // decorations and no objects, and the interface straight after.
    const size_t floor = map.find(SaveField::Section, "floor")->offset;
    const size_t after_cells = floor + 5 * 4 + 4 + 7 + 1 + 6 * 5;
    EXPECT_EQ(int_at(bytes, after_cells), 0);
    EXPECT_EQ(int_at(bytes, after_cells + 4), 0);
    EXPECT_EQ(int_at(bytes, after_cells + 8), 0);
    EXPECT_EQ(map.find(SaveField::Section, "interface")->offset, after_cells + 12);
}

// Each cell is five bytes in the block, row by row: its letter ('#' for a type without one or out of range), its
// three flags as '1' for any value but 0, and the low byte of its room. The cases fill a grid of five columns and six
// rows twice over, so that each is met inside a row and at its end, among four cells of a column and after them.
TEST_F(ProfileSaveGameTest, CellsAreWrittenAsLetterFlagsAndRoomByte)
{
    // Taller than the eight rows the widest loop takes at once, with rows left over.
    constexpr int WIDTH = 5;
    constexpr int HEIGHT = 11;
    const auto& cases = TestSupport::CELL_CASES;
    constexpr size_t CASES = std::size(TestSupport::CELL_CASES);
    start_bare_game(WIDTH, HEIGHT);
    FloorDescriptor& floor = *dungeon.floors[0];
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
        cases[static_cast<size_t>(i) % CASES].apply_to(floor.grid[i % WIDTH][i / WIDTH]);
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> bytes = read_bytes(slot_path("plain"));
    const SaveFileMap map(bytes);
    ASSERT_TRUE(map.complete);
    const size_t cells = map.find(SaveField::Section, "floor")->offset + 5 * 4 + 4 + 7 + 1;
    ASSERT_LE(cells + 5 * WIDTH * HEIGHT, bytes.size());
    for (int i = 0; i < WIDTH * HEIGHT; ++i)
    {
        SCOPED_TRACE("cell " + std::to_string(i));
        const std::array<uint8_t, 5> expected = cases[static_cast<size_t>(i) % CASES].saved_bytes();
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + cells + 5 * i, bytes.begin() + cells + 5 * i + 5),
                  std::vector<uint8_t>(expected.begin(), expected.end()));
    }
    // What follows the block is the stair count, untouched by the cells' stores.
    EXPECT_EQ(int_at(bytes, cells + 5 * WIDTH * HEIGHT), 0);
}

// A floor whose grid holds fewer cells than its size says (a damaged floor not shown since) is written at its size:
// the grid's cells as they are, blank ones where it has none, and nothing read past the grid.
TEST_F(ProfileSaveGameTest, FloorWithAShortGridIsWrittenAtItsSize)
{
    start_bare_game(4, 3);
    FloorDescriptor& floor = *dungeon.floors[0];
    floor.decorated = true;
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            floor.grid[x][y].type = Tile_Walkable;
            floor.grid[x][y].room = x + 10 * y;
            floor.grid[x][y].frame = x + y;
        }
    }
    floor.grid.resize(2, 2);
    ASSERT_TRUE(profile->save_game());
    ASSERT_TRUE(profile->load_game(slot_path("plain")));
    const FloorDescriptor& loaded = *dungeon.floors[0];
    ASSERT_EQ(loaded.grid.width(), 4);
    ASSERT_EQ(loaded.grid.height(), 3);
    for (int x = 0; x < 4; ++x)
    {
        for (int y = 0; y < 3; ++y)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const FloorCell& cell = loaded.grid[x][y];
            const bool kept = x < 2 && y < 2;
            EXPECT_EQ(cell.type, kept ? Tile_Walkable : Tile_Empty);
            EXPECT_EQ(cell.room, kept ? x + 10 * y : -1);
            EXPECT_EQ(cell.frame, kept ? x + y : -1);
        }
    }
}

TEST_F(ProfileSaveGameTest, ObjectsKeepTheirTilesInSignedBytes)
{
    start_bare_game(110, 110);
    FloorDescriptor& floor = *dungeon.floors[0];
    const Orvane::Vector2<int> TILES[] = {{109, 109}, {0, 0}, {-1, -1}, {127, -128}};
    for (const Orvane::Vector2<int>& tile : TILES)
    {
        auto* prop = new DungeonProp(Object_Custom, "marker");
        prop->tile = tile;
        prop->add("key", "value");
        floor.props.push_back(prop);
    }
    const std::string floors_before = describe_floors(dungeon);
    ASSERT_TRUE(profile->save_game());
    ASSERT_TRUE(profile->load_game(slot_path("plain")));
    EXPECT_EQ(describe_floors(dungeon), floors_before);
    ASSERT_EQ(dungeon.floors[0]->props.size(), 4u);
    EXPECT_EQ(dungeon.floors[0]->props[0]->tile.x, 109);
    EXPECT_EQ(dungeon.floors[0]->props[0]->tile.y, 109);
}

TEST_F(ProfileSaveGameTest, DeadHerosSaveNeverLoadsAndIsStillListed)
{
    start_rich_game(1, 30);
    profile->dead = true;
    ASSERT_TRUE(profile->save_game());
    const std::string slot = profile->slot_name;
    profile->new_game(HeroClass_Shaman, "mansion", Difficulty_Easy, "Next", "next");
    const Hero* hero = profile->hero;
    const std::string before = describe_loaded_game(*profile);
    ASSERT_FALSE(profile->dead);

    EXPECT_FALSE(profile->load_game(slot_path(slot)));
    EXPECT_TRUE(profile->dead);
    profile->dead = false;
    EXPECT_EQ(describe_loaded_game(*profile), before);
    EXPECT_EQ(profile->hero, hero);
    EXPECT_TRUE(refusals().empty()) << "a dead hero's save is not damaged";

    profile->scan_save_slots();
    ASSERT_EQ(profile->save_slots.size(), 1u);
    EXPECT_EQ(profile->save_slots[0]->slot_name, slot);
    EXPECT_TRUE(profile->save_slots[0]->dead);
    EXPECT_EQ(profile->save_slots[0]->hero_name, "Bob Smith");
    EXPECT_EQ(profile->save_slots[0]->level, 7);
    EXPECT_EQ(profile->save_slots[0]->hero_class, HeroClass_Wizard);
}

// A game of any mode but 0 is never saved (F5, the stairs and the clock write nothing for it), so a save that names
// another mode was not written by the game: the load dialog lists it as a file it cannot read, and a load refuses
// it with the reason, rather than starting a run that could never be saved.
TEST_F(ProfileSaveGameTest, ASaveOfAModeThatIsNeverSavedIsRefused)
{
    start_rich_game(1, 30);
    ASSERT_TRUE(profile->save_game());
    std::vector<uint8_t> bytes = read_bytes(slot_path(profile->slot_name));
    const SaveFileMap map(bytes);
    put_int(bytes, map.find(SaveField::HeaderFloor, "header floor")->offset - 4, 5);
    const std::string path = slot_path(profile->slot_name);
    write_bytes(path, bytes);

    profile->new_game(HeroClass_Shaman, "mansion", Difficulty_Easy, "Next", "next");
    logger.lines.clear();
    EXPECT_FALSE(profile->load_game(path));
    EXPECT_EQ(profile->game_mode, 0);
    EXPECT_EQ(refusals(), std::vector<std::string>{"1:Refused save " + path +
                                                   ": the game mode is 5, and only games of mode 0 are saved"});
    profile->scan_save_slots();
    ASSERT_EQ(profile->save_slots.size(), 1u);
    EXPECT_EQ(profile->save_slots[0]->hero_name, "Invalid File");
}

// The list a save leaves (the file just written taken from memory, the others read) is the list a scan of the
// folder makes.
TEST_F(ProfileSaveGameTest, TheListAfterASaveIsTheListAScanReads)
{
    const auto describe = [](const std::vector<SaveSlotInfo*>& slots)
    {
        std::string text;
        for (const SaveSlotInfo* info : slots)
            text += Orvane::format_string("%s|%s|%s|%lld|%s|%g|%d|%d|%d|%d|%d|%d|%d\n", info->path.c_str(),
                                          info->slot_name.c_str(), info->thumb_path.c_str(),
                                          static_cast<long long>(info->time), info->hero_name.c_str(),
                                          static_cast<double>(info->play_time), info->named_by_player, info->level,
                                          info->hero_class, info->dead, info->difficulty, info->game_mode,
                                          info->floor);
        return text;
    };
    start_rich_game(1, 30);
    ASSERT_TRUE(profile->save_game());
    profile->new_game(HeroClass_Shaman, "mansion", Difficulty_Hard, "Second Hero", "second");
    profile->play_time = 4321.0f;
    ASSERT_TRUE(profile->save_game());
    ASSERT_EQ(profile->save_slots.size(), 2u);
    EXPECT_EQ(profile->save_slots[0]->slot_name, profile->slot_name) << "the newest first";
    const std::string after_save = describe(profile->save_slots);
    profile->scan_save_slots();
    EXPECT_EQ(describe(profile->save_slots), after_save);
}

TEST_F(ProfileSaveGameTest, PreviewIs128WideInTheScreensProportions)
{
    struct Case
    {
        const char* what;
        bool virtual_scaling;
        int width;
        int height;
        Orvane::Vector2<int> expected;
    };
    const Case CASES[] = {
        {"the virtual 1280 x 720", true, 1280, 720, {128, 72}},
        {"a 1920 x 1080 back buffer without scaling", false, 1920, 1080, {128, 72}},
        {"a 1024 x 768 back buffer", false, 1024, 768, {128, 96}},
        {"a screen narrower than 128: all of it", false, 100, 80, {100, 80}},
        {"a tall screen", false, 200, 400, {128, 256}},
    };
    start_bare_game(2, 2);
    CaptureGfx gfx;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        gfx.use_virtual_resolution = c.virtual_scaling;
        gfx.virtual_width = c.virtual_scaling ? c.width : 800;
        gfx.virtual_height = c.virtual_scaling ? c.height : 600;
        gfx.set_back_buffer(c.virtual_scaling ? 640 : c.width, c.virtual_scaling ? 480 : c.height);
        gfx.asked.clear();
        ASSERT_TRUE(profile->save_game());
        ASSERT_EQ(gfx.asked.size(), 1u);
        EXPECT_EQ(gfx.asked[0].x, c.expected.x);
        EXPECT_EQ(gfx.asked[0].y, c.expected.y);
        const std::vector<uint8_t> thumb = read_bytes(slot_path("plain", ".thumb"));
        ASSERT_EQ(thumb.size(), static_cast<size_t>(c.expected.x * c.expected.y * 4));
        EXPECT_EQ(thumb[0], 10);
        EXPECT_EQ(thumb[1], 20);
        EXPECT_EQ(thumb[2], 30);
        EXPECT_EQ(thumb[3], 255) << "every pixel is opaque";
    }

    // A capture that fails only skips the preview: the old one stays.
    const std::vector<uint8_t> old_thumb = read_bytes(slot_path("plain", ".thumb"));
    gfx.fail = true;
    profile->gold.set_amount(999);
    ASSERT_TRUE(profile->save_game());
    EXPECT_EQ(read_bytes(slot_path("plain", ".thumb")), old_thumb);
    EXPECT_EQ(Profile::thumbnail_size(0, 720).x, 0);
}

TEST_F(ProfileSaveGameTest, SaveIntoAReadOnlyFolderKeepsTheOldFilesWhole)
{
    start_rich_game(1, 30);
    CaptureGfx gfx;
    gfx.use_virtual_resolution = true;
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    ASSERT_TRUE(profile->save_game());
    const std::string slot = profile->slot_name;
    const std::vector<uint8_t> save = read_bytes(slot_path(slot));
    const std::vector<uint8_t> thumb = read_bytes(slot_path(slot, ".thumb"));
    ASSERT_EQ(thumb.size(), 128u * 72u * 4u);

    profile->gold.set_amount(1);
    {
        TestSupport::ReadOnlyFolder read_only(folder);
        ASSERT_FALSE(read_only.writable()) << "the folder could not be made read-only";
        logger.lines.clear();
        EXPECT_FALSE(profile->save_game());
        // The reason, with the system's words, in one line.
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(logger.lines[0].rfind("0:Unable to save " + slot + ": cannot create " + slot_path(slot), 0), 0u)
            << logger.lines[0];
    }
    EXPECT_EQ(read_bytes(slot_path(slot)), save);
    EXPECT_EQ(read_bytes(slot_path(slot, ".thumb")), thumb);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    EXPECT_FALSE(Profile().save_game()) << "no slot";
}

// Save and Quit once would not leave when only the preview failed, though the save was written.
TEST_F(ProfileSaveGameTest, APreviewThatCannotBeWrittenDoesNotFailTheSave)
{
    start_bare_game(2, 2);
    CaptureGfx gfx;
    gfx.use_virtual_resolution = true;
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    // A folder in the preview's place: nothing can be renamed over it.
    std::filesystem::create_directories(slot_path("plain", ".thumb"));
    logger.lines.clear();
    profile->gold.set_amount(4242);
    EXPECT_TRUE(profile->save_game());
    const auto preview_line = [](const std::string& line)
    { return line.find("Unable to write the preview") != std::string::npos; };
    EXPECT_EQ(std::count_if(logger.lines.begin(), logger.lines.end(), preview_line), 1);
    EXPECT_TRUE(profile->load_game(slot_path("plain")));
    EXPECT_EQ(profile->gold.get_amount(), 4242);
}

// Slot names of 247 to 250 bytes once loaded and never saved again: their temporary names did not fit.
TEST_F(ProfileSaveGameTest, EverySlotNameALoadKeepsCanBeSavedWithItsPreview)
{
    start_bare_game(2, 2);
    CaptureGfx gfx;
    gfx.use_virtual_resolution = true;
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    ASSERT_TRUE(profile->save_game());
    for (size_t length : {238u, 247u, 249u, 250u})
    {
        SCOPED_TRACE(length);
        const std::string long_name(length, 'n');
        std::filesystem::copy_file(slot_path("plain"), slot_path(long_name),
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_TRUE(profile->load_game(slot_path(long_name)));
        EXPECT_LE(profile->slot_name.size(), Profile::MAX_SLOT_NAME_BYTES);
        EXPECT_EQ(profile->slot_name == long_name, length <= Profile::MAX_SLOT_NAME_BYTES);
        std::filesystem::remove(slot_path(profile->slot_name, ".thumb"));
        EXPECT_TRUE(profile->save_game());
        EXPECT_TRUE(std::filesystem::exists(slot_path(profile->slot_name, ".thumb")));
        EXPECT_TRUE(profile->load_game(slot_path(profile->slot_name)));
    }
}

TEST_F(ProfileSaveGameTest, Version104FileLoadsThroughItsVersionGates)
{
    const std::string path = slot_path("old");
    write_bytes(path, version_104_save());

    resources.add_folder(Orvane::ResourceType_SpriteSheet, "dungeon", false);
    profile->game_mode = 5;
    ASSERT_TRUE(profile->load_game(path)) << (refusals().empty() ? "" : refusals().back());
    EXPECT_EQ(profile->game_mode, 0);
    EXPECT_EQ(profile->difficulty, Difficulty_Hard);
    EXPECT_EQ(profile->current_floor, 1);
    EXPECT_EQ(profile->hero->hero_class, HeroClass_Assassin);
    EXPECT_EQ(profile->hero->get_label(), "Old Hero");
    EXPECT_EQ(profile->hero->total_experience, 200);
    EXPECT_EQ(profile->hero->base_stats[STAT_COUNT - 1], STAT_COUNT);
    EXPECT_EQ(profile->gold.get_amount(), 77);
    for (int counter = 0; counter < GAME_COUNTER_COUNT; ++counter)
        EXPECT_EQ(profile->statistics->counters[counter], static_cast<float>(counter) + 0.5f);
    ASSERT_EQ(dungeon.floors.size(), 2u);
    const FloorDescriptor& crypt = *dungeon.floors[0];
    EXPECT_EQ(crypt.grid[0][0].type, Tile_Wall);
    EXPECT_EQ(crypt.grid[1][0].room, 200) << "a room index held in 32 bits";
    EXPECT_EQ(crypt.grid[2][1].room_revealed, 1);
    EXPECT_EQ(crypt.grid[0][0].frame, 2) << "floor_2 is the third area of tiles_crypt";
    EXPECT_EQ(crypt.grid[1][0].frame, 0) << "an area the sheet lacks";
    EXPECT_EQ(crypt.grid[2][0].frame, -1) << "no decoration";
    EXPECT_EQ(dungeon.floors[1]->grid[0][0].frame, -1) << "no sheet";
    ASSERT_EQ(crypt.props.size(), 1u);
    EXPECT_EQ(crypt.props[0]->type, Object_Custom);
    EXPECT_EQ(crypt.props[0]->tile.x, 1);
    EXPECT_EQ(describe_pairs(*crypt.props[0]), " key=value");
}

TEST_F(ProfileSaveGameTest, DamagedSavesAreRefusedWithOneLineAndChangeNothing)
{
    start_rich_game(10, 30);
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> valid = read_bytes(slot_path(profile->slot_name));
    const SaveFileMap map(valid);
    ASSERT_TRUE(map.complete);

    struct Damage
    {
        std::string what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    const auto cut = [&](const std::string& what, size_t length) {
        damages.push_back({"cut " + what, std::vector<uint8_t>(valid.begin(), valid.begin() + length)});
    };
    const auto set = [&](const std::string& what, size_t offset, int32_t value)
    {
        std::vector<uint8_t> bytes = valid;
        put_int(bytes, offset, value);
        damages.push_back({what + " " + std::to_string(value), bytes});
    };
    for (const SaveMark& mark : map.marks)
    {
        if (mark.field == SaveField::Section && mark.offset < valid.size())
            cut("before " + mark.what + " at " + std::to_string(mark.offset), mark.offset);
    }
    cut("inside the hero's name", map.find(SaveField::StringLength, "hero name")->offset + 6);
    cut("inside an object's name", map.find(SaveField::StringLength, "object name")->offset + 5);
    cut("before the last byte", valid.size() - 1);
    for (const SaveMark& mark : map.first_of_each(SaveField::Count))
    {
        set("count of " + mark.what, mark.offset, -1);
        set("count of " + mark.what, mark.offset, INT_MAX);
    }
    for (const SaveMark& mark : map.first_of_each(SaveField::StringLength))
    {
        set("length of " + mark.what, mark.offset, 4096);
        set("length of " + mark.what, mark.offset, INT_MAX);
    }
    for (const SaveMark& mark : map.first_of_each(SaveField::StatIndex))
    {
        set(mark.what, mark.offset, STAT_COUNT);
        set(mark.what, mark.offset, -1);
    }
    set("counter index", map.find(SaveField::CounterIndex, "counter")->offset, GAME_COUNTER_COUNT);
    set("equipment count", map.find(SaveField::EquipmentCount, "equipment count")->offset, 8);
    for (const SaveMark& mark : map.first_of_each(SaveField::FloorSide))
    {
        set(mark.what, mark.offset, 0);
        set(mark.what, mark.offset, 128);
    }
    set("header floor of ten floors", map.find(SaveField::HeaderFloor, "header floor")->offset, 10);
    set("header floor", map.find(SaveField::HeaderFloor, "header floor")->offset, -1);
    // Only games of mode 0 are ever saved: the field before the header's floor.
    for (const int32_t mode : {1, 5, -1})
        set("game mode", map.find(SaveField::HeaderFloor, "header floor")->offset - 4, mode);
    set("version", map.find(SaveField::Version, "version")->offset, Profile::SAVE_VERSION + 1);
    set("version", map.find(SaveField::Version, "version")->offset, -1);
    // The custom block fills the database's "custom" definition, which it must not rename.
    damages.push_back({"custom dungeon named kustom", valid});
    damages.back().bytes[map.find(SaveField::StringLength, "custom name")->offset + 4] = 'k';
    ASSERT_GT(damages.size(), 60u);

    profile->new_game(HeroClass_Shaman, "mansion", Difficulty_Easy, "Standing", "standing");
    profile->gold.set_amount(5);
    const Hero* hero = profile->hero;
    const std::string before = describe_loaded_game(*profile);
    const std::string path = slot_path("damaged");
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.what);
        write_bytes(path, damage.bytes);
        logger.lines.clear();
        EXPECT_FALSE(profile->load_game(path));
        const std::vector<std::string> lines = refusals();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("1:Refused save " + path + ": ", 0), 0u) << lines[0];
        EXPECT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(profile->hero, hero);
        EXPECT_EQ(describe_loaded_game(*profile), before);
        EXPECT_EQ(read_bytes(path), damage.bytes);
    }
}

// A floor's objects are read straight from the file's bytes, and a damaged one is read again by the checked reads
// for the reason of its refusal: whatever is wrong with an object of a floor, after one read whole and before one
// of 6 KB of zeros, the refusal names the field and the byte the checked reads name.
TEST_F(ProfileSaveGameTest, DamagedObjectIsRefusedForTheFieldAndByteWhereItFails)
{
    start_bare_game(4, 3);
    FloorDescriptor& floor = *dungeon.floors[0];
    const auto place = [&floor](const char* name, const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        auto* prop = new DungeonProp(Object_Custom, name);
        for (const auto& [key, value] : pairs)
            prop->add(key.c_str(), value.c_str());
        floor.props.push_back(prop);
    };
    place("chest", {{"items", "2"}, {"item0", "a long value past the short string's room"}});
    place("sign", {{"text", "hello"}, {"seen", "1"}});
    // Zeros after the sign: a length the reader must refuse, taken there, would read on through a valid count.
    place("scroll", {});
    floor.props.back()->keys.assign({"page0", "page1"});
    floor.props.back()->values.assign({std::string(3000, '\0'), std::string(3000, '\0')});
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> valid = read_bytes(slot_path("plain"));
    const SaveFileMap map(valid);
    ASSERT_TRUE(map.complete);
    // The sign's fields: its name and pairs are the second of the floor, its last key and value the fourth.
    const auto nth = [&](SaveField field, const std::string& what, int index)
    {
        for (const SaveMark& mark : map.marks)
        {
            if (mark.field == field && mark.what == what && index-- == 0)
                return mark.offset;
        }
        return size_t{0};
    };
    const size_t name = nth(SaveField::StringLength, "object name", 1);
    const size_t pairs = nth(SaveField::Count, "pairs", 1);
    const size_t key = nth(SaveField::StringLength, "a key", 3);
    const size_t value = nth(SaveField::StringLength, "a value", 3);
    ASSERT_TRUE(name > 0 && pairs > name && key > pairs && value > key);
    ASSERT_EQ(int_at(valid, name), 4);
    ASSERT_EQ(int_at(valid, key), 4);
    ASSERT_EQ(int_at(valid, value), 1);

    struct Damage
    {
        std::string what;
        size_t offset; // where an int32 is set, or where the file is cut
        int32_t value; // the int32 set there; unused for a cut
        bool cut;
        std::string reason; // %zu is the size of the file left after the field
    };
    const std::string at = " at byte ";
    const Damage DAMAGES[] = {
        {"cut in the placement", name - 2, 0, true, "cut short in an object" + at + std::to_string(name - 3)},
        {"cut in the name's length", name + 2, 0, true, "cut short in an object's name" + at + std::to_string(name)},
        {"cut in the name", name + 5, 0, true, "cut short in an object's name" + at + std::to_string(name)},
        {"name too long", name, 4096, false, "an object's name is a string of 4096 bytes"},
        {"negative name", name, -1, false, "an object's name is a string of -1 bytes"},
        {"cut before the pairs", pairs, 0, true, "cut short in a record's pairs" + at + std::to_string(pairs)},
        {"negative pairs", pairs, -1, false, "a record's pairs count -1 is negative"},
        {"pairs past the end", pairs, 1000000, false,
         "a record's pairs count 1000000 does not fit in the %zu bytes left"},
        {"key too long", key, 4096, false, "a record's key is a string of 4096 bytes"},
        {"cut in the key", key + 6, 0, true, "cut short in a record's key" + at + std::to_string(key)},
        {"cut in the value's length", value + 3, 0, true, "cut short in a record's value" + at + std::to_string(value)},
        {"cut in the value", value + 4, 0, true, "cut short in a record's value" + at + std::to_string(value)},
        {"negative value", value, -2, false, "a record's value is a string of -2 bytes"},
    };
    const std::string path = slot_path("damaged");
    for (const Damage& damage : DAMAGES)
    {
        SCOPED_TRACE(damage.what);
        std::vector<uint8_t> bytes = valid;
        if (damage.cut)
            bytes.resize(damage.offset);
        else
            put_int(bytes, damage.offset, damage.value);
        write_bytes(path, bytes);
        logger.lines.clear();
        EXPECT_FALSE(profile->load_game(path));
        const std::vector<std::string> lines = refusals();
        ASSERT_EQ(lines.size(), 1u);
        const std::string reason = damage.reason.find("%zu") == std::string::npos
                                       ? damage.reason
                                       : Orvane::format_string(damage.reason.c_str(), valid.size() - pairs - 4);
        EXPECT_EQ(lines[0], "1:Refused save " + path + ": " + reason);
    }
}

TEST_F(ProfileSaveGameTest, SeededByteFlipsAndCutsLoadOrAreRefusedQuickly)
{
    start_rich_game(1, 20);
    ASSERT_TRUE(profile->save_game());
    const std::vector<uint8_t> valid = read_bytes(slot_path(profile->slot_name));
    const std::string path = slot_path("mutated");
    std::mt19937 random(2024);
    // The thread's CPU time: on a shared machine the wall clock of one load mostly measures the neighbours.
    const auto cpu_seconds = []
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    };
    double slowest = 0.0;
    int slowest_round = -1;
    int loaded = 0;
    for (int round = 0; round < 10000; ++round)
    {
        std::vector<uint8_t> bytes = valid;
        const int flips = static_cast<int>(random() % 4);
        for (int i = 0; i <= flips; ++i)
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1 + random() % 255);
        if (random() % 3 == 0)
            bytes.resize(random() % bytes.size());
        write_bytes(path, bytes);
        logger.lines.clear();
        const double started = cpu_seconds();
        const bool good = profile->load_game(path);
        const double spent = cpu_seconds() - started;
        if (spent > slowest)
        {
            slowest = spent;
            slowest_round = round;
        }
        loaded += good ? 1 : 0;
        if (!good && !profile->dead)
        {
            ASSERT_EQ(refusals().size(), 1u) << "round " << round;
        }
        profile->dead = false;
    }
    EXPECT_LT(slowest, 1.0) << "round " << slowest_round;
    EXPECT_GT(loaded, 0);
}

TEST_F(ProfileSaveGameTest, CommittedSavesStillLoad)
{
    // The end-to-end script's valid save and the seeds of the save reader's fuzz corpus.
    const std::string source = MKH_SOURCE_DIR;
    struct Case
    {
        const char* path;
        bool loads;
        bool dead;
    };
    const Case CASES[] = {
        {"/tests/e2e/fixtures/saves/valid.save", true, false},
        {"/tests/fuzz/corpus/SaveGameFuzz/custom_two_floors.save", true, false},
        {"/tests/fuzz/corpus/SaveGameFuzz/bare.save", true, false},
        {"/tests/fuzz/corpus/SaveGameFuzz/version104.save", true, false},
        {"/tests/fuzz/corpus/SaveGameFuzz/dead.save", false, true},
        {"/tests/fuzz/corpus/SaveGameFuzz/cut.save", false, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.path);
        profile->dead = false;
        EXPECT_EQ(profile->load_game(source + c.path), c.loads);
        EXPECT_EQ(profile->dead, c.dead);
    }
}

// The dungeon as an earlier build wrote it comes back out byte for byte: the committed saves (a generated game and
// two made by hand) are loaded and saved again, and everything from the dungeon to the interface is compared.
TEST_F(ProfileSaveGameTest, CommittedSavesWrittenAgainKeepTheirDungeonBytes)
{
    const std::string source = MKH_SOURCE_DIR;
    const char* const PATHS[] = {
        "/tests/e2e/fixtures/saves/valid.save",
        "/tests/fuzz/corpus/SaveGameFuzz/custom_two_floors.save",
        "/tests/fuzz/corpus/SaveGameFuzz/bare.save",
    };
    for (const char* path : PATHS)
    {
        SCOPED_TRACE(path);
        const std::vector<uint8_t> committed = read_bytes(source + path);
        const SaveFileMap committed_map(committed);
        ASSERT_TRUE(committed_map.complete);
        ASSERT_TRUE(profile->load_game(source + path));
        profile->slot_name = "again";
        ASSERT_TRUE(profile->save_game());
        const std::vector<uint8_t> again = read_bytes(slot_path("again"));
        const SaveFileMap again_map(again);
        ASSERT_TRUE(again_map.complete);
        const auto dungeon = [](const std::vector<uint8_t>& bytes, const SaveFileMap& map)
        {
            const size_t start = map.find(SaveField::Section, "dungeon")->offset;
            const size_t end = map.find(SaveField::Section, "interface")->offset;
            return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(end));
        };
        const std::vector<uint8_t> expected = dungeon(committed, committed_map);
        ASSERT_GT(expected.size(), 40u);
        EXPECT_TRUE(dungeon(again, again_map) == expected);
    }
}
