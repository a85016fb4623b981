/*
 * Checks the storage icon, which counts open requests and draws a disk while the count is above
 * zero. Making an icon registers it with the application and as the shared instance; destroying it
 * undoes both. Adding and removing requests moves the counter, and draw reads it before it opens a
 * batch.
 */
#include "game/gui/AccessingStorageIcon.h"
#include "engine/core/Sprite.h"
#include "tests/game/gui/OverlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Murkhollow;

namespace
{
using AccessingStorageIconTest = OverlayFixture;

TEST_F(AccessingStorageIconTest, TheIconJoinsTheApplicationAndLeavesItWhenDeleted)
{
    {
        // Lives in an inner block, so the checks after it see what the destructor left behind.
        AccessingStorageIcon icon;
        EXPECT_EQ(AccessingStorageIcon::instance, &icon);
        EXPECT_EQ(application.components, std::vector<Orvane::ApplicationDrawableComponent*>{&icon});
        EXPECT_TRUE(icon.is_enabled());
    }
    EXPECT_EQ(AccessingStorageIcon::instance, nullptr);
    EXPECT_TRUE(application.components.empty());
}

TEST_F(AccessingStorageIconTest, TheCounterStopsAtZeroSoAStrayEndCannotHideALaterRequest)
{
    AccessingStorageIcon icon;
    struct Step
    {
        bool add;
        int32_t expected;
    };
    // The sixth step removes at 0. Had the counter gone to -1, the last add would give 0 and the
    // new request would stay hidden.
    const Step STEPS[] = {{false, 0}, {true, 1}, {true, 2}, {false, 1}, {false, 0}, {false, 0}, {true, 1}};
    for (const Step& step : STEPS)
    {
        if (step.add)
            icon.add_request();
        else
            icon.remove_request();
        EXPECT_EQ(icon.get_requests(), step.expected);
    }
}

TEST_F(AccessingStorageIconTest, AtZeroNoBatchOpensAndAboveZeroTheDiskIsDrawnInTheLowerLeftCorner)
{
    AccessingStorageIcon icon;
    icon.initialize();
    icon.draw();
    EXPECT_EQ(batch.ends, 0);
    EXPECT_EQ(batch.get_open_group_count(), 0);
    EXPECT_TRUE(gfx.draws.empty());

    icon.add_request();
    icon.draw();
    EXPECT_EQ(batch.ends, 1);
    EXPECT_EQ(batch.get_open_group_count(), 0);
    ASSERT_EQ(gfx.draws.size(), 1u);
    // The 32 x 32 disk at 0.75, centred one icon width from the left and one icon height above the bottom.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    // 32 x 0.75 gives sides of 24. Centred at 24 across and 480 - 24 = 456 down, the edges lie 12
    // to either side.
    for (const RecordingGfx::Vertex& vertex : gfx.draws[0].vertices)
    {
        left = std::min(left, vertex.position.x);
        right = std::max(right, vertex.position.x);
        top = std::min(top, vertex.position.y);
        bottom = std::max(bottom, vertex.position.y);
    }
    EXPECT_FLOAT_EQ(left, 12.0f);
    EXPECT_FLOAT_EQ(right, 36.0f);
    EXPECT_FLOAT_EQ(top, 444.0f);
    EXPECT_FLOAT_EQ(bottom, 468.0f);

    icon.remove_request();
    // One removal more than there were requests; the count stays at 0.
    icon.remove_request();
    gfx.draws.clear();
    icon.draw();
    EXPECT_EQ(batch.ends, 1);
    EXPECT_TRUE(gfx.draws.empty());
}
} // namespace
