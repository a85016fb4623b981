#include "game/rules/QuestManager.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/sound/SoundManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Gold.h"
#include "game/data/Localization.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Tile.h"
#include "game/world/TileSlot.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/gui/GuiTestResources.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr const char* QUEST_TEST_THEME = "crypt";

// The journal's tab of quests as the rules add and drop quests: the rules' quest journal over a floor of a known
// theme (one monster, "rat", with stats of its own), the run's screen with its hero and camera, a language whose
// quest texts reorder their values, and the log, alerts, sounds, achievements and profile a quest reaches.
class QuestJournalTabTest : public FloorMapFixture
{
protected:
    QuestJournalTabTest()
    {
        gfx.set_back_buffer(1280, 720);
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        adventure_log = std::make_unique<AdventureLog>();
        adventure_log->add_full_stop = false;
        alerts = std::make_unique<Gui_Alerts>(Vector2<float>(640, 480), 0.2f);

        const std::string path = temp / "quests.lang";
        std::ofstream lang(path);
        lang << "<lines><line original=\"Kill %s\">Slay %s</line>"
             << "<line original=\"Search\">Find %s</line>"
             << "<line original=\"QUEST_KILL_DESCRIPTION\">floor {2}, {1}: {0}</line>"
             << "<line original=\"QUEST_SEARCH_DESCRIPTION\">{0} / {1} / {2}</line>"
             << "<line original=\"Gained %i XP for completing quest '%s'\">'{1}' gave {0} XP</line>"
             << "<line original=\"Center\">middle</line><line original=\"XP\">xp</line>";
        // Without a line a text translates to nothing once a language is loaded.
        for (const char* kept : {"North-West", "North", "North-East", "West", "East", "South-West", "South",
                                 "South-East", "unknown", "Quest completed!", "New quest added to Journal"})
            lang << "<line original=\"" << kept << "\">" << kept << "</line>";
        lang << "</lines>";
        lang.close();
        EXPECT_TRUE(localization.load_translation_file(path));

        auto* rat = new EntityDefinition();
        rat->name = "rat";
        rat->kind = Creature_Enemy;
        database.entities.push_back(rat);
        rat_stats.stats.fill(10);
        theme = new FloorTheme();
        theme->name = QUEST_TEST_THEME;
        theme->monsters = {FloorMonster{"rat", &rat_stats, 90, nullptr}};
        database.floor_themes.push_back(theme);

        build_floor(40, 30);
        profile.dungeon_name = "mansion";
        screen.hero = &hero;
        floor->set_occupant(&hero, 2, 2, true);
        screen.enter_scenes();
        // The camera shows tiles 0..10 by 0..10; quests land beyond it.
        screen.camera->origin = Vector2<float>(0, 0);
        screen.camera->position = Vector2<float>(0, 0);
        screen.camera->size = Vector2<float>(240, 240);
        Orvane::random_set_seed(47);
        logger.lines.clear();
    }

    ~QuestJournalTabTest() override
    {
        quests.release_all_quests();
        release_creatures();
        release_quest_items();
        screen.shutdown();
    }

    // The floor's teardown in the fixture frees only what the fixture made.
    void release_quest_items()
    {
        for (const auto& column : floor->tiles)
        {
            for (Tile* tile : column)
            {
                for (GameObject* object : std::vector<GameObject*>(tile->objects))
                {
                    if (object->get_name().rfind("custom_item_", 0) == 0)
                        object->release();
                }
            }
        }
    }

    void build_floor(int width, int height)
    {
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        build(rows);
        descriptor.theme_name = QUEST_TEST_THEME;
        descriptor.floor_number = 0;
    }

    void release_creatures()
    {
        for (LiveObject* enemy : std::vector<LiveObject*>(floor->enemies))
        {
            if (Tile* tile = floor->get_tile(enemy->get_tile_position().x, enemy->get_tile_position().y))
                tile->occupant = nullptr;
            enemy->release();
        }
    }

    Enemy* champion_of(const Quest& quest) const
    {
        const std::string& id = quest.objectives.at(0)->entries.at(1).a.text;
        for (LiveObject* enemy : floor->enemies)
        {
            if (enemy->unique_name == id)
                return dynamic_cast<Enemy*>(enemy);
        }
        return nullptr;
    }

    // A quest of the kind added to the journal as a stone would add it.
    Quest* listed(int kind)
    {
        Quest* quest = quests.generate_quest(kind);
        if (quest != nullptr)
            quests.quests.push_back(quest);
        return quest;
    }

    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> texts;
        for (const auto& line : adventure_log->get_lines())
            texts.push_back(line.text);
        return texts;
    }

    bool played(const std::string& sound) const
    {
        return logger.has("0:Unable to find sound " + sound + " in bank fx");
    }

    RecordingGfx gfx;
    Localization localization;
    Database database{Database::EMPTY};
    AssetsCrafter crafter;
    EntityStats rat_stats;
    FloorTheme* theme = nullptr;
    Orvane::AnimationManager animations;
    Orvane::SoundManager sounds{new TestSupport::SilentSoundDevice()};
    GameSound game_sound;
    Achievements achievements{temp / "stats.sav"};
    Profile profile;
    TurnHandler turns;
    std::unique_ptr<AdventureLog> adventure_log;
    std::unique_ptr<Gui_Alerts> alerts;
    Hero hero{HeroClass_Warrior};
    GameScreen screen;
    QuestManager quests;
};
} // namespace

TEST_F(QuestJournalTabTest, AddingAQuestListsItAndAnnouncesIt)
{
    JournalTab_Quests journal(Vector2<float>(300, 300), nullptr);
    Quest* quest = quests.add_random_quest();
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quests.quests.size(), 1u);
    EXPECT_EQ(journal.listed_quests(), std::vector<Quest*>{quest});
    const std::vector<std::string> lines = log_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "New quest added to Journal");
    EXPECT_EQ(lines.back(), quest->description);
    EXPECT_TRUE(played("quest_new"));

    quests.remove_quest(quest);
    EXPECT_TRUE(journal.listed_quests().empty()) << "its row leaves the journal";
    EXPECT_TRUE(quests.quests.empty());
}
