// The save game: writing it (Profile::save_game), its preview, and reading it back (Profile::load_game and the
// header read by the slot scan). The writer and the reader of each section sit side by side.
//
// Sections: header, hero, dungeon (custom definition, floors), interface, equipment, statistics, quests.
// Reading parses the whole file into a SaveGameRecord and checks it before anything of the running game changes;
// only then is the record committed (new game, hero, dungeon, quests).
#include "game/play/Profile.h"

#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/ovImage.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameStatistics.h"
#include "game/data/LittleEndianReader.h"
#include "game/data/LittleEndianWriter.h"
#include "game/data/SafeFileWriter.h"
#include "game/data/SaveFileReader.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/Main_Bar.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/MiniMap.h"
#include "game/play/CloudAPI.h"
#include "game/play/PropPairs.h"
#include "game/play/SavedCells.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Inventory.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/QuestManager.h"
#include "game/rules/Skill.h"
#include "game/rules/StatusEffect.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>


namespace Murkhollow
{
namespace
{
// Version gates: what older files hold instead.
constexpr int32_t VERSION_STATISTICS_COUNT = 105;  // before: no counter count, 10 implied
constexpr int32_t VERSION_DECORATION_FRAMES = 107; // before: decorations by area name
constexpr int32_t VERSION_BYTE_FIELDS = 108;       // before: room index, object type and tile as 32-bit integers
constexpr int32_t VERSION_GAME_MODE = 109;         // before: no game mode, 0 implied

constexpr const char* DATE_FORMAT = "%Y/%m/%d %H:%M:%S";
constexpr const char* CUSTOM_DUNGEON = "custom";
// A loaded game starts as a fresh game with these, then takes everything from the file.
constexpr const char* LOAD_DUNGEON = "mansion";
constexpr const char* LOAD_HERO_NAME = "Warrior";
constexpr const char* SAVE_SUFFIX = ".save";
constexpr const char* THUMB_SUFFIX = ".thumb";

// Floors are at most this many cells on a side: objects keep their tile in signed bytes.
constexpr int32_t MAX_FLOOR_SIDE = 127;
constexpr int32_t OLDEST_IMPLIED_COUNTERS = GAME_COUNTER_COUNT;
constexpr char FLAG_TRUE = '1';
constexpr char FLAG_FALSE = '0';

// The least bytes an entry of each list takes, so that a count can be checked against the bytes left.
constexpr size_t INT_BYTES = 4;
constexpr size_t STRING_BYTES = 4;               // the length of an empty string
constexpr size_t MODIFIER_BYTES = 4 * INT_BYTES; // permanent, turns, kind, value
constexpr size_t EFFECT_BYTES = STRING_BYTES + 2 * INT_BYTES;
constexpr size_t ABILITY_BYTES = STRING_BYTES + INT_BYTES;
constexpr size_t DUNGEON_FLOOR_BYTES = 2 * INT_BYTES + STRING_BYTES;
constexpr size_t STAIR_BYTES = 6 * INT_BYTES;
constexpr size_t OBJECT_BYTES = 3 + STRING_BYTES + INT_BYTES;
// The numbers, the name, the visited flag, one cell, and the counts of stairs, decorations and objects.
constexpr size_t FLOOR_BYTES = 5 * INT_BYTES + STRING_BYTES + 1 + 5 + 3 * INT_BYTES;
constexpr size_t SAVED_INVENTORY_ITEM_BYTES = STRING_BYTES + 4 * INT_BYTES + INT_BYTES;
constexpr size_t COUNTER_BYTES = 2 * INT_BYTES;
constexpr size_t NAMED_COUNTER_BYTES = STRING_BYTES + INT_BYTES;
constexpr size_t NAMED_VALUE_BYTES = STRING_BYTES + INT_BYTES;
constexpr size_t OBJECTIVE_BYTES = 2 * INT_BYTES;
constexpr size_t ENTRY_BYTES = STRING_BYTES + 2 * (INT_BYTES + INT_BYTES);
constexpr size_t QUEST_BYTES = 3 * STRING_BYTES + 6 * INT_BYTES;
// The most a header can take: eleven numbers and two strings; the slot scan reads no more of a file.
constexpr size_t MAX_HEADER_BYTES = 11 * INT_BYTES + 2 * (STRING_BYTES + SaveFileReader::MAX_STRING_LENGTH);

struct SaveHeader
{
    int32_t version = 0;
    std::string date;
    std::string hero_name;
    int32_t level = 0;
    float play_time = 0.0f;
    bool dead = false;
    bool named_by_player = false;
    int32_t difficulty = 0;
    int32_t game_mode = 0;
    int32_t floor = 0;
    Orvane::Vector2<int> tile;
    int32_t hero_class = 0;
};

struct SavedEffect
{
    std::string name;
    std::vector<int> counters;
    bool permanent = false;
};

struct SavedAbility
{
    std::string name;
    int32_t cooldown = 0;
};

struct SavedHero
{
    int32_t facing = 0;
    int32_t gold = 0;
    int32_t level = 1;
    int32_t experience = 0;
    int32_t total_experience = 0;
    int32_t current_hp = 0;
    int32_t current_mana = 0;
    std::array<int, STAT_COUNT> base_stats{};
    std::array<std::vector<StatModifier>, STAT_COUNT> modifiers;
    std::vector<SavedEffect> effects;
    std::vector<std::string> skills;
    std::vector<SavedAbility> abilities;
};

struct SavedDungeonFloor
{
    int32_t floor = 0;
    int32_t monsters_level = 1;
    std::string theme;
};

struct SavedCustomDungeon
{
    std::string name;
    std::string label;
    std::string story;
    std::string final_boss_img;
    std::string final_boss_label;
    std::string final_room;
    std::vector<SavedDungeonFloor> floors;
};

struct SavedQuest
{
    std::string id;
    std::string title;
    std::string description;
    int32_t floor = 0;
    int32_t marker = -1;
    int32_t xp_reward = 0;
    int32_t gold_reward = 0;
    std::vector<NamedValue> extras;
    std::vector<QuestObjective> objectives;
};

// Everything a save file holds, parsed and checked, before the running game is touched.
struct SaveGameRecord
{
    SaveHeader header;
    SavedHero hero;
    std::string dungeon_name;
    bool has_custom_dungeon = false;
    SavedCustomDungeon custom_dungeon;
    std::vector<std::unique_ptr<FloorDescriptor>> floors;
    PendingRestore interface; // the interface fields and the equipment
    float counters[GAME_COUNTER_COUNT] = {};
    std::map<std::string, int32_t> named_counters;
    std::vector<SavedQuest> quests;
};

// The 32-bit integers of flags.
int32_t bool32(bool value)
{
    return value ? 1 : 0;
}

uint8_t char_flag(bool value)
{
    return static_cast<uint8_t>(value ? FLAG_TRUE : FLAG_FALSE);
}

// Seconds since the epoch of a local date written with DATE_FORMAT; 0 when the text is not such a date.
int64_t parse_local_date(const std::string& text)
{
    std::tm parts{};
    const char* end = strptime(text.c_str(), DATE_FORMAT, &parts);
    if (end == nullptr || *end != '\0')
        return 0;
    parts.tm_isdst = -1; // the zone's rules decide, as they did when the date was written
    const std::time_t seconds = std::mktime(&parts);
    return seconds == static_cast<std::time_t>(-1) ? 0 : static_cast<int64_t>(seconds);
}

std::string local_date_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    char text[64] = {};
    if (localtime_r(&now, &parts) == nullptr || std::strftime(text, sizeof(text), DATE_FORMAT, &parts) == 0)
        return "";
    return text;
}

void refuse_save(const std::string& path, const std::string& reason)
{
    Orvane::log_message(Orvane::LogLevel_Warning,
                        Orvane::format_string("Refused save %s: %s", path.c_str(), reason.c_str()));
}

// --- Header (fields 1 to 13) ---

void write_header(LittleEndianWriter& out, const SaveHeader& header)
{
    out.write_int32(header.version);
    out.write_string(header.date);
    out.write_string(header.hero_name);
    out.write_int32(header.level);
    out.write_float(header.play_time);
    out.write_int32(bool32(header.dead));
    out.write_int32(bool32(header.named_by_player));
    out.write_int32(header.difficulty);
    out.write_int32(header.game_mode);
    out.write_int32(header.floor);
    out.write_int32(header.tile.x);
    out.write_int32(header.tile.y);
    out.write_int32(header.hero_class);
}

bool read_header(SaveFileReader& in, SaveHeader& header)
{
    if (!in.read_int32(header.version, "the version"))
        return false;
    if (header.version < 0 || header.version > Profile::SAVE_VERSION)
        return in.refuse(
            Orvane::format_string("version %i is not one of 0..%i", header.version, Profile::SAVE_VERSION));
    if (!in.read_string(header.date, "the date") || !in.read_string(header.hero_name, "the hero's name") ||
        !in.read_int32(header.level, "the hero's level") || !in.read_float(header.play_time, "the play time") ||
        !in.read_bool32(header.dead, "the dead flag") || !in.read_bool32(header.named_by_player, "the named flag") ||
        !in.read_int32(header.difficulty, "the difficulty"))
        return false;
    header.game_mode = 0;
    if (header.version >= VERSION_GAME_MODE && !in.read_int32(header.game_mode, "the game mode"))
        return false;
    // The game saves a run only in mode 0 (a run of any other mode ends with it), so it never writes another mode:
    // a file that names one was made elsewhere, and continued it would be a run that F5 could never save.
    if (header.game_mode != 0)
        return in.refuse(
            Orvane::format_string("the game mode is %i, and only games of mode 0 are saved", header.game_mode));
    return in.read_int32(header.floor, "the header's floor") && in.read_int32(header.tile.x, "the hero's tile") &&
           in.read_int32(header.tile.y, "the hero's tile") &&
           in.read_int32_in(header.hero_class, 0, HERO_CLASS_COUNT - 1, "the hero class");
}

// --- Hero (fields 14 to 25) ---

void write_hero(LittleEndianWriter& out, const Hero& hero, int32_t gold)
{
    out.write_int32(hero.get_direction());
    out.write_int32(gold);
    out.write_int32(hero.level);
    out.write_int32(hero.experience);
    out.write_int32(hero.total_experience);
    out.write_int32(hero.current_hp);
    out.write_int32(hero.current_mana);

    out.write_int32(STAT_COUNT);
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        out.write_int32(stat);
        out.write_int32(hero.base_stats[stat]);
    }
    out.write_int32(STAT_COUNT);
    for (int stat = 0; stat < STAT_COUNT; ++stat)
    {
        out.write_int32(stat);
        out.write_int32(static_cast<int32_t>(hero.modifiers[stat].size()));
        for (const StatModifier& modifier : hero.modifiers[stat])
        {
            out.write_int32(bool32(modifier.permanent));
            out.write_int32(modifier.turns);
            out.write_int32(modifier.kind);
            out.write_float(modifier.value);
        }
    }

