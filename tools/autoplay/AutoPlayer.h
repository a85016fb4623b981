#pragma once
#include "engine/core/Vector2.h"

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

    // Per floor: tiles given up as goals (unreachable frontier, refused doors).
    std::set<std::pair<int, int>> given_up;
    // Items are known by name (and, on the floor, by tile), never by address: the game frees items (a potion drunk)
    // and a new one, the last floor's lantern too, may take the address, which made a seed's run depend on where
    // things lay in memory. The equipment already weighed against what the hero wears, by name and power:
    std::set<std::pair<std::string, float>> tried_equipment;
    // The items that could not be picked up (a full inventory), with their tiles:
    std::set<std::tuple<std::string, int, int>> refused_items;
    // Per floor: locked doors and chests the hero bumped into without their keys; each is left alone until the hero
    // carries a key it wants (the game names the keys missing when the hero tries one).
    std::set<std::pair<int, int>> refused_locks;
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
