/*
 * Runs the achievement banner through simulated time and checks when each request shows and what a
 * resolution change, a late initialize or a language switch does to it. A request goes on screen
 * at once when the pop-up is initialised and free; otherwise it waits in a queue. The helper frame
 * moves the pop-up and then the tweens by one step, and run repeats it while noting the spans in
 * which a banner was showing. The timing checks read those spans.
 */
#include "game/gui/AchievementPopUp.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/data/Localization.h"
#include "game/gui/AccessingStorageIcon.h"
#include "tests/game/gui/OverlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Whole multiples of 10 are exact in a float at these sizes, which the equality checks on the
// clock rely on.
constexpr float FRAME_MS = 10.0f;

// When each banner was on screen, in milliseconds from the first frame.
struct Span
{
    std::string text;
    float from;
    float to;
};

class AchievementPopUpTest : public OverlayFixture
{
protected:
    // One frame as the application runs it: the component while its controller is enabled, then the tweens.
    void frame(AchievementPopUp& pop_up)
    {
        if (pop_up.is_enabled())
        {
            float elapsed = FRAME_MS;
            pop_up.update(elapsed);
        }
        // Comes after the pop-up's update, so a slide started there gets its first step in the
        // same frame.
        animation.update(FRAME_MS);
        now += FRAME_MS;
    }
    // Runs frames for `ms`, noting which banner shows after each.
    void run(AchievementPopUp& pop_up, float ms)
    {
        // The loop has no step of its own because frame moves the clock on.
        for (float end = now + ms; now < end;)
        {
            frame(pop_up);
            const std::string shown = pop_up.is_showing() ? pop_up.get_text()->get_text() : "";
            // A span grows only while the same text shows without a gap. After a gap, or with
            // another text, a new span begins at the start of the frame just run.
            if (!spans.empty() && spans.back().text == shown && spans.back().to == now - FRAME_MS)
                spans.back().to = now;
            else if (!shown.empty())
                spans.push_back({shown, now - FRAME_MS, now});
        }
    }

    // The clock and the spans carry over from one run to the next, so several runs in a case form
    // one timeline.
    float now = 0.0f;
    std::vector<Span> spans;
};

TEST_F(AchievementPopUpTest, BannersOfOneTurnFollowEachOtherEachSlidingInStayingAndSlidingOut)
{
    AchievementPopUp pop_up;
    EXPECT_EQ(AchievementPopUp::instance, &pop_up);
    pop_up.initialize();
    pop_up.show("achievements", "achiev_0_on", "first");
    pop_up.show("achievements", "achiev_15_on", "second");
    pop_up.show("achievements", "achiev_25_on", "third");
    // The first request went straight to the screen, so two of the three wait.
    ASSERT_EQ(pop_up.get_pending().size(), 2u);

    // It starts just above the top edge, centred, and is fully in after the slide.
    const Orvane::Sprite* banner = pop_up.get_frame();
    // Centred on a screen 640 wide: (640 - 350) / 2 = 145. A y of -90 is the frame's full height
    // above the edge.
    EXPECT_EQ(banner->get_bounds(), Orvane::Rectangle<float>(145, -90, 350, 90));
    // The slide takes 550 ms, so 270 ms bring the frame about half of its 90 pixels down; the next
    // 280 ms complete it.
    run(pop_up, 270);
    EXPECT_NEAR(banner->position.y, -45.0f, 1.0f);
    run(pop_up, 280);
    EXPECT_EQ(banner->position.y, 0.0f);
    run(pop_up, 3000);
    EXPECT_EQ(banner->position.y, 0.0f);
    // A banner takes about 4100 ms, so three need about 12300. The runs add up to 17550, which
    // leaves time for the queue to empty and the pop-up to switch itself off.
    run(pop_up, 14000);

    const float each = AchievementPopUp::SLIDE_MS + AchievementPopUp::SHOWN_MS + AchievementPopUp::SLIDE_MS;
    ASSERT_EQ(spans.size(), 3u);
    const char* order[] = {"first", "second", "third"};
    for (size_t i = 0; i < spans.size(); ++i)
    {
        SCOPED_TRACE(order[i]);
        EXPECT_EQ(spans[i].text, order[i]);
        EXPECT_NEAR(spans[i].to - spans[i].from, each, 2 * FRAME_MS);
        if (i > 0)
        {
            EXPECT_NEAR(spans[i].from, spans[i - 1].to, FRAME_MS);
        }
    }
    EXPECT_FALSE(pop_up.is_busy());
    EXPECT_FALSE(pop_up.is_enabled());
    // The picture of the last banner stays set after the banner has gone.
    EXPECT_EQ(pop_up.get_icon()->get_area_name(), "achiev_25_on");
}

