#pragma once
// A hazard on a floor of three open tiles in a row, over the creature art of CreatureArtFixture, with no run on
// screen: the interface's test adds the game screen whose floating-text layer shows the hazards' messages.
#include "engine/core/Vector2.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatIndex.h"
#include "game/world/GameObject.h"
#include "game/world/Hazard.h"
#include "tests/game/world/CreatureArtFixture.h"

#include <gtest/gtest.h>

#include <vector>

// A creature that remembers what its damage hook was told instead of reacting (a death would end the test's run).
class HazardVictim : public Murkhollow::LiveObject
{
public:
    HazardVictim(int max_hp, int hp, int sneakiness) : LiveObject(Murkhollow::Creature_Enemy)
    {
        name = "rat";
        set_label("Rat");
        set_base_stat(Murkhollow::Stat_Hp, max_hp);
        set_base_stat(Murkhollow::Stat_Sneakiness, sneakiness);
        current_hp = hp;
    }
    void on_damage_taken(int amount) override { told.push_back(amount); }

    std::vector<int> told;
};

class HazardFixture : public CreatureArtFixture
{
protected:
    const Orvane::Vector2<int> AT = Orvane::Vector2<int>(2, 1);

    HazardFixture()
    {
        build({"#####", //
               "#...#", //
               "#####"});
    }
    ~HazardFixture() override { release_left_hazards(); }

    // A hazard still lying there is the test's; one that disarmed itself is gone already.
    void release_left_hazards()
    {
        while (Murkhollow::Hazard* left = on_tile())
        {
            floor->remove_object_at(AT.x, AT.y, left);
            left->release();
        }
    }

    // A new hazard lying on AT, owned by the floor's tile as the floor build leaves it.
    Murkhollow::Hazard* lay(float amount, bool percent)
    {
        set_seen(true);
        auto* hazard = new Murkhollow::Hazard();
        hazard->name = "hazard_trap";
        hazard->label = "OBJECT_HAZARD_TRAP";
        hazard->walkable = true;
        hazard->amount = amount;
        hazard->damage_percent = percent;
        EXPECT_TRUE(floor->drop_on_tile(hazard, AT));
        return hazard;
    }

    Murkhollow::Hazard* on_tile() const
    {
        return dynamic_cast<Murkhollow::Hazard*>(floor->find_object_of_type(Murkhollow::Object_Hazard, AT.x, AT.y));
    }
};
