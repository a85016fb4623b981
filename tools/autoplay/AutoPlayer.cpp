/*
 * Plays whole runs of the game with no person at the controls and reports how each one ended. The
 * constructor brings up SDL, the graphics device and the game's services once; play() then
 * rebuilds the profile, quests and dungeon for a run, advances the animations by FRAME_MS at a
 * time and asks act() for one action whenever the hero can act. decide() is the policy, an ordered
 * list of wishes, many of which end in step_toward(), a breadth-first search over explored tiles.
 * given_up, refused_locks, refused_items and the same-tile counter carry failures from one action
 * to the next, so that a hopeless step is not repeated without end. RunResult turns a finished run
 * into one tab-separated line and reads it back.
 */
#include "tools/autoplay/AutoPlayer.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Application.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window_SDL.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/input/Input.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/menus/Menu_Inventory.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/QuestManager.h"
#include "game/rules/StatusOperation.h"
#include "game/screens/CustomGameOptions.h"
#include "game/world/Door.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

using namespace Murkhollow;
using Orvane::Vector2;

namespace AutoPlay
{
namespace
{
// The application the graphics device opens its window for; the player drives the frames itself.
class HiddenApplication : public Orvane::Application
{
public:
    HiddenApplication() : Orvane::Application({}) { window = new Orvane::Window_SDL(); }
    void run() override {}
};

// Half the side of the square around the hero that decide() scans for enemies: 14 gives 29 by 29
// tiles. A tile in it must still be in_view to count, and one outside it is not looked at even
// when in view.
constexpr int SIGHT_SCAN = 14;
const std::string CUSTOM_DUNGEON = "custom";
// Steps tried in a row from one tile before the goal being walked to is given up.
constexpr int SAME_TILE_LIMIT = 6;
// Frames the hero may be unable to act (a long animation, a banner) before the run is counted stuck.
constexpr int WAIT_FRAME_LIMIT = 4000;
// Frames of animation played after a run has ended, before its screen is shut down.
constexpr int SETTLE_FRAMES = 40;

// Gives null outside the grid, so the neighbours of an edge tile can be asked for without a range
// check first. The grid is stored by column: x is the first index.
Tile* tile_at(const Floor* floor, int x, int y)
{
    if (x < 0 || y < 0 || x >= floor->grid_size.x || y >= floor->grid_size.y)
        return nullptr;
    return floor->tiles[x][y];
}

// Null may be passed in, since dynamic_cast turns it into null again. An enemy at 0 hp that still
// occupies its tile is not a living one, so blocked_by() reports that tile as Other and no search
// tries to fight through it.
LiveObject* living_enemy(GameObject* object)
{
    auto* creature = dynamic_cast<LiveObject*>(object);
    if (creature == nullptr || creature->get_kind() != Creature_Enemy || creature->current_hp <= 0)
        return nullptr;
    return creature;
}

// Why a tile is not walked on, in the order the checks are made; the search notes the two a later search lets through.
enum class Blocked
{
    No,
    Enemy,
    Hazard,
    // What no search gets past: tiles outside the grid or unexplored, walls, blocking objects,
    // teleport pads, and creatures other than living enemies.
    Other,
};

// What the hero knows it may walk on as the game lets it walk: explored floor or stairs down that no creature
// (unless through_enemies: an enemy is fought out of the way), blocking object, teleport pad or (unless
// through_hazards) trap holds, and doors.
Blocked blocked_by(const Floor* floor, int x, int y, const Hero* hero, bool through_hazards, bool through_enemies)
{
    const Tile* tile = tile_at(floor, x, y);
    if (tile == nullptr || !tile->explored)
        return Blocked::Other;
    // The hero's own tile must not count as occupied, because the frontier test in decide() asks
    // about it too.
    if (tile->occupant != nullptr && tile->occupant != hero)
    {
        const bool enemy = living_enemy(tile->occupant) != nullptr;
        if (!(through_enemies && enemy))
            return enemy ? Blocked::Enemy : Blocked::Other;
    }
    // A locked door is tried as any other: the bump uses the keys in hand (see refused_locks for one that stays
    // shut).
    if (tile->door != nullptr)
        return Blocked::No;
    // Doors have already returned above, so a door's own tile type is not looked at here.
    if (tile->type != Tile_Walkable && tile->type != Tile_StairsDown)
        return Blocked::Other;
    // The floor's own trap test (Floor::has_hazard_at) looks at these very objects: seen in the same pass.
    bool hazard = false;
    // The loop goes on after a trap is found: a blocking object or teleport pad later in the list
    // makes the tile Other, which through_hazards does not open, where Hazard would invite a
    // second search.
    for (const GameObject* object : tile->objects)
    {
        if (!object->is_walkable() || object->get_type() == Object_TeleportPad)
            return Blocked::Other;
        hazard |= object->get_type() == Object_Hazard;
    }
    return through_hazards || !hazard ? Blocked::No : Blocked::Hazard;
}

// The defaults are the strictest reading, the same one that search 0 of step_toward() uses.
bool passable(const Floor* floor, int x, int y, const Hero* hero, bool through_hazards = false,
              bool through_enemies = false)
{
    return blocked_by(floor, x, y, hero, through_hazards, through_enemies) == Blocked::No;
}

// Expects one of the NEIGHBOURS steps. x is looked at first, and y grows downwards, so (0, -1) is
// up; a zero step would come out as down.
Direction direction_of(const Vector2<int>& step)
{
    if (step.x > 0)
        return Direction_Right;
    if (step.x < 0)
        return Direction_Left;
    return step.y < 0 ? Direction_Up : Direction_Down;
}

// Up, right, down, left. The index is what the searches store as a first step, and the order
// settles which of several equally short paths is taken, so changing it changes how a given seed
// plays.
const Vector2<int> NEIGHBOURS[4] = {Vector2<int>(0, -1), Vector2<int>(1, 0), Vector2<int>(0, 1), Vector2<int>(-1, 0)};

// One operation that raises current hp is enough, whatever else the item does. A bonus to Stat_Hp
// counts only when affects_current is set; one without it does not make the item a cure.
bool heals(const Item* item)
{
    if (item->type != ItemType_Drink && item->type != ItemType_Eat)
        return false;
    for (const StatusOperation* operation : item->operations)
        // Potions and food name current_hp in the database, which loads as its own stat.
        if ((operation->stat == Stat_CurrentHp || (operation->stat == Stat_Hp && operation->affects_current)) &&
            operation->amount > 0.0f)
            return true;
    return false;
}

// Compared before and after a change of equipment in equip_better(). The three stats weigh the
// same, so a piece that gives 3 armour and takes 4 melee power scores as a loss of 1.
int fighting_score(const Hero* hero)
{
    return hero->get_stat(Stat_MeleePower) + hero->get_stat(Stat_MagicPower) +
           hero->get_stat(Stat_ArmourAbsorption);
}

// Blanks out the characters that separate fields, entries and amounts in a result line, so a name
// cannot break from_line(). It works one way only: "a|b" is read back as "a b".
std::string escape_field(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '|' || c == '=')
            c = ' ';
    return text;
}

// {3, 5} becomes "3,5" and an empty list becomes an empty field, which from_line() tests for
// before it splits.
std::string join(const std::vector<int>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(values[i]);
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    // getline() yields nothing after a final separator, so the empty last part is put back: "a,"
    // gives "a" and "". A run without damage ends its line in a tab and would otherwise be read as
    // nine fields.
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}
} // namespace

