// The in-game screen entered over the committed content, as the game enters it: the run's objects, a new game when
// the profile has none, the dungeon, the floor, the banner of a first visit, the music list, and a shutdown that
// leaves nothing of the run behind.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/core/ScreenManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/DialogBalloon.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/GameCursor.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/Main_Bar_GamePad.h"
#include "game/gui/MenusBar.h"
#include "game/gui/TileSelector.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Tab_Inventory.h"
#include "game/menus/GeneralMenu_Tab_Store.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_InventoryCompact.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/play/Achievements.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "tests/game/play/GameScreenContentFixture.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/play/Profile.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Pet.h"
#include "game/rules/QuestManager.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/screens/PauseMenu.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{

// A creature and a menu that note the time of each update they get.
class PacedCreature : public LiveObject
{
public:
    PacedCreature() : LiveObject(Creature_Enemy) {}
    // The base update is not called, so an update leaves nothing but its entry: the length of the
    // list is the number of updates, its values the times they were given.
    void update(float& elapsed_ms) override { seen.push_back(elapsed_ms); }
    std::vector<float> seen;
};

class PacedMenu : public BaseMenu
{
public:
    PacedMenu() : BaseMenu(Vector2<float>(10.0f, 10.0f)) {}
    void update(float& elapsed_ms) override { seen.push_back(elapsed_ms); }
    std::vector<float> seen;
};

class GameScreenGLTest : public GameScreenContentFixture
{
};
} // namespace

// The fixture's profile has no hero, so enter() has to make the whole run by itself; the class,
// name, difficulty and slot checked below are the defaults it falls back on.
TEST_F(GameScreenGLTest, EnteringWithoutAHeroStartsAndSavesANewGameAndShutdownLeavesNothing)
{
    ASSERT_TRUE(screen.enter());
    ASSERT_NE(screen.hero, nullptr);
    EXPECT_EQ(screen.hero, profile->hero);
    EXPECT_EQ(screen.hero->hero_class, HeroClass_Warrior);
    EXPECT_EQ(screen.hero->get_label(), "Hero");
    EXPECT_EQ(profile->dungeon_name, "mansion");
    EXPECT_EQ(profile->difficulty, Difficulty_Normal);
    EXPECT_EQ(profile->slot_name, "savefile_01");
    // Nothing but enter() has run so far, so the save must come from entering and not from a turn
    // or a shutdown.
    EXPECT_TRUE(std::filesystem::exists(temp.path() + "/savefile_01.save"));
    EXPECT_FALSE(dungeon->floors.empty());
    EXPECT_EQ(profile->current_floor, 0);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    EXPECT_EQ(screen.hero->skills.size(), 1u) << "the warrior learned its starting skill";
    ASSERT_NE(screen.hero->equipment, nullptr);
    EXPECT_NE(screen.hero->equipment->get_slot(EquipmentSlot_Weapon), nullptr) << "and wears its kit";
    EXPECT_FALSE(Main_Bar::instance->mana_indicator->is_visible()) << "a warrior has no mana";
    EXPECT_EQ(screen.music.normal_tracks, ambient_tracks());

    // The run's objects, in the order the rest of the game finds them.
    EXPECT_NE(guiMenuManager::instance, nullptr);
    EXPECT_NE(Gui_Alerts::instance, nullptr);
    EXPECT_NE(AdventureLog::instance, nullptr);
    EXPECT_NE(DialogSystem::instance, nullptr);
    EXPECT_NE(ClipBoard::instance, nullptr);
    ASSERT_NE(TurnHandler::instance, nullptr);
    EXPECT_EQ(TurnHandler::instance->camera, screen.camera) << "creatures far outside the view are skipped";
    // The search takes the list as an argument so that the same check serves before and after the
    // shutdown, on lists fetched afresh each time.
    const auto listed = [this](const auto& list) { return std::find(list.begin(), list.end(), &screen) != list.end(); };
    EXPECT_TRUE(listed(Orvane::Mouse::instance->get_listeners()));
    EXPECT_TRUE(listed(Orvane::Keyboard::instance->get_listeners()));
    EXPECT_TRUE(listed(input.get_listeners()));

    // A target still set when the run is left is let go before what its release would reach.
    screen.set_target(screen.hero);
    // Shut down by hand so that the globals can be checked while the fixture's services still
    // live. TearDown then finds GameScreen::instance null and does not do it a second time.
    screen.shutdown();
    EXPECT_EQ(GameScreen::instance, nullptr);
    EXPECT_EQ(guiMenuManager::instance, nullptr);
    EXPECT_EQ(Gui_Alerts::instance, nullptr);
    EXPECT_EQ(AdventureLog::instance, nullptr);
    EXPECT_EQ(DialogSystem::instance, nullptr);
    EXPECT_EQ(ClipBoard::instance, nullptr);
    EXPECT_EQ(TurnHandler::instance, nullptr);
    EXPECT_EQ(CombatHandler::instance, nullptr);
    EXPECT_EQ(Main_Bar::instance, nullptr);
    EXPECT_EQ(Floor::instance, nullptr);
    // The profile outlives the screen, so a pointer kept here would dangle once the hero is freed.
    EXPECT_EQ(profile->hero, nullptr) << "the run's hero went with the run";
    EXPECT_FALSE(listed(Orvane::Mouse::instance->get_listeners()));
    EXPECT_FALSE(listed(Orvane::Keyboard::instance->get_listeners()));
    EXPECT_FALSE(listed(input.get_listeners()));
    EXPECT_FALSE(listed(Orvane::GamePadManager::instance->get_listeners()));
}

