/*
 * Checks the hit point and mana gauges and the experience strip against a hero whose fields the
 * tests change directly. A gauge reads the hero in update(): the number follows at once, while the
 * fill slides to the new value over 600 ms. A tick of 0 ms therefore reads without moving the
 * fill, and settle() reads and finishes the slide in one call. The gauges and the strip also
 * listen to the hero, so either side may be released first.
 */
#include "game/gui/HealthIndicator.h"
#include "engine/graphics/Font.h"
#include "game/gui/XPIndicator.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color YELLOW(255, 255, 0, 255);
const Orvane::Color RED(255, 0, 0, 255);

// Gauges of 30 x 112 at (30, 120), bound to the hero with 100 hit points and 50 mana->
class HealthIndicatorTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        hp = std::make_unique<HealthIndicator>(Vector2<float>(0.0f, 0.0f), "hud", "hp_bkg", "hp_fill", true);
        mana = std::make_unique<HealthIndicator>(Vector2<float>(0.0f, 0.0f), "hud", "mana_bkg", "mana_fill", false);
        // Maximum and current values are set before binding and settling, so each test starts with
        // full gauges at rest.
        hero->set_base_stat(Stat_Hp, 100);
        hero->set_base_stat(Stat_Mana, 50);
        hero->current_hp = 100;
        hero->current_mana = 50;
        hp->bind(Stat_Hp, hero);
        mana->bind(Stat_Mana, hero);
        // The 112 pixel background now runs from y 120 to 232, and the fill is measured from that
        // bottom edge.
        hp->set_position(Vector2<float>(30.0f, 120.0f));
        settle();
    }
    void TearDown() override
    {
        // The gauges are bound to the hero, so they go before the base class takes its own setup
        // down.
        hp.reset();
        mana.reset();
        HudFixture::TearDown();
    }

    // Polls, then lets any slide end.
    void settle()
    {
        // 600 ms is the length of a whole slide, so the update that notices a change also
        // completes it.
        tick(hp.get(), 600.0f);
        tick(mana.get(), 600.0f);
    }
    static void tick(HealthIndicator* gauge, float ms)
    {
        float elapsed = ms;
        gauge->update(elapsed);
    }
    // The fill's drawn height, of the 112 pixels of the full gauge.
    float fill_height() const { return hp->get_fill()->get_height(); }

    std::unique_ptr<HealthIndicator> hp;
    std::unique_ptr<HealthIndicator> mana;
};

TEST_F(HealthIndicatorTest, AHitShowsTheNumberAtOnceAndTheGaugeSlidesInSixHundredMilliseconds)
{
    ASSERT_EQ(hero->max_hp(), 100);
    EXPECT_FLOAT_EQ(fill_height(), 112.0f);
    hero->current_hp = 70;
    // No time passes, so the number is already 70 while the fill still stands at 100. The span of
    // 30 then takes 600 ms, which puts it at 85 after 300.
    tick(hp.get(), 0.0f);
    EXPECT_EQ(hp->get_value_text()->get_text(), "70");
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 100.0f);
    tick(hp.get(), 300.0f);
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 85.0f);
    EXPECT_FLOAT_EQ(fill_height(), 112.0f * 0.85f);
    tick(hp.get(), 300.0f);
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 70.0f);
    tick(hp.get(), 300.0f);
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 70.0f) << "it stops on the value";
    // The fill stands on the background's bottom edge and shows the lower part of its picture.
    EXPECT_FLOAT_EQ(hp->get_fill()->position.y + fill_height(), 120.0f + 112.0f);
    // The source is cropped by the same share as the drawn height: 78.4 of 112 pixels at 70 hit
    // points.
    EXPECT_FLOAT_EQ(hp->get_fill()->get_source_rectangle().height, 112.0f * 0.7f);
}

TEST_F(HealthIndicatorTest, ASecondChangeDuringTheSlideRestartsItWithTheNewSpan)
{
    hero->current_hp = 70;
    tick(hp.get(), 0.0f);
    tick(hp.get(), 300.0f); // at 85
    hero->current_hp = 50;  // a span of 20 from the number shown
    // The new speed is 20 per 600 ms, counted from the number 70 and not from the fill at 85.
    // After 300 ms the fill has moved 10, to 75; the 25 still left need 750 ms.
    tick(hp.get(), 300.0f);
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 75.0f);
    EXPECT_EQ(hp->get_value_text()->get_text(), "50");
    tick(hp.get(), 750.0f);
    EXPECT_FLOAT_EQ(hp->get_displayed_value(), 50.0f);
}

TEST_F(HealthIndicatorTest, TheHitPointNumberTurnsYellowThenRedAndManaKeepsItsColour)
{
    struct Case
    {
        int hp;
        Orvane::Color colour;
    };
    // The limits are exclusive: 40 of 100 is still white and 20 still yellow. The closing 100
    // shows that the colour also comes back.
    for (const Case& c : {Case{40, WHITE}, Case{39, YELLOW}, Case{20, YELLOW}, Case{19, RED}, Case{100, WHITE}})
    {
        SCOPED_TRACE(c.hp);
        hero->current_hp = c.hp;
        // Mana falls to about the same share, down to 9 of 50 or 18 percent, so its white cannot
        // come from being fuller.
        hero->current_mana = c.hp / 2;
        settle();
        EXPECT_EQ(hp->get_value_text()->color, c.colour);
        EXPECT_EQ(mana->get_value_text()->color, WHITE);
    }
}

