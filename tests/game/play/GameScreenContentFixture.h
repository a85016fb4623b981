/*
 * Gives a test a complete run to enter, advance and inspect without the game's main loop. SetUp
 * builds the services one on another and leaves the screen unentered, so a test can still change
 * the settings or the profile that entering reads. Time then moves through frame(), and what was
 * logged is read back through warnings_with(). TearDown shuts the screen down first and releases
 * the services in the reverse of the order they were made in.
 */
#pragma once
// The in-game screen over the committed content under a GL context: the run's services made as the game makes them
// (settings, translations, crafter, database, dungeon, sound, quests, a profile saving to a scratch folder) and a
// screen the tests enter themselves; a screen left entered is shut down before the services go.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/Random.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/input/Input.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/play/GameHooks.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/QuestManager.h"
#include "game/world/Dungeon.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Murkhollow
{
class GameScreenContentFixture : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip in the base SetUp ends just that function, so without this check the rest would
        // go on with no GL context.
        if (IsSkipped())
            return;
        log.add_logger(&logger);
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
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
        // Set before a test can enter the screen, since entering without a hero already writes a
        // save.
        profile->save_folder = temp.path();
        // Seeding last makes the draws of a test start from one point, whatever the services drew
        // while they loaded.
        Orvane::random_set_seed(45);
    }

    void TearDown() override
    {
        // False when a test has shut the screen down itself or ran a GameScreen of its own, so
        // neither is shut down here.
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

    // Input is not read here; a test that needs it calls input.update().
    void frame(float ms) { animations.update(ms); }

    int warnings_with(const std::string& part) const
    {
        // A line counts when it begins with "1:" and holds the part anywhere, over all lines since
        // the list was last cleared.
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
} // namespace Murkhollow
