#include "game/world/Hazard.h"
#include "engine/core/Random.h"
#include "engine/sound/SoundManager.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/world/DungeonProp.h"
#include "tests/game/rules/LiveObjectFixture.h"

#include "support/SilentSoundDevice.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A creature that remembers what its damage hook was told instead of reacting (a death would end the test's run).
class Victim : public CountingCreature
{
public:
    Victim(int max_hp, int hp, int sneakiness)
    {
        set_base_stat(Stat_Hp, max_hp);
        set_base_stat(Stat_Sneakiness, sneakiness);
        current_hp = hp;
    }
    void on_damage_taken(int amount) override { told.push_back(amount); }

    std::vector<int> told;
};

// Keeps the statistics it is asked to add.
class StatisticsStore : public LeaderboardsAPI
{
public:
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }

    std::map<std::string, int> added;
};

class HazardTest : public LiveObjectFixture
{
protected:
    const Vector2<int> AT = Vector2<int>(2, 1);

    HazardTest()
    {
        build({"#####", //
               "#...#", //
               "#####"});
    }
    ~HazardTest() override
    {
        // A hazard still lying there is the test's; one that disarmed itself is gone already.
        while (Hazard* left = on_tile())
        {
            floor->remove_object_at(AT.x, AT.y, left);
            left->release();
        }
    }

    // A new hazard lying on AT, owned by the floor's tile as the floor build leaves it.
    Hazard* lay(float amount, bool percent)
    {
        set_seen(true);
        auto* hazard = new Hazard();
        hazard->name = "hazard_trap";
        hazard->label = "OBJECT_HAZARD_TRAP";
        hazard->walkable = true;
        hazard->amount = amount;
        hazard->damage_percent = percent;
        EXPECT_TRUE(floor->drop_on_tile(hazard, AT));
        return hazard;
    }

    Hazard* on_tile() const { return dynamic_cast<Hazard*>(floor->find_object_of_type(Object_Hazard, AT.x, AT.y)); }

    // The floating texts added since the layer held `before` of them.
    std::vector<const Indication*> texts_from(int before) const
    {
        std::vector<const Indication*> out;
        for (int i = before; i < text_count(); ++i)
            out.push_back(screen.get_indications()->get_indication(i));
        return out;
    }

    // Lets every floating text run out, so that a long table does not fill the layer.
    void expire_texts()
    {
        float long_ms = 60000.0f;
        screen.get_indications()->update(long_ms);
    }
};

TEST_F(HazardTest, DamageGrowsWithTheFloorOrTakesAFractionOfTheMaximumAndStopsAtZero)
{
    struct Case
    {
        const char* what;
        float amount;
        bool percent;
        int floor_number; // -2: the floor has no descriptor
        int max_hp;
        int hp;
        int expected_hp;
        int expected_told;
    };
    const Case CASES[] = {
        {"10 on floor 0", 10.0f, false, 0, 100, 100, 90, 10},
        {"10 on floor 5 adds 5 / 10 x 10", 10.0f, false, 5, 100, 100, 85, 15},
        {"the amount is truncated first", 7.9f, false, 0, 100, 100, 93, 7},
        {"a floor without descriptor counts as -1", 10.0f, false, -2, 100, 100, 91, 9},
        {"an amount below 1 grows as if it were 1", 0.5f, false, 3, 100, 100, 70, 30},
        {"a quarter of 30, truncated", 0.25f, true, 9, 30, 30, 23, 7},
        {"a quarter of 100 with 5 left tells only 5", 0.25f, true, 0, 100, 5, 0, 5},
        {"a negative amount never heals, and its 0 is told", -50.0f, false, 0, 100, 60, 60, 0},
        {"a share of nothing still tells its 0", 0.0f, true, 0, 100, 60, 60, 0},
        {"a huge fraction ends at 0", 1e30f, true, 0, 100, 40, 0, 40},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        descriptor.floor_number = c.floor_number;
        floor->descriptor = c.floor_number == -2 ? nullptr : &descriptor;
        Victim victim(c.max_hp, c.hp, 0);
        Hazard* hazard = lay(c.amount, c.percent);

        hazard->trigger(&victim);

        EXPECT_EQ(victim.current_hp, c.expected_hp);
        EXPECT_EQ(victim.told, std::vector<int>{c.expected_told});
        EXPECT_EQ(on_tile(), hazard) << "a hazard that hurts stays";
        floor->remove_object_at(AT.x, AT.y, hazard);
        hazard->release();
    }
    floor->descriptor = &descriptor;
}