// ---- Results as lines

std::string RunResult::to_line() const
{
    std::string damage;
    // Entries look like name=12|other=3; the names are escaped first, so the separators written
    // here are the only ones in the field.
    for (const auto& [source, amount] : damage_by_source)
        damage += (damage.empty() ? "" : "|") + escape_field(source) + "=" + std::to_string(amount);
    std::ostringstream out;
    // from_line() reads these fields by position. A field added here has to be added there as
    // well, together with the count it checks.
    out << "R\t" << hero_class << '\t' << difficulty << '\t' << seed << '\t' << outcome << '\t' << last_floor << '\t'
        << escape_field(killer) << '\t' << join(turns_per_floor) << '\t' << join(hp_left_per_floor) << '\t' << damage;
    return out.str();
}

bool RunResult::from_line(const std::string& line, RunResult& out)
{
    const std::vector<std::string> fields = split(line, '\t');
    // A line with another tag or another number of fields is turned down before out is touched.
    if (fields.size() != 10 || fields[0] != "R")
        return false;
    // stoi() and stol() throw on text that is not a number or does not fit, and the catch below
    // turns that into false. By then out may be partly filled, so its contents mean something only
    // when true is returned.
    try
    {
        out.hero_class = std::stoi(fields[1]);
        out.difficulty = std::stoi(fields[2]);
        out.seed = std::stoi(fields[3]);
        out.outcome = std::stoi(fields[4]);
        out.last_floor = std::stoi(fields[5]);
        out.killer = fields[6];
        // The lists are appended to below, so an out used for an earlier line has to be emptied
        // first.
        out.turns_per_floor.clear();
        out.hp_left_per_floor.clear();
        out.damage_by_source.clear();
        if (!fields[7].empty())
            for (const std::string& v : split(fields[7], ','))
                out.turns_per_floor.push_back(std::stoi(v));
        if (!fields[8].empty())
            for (const std::string& v : split(fields[8], ','))
                out.hp_left_per_floor.push_back(std::stoi(v));
        if (!fields[9].empty())
            for (const std::string& pair : split(fields[9], '|'))
            {
                // The amount follows the last '=': "Name=17" is stored as 17 under "Name". An
                // entry with no '=' fails the whole line.
                const size_t eq = pair.rfind('=');
                if (eq == std::string::npos)
                    return false;
                out.damage_by_source[pair.substr(0, eq)] = std::stol(pair.substr(eq + 1));
            }
    }
    catch (const std::exception&)
    {
        return false;
    }
    return true;
}

// ---- The services

struct AutoPlayer::Services
{
    // The members held by value are built with Services itself, this one first, and stay alive
    // until the destructor deletes Services, after it has reset the pointers by hand.
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    std::unique_ptr<HiddenApplication> application;
    std::unique_ptr<Orvane::GraphicsDevice_OpenGL> gfx;
    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    Orvane::Input input;
    // These are pointers because they are built one after another once the resource folders are
    // set, and because play() replaces the dungeon, quests and profile for each run.
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<AssetsCrafter> crafter;
    std::unique_ptr<Database> database;
    std::unique_ptr<Dungeon> dungeon;
    std::unique_ptr<GameSound> sound;
    std::unique_ptr<QuestManager> quests;
    std::unique_ptr<Profile> profile;
    // The folder the profile saves into. play() deletes everything in it at the start of each run,
    // so it must hold nothing worth keeping.
    std::string scratch;
};

// A failed start does not throw: it leaves a text in failure and returns early. play() uses the
// services without checking them, so failure has to be looked at before the first run.
AutoPlayer::AutoPlayer(const std::string& dungeon, const std::string& scratch) : dungeon_name(dungeon)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        failure = std::string("SDL_Init failed: ") + SDL_GetError();
        return;
    }
    services = new Services();
    Services& s = *services;
    s.scratch = scratch;
    s.application = std::make_unique<HiddenApplication>();
    s.gfx = std::make_unique<Orvane::GraphicsDevice_OpenGL>();
    s.gfx->set_resolution(1280, 720, false);
    // On this way out the config, database and later members are still null; the destructor can
    // reset them all the same, since resetting an empty unique_ptr does nothing.
    if (!s.gfx->is_gl_started())
    {
        failure = "no OpenGL context could be made";
        return;
    }
    // The environment variable wins over the folder of the same name that was compiled in, so the
    // player can be pointed at other resources without a rebuild.
    const char* root = std::getenv("MKH_AUTOPLAY_RESOURCES");
    s.resources.set_root_folder(root != nullptr ? root : MKH_AUTOPLAY_RESOURCES);
    add_game_resource_folders(s.resources);
    s.resources.set_loader(Orvane::ResourceType_ParticleSystemDefs, Orvane::load_particle_system_defs_resource);
    s.resources.set_loader(Orvane::ResourceType_AnimBank, Orvane::load_anim_bank_resource);
    s.config = std::make_unique<ConfigManager>();
    s.config->shown_tutorials = true;
    s.localization = std::make_unique<Localization>();
    s.crafter = std::make_unique<AssetsCrafter>();
    s.database = std::make_unique<Database>(Database::EMPTY);
    s.database->load_all();
    s.dungeon = std::make_unique<Dungeon>();
    s.sound = std::make_unique<GameSound>();
    s.quests = std::make_unique<QuestManager>();
    s.profile = std::make_unique<Profile>();
    s.profile->save_folder = scratch;
}

