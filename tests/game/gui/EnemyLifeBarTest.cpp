#include "game/gui/HealthStatus_Bar.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"
#include "tests/game/rules/LiveObjectFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Murkhollow;

namespace
{
// When an enemy's life bar is shown, with the bar the interface makes for it: the enemies' room of the rules' tests
// (14 x 7, the hero at (2, 3)) on the game screen.
class EnemyLifeBarTest : public LiveObjectFixture
{
protected:
    EnemyLifeBarTest()
    {
        Orvane::random_set_seed(11);
        Database::instance = &database;
        auto* sleeping = new StatusEffect();
        sleeping->name = "sleeping";
        sleeping->label = "Sleeping";
        database.status_effects[sleeping->name] = sleeping;
        build({
            "##############",
            "#............#",
            "#............#",
            "#............#",
            "#............#",
            "#............#",
            "##############",
        });
        set_seen(true);
        hero = std::make_unique<Hero>(HeroClass_Warrior);
        hero->auto_delete = false;
        hero->set_base_stat(Stat_Hp, 100);
        hero->current_hp = 100;
        hero->set_base_stat(Stat_SightRadius, 6);
        place(hero.get(), 2, 3);
        screen.hero = hero.get();
        turns.add_actor(hero.get());
    }

    ~EnemyLifeBarTest() override
    {
        screen.hero = nullptr;
        for (auto& column : floor->tiles)
            for (Tile* t : column)
                t->occupant = nullptr;
    }

    void place(LiveObject* creature, int x, int y)
    {
        floor->set_occupant(creature, x, y, true);
        creature->position = floor->tile_to_character_position(x, y);
    }

    // An awake orc that may act at once.
    Enemy* spawn(int x, int y, int sight = 6)
    {
        enemies.push_back(std::make_unique<Enemy>("orc"));
        Enemy* enemy = enemies.back().get();
        enemy->auto_delete = false;
        enemy->remove_status_effect("sleeping");
        enemy->set_base_stat(Stat_Hp, 40);
        enemy->current_hp = 40;
        enemy->set_base_stat(Stat_SightRadius, sight);
        enemy->wait_ms = 0.0f;
        place(enemy, x, y);
        turns.add_actor(enemy);
        return enemy;
    }

    // Frames of the enemy's own update, as the floor runs it.
    static void frames(Enemy& enemy, float total_ms, float step_ms = 10.0f)
    {
        for (float spent = 0.0f; spent < total_ms - 0.001f; spent += step_ms)
        {
            float elapsed = step_ms;
            enemy.update(elapsed);
        }
    }

    Database database{Database::EMPTY};
    std::unique_ptr<Hero> hero;
    std::vector<std::unique_ptr<Enemy>> enemies;
    TurnHandler turns;
    CombatHandler combat;
};
} // namespace

TEST_F(EnemyLifeBarTest, OnlyAHurtEnemyABossOrAGhostKeepsItsLifeBarShown)
{
    struct Case
    {
        const char* what;
        bool boss;
        bool ghost;
        int hp;
        bool shown;
    };
    const Case cases[] = {
        {"full health", false, false, 40, false},
        {"hurt", false, false, 30, true},
        {"boss", true, false, 40, true},
        {"ghost", false, true, 40, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Enemy* enemy = spawn(10, 1 + static_cast<int>(&c - cases));
        enemy->is_boss = c.boss;
        enemy->is_ghost = c.ghost;
        enemy->current_hp = c.hp;
        frames(*enemy, 70.0f);
        EXPECT_EQ(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible(), c.shown);
    }
}

TEST_F(EnemyLifeBarTest, AHiddenBarComesBackWhenTheEnemyIsHurt)
{
    Enemy* enemy = spawn(10, 1);
    frames(*enemy, 70.0f);
    ASSERT_FALSE(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible());
    enemy->current_hp = 10;
    frames(*enemy, 70.0f);
    EXPECT_TRUE(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->is_visible());
    EXPECT_FLOAT_EQ(static_cast<HealthStatus_Bar*>(enemy->get_life_bar())->value, 10.0f)
        << "showing the hit points of now";
}