TEST_F(HazardTest, OnlyASneakyVictimOfADisarmableHazardDisarmsItAndNothingElseHappens)
{
    std::ofstream(temp / "test.lang") << "<lines><line original=\"disabled\">%s disabled</line>"
                                         "<line original=\"OBJECT_HAZARD_TRAP\">Trap</line></lines>";
    Localization localization;
    ASSERT_TRUE(localization.load_translation_file(temp / "test.lang"));
    StatisticsStore store;

    struct Case
    {
        int sneakiness;
        bool can_be_disabled;
        bool disarmed;
    };
    // The chance is the sneakiness in percent, capped at 100: these are certain either way.
    const Case CASES[] = {{150, true, true}, {100, true, true}, {0, true, false}, {-20, true, false},
                          {150, false, false}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "sneakiness " << c.sneakiness << ", can be disabled " << c.can_be_disabled);
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            Orvane::random_set_seed(seed);
            Victim victim(100, 100, c.sneakiness);
            Hazard* hazard = lay(10.0f, false);
            hazard->can_be_disabled = c.can_be_disabled;
            hazard->name = Hazard::DEATH_SIGN;
            hazard->message_on_use = "Ouch";
            const int before = text_count();

            hazard->trigger(&victim);

            if (c.disarmed)
            {
                EXPECT_EQ(on_tile(), nullptr) << "released and forgotten by the floor";
                EXPECT_EQ(victim.current_hp, 100);
                EXPECT_TRUE(store.added.empty()) << "a disarmed sign is not pressed";
                const std::vector<const Indication*> added = texts_from(before);
                ASSERT_EQ(added.size(), 1u) << "the hazard's own message is not shown";
                const Indication* text = added[0];
                EXPECT_EQ(text->text, "Trap disabled");
                EXPECT_EQ(text->owner, &victim);
                EXPECT_EQ(text->kind, Indication_Notice);
                EXPECT_FLOAT_EQ(text->duration, 1000.0f);
            }
            else
            {
                ASSERT_EQ(on_tile(), hazard);
                EXPECT_EQ(victim.current_hp, 90);
                floor->remove_object_at(AT.x, AT.y, hazard);
                hazard->release();
            }
            store.added.clear();
            expire_texts();
        }
    }
}

TEST_F(HazardTest, AHurtingHazardSoundsShowsItsMessageAndOnlyTheDeathSignCounts)
{
    Orvane::SoundManager sounds(new TestSupport::SilentSoundDevice());
    GameSound game_sound;
    StatisticsStore store;
    struct Case
    {
        const char* name;
        const char* sound;
        const char* message;
        int pressed;
    };
    const Case CASES[] = {
        {Hazard::DEATH_SIGN, "", "", 1},
        {"hazard_spikes", "spikes_hit", "Spikes!", 0},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        Victim victim(100, 100, 0);
        Hazard* hazard = lay(10.0f, false);
        hazard->name = c.name;
        hazard->sound_use = c.sound;
        hazard->message_on_use = c.message;
        hazard->position = Vector2<float>(40.0f, 60.0f);
        hazard->set_height(16.0f);
        store.added.clear();
        logger.lines.clear();
        const int before = text_count();

        hazard->trigger(&victim);

        EXPECT_EQ(store.added[Hazard::DEATH_SIGN_STATISTIC], c.pressed);
        const bool asked_for_sound =
            std::any_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line)
                        { return line.find("spikes_hit") != std::string::npos; });
        EXPECT_EQ(asked_for_sound, std::string(c.sound) == "spikes_hit");
        const std::vector<const Indication*> added = texts_from(before);
        if (std::string(c.message).empty())
        {
            EXPECT_TRUE(added.empty());
        }
        else
        {
            ASSERT_EQ(added.size(), 1u);
            EXPECT_EQ(added[0]->text, c.message);
            EXPECT_EQ(added[0]->owner, hazard);
            EXPECT_EQ(added[0]->kind, Indication_Notice);
            EXPECT_FLOAT_EQ(added[0]->duration, 1000.0f);
            EXPECT_EQ(added[0]->start, Vector2<float>(40.0f, 60.0f - 16.0f));
        }
        floor->remove_object_at(AT.x, AT.y, hazard);
        hazard->release();
    }
}

TEST_F(HazardTest, ItSavesItsKeysInOrderAndRestoresOnlyWhatTheRecordHolds)
{
    Hazard hazard;
    hazard.name = "hazard_spikes";
    hazard.tile = Vector2<int>(4, 7);
    hazard.amount = 0.25f;
    hazard.damage_percent = true;
    hazard.message_on_use = "Ouch";
    hazard.can_be_disabled = true;
    DungeonProp saved(Object_Hazard, "");
    hazard.fill_prop(saved);
    EXPECT_EQ(saved.keys, (std::vector<std::string>{"damage_percent", "amount_damage", "message_on_use"}));
    EXPECT_EQ(saved.values, (std::vector<std::string>{"1", "0.250000", "Ouch"}));

    Hazard again;
    again.amount = 3.0f;
    again.update_from_prop(saved);
    EXPECT_EQ(again.name, "hazard_spikes");
    EXPECT_EQ(again.tile, Vector2<int>(4, 7));
    EXPECT_TRUE(again.damage_percent);
    EXPECT_FLOAT_EQ(again.amount, 0.25f);
    EXPECT_EQ(again.message_on_use, "Ouch");
    EXPECT_FALSE(again.can_be_disabled) << "the flag comes from the definition, not from what a hazard saves";

    struct Case
    {
        const char* damage_percent; // null: no pair
        const char* can_be_disabled;
        bool expect_percent;
        bool expect_disabled;
    };
    const Case CASES[] = {
        {nullptr, nullptr, false, true}, // an absent percent flag clears it; an absent disable flag keeps it
        {"2", "0", false, false},
        {"1", "1", true, true},
    };
    for (const Case& c : CASES)
    {
        DungeonProp record(Object_Hazard, "hazard_trap");
        if (c.damage_percent != nullptr)
            record.add("damage_percent", c.damage_percent);
        if (c.can_be_disabled != nullptr)
            record.add("can_be_disabled", c.can_be_disabled);
        Hazard restored;
        restored.damage_percent = true;
        restored.can_be_disabled = true;
        restored.amount = 12.0f;
        restored.message_on_use = "kept";
        restored.update_from_prop(record);
        EXPECT_EQ(restored.damage_percent, c.expect_percent);
        EXPECT_EQ(restored.can_be_disabled, c.expect_disabled);
        EXPECT_FLOAT_EQ(restored.amount, 12.0f);
        EXPECT_EQ(restored.message_on_use, "kept");
    }
}
} // namespace
