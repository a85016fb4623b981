/*
 * Routes what the rules report to one registered receiver, or to a built-in one that ignores it,
 * so callers need no null test. The receiver is looked up anew on every get(), so a change of
 * registration takes effect at the next lookup.
 */
#include "game/rules/RunEvents.h"

namespace Murkhollow
{
namespace
{
class DroppedRunEvents final : public RunEvents
{
public:
    void show_floating_text(IndicationKind, GameObject*, const std::string&, float) override {}
    void show_notice(int) override {}
    bool keeps_log() const override { return false; }
    void add_log_line(const std::string&, const Orvane::Color&) override {}
    void show_alert(const std::string&, int) override {}
    void count_statistic(int) override {}
    void count_achievement(std::int32_t, std::int32_t) override {}

    void count_kill(const std::string&) override {}
    void count_lifetime_statistic(const std::string&) override {}
    void reveal_around(const Orvane::Vector2<int>&) override {}
    void walker_step_finished(LiveObject*, bool) override {}
    bool throw_projectile(const Orvane::Vector2<float>&, const Orvane::Vector2<float>&, const std::string&,
                          const std::string&, float, const cb::Callback0<void>*, float) override
    {
        // Nothing flies and the completion is not run, so a caller waiting for the landing must
        // act on this false itself.
        return false;
    }
    bool walk_hero_to(int, int) override { return false; }
    void update_interaction_hint(const Orvane::Vector2<int>&) override {}
    void collect_gold(int) override {}
    void open_store(ShopKeeper*) override {}
    void store_keeper_leaving(const ShopKeeper*) override {}
    void store_restocked(ShopKeeper*) override {}
    // False sends ShopKeeper::interact to its own say() instead.
    bool store_keeper_says(ShopKeeper*, const std::string&) override { return false; }
    void hero_effect_added(const std::string&) override {}
    void hero_effect_removed(StatusEffect*) override {}
    void round_ended() override {}
    void map_changed() override {}
    void quest_added(Quest*) override {}
    void quest_removed(Quest*) override {}
    void hero_died() override {}
};

DroppedRunEvents dropped;
RunEvents* registered = nullptr;
} // namespace

RunEvents& RunEvents::get()
{
    return registered != nullptr ? *registered : dropped;
}

void RunEvents::register_implementation(RunEvents* events)
{
    // Only the pointer is kept: it must be replaced or set to nullptr before its object is
    // destroyed, or get() would hand out a dead one.
    registered = events;
}
} // namespace Murkhollow
