#pragma once
#include "engine/core/Vector2.h"
#include "game/rules/LiveObject.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class DungeonProp;
class Item;
class LifeBar;
class StatusEffect;

// A creature that fights the hero. It may start asleep, hunts its target (the hero, unless something attacked it),
// keeps chasing the tile it last saw the target on for a few turns, attacks with its weapon or its abilities,
// walks a tile a turn toward the target, talks now and then, wears away what it stole and shows a small life bar.
// The turn handler asks turn_state and then lets it take_turn; combat itself runs in the combat handler.
class Enemy : public LiveObject
{
public:
    static constexpr float START_WAIT_MS = 700.0f;
    static constexpr float SLEEP_CHANCE = 0.05f;
    static constexpr int MEMORY_TURNS = 3;
    static constexpr float BAR_REFRESH_MS = 60.0f;
    static constexpr float BAR_FILL_DEPTH_OFFSET = 0.0000001f;
    static constexpr float TALK_MIN_MS = 56400.0f;
    static constexpr float TALK_MAX_MS = 78000.0f;
    static constexpr int ALERTED_ICON_MS = 2800;
    static constexpr float WAKE_TALK_CHANCE = 0.15f;
    static constexpr float ATTACKED_TALK_CHANCE = 0.45f;
    static constexpr float ABILITY_PREFERENCE = 0.7f;
    static constexpr float ABILITY_RANGE = 4.0f; // tiles, exclusive
    static constexpr float RANGED_REACH = 3.0f;  // tiles, inclusive
    static constexpr float INDICATION_MS = 1000.0f;

    // Turn states answered by attack_readiness.
    static constexpr int READY_NONE = 0;
    static constexpr int READY_ADJACENT = 2;
    static constexpr int READY_RANGED = 3;
    static constexpr int READY_ABILITY = 4;

    Enemy();
    explicit Enemy(const std::string& entity_name);
    // Items it stole and the equipment records go with it.
    ~Enemy() override;

    // The experience its death is worth: more on deeper floors, seven times more for a boss (not for a pet).
    int experience_value() const;

    // Forgets the forced target when that is what goes.
    void unlink(Orvane::Reference* other) override;
    void draw() override;
    void act() override;
    void on_move_finished(bool arrived) override;
    void on_attacked(LiveObject* attacker) override;
    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;
    int turn_state() override;
    void take_turn() override;
    void update(float& elapsed_ms) override;
    int on_status_effect_added(StatusEffect* effect) override;

    // The forced target when there is one, else the hero of the run (null outside a run). Pets choose their own.
    virtual GameObject* get_target() const;
    // Ends a sleep: the effect and its icon go, the "alerted" icon shows and it may speak.
    void wake_up();
    // 0 out of reach; 2 adjacent; 3 a ranged weapon in reach; 4 an ability it means to use.
    int attack_readiness(GameObject* target);
    bool is_asleep() const;

    // What the floor drops when it dies: the stolen items (the floor takes them and empties the list), the extra
    // item names and a copy of the equipment records (owned by the caller).
    std::vector<Item*>& get_loot_items() { return stolen_items; }
    const std::vector<std::string>& get_loot_names() const { return custom_loot; }
    std::vector<DungeonProp*> get_loot_equipment() const;

    LifeBar* get_life_bar() const { return life_bar; }
    LiveObject* get_forced_target() const { return forced_target; }

    float wait_ms = START_WAIT_MS;
    Orvane::Vector2<int> last_seen_tile = Orvane::Vector2<int>(-1, -1);
    int memory_turns = MEMORY_TURNS;
    int memory_left = 0;
    float bar_refresh_ms = BAR_REFRESH_MS;
    bool is_boss = false;
    bool is_ghost = false; // a dead hero's ghost
    // Item names it drops besides its normal loot.
    std::vector<std::string> custom_loot;
    // Equipment it drops, as item records; owned.
    std::vector<DungeonProp*> custom_loot_equipment;
    bool periodic_talk = true;
    float talk_ms = 0.0f;
    bool intro_said = false;
    bool has_introduction = false;
    std::string talk_key = "ENEMY_TALK";
    bool prefers_abilities = false;
    // Items taken from the hero's inventory; owned.
    std::vector<Item*> stolen_items;
    // Acts left before it does away with the next stolen item.
    int destroy_countdown = 0;

private:
    void set_forced_target(LiveObject* attacker);
    void drop_forced_target();
    void destroy_stolen_item();
    // Starts one of the abilities it can use on the target from here; false when none started.
    bool try_ability(GameObject* target, bool adjacent, bool in_reach);
    bool choose_destination(const Orvane::Vector2<int>& target_tile, Orvane::Vector2<int>& out);
    bool has_ranged_weapon() const;
    bool own_tile_in_view() const;
    void refresh_life_bar();
    void say_random(const std::string& id);
    void restart_talk_timer();
    void clear_loot_equipment();

    LiveObject* forced_target = nullptr; // linked both ways while set
    LifeBar* life_bar = nullptr; // owned
};
} // namespace Murkhollow
