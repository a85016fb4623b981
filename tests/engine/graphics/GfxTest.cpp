/*
 * Drives the graphics device through a fake that writes its driver calls down as text, then
 * compares that list, the log lines and the getters with what is expected. State setters sit
 * behind caches, so several tests make a call, empty the recorded list, and look only at what the
 * next step lets through. Further tests cover the boxed viewport, a resolution change and who
 * hears of it, the lifetime of the device with its primitive batch, and a free-standing quaternion
 * conversion.
 */
#include "engine/graphics/Gfx.h"

#include "engine/core/LogManager.h"
#include "engine/core/Screen.h"
#include "engine/core/ScreenManager.h"
#include "engine/graphics/PrimitiveBatch.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvane;

namespace
{
class GfxTest : public testing::Test
{
protected:
    // The body runs after the members are built, so what the device logs while being constructed
    // never reaches this logger; the lifetime test at the end sets up its own objects to see those
    // lines.
    GfxTest() { log.add_logger(&logger); }

    // Declared before the log that is handed its address, so it is destroyed after it.
    TestSupport::RecordingLogger logger;
    LogManager log;
    RecordingGfx gfx;
};

struct AspectCase
{
    const char* name;
    int back_width, back_height;
    int virtual_width, virtual_height;
    bool keep_aspect;
    bool use_virtual;
    Viewport expected;
};

// In the first row 1920 wide at 16:9 needs 1080 rows, and the 120 left over split into 60 above
// and below. In the second, 2560 wide would need 1440 rows, so the height of 1080 decides instead:
// 1920 wide, 320 on each side. In the last, 1001 * 3 / 4 = 750.75 becomes 751 and the offset
// rounds to 125.
const AspectCase ASPECT_CASES[] = {
    {"taller: bars above and below", 1920, 1200, 1280, 720, true, true, Viewport(0, 60, 1920, 1080)},
    {"wider: pillar-boxed", 2560, 1080, 1280, 720, true, true, Viewport(320, 0, 1920, 1080)},
    {"wider without keep_aspect: stretched", 2560, 1080, 1280, 720, false, true, Viewport(0, 0, 2560, 1080)},
    {"same aspect: all of it", 1280, 720, 1280, 720, true, true, Viewport(0, 0, 1280, 720)},
    {"virtual resolution off: the back buffer is the reference", 1000, 1000, 1280, 720, true, false,
     Viewport(0, 0, 1000, 1000)},
    {"odd sizes round to the nearest pixel", 1001, 1000, 4, 3, true, true, Viewport(0, 125, 1001, 751)},
};
} // namespace

TEST_F(GfxTest, AspectViewportBoxesTheReferenceAspect)
{
    for (const AspectCase& c : ASPECT_CASES)
    {
        SCOPED_TRACE(c.name);
        gfx.set_back_buffer(c.back_width, c.back_height);
        gfx.virtual_width = c.virtual_width;
        gfx.virtual_height = c.virtual_height;
        gfx.keep_aspect = c.keep_aspect;
        gfx.use_virtual_resolution = c.use_virtual;
        gfx.set_aspect_viewport();
        Viewport v = gfx.get_viewport();
        EXPECT_EQ(v, c.expected) << v.x << " " << v.y << " " << v.width << " " << v.height;
        EXPECT_EQ(v.min_depth, 0.0f);
        EXPECT_EQ(v.max_depth, 1.0f);
    }
}

TEST_F(GfxTest, ResolutionScaleFollowsEachAxisOnlyWithVirtualResolution)
{
    gfx.set_back_buffer(1920, 1200);
    gfx.virtual_width = 1280;
    gfx.virtual_height = 720;
    EXPECT_EQ(gfx.get_resolution_scale(), Vector2<float>(1.5f, 1200.0f / 720.0f));
    gfx.use_virtual_resolution = false;
    EXPECT_EQ(gfx.get_resolution_scale(), Vector2<float>(1.0f, 1.0f));
}

