#pragma once
#include "engine/core/Vector2.h"
#include "game/rules/LiveObject.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class Item;

// A creature that fights the hero. So far only what the floor, the dungeon's placement and the death rules need of
// it: the boss and ghost marks, the extra loot and its experience worth; its AI joins later.
class Enemy : public LiveObject
{
public:
    Enemy();
    // Items it stole go with it.
    ~Enemy() override;

    // The experience its death is worth: more on deeper floors, seven times more for a boss (not for a pet).
    int experience_value() const;

    // The hunt's memory and its forced target, as far as pets build on them.
    // Forgets the forced target when that creature goes.
    void unlink(Orvane::Reference* other) override;
    // The turn handler's turn is the creature's act.
    void take_turn() override;
    // Counts the wait down by frame time, then the creature's own update.
    void update(float& elapsed_ms) override;
    // A step ends the creature's turn and gives back the wait lock its walk took.
    void on_move_finished(bool arrived) override;
    // Remembers where the attacker stood and, unless one is set already, makes it the forced target; the two
    // listen to each other, so either one's release clears the link.
    void on_attacked(LiveObject* attacker) override;
    // The forced target when one is set, else the run's hero (null without one).
    virtual GameObject* get_target();
    // A sleeper loses "sleeping" and its icon and shows the "alerted" icon; anyone awake is left alone.
    void wake_up();
    bool is_asleep() const;

    static constexpr float START_WAIT_MS = 700.0f;
    static constexpr int ALERTED_ICON_MS = 2800;

    bool is_boss = false;
    bool is_ghost = false; // a dead hero's ghost
    // Item names it drops besides its normal loot.
    std::vector<std::string> custom_loot;
    // Items taken from the hero's inventory; owned.
    std::vector<Item*> stolen_items;
    // Turns left before it does away with what it stole.
    int steal_counter = 0;
    float wait_ms = START_WAIT_MS; // counted down by frame time before it may act
    Orvane::Vector2<int> last_seen_tile = Orvane::Vector2<int>(-1, -1);
    int memory_turns = 3;
    int memory_left = 0;
    LiveObject* forced_target = nullptr;
    bool periodic_talk = true;
};
} // namespace Murkhollow