TEST_F(AchievementPopUpTest, AResolutionChangeHidesTheBannerAndTheQueueStillMovesOn)
{
    AchievementPopUp pop_up;
    pop_up.initialize();
    pop_up.show("achievements", "achiev_0_on", "first");
    pop_up.show("achievements", "achiev_15_on", "second");
    run(pop_up, 1000);
    // Hides the banner but does not end its turn: its time runs on, so the second one appears near
    // 4100 and not right after 1000.
    pop_up.on_resolution_changed();
    EXPECT_FALSE(pop_up.is_showing());
    // Nothing is drawn for the hidden banner: no batch is opened.
    pop_up.draw();
    EXPECT_EQ(batch.ends, 0);
    EXPECT_TRUE(gfx.draws.empty());

    // A request made while the hidden banner runs out waits its turn instead of fighting it for the frame.
    pop_up.show("achievements", "achiev_25_on", "third");
    // The second request is still waiting and the third joins it.
    EXPECT_EQ(pop_up.get_pending().size(), 2u);
    run(pop_up, 13000);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "first");
    EXPECT_EQ(spans[0].to, 1000.0f);
    EXPECT_EQ(spans[1].text, "second");
    EXPECT_NEAR(spans[1].from, 4100.0f, 2 * FRAME_MS);
    EXPECT_EQ(spans[2].text, "third");
    // Two turns of about 4100 ms come first; the allowance is twice that of the second banner
    // because there are two handovers.
    EXPECT_NEAR(spans[2].from, 8200.0f, 4 * FRAME_MS);
}

TEST_F(AchievementPopUpTest, RequestsBeforeInitializeWaitAndTheFirstShowsThen)
{
    AchievementPopUp pop_up;
    pop_up.show("achievements", "achiev_0_on", "early");
    pop_up.show("achievements", "achiev_15_on", "later");
    // Time alone must not start a banner before initialize, as there is no frame to show it in
    // yet.
    run(pop_up, 100);
    EXPECT_FALSE(pop_up.is_showing());
    pop_up.draw();
    EXPECT_EQ(batch.ends, 0);
    ASSERT_EQ(pop_up.get_pending().size(), 2u);

    // Takes the oldest request from the queue and shows it at once, without waiting for a frame to
    // run.
    pop_up.initialize();
    EXPECT_TRUE(pop_up.is_showing());
    EXPECT_EQ(pop_up.get_text()->get_text(), "early");
    ASSERT_EQ(pop_up.get_pending().size(), 1u);
    EXPECT_EQ(pop_up.get_pending()[0].text, "later");
}

