#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>

namespace Orvane
{
class Color;
}

namespace Murkhollow
{
class GameObject;
class LiveObject;
class Quest;
class ShopKeeper;
class StatusEffect;
enum IndicationKind : std::int32_t;

// How an alert is coloured.
enum AlertKind
{
    Alert_Info = 0,
    Alert_Notice = 1,
    Alert_Good = 2,
    Alert_Bad = 3,
};

// What the run's rules and world tell the player and the player's records: texts floating over an object, the
// screen's notices, lines of the adventure log, alerts, the run's statistics and the achievements' counters. They
// are all drawn or kept by the interface above the model; the model only says what happened, through this one
// door, so that rules can run and be tested with no screen, window or profile behind them.
// One implementation is registered at a time (the interface's, from the game screen and the start-up); while none
// is, everything said is dropped.
class RunEvents
{
public:
    // The notices of show_notice.
    static constexpr int NOTICE_INVENTORY_FULL = 0;
    static constexpr int NOTICE_TRAP_TRIGGERED = 1;
    static constexpr int NOTICE_NO_ROOM_TO_DROP = 2;

    virtual ~RunEvents() = default;

    // The registered implementation, or one that drops everything while none is.
    static RunEvents& get();
    // Not owned; nullptr drops everything again.
    static void register_implementation(RunEvents* events);

    // A short text rising over the object for duration_ms; nothing for a null object.
    virtual void show_floating_text(IndicationKind kind, GameObject* over, const std::string& text,
                                    float duration_ms) = 0;
    virtual void show_notice(int notice) = 0;
    // Whether log lines are kept now: callers skip composing lines (and drawing their random sentences) otherwise.
    virtual bool keeps_log() const = 0;
    virtual void add_log_line(const std::string& text, const Orvane::Color& color) = 0;
    // The text as shown (callers translate it); kind is an AlertKind.
    virtual void show_alert(const std::string& text, int kind) = 0;
    // Adds 1 to a GameCounter of the run.
    virtual void count_statistic(int counter) = 0;
    // Counts step towards an AchievementId.
    virtual void count_achievement(std::int32_t id, std::int32_t step) = 0;

    // Adds 1 to the run's count of killed creatures of that name.
    virtual void count_kill(const std::string& creature_name) = 0;
    // Adds 1 to a statistic of the player's whole play, named by its key (GameStatistics::key_of).
    virtual void count_lifetime_statistic(const std::string& key) = 0;
    // ---- What the rules ask of the run on screen, and tell the windows that show it.
    // Explores the tiles around `tile` and recomputes the field of view there (the hero landed there).
    virtual void reveal_around(const Orvane::Vector2<int>& tile) = 0;
    // A step of `walker` ended; arrived: the step was walked to its end.
    virtual void walker_step_finished(LiveObject* walker, bool arrived) = 0;
    // Flies `image` of `sheet` from `from` to `to` in duration_ms at about `depth`; the completion (may be null)
    // is copied and runs on landing. False, and nothing flies, while no run is on screen.
    virtual bool throw_projectile(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                                  const std::string& sheet, const std::string& image, float duration_ms,
                                  const cb::Callback0<void>* completion, float depth) = 0;
    // One more step of the hero's automatic walk toward tile (x, y); false when none was taken.
    virtual bool walk_hero_to(int x, int y) = 0;
    // The hero stands at `tile` after a round: the hint over what it could use from there follows.
    virtual void update_interaction_hint(const Orvane::Vector2<int>& tile) = 0;
    // Gold the player is given outside the floor's coins (a reward).
    virtual void collect_gold(int amount) = 0;
    // The store of `keeper` opens.
    virtual void open_store(ShopKeeper* keeper) = 0;
    // `keeper` goes away: a store showing it forgets it without its closing line, and closes.
    virtual void store_keeper_leaving(const ShopKeeper* keeper) = 0;
    // `keeper` has new goods: a store showing it shows them.
    virtual void store_restocked(ShopKeeper* keeper) = 0;
    // A store showing `keeper` says `line` for it; false when none shows it.
    virtual bool store_keeper_says(ShopKeeper* keeper, const std::string& line) = 0;
    // The hero came under the effect named `name`, or is no longer under `effect`.
    virtual void hero_effect_added(const std::string& name) = 0;
    virtual void hero_effect_removed(StatusEffect* effect) = 0;
    // A round of turns ended: effect durations and ability cooldowns shown count down.
    virtual void round_ended() = 0;
    // What is explored or seen of the floor changed, or its stairs' travellers moved: the map is drawn again.
    virtual void map_changed() = 0;
    // A quest was given, or completed or dropped (before it is released).
    virtual void quest_added(Quest* quest) = 0;
    virtual void quest_removed(Quest* quest) = 0;
    // The hero has died (its death throes are still to play).
    virtual void hero_died() = 0;
};
} // namespace Murkhollow