    out.write_int32(static_cast<int32_t>(hero.status_effects.size()));
    for (const StatusEffectsStack* stack : hero.status_effects)
    {
        out.write_string(stack->name);
        out.write_int32(static_cast<int32_t>(stack->counters.size()));
        for (int counter : stack->counters)
            out.write_int32(counter);
        out.write_int32(bool32(stack->permanent));
    }
    out.write_int32(static_cast<int32_t>(hero.skills.size()));
    for (const Skill* skill : hero.skills)
        out.write_string(skill != nullptr ? skill->get_name() : "");
    out.write_int32(static_cast<int32_t>(hero.abilities.size()));
    for (const CharStats::LearnedAbility& learned : hero.abilities)
    {
        out.write_string(learned.ability != nullptr ? learned.ability->get_name() : "");
        out.write_int32(learned.cooldown);
    }
}

bool read_hero(SaveFileReader& in, SavedHero& hero)
{
    if (!in.read_int32_in(hero.facing, Direction_Up, Direction_Left, "the hero's facing") ||
        !in.read_int32(hero.gold, "the gold") || !in.read_int32(hero.level, "the hero's level") ||
        !in.read_int32(hero.experience, "the experience") ||
        !in.read_int32(hero.total_experience, "the total experience") ||
        !in.read_int32(hero.current_hp, "the hit points") || !in.read_int32(hero.current_mana, "the mana"))
        return false;

    int32_t count = 0;
    if (!in.read_count(count, 2 * INT_BYTES, "the base stats"))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t stat = 0;
        if (!in.read_int32_in(stat, 0, STAT_COUNT - 1, "a base stat's index") ||
            !in.read_int32(hero.base_stats[stat], "a base stat"))
            return false;
    }
    if (!in.read_count(count, 2 * INT_BYTES, "the modifier groups"))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t stat = 0;
        int32_t modifiers = 0;
        if (!in.read_int32_in(stat, 0, STAT_COUNT - 1, "a modified stat's index") ||
            !in.read_count(modifiers, MODIFIER_BYTES, "the modifiers of a stat"))
            return false;
        for (int32_t m = 0; m < modifiers; ++m)
        {
            StatModifier modifier;
            if (!in.read_bool32(modifier.permanent, "a modifier") || !in.read_int32(modifier.turns, "a modifier") ||
                !in.read_int32(modifier.kind, "a modifier") || !in.read_float(modifier.value, "a modifier"))
                return false;
            hero.modifiers[stat].push_back(modifier);
        }
    }

    if (!in.read_count(count, EFFECT_BYTES, "the status effects"))
        return false;
    hero.effects.resize(static_cast<size_t>(count));
    for (SavedEffect& effect : hero.effects)
    {
        int32_t counters = 0;
        if (!in.read_string(effect.name, "a status effect's name") ||
            !in.read_count(counters, INT_BYTES, "a status effect's counters"))
            return false;
        effect.counters.resize(static_cast<size_t>(counters));
        for (int& counter : effect.counters)
        {
            if (!in.read_int32(counter, "a status effect's counter"))
                return false;
            counter = StatusEffect::bounded_counter(counter);
        }
        if (!in.read_bool32(effect.permanent, "a status effect's permanent flag"))
            return false;
    }
    if (!in.read_count(count, STRING_BYTES, "the skills"))
        return false;
    hero.skills.resize(static_cast<size_t>(count));
    for (std::string& skill : hero.skills)
    {
        if (!in.read_string(skill, "a skill's name"))
            return false;
    }
    if (!in.read_count(count, ABILITY_BYTES, "the abilities"))
        return false;
    hero.abilities.resize(static_cast<size_t>(count));
    for (SavedAbility& ability : hero.abilities)
    {
        if (!in.read_string(ability.name, "an ability's name") ||
            !in.read_int32(ability.cooldown, "an ability's cooldown"))
            return false;
    }
    return true;
}

