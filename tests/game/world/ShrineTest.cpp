/*
 * Checks that a shrine gives a creature one of two status effects, picked at random, and then
 * disables itself. activate() draws an effect, looks it up in the loaded content and, if it is
 * found, applies it and changes the image; a failed lookup is logged and leaves the shrine usable.
 * The effects therefore have to be added before a use that should succeed. The random generator is
 * seeded to make the draws repeatable.
 */
#include "game/world/Shrine.h"

#include "engine/core/Random.h"
#include "game/world/DungeonProp.h"
#include "tests/game/world/DeviceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class ShrineTest : public DeviceFixture
{
protected:
    std::unique_ptr<Shrine> make_shrine() { return std::make_unique<Shrine>(Vector2<float>(36, 36), DEVICES, "altar"); }

    // Turns an absent effect into 0 levels, so the tests can add up both effects and compare the
    // sum.
    static int levels_of(const LiveObject& creature, const char* effect_name)
    {
        int levels = 0;
        return creature.has_status_effect(effect_name, &levels) ? levels : 0;
    }
};
} // namespace

TEST_F(ShrineTest, ItGivesOneOfItsTwoEffectsOnceAndThenShowsItsDisabledImage)
{
    // Both effects are registered first, because a draw of an unregistered one would give nothing
    // and leave the shrine enabled.
    add_effect(Shrine::EFFECT_BLESSING);
    add_effect(Shrine::EFFECT_LUCK);
    std::set<std::string> given;
    for (uint32_t seed = 1; seed <= 16; ++seed)
    {
        SCOPED_TRACE(seed);
        Orvane::random_set_seed(seed);
        // A new visitor and a new shrine for each seed keep levels and the disabled flag from
        // carrying over into the next draw.
        DeviceCreature visitor(Creature_Hero);
        std::unique_ptr<Shrine> shrine = make_shrine();

        shrine->activate(&visitor);
        shrine->activate(&visitor);

        const int blessing = levels_of(visitor, Shrine::EFFECT_BLESSING);
        const int luck = levels_of(visitor, Shrine::EFFECT_LUCK);
        // The sum is 1 whichever effect was drawn. A second gift would raise it to 2, whether it
        // stacked the same effect or added the other.
        EXPECT_EQ(blessing + luck, 1) << "one effect, one level: the second use gives nothing";
        given.insert(blessing == 1 ? Shrine::EFFECT_BLESSING : Shrine::EFFECT_LUCK);
        EXPECT_TRUE(shrine->disabled);
        EXPECT_EQ(shrine->get_area_name(), "altar_disabled");
        EXPECT_EQ(shrine->get_sheet_name(), DEVICES);
    }
    EXPECT_EQ(given.size(), 2u) << "both effects come up over the seeds";
}

TEST_F(ShrineTest, AnEffectTheContentLacksIsLoggedAndTheShrineStaysUsable)
{
    // One shrine serves all eight seeds, so each use after the first also shows that the failed
    // one before it didn't disable the shrine.
    std::unique_ptr<Shrine> shrine = make_shrine();
    for (uint32_t seed = 1; seed <= 8; ++seed)
    {
        Orvane::random_set_seed(seed);
        shrine->activate(&hero);
        EXPECT_FALSE(shrine->disabled);
        EXPECT_EQ(shrine->get_area_name(), "altar");
    }
    // Both messages are expected because the eight seeds between them draw each effect at least
    // once.
    EXPECT_TRUE(logger.has("0:Shrine can't find the status effect shrine_blessing"));
    EXPECT_TRUE(logger.has("0:Shrine can't find the status effect shrine_luck"));

    // Once the content has both, the same shrine works.
    add_effect(Shrine::EFFECT_BLESSING);
    add_effect(Shrine::EFFECT_LUCK);
    shrine->activate(&hero);
    EXPECT_TRUE(shrine->disabled);
    // Either effect may come up here, so the test checks their sum and not a particular name.
    EXPECT_EQ(levels_of(hero, Shrine::EFFECT_BLESSING) + levels_of(hero, Shrine::EFFECT_LUCK), 1);
}

TEST_F(ShrineTest, ItsRecordKeepsWhetherItWasUsed)
{
    struct Case
    {
        const char* disabled; // null: no pair
        bool expect_disabled;
    };
    const Case CASES[] = {
        {nullptr, false}, {"1", true}, {"0", false}, {"2", false}, // only 1 disables
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.disabled ? c.disabled : "-");
        DungeonProp prop(Object_Shrine, "Shrine");
        if (c.disabled)
            prop.add("disabled", c.disabled);
        std::unique_ptr<Shrine> shrine = make_shrine();
        shrine->update_from_prop(prop);
        EXPECT_EQ(shrine->disabled, c.expect_disabled);
        EXPECT_EQ(shrine->get_area_name(), c.expect_disabled ? "altar_disabled" : "altar");
    }

    // Saved, restored, and restored again from its own record: the disabled picture is found each time.
    std::unique_ptr<Shrine> used = make_shrine();
    used->disabled = true;
    DungeonProp saved(Object_Shrine, "Shrine");
    used->fill_prop(saved);
    ASSERT_EQ(saved.keys, (std::vector<std::string>{"disabled"}));
    EXPECT_EQ(saved.values, (std::vector<std::string>{"1"}));
    std::unique_ptr<Shrine> restored = make_shrine();
    restored->update_from_prop(saved);
    // The second load meets a shrine that already shows its disabled image. The name must still be
    // built from "altar"; adding the suffix to the current name would give
    // "altar_disabled_disabled".
    restored->update_from_prop(saved);
    EXPECT_TRUE(restored->disabled);
    EXPECT_EQ(restored->get_area_name(), "altar_disabled");
    // gtest evaluates the streamed text only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(logger.lines.empty()) << logger.lines.front();
}
