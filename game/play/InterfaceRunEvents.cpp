#include "game/play/InterfaceRunEvents.h"

#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
void InterfaceRunEvents::install()
{
    static InterfaceRunEvents events;
    RunEvents::register_implementation(&events);
    // The run the model sees is the game screen's, whichever screen object is that now.
    Run::set_locator([]() -> Run* { return GameScreen::instance != nullptr ? &GameScreen::instance->run : nullptr; });
}

void InterfaceRunEvents::show_floating_text(IndicationKind kind, GameObject* over, const std::string& text,
                                            float duration_ms)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->show_floating_text(kind, over, text, duration_ms);
}

void InterfaceRunEvents::show_notice(int notice)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->show_notice(notice);
}

bool InterfaceRunEvents::keeps_log() const
{
    return AdventureLog::instance != nullptr;
}

void InterfaceRunEvents::add_log_line(const std::string& text, const Orvane::Color& color)
{
    if (AdventureLog::instance != nullptr)
        AdventureLog::instance->add_message(text, color);
}

void InterfaceRunEvents::show_alert(const std::string& text, int kind)
{
    if (Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->show_alert(text, kind);
}

void InterfaceRunEvents::count_statistic(int counter)
{
    Profile::count_in_run(counter);
}

void InterfaceRunEvents::count_kill(const std::string& creature_name)
{
    Profile::count_kill_in_run(creature_name);
}

void InterfaceRunEvents::count_lifetime_statistic(const std::string& key)
{
    LeaderboardsAPI::count_statistic(key);
}

void InterfaceRunEvents::count_achievement(std::int32_t id, std::int32_t step)
{
    if (Achievements::instance != nullptr)
        Achievements::instance->add_progress(id, step);
}
} // namespace Murkhollow