// Puts the saved numbers and lists on a hero fresh from the factory and emptied; names the Database no longer
// knows are left out.
void restore_hero(Hero& hero, const SavedHero& saved)
{
    hero.set_direction(static_cast<Direction>(saved.facing));
    hero.play_action(Action_Idle);
    hero.level = saved.level;
    hero.experience = saved.experience;
    hero.total_experience = saved.total_experience;
    hero.current_hp = saved.current_hp;
    hero.current_mana = saved.current_mana;
    hero.base_stats = saved.base_stats;
    for (int stat = 0; stat < STAT_COUNT; ++stat)
        hero.modifiers[stat].insert(hero.modifiers[stat].end(), saved.modifiers[stat].begin(),
                                    saved.modifiers[stat].end());

    Database& database = *Database::instance;
    for (const SavedEffect& effect : saved.effects)
    {
        StatusEffect* definition = database.find_status_effect(effect.name);
        if (definition == nullptr)
            continue;
        StatusEffectsStack* stack = hero.stack_pool.empty() ? new StatusEffectsStack() : hero.stack_pool.take_back();
        stack->name = effect.name;
        stack->counters = effect.counters;
        stack->permanent = effect.permanent;
        stack->definition = definition;
        hero.status_effects.push_back(stack);
    }
    // The skills' effects are in the saved stats already: they are listed, not applied again.
    for (const std::string& name : saved.skills)
    {
        Skill* skill = database.find_skill(name);
        if (skill != nullptr)
            hero.skills.push_back(skill);
        else
            Orvane::log_message(Orvane::LogLevel_Error, "Unable to find skill " + name);
    }
    for (const SavedAbility& saved_ability : saved.abilities)
    {
        Ability* ability = database.find_ability(saved_ability.name);
        if (ability != nullptr)
            hero.abilities.push_back(CharStats::LearnedAbility{ability, saved_ability.cooldown});
    }
}

// --- Dungeon (fields 26 to 29) ---

void write_custom_dungeon(LittleEndianWriter& out, const DungeonDefinition* definition)
{
    const DungeonDefinition empty(CUSTOM_DUNGEON);
    const DungeonDefinition& custom = definition != nullptr ? *definition : empty;
    out.write_string(custom.name);
    out.write_string(custom.label);
    out.write_string(custom.story);
    out.write_string(custom.final_boss_img);
    out.write_string(custom.final_boss_label);
    out.write_string(custom.final_room);
    out.write_int32(static_cast<int32_t>(custom.floors.size()));
    for (const DungeonFloor* floor : custom.floors)
    {
        out.write_int32(floor->floor);
        out.write_int32(floor->monsters_level);
        out.write_string(floor->theme != nullptr ? floor->theme->name : "");
    }
    out.write_int32(0); // a spare field, read and ignored
}

bool read_custom_dungeon(SaveFileReader& in, SavedCustomDungeon& custom)
{
    int32_t count = 0;
    if (!in.read_string(custom.name, "the custom dungeon"))
        return false;
    // The block fills the Database's "custom" definition; another name would rename it under the game.
    if (custom.name != CUSTOM_DUNGEON)
        return in.refuse("the custom dungeon is named " + custom.name);
    if (!in.read_string(custom.label, "the custom dungeon") || !in.read_string(custom.story, "the custom dungeon") ||
        !in.read_string(custom.final_boss_img, "the custom dungeon") ||
        !in.read_string(custom.final_boss_label, "the custom dungeon") ||
        !in.read_string(custom.final_room, "the custom dungeon") ||
        !in.read_count(count, DUNGEON_FLOOR_BYTES, "the custom dungeon's floors"))
        return false;
    custom.floors.resize(static_cast<size_t>(count));
    for (SavedDungeonFloor& floor : custom.floors)
    {
        if (!in.read_int32(floor.floor, "a custom floor") || !in.read_int32(floor.monsters_level, "a custom floor") ||
            !in.read_string(floor.theme, "a custom floor's theme"))
            return false;
    }
    int32_t spare = 0;
    return in.read_int32(spare, "the custom dungeon's end");
}


