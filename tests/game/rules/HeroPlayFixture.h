#pragma once
// A hero's game in progress in the room of CreatureRoomFixture (over a CreatureArtFixture with a run the rules find:
// the model's stand-in, or the game screen of the interface's tests): the database with the effects "blessed"
// (permanent), "poisoned" and "hidden" (no icon), and the turn handler. The hero's "die" action plays for 200 ms;
// "blood_splat" of the bank "combat_effects" loops. Seeded.
#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"
#include "support/ResourceFakes.h"
#include "tests/game/rules/CreatureRoomFixture.h"

#include <string>
#include <vector>

template <class Creatures>
class HeroPlayFixture : public CreatureRoomFixture<Creatures>
{
protected:
    HeroPlayFixture()
    {
        Orvane::random_set_seed(1234);
        write_text_file(this->temp / "combat_effects.anim",
                        "<anims><anim name=\"blood_splat\" sprite_sheet=\"hero\" play_mode=\"play_once\" "
                        "loop=\"true\"><frame>a</frame><frame>b</frame></anim></anims>");
        database.config.hp_restored_per_turns = 2.0f;
        database.config.mana_restored_per_turns = 3.0f;
        add_effect("blessed", "Blessed", true, true);
        add_effect("poisoned", "Poisoned", false, true);
        add_effect("hidden", "Hidden", false, false);
        this->logger.lines.clear();
    }
    ~HeroPlayFixture() override { Murkhollow::Run::current()->hero = nullptr; }

    void add_effect(const std::string& effect_name, const std::string& label, bool permanent, bool show_icon)
    {
        auto* effect = new Murkhollow::StatusEffect();
        effect->name = effect_name;
        effect->label = label;
        effect->sheet = "hero";
        effect->image = "a";
        effect->permanent = permanent;
        effect->show_icon = show_icon;
        database.status_effects[effect_name] = effect;
    }

    // A hero of the class with 50 of 60 hit points, 0 of 100 mana and plain stats, standing on (x, y).
    void prepare(Murkhollow::Hero& hero, int x = 2, int y = 2)
    {
        using namespace Murkhollow;
        hero.base_stats.fill(0);
        hero.set_base_stat(Stat_Hp, 60);
        hero.set_base_stat(Stat_Mana, 100);
        hero.set_base_stat(Stat_SightRadius, 2);
        hero.current_hp = 50;
        hero.current_mana = 0;
        auto* die = new ActionVisual();
        die->code = Action_Die;
        die->animated = true;
        die->bank = "hero";
        die->name = "hero_die";
        hero.add_action(die);
        this->floor->add_character(&hero, x, y);
        Run::current()->hero = &hero;
        turns.rebuild_from_floor(this->floor.get(), &hero);
        this->logger.lines.clear();
    }

    // The hero leaves the floor's lists and the run, and what it left on its tile goes.
    void leave_floor(Murkhollow::Hero& hero)
    {
        turns.rebuild_from_floor(nullptr, nullptr);
        Murkhollow::Run::current()->hero = nullptr;
        CreatureRoomFixture<Creatures>::leave_floor(hero);
    }

    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::TurnHandler turns;
};
