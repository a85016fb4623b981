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
    void count_kill(const std::string&) override {}
    void count_lifetime_statistic(const std::string&) override {}
    void count_achievement(std::int32_t, std::int32_t) override {}};

DroppedRunEvents dropped;
RunEvents* registered = nullptr;
} // namespace

RunEvents& RunEvents::get()
{
    return registered != nullptr ? *registered : dropped;
}

void RunEvents::register_implementation(RunEvents* events)
{
    registered = events;
}
} // namespace Murkhollow