void write_floor(LittleEndianWriter& out, const FloorDescriptor& floor)
{
    out.write_int32(floor.floor_number);
    out.write_int32(floor.room_count);
    out.write_int32(floor.size.x);
    out.write_int32(floor.size.y);
    out.write_int32(floor.seed);
    out.write_string(floor.theme_name);
    out.write_byte(char_flag(floor.discovered));
    const int width = std::max(floor.size.x, 0);
    const int height = std::max(floor.size.y, 0);
    // A grid that does not match the floor's size (a damaged floor not shown since, which would resize it) is
    // written at the size, blank where it has no cells.
    FloorGrid fitted;
    const FloorGrid* grid = &floor.grid;
    if (grid->width() != width || grid->height() != height)
    {
        fitted = floor.grid;
        fitted.resize(width, height);
        grid = &fitted;
    }
    // The cells as one block, row by row, from the grid's columns (write_saved_cells).
    const FloorCell* first = grid->data();
    const size_t row_bytes = static_cast<size_t>(width) * SAVED_CELL_BYTES;
    write_saved_cells(*grid, out.extend(row_bytes * static_cast<size_t>(height)));
    out.write_int32(static_cast<int32_t>(floor.stairs.size()));
    for (const StairLink& stair : floor.stairs)
    {
        out.write_int32(stair.tile.x);
        out.write_int32(stair.tile.y);
        out.write_int32(stair.linked_floor);
        out.write_int32(stair.arrival.x);
        out.write_int32(stair.arrival.y);
        out.write_int32(stair.is_up);
    }
    out.write_int32(bool32(floor.decorated));
    if (floor.decorated)
    {
        // A flag for every cell, row by row, and the frame after the flag of a decorated cell: room for two bytes a
        // cell is taken at once, filled through a local pointer, and what is left given back.
        const size_t start = out.size();
        uint8_t* const block = out.extend(static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
        uint8_t* at = block;
        for (int y = 0; y < height; ++y)
        {
            const FloorCell* cell = first + y;
            for (int x = 0; x < width; ++x, cell += height)
            {
                const int32_t frame = cell->frame;
                *at++ = char_flag(frame != -1);
                if (frame != -1)
                    *at++ = static_cast<uint8_t>(frame);
            }
        }
        out.cut_to(start + static_cast<size_t>(at - block));
    }
    out.write_int32(static_cast<int32_t>(floor.props.size()));
    // A record's three placement bytes and its name with one reservation: each write through the buffer's bytes
    // made the writer's own fields be read again for the next. The records lie apart in memory and their loads waited
    // on it: each record is asked for sixteen ahead, and its lists of pairs and its name's text eight ahead, once the
    // record itself is there (a tenth off the records' time).
    constexpr size_t RECORDS_AHEAD = 16;
    constexpr size_t LISTS_AHEAD = 8;
    const std::vector<DungeonProp*>& props = floor.props;
    for (size_t i = 0; i < props.size(); ++i)
    {
        if (i + RECORDS_AHEAD < props.size())
        {
            const char* record = reinterpret_cast<const char*>(props[i + RECORDS_AHEAD]);
            __builtin_prefetch(record);
            __builtin_prefetch(record + 64);
        }
        if (i + LISTS_AHEAD < props.size())
        {
            const DungeonProp& ahead = *props[i + LISTS_AHEAD];
            if (!ahead.keys.empty())
            {
                __builtin_prefetch(ahead.keys.data());
                __builtin_prefetch(ahead.values.data());
            }
            __builtin_prefetch(ahead.name.data());
        }
        const DungeonProp* prop = props[i];
        const std::string& name = prop->name;
        uint8_t* at = out.extend(3 + STRING_BYTES + name.size());
        at[0] = static_cast<uint8_t>(prop->type);
        at[1] = static_cast<uint8_t>(prop->tile.x);
        at[2] = static_cast<uint8_t>(prop->tile.y);
        encode_int32(static_cast<int32_t>(name.size()), at + 3);
        std::memcpy(at + 3 + STRING_BYTES, name.data(), name.size());
        write_pairs(out, *prop);
    }
}

// A cell from its letter and three flags, every field written (the grid may hold no values yet), with no
// decoration. Written field by field in place: a cell made aside and copied in costs a stalled load for every cell,
// as its 15 bytes are copied in two overlapping moves.
void decode_cell(const std::array<TileType, 256>& types, const uint8_t* bytes, int32_t room, FloorCell& cell)
{
    cell.type = types[bytes[0]];
    cell.frame = -1;
    cell.room = room;
    cell.explored = bytes[1] == FLAG_TRUE ? 1 : 0;
    cell.reserved = bytes[2] == FLAG_TRUE ? 1 : 0;
    cell.room_revealed = bytes[3] == FLAG_TRUE ? 1 : 0;
}

// The frame of a decoration saved by its area name (files before VERSION_DECORATION_FRAMES): its index in the
// floor's tile sheet, 0 for an area the sheet lacks, -1 when the sheet itself is not there. The sheet is the one
// the floor theme names, else the sheet named like the floor.
class DecorationSheet
{
public:
    explicit DecorationSheet(const std::string& floor_name)
    {
        std::string sheet_name = floor_name;
        if (const FloorTheme* theme = Database::instance->find_floor_theme(floor_name))
            sheet_name = theme->sheet;
        if (Orvane::ResourceManager::instance != nullptr)
            sheet = Orvane::ResourceManager::instance->get_sprite_sheet(sheet_name);
    }
    int32_t frame_of(const std::string& area) const
    {
        if (sheet == nullptr)
            return -1;
        const int index = sheet->find_area_index(area.c_str());
        return index < 0 ? 0 : index;
    }

private:
    Orvane::SpriteSheet* sheet = nullptr;
};

// The bytes of a string of `length` bytes at `at` with its length, when it is one the reader takes (see
// SaveFileReader::read_text) and lies whole before `end`; 0 otherwise.
inline size_t string_extent(const uint8_t* at, const uint8_t* end)
{
    if (end - at < static_cast<std::ptrdiff_t>(STRING_BYTES))
        return 0;
    const int32_t length = decode_int32(at);
    if (length < 0 || length > SaveFileReader::MAX_STRING_LENGTH ||
        end - at - static_cast<std::ptrdiff_t>(STRING_BYTES) < length)
        return 0;
    return STRING_BYTES + static_cast<size_t>(length);
}

inline std::string_view string_at(const uint8_t* at)
{
    return std::string_view(reinterpret_cast<const char*>(at) + STRING_BYTES, static_cast<size_t>(decode_int32(at)));
}

// An object of a floor saved since VERSION_BYTE_FIELDS (its type and tile bytes, its name, its pairs) read straight
// from the bytes left, with the same bounds as the checked reads and one reservation for its pairs. False, with
// nothing read and no record made, when any of its fields is cut short or refused: the checked reads then read it
// again and give the reason. The checked reads cost a load more than its records' own making: each asked whether a
// read had failed, and the reader's position was loaded and stored for every field.
bool read_object_directly(SaveFileReader& in, FloorDescriptor& floor)
{
    constexpr size_t PLACEMENT_BYTES = 3;
    constexpr size_t PAIR_BYTES = 2 * STRING_BYTES; // an empty key and an empty value
    const std::span<const uint8_t> rest = in.rest();
    const uint8_t* const start = rest.data();
    const uint8_t* const end = start + rest.size();
    if (rest.size() < PLACEMENT_BYTES)
        return false;
    const uint8_t* const name = start + PLACEMENT_BYTES;
    const size_t name_bytes = string_extent(name, end);
    if (name_bytes == 0)
        return false;
    const uint8_t* at = name + name_bytes;
    if (end - at < static_cast<std::ptrdiff_t>(INT_BYTES))
        return false;
    const int32_t count = decode_int32(at);
    at += INT_BYTES;
    if (count < 0 || static_cast<size_t>(count) * PAIR_BYTES > static_cast<size_t>(end - at))
        return false;
    const uint8_t* const pairs = at;
    for (int32_t i = 0; i < 2 * count; ++i)
    {
        const size_t bytes = string_extent(at, end);
        if (bytes == 0)
            return false;
        at += bytes;
    }

    auto* prop = new DungeonProp(static_cast<ObjectType>(static_cast<int8_t>(start[0])), string_at(name));
    floor.props.push_back(prop);
    prop->tile = Orvane::Vector2<int>(static_cast<int8_t>(start[1]), static_cast<int8_t>(start[2]));
    if (count > 0)
    {
        prop->reserve_pairs(static_cast<size_t>(count));
        for (const uint8_t* pair = pairs; pair != at;)
        {
            prop->keys.emplace_back(string_at(pair));
            pair += STRING_BYTES + prop->keys.back().size();
            prop->values.emplace_back(string_at(pair));
            pair += STRING_BYTES + prop->values.back().size();
        }
    }
    in.consume(static_cast<size_t>(at - start));
    return true;
}

bool read_floor(SaveFileReader& in, int32_t version, FloorDescriptor& floor)
{
    int32_t width = 0;
    int32_t height = 0;
    if (!in.read_int32(floor.floor_number, "a floor's number") || !in.read_int32(floor.room_count, "a floor") ||
        !in.read_int32_in(width, 1, MAX_FLOOR_SIDE, "a floor's width") ||
        !in.read_int32_in(height, 1, MAX_FLOOR_SIDE, "a floor's height") || !in.read_int32(floor.seed, "a floor") ||
        !in.read_string(floor.theme_name, "a floor's name") ||
        !in.read_char_flag(floor.discovered, "a floor's visited flag"))
        return false;
    floor.size = Orvane::Vector2<int>(width, height);
    const size_t cell_bytes = version >= VERSION_BYTE_FIELDS ? 5 : 4 + INT_BYTES;
    if (static_cast<size_t>(width) * static_cast<size_t>(height) * cell_bytes > in.remaining())
        return in.refuse(Orvane::format_string("a floor of %i x %i cells does not fit in the %zu bytes left", width,
                                               height, in.remaining()));
    const std::array<TileType, 256>& types = tile_types_by_letter();
    if (version >= VERSION_BYTE_FIELDS)
    {
        // The cells are read as one block (a floor of 110 x 110 has 12100).
        const uint8_t* cells = nullptr;
        if (!in.read_span(static_cast<size_t>(width) * 5 * static_cast<size_t>(height), cells, "the cells"))
            return false;
        floor.grid.assign_unset(width, height);
        decode_saved_cells(cells, width, height, floor.grid);
    }
    else
    {
        floor.grid.assign(width, height);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const uint8_t* cell = nullptr;
                int32_t room = -1;
                if (!in.read_span(4, cell, "a cell") || !in.read_int32(room, "a cell"))
                    return false;
                decode_cell(types, cell, room, floor.grid[x][y]);
            }
        }
    }

    int32_t count = 0;
    if (!in.read_count(count, STAIR_BYTES, "the stairs"))
        return false;
    floor.stairs.resize(static_cast<size_t>(count));
    for (StairLink& stair : floor.stairs)
    {
        if (!in.read_int32(stair.tile.x, "a stair") || !in.read_int32(stair.tile.y, "a stair") ||
            !in.read_int32(stair.linked_floor, "a stair") || !in.read_int32(stair.arrival.x, "a stair") ||
            !in.read_int32(stair.arrival.y, "a stair") || !in.read_int32(stair.is_up, "a stair"))
            return false;
    }

    if (!in.read_bool32(floor.decorated, "a floor's decoration flag"))
        return false;
    if (floor.decorated)
    {
        std::unique_ptr<DecorationSheet> sheet;
        if (version < VERSION_DECORATION_FRAMES)
            sheet = std::make_unique<DecorationSheet>(floor.theme_name);
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                bool decorated = false;
                if (!in.read_char_flag(decorated, "a decoration"))
                    return false;
                if (!decorated)
                    continue;
                if (sheet == nullptr)
                {
                    if (!in.read_signed_byte(floor.grid[x][y].frame, "a decoration"))
                        return false;
                    continue;
                }
                std::string area;
                if (!in.read_string(area, "a decoration's area"))
                    return false;
                floor.grid[x][y].frame = sheet->frame_of(area);
            }
        }
    }

    const size_t object_bytes = version >= VERSION_BYTE_FIELDS ? OBJECT_BYTES : 3 * INT_BYTES + STRING_BYTES + 4;
    if (!in.read_count(count, object_bytes, "the objects"))
        return false;
    floor.props.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (version >= VERSION_BYTE_FIELDS && read_object_directly(in, floor))
            continue;
        int32_t type = 0;
        Orvane::Vector2<int> tile;
        if (version >= VERSION_BYTE_FIELDS)
        {
            const uint8_t* placed = nullptr;
            if (!in.read_span(3, placed, "an object"))
                return false;
            type = static_cast<int8_t>(placed[0]);
            tile = Orvane::Vector2<int>(static_cast<int8_t>(placed[1]), static_cast<int8_t>(placed[2]));
        }
        else if (!in.read_int32(type, "an object") || !in.read_int32(tile.x, "an object") ||
                 !in.read_int32(tile.y, "an object"))
            return false;
        // The name is built once in the record; the floor owns the record from there, and its pairs are read into
        // it where it stands.
        std::string_view name;
        if (!in.read_text(name, "an object's name"))
            return false;
        auto* prop = new DungeonProp(static_cast<ObjectType>(type), name);
        floor.props.push_back(prop);
        prop->tile = tile;
        if (!read_pairs(in, *prop))
            return false;
    }
    return true;
}

