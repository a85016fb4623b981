#pragma once
#include <cstdint>
#include <string>

namespace Orvane
{
class Color;
}

namespace Murkhollow
{
class GameObject;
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
    // Adds 1 to the run's count of killed creatures of that name.
    virtual void count_kill(const std::string& creature_name) = 0;
    // Adds 1 to a statistic of the player's whole play, named by its key (GameStatistics::key_of).
    virtual void count_lifetime_statistic(const std::string& key) = 0;
    // Counts step towards an AchievementId.
    virtual void count_achievement(std::int32_t id, std::int32_t step) = 0;
};
} // namespace Murkhollow
