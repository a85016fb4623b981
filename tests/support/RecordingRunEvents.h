#pragma once
#include "engine/core/Color.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{
// What the rules and the world told the player and the run, kept in order, so that a test of the model checks it
// with no screen, log, alerts or profile behind it. Lines and alerts are kept as said: the adventure log's full stop
// and the alerts' colours are the interface's, tested with it. Registered while it lives; the implementation that
// was registered before comes back when it goes.
// Flights are counted and, unless keep_flights is set, none flies: the rules then complete the attack at once, as
// with no run on screen. With keep_flights a flight is in the air until fly() has spent its duration, as on screen,
// and its completion runs then.
class RecordingRunEvents final : public Murkhollow::RunEvents
{
public:
    struct FloatingText
    {
        Murkhollow::IndicationKind kind;
        Murkhollow::GameObject* over;
        std::string text;
        float duration_ms;
    };
    struct LogLine
    {
        std::string text;
        Orvane::Color color;
    };
    struct Alert
    {
        std::string text;
        int kind;
    };
    struct Flight
    {
        float duration_ms;
        float flown_ms;
        cb::Callback0<void> completion;
        bool has_completion;
    };

    RecordingRunEvents() : previous(&Murkhollow::RunEvents::get())
    {
        Murkhollow::RunEvents::register_implementation(this);
    }
    ~RecordingRunEvents() override { Murkhollow::RunEvents::register_implementation(previous); }
    RecordingRunEvents(const RecordingRunEvents&) = delete;
    RecordingRunEvents& operator=(const RecordingRunEvents&) = delete;

    // The texts of the log lines, in order.
    std::vector<std::string> log_texts() const
    {
        std::vector<std::string> texts;
        for (const LogLine& line : log_lines)
            texts.push_back(line.text);
        return texts;
    }
    // The texts floating over any object, in order.
    std::vector<std::string> floating_texts_shown() const
    {
        std::vector<std::string> texts;
        for (const FloatingText& text : floating_texts)
            texts.push_back(text.text);
        return texts;
    }
    // The last alert's text; empty when none was shown.
    std::string alert_text() const { return alerts.empty() ? std::string() : alerts.back().text; }
    int count_of_statistic(int counter) const
    {
        int count = 0;
        for (int counted : statistics)
            count += counted == counter ? 1 : 0;
        return count;
    }
    // The steps counted towards an achievement.
    std::int32_t achievement_progress(std::int32_t id) const
    {
        std::int32_t total = 0;
        for (const auto& [achievement, step] : achievement_steps)
            total += achievement == id ? step : 0;
        return total;
    }
    // Flies the kept flights on by elapsed_ms and lands those whose time is up, in the order they were thrown.
    void fly(float elapsed_ms)
    {
        std::vector<Flight> landed;
        for (size_t i = 0; i < flights_in_air.size();)
        {
            flights_in_air[i].flown_ms += elapsed_ms;
            if (flights_in_air[i].flown_ms < flights_in_air[i].duration_ms)
            {
                ++i;
                continue;
            }
            landed.push_back(flights_in_air[i]);
            flights_in_air.erase(flights_in_air.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // A completion may throw again: the new flight starts after this round.
        for (Flight& flight : landed)
            if (flight.has_completion)
                flight.completion();
    }
    void clear()
    {
        floating_texts.clear();
        notices.clear();
        log_lines.clear();
        alerts.clear();
        statistics.clear();
        achievement_steps.clear();
        kills.clear();
        lifetime_statistics.clear();
        effects_added.clear();
        effects_removed.clear();
        quests_added.clear();
        quests_removed.clear();
        gold_collected = 0;
        rounds_ended = 0;
        map_changes = 0;
        flights = 0;
        hero_deaths = 0;
    }

    void show_floating_text(Murkhollow::IndicationKind kind, Murkhollow::GameObject* over, const std::string& text,
                            float duration_ms) override
    {
        if (over != nullptr)
            floating_texts.push_back(FloatingText{kind, over, text, duration_ms});
    }
    void show_notice(int notice) override { notices.push_back(notice); }
    bool keeps_log() const override { return keeping_log; }
    void add_log_line(const std::string& text, const Orvane::Color& color) override
    {
        if (keeping_log)
            log_lines.push_back(LogLine{text, color});
    }
    void show_alert(const std::string& text, int kind) override { alerts.push_back(Alert{text, kind}); }
    void count_statistic(int counter) override { statistics.push_back(counter); }
    void count_achievement(std::int32_t id, std::int32_t step) override { achievement_steps.emplace_back(id, step); }
    void count_kill(const std::string& creature_name) override { kills.push_back(creature_name); }
    void count_lifetime_statistic(const std::string& key) override { lifetime_statistics.push_back(key); }
    void reveal_around(const Orvane::Vector2<int>&) override {}
    void walker_step_finished(Murkhollow::LiveObject*, bool) override {}
    bool throw_projectile(const Orvane::Vector2<float>&, const Orvane::Vector2<float>&, const std::string&,
                          const std::string&, float duration_ms, const cb::Callback0<void>* completion, float) override
    {
        ++flights;
        if (!keep_flights)
            return false;
        flights_in_air.push_back(Flight{duration_ms, 0.0f,
                                        completion != nullptr ? *completion : cb::Callback0<void>(),
                                        completion != nullptr});
        return true;
    }
    bool walk_hero_to(int, int) override { return false; }
    void update_interaction_hint(const Orvane::Vector2<int>&) override {}
    void collect_gold(int amount) override { gold_collected += amount; }
    void open_store(Murkhollow::ShopKeeper*) override {}
    void store_keeper_leaving(const Murkhollow::ShopKeeper*) override {}
    void store_restocked(Murkhollow::ShopKeeper*) override {}
    bool store_keeper_says(Murkhollow::ShopKeeper*, const std::string&) override { return false; }
    void hero_effect_added(const std::string& name) override { effects_added.push_back(name); }
    void hero_effect_removed(Murkhollow::StatusEffect* effect) override { effects_removed.push_back(effect); }
    void round_ended() override { ++rounds_ended; }
    void map_changed() override { ++map_changes; }
    void quest_added(Murkhollow::Quest* quest) override { quests_added.push_back(quest); }
    void quest_removed(Murkhollow::Quest* quest) override { quests_removed.push_back(quest); }
    void hero_died() override { ++hero_deaths; }

    // Whether log lines are kept (the game keeps them while its adventure log exists).
    bool keeping_log = true;
    bool keep_flights = false;

    std::vector<FloatingText> floating_texts;
    std::vector<int> notices;
    std::vector<LogLine> log_lines;
    std::vector<Alert> alerts;
    std::vector<int> statistics;
    std::vector<std::pair<std::int32_t, std::int32_t>> achievement_steps;
    std::vector<std::string> kills;
    std::vector<std::string> lifetime_statistics;
    std::vector<std::string> effects_added;
    std::vector<Murkhollow::StatusEffect*> effects_removed;
    std::vector<Murkhollow::Quest*> quests_added;
    std::vector<Murkhollow::Quest*> quests_removed;
    int gold_collected = 0;
    int rounds_ended = 0;
    int map_changes = 0;
    int flights = 0;
    int hero_deaths = 0;
    std::vector<Flight> flights_in_air;

private:
    Murkhollow::RunEvents* previous;
};
} // namespace TestSupport