// The driver's y is counted from the bottom edge: 600 - 20 - 50 = 530. The repeated viewport sends
// nothing, so two entries are left for three calls.
TEST_F(GfxTest, ViewportIsGivenFromTheTopAndReachesTheDriverFromTheBottomOnlyWhenChanged)
{
    gfx.set_back_buffer(800, 600);
    gfx.set_viewport(Viewport(10, 20, 100, 50));
    gfx.set_viewport(Viewport(10, 20, 100, 50));
    Viewport deeper(10, 20, 100, 50);
    deeper.max_depth = 0.5f;
    gfx.set_viewport(deeper); // the depth range is compared, though only stored
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"viewport 10 530 100 50", "viewport 10 530 100 50"}));

    gfx.calls.clear();
    // Without this the next call would equal the cached viewport and be dropped.
    gfx.invalidate_viewport_cache();
    gfx.set_viewport(deeper);
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"viewport 10 530 100 50"});
}

TEST_F(GfxTest, BlendModesSetCapabilityAndFactorsOnceAndOtherModesTurnBlendingOff)
{
    gfx.set_blend_mode(BlendMode_Alpha);
    gfx.set_blend_mode(BlendMode_Alpha);
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"cap 4 on", "blend_func 4 5"}));

    gfx.calls.clear();
    gfx.set_blend_mode(BlendMode_Additive);
    // Blending is still on from the alpha mode, so moving between blending modes sends factors
    // only and no capability call.
    gfx.set_blend_mode(BlendMode_InverseDestAlpha);
    EXPECT_EQ(gfx.calls, (std::vector<std::string>{"blend_func 4 1", "blend_func 8 5"}));

    gfx.calls.clear();
    gfx.set_blend_mode(7);
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"cap 4 off"});
    gfx.calls.clear();
    gfx.set_blend_mode(0); // already off: the capability cache filters it
    EXPECT_TRUE(gfx.calls.empty());
}

TEST_F(GfxTest, OutOfRangeCapsAndBlendFactorsAreLoggedAndNeverReachTheDriver)
{
    gfx.enable_cap(6);
    gfx.disable_cap(-1);
    // One bad factor holds back the whole pair, although 4 is accepted on its own.
    gfx.set_blend_func(4, 11);
    EXPECT_TRUE(gfx.calls.empty());
    EXPECT_EQ(std::count(logger.lines.begin(), logger.lines.end(), "0:Unrecognized cap to convert to GLenum"), 2);
    EXPECT_TRUE(logger.has("0:Unrecognized blend to convert to GLenum"));

    // The bad pair stays cached, so a valid pair afterwards still goes out.
    gfx.set_blend_func(4, 5);
    EXPECT_EQ(gfx.calls, std::vector<std::string>{"blend_func 4 5"});
}

TEST_F(GfxTest, ApplyingAResolutionTakesTheWindowsSizeAndResendsTheClearColour)
{
    // The size the fake window reports, deliberately different from the 1280x720 requested, so the
    // back buffer assertions can tell the two apart.
    gfx.window_width = 1024;
    gfx.window_height = 700;
    // Turned on first so that the "cap 4 off" below proves that applying a resolution resets
    // blending; had it been off, the cache would have swallowed the call.
    gfx.set_blend_mode(BlendMode_Alpha);
    gfx.calls.clear();
    gfx.set_resolution(1280, 720, true);

    EXPECT_EQ(gfx.calls,
              (std::vector<std::string>{"create_window 1280 720 1", "cap 4 off", "clear_color 100 149 237 255"}));
    EXPECT_EQ(gfx.get_back_buffer_width(), 1024);
    EXPECT_EQ(gfx.get_back_buffer_height(), 700);
    EXPECT_TRUE(logger.has("2:Set Resolution: (1024x700) (Fullscreen) "));

    // Toggling asks for the size the window really has, not the one first requested.
    gfx.calls.clear();
    gfx.toggle_fullscreen();
    EXPECT_EQ(gfx.calls.front(), "create_window 1024 700 0");
    EXPECT_TRUE(logger.has("2:Set Resolution: (1024x700) (Window) "));
}