TEST_F(GameScreenGLTest, AGeneratedDungeonIsKeptAndAFloorOutsideItEntersFloor0WithOneWarning)
{
    // With a hero already in the profile, enter() must not start the default game; the slot name
    // given here comes back as the name of the save file at the end.
    profile->new_game(HeroClass_Assassin, "mansion", Difficulty_Hard, "Vex", "vex01");
    ASSERT_FLOAT_EQ(database->config.experience_to_level_up, 125.0f) << "loaded for the normal difficulty";
    FloorGenParams params = new_game_params(60, "mansion");
    dungeon->generate(params, 0, Difficulty_Hard);
    ASSERT_FALSE(dungeon->floors.empty());
    // The address is kept rather than the contents: a dungeon generated again from the same
    // parameters could look alike, but its descriptors would be other objects.
    const FloorDescriptor* first = dungeon->floors.front();
    // Far past the last floor, so that entering has to fall back on floor 0 and name the refused
    // number in its warning.
    profile->current_floor = 99;
    config->ambient_snd_only = true;
    // Cleared after the dungeon is generated, so that the count below covers what enter() itself
    // logs.
    logger.lines.clear();

    ASSERT_TRUE(screen.enter());
    EXPECT_EQ(dungeon->floors.front(), first) << "not generated again";
    EXPECT_EQ(profile->current_floor, 0);
    EXPECT_EQ(warnings_with("Floor 99 is not in the dungeon"), 1);
    // The settings of the run's difficulty replace those of the difficulty the database was loaded with.
    EXPECT_FLOAT_EQ(database->config.experience_to_level_up, 120.0f);
    // These figures come from the committed content. A change to the hard difficulty's settings
    // there has to be matched here.
    EXPECT_FLOAT_EQ(database->config.gold_per_floor, 150.0f);
    EXPECT_FLOAT_EQ(database->config.items_buy_value_mult, 1.25f);
    // The ambient-only setting, made before entering, leaves a single track in the list where the
    // first test finds all of ambient_tracks().
    EXPECT_EQ(screen.music.normal_tracks, std::vector<std::string>{"cave-amb"});
    EXPECT_FALSE(Main_Bar::instance->mana_indicator->is_visible()) << "an assassin has no mana";
    EXPECT_TRUE(std::filesystem::exists(temp.path() + "/vex01.save"));
}

TEST_F(GameScreenGLTest, TheFirstVisitOfADeeperFloorShowsTheBannerThenPlays)
{
    ASSERT_TRUE(screen.enter());
    // The floors are indexed from 0, so three of them are needed for floor 2 to exist.
    ASSERT_GE(dungeon->floors.size(), 3u);
    EXPECT_EQ(screen.overlay, nullptr) << "floor 0 shows no banner";

    // A negative tile stands for a hero that has not been placed. A valid one left from floor 0
    // could be kept on the new floor, and the start tile would not be tested.
    screen.hero->tile = Vector2<int>(-1, -1);
    screen.enter_floor(2, nullptr);
    Vector2<int> start;
    ASSERT_TRUE(dungeon->find_start_tile(start, 2));
    EXPECT_EQ(screen.hero->get_tile_position(), start) << "a hero without a tile starts on the start tile";
    EXPECT_EQ(screen.get_state(), GameScreen_Cutscene);
    ASSERT_EQ(screen.overlay, screen.floor_banner);
    // The code counts floors from 0 and the banner from 1, so floor 2 reads as 3. The next check
    // makes sure the placeholder was replaced and not merely followed by the number.
    EXPECT_NE(screen.floor_banner->message.find('3'), std::string::npos) << screen.floor_banner->message;
    EXPECT_EQ(screen.floor_banner->message.find("%floor%"), std::string::npos);
    EXPECT_FLOAT_EQ(screen.floor_banner->time_left_ms, GameScreen::BANNER_MS);
    EXPECT_NE(screen.gui_scene->find_object("CutsceneEnteringFloor"), nullptr);
    EXPECT_TRUE(dungeon->floors[2]->discovered);

    // The two frames bracket the end of the banner: it is still up after 6990 ms and gone after
    // 7010. BANNER_MS has to stay between the two, or these numbers must change with it.
    frame(6990.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Cutscene);
    frame(20.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    EXPECT_EQ(screen.gui_scene->find_object("CutsceneEnteringFloor"), nullptr);

    screen.enter_floor(1, nullptr);
    // Floor 1 is new to the hero as well, so the state is put back by hand. Otherwise a banner
    // left from floor 1 could be taken for one shown by floor 2.
    screen.set_state(GameScreen_Playing);
    screen.enter_floor(2, nullptr);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing) << "a visited floor shows no banner";
}

