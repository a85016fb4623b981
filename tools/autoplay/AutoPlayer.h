#pragma once
#include "engine/core/Vector2.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Murkhollow
{
class Floor;
class GameScreen;
class Hero;
class LiveObject;
class Item;
class Tile;
} // namespace Murkhollow

namespace AutoPlay
{
// A set of tiles kept as a grid of flags: the path search asks it of every tile it reaches, several searches a turn,
// which a tree of pairs made most of a run's time.
class TileMarks
{
public:
    bool contains(int x, int y) const
    {
        return count > 0 && in_grid(x, y) && marks[static_cast<size_t>(y * SIDE + x)] != 0;
    }
    void insert(int x, int y)
    {
        if (!in_grid(x, y))
            return;
        if (marks.empty())
            marks.assign(static_cast<size_t>(SIDE * SIDE), 0);
        unsigned char& mark = marks[static_cast<size_t>(y * SIDE + x)];
        count += mark == 0 ? 1 : 0;
        mark = 1;
    }
    void clear()
    {
        if (count > 0)
            std::fill(marks.begin(), marks.end(), static_cast<unsigned char>(0));
        count = 0;
    }
    bool empty() const { return count == 0; }

private:
    // A floor's side is at most 255 tiles.
    static constexpr int SIDE = 256;
    static bool in_grid(int x, int y) { return x >= 0 && y >= 0 && x < SIDE && y < SIDE; }
    std::vector<unsigned char> marks;
    int count = 0;
};

// How one run ended.
enum Outcome
{
    Outcome_Died = 0,
    Outcome_Won = 1,
    // The hero found nothing left to do on a floor (no way on), or a floor took more than the turn limit: the floor
    // could not be finished, which counts against its survival as a death does.
    Outcome_Stuck = 2,
};

// What one run gave: the floor it ended on, and per floor reached the turns played there and the hit points the
// hero left it with.
struct RunResult
{
    int hero_class = 0;
    int difficulty = 0;
    int seed = 0;
    int outcome = Outcome_Died;
    int last_floor = 0; // 0-based: the floor the run ended on (or was won on)
    std::string killer; // a monster's name, a status effect ("burning effect"), or "(stuck)"; empty when won
    std::vector<int> turns_per_floor;
    std::vector<int> hp_left_per_floor; // on leaving the floor by the stairs (or winning); -1 when not left
    std::map<std::string, long> damage_by_source;

    // One line of tab-separated fields, and back; false for a line that is not one.
    std::string to_line() const;
    static bool from_line(const std::string& line, RunResult& out);
};

// The game's services (settings, translations, content, dungeon, sound bookkeeping, quests, a profile saving into a
// scratch folder) and a hidden window with its OpenGL context, made once per process; each run then enters the
// real GameScreen and plays it with the beginner's policy, through the operations keys and clicks call.
class AutoPlayer
{
public:
    // dungeon: the dungeon's name ("mansion"); scratch: a folder for the profile's saves and settings.
    AutoPlayer(const std::string& dungeon, const std::string& scratch);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // False, with the reason in `failure`, when the window or the content could not be made.
    bool ready() const { return failure.empty(); }
    std::string failure;

    RunResult play(int hero_class, int difficulty, int seed);

    // Turns one floor may take before the run is counted stuck.
    static constexpr int MAX_TURNS_PER_FLOOR = 2500;
    // Game time per frame: long frames only make walks and animations end in fewer frames.
    static constexpr float FRAME_MS = 50.0f;

private:
    struct Services;
    Services* services = nullptr;
    std::string dungeon_name;