AutoPlayer::~AutoPlayer()
{
    // The pointers are released in the reverse of the order they were built in. Left to the
    // members' own destruction, input, animations and resources would go before gfx and the
    // application; here those two go while the value members are still alive.
    if (services != nullptr)
    {
        Services& s = *services;
        s.profile.reset();
        s.quests.reset();
        s.sound.reset();
        s.dungeon.reset();
        s.database.reset();
        s.crafter.reset();
        s.localization.reset();
        s.config.reset();
        s.gfx.reset();
        s.application.reset();
        delete services;
    }
    // Comes last because the window and its GL context rest on SDL. It also runs after a failed
    // SDL_Init, which SDL allows.
    SDL_Quit();
}

// ---- One run

RunResult AutoPlayer::play(int hero_class, int difficulty, int seed)
{
    RunResult result;
    result.hero_class = hero_class;
    result.difficulty = difficulty;
    result.seed = seed;
    Services& s = *services;

    // Each run starts as a first game would: a fresh profile with no ghosts of earlier deaths to meet, no quests, no
    // dungeon, and nothing left in the scratch folder, so that a seed plays the same whatever ran before it.
    s.profile.reset();
    // The old objects are destroyed before new ones are built. Assigning a make_unique straight
    // away would keep two of each alive for a moment, and the old profile would still exist while
    // its save folder is emptied.
    s.quests.reset();
    s.dungeon.reset();
    // With an error code, a scratch folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(s.scratch, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    s.dungeon = std::make_unique<Dungeon>();
    s.quests = std::make_unique<QuestManager>();
    s.profile = std::make_unique<Profile>();
    s.profile->save_folder = s.scratch;
    // Set before new_game(), so that the numbers drawn while the game is set up follow from the
    // seed as well as those drawn during play.
    Orvane::random_set_seed(static_cast<unsigned>(seed));
    s.profile->new_game(hero_class, dungeon_name, difficulty, "Hero", "autoplay");
    // The custom dungeon as its window leaves it when Start is pressed on the default choices (the size the new game
    // already has): floors drawn from the other dungeons' themes by this run's seed.
    if (dungeon_name == CUSTOM_DUNGEON &&
        !CustomGameOptions::fill_custom_dungeon(CustomGameOptions::default_floor_count()))
    {
        result.killer = "(no custom dungeon)";
        result.outcome = Outcome_Stuck;
        return result;
    }
    s.profile->named_by_player = true;
    if (Hero* hero = s.profile->hero)
    {
        hero->current_hp = hero->max_hp();
        hero->current_mana = hero->max_mana();
    }

    auto screen = std::make_unique<GameScreen>();
    screen->enter();
    int floor_number = s.profile->current_floor;
    // Both lists are indexed by the floor number itself, so a start on floor 1 makes two entries.
    // In hp_left_per_floor, -1 means the hero neither left that floor nor won on it.
    result.turns_per_floor.assign(static_cast<size_t>(floor_number + 1), 0);
    result.hp_left_per_floor.assign(static_cast<size_t>(floor_number + 1), -1);
    // What earlier actions learned belongs to one run; carried over, it would make a seed play
    // differently depending on what ran before it.
    given_up.clear();
    tried_equipment.clear();
    refused_items.clear();
    // A negative x means that no enemy is being followed; decide() tests for it.
    chase_tile = Vector2<int>(-1, -1);
    refused_locks.clear();
    same_tile_actions = 0;
    last_tile = Vector2<int>(-1, -1);
    int previous_hp = screen->hero != nullptr ? screen->hero->current_hp : 0;
    int waiting_frames = 0;

    // Who is hitting the hero: the attackers of the running combat sequences aimed at it.
    const auto attacker_of_hero = [&screen]() -> std::string {
        const CombatHandler* combat = CombatHandler::instance;
        if (combat == nullptr || screen->hero == nullptr)
            return {};
        for (const CombatHandler::CombatSequence* sequence : combat->active)
        {
            if (sequence->attacker == nullptr || sequence->attacker == screen->hero)
                continue;
            // A sequence with no target is counted as aimed at the hero; one with another creature
            // as its target is passed over.
            if (sequence->target != screen->hero && sequence->target != nullptr)
                continue;
            // A boss wears a common monster's look and name but has stats and a kit of its own: it is counted
            // apart, so a floor's deaths to its boss are not read as deaths to the monsters it looks like.
            const auto* enemy = dynamic_cast<const Enemy*>(sequence->attacker);
            return sequence->attacker->get_label() + (enemy != nullptr && enemy->is_boss ? " (boss)" : "");
        }
        return {};
    };

    for (;;)
    {
        // Read before the update as well as after it, because the sequence that lands the blow may
        // end within the update and be gone from the active list when the loss of hp is seen.
        const std::string attacker_before = attacker_of_hero();
        s.animations.update(FRAME_MS);
        // Fetched anew each frame, since the update may have left the screen without a hero. That
        // counts as a death, and killer keeps the last source of damage.
        Hero* hero = screen->hero;
        if (hero == nullptr)
        {
            result.outcome = Outcome_Died;
            break;
        }
        // Damage is measured as the drop in hp over one pass of the loop: from 30 to 22 adds 8 to
        // a single source. Several hits within one pass are booked together, and a heal only
        // raises the mark for the next comparison.
        const int hp = hero->current_hp;
        if (hp < previous_hp)
        {
            std::string source = attacker_of_hero();
            if (source.empty())
                source = attacker_before;
            // With no attacker found before or after the update, the first status effect that
            // still has counters takes the whole loss.
            if (source.empty())
                for (const StatusEffectsStack* effect : hero->status_effects)
                    if (!effect->counters.empty())
                    {
                        source = effect->name + " effect";
                        break;
                    }
            if (source.empty())
                source = "other";
            result.damage_by_source[source] += previous_hp - hp;
            // Overwritten at each loss, so at death it names the last source. A win clears it and
            // a stuck run replaces it.
            result.killer = source;
        }
        previous_hp = hp;
        // Tested before the hero's hp, so a run that reaches the victory state is a win whatever
        // hp is left.
        if (screen->get_state() == GameScreen_Victory)
        {
            result.outcome = Outcome_Won;
            result.killer.clear();
            result.hp_left_per_floor[static_cast<size_t>(floor_number)] = hp;
            break;
        }
        if (hp <= 0 || screen->get_state() == GameScreen_Dead)
        {
            result.outcome = Outcome_Died;
            break;
        }
        const int now_floor = s.profile->current_floor;
        if (now_floor != floor_number)
        {
            // The hp seen on arrival is entered for the floor just left, before floor_number moves
            // on.
            result.hp_left_per_floor[static_cast<size_t>(floor_number)] = hp;
            floor_number = now_floor;
            if (static_cast<size_t>(floor_number) >= result.turns_per_floor.size())
            {
                result.turns_per_floor.resize(static_cast<size_t>(floor_number + 1), 0);
                result.hp_left_per_floor.resize(static_cast<size_t>(floor_number + 1), -1);
            }
            // These are tile positions of the old floor and mean nothing on the new one.
            // tried_equipment stays, as it describes items and not places.
            given_up.clear();
            chase_tile = Vector2<int>(-1, -1);
            refused_locks.clear();
            same_tile_actions = 0;
        }
        // While a blow, banner or other animation runs, the loop only advances frames; nothing is
        // decided and no turn is counted.
        if (screen->get_state() != GameScreen_Playing || !screen->hero_can_act())
        {
            if (++waiting_frames > WAIT_FRAME_LIMIT)
            {
                if (std::getenv("MKH_AUTOPLAY_TRACE") != nullptr)
                    std::fprintf(stderr, "the hero could not act for %d frames (state %d)\n", WAIT_FRAME_LIMIT,
                                 static_cast<int>(screen->get_state()));
                result.outcome = Outcome_Stuck;
                result.killer = "(stuck)";
                break;
            }
            continue;
        }
        // Reset at every chance to act, so the limit applies to one unbroken wait and not to the
        // sum of many short ones.
        waiting_frames = 0;
        // A turn is one true from act(), which includes refused bumps and tiles given up without
        // moving. A hero that keeps busy without getting anywhere therefore still reaches this
        // limit.
        if (result.turns_per_floor[static_cast<size_t>(floor_number)] >= MAX_TURNS_PER_FLOOR)
        {
            if (std::getenv("MKH_AUTOPLAY_TRACE") != nullptr)
            {
                std::fprintf(stderr, "turn limit on floor %d\n", floor_number);
                dump_surroundings(*screen);
            }
            result.outcome = Outcome_Stuck;
            result.killer = "(stuck)";
            break;
        }
        if (!act(*screen))
        {
            result.outcome = Outcome_Stuck;
            result.killer = "(stuck)";
            break;
        }
        // Counted for the floor the action was chosen on, even if it took the hero down the
        // stairs: floor_number changes only in the next pass.
        ++result.turns_per_floor[static_cast<size_t>(floor_number)];
    }
    result.last_floor = floor_number;
    // The blows and bumps still flying end first, as they do while the game shows the death or victory: a run left
    // in the middle of one would release the floor under an attack that still waits for its bump to come back.
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        s.animations.update(FRAME_MS);
    // The screen is shut down and released before returning, while the profile, quests and dungeon
    // it played on still exist; the next run destroys those first thing.
    screen->shutdown();
    screen.reset();
    return result;
}

