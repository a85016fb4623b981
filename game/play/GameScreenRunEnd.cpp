/*
 * Saves the running game with a thumbnail frame and closes the books on a finished run. Saving
 * stores the live floor and play time, renders the magnified frame, writes the profile in the
 * normal mode and may then leave for the main screen. Death and victory each read the dungeon,
 * hero class and difficulty, then turn them into points, counted statistics and, for a win,
 * achievements. Both can end in the shared report of the run's counters, and a victory deletes the
 * save as its last step. The small helpers do nothing, or fall back to a default, when a singleton
 * is absent.
 */
#include "engine/core/LogManager.h"
#include "engine/core/Saturate.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "game/data/GameCamera.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/gui/Gui_Alerts.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/HeroClass.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <cctype>

// The save trigger with its thumbnail frame, and the bookkeeping of a run that ends by death or victory:
// achievements, lifetime statistics, leaderboard points, the ghost and the save.

namespace Murkhollow
{
namespace
{
constexpr float THUMBNAIL_ZOOM = 2.5f;
// A run must last longer than this for its dead hero to come back as a ghost.
constexpr float GHOST_MIN_PLAY_MS = 120000.0f;
// 1800000 ms / 60000 = 30 minutes; the test is strict, so a win at exactly 30 minutes is not a
// fast one.
constexpr float FAST_WIN_MS = 1800000.0f;
constexpr const char* POINTS_BOARD = "grp.mkh.points";
constexpr const char* ARENA_POINTS_BOARD = "grp.mkh.arenapoints";
constexpr const char* CUSTOM_DUNGEON = "custom";
constexpr const char* ARENA_DUNGEON = "arena";
constexpr const char* SAVE_FAILED = "The game could not be saved!";
// Compared with >, so floor number 9 is the first that counts.
constexpr int CUSTOM_HARD_MIN_FLOOR = 8;

// Achievement numbers.
constexpr int ACH_FIRST_WIN = 0;
constexpr int ACH_WIN_NORMAL = 1;
constexpr int ACH_WIN_HARD = 2;
constexpr int ACH_WIN_SHAMAN = 3;
constexpr int ACH_WIN_WARRIOR = 4;
constexpr int ACH_WIN_WIZARD = 5;
constexpr int ACH_WIN_ASSASSIN = 6;
constexpr int ACH_FAST_WIN = 7;
constexpr int ACH_WIN_HELL = 16;
constexpr int ACH_WIN_RACKAN = 19;
constexpr int ACH_CUSTOM_HARD = 20;
constexpr int ACH_WIN_TOMBSTEPPER = 21;
constexpr int ACH_WIN_ROTHAR = 25;

void add_int(const char* key, int32_t amount)
{
    if (LeaderboardsAPI::instance != nullptr)
        LeaderboardsAPI::instance->add_stat_int(key, &amount);
}

void count(const char* key)
{
    add_int(key, 1);
}

void achieve(int id)
{
    if (Achievements::instance != nullptr)
        Achievements::instance->increment(id);
}

// Needs both the leaderboards and the profile, since the points are computed from the profile at
// the moment of posting.
void post_points(const char* board)
{
    if (LeaderboardsAPI::instance == nullptr || Profile::instance == nullptr)
        return;
    const int32_t points = Profile::instance->compute_adventure_points();
    LeaderboardsAPI::instance->submit_score(board, &points, 0, 0);
}

std::string dungeon_name()
{
    return Profile::instance != nullptr ? Profile::instance->dungeon_name : std::string();
}

// A missing hero is counted as a Warrior, the same class the default branches of the switches
// below stand for.
int hero_class_of(const Hero* hero)
{
    return hero != nullptr ? hero->hero_class : HeroClass_Warrior;
}

int difficulty()
{
    return Profile::instance != nullptr ? Profile::instance->difficulty : Difficulty_Easy;
}
} // namespace

// Returns true only when a save was really written. In a mode other than 0 it returns false
// without that being a failure, so a caller that needs a save must check the mode too, or treat
// false as "no save".
bool GameScreen::save_game(bool)
{
    Profile* profile = Profile::instance;
    if (profile == nullptr)
        return false;
    // The live floor is stored into its descriptor before the profile is saved; done later, the
    // descriptor would still hold the older state while the save is written.
    if (Floor* floor = Floor::instance; floor != nullptr && floor->descriptor != nullptr)
        floor->store_to_descriptor(floor->descriptor);
    profile->play_time = play_time_ms;
    render_thumbnail_frame();
    // Only the normal game is saved; other modes live only as long as the run.
    const bool written = profile->game_mode == 0 && profile->save_game();
    // Differs from !written: in another mode nothing is written, yet nothing failed, so no alert
    // is shown and a requested exit still goes through.
    const bool failed = profile->game_mode == 0 && !written;
    // The ordinary frame is drawn again, so that the magnified thumbnail frame is not the last one
    // drawn.
    draw();
    // Every failed save is told, whoever asked for it (F5, the pause menu, the stairs, the clock): the player who
    // goes on playing believes the run is safe otherwise. The reason is in the log; the old save is untouched.
    if (failed && Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->show_alert(translated(SAVE_FAILED), Alert_Bad);
    if (quit_after_save)
    {
        // Cleared whether or not the save succeeded: after a failure the player must ask to leave
        // again, and a later plain save does not throw them out to the menu.
        quit_after_save = false;
        // Leaving after a failed save would lose the run: the player stays.
        if (!failed && Orvane::ScreenManager::instance != nullptr)
            Orvane::ScreenManager::instance->go_to_screen("MainScreen");
    }
    return written;
}

void GameScreen::render_thumbnail_frame()
{
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    begin_draw();
    if (gfx != nullptr)
        gfx->current_camera = camera;
    // The floor around the hero, magnified: the camera's view matrix at the thumbnail's scale.
    if (camera != nullptr && Floor::instance != nullptr)
    {
        // Only the floor is drawn magnified. The zoom is put back before the main scene is drawn,
        // and the camera is left as it was for the next frame.
        const float zoom = camera->zoom;
        camera->zoom = THUMBNAIL_ZOOM;
        Floor::instance->draw();
        camera->zoom = zoom;
    }
    if (main_scene != nullptr)
        main_scene->draw(true);
    if (gfx != nullptr)
        gfx->set_full_viewport();
    end_draw();
}

// Books a lost run. The arena has its own points board and leaves out the run's counters; a custom
// dungeon posts no points but does report its counters. The lost game, the hero's class and the
// difficulty are counted in every dungeon.
void GameScreen::end_run_by_death()
{
    const std::string dungeon = dungeon_name();
    if (play_time_ms > GHOST_MIN_PLAY_MS && Profile::instance != nullptr && hero != nullptr)
        Profile::instance->record_ghost(hero);
    if (dungeon != CUSTOM_DUNGEON)
        post_points(dungeon == ARENA_DUNGEON ? ARENA_POINTS_BOARD : POINTS_BOARD);

    count("LostGames");
    switch (hero_class_of(hero))
    {
    case HeroClass_Wizard:
        count("LostWizard");
        break;
    case HeroClass_Assassin:
        count("LostAssassin");
        break;
    case HeroClass_Shaman:
        count("LostShaman");
        break;
    case HeroClass_Tombstepper:
        count("LostTombstepper");
        break;
    default:
        count("LostWarrior");
        break;
    }
    switch (difficulty())
    {
    case Difficulty_Normal:
        count("DeathsNormal");
        break;
    case Difficulty_Hard:
        count("DeathsHard");
        break;
    case Difficulty_Hell:
        count("DeathsHell");
        break;
    // Also taken when there is no profile, because difficulty() then answers Easy.
    default:
        count("DeathsEasy");
        break;
    }
    if (dungeon != ARENA_DUNGEON)
        report_run_statistics();
}

// Books a won run. Everything that reads the profile, from the dungeon name to the run's counters,
// comes before the save is deleted at the end.
void GameScreen::end_run_by_victory()
{
    const std::string dungeon = dungeon_name();
    if (dungeon != CUSTOM_DUNGEON)
        post_points(POINTS_BOARD);

    switch (hero_class_of(hero))
    {
    case HeroClass_Wizard:
        achieve(ACH_WIN_WIZARD);
        count("FinishWizard");
        break;
    case HeroClass_Assassin:
        achieve(ACH_WIN_ASSASSIN);
        count("FinishAssassin");
        break;
    case HeroClass_Shaman:
        achieve(ACH_WIN_SHAMAN);
        count("FinishShaman");
        break;
    case HeroClass_Tombstepper:
        achieve(ACH_WIN_TOMBSTEPPER);
        count("FinishTombstepper");
        break;
    default:
        achieve(ACH_WIN_WARRIOR);
        count("FinishWarrior");
        break;
    }

    // A win counts as a win on every easier difficulty too.
    achieve(ACH_FIRST_WIN);
    // Relies on the difficulties being numbered in rising order. A win on Hard earns the
    // first-win, normal and hard achievements and counts FinishEasy, FinishNormal and FinishHard,
    // but neither of the Hell entries.
    const int level = difficulty();
    if (level >= Difficulty_Normal)
        achieve(ACH_WIN_NORMAL);
    if (level >= Difficulty_Hard)
        achieve(ACH_WIN_HARD);
    if (level >= Difficulty_Hell)
        achieve(ACH_WIN_HELL);
    count("FinishEasy");
    if (level >= Difficulty_Normal)
        count("FinishNormal");
    if (level >= Difficulty_Hard)
        count("FinishHard");
    if (level >= Difficulty_Hell)
        count("FinishHell");

    if (play_time_ms < FAST_WIN_MS && dungeon != CUSTOM_DUNGEON)
    {
        achieve(ACH_FAST_WIN);
        count("BeatGameUnder30M");
    }

    // An unknown key would add to statistic 0, the games started: only dungeons the statistics know count.
    std::string key = "FinishIn" + dungeon;
    // "FinishIn" has eight letters, so index 8 is the first letter of the dungeon's name: "rackan"
    // gives "FinishInRackan". The cast to unsigned char is needed because toupper is undefined for
    // negative values other than EOF.
    if (!dungeon.empty())
        key[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[8])));
    if (GameStatistics::id_of_key(key) != StatisticId_NumGames)
        count(key.c_str());
    else
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("No statistic %s for a win in this dungeon", key.c_str()));

    if (dungeon == "rackan")
        achieve(ACH_WIN_RACKAN);
    else if (dungeon == "rothar")
        achieve(ACH_WIN_ROTHAR);
    else if (dungeon == CUSTOM_DUNGEON && level > Difficulty_Normal &&
             Floor::current_floor_number() > CUSTOM_HARD_MIN_FLOOR)
    {
        achieve(ACH_CUSTOM_HARD);
        count("FinishCustomOnHard10Floors");
    }

    report_run_statistics();
    if (Profile::instance != nullptr)
        Profile::instance->delete_save();
}

