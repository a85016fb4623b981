/*
 * Checks that a fountain restores a share of a creature's maximum hit points or mana once, then
 * counts as depleted. The fountain multiplies the maximum by its recover fraction, raises the
 * current value up to the maximum, tells the creature the share and switches to its empty image. A
 * creature that is already full leaves it untouched, so it can still be used later. The record
 * tests cover the same depleted flag and fraction through saving and loading.
 */
#include "game/world/ResourceFountain.h"

#include "engine/graphics/SpriteAnimation.h"
#include "game/world/DungeonProp.h"
#include "tests/game/world/DeviceFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
class ResourceFountainTest : public DeviceFixture
{
protected:
    std::unique_ptr<ResourceFountain> make_fountain(int fountain_kind)
    {
        auto fountain = std::make_unique<ResourceFountain>(fountain_kind);
        // The images are set before a test loads a record or uses the fountain, since both may
        // change the picture. The depleted image comes first, the full one second.
        fountain->set_images(DEVICES, "fountain_empty", "fountain");
        return fountain;
    }

    static bool animating(const ResourceFountain& fountain)
    {
        // The definition is checked as well, because an animation object without one has nothing
        // to play.
        return fountain.animation != nullptr && fountain.animation->definition != nullptr &&
               fountain.animation->is_enabled();
    }
};
} // namespace

TEST_F(ResourceFountainTest, AUseRestoresAShareOfTheMaximumOnceAndDepletesTheFountain)
{
    constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        int kind;
        int max_hp, hp, max_mana, mana;
        float recover;
        bool depleted_before;
        int expect_hp, expect_mana;
        // The amounts the creature was told, in order. An empty list means no report at all, which
        // differs from a report of 0.
        std::vector<int> hp_told, mana_told;
        bool expect_depleted;
    };
    // Examples: 55 * 0.3 is 16.5, cut to 16, so 10 becomes 26. With 90 of 100 and a share of 50
    // the value stops at 100, yet 50 is told. A huge fraction is held to the maximum, so 100 is
    // told. A negative fraction and a NaN give a share of 0, but the use still counts and depletes
    // the fountain.
    const Case CASES[] = {
        {"half of the hit points", 0, 100, 40, 30, 30, 0.5f, false, 90, 30, {50}, {}, true},
        {"truncated share", 0, 55, 10, 30, 30, 0.3f, false, 26, 30, {16}, {}, true},
        {"capped, told the whole share", 0, 100, 90, 30, 30, 0.5f, false, 100, 30, {50}, {}, true},
        {"full hit points", 0, 100, 100, 30, 0, 0.5f, false, 100, 0, {}, {}, false},
        {"already depleted", 0, 100, 40, 30, 30, 0.5f, true, 40, 30, {}, {}, true},
        {"mana", 1, 100, 10, 30, 0, 1.0f, false, 10, 30, {}, {30}, true},
        {"full mana, low hit points", 1, 100, 10, 30, 30, 1.0f, false, 10, 30, {}, {}, false},
        // Fractions from a damaged record neither drain the creature nor overflow.
        {"negative fraction", 0, 100, 40, 30, 30, -2.0f, false, 40, 30, {0}, {}, true},
        {"huge fraction", 0, 100, 40, 30, 30, 1e30f, false, 100, 30, {100}, {}, true},
        {"not a number", 1, 100, 40, 30, 5, NOT_A_NUMBER, false, 40, 5, {}, {0}, true},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        DeviceCreature drinker(Creature_Hero);
        // Both maxima are set for either kind, so a case can also show that the resource the
        // fountain doesn't serve stays as it was.
        drinker.set_base_stat(Stat_Hp, c.max_hp);
        drinker.set_base_stat(Stat_Mana, c.max_mana);
        drinker.current_hp = c.hp;
        drinker.current_mana = c.mana;
        std::unique_ptr<ResourceFountain> fountain = make_fountain(c.kind);
        fountain->recover = c.recover;
        fountain->depleted = c.depleted_before;

        fountain->use_by(&drinker);
        // The lists of told amounts reveal a second gift even when the maximum would hide it in
        // the current value, as in the capped case.
        fountain->use_by(&drinker); // a depleted or untouched fountain gives nothing more either way

        EXPECT_EQ(drinker.current_hp, c.expect_hp);
        EXPECT_EQ(drinker.current_mana, c.expect_mana);
        EXPECT_EQ(drinker.hp_told, c.hp_told);
        EXPECT_EQ(drinker.mana_told, c.mana_told);
        EXPECT_EQ(fountain->depleted, c.expect_depleted);
    }
}