// ---- The policy

bool AutoPlayer::act(GameScreen& screen)
{
    // Read once for the whole process, so setting the variable after the first action does not
    // turn these lines on.
    static const bool trace = std::getenv("MKH_AUTOPLAY_TRACE") != nullptr;
    const bool acted = decide(screen);
    if (trace)
    {
        // Printed after decide(), so the position, hp and random state are the ones the action
        // left behind.
        const Vector2<int> at = screen.hero->get_tile_position();
        // Where the random numbers stand: two traces of one seed part where this first differs.
        const Orvane::SFMT19937& generator = Orvane::random_generator();
        std::fprintf(stderr, "floor %d at %d,%d hp %d/%d rng %d/%08x: %s\n", Floor::current_floor_number(), at.x, at.y,
                     screen.hero->current_hp, screen.hero->max_hp(), generator.position(), generator.block()[0],
                     acted ? last_action.c_str() : "nothing to do");
        if (!acted)
            dump_surroundings(screen);
    }
    return acted;
}

// The tiles around the hero as the trace shows them: '@' the hero, '?' unexplored, 'x' given up, 'D'/'L' an
// open-able/locked door, 'E' an enemy, 'c' another creature, 'o' a blocking object, 's' the stairs down, '#' wall.
void AutoPlayer::dump_surroundings(GameScreen& screen) const
{
    const Floor* floor = Floor::instance;
    const Vector2<int> at = screen.hero->get_tile_position();
    for (int y = 0; y < floor->grid_size.y; ++y)
    {
        std::string row;
        for (int x = 0; x < floor->grid_size.x; ++x)
        {
            const Tile* tile = tile_at(floor, x, y);
            // The first test that fits wins, so a door that was given up shows as 'x' and not as
            // 'D'. Unexplored stairs are 'S', unexplored wall or empty space stays blank, '.' is a
            // tile passable() accepts, and a digit is the tile type modulo 10.
            char c = ' ';
            if (tile == nullptr)
                c = ' ';
            else if (x == at.x && y == at.y)
                c = '@';
            else if (!tile->explored)
                c = tile->type == Tile_StairsDown ? 'S' : (tile->type == Tile_Wall || tile->type == Tile_Empty ? ' ' : '?');
            else if (given_up.contains(x, y))
                c = 'x';
            else if (tile->door != nullptr)
                c = tile->door->locked ? 'L' : 'D';
            else if (living_enemy(tile->occupant) != nullptr)
                c = 'E';
            else if (tile->occupant != nullptr)
                c = 'c';
            else if (tile->type == Tile_StairsDown)
                c = 's';
            else if (tile->has_blocking_object())
                c = 'o';
            else if (passable(floor, x, y, screen.hero))
                c = '.';
            else
                c = static_cast<char>('0' + tile->type % 10);
            row += c;
        }
        std::fprintf(stderr, "  %s\n", row.c_str());
    }
    std::fprintf(stderr, "  sight radius %d\n", screen.hero->get_stat(Stat_SightRadius));
    // The creatures the hero knows of: what may stand in its way.
    for (int y = 0; y < floor->grid_size.y; ++y)
        for (int x = 0; x < floor->grid_size.x; ++x)
        {
            const Tile* tile = tile_at(floor, x, y);
            const auto* creature = dynamic_cast<const LiveObject*>(tile->occupant);
            if (!tile->explored || creature == nullptr || creature == screen.hero)
                continue;
            const auto* enemy = dynamic_cast<const Enemy*>(creature);
            std::fprintf(stderr, "  creature %s at %d,%d kind %d hp %d%s%s\n", creature->get_label().c_str(), x, y,
                         creature->get_kind(), creature->current_hp, tile->in_view ? " in view" : "",
                         enemy != nullptr && enemy->is_asleep() ? " asleep" : "");
        }
    // Locked doors and the keys they want, closed chests, items lying about, and what the hero carries.
    for (int y = 0; y < floor->grid_size.y; ++y)
        for (int x = 0; x < floor->grid_size.x; ++x)
        {
            // Unexplored tiles are listed here too and marked as such, so a trace of a stuck run
            // can show a key or chest the hero never got to see.
            const Tile* tile = tile_at(floor, x, y);
            if (tile->door != nullptr && tile->door->locked)
            {
                std::string keys;
                if (tile->door->key_names != nullptr)
                    for (const std::string& key : *tile->door->key_names)
                        keys += " " + key;
                std::fprintf(stderr, "  locked door at %d,%d%s, wants%s (%zu in)\n", x, y,
                             tile->explored ? "" : " (unexplored)", keys.c_str(), tile->door->inserted_keys.size());
            }
            for (const GameObject* object : tile->objects)
            {
                const auto* chest = dynamic_cast<const Treasure_Chest*>(object);
                if (chest != nullptr && !chest->is_open)
                {
                    std::string loot;
                    for (const std::string& name : chest->custom_loot)
                        loot += " " + name;
                    std::fprintf(stderr, "  chest at %d,%d%s%s %s holding%s\n", x, y,
                                 tile->explored ? "" : " (unexplored)",
                                 chest->is_locked && !chest->required_key.empty() ? " locked, wants" : "",
                                 chest->required_key.c_str(), loot.c_str());
                }
                else if (object->get_type() == Object_Item)
                    std::fprintf(stderr, "  item %s at %d,%d%s\n", static_cast<const Item*>(object)->get_name().c_str(),
                                 x, y, tile->explored ? "" : " (unexplored)");
                else if (object->get_type() != Object_Door && object->get_type() != Object_Entity &&
                         object->get_type() != Object_Decor && object->get_type() != Object_Scenario)
                    std::fprintf(stderr, "  object type %d at %d,%d%s\n", object->get_type(), x, y,
                                 tile->explored ? "" : " (unexplored)");
            }
        }
    if (Menu_Inventory::instance != nullptr)
    {
        std::string carried;
        for (const auto* slot : Menu_Inventory::instance->slots)
            if (slot->item != nullptr)
                carried += " " + slot->item->get_name();
        std::fprintf(stderr, "  carries%s\n", carried.c_str());
    }
}