// A saved position outside the floor once left the hero unplaced and the screen black, and every later save wrote
// it back; one in a wall put the hero where it could not move.
TEST_F(GameScreenGLTest, ASavedTileTheHeroCannotStandOnGivesWayToTheStartTile)
{
    ASSERT_TRUE(screen.enter());
    ASSERT_GE(dungeon->floors.size(), 3u);
    Vector2<int> start;
    ASSERT_TRUE(dungeon->find_start_tile(start, 2));
    const FloorDescriptor& stored = *dungeon->floors[2];
    Vector2<int> wall(-1, -1);
    // Both loops also test wall.x, so the search ends at the first wall in either direction. It
    // reads the stored descriptor, which needs no entered floor.
    for (int x = 0; x < stored.size.x && wall.x < 0; ++x)
        for (int y = 0; y < stored.size.y && wall.x < 0; ++y)
            if (stored.grid[x][y].type == Tile_Wall)
                wall = Vector2<int>(x, y);
    ASSERT_GE(wall.x, 0);
    // Three ways for a tile to be unusable: past the far edge, a negative column with a plausible
    // row, and a tile inside the floor that is a wall. The first two would index outside the grid
    // if they were looked up unchecked.
    const Vector2<int> places[] = {{5000, 5000}, {-3, 4}, wall};
    for (const Vector2<int>& place : places)
    {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        screen.hero->tile = place;
        // Cleared for each place, so that each has to give its own warning exactly once.
        logger.lines.clear();
        screen.enter_floor(2, nullptr);
        EXPECT_EQ(screen.hero->get_tile_position(), start);
        EXPECT_EQ(warnings_with("The hero cannot stand on tile"), 1);
        // The hero's own tile is not enough: the floor must also list it as the occupant, since
        // the two are stored apart and have to agree.
        EXPECT_EQ(Floor::instance->tiles[start.x][start.y]->occupant, screen.hero);
    }
    // A tile it can stand on is kept, without a word.
    logger.lines.clear();
    // The last pass of the loop left the hero on the start tile, so entering the floor again from
    // there is the case of a valid saved tile.
    screen.enter_floor(2, nullptr);
    EXPECT_EQ(screen.hero->get_tile_position(), start);
    EXPECT_EQ(warnings_with("The hero cannot stand on tile"), 0);
}

TEST_F(GameScreenGLTest, PetsFollowOntoTheNearestWalkableTileAndFadeIn)
{
    ASSERT_TRUE(screen.enter());
    auto* pet = new Pet();
    // A tint that is not white, so that the end of the fade has to give back the pet's own colour
    // and not just full opacity.
    const Orvane::Color own(200, 150, 100, 255);
    pet->color = own;
    const Vector2<int> at = screen.hero->get_tile_position();
    Floor::instance->add_character(pet, at.x, at.y + 1);
    ASSERT_EQ(Floor::instance->pets, std::vector<LiveObject*>{pet});

    screen.enter_floor(1, nullptr);
    const Vector2<int> hero_tile = screen.hero->get_tile_position();
    const Vector2<int> pet_tile = pet->get_tile_position();
    Tile* below = Floor::instance->tiles[pet_tile.x][pet_tile.y];
    ASSERT_EQ(below->occupant, pet);
    // With the pet off its tile, no walkable tile is nearer the hero than the pet's (ties are drawn at random, so
    // the search may name another tile as near).
    below->occupant = nullptr;
    // Distances are rounded up to whole tiles before they are compared. An offset of (1, 1) is
    // 1.41 and becomes 2, the same as (2, 0), so the two count as equally near.
    const auto distance = [&](const Vector2<int>& tile)
    {
        const float dx = static_cast<float>(tile.x - hero_tile.x);
        const float dy = static_cast<float>(tile.y - hero_tile.y);
        return static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
    };
    EXPECT_EQ(distance(Floor::instance->nearest_walkable(hero_tile, hero_tile.x, hero_tile.y, pet->get_params())),
              distance(pet_tile));
    // Put back before time moves on, so that the floor and the pet agree again about where it
    // stands.
    below->occupant = pet;
    EXPECT_EQ(Floor::instance->pets, std::vector<LiveObject*>{pet});
    EXPECT_EQ(pet->color.a, 0) << "fully transparent on arrival";
    // Floor 1 is visited for the first time here, so play is resumed by hand instead of waiting
    // for a banner to run out.
    screen.set_state(GameScreen_Playing);
    // Halfway through, the opacity must lie strictly between the two ends. The second half gets 1
    // ms more, so that rounding cannot stop the fade just short of its end.
    frame(GameScreen::PET_FADE_MS / 2.0f);
    EXPECT_GT(pet->color.a, 0);
    EXPECT_LT(pet->color.a, 255);
    frame(GameScreen::PET_FADE_MS / 2.0f + 1.0f);
    EXPECT_EQ(pet->color, own);
}