TEST_F(HealthIndicatorTest, AChangeOfTheMaximumAloneRewritesTheNumberAndKeepsTheFill)
{
    hero->current_hp = 50;
    settle();
    const float before = fill_height();
    // 50 of 200 would be a quarter, yet the fill stays at one half, because only a change of the
    // value moves it.
    hero->set_base_stat(Stat_Hp, 200);
    tick(hp.get(), 600.0f);
    EXPECT_FLOAT_EQ(fill_height(), before);
    EXPECT_FLOAT_EQ(hp->max, 200.0f);
    EXPECT_EQ(hp->get_value_text()->get_text(), "50");
    // Now the new maximum counts: 100 of 200 gives one half, where the old one would give a full
    // gauge.
    hero->current_hp = 100;
    settle();
    EXPECT_FLOAT_EQ(fill_height(), 112.0f * 0.5f);
}

TEST_F(HealthIndicatorTest, WithoutAnyManaTheGaugeIsEmptyAndItsNumberKeepsItsColour)
{
    hp->get_value_text()->color = WHITE;
    // A maximum of zero leaves no share to compute, so the fill must be empty and the colour rule
    // must not run.
    hero->set_base_stat(Stat_Hp, 0);
    hero->current_hp = 0;
    settle();
    EXPECT_FLOAT_EQ(fill_height(), 0.0f);
    EXPECT_EQ(hp->get_value_text()->color, WHITE);
    EXPECT_EQ(hp->get_value_text()->get_text(), "0");

    // A gauge right after construction, before any reading.
    HealthIndicator fresh(Vector2<float>(0.0f, 0.0f), "hud", "hp_bkg", "hp_fill", true);
    EXPECT_FLOAT_EQ(fresh.get_fill()->get_height(), 0.0f);
}

TEST_F(HealthIndicatorTest, TheExperienceStripReadsEverySixtyMillisecondsAndFollowsOnlyTheExperience)
{
    XPIndicator strip(Vector2<float>(0.0f, 473.0f), Vector2<float>(640.0f, 7.0f));
    strip.on_changed();
    EXPECT_FLOAT_EQ(strip.get_width(), 0.0f) << "an empty range shows nothing";
    strip.bind(hero);
    const int threshold = hero->xp_for_next_level();
    hero->experience = threshold / 2;
    float elapsed = 16.0f;
    // The first update reads at once, without waiting out the interval. The expected width uses
    // the same halved integer, so an odd threshold does not matter.
    strip.update(elapsed);
    EXPECT_FLOAT_EQ(strip.get_width(), 640.0f * static_cast<float>(threshold / 2) / static_cast<float>(threshold));
    EXPECT_FLOAT_EQ(strip.get_height(), 7.0f);

    hero->experience = threshold;
    for (int frame = 0; frame < 3; ++frame)
        strip.update(elapsed); // 48 ms
    EXPECT_LT(strip.get_width(), 640.0f) << "not read yet";
    strip.update(elapsed); // 64 ms
    EXPECT_FLOAT_EQ(strip.get_width(), 640.0f);

    const float width = strip.get_width();
    // The level changes the threshold but not the experience. Although 100 ms is past the
    // interval, the strip keeps its width.
    hero->level += 3; // a new threshold alone
    ASSERT_NE(hero->xp_for_next_level(), threshold);
    elapsed = 100.0f;
    strip.update(elapsed);
    EXPECT_FLOAT_EQ(strip.get_width(), width);
}

TEST_F(HealthIndicatorTest, AReleasedHeroIsForgottenAndTheLastPictureStays)
{
    XPIndicator strip(Vector2<float>(0.0f, 473.0f), Vector2<float>(640.0f, 7.0f));
    strip.bind(hero);
    hero->current_hp = 30;
    settle();
    const float last_fill = fill_height();
    // The screen's pointer is cleared along with the fixture's own, so that neither is left
    // pointing at the released hero.
    screen.hero = nullptr;
    hero->release();
    hero = nullptr;
    EXPECT_EQ(hp->get_creature(), nullptr);
    EXPECT_EQ(mana->get_creature(), nullptr);
    EXPECT_EQ(strip.get_creature(), nullptr);
    // Updating without a creature must change neither the fill nor the number.
    settle();
    EXPECT_FLOAT_EQ(fill_height(), last_fill);
    EXPECT_EQ(hp->get_value_text()->get_text(), "30");
}

TEST_F(HealthIndicatorTest, AGaugeReleasedFirstLeavesTheHerosListeners)
{
    auto* gauge = new HealthIndicator(Vector2<float>(0.0f, 0.0f), "hud", "hp_bkg", "hp_fill", true);
    gauge->bind(Stat_Hp, hero);
    auto* strip = new XPIndicator(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 7.0f));
    strip->bind(hero);
    // The list holds base class pointers, so the conversion is done while the objects still exist.
    // Afterwards the pointers are only compared, not followed.
    const Orvane::Reference* gauge_listener = gauge;
    const Orvane::Reference* strip_listener = strip;
    delete gauge;
    delete strip;
    const auto& listeners = hero->get_listeners();
    // The fixture's own gauges are still listening, so the list is not empty and each released
    // object is searched for by itself.
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), gauge_listener), listeners.end());
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), strip_listener), listeners.end());
}
} // namespace