// The order of the tests is the order of importance, and the first wish that can be acted on ends
// the decision. False means nothing was left to do, which play() counts as stuck.
bool AutoPlayer::decide(GameScreen& screen)
{
    // Stores the text the trace prints and returns true, so that each wish can note itself and end
    // the decision in one statement.
    const auto note = [this](const char* what) {
        last_action = what;
        return true;
    };
    Hero* hero = screen.hero;
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return false;
    const Vector2<int> at = hero->get_tile_position();
    // A walk may be shared by all the goals tried in one decision, but holds only while the hero
    // and the tiles around it stay as they are, so every decision starts its walks afresh.
    for (Walk& walk : walks)
        walk.started = false;

    if (drink_if_low(screen, hero))
        return note("drink");

    // The enemies in view, and the one next to the hero.
    LiveObject* adjacent = nullptr;
    Vector2<int> adjacent_step;
    LiveObject* nearest = nullptr;
    int nearest_distance = 1 << 30;
    // Rows are scanned from top to bottom, and only a strictly smaller distance replaces the
    // nearest, so of two equally near enemies the upper one wins, then the one further left.
    for (int y = at.y - SIGHT_SCAN; y <= at.y + SIGHT_SCAN; ++y)
        for (int x = at.x - SIGHT_SCAN; x <= at.x + SIGHT_SCAN; ++x)
        {
            const Tile* tile = tile_at(floor, x, y);
            if (tile == nullptr || !tile->in_view)
                continue;
            LiveObject* enemy = living_enemy(tile->occupant);
            if (enemy == nullptr)
                continue;
            // Counted in four-way steps, so 1 means the enemy can be bumped from here, while one
            // standing diagonally is at 2.
            const int distance = std::abs(x - at.x) + std::abs(y - at.y);
            if (distance == 1 && adjacent == nullptr)
            {
                adjacent = enemy;
                adjacent_step = Vector2<int>(x - at.x, y - at.y);
            }
            if (distance < nearest_distance)
            {
                nearest_distance = distance;
                nearest = enemy;
            }
        }

    // If the ability and the bump are both refused, the decision goes on to the wishes below
    // instead of ending without an action.
    if (adjacent != nullptr)
    {
        if (use_ready_ability(screen, hero, adjacent, true))
            return note("ability on adjacent");
        if (screen.bump_in_direction(direction_of(adjacent_step)))
            return note("attack");
    }
    if (equip_better(hero))
        return note("equip");
    if (pick_up_underfoot(screen, hero))
        return note("pick up");
    if (nearest != nullptr)
    {
        // Remembered before anything is tried, so an enemy that slips out of view after a ranged
        // ability is still followed to this tile.
        chase_tile = nearest->get_tile_position();
        if (use_ready_ability(screen, hero, nearest, false))
            return note("ability at range");
        // The search may end at another enemy than the nearest one found above, since it measures
        // the way on foot around walls. The goal has to be allowed to be occupied, because the
        // enemy stands on it.
        const auto is_enemy = [floor](int x, int y) {
            const Tile* tile = tile_at(floor, x, y);
            return tile->in_view && living_enemy(tile->occupant) != nullptr;
        };
        if (step_toward(screen, is_enemy, true))
        {
            // The enemy walked to, which the path may have chosen over the nearest as the crow flies.
            chase_tile = last_goal;
            return note("toward enemy");
        }
    }
    else if (chase_tile.x >= 0)
    {
        // Where the enemy was last seen: walked to until the hero stands there (or next to it) or cannot get there.
        const Vector2<int> target = chase_tile;
        const auto is_target = [target](int x, int y) { return x == target.x && y == target.y; };
        // Standing on the tile or beside it ends the chase, because from there the hero would see
        // an enemy on it. The decision then falls through to the wishes below.
        if (std::abs(target.x - at.x) + std::abs(target.y - at.y) > 1 && step_toward(screen, is_target, true))
            return note("toward enemy last seen");
        chase_tile = Vector2<int>(-1, -1);
    }
    const auto is_stairs = [floor](int x, int y) {
        const Tile* tile = tile_at(floor, x, y);
        return tile->explored && tile->type == Tile_StairsDown;
    };
    // Only an unhurt hero leaves early: at 40 of 40 it takes stairs it knows of, at 39 of 40 it
    // collects items and explores first. The last line of the method takes the stairs at any hp
    // once all else is done.
    if (hero->current_hp >= hero->max_hp() && step_toward(screen, is_stairs, false))
        return note("stairs (full hp)");
    const auto is_item = [floor, this](int x, int y) {
        const Tile* tile = tile_at(floor, x, y);
        if (!tile->explored)
            return false;
        for (const GameObject* object : tile->objects)
            if (object->get_type() == Object_Item &&
                refused_items.count({static_cast<const Item*>(object)->get_name(), x, y}) == 0)
                return true;
        return false;
    };
    if (step_toward(screen, is_item, false))
        return note("toward item");
    // A frontier is a tile the hero may stand on with an unexplored tile on one of its four sides.
    // The hero's own tile counts even where passable() says no, as when it stands on a trap.
    const auto is_frontier = [floor, hero](int x, int y) {
        for (const Vector2<int>& n : NEIGHBOURS)
        {
            const Tile* next = tile_at(floor, x + n.x, y + n.y);
            if (next != nullptr && !next->explored)
                return passable(floor, x, y, hero) || tile_at(floor, x, y)->occupant == hero;
        }
        return false;
    };
    if (step_toward(screen, is_frontier, false))
        return note("explore");
    // With the floor explored, the chests seen are opened (the last floor's prize lies in one).
    const auto is_closed_chest = [floor](int x, int y) {
        const Tile* tile = tile_at(floor, x, y);
        if (!tile->explored)
            return false;
        for (const GameObject* object : tile->objects)
            if (const auto* chest = dynamic_cast<const Treasure_Chest*>(object))
                if (!chest->is_open)
                    return true;
        return false;
    };
    // An occupied goal is allowed, since a chest may block its tile and is then opened by bumping
    // into it from the next one.
    if (step_toward(screen, is_closed_chest, true))
        return note("chest");
    return step_toward(screen, is_stairs, false) && note("stairs (explored)");
}