TEST_F(GameScreenGLTest, AchievementsAndStatisticsOfTheRunAreSavedWhenTheScreenShutsDown)
{
    const std::string stats_path = temp.path() + "/stats.sav";
    const std::string statistics_path = temp.path() + "/statistics.sav";
    // Both are locals, destroyed before TearDown runs, so the test must shut the screen down
    // itself while they still live.
    Achievements achievements(stats_path);
    LeaderboardsAPI_File statistics(statistics_path);
    ASSERT_TRUE(screen.enter());

    // Progress short of a target and a few changes: neither writes its file by itself.
    const int32_t quests = 7;
    achievements.add_progress(Achievement_Complete50Quests, quests);
    achievements.increment(Achievement_Find50HiddenStash);
    const int32_t steps = 321;
    const int32_t gold = 4500;
    statistics.set_stat_int("StepsTaken", &steps);
    statistics.set_stat_int("GoldCollected", &gold);
    // Without the files being absent here, finding them later would not prove that the shutdown
    // wrote them.
    ASSERT_FALSE(std::filesystem::exists(stats_path));
    ASSERT_FALSE(std::filesystem::exists(statistics_path));

    screen.shutdown();
    // Read back by new readers while the run's own still live: what the files hold, not what memory does.
    Achievements saved_achievements(stats_path);
    EXPECT_EQ(saved_achievements.get_counter(Achievement_Complete50Quests).current, quests);
    EXPECT_EQ(saved_achievements.get_counter(Achievement_Find50HiddenStash).current, 1);
    // A counter the test never touched still reads 0, so the progress was stored under the right
    // achievements.
    EXPECT_EQ(saved_achievements.get_counter(Achievement_BeatBoss).current, 0);
    LeaderboardsAPI_File saved_statistics(statistics_path);
    // Starts at a value that was never stored, so a read that reports success without writing is
    // caught. The second read is covered too, since 321 left over from the first is not 4500.
    int32_t value = -1;
    EXPECT_TRUE(saved_statistics.get_stat_int("StepsTaken", &value));
    EXPECT_EQ(value, steps);
    EXPECT_TRUE(saved_statistics.get_stat_int("GoldCollected", &value));
    EXPECT_EQ(value, gold);
    EXPECT_EQ(statistics.get_changes(), 0) << "nothing left unsaved";
}

TEST_F(GameScreenGLTest, TheCompactInterfaceGetsTheCompactInventoryAtTheLowerLeftCorner)
{
    // The setting decides which inventory class enter() builds, so it has to be made first; the
    // cast below tells the two classes apart.
    config->compact_gui = true;
    ASSERT_TRUE(screen.enter());
    auto* inventory = dynamic_cast<Menu_InventoryCompact*>(Menu_Inventory::instance);
    ASSERT_NE(inventory, nullptr);
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    // 5 pixels above the visible screen's bottom, raised 65 more where the screen has room for it.
    float bottom_gap = 5.0f;
    // With a visible height of 720 from y 0, an inventory 400 high leaves 250, which is more than
    // 5, so the gap becomes 70 and the window's top is at 250. One 660 high leaves -10, and the
    // gap stays 5.
    if (visible.y + visible.height - inventory->get_height() - bottom_gap - 65.0f > 5.0f)
        bottom_gap += 65.0f;
    EXPECT_FLOAT_EQ(inventory->position.x, visible.x);
    // The position is the window's upper edge, so its height is added to compare the lower edges.
    EXPECT_FLOAT_EQ(inventory->position.y + inventory->get_height(), visible.y + visible.height - bottom_gap);
    EXPECT_EQ(inventory->home_position, inventory->position);
    EXPECT_FALSE(inventory->is_visible());
    EXPECT_EQ(inventory->current_tab, Menu_InventoryCompact::Page_Inventory);
    screen.shutdown();
    EXPECT_EQ(Menu_Inventory::instance, nullptr);
}

