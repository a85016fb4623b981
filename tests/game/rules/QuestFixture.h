#pragma once
// A quest journal over a floor of a known theme (one monster, "rat", with stats of its own), the hero on it, a
// language whose quest texts reorder their values and the sounds completing a quest reaches. What runs the run (the
// model's stand-in or the game screen) is the test's own: it hands its run to place_hero() and its camera to
// aim_camera(), and calls release_quest_world() first when it goes, while that run still stands.
#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/sound/SoundManager.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"
#include "game/rules/Run.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"
#include "support/RecordingGfx.h"
#include "support/SilentSoundDevice.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

class QuestFixture : public FloorMapFixture
{
protected:
    static constexpr const char* QUEST_TEST_THEME = "crypt";

    QuestFixture()
    {
        using namespace Murkhollow;
        gfx.set_back_buffer(1280, 720);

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
    }

    // The run's hero is the fixture's, standing on tile (2, 2).
    void place_hero(Murkhollow::Run& run)
    {
        run.hero = &hero;
        floor->set_occupant(&hero, 2, 2, true);
    }

    // The camera shows tiles 0..10 by 0..10; quests land beyond it. The random draws start from a known seed and the
    // log from nothing.
    void aim_camera(Murkhollow::GameCamera& camera)
    {
        camera.origin = Orvane::Vector2<float>(0, 0);
        camera.position = Orvane::Vector2<float>(0, 0);
        camera.size = Orvane::Vector2<float>(240, 240);
        Orvane::random_set_seed(47);
        logger.lines.clear();
    }

    void release_quest_world()
    {
        quests.release_all_quests();
        release_creatures();
        release_quest_items();
    }

    // The floor's teardown in the fixture frees only what the fixture made.
    void release_quest_items()
    {
        for (const auto& column : floor->tiles)
        {
            for (Murkhollow::Tile* tile : column)
            {
                for (Murkhollow::GameObject* object : std::vector<Murkhollow::GameObject*>(tile->objects))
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
        for (Murkhollow::LiveObject* enemy : std::vector<Murkhollow::LiveObject*>(floor->enemies))
        {
            if (Murkhollow::Tile* tile = floor->get_tile(enemy->get_tile_position().x, enemy->get_tile_position().y))
                tile->occupant = nullptr;
            enemy->release();
        }
    }

    Murkhollow::Enemy* champion_of(const Murkhollow::Quest& quest) const
    {
        const std::string& id = quest.objectives.at(0)->entries.at(1).a.text;
        for (Murkhollow::LiveObject* enemy : floor->enemies)
        {
            if (enemy->unique_name == id)
                return dynamic_cast<Murkhollow::Enemy*>(enemy);
        }
        return nullptr;
    }

    // A quest of the kind added to the journal as a stone would add it.
    Murkhollow::Quest* listed(int kind)
    {
        Murkhollow::Quest* quest = quests.generate_quest(kind);
        if (quest != nullptr)
            quests.quests.push_back(quest);
        return quest;
    }

    bool played(const std::string& sound) const
    {
        return logger.has("0:Unable to find sound " + sound + " in bank fx");
    }

    RecordingGfx gfx;
    Murkhollow::Localization localization;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::AssetsCrafter crafter;
    Murkhollow::EntityStats rat_stats;
    Murkhollow::FloorTheme* theme = nullptr;
    Orvane::AnimationManager animations;
    Orvane::SoundManager sounds{new TestSupport::SilentSoundDevice()};
    Murkhollow::GameSound game_sound;
    Murkhollow::TurnHandler turns;
    Murkhollow::Hero hero{Murkhollow::HeroClass_Warrior};
    Murkhollow::QuestManager quests;
};