bool AutoPlayer::drink_if_low(GameScreen& screen, Hero* hero)
{
    // Low means strictly under a third, kept in whole numbers: with 30 max hp the hero drinks at 9
    // (27 < 30) but not at 10.
    if (hero->current_hp * 3 >= hero->max_hp() || Menu_Inventory::instance == nullptr)
        return false;
    // The first healing item in slot order is used, not the best fitting one. If the screen
    // refuses it, no other item is tried in this decision.
    for (const auto* slot : Menu_Inventory::instance->slots)
        if (slot->item != nullptr && heals(slot->item))
            return screen.use_item(slot->item);
    return false;
}

bool AutoPlayer::equip_better(Hero* hero)
{
    Menu_Inventory* inventory = Menu_Inventory::instance;
    if (inventory == nullptr || hero->equipment == nullptr)
        return false;
    for (const auto* slot : inventory->slots)
    {
        Item* item = slot->item;
        if (item == nullptr || item->type != ItemType_Equipment)
            continue;
        auto* candidate = dynamic_cast<Equipment_Item*>(item);
        // The insert marks the pair of name and power as tried whether or not it gets worn, so
        // each is weighed once a run and two pieces cannot keep replacing each other.
        if (candidate == nullptr || !tried_equipment.insert({candidate->get_name(), candidate->power}).second)
            continue;
        Equipment_Item* worn = hero->equipment->equipped_for(candidate);
        // Only a strictly higher power is worth a try; an empty place takes whatever fits it.
        if (worn != nullptr && worn->power >= candidate->power)
            continue;
        const int before = fighting_score(hero);
        inventory->perform_item_action("Equip", candidate);
        // Whether the piece is really worn is checked afterwards, because the game may refuse it;
        // the loop then goes on to the next slot.
        if (hero->equipment->equipped_for(candidate) != candidate)
            continue;
        // A better number in the wrong hands (a sword for a wizard) can lower what the hero fights with.
        if (fighting_score(hero) < before && worn != nullptr)
        {
            // If the score falls, say from 20 to 17, the old piece goes back on. It is marked as
            // tried too, so it is not weighed as a candidate later. With nothing worn before,
            // there is nothing to go back to and the new piece stays.
            tried_equipment.insert({worn->get_name(), worn->power});
            inventory->perform_item_action("Equip", worn);
        }
        // Putting the old piece back also counts as this decision's action.
        return true;
    }
    return false;
}

bool AutoPlayer::use_ready_ability(GameScreen& screen, Hero* hero, LiveObject* enemy, bool adjacent)
{
    const Vector2<int> target = enemy->get_tile_position();
    // Abilities are tried in the order they were learned, and the first one the screen accepts
    // ends the search; a refused one just leads to the next.
    for (const CharStats::LearnedAbility& learned : hero->abilities)
    {
        Ability* ability = learned.ability;
        if (ability == nullptr || ability->kind == AbilityKind_Passive || !hero->is_ability_ready(ability))
            continue;
        if (const auto* castable = dynamic_cast<const Castable*>(ability))
        {
            if (hero->current_mana < castable->mana_cost)
                continue;
            // Abilities cast on the hero itself are kept for when an enemy is next to it, and
            // attacks that cannot be cast at a distance are not tried on a far one.
            if (castable->cast_rule == CastRule_Self && !adjacent)
                continue;
            if (ability->kind == AbilityKind_Attack && !adjacent && !castable->cast_distant)
                continue;
        }
        if (screen.use_ability(target.x, target.y, ability))
            return true;
    }
    return false;
}

// True when a lock on this tile cannot be helped by anything the hero carries; false for a tile
// without such a lock. The tile must not be null.
bool AutoPlayer::lacks_key(const Tile* tile) const
{
    const Menu_Inventory* inventory = Menu_Inventory::instance;
    const auto carried = [inventory](const std::string& name) {
        return inventory != nullptr && inventory->find_item(name) != nullptr;
    };
    if (const Door* door = tile->door; door != nullptr && door->locked)
    {
        if (door->key_names == nullptr)
            return true;
        // A door may want several keys, and inserted_keys stores the index of each one already in.
        // One missing key in hand is enough for false: with key 0 inserted and key 1 carried, the
        // first is skipped and the second makes a new try worthwhile.
        for (size_t i = 0; i < door->key_names->size(); ++i)
        {
            const bool inserted = std::any_of(door->inserted_keys.begin(), door->inserted_keys.end(),
                                              [i](const auto& pair) { return pair.first == static_cast<int>(i); });
            if (!inserted && carried((*door->key_names)[i]))
                return false;
        }
        return true;
    }
    // Only a closed chest that names its key counts; one that is locked without naming a key is
    // still tried.
    for (const GameObject* object : tile->objects)
        if (const auto* chest = dynamic_cast<const Treasure_Chest*>(object))
            if (!chest->is_open && chest->is_locked && !chest->required_key.empty() && !carried(chest->required_key))
                return true;
    return false;
}