TEST_F(GameScreenGLTest, TheInventoryCannotBeDraggedAndItsStatsPanelStaysWithIt)
{
    for (bool compact : {false, true})
    {
        SCOPED_TRACE(compact ? "compact interface" : "full interface");
        config->compact_gui = compact;
        // The same screen object is entered once per interface. The shutdown at the end of a pass
        // takes the hero out of the profile, so the second pass also begins without one.
        ASSERT_TRUE(screen.enter());
        Menu_Inventory* inventory = Menu_Inventory::instance;
        ASSERT_NE(inventory, nullptr);
        inventory->show(true, false);
        EXPECT_FALSE(inventory->draggable);
        // Taken after show(), so that a move made by showing the window is not mistaken for a
        // drag.
        const Vector2<float> window = inventory->position;
        const Vector2<float> level = inventory->stat_rows[Menu_Inventory::Row_Level]->position;
        const Vector2<float> head = inventory->equipment_slots[EquipmentSlot_Head]->position;

        // A press on the frame, away from the cells, and the pointer pulled away with the button held, through
        // the screen's routing of the pointer to the menus.
        Orvane::Mouse* mouse = Orvane::Mouse::instance;
        const Vector2<float> grip = window + Vector2<float>(10.0f, 10.0f);
        const Vector2<float> pull(120.0f, -60.0f);
        mouse->set_position(grip.x, grip.y);
        mouse->update();
        // If the interface were scaled against the window, the press would land somewhere else and
        // the test would pass without ever gripping the frame.
        ASSERT_EQ(mouse->get_position(), grip) << "window pixels are the interface's here";
        // Each change is followed by its own update(), so that the press, the moves and the
        // release reach the listeners one after another.
        mouse->set_button(SDL_BUTTON_LEFT, true);
        mouse->update();
        for (int step = 1; step <= 4; ++step)
        {
            // The pull is made in quarters: (30, -15) from the grip at step 1, up to (120, -60) at
            // step 4, as a hand would move it and not in one jump.
            const Vector2<float> at = grip + pull * (static_cast<float>(step) / 4.0f);
            mouse->set_position(at.x, at.y);
            mouse->update();
        }
        // Released within the pass, so that the next one does not begin with the button down.
        mouse->set_button(SDL_BUTTON_LEFT, false);
        mouse->update();

        EXPECT_EQ(inventory->position, window);
        // The row and the slot have positions of their own, so either could drift while the window
        // itself stayed in place.
        EXPECT_EQ(inventory->stat_rows[Menu_Inventory::Row_Level]->position, level);
        EXPECT_EQ(inventory->equipment_slots[EquipmentSlot_Head]->position, head);
        screen.shutdown();
    }
}

TEST_F(GameScreenGLTest, TheGamePadInterfaceHasItsOwnMenusAndTheEffectsRowStandsInTheBottomLeftCorner)
{
    // The profile's flag alone picks the interface on entry. Nothing in this test calls
    // input.update(), which takes the run out of this mode when no pad is connected.
    profile->gamepad_mode = true;
    ASSERT_TRUE(screen.enter());
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    // The middle of the whole back buffer, where the general menu stands. The effects row is
    // placed from the visible rectangle instead, which need not be the same.
    const Vector2<float> centre(static_cast<float>(gfx->get_back_buffer_width()) / 2.0f,
                                static_cast<float>(gfx->get_back_buffer_height()) / 2.0f);

    ASSERT_NE(Gui_Alerts::instance, nullptr);
    EXPECT_FLOAT_EQ(Gui_Alerts::instance->depth, 0.16f);
    ASSERT_NE(screen.interaction_hint, nullptr);
    EXPECT_FALSE(screen.interaction_hint->is_visible());
    const auto& in_main_scene = screen.main_scene->get_objects();
    // Held as the base type so that std::find can compare it with the scene's entries. The hint
    // belongs to the main scene, not to the scene of the interface.
    const Orvane::Object2d* hint = screen.interaction_hint;
    EXPECT_NE(std::find(in_main_scene.begin(), in_main_scene.end(), hint), in_main_scene.end());
    EXPECT_TRUE(screen.gui_scene->depth_sorting);
    ASSERT_NE(TileSelector::instance, nullptr);
    EXPECT_TRUE(TileSelector::instance->pad_mode);

    ASSERT_NE(MiniMap::instance, nullptr);
    EXPECT_FALSE(MiniMap::instance->is_visible());
    GeneralMenu_Gamepad* general = GeneralMenu_Gamepad::instance;
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->position, centre);
    EXPECT_EQ(general->inventory_grid, Vector2<int>(7, 5));
    EXPECT_EQ(general->store_grid, Vector2<int>(5, 6));
    EXPECT_FLOAT_EQ(general->slot_size, 42.0f);
    EXPECT_TRUE(general->draggable);
    EXPECT_FALSE(general->is_visible());
    auto* bar = dynamic_cast<Main_Bar_GamePad*>(Main_Bar::instance);
    ASSERT_NE(bar, nullptr) << "the pad's own bar";
    EXPECT_TRUE(bar->is_visible());
    EXPECT_FLOAT_EQ(bar->depth, 0.25f);
    ActiveEffectsPool* effects = ActiveEffectsPool::instance;
    ASSERT_NE(effects, nullptr);
    // For a visible rectangle of 1280 by 720 from (0, 0) this is (40, 670).
    EXPECT_EQ(effects->position, Vector2<float>(visible.x + 40.0f, visible.y + visible.height - 50.0f));
    EXPECT_EQ(effects->get_layout(), ActiveEffectsPool::Layout_Browsing);
    EXPECT_NE(effects->get_pad_glyph(), nullptr);
    EXPECT_TRUE(effects->is_visible());
    // The interface scene sorts by depth, so these values set an order: the pause menu 0.125, the
    // alerts 0.16, the effects row 0.2498 and the bar 0.25. The row differs from the bar by
    // 0.0002, enough to keep the two from being level. A change to one value has to keep the
    // order.
    EXPECT_FLOAT_EQ(effects->depth, 0.2498f);
    ASSERT_NE(PauseMenu::instance, nullptr);
    EXPECT_FALSE(PauseMenu::instance->is_visible());
    EXPECT_FLOAT_EQ(PauseMenu::instance->depth, 0.125f);
    const auto& in_gui_scene = screen.gui_scene->get_objects();
    // Looked for by type among the scene's objects, since a bar of any position or name would be
    // wrong in this mode.
    EXPECT_TRUE(std::none_of(in_gui_scene.begin(), in_gui_scene.end(),
                             [](Orvane::Object2d* object) { return dynamic_cast<MenusBar*>(object) != nullptr; }));
    // The inventory and the store are the general menu's tabs' windows, never menus of their own.
    ASSERT_NE(general->inventory_tab(), nullptr);
    ASSERT_NE(general->store_tab(), nullptr);
    EXPECT_EQ(Menu_Inventory::instance, general->inventory_tab()->menu);
    EXPECT_EQ(StoreMenu::instance, general->store_tab()->menu);
    const auto& registered = screen.menu_manager->get_menus();
    // The general menu's tabs already hold these two windows. Registered with the menu manager as
    // well, they would be under two holders at once.
    EXPECT_EQ(std::find(registered.begin(), registered.end(), Menu_Inventory::instance), registered.end());
    EXPECT_EQ(std::find(registered.begin(), registered.end(), StoreMenu::instance), registered.end());
    EXPECT_EQ(Menu_Journal::instance, nullptr);
    const auto& pad_listeners = Orvane::GamePadManager::instance->get_listeners();
    EXPECT_NE(std::find(pad_listeners.begin(), pad_listeners.end(), &screen), pad_listeners.end());

    // Closing the menus in this mode ends the row's browsing.
    effects->add_effect("poisoned");
    effects->begin_browse();
    screen.close_menus();
    EXPECT_FALSE(effects->browsing);

    screen.shutdown();
    EXPECT_EQ(GeneralMenu_Gamepad::instance, nullptr);
    EXPECT_EQ(ActiveEffectsPool::instance, nullptr);
    EXPECT_EQ(Main_Bar::instance, nullptr);
    const auto& after = Orvane::GamePadManager::instance->get_listeners();
    EXPECT_EQ(std::find(after.begin(), after.end(), &screen), after.end());
}