TEST_F(AchievementPopUpTest, ThePictureSitsInsideTheFrameAndTheTextWrapsBesideIt)
{
    AchievementPopUp pop_up;
    pop_up.initialize();
    EXPECT_EQ(pop_up.get_icon()->get_area_name(), "controller");
    const std::string name = "Beat the Rothar Mansion with every hero twice over";
    pop_up.show("achievements", "achiev_25_on", name);
    // Longer than the slide of 550 ms, so the frame rests at y = 0 when the positions are read.
    run(pop_up, 600);
    pop_up.layout();

    const Orvane::Rectangle<float> frame = pop_up.get_frame()->get_bounds();
    const Orvane::Rectangle<float> icon = pop_up.get_icon()->get_bounds();
    EXPECT_EQ(frame, Orvane::Rectangle<float>(145, 0, 350, 90));
    // The picture is 10 pixels inside the frame, 145 + 10 = 155, and centred on its height, (90 -
    // 48) / 2 = 21.
    EXPECT_EQ(icon, Orvane::Rectangle<float>(155, 21, 48, 48));
    const Orvane::Font* text = pop_up.get_text();
    // 10 pixels to the right of the picture: 155 + 48 + 10 = 213.
    EXPECT_EQ(text->position, Orvane::Vector2<float>(213, 42));
    // Room beside the picture: the frame less the picture and 20 pixels.
    EXPECT_NE(text->get_text().find('\n'), std::string::npos);
    EXPECT_LE(text->get_width(), 350.0f - 68.0f);

    pop_up.draw();
    EXPECT_EQ(batch.ends, 1);
    EXPECT_FALSE(gfx.draws.empty());
}

// The fonts of the interface differ for Japanese: going to or from it makes both overlays anew for the new
// language, dropping what the old pop-up still had to show; other switches keep them.
TEST_F(AchievementPopUpTest, ASwitchToOrFromJapaneseMakesBothOverlaysAnew)
{
    const std::string lang_folder = temp / "database/lang";
    std::filesystem::create_directories(lang_folder);
    for (const char* language : {"english", "russian", "japanese"})
        std::ofstream(lang_folder + "/" + language + ".lang") << "<lines></lines>";
    resources.set_root_folder(temp / "");
    Localization localization;
    ASSERT_EQ(localization.current_language(), "english");

    // The pop-up is added to the components by hand, while the icon adds itself in its
    // constructor; the count of two shows that neither is listed twice.
    application.components.push_back(new AchievementPopUp());
    new AccessingStorageIcon();
    ASSERT_EQ(application.components.size(), 2u);
    application.start_components();
    AchievementPopUp::instance->show("achievements", "achiev_0_on", "first");
    AchievementPopUp::instance->show("achievements", "achiev_15_on", "second");
    AccessingStorageIcon::instance->add_request();

    struct Case
    {
        const char* language;
        bool made_anew;
        int font_size;
    };
    // The order decides what is made anew: Russian follows English and keeps both overlays, with
    // the first banner showing, one request waiting and the icon's count at 1. Japanese and the
    // way back to English replace them, so the queue and the count start from nothing.
    const Case CASES[] = {{"russian", false, 15}, {"japanese", true, 14}, {"english", true, 15}};
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.language);
        localization.set_language(c.language);
        ASSERT_EQ(localization.current_language(), c.language);
        // Read again after each switch, because a pointer kept from before it may belong to a
        // deleted overlay.
        AchievementPopUp* pop_up = AchievementPopUp::instance;
        AccessingStorageIcon* icon = AccessingStorageIcon::instance;
        ASSERT_NE(pop_up, nullptr);
        ASSERT_NE(icon, nullptr);
        // The new overlays have to stand in the same order as the old ones, pop-up first.
        std::vector<Orvane::ApplicationDrawableComponent*> expected = {pop_up, icon};
        EXPECT_EQ(application.components, expected);
        ASSERT_NE(pop_up->get_frame(), nullptr); // initialised
        EXPECT_EQ(pop_up->get_text()->get_font_size(), c.font_size);
        EXPECT_EQ(pop_up->get_pending().size(), c.made_anew ? 0u : 1u);
        EXPECT_EQ(pop_up->is_showing(), !c.made_anew);
        EXPECT_EQ(icon->get_requests(), c.made_anew ? 0 : 1);
        EXPECT_EQ(icon->get_icon()->get_area_name(), "floppy_disk");
    }
}
} // namespace
