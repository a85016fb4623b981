// The in-game screen entered over the committed content, as the game enters it: the run's objects, a new game when
// the profile has none, the dungeon, the floor, the banner of a first visit, the music list, and a shutdown that
// leaves nothing of the run behind.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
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
#include "game/gui/AdventureLog.h"
#include "game/gui/DialogBalloon.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Pet.h"
#include "game/rules/QuestManager.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/CutsceneEnteringFloor.h"
#include "game/world/Dungeon.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const std::string ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";

class GameScreenGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        log.add_logger(&logger);
        resources.set_root_folder(ROOT);
        add_game_resource_folders(resources);
        resources.set_loader(Orvane::ResourceType_ParticleSystemDefs, Orvane::load_particle_system_defs_resource);
        resources.set_loader(Orvane::ResourceType_AnimBank, Orvane::load_anim_bank_resource);
        config = std::make_unique<ConfigManager>();
        config->shown_tutorials = true;
        localization = std::make_unique<Localization>();
        crafter = std::make_unique<AssetsCrafter>();
        database = std::make_unique<Database>(Database::EMPTY);
        database->load_all();
        dungeon = std::make_unique<Dungeon>();
        sound = std::make_unique<GameSound>();
        quests = std::make_unique<QuestManager>();
        profile = std::make_unique<Profile>();
        profile->save_folder = temp.path();
        Orvane::random_set_seed(45);
    }

    void TearDown() override
    {
        if (GameScreen::instance == &screen)
            screen.shutdown();
        profile.reset();
        quests.reset();
        sound.reset();
        dungeon.reset();
        database.reset();
        crafter.reset();
        localization.reset();
        config.reset();
        GLContextFixture::TearDown();
    }

    void frame(float ms) { animations.update(ms); }

    int warnings_with(const std::string& part) const
    {
        return static_cast<int>(std::count_if(logger.lines.begin(), logger.lines.end(),
                                              [&part](const std::string& line) {
                                                  return line.rfind("1:", 0) == 0 &&
                                                         line.find(part) != std::string::npos;
                                              }));
    }

    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os;
    TestSupport::TempFolder temp;
    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
    Orvane::Input input;
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<AssetsCrafter> crafter;
    std::unique_ptr<Database> database;
    std::unique_ptr<Dungeon> dungeon;
    std::unique_ptr<GameSound> sound;
    std::unique_ptr<QuestManager> quests;
    std::unique_ptr<Profile> profile;
    GameScreen screen;
};
} // namespace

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
    const auto listed = [this](const auto& list) { return std::find(list.begin(), list.end(), &screen) != list.end(); };
    EXPECT_TRUE(listed(Orvane::Mouse::instance->get_listeners()));
    EXPECT_TRUE(listed(Orvane::Keyboard::instance->get_listeners()));
    EXPECT_TRUE(listed(input.get_listeners()));

    // A target still set when the run is left is let go before what its release would reach.
    screen.set_target(screen.hero);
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
    EXPECT_EQ(profile->hero, nullptr) << "the run's hero went with the run";
    EXPECT_FALSE(listed(Orvane::Mouse::instance->get_listeners()));
    EXPECT_FALSE(listed(Orvane::Keyboard::instance->get_listeners()));
    EXPECT_FALSE(listed(input.get_listeners()));
    EXPECT_FALSE(listed(Orvane::GamePadManager::instance->get_listeners()));
}

TEST_F(GameScreenGLTest, AGeneratedDungeonIsKeptAndAFloorOutsideItEntersFloor0WithOneWarning)
{
    profile->new_game(HeroClass_Assassin, "mansion", Difficulty_Hard, "Vex", "vex01");
    FloorGenParams params = new_game_params(60, "mansion");
    dungeon->generate(params, 0, Difficulty_Hard);
    ASSERT_FALSE(dungeon->floors.empty());
    const FloorDescriptor* first = dungeon->floors.front();
    profile->current_floor = 99;
    config->ambient_snd_only = true;
    logger.lines.clear();

    ASSERT_TRUE(screen.enter());
    EXPECT_EQ(dungeon->floors.front(), first) << "not generated again";
    EXPECT_EQ(profile->current_floor, 0);
    EXPECT_EQ(warnings_with("Floor 99 is not in the dungeon"), 1);
    EXPECT_EQ(screen.music.normal_tracks, std::vector<std::string>{"cave-amb"});
    EXPECT_FALSE(Main_Bar::instance->mana_indicator->is_visible()) << "an assassin has no mana";
    EXPECT_TRUE(std::filesystem::exists(temp.path() + "/vex01.save"));
}

TEST_F(GameScreenGLTest, TheFirstVisitOfADeeperFloorShowsTheBannerThenPlays)
{
    ASSERT_TRUE(screen.enter());
    ASSERT_GE(dungeon->floors.size(), 3u);
    EXPECT_EQ(screen.overlay, nullptr) << "floor 0 shows no banner";

    screen.hero->tile = Vector2<int>(-1, -1);
    screen.enter_floor(2, nullptr);
    Vector2<int> start;
    ASSERT_TRUE(dungeon->find_start_tile(start, 2));
    EXPECT_EQ(screen.hero->get_tile_position(), start) << "a hero without a tile starts on the start tile";
    EXPECT_EQ(screen.get_state(), GameScreen_Cutscene);
    ASSERT_EQ(screen.overlay, screen.floor_banner);
    EXPECT_NE(screen.floor_banner->message.find('3'), std::string::npos) << screen.floor_banner->message;
    EXPECT_EQ(screen.floor_banner->message.find("%floor%"), std::string::npos);
    EXPECT_FLOAT_EQ(screen.floor_banner->time_left_ms, GameScreen::BANNER_MS);
    EXPECT_NE(screen.gui_scene->find_object("CutsceneEnteringFloor"), nullptr);
    EXPECT_TRUE(dungeon->floors[2]->discovered);

    frame(6990.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Cutscene);
    frame(20.0f);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    EXPECT_EQ(screen.gui_scene->find_object("CutsceneEnteringFloor"), nullptr);

    screen.enter_floor(1, nullptr);
    screen.set_state(GameScreen_Playing);
    screen.enter_floor(2, nullptr);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing) << "a visited floor shows no banner";
}

TEST_F(GameScreenGLTest, PetsFollowOntoTheNearestWalkableTileAndFadeIn)
{
    ASSERT_TRUE(screen.enter());
    auto* pet = new Pet();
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
    // With the pet off its tile, that tile is again the nearest walkable one to the hero.
    below->occupant = nullptr;
    EXPECT_EQ(Floor::instance->nearest_walkable(hero_tile, hero_tile.x, hero_tile.y, pet->get_params()), pet_tile);
    below->occupant = pet;
    EXPECT_EQ(Floor::instance->pets, std::vector<LiveObject*>{pet});
    EXPECT_EQ(pet->color.a, 0) << "fully transparent on arrival";
    screen.set_state(GameScreen_Playing);
    frame(GameScreen::PET_FADE_MS / 2.0f);
    EXPECT_GT(pet->color.a, 0);
    EXPECT_LT(pet->color.a, 255);
    frame(GameScreen::PET_FADE_MS / 2.0f + 1.0f);
    EXPECT_EQ(pet->color, own);
}