bool AutoPlayer::pick_up_underfoot(GameScreen& screen, Hero* hero)
{
    const Floor* floor = Floor::instance;
    const Vector2<int> at = hero->get_tile_position();
    const Tile* tile = tile_at(floor, at.x, at.y);
    if (tile == nullptr)
        return false;
    // The loop runs over a copy, because picking an item up may change the tile's own list.
    for (GameObject* object : std::vector<GameObject*>(tile->objects))
    {
        if (object->get_type() != Object_Item)
            continue;
        auto* item = static_cast<Item*>(object);
        if (refused_items.count({item->get_name(), at.x, at.y}) != 0)
            continue;
        // A refused item is remembered by name and tile, so that neither this method nor the item
        // search in decide() comes back to it there.
        if (!screen.pick_up_at(item, at.x, at.y))
            refused_items.insert({item->get_name(), at.x, at.y});
        // Cleared whether or not the item was taken: a key just picked up may open a way that was
        // given up before.
        given_up.clear();
        return true;
    }
    return false;
}

// Tries up to three searches of growing reach: walk 0 avoids traps and enemies, walk 1 crosses
// traps, walk 2 also goes through enemies. A wider one is made only if the notes of the search
// that ran last show that it could reach more, either because a tile was turned down for that
// reason or because a goal was given up.
template <typename Goal>
bool AutoPlayer::step_toward(GameScreen& screen, const Goal& goal, bool through_occupied_goal)
{
    // A trap is walked over only when no other way leads to the goal; an enemy in the way (one asleep in a
    // doorway, out of sight) is fought through only when nothing else does.
    if (step_along_walk(screen, goal, through_occupied_goal, 0))
        return true;
    if ((search_notes.turned_away_for_hazard || search_notes.gave_up_a_goal) &&
        step_along_walk(screen, goal, through_occupied_goal, 1))
        return true;
    return (search_notes.turned_away_for_enemy || search_notes.gave_up_a_goal) &&
           step_along_walk(screen, goal, through_occupied_goal, 2);
}

// Grows walk number way just far enough to hold entry i and returns false once everything within
// reach is listed. Each goal in a decision reads the same list from the start, so the floor is
// searched once per way and not once per goal.
bool AutoPlayer::reached_tile(GameScreen& screen, int way, size_t i)
{
    Walk& walk = walks[way];
    const Floor* floor = Floor::instance;
    const Hero* hero = screen.hero;
    const int width = floor->grid_size.x;
    const int height = floor->grid_size.y;
    const bool through_hazards = way >= 1;
    const bool through_enemies = way >= 2;
    const auto index = [width](const Vector2<int>& p) { return static_cast<size_t>(p.y * width + p.x); };
    const Vector2<int> start = hero->get_tile_position();
    if (!walk.started)
    {
        walk.started = true;
        // first_step holds -1 for a tile not seen yet, -2 for one seen but not walked on, 0 to 3
        // for the NEIGHBOURS index of the step that leads towards it, and 4 for the hero's own
        // tile.
        walk.first_step.assign(static_cast<size_t>(width * height), -1);
        walk.open.clear();
        walk.reached.clear();
        walk.next_open = 0;
        walk.notes = SearchNotes();
        walk.first_step[index(start)] = 4;
        walk.open.push_back(start);
    }
    // The same walk as a search from scratch makes: a tile is looked at when first reached from a walkable one.
    while (walk.reached.size() <= i && walk.next_open < walk.open.size())
    {
        const Vector2<int> p = walk.open[walk.next_open++];
        for (int d = 0; d < 4; ++d)
        {
            const Vector2<int> q = p + NEIGHBOURS[d];
            if (q.x < 0 || q.y < 0 || q.x >= width || q.y >= height || walk.first_step[index(q)] != -1)
                continue;
            // Tiles beside the hero take their own direction and those further on inherit it. From
            // (5,5), tile (6,5) gets 1 (right), and (7,5), reached through it, gets 1 too, so no
            // path has to be traced back.
            const int step = p == start ? d : walk.first_step[index(p)];
            // Marked before the checks, so a tile that is turned down is not looked at again from
            // another side.
            walk.first_step[index(q)] = -2;
            // A refused lock is left out of the list altogether, so it can be neither a goal nor
            // part of a path until one of its keys is carried.
            if (refused_locks.contains(q.x, q.y) && lacks_key(tile_at(floor, q.x, q.y)))
                continue;
            const Blocked blocked = blocked_by(floor, q.x, q.y, hero, through_hazards, through_enemies);
            walk.notes.turned_away_for_hazard |= blocked == Blocked::Hazard;
            walk.notes.turned_away_for_enemy |= blocked == Blocked::Enemy;
            // Blocked tiles are listed as well, with walkable false: an enemy or a chest can then
            // be a goal although the walk does not continue through it.
            walk.reached.push_back(Reached{q, step, blocked == Blocked::No});
            if (blocked != Blocked::No)
                continue;
            walk.first_step[index(q)] = step;
            walk.open.push_back(q);
        }
    }
    return i < walk.reached.size();
}

template <typename Goal>
bool AutoPlayer::step_along_walk(GameScreen& screen, const Goal& goal, bool through_occupied_goal, int way)
{
    const Floor* floor = Floor::instance;
    const Vector2<int> start = screen.hero->get_tile_position();
    if (tile_at(floor, start.x, start.y) == nullptr)
        return false;
    // The list is in order of distance, so the first tile that meets the goal is also one with the
    // shortest way to it.
    for (size_t i = 0; reached_tile(screen, way, i); ++i)
    {
        const Reached reached = walks[way].reached[i];
        const Vector2<int> q = reached.tile;
        if (given_up.contains(q.x, q.y) || !goal(q.x, q.y) || !(through_occupied_goal || reached.walkable))
            continue;
        // A goal given up here changes the rest of the walk (the search goes on past it): that search is made from
        // scratch, as it always was.
        if (start == last_tile && same_tile_actions + 1 > SAME_TILE_LIMIT)
            return step_toward_pass(screen, goal, through_occupied_goal, way >= 1, way >= 2);
        // The first step from a tile sets this to 0 and the seventh to 6. The eighth in a row is
        // caught by the test above, and the search made there gives the goal up.
        same_tile_actions = start == last_tile ? same_tile_actions + 1 : 0;
        last_tile = start;
        return take_step(screen, q, reached.first_step);
    }
    // The loop has run to the end of the walk, so its notes now cover everything within reach and
    // step_toward() can judge by them whether a wider search is worth making.
    search_notes = walks[way].notes;
    // The hero's own tile may be the goal (a frontier it stands on that stays one): nothing more to learn there.
    if (goal(start.x, start.y) && !given_up.contains(start.x, start.y))
    {
        // Returning true without a move spends the action on having learned this; the next
        // decision no longer takes this tile as a goal.
        given_up.insert(start.x, start.y);
        return true;
    }
    return false;
}

