/*
 * Triggers hazards on a creature that records its damage, then checks the hit points, the hook and
 * the messages. Two tests lay a new hazard on the fixture's tile AT in each round, trigger it on a
 * fresh victim and take it off again unless it disarmed itself. The third needs no floor: it
 * writes a hazard into a DungeonProp record and reads records back into other hazards. Floating
 * texts pile up in the shared recorder from round to round, so they are counted from a mark.
 */
#include "game/world/Hazard.h"
#include "engine/core/Random.h"
#include "game/data/Localization.h"
#include "game/rules/LiveObject.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/HazardFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// What the hazards tell the player is written down by the run's events.
class HazardTest : public HazardFixture
{
protected:
    int text_count() const { return static_cast<int>(events.floating_texts.size()); }
    // The floating texts shown since `before` of them were.
    std::vector<const TestSupport::RecordingRunEvents::FloatingText*> texts_from(int before) const
    {
        // Pointers into the recorder's own list, oldest first: use them before another text is
        // added or the list is cleared.
        std::vector<const TestSupport::RecordingRunEvents::FloatingText*> out;
        for (int i = before; i < text_count(); ++i)
            out.push_back(&events.floating_texts[static_cast<size_t>(i)]);
        return out;
    }

    TestSupport::RecordingRunEvents events;
};

// Without percent, the rows follow truncated amount + floor / amount x 10, with a divisor of at
// least 1: 10 on floor 5 gives 10 + 5 = 15, and 0.5 on floor 3 gives 0 + 3 / 1 x 10 = 30. With
// percent, the amount is a fraction of the maximum hit points and the floor has no part: a quarter
// of 30 on floor 9 is 7.5, cut to 7. The loss is then held between 0 and the hit points left.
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
        // The -2 is this table's own marker; without a descriptor 10 becomes 10 - 1 = 9.
        floor->descriptor = c.floor_number == -2 ? nullptr : &descriptor;
        HazardVictim victim(c.max_hp, c.hp, 0);
        Hazard* hazard = lay(c.amount, c.percent);

        hazard->trigger(&victim);

        EXPECT_EQ(victim.current_hp, c.expected_hp);
        EXPECT_EQ(victim.told, std::vector<int>{c.expected_told});
        EXPECT_EQ(on_tile(), hazard) << "a hazard that hurts stays";
        // Taking the hazard off the tile does not release it, so both steps are needed before the
        // next row lays its own.
        floor->remove_object_at(AT.x, AT.y, hazard);
        hazard->release();
    }
    floor->descriptor = &descriptor;
}

TEST_F(HazardTest, OnlyASneakyVictimOfADisarmableHazardDisarmsItAndNothingElseHappens)
{
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // it is loaded below.
    std::ofstream(temp / "test.lang") << "<lines><line original=\"disabled\">%s disabled</line>"
                                         "<line original=\"OBJECT_HAZARD_TRAP\">Trap</line></lines>";
    Localization localization;
    ASSERT_TRUE(localization.load_translation_file(temp / "test.lang"));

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
        // Twenty seeds show that the outcome hangs on the flag and the sneakiness, not on a lucky
        // roll.
        for (uint32_t seed = 1; seed <= 20; ++seed)
        {
            Orvane::random_set_seed(seed);
            HazardVictim victim(100, 100, c.sneakiness);
            Hazard* hazard = lay(10.0f, false);
            hazard->can_be_disabled = c.can_be_disabled;
            // The name and the message are bait: a disarmed hazard that still ran its normal
            // course would add a lifetime statistic or a second text.
            hazard->name = Hazard::DEATH_SIGN;
            hazard->message_on_use = "Ouch";
            const int before = text_count();

            hazard->trigger(&victim);

            if (c.disarmed)
            {
                // The hazard is released by now, so its pointer must not be followed; the tile
                // tells that it is gone.
                EXPECT_EQ(on_tile(), nullptr) << "released and forgotten by the floor";
                EXPECT_EQ(victim.current_hp, 100);
                EXPECT_TRUE(events.lifetime_statistics.empty()) << "a disarmed sign is not pressed";
                const auto added = texts_from(before);
                ASSERT_EQ(added.size(), 1u) << "the hazard's own message is not shown";
                const auto* text = added[0];
                EXPECT_EQ(text->text, "Trap disabled");
                EXPECT_EQ(text->over, &victim);
                EXPECT_EQ(text->kind, Indication_Notice);
                EXPECT_FLOAT_EQ(text->duration_ms, 1000.0f);
            }
            else
            {
                // An ASSERT, because the lines below use the hazard and must not run if it is
                // gone.
                ASSERT_EQ(on_tile(), hazard);
                EXPECT_EQ(victim.current_hp, 90);
                floor->remove_object_at(AT.x, AT.y, hazard);
                hazard->release();
            }
            events.lifetime_statistics.clear();
        }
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
    // The keys are compared as a list, so their order counts as well, and a fourth key would fail.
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
        // The starting values make a change visible: both flags begin as true, so a false can come
        // only from the restore, and the amount and message must survive records that lack them.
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
