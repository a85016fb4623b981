#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Vector2.h"
#include "game/world/GameObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
class Object2d;
}

namespace Murkhollow
{
class LiveObject;
struct FloorMonster;

// Brings waves of monsters onto the live floor every few hundred rounds, and places single monsters with an
// arrival animation for whoever asks. The floor makes one and owns it; while it exists it is
// MonsterSpawner::instance. It takes its turn at the end of every round.
class MonsterSpawner : public GameObject
{
public:
    static MonsterSpawner* instance;
    static constexpr int MIN_COUNTDOWN = 300; // rounds
    static constexpr int MAX_COUNTDOWN = 450;
    // Spawn areas keep this far from every border of the floor.
    static constexpr int BORDER = 3;
    static constexpr float DROP_MS = 600.0f;
    static constexpr float FADE_MS = 550.0f;
    static constexpr const char* SPAWN_SOUND = "in_game_monster_spawned";

    // How a placed monster arrives.
    enum ArrivalMode
    {
        Arrival_Drop = 0, // falls in from a screen's height above its place
        Arrival_Fade = 1,
    };

    // A monster whose arrival animation still runs, with the release of the turn lock it holds.
    struct Pending
    {
        cb::Callback0<void> release;
        LiveObject* creature = nullptr;
    };

    MonsterSpawner();
    ~MonsterSpawner() override;

    // Rounds until the next wave: uniform in [MIN_COUNTDOWN, MAX_COUNTDOWN].
    static int roll_countdown();
    // Starts over on a new floor: a fresh countdown, and no monster arriving.
    void restart(int rounds);

    // A released monster that was still arriving gives its turn lock back.
    void unlink(Orvane::Reference* other) override;
    // One round: counts down, and brings a wave of up to 4 monsters anywhere on the floor when it runs out.
    void take_turn() override;

    // Up to `count` monsters of the theme within `radius` tiles of `centre`; attempts that find no free tile are
    // lost. Level -1 is the current dungeon's monster level. Returns how many were placed.
    int spawn_monsters(int mode, const std::string& theme_name, int count, const Orvane::Vector2<int>& centre,
                       int radius, bool silent, int level);
    // Puts a built creature on the floor at `tile` (or the nearest tile it can stand on) and animates its arrival;
    // it joins the turn loop once the animation is over. While it arrives in view the turn cannot pass.
    void place_monster(int mode, LiveObject* creature, const Orvane::Vector2<int>& tile);
    void on_monster_arrived(Orvane::Object2d* creature);

    // An index drawn by weight among the entries of positive chance; -1 when no entry has one.
    static int pick_monster(const std::vector<FloorMonster>& monsters);

    std::int32_t countdown = 0;
    std::vector<Pending> pending;

private:
    void drop_pending(LiveObject* creature);
};
} // namespace Murkhollow