// Adds the run's counters to the lifetime statistics. The calls add rather than set, so it must
// run once per run: a second call would count the same steps and kills again.
void GameScreen::report_run_statistics()
{
    const Profile* profile = Profile::instance;
    if (profile == nullptr || profile->statistics == nullptr)
        return;
    const GameStatistics& run = *profile->statistics;
    // The counters are saturated to int because add_int takes 32 bits; a plain narrowing could
    // turn a huge counter into a negative amount.
    auto counter = [&run](int index) { return Orvane::saturate_to_int(run.counters[index]); };
    add_int("MonstersKilled", run.named_total());
    add_int("BrokenStuff", counter(GameCounter_ObjectsBroken));
    add_int("CompletedQuests", counter(GameCounter_QuestsCompleted));
    add_int("StepsTaken", counter(GameCounter_Walked));
    add_int("FoodConsumed", counter(GameCounter_FoodConsumed));
    add_int("TrapsTriggered", counter(GameCounter_TrapsTriggered));
    add_int("BossKills", counter(GameCounter_BossKilled));
    add_int("GhostKills", counter(GameCounter_GhostsKilled));
    if (LeaderboardsAPI::instance != nullptr)
    {
        // The clock runs in milliseconds and the statistic in seconds: 90000 ms is added as 90.
        const float seconds = play_time_ms / 1000.0f;
        LeaderboardsAPI::instance->add_stat_float("PlayedTime", &seconds);
    }
}
} // namespace Murkhollow
