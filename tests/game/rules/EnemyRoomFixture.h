#pragma once
// A 14 x 7 room of enemies over the creatures' floor of `Creatures` (a CreatureArtFixture with a run the rules find:
// the model's stand-in, or the game screen of the interface's tests): the hero, a warrior of 100 hit points, stands
// at (2, 3), in the current run and in the turn order, and orcs join with spawn().
#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"

#include <memory>
#include <vector>

template <class Creatures>
class EnemyRoomFixture : public Creatures
{
protected:
    EnemyRoomFixture()
    {
        using namespace Murkhollow;
        Orvane::random_set_seed(11);
        Database::instance = &database;
        auto* sleeping = new StatusEffect();
        sleeping->name = "sleeping";
        sleeping->label = "Sleeping";
        database.status_effects[sleeping->name] = sleeping;
        this->build({
            "##############",
            "#............#",
            "#............#",
            "#............#",
            "#............#",
            "#............#",
            "##############",
        });
        this->set_seen(true);
        hero = std::make_unique<Hero>(HeroClass_Warrior);
        hero->auto_delete = false;
        hero->set_base_stat(Stat_Hp, 100);
        hero->current_hp = 100;
        hero->set_base_stat(Stat_SightRadius, 6);
        place(hero.get(), 2, 3);
        Run::current()->hero = hero.get();
        turns.add_actor(hero.get());
    }

    ~EnemyRoomFixture() override
    {
        Murkhollow::Run::current()->hero = nullptr;
        for (auto& column : this->floor->tiles)
            for (Murkhollow::Tile* t : column)
                t->occupant = nullptr;
    }

    void place(Murkhollow::LiveObject* creature, int x, int y)
    {
        this->floor->set_occupant(creature, x, y, true);
        creature->position = this->floor->tile_to_character_position(x, y);
    }

    // An awake orc that may act at once.
    Murkhollow::Enemy* spawn(int x, int y, int sight = 6)
    {
        using namespace Murkhollow;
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
    static void frames(Murkhollow::Enemy& enemy, float total_ms, float step_ms = 10.0f)
    {
        for (float spent = 0.0f; spent < total_ms - 0.001f; spent += step_ms)
        {
            float elapsed = step_ms;
            enemy.update(elapsed);
        }
    }

    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    std::unique_ptr<Murkhollow::Hero> hero;
    std::vector<std::unique_ptr<Murkhollow::Enemy>> enemies;
    Murkhollow::TurnHandler turns;
    Murkhollow::CombatHandler combat;
};