// Room enough for a whole save, so that its buffer is not copied over and over while it grows: the cells with
// their decorations, and a generous share per object.
size_t estimated_size(const Dungeon* dungeon)
{
    size_t size = 64 * 1024;
    if (dungeon == nullptr)
        return size;
    for (const FloorDescriptor* floor : dungeon->floors)
        size += static_cast<size_t>(std::max(floor->size.x, 0)) * static_cast<size_t>(std::max(floor->size.y, 0)) * 7 +
                floor->props.size() * 128;
    return size;
}

void write_dungeon(LittleEndianWriter& out, const Dungeon* dungeon, const std::string& fallback_name)
{
    const DungeonDefinition* location = dungeon != nullptr ? dungeon->location : nullptr;
    const std::string name = location != nullptr ? location->name : fallback_name;
    out.write_int32(dungeon != nullptr ? static_cast<int32_t>(dungeon->floors.size()) : 0);
    out.write_string(name);
    if (name == CUSTOM_DUNGEON)
    {
        const DungeonDefinition* custom = location != nullptr && location->name == CUSTOM_DUNGEON
                                              ? location
                                              : Database::instance->find_dungeon(CUSTOM_DUNGEON);
        write_custom_dungeon(out, custom);
    }
    if (dungeon == nullptr)
        return;
    for (const FloorDescriptor* floor : dungeon->floors)
        write_floor(out, *floor);
}