    // One decision of the hero's policy, taken while it can act; false when it found nothing to do.
    bool act(Murkhollow::GameScreen& screen);
    bool decide(Murkhollow::GameScreen& screen);
    void dump_surroundings(Murkhollow::GameScreen& screen) const;
    // What the last decision did, for the trace (MKH_AUTOPLAY_TRACE set).
    std::string last_action;
    bool drink_if_low(Murkhollow::GameScreen& screen, Murkhollow::Hero* hero);
    bool equip_better(Murkhollow::Hero* hero);
    bool use_ready_ability(Murkhollow::GameScreen& screen, Murkhollow::Hero* hero, Murkhollow::LiveObject* enemy,
                           bool adjacent);
    bool pick_up_underfoot(Murkhollow::GameScreen& screen, Murkhollow::Hero* hero);
    // One step along the shortest known path to any tile `goal` accepts; false when none is reachable.
    template <typename Goal>
    bool step_toward(Murkhollow::GameScreen& screen, const Goal& goal, bool through_occupied_goal);
    template <typename Goal>
    bool step_toward_pass(Murkhollow::GameScreen& screen, const Goal& goal, bool through_occupied_goal,
                          bool through_hazards, bool through_enemies);
    // What the last search met: whether a tile was turned away only for a trap on it or only for an enemy standing
    // on it, and whether it gave a goal up. A search that met none of these would find the very same nothing again
    // when let through traps or enemies, so that search is not made.
    struct SearchNotes
    {
        bool turned_away_for_hazard = false;
        bool turned_away_for_enemy = false;
        bool gave_up_a_goal = false;
    };
    SearchNotes search_notes;
    // One breadth-first walk from the hero per way of passing (not through traps or enemies, through traps, through
    // both), shared by the searches of one decision: each goal looks at the tiles in the order the walk reached them,
    // and the walk goes on only as far as a goal needs. A decision's searches (enemies, stairs, items, the frontier,
    // chests) then cost one walk, not one each.
    struct Reached
    {
        Orvane::Vector2<int> tile;
        int first_step;
        bool walkable;
    };
    struct Walk
    {
        bool started = false;
        std::vector<int> first_step;
        std::vector<Orvane::Vector2<int>> open;
        size_t next_open = 0;
        std::vector<Reached> reached;
        SearchNotes notes;
    };
    Walk walks[3];
    // The i-th tile the walk reached, walking further when needed; false when the walk has reached every tile.
    bool reached_tile(Murkhollow::GameScreen& screen, int way, size_t i);
    // The hero's first step toward the goal tile found; a refused step gives that way up.
    bool take_step(Murkhollow::GameScreen& screen, const Orvane::Vector2<int>& goal_tile, int first_step);
    template <typename Goal>
    bool step_along_walk(Murkhollow::GameScreen& screen, const Goal& goal, bool through_occupied_goal, int way);
    // The buffers of a search made from scratch, kept between searches.
    std::vector<int> search_first_step;
    std::vector<Orvane::Vector2<int>> search_open;

    // Per floor: tiles given up as goals (unreachable frontier, refused doors).
    TileMarks given_up;
    // Items are known by name (and, on the floor, by tile), never by address: the game frees items (a potion drunk)
    // and a new one, the last floor's lantern too, may take the address, which made a seed's run depend on where
    // things lay in memory. The equipment already weighed against what the hero wears, by name and power:
    std::set<std::pair<std::string, float>> tried_equipment;
    // The items that could not be picked up (a full inventory), with their tiles:
    std::set<std::tuple<std::string, int, int>> refused_items;
    // Per floor: locked doors and chests the hero bumped into without their keys; each is left alone until the hero
    // carries a key it wants (the game names the keys missing when the hero tries one).
    TileMarks refused_locks;
    bool lacks_key(const Murkhollow::Tile* tile) const;
    // The tile of the enemy last seen, walked to while no enemy is in view: one that stepped out of sight (or that
    // the hero lost sight of with its own step) is followed rather than left for the exploring.
    Orvane::Vector2<int> chase_tile = Orvane::Vector2<int>(-1, -1);
    // The goal of the last step taken.
    Orvane::Vector2<int> last_goal;
    Orvane::Vector2<int> last_tile;
    int same_tile_actions = 0;
};
} // namespace AutoPlay
