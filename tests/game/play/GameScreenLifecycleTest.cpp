/*
 * Checks how the run's screen changes over time: its states and menus, the reaction to a new
 * resolution, the death check, autosave, notices, the boss alert and the cost of a frame. Most
 * tests set a field or a state, pass time with frame(), and look at what the screen did by itself.
 * Timers are therefore tested by sums of milliseconds, and turn counters are set by hand to make
 * the game look busy. The last tests do without the floor and cover the clipboard, the cloud
 * downloads and the music choice.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/GameCamera.h"
#include "game/gui/ActiveEffectsPool.h"
#include "engine/graphics/Font.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/TileSelector.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/ClipBoard.h"
#include "game/play/CloudAPI.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/data/GameStatistics.h"
#include "game/play/MiniGame.h"
#include "game/play/Profile.h"
#include "game/gui/DialogBalloon.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/PauseMenu.h"
#include "game/world/ItemGold.h"
#include "support/AllocationCounter.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The run's screen opened over a small floor with a hero, the profile, the settings and the turn handler, without
// content: what the screen's own logic needs.
class GameScreenLifecycleTest : public FloorMapFixture
{
protected:
    // The order counts: the floor must exist before the hero can be put on it, and he is given to
    // the screen before its scenes are entered. Play starts last, so each test begins with a
    // living warrior on tile (2, 2) in the playing state.
    GameScreenLifecycleTest() : hero(HeroClass_Warrior)
    {
        gfx.set_back_buffer(1280, 720);
        build(open_room());
        floor->set_occupant(&hero, 2, 2, true);
        hero.position = floor->tile_to_character_position(2, 2);
        screen.hero = &hero;
        screen.enter_scenes();
        screen.set_state(GameScreen_Playing);
    }

    ~GameScreenLifecycleTest() override
    {
        // The screen goes first, while floor and hero are still whole. The floor belongs to the
        // base class and outlives the members here, so the tiles must forget their occupants
        // before the hero is destroyed.
        screen.shutdown();
        for (const auto& column : floor->tiles)
            for (Tile* tile : column)
                tile->occupant = nullptr;
    }

    // Stands for one frame of the given length. A single call may cover many minutes, which lets
    // the timer tests skip the waiting.
    void frame(float ms)
    {
        float elapsed = ms;
        screen.update(elapsed);
    }

    // Members are destroyed in reverse order, so the screen, declared last, goes before the hero,
    // the turns, the profile and the settings it works with. Keep it last when adding members.
    RecordingGfx gfx;
    Orvane::AnimationManager animations;
    ConfigManager config;
    Profile profile;
    Hero hero;
    TurnHandler turns;
    GameScreen screen;
};
} // namespace

// Once the run is lost or won, a later change to playing is ignored; only shutdown and a new entry
// lead out of it. The second half shows that entering the mini-game state sets which games are
// awake instead of adding to it.
TEST_F(GameScreenLifecycleTest, DeadAndVictoryAreFinalAndTheMiniGameStateWakesOnlyTheFirstGame)
{
    for (GameScreenState final_state : {GameScreen_Dead, GameScreen_Victory})
    {
        SCOPED_TRACE(final_state);
        // Also clears away the final state of the round before: without it the victory round would
        // start from a dead run, which accepts no other state.
        screen.shutdown();
        screen.enter_scenes();
        screen.set_state(final_state);
        screen.set_state(GameScreen_Playing);
        EXPECT_EQ(screen.get_state(), final_state);
        const char* overlay = final_state == GameScreen_Dead ? "DeathScreen" : "VictoryScreen";
        EXPECT_NE(screen.gui_scene->find_object(overlay), nullptr);
    }

    screen.shutdown();
    screen.enter_scenes();
    struct Recorder : MiniGame
    {
        void update(float&) override {}
        void draw() override {}
    };
    std::vector<Recorder*> games = {new Recorder(), new Recorder(), new Recorder()};
    screen.mini_games.assign(games.begin(), games.end());
    // The last game is woken on purpose. After the state change it must be asleep, which shows
    // that the others are put to sleep and not merely left alone.
    games[2]->set_active(true);
    screen.set_state(GameScreen_MiniGame);
    EXPECT_TRUE(games[0]->is_active());
    EXPECT_FALSE(games[1]->is_active());
    EXPECT_FALSE(games[2]->is_active());
    screen.set_state(GameScreen_Playing);
    EXPECT_FALSE(games[0]->is_active()) << "leaving the mini-game puts every game to sleep";
}

// The journal and the minimap shut each other, while the pause menu changes the screen's state
// too. That link works both ways: toggling the menu pauses the run, and going back to playing
// hides the menu.
TEST_F(GameScreenLifecycleTest, MenusToggleAgainstEachOtherAndThePauseMenuPauses)
{
    auto minimap = std::make_unique<MiniMap>(Vector2<float>(0, 0), Vector2<float>(250, 250));
    auto journal = std::make_unique<Menu_Journal>(Vector2<float>(0, 0));
    auto inventory = std::make_unique<Menu_Inventory>();
    auto pause = std::make_unique<PauseMenu>(Vector2<float>(0, 0));
    // The casts give the list one element type, which a braced list of different menu types would
    // lack. All four start hidden so that a first toggle means opening.
    for (BaseMenu* menu : {static_cast<BaseMenu*>(minimap.get()), static_cast<BaseMenu*>(journal.get()),
                           static_cast<BaseMenu*>(inventory.get()), static_cast<BaseMenu*>(pause.get())})
        menu->set_visible(false);

    // The inventory slides; a toggle while it slides is dropped.
    screen.toggle_menu(inventory.get());
    EXPECT_TRUE(inventory->is_visible());
    // Lets the slide run out. Without this the next toggle would fall into the slide and be
    // dropped, and the menu would stay open.
    animations.update(300.0f);
    screen.toggle_menu(inventory.get());
    EXPECT_FALSE(inventory->is_visible()) << "a second toggle hides the menu";
    animations.update(300.0f);

    screen.toggle_menu(minimap.get());
    screen.toggle_menu(journal.get());
    EXPECT_TRUE(journal->is_visible());
    EXPECT_FALSE(minimap->is_visible()) << "the journal closes the minimap";
    animations.update(300.0f); // the journal slides up too
    screen.toggle_menu(minimap.get());
    EXPECT_TRUE(minimap->is_visible());
    EXPECT_FALSE(journal->is_visible()) << "the minimap closes the journal";

    screen.toggle_menu(pause.get());
    EXPECT_EQ(screen.get_state(), GameScreen_Paused);
    EXPECT_TRUE(pause->is_visible());
    screen.toggle_menu(inventory.get());
    EXPECT_FALSE(inventory->is_visible()) << "menus toggle only while playing";
    screen.set_state(GameScreen_Playing);
    EXPECT_FALSE(pause->is_visible());
}

// The row's height depends on the minimap's zoom only while the map is shown: at zoom 1.5 it sits
// at 70 when hidden and at 370 when shown. The steps are uneven, 115 from zoom 1.0 to 1.5 and 130
// from 1.5 to 2.0, so the heights cannot be had by scaling one of them.
TEST_F(GameScreenLifecycleTest, TheEffectsRowHangsBelowTheStickyMinimap)
{
    MiniMap minimap(Vector2<float>(0, 0), Vector2<float>(250, 250));
    ActiveEffectsPool effects(Vector2<float>(1000, 70));
    struct Case
    {
        bool shown;
        float zoom;
        float below_top;
    };
    for (const Case& item :
         {Case{false, 1.5f, 70.0f}, Case{true, 1.0f, 255.0f}, Case{true, 1.5f, 370.0f}, Case{true, 2.0f, 500.0f}})
    {
        SCOPED_TRACE(item.zoom);
        screen.set_sticky_minimap(item.shown, item.zoom);
        EXPECT_FLOAT_EQ(effects.position.y, item.below_top);
        EXPECT_EQ(minimap.sticky, item.shown);
    }
    // Holds for the last case, zoom 2.0. The map was made 250 wide but measures 380 here, not 500,
    // so its size does not simply grow with the zoom.
    EXPECT_EQ(minimap.sticky_size, Vector2<float>(380.0f, 380.0f));
}

// The known windows are closed although they were not added to the manager, while a menu in the
// manager is told the new size. The camera's origin moves to the middle of the new picture: 1024
// by 600 gives (512, 300).
TEST_F(GameScreenLifecycleTest, AResolutionChangeHidesTheWindowsAndResizesTheCamera)
{
    struct Resized : BaseMenu
    {
        Resized() : BaseMenu(Vector2<float>(10, 10)) {}
        // Keeps each call's size, so comparing with a list of one entry also proves that the menu
        // was told once and not twice.
        void on_screen_resize(int width, int height) override { sizes.emplace_back(width, height); }
        std::vector<Vector2<int>> sizes;
    } other;
    guiMenuManager manager;
    screen.menu_manager = &manager;
    auto journal = std::make_unique<Menu_Journal>(Vector2<float>(0, 0));
    auto inventory = std::make_unique<Menu_Inventory>();
    auto store = std::make_unique<StoreMenu>();
    manager.add_menu(&other);
    for (BaseMenu* menu : {static_cast<BaseMenu*>(journal.get()), static_cast<BaseMenu*>(inventory.get()),
                           static_cast<BaseMenu*>(store.get())})
        menu->set_visible(true);

    // The back buffer changes before the screen is told, so code that asks the graphics for the
    // size and code that uses the arguments see the same numbers.
    gfx.set_back_buffer(1024, 600);
    screen.on_resolution_changed(1024, 600);
    EXPECT_FALSE(journal->is_visible());
    EXPECT_FALSE(inventory->is_visible());
    EXPECT_FALSE(store->is_visible());
    EXPECT_EQ(other.sizes, std::vector<Vector2<int>>{Vector2<int>(1024, 600)});
    EXPECT_EQ(screen.camera->origin, Vector2<float>(512.0f, 300.0f));
    // The manager is a local and would be gone before the fixture shuts the screen down, so the
    // pointer is cleared here.
    screen.menu_manager = nullptr;
}

// A target can vanish while the screen still points at it. Releasing it must reset everything tied
// to it, so offset, marker and mode are first given values that differ from their resting state.
TEST_F(GameScreenLifecycleTest, ReleasingTheTargetClearsTheOffsetAndTheMarker)
{
    auto* target = new GameObject(Object_TreasureChest);
    screen.set_target(target);
    screen.target_offset = Vector2<int>(2, -1);
    TileSelector* selector = screen.get_tile_selector();
    selector->show_target_marker(target);
    selector->set_mode(1);
    target->release();
    EXPECT_EQ(screen.target, nullptr);
    EXPECT_EQ(screen.target_offset, Vector2<int>(0, 0));
    EXPECT_FALSE(selector->get_target_marker()->is_visible());
    EXPECT_EQ(selector->mode, 0);

    // A target still set when the run is left goes before the selector and the menus (checked by ASan).
    auto* kept = new GameObject(Object_TreasureChest);
    // The other order: here the screen goes first and the target is released afterwards, when
    // there is no screen left to be told. That release must not reach back into it.
    screen.set_target(kept);
    screen.shutdown();
    EXPECT_EQ(GameScreen::instance, nullptr);
    kept->release();
    // Enters again so that the fixture's destructor has an entered screen to shut down.
    screen.enter_scenes();
}

// Death is not noticed at once but on a recurring check, and that check passes while a turn
// sequence is running. Whoever changes it must keep both conditions, or the hero would die in the
// middle of a fight's animations.
TEST_F(GameScreenLifecycleTest, TheHeroDiesOnlyWhenTheTurnsAreIdleAtTheNextTick)
{
    // The end of the run is told to the statistics store once.
    class LossCountingStore : public LeaderboardsAPI
    {
    public:
        // Sums the reported values, so that a second report of the same loss would show as 2.
        void add_stat_int(const std::string& key, const int32_t* value) override
        {
            if (key == "LostGames" && value != nullptr)
                lost += *value;
        }
        int lost = 0;
    } store;
    hero.current_hp = 0;
    turns.combat_turn->count = 1; // a combat sequence still runs
    // Long enough for a check to come due; the hero survives it because the combat counter is
    // still 1.
    frame(1500.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    turns.combat_turn->count = 0;
    frame(400.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing) << "the check waits for its next tick";
    // Together with the 400 ms before, 1100 ms have passed since the turns became idle, and this
    // time the check comes due and finds the hero dead.
    frame(700.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Dead);
    EXPECT_EQ(store.lost, 1);
    // Time goes on for a dead hero with health still at 0; the final state must keep the loss from
    // being reported again.
    frame(2000.0f);
    EXPECT_EQ(store.lost, 1) << "a run ends once";
}

// Two clocks with different rules: the mini-game halts play time and brings no save, even over
// 700000 ms, while a pause lets both go on. The saves are seen through the play time that they
// write to the profile.
TEST_F(GameScreenLifecycleTest, TheMiniGameStopsPlayTimeAndTheAutosaveCountsPausedTime)
{
    // A save hands the run's play time to the profile; -1 stands for "not saved since".
    const float NOT_SAVED = -1.0f;
    // A negative number cannot be a real play time, so any save is sure to overwrite it.
    profile.play_time = NOT_SAVED;
    screen.set_state(GameScreen_MiniGame);
    frame(700000.0f);
    EXPECT_FLOAT_EQ(screen.play_time_ms, 0.0f);
    EXPECT_EQ(profile.play_time, NOT_SAVED);

    screen.set_state(GameScreen_Paused);
    frame(599000.0f);
    EXPECT_EQ(profile.play_time, NOT_SAVED);
    // 599000 ms were too few, and 2000 more make 601000, so the interval ends between the two. The
    // saved value is the full 601000, with nothing from the mini-game in it.
    frame(2000.0f);
    EXPECT_FLOAT_EQ(profile.play_time, 601000.0f) << "paused time counts";
    profile.play_time = NOT_SAVED;
    hero.current_hp = 0;
    frame(601000.0f);
    EXPECT_EQ(profile.play_time, NOT_SAVED) << "never for a dead hero";
    // The countdown starts over even though the save was skipped; otherwise it would stay due and
    // be tried again on each following frame.
    EXPECT_FLOAT_EQ(screen.autosave_ms, GameScreen::AUTOSAVE_MS);
}

// The alert comes each time, the spoken remark by chance. At three in ten, 200 notices should
// bring about 60 remarks, and the tolerance of 20 accepts 40 to 80.
TEST_F(GameScreenLifecycleTest, NoticesShowTheirAlertsAndTheHeroRemarksAboutThreeTimesInTen)
{
    struct TalkingHero : Hero
    {
        TalkingHero() : Hero(HeroClass_Warrior) {}
        // Returns null, so the caller has to cope with a remark that yields no balloon.
        SpeechBalloon* say(const std::string& words) override
        {
            said.push_back(words);
            return nullptr;
        }
        std::vector<std::string> said;
    } talker;
    Database database{Database::EMPTY};
    // With a single line under this key the choice of words is not random, and the remark can be
    // compared exactly.
    database.dictionary["INVENTORY_FULL"] = {"No room!"};
    Gui_Alerts alerts(Vector2<float>(1280, 720), 0.23f);
    screen.hero = &talker;
    // A fixed seed makes the number of remarks the same on each run, so the test cannot fail now
    // and then by bad luck.
    Orvane::random_set_seed(11);
    for (int i = 0; i < 200; ++i)
    {
        alerts.clear();
        screen.show_notice(GameScreen::NOTICE_INVENTORY_FULL);
        ASSERT_TRUE(alerts.get_text()->is_visible()) << "every time";
        EXPECT_FLOAT_EQ(alerts.get_text_time_left(), Gui_Alerts::ALERT_MS);
    }
    EXPECT_NEAR(static_cast<double>(talker.said.size()), 60.0, 20.0);
    EXPECT_EQ(talker.said.front(), "No room!");

    alerts.clear();
    // One past the last notice used here, to show that an unknown number is ignored and does not
    // index beyond the known ones.
    screen.show_notice(GameScreen::NOTICE_NO_ROOM_TO_DROP + 1);
    EXPECT_FALSE(alerts.get_text()->is_visible()) << "numbers without a notice show nothing";
    // The talking hero ends with this test, so the screen gets the fixture's hero back before it
    // is shut down.
    screen.hero = &hero;
}

// Two guards keep the alert from repeating. The music choice is made once until the hero completes
// a step, and when it is made again the alert is left out if boss mode is already on.
TEST_F(GameScreenLifecycleTest, TheBossAlertShowsOncePerCompletedMoveAndNotAgainInBossMode)
{
    Gui_Alerts alerts(Vector2<float>(1280, 720), 0.23f);
    Enemy boss;
    boss.is_boss = true;
    floor->tiles[5][3]->occupant = &boss;
    // The boss is placed as seen and explored, at column 5, row 3, in the same room as the hero at
    // (2, 2).
    floor->tiles[5][3]->in_view = true;
    floor->tiles[5][3]->explored = true;

    frame(GameScreen::MUSIC_CHECK_MS + 1.0f);
    EXPECT_TRUE(alerts.get_text()->is_visible());
    EXPECT_EQ(screen.music.mode, MusicPlaylist::MODE_BOSS);
    alerts.clear();
    frame(GameScreen::MUSIC_CHECK_MS + 1.0f);
    EXPECT_FALSE(alerts.get_text()->is_visible()) << "no new choice before the hero has moved";
    // Finishing a step opens the choice again. The flag checked after the next frame proves that
    // the choice really ran, so the missing alert is due to the mode and not to a skipped check.
    screen.on_hero_step_finished(&hero, true);
    frame(GameScreen::MUSIC_CHECK_MS + 1.0f);
    EXPECT_TRUE(screen.music_checked);
    EXPECT_FALSE(alerts.get_text()->is_visible()) << "already in boss mode";
    // The boss is a local; its tile must let go of it before it is destroyed.
    floor->tiles[5][3]->occupant = nullptr;
}

// The hourglass follows the turn counter within one frame, both ways. The second part holds the
// frame to a budget of no allocations once the screen has settled.
TEST_F(GameScreenLifecycleTest, TheHourglassShowsWhileTheTurnsAreBusyAndAWarmFrameAllocatesNothing)
{
    Gui_Alerts alerts(Vector2<float>(1280, 720), 0.23f);
    turns.wait_turn->count = 1;
    frame(16.0f);
    EXPECT_TRUE(alerts.get_hourglass()->is_visible());
    turns.wait_turn->count = 0;
    frame(16.0f);
    EXPECT_FALSE(alerts.get_hourglass()->is_visible());

    // Earlier frames may still allocate while things are set up, so these pass unmeasured and only
    // a later one counts.
    for (int i = 0; i < 5; ++i)
        frame(16.0f);
    if (!TestSupport::allocation_counting_available())
        GTEST_SKIP() << "allocations are not counted in this build";
    // Read directly before the frame, with no check in between, since the test framework's own
    // allocations would be counted too.
    const uint64_t before = TestSupport::allocation_count();
    frame(16.0f);
    EXPECT_EQ(TestSupport::allocation_count() - before, 0u);
}

// The clipboard holds one item and refuses a second, but gold never takes up that place: it goes
// straight to the profile and is accepted while the sword is held.
TEST(ClipBoard, GoldIsCollectedItemsAreHeldOneAtATime)
{
    Orvane::AnimationManager animations;
    Profile profile;
    GameScreen screen;
    screen.enter_scenes();
    {
        // The inner block ends the clipboard's life before the screen is shut down, while the
        // scene that holds its sprite still exists.
        ClipBoard clipboard;
        auto* sword = new Item(ItemType_Regular);
        auto* shield = new Item(ItemType_Regular);
        ASSERT_TRUE(clipboard.pick_up(sword, nullptr));
        EXPECT_TRUE(clipboard.is_holding());
        EXPECT_NE(screen.gui_scene->find_object("Clipboard Item Representation"), nullptr);
        EXPECT_FALSE(clipboard.pick_up(shield, nullptr)) << "a second item is refused";
        EXPECT_EQ(clipboard.get_held(), sword);

        auto* gold = new ItemGold();
        gold->set_amount(40);
        EXPECT_TRUE(clipboard.pick_up(gold, nullptr)) << "gold is collected even while an item is held";
        EXPECT_EQ(profile.gold.get_amount(), 40);
        ASSERT_NE(profile.statistics, nullptr);
        EXPECT_EQ(profile.statistics->counters[GameCounter_GoldCollected], 40.0f) << "counted as gold collected";
        EXPECT_EQ(clipboard.get_held(), sword);

        // The item goes away without the clipboard being asked. It has to notice, or it would keep
        // a dangling pointer and leave its sprite in the scene.
        sword->release(); // destroyed elsewhere
        EXPECT_FALSE(clipboard.is_holding());
        EXPECT_FALSE(clipboard.get_sprite()->is_visible());
        EXPECT_EQ(screen.gui_scene->find_object("Clipboard Item Representation"), nullptr);
        // The refused shield was never taken over, so the test still has to release it.
        shield->release();
    }
    screen.shutdown();
}

namespace
{
// A cloud that lists what it is given and finishes its downloads when the test says so.
class ScriptedCloud : public CloudAPI
{
public:
    bool is_available() const override { return true; }
    // Accepts the request but reports nothing yet. The callback is stored at the same index as the
    // download, so a test can finish each one when it likes.
    bool download(const std::string& remote, const std::string& local, const DownloadDone& done) override
    {
        downloads.push_back(remote + " -> " + local);
        pending.push_back(done);
        return true;
    }
    // Answers within the call, so the downloads are already requested when it returns.
    void list_files(const FilesListed& listed) override { listed(files); }

    std::vector<CloudFile> files;
    std::vector<std::string> downloads;
    std::vector<DownloadDone> pending;
};
} // namespace

TEST(CloudAPI, TheNullCloudIsUnavailableAndListsNothing)
{
    CloudAPI cloud;
    EXPECT_EQ(CloudAPI::instance, &cloud);
    EXPECT_FALSE(cloud.is_available());
    EXPECT_FALSE(cloud.upload("a.save", 17, "a.save"));
    bool called = false;
    EXPECT_FALSE(cloud.download("a.save", "a.save", CloudAPI::DownloadDone()));
    // Starts with one entry, so that an empty list afterwards proves it was overwritten by the
    // callback.
    std::vector<CloudFile> listed = {CloudFile{"x", 0, 0}};
    struct Listener
    {
        std::vector<CloudFile>* out;
        bool* called;
        void on_listed(const std::vector<CloudFile>& files)
        {
            *out = files;
            *called = true;
        }
    } listener{&listed, &called};
    cloud.list_files(CloudAPI::FilesListed(&listener, &Listener::on_listed));
    EXPECT_TRUE(called);
    EXPECT_TRUE(listed.empty());
}

// Of four listed names two are fetched; the text file and the empty name are passed over. The
// counter goes from 2 to 1 to 0 as the downloads finish, and it is what tells the profile which
// one was the last.
TEST(CloudAPI, ASaveAndItsPreviewAreDownloadedAndTheSlotsScannedOnceAfterTheLast)
{
    ScriptedCloud cloud;
    Profile profile;
    profile.save_folder = "/saves";
    cloud.files = {CloudFile{"hero00.save", 0, 0}, CloudFile{"hero00.thumb", 0, 0}, CloudFile{"notes.txt", 0, 0},
                   CloudFile{"", 0, 0}};
    // The profile is given the list but no cloud, so it finds the cloud for its downloads through
    // the shared instance.
    cloud.list_files(CloudAPI::FilesListed(&profile, &Profile::on_cloud_files_listed));
    EXPECT_EQ(cloud.downloads,
              (std::vector<std::string>{"hero00.save -> /saves/hero00.save", "hero00.thumb -> /saves/hero00.thumb"}));
    EXPECT_EQ(profile.pending_downloads, 2);
    cloud.pending[0](true, "hero00.save");
    EXPECT_EQ(profile.pending_downloads, 1) << "no scan before the last download";
    cloud.pending[1](true, "hero00.thumb");
    EXPECT_EQ(profile.pending_downloads, 0);
}

TEST(MusicPlaylist, AskingForTheCurrentTrackNeitherRestartsNorFadesIt)
{
    GameSound sound;
    MusicPlaylist music;
    music.play("floor_ambient_1");
    EXPECT_EQ(sound.current_music, "floor_ambient_1");
    // A marker written past the playlist: had the repeated request been passed on, the sound would
    // have replaced it with the track's name.
    sound.current_music = "played by someone else";
    music.play("floor_ambient_1");
    EXPECT_EQ(sound.current_music, "played by someone else") << "nothing was asked of the sound";
    music.play_random_boss();
    EXPECT_EQ(music.mode, MusicPlaylist::MODE_BOSS);
    const std::string boss = music.current;
    music.play_random_boss();
    EXPECT_EQ(music.current, boss) << "boss mode keeps its track";
    // Reduced to one track so that the random choice has a known result.
    music.normal_tracks = {"floor_ambient_2"};
    music.play_random_normal(false);
    EXPECT_EQ(music.current, "floor_ambient_2") << "leaving boss mode starts an ambient track";
    EXPECT_EQ(music.mode, MusicPlaylist::MODE_AMBIENT);
}
