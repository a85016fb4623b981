/*
 * Carries what happens in a run from the model to the windows, the HUD, the store and the profile.
 * install() has to run first: it registers the forwarding object and hands out small functions
 * that look up their target when called, so a screen or window replaced later is found without
 * installing again. The handlers typically test a static instance pointer and pass the event
 * straight on, queuing nothing. Those that return bool also tell the caller whether the event was
 * taken, and the store handlers compare keepers so that one shop's events do not disturb another's
 * page.
 */
#include "game/play/InterfaceRunEvents.h"

#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/gui/AccessingStorageIcon.h"
#include "game/gui/AchievementPopUp.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/DialogBalloon.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/HealthStatus_Bar.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/screens/LoadGameDialog.h"
#include "game/world/Floor.h"

namespace Murkhollow
{
namespace
{
// The dialogs keep texts of the old fonts and are made anew when next asked for; the overlays drawn over every
// screen are made again with the new interface font.
class InterfaceLanguageListener final : public Localization::Listener
{
public:
    bool run_on_screen() const override { return GameScreen::instance != nullptr; }

    void fonts_released() override
    {
        GameDialogBox::release_instance();
        LoadGameDialog::release_load_instance();
    }

    void fonts_changed() override
    {
        AchievementPopUp::rebuild();
        AccessingStorageIcon::rebuild();
    }
};
} // namespace

void InterfaceRunEvents::install()
{
    // Function statics are built on the first call and live until the program ends, so the
    // addresses handed out stay valid and a second install() hands out the same ones.
    static InterfaceRunEvents events;
    RunEvents::register_implementation(&events);
    static InterfaceLanguageListener language_listener;
    Localization::set_listener(&language_listener);
    // The pointer is read at each call, so the result is null while there is no selector and
    // follows a new one.
    Floor::set_tile_marker_locator([]() -> Orvane::Sprite* { return TileSelector::instance; });
    LifeBar::set_maker([](const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                          const std::string& background_image, const std::string& foreground_image) -> LifeBar* {
        // No pointer to the bar is kept here; it passes to the caller with the return.
        auto* bar = new HealthStatus_Bar(bar_size, sheet_name, background_image, foreground_image);
        // Its creature updates it.
        bar->set_enabled(false);
        return bar;
    });
    // Gives null while there is no dialog system, so whoever asks for a balloon has to be ready to
    // get none.
    SpeechBalloon::set_source([]() -> SpeechBalloon* {
        return DialogSystem::instance != nullptr ? DialogSystem::instance->get_balloon() : nullptr;
    });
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
    // Tests the same pointer as add_log_line(), so false means that a line passed now would be
    // dropped. A caller can ask first and spare itself building the text.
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

void InterfaceRunEvents::count_achievement(std::int32_t id, std::int32_t step)
{
    if (Achievements::instance != nullptr)
        Achievements::instance->add_progress(id, step);
}

void InterfaceRunEvents::count_kill(const std::string& creature_name)
{
    // The statistics are a separate pointer that may be null in an existing profile, so both are
    // tested, the profile first.
    if (Profile::instance != nullptr && Profile::instance->statistics != nullptr)
        Profile::instance->statistics->increment_named(creature_name);
}

void InterfaceRunEvents::count_lifetime_statistic(const std::string& key)
{
    // No test is needed here: count_statistic() looks for the store itself and does nothing
    // without one.
    LeaderboardsAPI::count_statistic(key);
}

void InterfaceRunEvents::reveal_around(const Orvane::Vector2<int>& tile)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->reveal_around(tile);
}

void InterfaceRunEvents::walker_step_finished(LiveObject* walker, bool arrived)
{
    // Nothing here checks that the walker is the hero; the pointer goes along for the game screen
    // to judge.
    if (GameScreen::instance != nullptr)
        GameScreen::instance->on_hero_step_finished(walker, arrived);
}

bool InterfaceRunEvents::throw_projectile(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                                          const std::string& sheet, const std::string& image, float duration_ms,
                                          const cb::Callback0<void>* completion, float depth)
{
    // False means that completion was not passed on either, so a caller waiting for that callback
    // must carry on by itself. True says only that the game screen was handed the throw.
    if (GameScreen::instance == nullptr)
        return false;
    GameScreen::instance->throw_projectile(from, to, sheet, image, duration_ms, completion, depth);
    return true;
}

bool InterfaceRunEvents::walk_hero_to(int x, int y)
{
    // False has two causes the caller cannot tell apart: there is no game screen, or the screen
    // refused the walk.
    return GameScreen::instance != nullptr && GameScreen::instance->walk_hero_to(x, y);
}

void InterfaceRunEvents::update_interaction_hint(const Orvane::Vector2<int>& tile)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->update_interaction_hint(tile);
}

