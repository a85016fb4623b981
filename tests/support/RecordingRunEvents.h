#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "game/rules/RunEvents.h"

#include <map>
#include <string>
#include <vector>

namespace TestSupport
{
// What the rules and the world tell the player and the run, written down instead of shown, so that a model test
// checks what was said without a screen, a window or a profile behind it. While it lives it is the registered
// RunEvents; whatever was registered before comes back when it goes. One at a time.
// Nothing is on screen: no projectile flies, the hero walks nowhere and no store answers.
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
        int kind; // an AlertKind
    };

    RecordingRunEvents() : previous(&RunEvents::get()) { register_implementation(this); }
    ~RecordingRunEvents() override { register_implementation(previous); }
    RecordingRunEvents(const RecordingRunEvents&) = delete;
    RecordingRunEvents& operator=(const RecordingRunEvents&) = delete;

    // The texts alone, in the order they were shown.
    std::vector<std::string> text_strings() const
    {
        std::vector<std::string> out;
        for (const FloatingText& shown : texts)
            out.push_back(shown.text);
        return out;
    }
    // The text of the last alert; "" while none was shown.
    std::string last_alert() const { return alerts.empty() ? std::string() : alerts.back().text; }
    // How often the run's counter was counted, a lifetime statistic was counted, and the steps an achievement took.
    int statistic(int counter) const { return count_of(statistics, counter); }
    int lifetime_statistic(const std::string& key) const { return count_of(lifetime_statistics, key); }
    int achievement(std::int32_t id) const { return count_of(achievements, id); }

    // Whether lines for the adventure log are wanted: rules compose them (and draw their random sentences) only then.
    bool keep_log = true;

    std::vector<FloatingText> texts;
    std::vector<int> notices;
    std::vector<LogLine> log_lines;
    std::vector<Alert> alerts;
    std::map<int, int> statistics;
    std::map<std::int32_t, int> achievements;
    std::map<std::string, int> lifetime_statistics;
    std::vector<std::string> kills;
    std::vector<Orvane::Vector2<int>> revealed;
    std::vector<int> gold_collected;
    std::vector<std::string> hero_effects_added;
    std::vector<Murkhollow::Quest*> quests_added;
    std::vector<Murkhollow::Quest*> quests_removed;
    int rounds_ended = 0;
    int map_changes = 0;
    int hero_deaths = 0;

    void show_floating_text(Murkhollow::IndicationKind kind, Murkhollow::GameObject* over, const std::string& text,
                            float duration_ms) override
    {
        texts.push_back(FloatingText{kind, over, text, duration_ms});
    }
    void show_notice(int notice) override { notices.push_back(notice); }
    bool keeps_log() const override { return keep_log; }
    void add_log_line(const std::string& text, const Orvane::Color& color) override
    {
        log_lines.push_back(LogLine{text, color});
    }
    void show_alert(const std::string& text, int kind) override { alerts.push_back(Alert{text, kind}); }
    void count_statistic(int counter) override { ++statistics[counter]; }
    void count_achievement(std::int32_t id, std::int32_t step) override { achievements[id] += step; }
    void count_kill(const std::string& creature_name) override { kills.push_back(creature_name); }
    void count_lifetime_statistic(const std::string& key) override { ++lifetime_statistics[key]; }
    void reveal_around(const Orvane::Vector2<int>& tile) override { revealed.push_back(tile); }
    void walker_step_finished(Murkhollow::LiveObject*, bool) override {}
    bool throw_projectile(const Orvane::Vector2<float>&, const Orvane::Vector2<float>&, const std::string&,
                          const std::string&, float, const cb::Callback0<void>*, float) override
    {
        return false;
    }
    bool walk_hero_to(int, int) override { return false; }
    void update_interaction_hint(const Orvane::Vector2<int>&) override {}
    void collect_gold(int amount) override { gold_collected.push_back(amount); }
    void open_store(Murkhollow::ShopKeeper*) override {}
    void store_keeper_leaving(const Murkhollow::ShopKeeper*) override {}
    void store_restocked(Murkhollow::ShopKeeper*) override {}
    bool store_keeper_says(Murkhollow::ShopKeeper*, const std::string&) override { return false; }
    void hero_effect_added(const std::string& name) override { hero_effects_added.push_back(name); }
    void hero_effect_removed(Murkhollow::StatusEffect*) override {}
    void round_ended() override { ++rounds_ended; }
    void map_changed() override { ++map_changes; }
    void quest_added(Murkhollow::Quest* quest) override { quests_added.push_back(quest); }
    void quest_removed(Murkhollow::Quest* quest) override { quests_removed.push_back(quest); }
    void hero_died() override { ++hero_deaths; }

private:
    template <typename Key>
    static int count_of(const std::map<Key, int>& counts, const Key& key)
    {
        const auto found = counts.find(key);
        return found == counts.end() ? 0 : found->second;
    }

    RunEvents* previous;
};
} // namespace TestSupport