TEST_F(GameScreenGLTest, AtTwiceTheGameSpeedOnlyTheFloorRunsFaster)
{
    ASSERT_TRUE(screen.enter());
    PacedMenu menu;
    guiMenuManager::instance->add_menu(&menu);
    menu.set_visible(true);
    PacedCreature creature;
    // Pushed straight into the list and given no tile: it has to be updated with the floor's
    // creatures, not to stand anywhere.
    Floor::instance->enemies.push_back(&creature);
    HealthIndicator* gauge = Main_Bar::instance->hp_indicator;
    // One long frame lets the gauge finish any slide left from entering, so that both measurements
    // below start from a gauge that moves for the hit alone.
    frame(1000.0f);
    ASSERT_FLOAT_EQ(gauge->get_displayed_value(), static_cast<float>(screen.hero->current_hp)) << "settled";
    // The hit takes 40 points, and the hero has to survive it.
    ASSERT_GT(screen.hero->current_hp, 40);

    // The hit-point gauge slides by the time it is given: the same distance in a frame at either speed.
    screen.hero->current_hp -= 40;
    // The settling frame was recorded too. Cleared here, the lists end up with exactly the two
    // measured frames.
    creature.seen.clear();
    menu.seen.clear();
    float before = gauge->get_displayed_value();
    // The 40 points have to be more than the gauge covers in two such frames. If it arrived during
    // the second, that slide would be cut short and the distances would differ for a reason other
    // than speed.
    frame(60.0f);
    const float at_normal_speed = before - gauge->get_displayed_value();
    // Changed in the middle of the run, with no new entry: the next frame must already give the
    // floor 60 x 2 = 120 ms.
    config->global_game_speed = 2.0f;
    before = gauge->get_displayed_value();
    frame(60.0f);
    const float at_double_speed = before - gauge->get_displayed_value();

    EXPECT_EQ(creature.seen, (std::vector<float>{60.0f, 120.0f})) << "the floor's creatures at the game's speed";
    EXPECT_EQ(menu.seen, (std::vector<float>{60.0f, 60.0f})) << "the menus at the frame's";
    EXPECT_GT(at_normal_speed, 0.0f);
    EXPECT_FLOAT_EQ(at_double_speed, at_normal_speed) << "the bar at the frame's";
    // The creature is a local, so it must leave the floor's list before TearDown shuts the screen
    // down. Taking the last entry is right as long as nothing was added after it.
    Floor::instance->enemies.pop_back();
}

