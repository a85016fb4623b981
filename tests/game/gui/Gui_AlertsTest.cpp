/*
 * Checks the text, icon and hourglass that the alerts object shows, including colours, placement,
 * wrapping and expiry. Each test builds its own object and passes time by handing update() a
 * number of milliseconds, so nothing waits on a real clock. The show calls take effect at once,
 * while hiding by timeout and the icon's fade happen in update().
 */
#include "game/gui/Gui_Alerts.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The 640 x 480 back buffer is the visible rectangle: the anchor is (580, 20).
using Gui_AlertsTest = GuiInputFixture;

void advance(Gui_Alerts& alerts, float ms)
{
    // The parameter is a copy, which gives update() a named float and lets the tests pass plain
    // numbers.
    alerts.update(ms);
}

TEST_F(Gui_AlertsTest, KindsColourTheTextAndOthersKeepThePreviousColour)
{
    Gui_Alerts alerts(Vector2<float>(640, 480), 0.23f);
    EXPECT_EQ(Gui_Alerts::instance, &alerts);
    EXPECT_EQ(alerts.position, Vector2<float>(580, 20));
    struct Case
    {
        int kind;
        Orvane::Color color;
    };
    // The order matters: 5 comes after 3 and stays red, and -1 comes after 1 and stays golden,
    // because an unknown kind leaves the colour alone.
    const Case CASES[] = {
        {2, Orvane::Color(13, 250, 10, 255)},  {0, Orvane::Color(250, 213, 84, 255)},
        {3, Orvane::Color(250, 20, 20, 255)},  {5, Orvane::Color(250, 20, 20, 255)},
        {1, Orvane::Color(250, 213, 84, 255)}, {-1, Orvane::Color(250, 213, 84, 255)},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.kind);
        alerts.show_alert("Floor 2", c.kind);
        EXPECT_EQ(alerts.get_text()->color, c.color);
        EXPECT_EQ(alerts.get_text()->get_text(), "Floor 2");
    }
    // The text is centred on the screen with its top 0.21 of the height below the top.
    const Orvane::Rectangle<float> bounds = alerts.get_text()->get_bounds();
    EXPECT_NEAR(bounds.x + bounds.width / 2.0f, 320.0f, 0.5f);
    // That is y = 100.8, the top edge of the text and not its centre.
    EXPECT_NEAR(bounds.y, 0.21f * 480.0f, 0.01f);
}

TEST_F(Gui_AlertsTest, ASecondAlertRunsAFullTimeAndHidesTheIcon)
{
    Gui_Alerts alerts(Vector2<float>(640, 480), 0.23f);
    advance(alerts, 16);
    EXPECT_FALSE(alerts.get_text()->is_visible());
    alerts.show_alert("first", 0);
    advance(alerts, 3000);
    alerts.show_icon(2000, "menu", "close");
    ASSERT_TRUE(alerts.is_icon_shown());
    // The first alert has used 3000 of its 4000 ms. The second starts from zero, so it is still up
    // after 3999 and gone one later; had the old time carried on, it would vanish after 1000.
    alerts.show_alert("second", 0);
    EXPECT_FALSE(alerts.is_icon_shown());
    advance(alerts, 3999);
    EXPECT_TRUE(alerts.get_text()->is_visible());
    advance(alerts, 1);
    EXPECT_FALSE(alerts.get_text()->is_visible());
}

TEST_F(Gui_AlertsTest, AWideAlertWrapsToNinetyFivePercent)
{
    Gui_Alerts alerts(Vector2<float>(200, 480), 0.23f);
    // Unwrapped it would be 30 x 15 = 450 pixels wide, against a limit of 0.95 x 200 = 190.
    alerts.show_alert("You cannot carry anything more", 3); // 30 glyphs of 10 px at scale 1.5
    const std::string shown = alerts.get_text()->get_text();
    ASSERT_NE(shown.find('\n'), std::string::npos);
    size_t start = 0;
    while (start <= shown.size())
    {
        // The last line has no newline after it, so min() turns npos into the end of the text. The
        // start then moves past the size and the loop ends.
        const size_t end = std::min(shown.find('\n', start), shown.size());
        EXPECT_LE(alerts.get_text()->measure_text(shown.substr(start, end - start)).x, 190.0f);
        start = end + 1;
    }
    // A short one is left as it is.
    alerts.show_alert("Ok", 3);
    EXPECT_EQ(alerts.get_text()->get_text(), "Ok");
}

TEST_F(Gui_AlertsTest, TheIconStaysOnScreenBelowTheAnchorAndFades)
{
    Gui_Alerts alerts(Vector2<float>(640, 480), 0.23f);
    alerts.show_icon(2000, "menu", "frame"); // 100 x 50, fitted to 44 x 22
    const Orvane::Sprite* icon = alerts.get_icon();
    EXPECT_EQ(icon->color.a, 255);
    const Orvane::Rectangle<float> bounds = icon->get_bounds();
    EXPECT_NEAR(bounds.width, 44.0f, 0.01f);
    EXPECT_NEAR(bounds.height, 22.0f, 0.01f);
    // The icon is centred on the anchor's x, 580 - 44 / 2 = 558, and its middle lies 22 below the
    // anchor's y of 20.
    EXPECT_NEAR(bounds.x, 558.0f, 0.01f);
    EXPECT_NEAR(bounds.y + bounds.height / 2.0f, 42.0f, 0.01f);
    EXPECT_LT(icon->depth, alerts.depth);

    struct Step
    {
        float ms;
        int alpha;
        bool shown;
    };
    // The steps add up to 500, 1000, 1999 and 2000 ms. Alpha falls evenly from 255 towards 30: a
    // quarter of the way is 255 - 56.25 = 198.75, cut to 198. At the full time the icon is hidden
    // and its alpha stays as it was.
    const Step STEPS[] = {{500, 198, true}, {500, 142, true}, {999, 30, true}, {1, 30, false}};
    for (const Step& step : STEPS)
    {
        advance(alerts, step.ms);
        EXPECT_EQ(icon->color.a, step.alpha);
        EXPECT_EQ(alerts.is_icon_shown(), step.shown);
    }
}

TEST_F(Gui_AlertsTest, TheHourglassStandsBesideTheIconWhileItIsShown)
{
    Gui_Alerts alerts(Vector2<float>(640, 480), 0.23f);
    EXPECT_FALSE(alerts.get_hourglass()->is_visible());
    alerts.show_waiting_turn();
    EXPECT_TRUE(alerts.get_hourglass()->is_visible());
    EXPECT_EQ(alerts.get_hourglass()->position, Vector2<float>(610, 50));
    alerts.show_icon(2000, "menu", "close");
    // Called again because the place is to be checked with an icon up: the hourglass moves from 30
    // right of the anchor to the icon's left, overlapping its width by 10.
    alerts.show_waiting_turn();
    const Orvane::Sprite* icon = alerts.get_icon();
    EXPECT_EQ(alerts.get_hourglass()->position, Vector2<float>(icon->position.x - icon->get_width() + 10.0f, 50));
    EXPECT_GT(alerts.get_hourglass()->position.x, 0.0f);
    alerts.hide_waiting_turn();
    EXPECT_FALSE(alerts.get_hourglass()->is_visible());
}
} // namespace
