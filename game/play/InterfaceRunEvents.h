#pragma once
#include "game/rules/RunEvents.h"

namespace Murkhollow
{
// The interface's side of RunEvents: each event goes to whichever of the game screen, its windows and HUD, the
// adventure log, the alerts, the profile and the achievements exists at that moment, and is dropped where its
// receiver does not. One object for the program's life; install() registers it, the game screen's run as
// Run::current(), the interface's listener of a change of language, the floor's tile marker, the pool creatures
// take their speech balloons from and the maker of their life bars, and may be called again.
class InterfaceRunEvents final : public RunEvents
{
public:
    static void install();

    void show_floating_text(IndicationKind kind, GameObject* over, const std::string& text,
                            float duration_ms) override;
    void show_notice(int notice) override;
    bool keeps_log() const override;
    void add_log_line(const std::string& text, const Orvane::Color& color) override;
    void show_alert(const std::string& text, int kind) override;
    void count_statistic(int counter) override;
    void count_achievement(std::int32_t id, std::int32_t step) override;

    void count_kill(const std::string& creature_name) override;
    void count_lifetime_statistic(const std::string& key) override;
    void reveal_around(const Orvane::Vector2<int>& tile) override;
    void walker_step_finished(LiveObject* walker, bool arrived) override;
    bool throw_projectile(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                          const std::string& sheet, const std::string& image, float duration_ms,
                          const cb::Callback0<void>* completion, float depth) override;
    bool walk_hero_to(int x, int y) override;
    void update_interaction_hint(const Orvane::Vector2<int>& tile) override;
    void collect_gold(int amount) override;
    void open_store(ShopKeeper* keeper) override;
    void store_keeper_leaving(const ShopKeeper* keeper) override;
    void store_restocked(ShopKeeper* keeper) override;
    bool store_keeper_says(ShopKeeper* keeper, const std::string& line) override;
    void hero_effect_added(const std::string& name) override;
    void hero_effect_removed(StatusEffect* effect) override;
    void round_ended() override;
    void map_changed() override;
    void quest_added(Quest* quest) override;
    void quest_removed(Quest* quest) override;
    void hero_died() override;
};
} // namespace Murkhollow