bool read_dungeon(SaveFileReader& in, int32_t version, SaveGameRecord& record)
{
    int32_t count = 0;
    if (!in.read_count(count, FLOOR_BYTES, "the floors") || !in.read_string(record.dungeon_name, "the dungeon"))
        return false;
    record.has_custom_dungeon = record.dungeon_name == CUSTOM_DUNGEON;
    if (record.has_custom_dungeon && !read_custom_dungeon(in, record.custom_dungeon))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        record.floors.push_back(std::make_unique<FloorDescriptor>());
        if (!read_floor(in, version, *record.floors.back()))
            return false;
    }
    return true;
}

// The "custom" definition the file describes, made when the Database has none.
void restore_custom_dungeon(const SavedCustomDungeon& saved)
{
    Database& database = *Database::instance;
    DungeonDefinition* custom = database.find_dungeon(CUSTOM_DUNGEON);
    if (custom == nullptr)
    {
        custom = new DungeonDefinition(CUSTOM_DUNGEON);
        database.dungeons.push_back(custom);
    }
    for (DungeonFloor* floor : custom->floors)
        delete floor;
    custom->floors.clear();
    custom->name = saved.name;
    custom->label = saved.label;
    custom->story = saved.story;
    custom->final_boss_img = saved.final_boss_img;
    custom->final_boss_label = saved.final_boss_label;
    custom->final_room = saved.final_room;
    for (const SavedDungeonFloor& saved_floor : saved.floors)
    {
        auto* floor = new DungeonFloor();
        floor->floor = saved_floor.floor;
        floor->monsters_level = saved_floor.monsters_level;
        floor->theme = database.find_floor_theme(saved_floor.theme);
        custom->floors.push_back(floor);
    }
}

// --- Interface (fields 30 to 35) and equipment (fields 36, 37) ---

// The inventory's items at their (column, row), in slot order.
void write_inventory(LittleEndianWriter& out, const Inventory* inventory)
{
    std::vector<std::pair<int, Item*>> filled;
    if (inventory != nullptr)
    {
        for (int i = 0; i < inventory->cell_count(); ++i)
        {
            if (Item* item = inventory->at(i))
                filled.emplace_back(i, item);
        }
    }
    const int columns = inventory != nullptr && inventory->columns() > 0 ? inventory->columns() : 1;
    out.write_int32(static_cast<int32_t>(filled.size()));
    ItemProp scratch;
    for (const auto& [index, item] : filled)
    {
        out.write_string(item->get_name());
        out.write_int32(item->type);
        out.write_int32(item->stack_count);
        out.write_int32(index % columns);
        out.write_int32(index / columns);
        scratch.clear();
        item->fill_prop(scratch);
        write_pairs(out, scratch);
    }
}

void write_interface(LittleEndianWriter& out)
{
    const Menu_Inventory* window = Menu_Inventory::instance;
    out.write_int32(bool32(window != nullptr && window->visible));
    out.write_float(MiniMap::instance != nullptr ? MiniMap::instance->zoom : 1.0f);
    const Main_Bar* bar = Main_Bar::instance;
    out.write_int32(bar != nullptr && bar->ability_menu != nullptr ? bar->ability_menu->compact_rows : 0);
    write_inventory(out, Inventory::current());
    const Main_Bar::SavedSelection selection =
        bar != nullptr ? bar->saved_selection() : Main_Bar::SavedSelection{Main_Bar::SELECTION_NONE, ""};
    out.write_string(selection.kind);
    if (selection.kind != Main_Bar::SELECTION_NONE)
        out.write_string(selection.name);
}

bool read_interface(SaveFileReader& in, PendingRestore& restore)
{
    int32_t compact_rows = 0;
    int32_t count = 0;
    if (!in.read_bool32(restore.inventory_open, "the inventory's flag") ||
        !in.read_float(restore.minimap_zoom, "the minimap's zoom") ||
        !in.read_int32(compact_rows, "the chooser's row mode") ||
        !in.read_count(count, SAVED_INVENTORY_ITEM_BYTES, "the inventory"))
        return false;
    restore.compact_rows = compact_rows;
    restore.inventory.resize(static_cast<size_t>(count));
    for (ItemProp& item : restore.inventory)
    {
        int32_t stack = 0;
        if (!in.read_string(item.name, "an inventory item's name") ||
            !in.read_int32(item.item_type, "an inventory item") || !in.read_int32(stack, "an inventory item") ||
            !in.read_int32(item.slot.x, "an inventory item") || !in.read_int32(item.slot.y, "an inventory item") ||
            !read_pairs(in, item))
            return false;
        item.count = stack;
    }
    std::string kind;
    if (!in.read_string(kind, "the selection's kind"))
        return false;
    if (kind == Main_Bar::SELECTION_NONE)
        return true;
    std::string name;
    if (!in.read_string(name, "the selection's name"))
        return false;
    if (kind == Main_Bar::SELECTION_ABILITY)
        restore.selected_ability = name;
    else if (kind == Main_Bar::SELECTION_ITEM)
        restore.selected_item = name;
    return true;
}

void write_equipment(LittleEndianWriter& out, const Hero& hero)
{
    out.write_int32(EQUIPMENT_SLOT_COUNT);
    ItemProp scratch;
    for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
    {
        Equipment_Item* item = hero.equipment != nullptr ? hero.equipment->get_slot(slot) : nullptr;
        out.write_int32(bool32(item != nullptr));
        if (item == nullptr)
            continue;
        out.write_string(item->get_name());
        scratch.clear();
        item->fill_prop(scratch);
        write_pairs(out, scratch);
    }
}

bool read_equipment(SaveFileReader& in, std::vector<ItemProp>& equipment)
{
    int32_t count = 0;
    if (!in.read_int32_in(count, EQUIPMENT_SLOT_COUNT, EQUIPMENT_SLOT_COUNT, "the equipment's slot count"))
        return false;
    // Each item is read where it stays: a record has no move, so an item pushed in was copied, and copied again
    // with every item before it whenever the list grew.
    equipment.reserve(static_cast<size_t>(count));
    for (int slot = 0; slot < count; ++slot)
    {
        bool occupied = false;
        if (!in.read_bool32(occupied, "an equipment slot"))
            return false;
        if (!occupied)
            continue;
        ItemProp& item = equipment.emplace_back();
        if (!in.read_string(item.name, "an equipment item's name") || !read_pairs(in, item))
            return false;
        item.item_type = ItemType_Equipment;
        item.count = 1;
        item.slot = Orvane::Vector2<int>(slot, 0);
    }
    return true;
}

// --- Statistics (fields 38 to 40) ---

void write_statistics(LittleEndianWriter& out, const GameStatistics& statistics)
{
    out.write_int32(GAME_COUNTER_COUNT);
    for (int counter = 0; counter < GAME_COUNTER_COUNT; ++counter)
    {
        out.write_int32(counter);
        out.write_float(statistics.counters[counter]);
    }
    out.write_int32(static_cast<int32_t>(statistics.named.size()));
    for (const auto& [key, value] : statistics.named)
    {
        out.write_string(key);
        out.write_int32(value);
    }
}