// Makes only the first step of the path, as the next decision searches again from wherever the
// hero then stands. first_step must be 0 to 3; the 4 of the hero's own tile does not arrive here,
// since that tile is not among the goals the searches pass on.
bool AutoPlayer::take_step(GameScreen& screen, const Vector2<int>& goal_tile, int first_step)
{
    const Floor* floor = Floor::instance;
    const Vector2<int> start = screen.hero->get_tile_position();
    const Vector2<int> move = NEIGHBOURS[first_step];
    const Vector2<int> next = start + move;
    // decide() reads this to follow the enemy the path really led to.
    last_goal = goal_tile;
    if (std::getenv("MKH_AUTOPLAY_TRACE") != nullptr)
    {
        const Tile* t = tile_at(floor, next.x, next.y);
        std::fprintf(stderr, "  step to %d,%d type %d door %d/%d occupant %p objects", next.x, next.y, t->type,
                     t->door != nullptr ? t->door->open : -1, t->door != nullptr ? t->door->locked : -1,
                     static_cast<void*>(t->occupant));
        for (const GameObject* o : t->objects)
            std::fprintf(stderr, " %d", o->get_type());
        std::fprintf(stderr, " goal %d,%d\n", goal_tile.x, goal_tile.y);
    }
    // A lock is tried once; it is tried again only with one of its keys in hand.
    if (lacks_key(tile_at(floor, next.x, next.y)))
        refused_locks.insert(next.x, next.y);
    if (screen.bump_in_direction(direction_of(move)))
        return true;
    // A refused bump (a locked door, a creature in the way): that way is closed for this floor.
    given_up.insert(next.x, next.y);
    // given_up rules a tile out as a goal but not as part of a path. Without the goal itself being
    // given up, the next decision would choose the same path and be refused at the same tile.
    given_up.insert(goal_tile.x, goal_tile.y);
    return true;
}

// The search of reached_tile() in one go, with the goal tested as tiles are found, so that it can
// give up a goal and carry on. The neighbour order, the lock test and the blocking rules must stay
// the same in both, or they would pick different steps for the same floor.
template <typename Goal>
bool AutoPlayer::step_toward_pass(GameScreen& screen, const Goal& goal, bool through_occupied_goal,
                                  bool through_hazards, bool through_enemies)
{
    const Floor* floor = Floor::instance;
    Hero* hero = screen.hero;
    const Vector2<int> start = hero->get_tile_position();
    const int width = floor->grid_size.x;
    const int height = floor->grid_size.y;
    if (tile_at(floor, start.x, start.y) == nullptr)
        return false;
    // A reference, so what this search finds out is what step_toward() reads next, in place of the
    // notes of the shared walk.
    SearchNotes& notes = search_notes;
    notes = SearchNotes();
    const auto walkable = [&](int x, int y) {
        const Blocked blocked = blocked_by(floor, x, y, hero, through_hazards, through_enemies);
        notes.turned_away_for_hazard |= blocked == Blocked::Hazard;
        notes.turned_away_for_enemy |= blocked == Blocked::Enemy;
        return blocked == Blocked::No;
    };
    // Breadth first from the hero; each tile remembers the first step that reached it.
    std::vector<int>& first_step = search_first_step;
    first_step.assign(static_cast<size_t>(width * height), -1);
    std::vector<Vector2<int>>& open = search_open;
    open.clear();
    const auto index = [width](const Vector2<int>& p) { return static_cast<size_t>(p.y * width + p.x); };
    first_step[index(start)] = 4;
    open.push_back(start);
    // Runs by index because open grows inside the loop, and push_back may move its elements and
    // invalidate iterators.
    for (size_t next_open = 0; next_open < open.size(); ++next_open)
    {
        const Vector2<int> p = open[next_open];
        for (int d = 0; d < 4; ++d)
        {
            const Vector2<int> q = p + NEIGHBOURS[d];
            if (q.x < 0 || q.y < 0 || q.x >= width || q.y >= height || first_step[index(q)] != -1)
                continue;
            const int step = p == start ? d : first_step[index(p)];
            if (refused_locks.contains(q.x, q.y) && lacks_key(tile_at(floor, q.x, q.y)))
            {
                first_step[index(q)] = -2;
                continue;
            }
            const bool given = given_up.contains(q.x, q.y);
            // The goal is tested before the tile is known to be walkable, so an occupied goal can
            // be accepted where the caller allows it.
            if (!given && goal(q.x, q.y) && (through_occupied_goal || walkable(q.x, q.y)))
            {
                // Steps taken from one tile that never get anywhere (a creature standing in a doorway): that goal
                // is given up.
                if (start == last_tile)
                    ++same_tile_actions;
                else
                    same_tile_actions = 0;
                last_tile = start;
                if (same_tile_actions > SAME_TILE_LIMIT)
                {
                    given_up.insert(q.x, q.y);
                    notes.gave_up_a_goal = true;
                    // Starting again from 0 lets the next goal found in this same search have its
                    // own tries from this tile.
                    same_tile_actions = 0;
                    // first_step is left at -1, so the tile can be reached again from another
                    // neighbour and is then treated as plain floor to walk through, no longer as a
                    // goal.
                    continue;
                }
                return take_step(screen, q, step);
            }
            first_step[index(q)] = -2;
            if (!walkable(q.x, q.y))
                continue;
            first_step[index(q)] = step;
            open.push_back(q);
        }
    }
    // The hero's own tile may be the goal (a frontier it stands on that stays one): nothing more to learn there.
    if (goal(start.x, start.y) && !given_up.contains(start.x, start.y))
    {
        // As in step_along_walk(), the action goes into giving up this tile, and no step is made.
        given_up.insert(start.x, start.y);
        return true;
    }
    return false;
}
} // namespace AutoPlay