TEST_F(GfxTest, ClearColourOfTransparentBlackIsNotResentAfterAResolutionChange)
{
    gfx.set_clear_color(Color(0, 0, 0, 0)); // equal to the cache's reset value
    gfx.calls.clear();
    gfx.apply_resolution();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::count_if(gfx.calls.begin(), gfx.calls.end(),
                            [](const std::string& call) { return call.rfind("clear_color", 0) == 0; }),
              0);
}

TEST_F(GfxTest, SafeAreaLeavesTheScaledMargin)
{
    gfx.set_back_buffer(1000, 500);
    EXPECT_EQ(gfx.get_safe_area(), Rectangle<float>(0, 0, 1000, 500));
    // The margin on each side is (1 - 0.9) of the full size: 100 of 1000 across and 50 of 500
    // down, so 800x400 remains. 0.9f is not exact in binary, hence the tolerance.
    gfx.set_viewport_scaling(0.9f);
    Rectangle<float> area = gfx.get_safe_area();
    EXPECT_NEAR(area.x, 100.0f, 0.01f);
    EXPECT_NEAR(area.y, 50.0f, 0.01f);
    EXPECT_NEAR(area.width, 800.0f, 0.01f);
    EXPECT_NEAR(area.height, 400.0f, 0.01f);
}

namespace
{
class ResolutionScreen : public Screen
{
public:
    ResolutionScreen() : Screen("ResolutionScreen") {}
    void on_resolution_changed(int width, int height) override { sizes.push_back({width, height}); }
    std::vector<std::pair<int, int>> sizes;
};
} // namespace

TEST_F(GfxTest, ScreensHearOfSetResolutionButNotOfAFullScreenToggle)
{
    ScreenManager screens;
    auto* screen = new ResolutionScreen();
    screens.add_screen(screen);
    screens.go_to_screen("ResolutionScreen");
    screens.start();
    gfx.window_width = 1000;
    gfx.window_height = 700;
    // The screen is told 1000x700, the size the window really took, and the toggle that follows
    // must add no second entry.
    gfx.set_resolution(1280, 720, false);
    gfx.toggle_fullscreen();
    EXPECT_EQ(screen->sizes, (std::vector<std::pair<int, int>>{{1000, 700}}));
}

TEST(GfxLifetimeTest, ConstructionLogsAndMakesThePrimitiveBatchWhichGoesWithTheDevice)
{
    TestSupport::RecordingLogger logger;
    LogManager log;
    log.add_logger(&logger);
    // Created after the logger is attached so its construction messages are caught, and held by
    // pointer so it can be destroyed while the assertions still run.
    auto device = std::make_unique<RecordingGfx>();
    EXPECT_TRUE(logger.has("2:Set Virtual Resolution: (800x600) "));
    EXPECT_TRUE(logger.has("2:Initialized PrimitiveManager"));
    EXPECT_EQ(Gfx::instance, device.get());
    EXPECT_NE(PrimitiveBatch::instance, nullptr);
    device.reset();
    EXPECT_EQ(Gfx::instance, nullptr);
    EXPECT_EQ(PrimitiveBatch::instance, nullptr);
}

TEST(QuaternionTest, RotationMatrixIsNormalisedFirst)
{
    // A quarter turn about z, given at twice unit length.
    const float half = std::sqrt(0.5f);
    float m[16];
    // The length is 2, so without normalising, 1 - 2zz would come out as 1 - 4 = -3. At unit
    // length z = w = sqrt(0.5), which makes that term 0 and 2zw equal to 1.
    quaternion_to_rotation_matrix(Quaternion{0.0f, 0.0f, 2.0f * half, 2.0f * half}, m);
    const float expected[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++)
        EXPECT_NEAR(m[i], expected[i], 1e-5f) << i;
}