bool read_statistics(SaveFileReader& in, int32_t version, SaveGameRecord& record)
{
    int32_t count = OLDEST_IMPLIED_COUNTERS;
    if (version >= VERSION_STATISTICS_COUNT && !in.read_count(count, COUNTER_BYTES, "the counters"))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t counter = 0;
        if (!in.read_int32_in(counter, 0, GAME_COUNTER_COUNT - 1, "a counter's index") ||
            !in.read_float(record.counters[counter], "a counter"))
            return false;
    }
    if (!in.read_count(count, NAMED_COUNTER_BYTES, "the named counters"))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        std::string key;
        int32_t value = 0;
        if (!in.read_string(key, "a named counter") || !in.read_int32(value, "a named counter"))
            return false;
        record.named_counters[key] = value;
    }
    return true;
}

// --- Quests (field 41) ---

void write_quest_value(LittleEndianWriter& out, const QuestValue& value)
{
    out.write_int32(value.tag);
    if (value.tag == QuestValue::TAG_INT)
        out.write_int32(value.int_value);
    else if (value.tag == QuestValue::TAG_FLOAT)
        out.write_float(value.float_value);
    else
        out.write_string(value.text);
}

bool read_quest_value(SaveFileReader& in, QuestValue& value)
{
    if (!in.read_int32(value.tag, "a quest value's tag"))
        return false;
    if (value.tag == QuestValue::TAG_INT)
        return in.read_int32(value.int_value, "a quest value");
    if (value.tag == QuestValue::TAG_FLOAT)
        return in.read_float(value.float_value, "a quest value");
    return in.read_string(value.text, "a quest value");
}

void write_quests(LittleEndianWriter& out, const QuestManager* journal)
{
    const std::vector<Quest*> none;
    const std::vector<Quest*>& quests = journal != nullptr ? journal->quests : none;
    out.write_int32(static_cast<int32_t>(quests.size()));
    for (const Quest* quest : quests)
    {
        out.write_string(quest->get_name());
        out.write_string(quest->title);
        out.write_string(quest->description);
        out.write_int32(quest->floor);
        out.write_int32(quest->marker);
        out.write_int32(quest->xp_reward);
        out.write_int32(quest->gold_reward.get_amount());
        out.write_int32(static_cast<int32_t>(quest->extras.size()));
        for (const NamedValue& extra : quest->extras)
        {
            out.write_string(extra.name);
            out.write_float(extra.value);
        }
        out.write_int32(static_cast<int32_t>(quest->objectives.size()));
        for (const QuestObjective* objective : quest->objectives)
        {
            out.write_int32(objective->kind);
            out.write_int32(static_cast<int32_t>(objective->entries.size()));
            for (const QuestObjectiveEntry& entry : objective->entries)
            {
                out.write_string(entry.key);
                write_quest_value(out, entry.a);
                write_quest_value(out, entry.b);
            }
        }
    }
}

bool read_quests(SaveFileReader& in, std::vector<SavedQuest>& quests)
{
    int32_t count = 0;
    if (!in.read_count(count, QUEST_BYTES, "the quests"))
        return false;
    quests.resize(static_cast<size_t>(count));
    for (SavedQuest& quest : quests)
    {
        int32_t extras = 0;
        if (!in.read_string(quest.id, "a quest's id") || !in.read_string(quest.title, "a quest's title") ||
            !in.read_string(quest.description, "a quest's description") || !in.read_int32(quest.floor, "a quest") ||
            !in.read_int32(quest.marker, "a quest") || !in.read_int32(quest.xp_reward, "a quest") ||
            !in.read_int32(quest.gold_reward, "a quest") ||
            !in.read_count(extras, NAMED_VALUE_BYTES, "a quest's named values"))
            return false;
        quest.extras.resize(static_cast<size_t>(extras));
        for (NamedValue& extra : quest.extras)
        {
            if (!in.read_string(extra.name, "a quest's named value") ||
                !in.read_float(extra.value, "a quest's named value"))
                return false;
        }
        int32_t objectives = 0;
        if (!in.read_count(objectives, OBJECTIVE_BYTES, "a quest's objectives"))
            return false;
        quest.objectives.resize(static_cast<size_t>(objectives));
        for (QuestObjective& objective : quest.objectives)
        {
            int32_t entries = 0;
            if (!in.read_int32(objective.kind, "an objective") ||
                !in.read_count(entries, ENTRY_BYTES, "an objective's entries"))
                return false;
            objective.entries.resize(static_cast<size_t>(entries));
            for (QuestObjectiveEntry& entry : objective.entries)
            {
                if (!in.read_string(entry.key, "an objective's key") || !read_quest_value(in, entry.a) ||
                    !read_quest_value(in, entry.b))
                    return false;
            }
        }
    }
    return true;
}

void restore_quests(const std::vector<SavedQuest>& saved)
{
    QuestManager* journal = QuestManager::instance;
    if (journal == nullptr)
        return;
    for (const SavedQuest& record : saved)
    {
        auto* quest = new Quest();
        quest->name = record.id;
        quest->title = record.title;
        quest->description = record.description;
        quest->floor = record.floor;
        quest->marker = record.marker;
        quest->xp_reward = record.xp_reward;
        quest->gold_reward.set_amount(record.gold_reward);
        quest->extras = record.extras;
        for (const QuestObjective& objective : record.objectives)
            quest->objectives.push_back(new QuestObjective(objective));
        journal->quests.push_back(quest);
    }
}

// The whole file after the header; the reason of a refusal stays with the reader.
bool read_body(SaveFileReader& in, SaveGameRecord& record)
{
    const int32_t version = record.header.version;
    if (!read_hero(in, record.hero) || !read_dungeon(in, version, record) || !read_interface(in, record.interface) ||
        !read_equipment(in, record.interface.equipment) || !read_statistics(in, version, record) ||
        !read_quests(in, record.quests))
        return false;
    const int32_t floors = static_cast<int32_t>(record.floors.size());
    if (record.header.floor < 0 || record.header.floor >= floors)
        return in.refuse(Orvane::format_string("the hero stands on floor %i of %i", record.header.floor, floors));
    return true;
}

void fill_slot_info(const SaveHeader& header, SaveSlotInfo& info)
{
    info.time = parse_local_date(header.date);
    info.hero_name = header.hero_name;
    info.level = header.level;
    info.play_time = header.play_time;
    info.dead = header.dead;
    info.named_by_player = header.named_by_player;
    info.difficulty = header.difficulty;
    info.game_mode = header.game_mode;
    info.floor = header.floor;
    info.hero_class = header.hero_class;
}
} // namespace

