/*
 * Checks that a progress bar crops its fill to (value - min) / (max - min), and that the health
 * bar feeds that range from a creature's hit points. The plain bar is driven by writing its fields
 * and then calling on_changed(), while the health bar reads the creature in set_target() and again
 * from update() on a timer. Bar and creature are tied through listener links, so the last test
 * destroys them in both orders.
 */
#include "game/gui/GenericProgress_Bar.h"
#include "game/gui/HealthStatus_Bar.h"
#include "game/rules/LiveObject.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The enemy bar's pictures: a 40 x 8 background and a 40 x 8 fill cut from block 3 at x = 1200.
class ProgressBarTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"enemy_behind_bar_small", 2, 40, 8}, {"enemy_life_bar_small", 3, 40, 8}});
    }
    std::unique_ptr<HealthStatus_Bar> make_bar()
    {
        // The bar is drawn 32 x 4 while its pictures are 40 x 8, so a mix-up of drawn size and
        // source size shows in the checks.
        return std::make_unique<HealthStatus_Bar>(Vector2<float>(32, 4), "game_menus", "enemy_behind_bar_small",
                                                  "enemy_life_bar_small");
    }
};

// A creature: like every floor object it is a Reference and tells its listeners when it goes away.
class TestCreature : public LiveObject
{
public:
    // Only the base stat is set. Tests choose current_hp themselves and read the limit through
    // max_hp().
    TestCreature() : LiveObject(Creature_Enemy) { set_base_stat(Stat_Hp, 80); }
};

TEST_F(ProgressBarTest, FillIsCutToTheFractionAndAnEmptyRangeShowsNothing)
{
    struct Case
    {
        float min, max, value, fraction;
    };
    // For 10..20 at 15 the fraction is 5 / 10, giving a fill 16 wide cut from 20 source pixels.
    // The last two ranges have no length, where the division would be by zero, and must give 0.
    const Case CASES[] = {
        {10, 20, 10, 0.0f}, {10, 20, 20, 1.0f}, {10, 20, 15, 0.5f}, {0, 4, 1, 0.25f}, {7, 7, 7, 0.0f}, {0, 0, 3, 0.0f},
    };
    GenericProgress_Bar bar(Vector2<float>(32, 4), "game_menus", "enemy_behind_bar_small", "enemy_life_bar_small");
    EXPECT_EQ(bar.get_full_source(), Orvane::Rectangle<float>(1200, 0, 40, 8));
    EXPECT_EQ(bar.get_foreground()->get_width(), 0.0f); // right after construction the range is empty
    EXPECT_TRUE(bar.is_enabled());
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.value);
        bar.min = c.min;
        bar.max = c.max;
        bar.value = c.value;
        // The three fields are plain values; the fill is measured only after this call.
        bar.on_changed();
        const Orvane::Sprite* fill = bar.get_foreground();
        EXPECT_FLOAT_EQ(fill->get_width(), 32.0f * c.fraction);
        EXPECT_FLOAT_EQ(fill->get_height(), 4.0f);
        // Cropped, not squeezed: the source keeps its left edge, top and height.
        EXPECT_EQ(fill->get_source_rectangle(), Orvane::Rectangle<float>(1200, 0, 40.0f * c.fraction, 8));
        // The width field of the texture rectangle holds the right edge, hence the subtraction. At
        // one half the span is 20 / 4000 = 0.005 of the texture.
        EXPECT_NEAR(fill->get_uv_rectangle().width - fill->get_uv_rectangle().x, 40.0f * c.fraction / 4000.0f, 1e-6f);
    }
}

TEST_F(ProgressBarTest, HealthBarClampsHitPointsToItsRange)
{
    TestCreature creature;
    const int max = creature.max_hp();
    ASSERT_EQ(max, 80);
    struct Case
    {
        int hp;
        float value;
    };
    // With a maximum of 80, 160 is held at 80, -15 is raised to 0, and 40 passes through
    // unchanged.
    const Case CASES[] = {{max * 2, static_cast<float>(max)}, {-15, 0.0f}, {max / 2, static_cast<float>(max / 2)}};
    auto bar = make_bar();
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.hp);
        creature.current_hp = c.hp;
        // Setting the same creature again reads it at once, with no update() needed.
        bar->set_target(&creature);
        EXPECT_TRUE(bar->is_visible());
        EXPECT_EQ(bar->min, 0.0f);
        EXPECT_EQ(bar->max, static_cast<float>(max));
        EXPECT_EQ(bar->value, c.value);
        EXPECT_FLOAT_EQ(bar->get_foreground()->get_width(), 32.0f * c.value / static_cast<float>(max));
    }
    bar->set_target(nullptr);
    EXPECT_FALSE(bar->is_visible());
    // The creature was set three times, so an empty list also shows that repeated calls leave no
    // extra link behind.
    EXPECT_TRUE(creature.get_listeners().empty());
}

TEST_F(ProgressBarTest, HealthBarShowsDamageAtTheNextRefreshOnly)
{
    TestCreature creature;
    creature.current_hp = creature.max_hp();
    auto bar = make_bar();
    bar->set_target(&creature);
    float frame = 16.0f;
    bar->update(frame); // the first update refreshes and starts the 400 ms timer
    creature.current_hp = creature.max_hp() / 2;
    // 200 + 199 leaves the timer at 399, still short; the final 1 completes 400 and the bar drops
    // from 80 to 40. The first 16 ms do not count, or the second step would already have
    // refreshed.
    float step = 200.0f;
    bar->update(step);
    EXPECT_EQ(bar->value, static_cast<float>(creature.max_hp()));
    step = 199.0f;
    bar->update(step);
    EXPECT_EQ(bar->value, static_cast<float>(creature.max_hp()));
    step = 1.0f;
    bar->update(step);
    EXPECT_EQ(bar->value, static_cast<float>(creature.max_hp() / 2));

    // A hidden bar does not read the creature.
    bar->set_visible(false);
    creature.current_hp = 0;
    // Far longer than the interval, so only being hidden can explain the unchanged value.
    step = 1000.0f;
    bar->update(step);
    EXPECT_EQ(bar->value, static_cast<float>(creature.max_hp() / 2));
}

TEST_F(ProgressBarTest, EitherSideMayGoAwayFirst)
{
    auto bar = make_bar();
    // A bare pointer, because the test itself deletes the creature while the bar still targets it.
    auto* creature = new TestCreature();
    bar->set_target(creature);
    ASSERT_EQ(creature->get_listeners().size(), 1u);
    delete creature;
    EXPECT_EQ(bar->get_target(), nullptr);
    EXPECT_FALSE(bar->is_visible());
    EXPECT_TRUE(bar->get_listeners().empty());
    float step = 500.0f;
    // Longer than the refresh interval, so a bar that still held the deleted creature would try to
    // read it here.
    bar->update(step);
    EXPECT_FALSE(bar->is_visible());

    // Switching targets leaves the first creature no link to the bar; a bar deleted first leaves none either.
    TestCreature first, second;
    bar->set_target(&first);
    EXPECT_TRUE(bar->is_visible());
    bar->set_target(&second);
    EXPECT_TRUE(first.get_listeners().empty());
    // The bar goes while both creatures are still in scope, so the second one's list can be
    // examined afterwards.
    bar.reset();
    EXPECT_TRUE(second.get_listeners().empty());
}
} // namespace