void InterfaceRunEvents::collect_gold(int amount)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->collect_gold(amount);
}

void InterfaceRunEvents::open_store(ShopKeeper* keeper)
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->open_store(keeper);
}

void InterfaceRunEvents::store_keeper_leaving(const ShopKeeper* keeper)
{
    // The store lets go before the keeper's goods go, and says nothing for a keeper that is gone.
    if (StoreMenu::instance != nullptr)
        StoreMenu::instance->forget_keeper(keeper);
    // Closes the store only if it belongs to the keeper who leaves: with keeper A's store open, B
    // leaving fails this test and the store stays open.
    if (GameScreen::instance != nullptr && GameScreen::instance->get_store_keeper() == keeper)
        GameScreen::instance->close_store();
}

void InterfaceRunEvents::store_restocked(ShopKeeper* keeper)
{
    // Without the comparison, a restock by keeper B would put B's goods on the page that shows
    // keeper A.
    if (StoreMenu::instance != nullptr && StoreMenu::instance->keeper == keeper)
        StoreMenu::instance->fill(keeper);
}

bool InterfaceRunEvents::store_keeper_says(ShopKeeper* keeper, const std::string& line)
{
    // The game pad's store page says it in its keeper figure's balloon.
    StoreMenu* store = StoreMenu::instance;
    // False tells the caller that the line was not shown, because there is no store page or it
    // belongs to another keeper.
    if (store == nullptr || store->keeper != keeper)
        return false;
    store->show_keeper_line(line);
    return true;
}

void InterfaceRunEvents::hero_effect_added(const std::string& name)
{
    if (ActiveEffectsPool::instance != nullptr)
        ActiveEffectsPool::instance->add_effect(name);
}

void InterfaceRunEvents::hero_effect_removed(StatusEffect* effect)
{
    // The effect itself is passed, not its name as on adding, so the pool can tell which one goes.
    if (ActiveEffectsPool::instance != nullptr)
        ActiveEffectsPool::instance->remove_effect(effect);
}

void InterfaceRunEvents::round_ended()
{
    // The two receivers are tested separately, so a missing effects pool does not keep the
    // cooldowns from being refreshed.
    if (ActiveEffectsPool::instance != nullptr)
        ActiveEffectsPool::instance->update_durations();
    if (Main_Bar::instance != nullptr)
        Main_Bar::instance->refresh_cooldowns();
}

void InterfaceRunEvents::map_changed()
{
    MiniMap::mark_stale();
}

void InterfaceRunEvents::quest_added(Quest* quest)
{
    // A quest added while the tab does not exist is not kept for later, so the tab cannot count on
    // having heard of every quest through this call.
    if (JournalTab_Quests::instance != nullptr)
        JournalTab_Quests::instance->add_quest(quest);
}

void InterfaceRunEvents::quest_removed(Quest* quest)
{
    if (JournalTab_Quests::instance != nullptr)
        JournalTab_Quests::instance->remove_quest(quest);
}

void InterfaceRunEvents::hero_died()
{
    // Only the normal game ends for good with its hero: its save goes.
    Profile* profile = Profile::instance;
    // With any game_mode other than 0 the profile is left as it is: neither the dead flag nor the
    // save changes.
    if (profile != nullptr && profile->game_mode == 0)
    {
        profile->dead = true;
        profile->delete_save();
    }
}
} // namespace Murkhollow