void Profile::read_slot_header(SaveSlotInfo& info) const
{
    LittleEndianReader bytes;
    SaveFileReader in(bytes);
    SaveHeader header;
    if (bytes.load_start(info.path, MAX_HEADER_BYTES) && read_header(in, header))
        fill_slot_info(header, info);
}

bool Profile::save_game()
{
    if (slot_name.empty() || hero == nullptr || Database::instance == nullptr)
        return false;
    const auto started = std::chrono::steady_clock::now();

    SaveHeader header;
    header.version = SAVE_VERSION;
    header.date = local_date_now();
    header.hero_name = hero->get_label();
    header.level = hero->level;
    header.play_time = play_time;
    header.dead = dead;
    header.named_by_player = named_by_player;
    header.difficulty = difficulty;
    header.game_mode = game_mode;
    const int live_floor = Floor::current_floor_number();
    header.floor = live_floor >= 0 ? live_floor : current_floor;
    header.tile = hero->tile;
    header.hero_class = hero->hero_class;

    LittleEndianWriter out;
    out.reserve(estimated_size(Dungeon::instance));
    write_header(out, header);
    write_hero(out, *hero, gold.get_amount());
    write_dungeon(out, Dungeon::instance, dungeon_name);
    write_interface(out);
    write_equipment(out, *hero);
    write_statistics(out, *statistics);
    write_quests(out, QuestManager::instance);

    const std::string base = save_folder + "/" + slot_name;
    {
        SafeFileWriter file(base + SAVE_SUFFIX);
        file.write_bytes(out.data(), out.size());
        if (!file.commit())
        {
            Orvane::log_message(
                Orvane::LogLevel_Error,
                Orvane::format_string("Unable to save %s: %s", slot_name.c_str(), file.get_error().c_str()));
            return false;
        }
    }
    if (CloudAPI* cloud = CloudAPI::available_instance())
        cloud->upload(base + SAVE_SUFFIX, CloudAPI::UPLOAD_SAVE_FILE, slot_name + SAVE_SUFFIX);
    const double elapsed_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Orvane::log_message(Orvane::LogLevel_Info,
                        Orvane::format_string("Took %.2fms to write %s", elapsed_ms, slot_name.c_str()));
    // The preview only decorates the load dialog: the save stands without it.
    write_thumbnail(base + THUMB_SUFFIX);
    // The file just renamed into place holds this header: the list takes it from here rather than reading it back.
    SaveSlotInfo written;
    written.path = base + SAVE_SUFFIX;
    written.slot_name = slot_name;
    written.thumb_path = base + THUMB_SUFFIX;
    fill_slot_info(header, written);
    rescan_save_slots(&written);
    return true;
}

bool Profile::write_thumbnail(const std::string& path)
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return true;
    const bool scaled = gfx->use_virtual_resolution;
    const Orvane::Vector2<int> size = thumbnail_size(scaled ? gfx->virtual_width : gfx->get_back_buffer_width(),
                                                     scaled ? gfx->virtual_height : gfx->get_back_buffer_height());
    if (size.x <= 0 || size.y <= 0)
        return true;
    std::unique_ptr<Orvane::ovImage> image(gfx->grab_screen_image(size.x, size.y));
    if (image == nullptr || image->get_pixels() == nullptr || image->get_width() != size.x ||
        image->get_height() != size.y)
        return true;
    // Every pixel opaque: the load dialog shows the bytes as they are.
    const size_t pixel_count = static_cast<size_t>(size.x) * static_cast<size_t>(size.y);
    uint8_t* pixels = image->get_pixels();
    for (size_t i = 0; i < pixel_count; ++i)
        pixels[i * 4 + 3] = 255;
    SafeFileWriter file(path);
    file.write_bytes(pixels, pixel_count * 4);
    if (file.commit())
    {
        if (CloudAPI* cloud = CloudAPI::available_instance())
            cloud->upload(path, CloudAPI::UPLOAD_SAVE_FILE, slot_name + THUMB_SUFFIX);
        return true;
    }
    Orvane::log_message(Orvane::LogLevel_Warning, "Unable to write the preview " + path + ": " + file.get_error());
    return false;
}

bool Profile::load_game(const std::string& path)
{
    LittleEndianReader bytes;
    if (!bytes.load_file(path))
    {
        refuse_save(path, "the file cannot be read");
        return false;
    }
    if (Database::instance == nullptr)
    {
        refuse_save(path, "there is no content database");
        return false;
    }
    SaveFileReader in(bytes);
    auto record = std::make_unique<SaveGameRecord>();
    if (!read_header(in, record->header))
    {
        refuse_save(path, in.get_reason());
        return false;
    }
    // A dead hero's game cannot be continued; its save is not damaged, so nothing is logged.
    if (record->header.dead)
    {
        dead = true;
        return false;
    }
    if (!read_body(in, *record))
    {
        refuse_save(path, in.get_reason());
        return false;
    }
    Hero* loaded_hero = Database::instance->create_hero(record->header.hero_class);
    if (loaded_hero == nullptr)
    {
        refuse_save(path, Orvane::format_string("the content has no hero of class %i", record->header.hero_class));
        return false;
    }

    const SaveHeader& header = record->header;
    start_game(loaded_hero, LOAD_DUNGEON, header.difficulty, LOAD_HERO_NAME, "");
    hero->clear_all();
    named_by_player = header.named_by_player;
    hero->name = header.hero_name;
    hero->set_label(header.hero_name);
    current_floor = header.floor;
    play_time = header.play_time;
    game_mode = header.game_mode;
    gold.set_amount(record->hero.gold);
    hero->tile = header.tile;
    restore_hero(*hero, record->hero);

    if (record->has_custom_dungeon)
        restore_custom_dungeon(record->custom_dungeon);
    dungeon_name = record->dungeon_name;
    if (Dungeon* dungeon = Dungeon::instance)
    {
        dungeon->location = Database::instance->find_dungeon(record->dungeon_name);
        for (std::unique_ptr<FloorDescriptor>& floor : record->floors)
        {
            floor->floor_entry = Database::instance->find_dungeon_floor(record->dungeon_name, floor->floor_number);
            dungeon->floors.push_back(floor.release());
        }
    }

    pending_restore = std::move(record->interface);
    std::copy(std::begin(record->counters), std::end(record->counters), std::begin(statistics->counters));
    for (const auto& [key, value] : record->named_counters)
        statistics->set_named(key, value);
    restore_quests(record->quests);

    loaded = true;
    slot_name = Orvane::file_base_name(path);
    // A file renamed by hand can carry a name too long for its preview: the game goes on in a slot it can save.
    if (slot_name.size() > MAX_SLOT_NAME_BYTES)
    {
        const std::string saved_as = free_slot_name(header.hero_name);
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("The slot name of %s is too long to save under: saving as %s",
                                                  path.c_str(), saved_as.c_str()));
        slot_name = saved_as;
    }
    return true;
}
} // namespace Murkhollow