TEST_F(ResourceFountainTest, AUsedFountainStopsItsAnimationAndShowsItsDepletedImage)
{
    std::unique_ptr<ResourceFountain> fountain = make_fountain(ResourceFountain::KIND_HP);
    DungeonProp fresh(Object_Fountain, "Fountain");
    fountain->update_from_prop(fresh);
    ASSERT_TRUE(animating(*fountain));
    EXPECT_EQ(fountain->get_area_name(), "fountain");

    // The hero must lack hit points here, since a full creature would leave the fountain
    // undepleted and its animation running.
    hero.current_hp = 1;
    fountain->use_by(&hero);
    EXPECT_FALSE(animating(*fountain));
    EXPECT_EQ(fountain->get_area_name(), "fountain_empty");
}

TEST_F(ResourceFountainTest, ItsRecordRestoresAFullOrDepletedFountainWithItsImage)
{
    struct Case
    {
        const char* depleted; // null: no pair
        const char* recover;  // null: no pair
        bool expect_depleted;
        float expect_recover;
    };
    // A missing "depleted" means full and a missing "recover" means the whole maximum, 1.0. The
    // two keys are read independently, as the last row shows.
    const Case CASES[] = {
        {nullptr, nullptr, false, 1.0f},
        {"1", "0.250000", true, 0.25f},
        {"0", "0.75", false, 0.75f},
        {"2", nullptr, false, 1.0f}, // only 1 depletes
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(std::string(c.depleted ? c.depleted : "-") + " " + (c.recover ? c.recover : "-"));
        DungeonProp prop(Object_Fountain, "Fountain");
        if (c.depleted)
            prop.add("depleted", c.depleted);
        if (c.recover)
            prop.add("recover", c.recover);
        std::unique_ptr<ResourceFountain> fountain = make_fountain(ResourceFountain::KIND_MANA);
        fountain->update_from_prop(prop);
        EXPECT_EQ(fountain->depleted, c.expect_depleted);
        EXPECT_FLOAT_EQ(fountain->recover, c.expect_recover);
        // The picture has to follow the flag right after loading, without a use in between.
        EXPECT_EQ(animating(*fountain), !c.expect_depleted);
        EXPECT_EQ(fountain->get_area_name(), c.expect_depleted ? "fountain_empty" : "fountain");
    }

    std::unique_ptr<ResourceFountain> used = make_fountain(ResourceFountain::KIND_HP);
    used->depleted = true;
    used->recover = 0.4f;
    DungeonProp saved(Object_Fountain, "Fountain");
    used->fill_prop(saved);
    EXPECT_EQ(saved.keys, (std::vector<std::string>{"depleted", "recover"}));
    // The fraction is written with six decimals, so 0.4f becomes "0.400000"; the float comparison
    // at the end allows for the rounding this brings.
    EXPECT_EQ(saved.values, (std::vector<std::string>{"1", "0.400000"}));
    std::unique_ptr<ResourceFountain> restored = make_fountain(ResourceFountain::KIND_HP);
    restored->update_from_prop(saved);
    EXPECT_TRUE(restored->depleted);
    EXPECT_FLOAT_EQ(restored->recover, 0.4f);
}
