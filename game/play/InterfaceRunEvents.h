#pragma once
#include "game/rules/RunEvents.h"

namespace Murkhollow
{
// The interface's side of RunEvents: each event goes to whichever of the game screen, the adventure log, the
// alerts, the profile and the achievements exists at that moment, and is dropped where its receiver does not.
// One object for the program's life; install() registers it, and the game screen's run as Run::current(), and
// may be called again.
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
    void count_kill(const std::string& creature_name) override;
    void count_lifetime_statistic(const std::string& key) override;
    void count_achievement(std::int32_t id, std::int32_t step) override;};
} // namespace Murkhollow