TEST_F(GameScreenGLTest, StoppingOnStairsEntersTheFloorTheyLeadToAndSaves)
{
    ASSERT_TRUE(screen.enter());
    // Built after entering, because the slot gets its name when the new game is made.
    const std::string save_path = temp.path() + "/" + profile->slot_name + ".save";
    const auto read_save = [&save_path]
    {
        std::ifstream in(save_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case
    {
        const char* name;
        int distance; // free tiles in a line before the stairs, the hero on the farthest
    };
    // The second case starts from the floor the first one led to, which is why the floor and the
    // hero's movement parameters are fetched again in each pass.
    for (const Case& c : {Case{"a step onto them", 1}, Case{"a walk that ends on them", 3}})
    {
        SCOPED_TRACE(c.name);
        // Arriving on a new floor in the first case can leave its banner up, and the second case
        // has to start in play.
        screen.set_state(GameScreen_Playing);
        Floor* floor = Floor::instance;
        AStarGridParams* mover = screen.hero->get_params();
        const auto plain = [&](int x, int y)
        {
            // get_tile gives null outside the floor, and that is tested first, so the later
            // conditions see real tiles. Other stairs are refused because stopping on them would
            // change the floor too early.
            const Tile* t = floor->get_tile(x, y);
            return t != nullptr && t->type != Tile_StairsDown && t->type != Tile_StairsUp && t->occupant == nullptr &&
                   floor->is_walkable(x, y, mover);
        };
        // Stairs that lead somewhere with `distance` plain tiles before them in one of the four directions.
        const StairLink* link = nullptr;
        Vector2<int> step;
        for (const StairLink& candidate : floor->descriptor->stairs)
        {
            for (const Vector2<int> d :
                 {Vector2<int>(1, 0), Vector2<int>(-1, 0), Vector2<int>(0, 1), Vector2<int>(0, -1)})
            {
                bool free = candidate.linked_floor != -1;
                // The direction d is the one the hero will walk, so the free tiles lie behind the
                // stairs against it. For stairs at (10, 5), d of (1, 0) and a distance of 3, the
                // tiles (9, 5), (8, 5) and (7, 5) must be plain, and the hero starts on (7, 5).
                for (int k = 1; free && k <= c.distance; ++k)
                    free = plain(candidate.tile.x - k * d.x, candidate.tile.y - k * d.y);
                // The loops run on after a match, so the null test is what keeps the first one
                // found.
                if (free && link == nullptr)
                {
                    link = &candidate;
                    step = d;
                }
            }
        }
        ASSERT_NE(link, nullptr) << "no stairs with room before them on floor " << profile->current_floor;
        // Copied, so that the checks made after the change of floor do not lean on a pointer into
        // the floor that was left.
        const StairLink taken = *link;
        const Vector2<int> from = taken.tile - step * c.distance;
        // The occupant and the drawn position are separate. If just one were moved, the hero would
        // stand on one tile and be shown on another.
        floor->set_occupant(screen.hero, from.x, from.y, true);
        screen.hero->position = floor->tile_to_character_position(from.x, from.y);
        const int floor_before = profile->current_floor;
        // Read just before the walk, so that a difference afterwards comes from this change of
        // floor and not from an earlier save.
        const std::string save_before = read_save();

        if (c.distance == 1)
        {
            // Rows grow downwards, so a positive y step is Direction_Down. Exactly one part of the
            // step is not zero, which makes the order of the tests harmless.
            const Direction towards = step.x > 0   ? Direction_Right
                                      : step.x < 0 ? Direction_Left
                                      : step.y > 0 ? Direction_Down
                                                   : Direction_Up;
            ASSERT_TRUE(screen.bump_in_direction(towards));
        }
        else
        {
            ASSERT_TRUE(screen.walk_hero_to(taken.tile.x, taken.tile.y));
        }
        // Stops at the first frame on another floor. The limit of 600 frames, 9600 ms, turns a
        // hero that never arrives into a failed check instead of an endless loop.
        for (int i = 0; i < 600 && profile->current_floor == floor_before; ++i)
            frame(16.0f);

        EXPECT_EQ(profile->current_floor, taken.linked_floor);
        EXPECT_EQ(Floor::instance->descriptor, dungeon->floors[taken.linked_floor]);
        // The arrival tile belongs to the link that was taken, and need not be the floor's start
        // tile.
        EXPECT_EQ(screen.hero->get_tile_position(), taken.arrival);
        // Compared inside EXPECT_TRUE so that a failure does not print two binary saves.
        EXPECT_TRUE(read_save() != save_before) << "the save holds the new floor";
    }
}

TEST_F(GameScreenGLTest, ADrinkHoldsTheTurnUntilItsAnimationEnds)
{
    ASSERT_TRUE(screen.enter());
    // After entering, the hero may not be free to act at once; up to 120 frames, 1920 ms, are
    // allowed before the test gives up.
    for (int i = 0; i < 120 && !screen.hero_can_act(); ++i)
        frame(16.0f);
    ASSERT_TRUE(screen.hero_can_act());
    TurnHandler* turns = TurnHandler::instance;
    auto* potion = new Item(ItemType_Drink);
    potion->label = "Potion";
    ASSERT_TRUE(screen.use_item(potion));
    ASSERT_EQ(screen.hero->current_action, Action_Drink);
    ASSERT_NE(screen.hero->current_animation, nullptr);
    ASSERT_NE(screen.hero->current_animation->definition, nullptr);
    float length_ms = 0.0f;
    // The length is summed from the animation's own frames, so the test follows the content when
    // the drink is made longer or shorter.
    for (const Orvane::SpriteAnimFrame& shown : screen.hero->current_animation->definition->frames)
        length_ms += shown.duration;
    ASSERT_GT(length_ms, 100.0f) << "the hero's drink is animated";

    const float step_ms = 10.0f;
    float played_ms = 0.0f;
    // Stops before the animation could end. For a length of 125 ms the turn is checked before each
    // of 12 frames, the last check at 110 ms, and the loop leaves with 120 ms played.
    for (; played_ms + step_ms < length_ms; played_ms += step_ms)
    {
        ASSERT_TRUE(turns->action_turn->is_held()) << "at " << played_ms << " ms of " << length_ms;
        EXPECT_FALSE(screen.hero_can_act());
        EXPECT_EQ(turns->current, 0) << "no other actor comes";
        frame(step_ms);
    }
    // The remainder is shorter than two steps, so up to three frames are allowed for the animation
    // to end and the turn to be let go.
    for (int i = 0; i < 3 && turns->action_turn->is_held(); ++i)
        frame(step_ms);
    EXPECT_FALSE(turns->action_turn->is_held()) << "freed when the drink has played";
    EXPECT_TRUE(screen.hero_can_act());
}

// The last pad went away: the profile leaves game-pad mode and the run, saved, is entered again from its save with
// the interface of the mouse and the keyboard, holding what it held.
TEST_F(GameScreenGLTest, WithNoPadLeftTheRunComesBackWithTheMouseAndKeyboardInterface)
{
    profile->gamepad_mode = true;
    Orvane::ScreenManager screens;
    // The run uses a screen of its own, entered by name through the screen manager. The fixture's
    // screen is never entered, so TearDown leaves it alone.
    auto* run = new GameScreen();
    screens.add_screen(run);
    screens.start();
    screens.go_to_screen("GameScreen");
    ASSERT_EQ(GameScreen::instance, run);
    ASSERT_NE(dynamic_cast<Main_Bar_GamePad*>(Main_Bar::instance), nullptr);
    ASSERT_FALSE(run->cursor->is_visible());
    // Collects names and not pointers, because the items and the menu holding them belong to an
    // interface that is replaced. The inventory is looked up on each call for the same reason.
    // Empty slots are passed over, so the order of the items counts but the gaps between them do
    // not.
    const auto carried = []()
    {
        std::vector<std::string> names;
        for (const Menu_Item_Container::InventorySlot* slot : Menu_Inventory::instance->slots)
            if (slot != nullptr && slot->item != nullptr)
                names.push_back(slot->item->get_name());
        return names;
    };
    const std::vector<std::string> items = carried();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(items.empty());
    const Vector2<int> tile = run->hero->get_tile_position();
    const int floor_number = profile->current_floor;
    // On a machine with a pad plugged in the mode would have a reason to stay, so the test stops
    // here with a clear cause.
    ASSERT_EQ(Orvane::GamePadManager::instance->connected_count(), 0);

    // The whole change happens inside this one call: the pad's absence is noticed, the run saved
    // and the screen entered again. No frame() is needed before the checks.
    input.update(); // a frame with no pad
    EXPECT_FALSE(profile->gamepad_mode);
    // The screen object is the same, but what it made on entering is not, so the bar, the scene,
    // the cursor and the hero are all read again below.
    ASSERT_EQ(GameScreen::instance, run);
    EXPECT_EQ(run->get_state(), GameScreen_Playing);
    EXPECT_EQ(dynamic_cast<Main_Bar_GamePad*>(Main_Bar::instance), nullptr) << "the mouse's bar";
    EXPECT_EQ(GeneralMenu_Gamepad::instance, nullptr);
    EXPECT_NE(Menu_Journal::instance, nullptr);
    const auto& in_gui_scene = run->gui_scene->get_objects();
    EXPECT_TRUE(std::any_of(in_gui_scene.begin(), in_gui_scene.end(),
                            [](Orvane::Object2d* object) { return dynamic_cast<MenusBar*>(object) != nullptr; }));
    EXPECT_TRUE(run->cursor->is_visible());
    EXPECT_FALSE(TileSelector::instance->pad_mode);
    const auto& pad_listeners = Orvane::GamePadManager::instance->get_listeners();
    EXPECT_EQ(std::find(pad_listeners.begin(), pad_listeners.end(), run), pad_listeners.end());
    // The tile and the floor number were kept as values, so they can be compared after the hero
    // they were read from is gone.
    EXPECT_EQ(run->hero->get_tile_position(), tile);
    EXPECT_EQ(profile->current_floor, floor_number);
    EXPECT_EQ(carried(), items) << "the inventory came back whole";

    // The profile is now out of game-pad mode, so a second update that still finds no pad has
    // nothing left to change.
    input.update();
    EXPECT_EQ(GameScreen::instance, run) << "once is enough";
}
