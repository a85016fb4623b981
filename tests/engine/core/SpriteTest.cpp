/*
 * Builds sprites from a small texture atlas and checks the rectangles, scales and log lines that
 * come out. The fixture registers the texture and the sheet cut from it before a test body runs;
 * sprites then find both by name, since they are handed no manager. A drawn sprite goes into the
 * batch between begin and end, and from there to the recording device, whose vertices are read
 * back as quads. Recorded draws and log lines pile up within a test, so a test that needs a fresh
 * count clears them first.
 */
#include "engine/core/Sprite.h"

#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/iLogger.h"
#include "engine/graphics/LineManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Keeps each message as "level:text", so one comparison with "0:Unable to find sprite Sheet nope"
// checks both the level and the wording.
struct SpriteLogger : iLogger
{
    std::vector<std::string> lines;
    // The logger is a member of the fixture, so the manager must not treat it as its own to
    // delete.
    SpriteLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
};

// Returns a raw pointer for the caller to hand to a sheet. The texture name has to match the one
// the fixture registers, because it is the area's only link to the texture.
SpriteSheetArea* make_area(const char* name, const Rectangle<float>& source, const Vector2<float>& origin)
{
    auto* area = new SpriteSheetArea();
    area->name = name;
    area->texture_name = "atlas";
    area->source = source;
    area->origin = origin;
    return area;
}

// A recording device and sprite batch, and a resource manager holding the 64 x 64 texture "atlas" and the sheet
// "tiles" cut from it.
class SpriteTest : public testing::Test
{
protected:
    SpriteTest()
    {
        log.add_logger(&logger);
        gfx.set_full_viewport();
        atlas = new FakeTexture(64, 64);
        atlas->name = "atlas";
        resources.add_resource(ResourceType_Texture, atlas);
        auto* sheet = new SpriteSheet("tiles");
        // The order of adding sets the index: "Wall" is 0 and "tiny" is 1, which makes 2 the first
        // index out of range. The sprite reports the first name in lower case, as "wall".
        sheet->add_area(make_area("Wall", Rectangle<float>(0, 0, 32, 32), Vector2<float>(16, 16)));
        sheet->add_area(make_area("tiny", Rectangle<float>(32, 0, 3, 3), Vector2<float>(0, 0)));
        resources.add_resource(ResourceType_SpriteSheet, sheet);
    }

    // Left, top, right and bottom of every quad the batch drew, in order.
    std::vector<Rectangle<float>> drawn_quads() const
    {
        // These rectangles hold edges, not sizes: width is the right edge and height the bottom
        // one. A quad from 100 to 148 is therefore measured as width - x = 48.
        std::vector<Rectangle<float>> quads;
        for (const RecordingGfx::Draw& draw : gfx.draws)
            for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
            {
                // Starting at the first corner and widening over all four gives the same edges
                // whatever order the batch writes the corners in.
                float left = draw.vertices[v].position.x, right = left, top = draw.vertices[v].position.y, bottom = top;
                for (size_t k = v; k < v + 4; ++k)
                {
                    left = std::min(left, draw.vertices[k].position.x);
                    right = std::max(right, draw.vertices[k].position.x);
                    top = std::min(top, draw.vertices[k].position.y);
                    bottom = std::max(bottom, draw.vertices[k].position.y);
                }
                quads.emplace_back(left, top, right, bottom);
            }
        return quads;
    }

    SpriteLogger logger; // declared first: the manager reads its loggers while it goes away
    LogManager log;
    RecordingGfx gfx;
    SpriteBatch batch;
    ResourceManager resources;
    FakeTexture* atlas = nullptr; // owned by the resource manager
};
} // namespace

TEST_F(SpriteTest, SheetAreaGivesSourceSizeOriginAndTextureCoordinates)
{
    Sprite sprite("tiles", "TINY"); // area names ignore case
    EXPECT_EQ(sprite.get_texture(), atlas);
    EXPECT_EQ(sprite.get_source_rectangle(), Rectangle<float>(32, 0, 3, 3));
    EXPECT_EQ(sprite.size, Vector2<float>(3, 3));
    EXPECT_EQ(sprite.get_area_name(), "tiny");
    EXPECT_EQ(sprite.get_sheet_name(), "tiles");
    // Texture coordinates are edges as well: the left is 32 / 64 = 0.5 and the right is (32 + 3) /
    // 64.
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(0.5f, 0.0f, 35.0f / 64, 3.0f / 64));

    sprite.set_sprite("tiles", 0);
    EXPECT_EQ(sprite.get_area_name(), "wall");
    EXPECT_EQ(sprite.origin, Vector2<float>(16, 16));
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(0, 0, 0.5f, 0.5f));

    Sprite whole("atlas");
    EXPECT_EQ(whole.get_area_name(), "atlas");
    EXPECT_EQ(whole.get_sheet_name(), "");
    // A sprite made from a whole texture gets the centre as its origin, 64 / 2 = 32, while an area
    // brings the origin it was given.
    EXPECT_EQ(whole.origin, Vector2<float>(32, 32));
    EXPECT_EQ(whole.get_uv_rectangle(), Rectangle<float>(0, 0, 1, 1));
}

TEST_F(SpriteTest, MissingSheetOrAreaIsLoggedAndLeavesTheSpriteAsItWas)
{
    Sprite sprite("tiles", "wall");
    sprite.set_scale(2.0f, 3.0f);
    // Drops whatever was logged so far, so the count below covers just the six failing calls.
    logger.lines.clear();

    sprite.set_sprite("nope", "wall");
    sprite.set_sprite("nope", 0);
    sprite.set_sprite("tiles", "nothing");
    sprite.set_sprite("tiles", 2);
    sprite.set_sprite("tiles", -1);
    // The cast selects the overload that takes a sheet pointer. A null sheet must log a line too;
    // the count of six covers it, although its text is not compared.
    sprite.set_sprite(static_cast<SpriteSheet*>(nullptr), 0);

    ASSERT_EQ(logger.lines.size(), 6u);
    EXPECT_EQ(logger.lines[0], "0:Unable to find sprite Sheet nope");
    EXPECT_EQ(logger.lines[1], "0:Unable to find sprite Sheet nope");
    EXPECT_EQ(logger.lines[2], "0:Unable to find sprite area nothing in sheet tiles");
    EXPECT_EQ(logger.lines[3], "0:Unable to find sprite area 2 in sheet tiles");
    EXPECT_EQ(sprite.get_area_name(), "wall");
    EXPECT_EQ(sprite.get_source_rectangle(), Rectangle<float>(0, 0, 32, 32));
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(0, 0, 0.5f, 0.5f));
    // A failed lookup must not reset the scale either, which is why it was set to something other
    // than 1 beforehand.
    EXPECT_EQ(sprite.scale, Vector2<float>(2, 3));
}

// The draw scale is size over source size. For "tiny" it is 10 / 3 = 3.3333; draw cuts that to
// 3.33, giving 3 * 3.33 = 9.99, while draw_at keeps it and gives 10.
TEST_F(SpriteTest, DrawScaleIsTruncatedToTwoDecimalsForDrawButNotForDrawAt)
{
    struct Case
    {
        const char* area;
        Vector2<float> size;
        float drawn_width;    // through draw
        float drawn_width_at; // through draw_at
    };
    const Case CASES[] = {
        {"wall", {48, 48}, 48.0f, 48.0f}, // draw scale 1.5 either way
        {"tiny", {10, 10}, 9.99f, 10.0f}, // 3.33 against 3.3333
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.area);
        Sprite sprite("tiles", c.area);
        sprite.set_size(c.size);
        // With a zero origin the left edge of the quad lies exactly at the sprite's position,
        // which the checks on place and width rely on.
        sprite.origin = Vector2<float>();
        sprite.position = Vector2<float>(100, 100);
        Sprite twin("tiles", c.area);
        twin.set_size(c.size);
        twin.origin = Vector2<float>();
        gfx.draws.clear();
        batch.begin();
        sprite.draw();
        twin.draw_at(Vector2<float>(300, 100));
        batch.end();
        const std::vector<Rectangle<float>> quads = drawn_quads();
        ASSERT_EQ(quads.size(), 2u);
        // The batch draws by depth and both share one: find each quad by its place.
        const Rectangle<float>& drawn = quads[0].x < 200 ? quads[0] : quads[1];
        // The sprites start at x 100 and 300, so 200 tells them apart in either drawing order.
        const Rectangle<float>& drawn_at = quads[0].x < 200 ? quads[1] : quads[0];
        // The tolerance of 0.001 is far below the 0.01 between the cut and the full scale, so the
        // two cannot be confused.
        EXPECT_NEAR(drawn.width - drawn.x, c.drawn_width, 1e-3f);
        EXPECT_NEAR(drawn_at.width - drawn_at.x, c.drawn_width_at, 1e-3f);
        EXPECT_NEAR(drawn_at.x, 300.0f, 1e-3f);
    }
}

TEST_F(SpriteTest, ScaleChangesReachTheNextDraw)
{
    Sprite sprite("tiles", "wall");
    sprite.origin = Vector2<float>();
    batch.begin();
    // This first draw at scale 1 matters: if its scale were kept for the next one, the quad would
    // stay 32 wide instead of 64.
    sprite.draw();
    batch.end();
    sprite.set_scale(2.0f);
    gfx.draws.clear();
    batch.begin();
    sprite.draw();
    batch.end();
    const std::vector<Rectangle<float>> quads = drawn_quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].width - quads[0].x, 64.0f);
}

TEST_F(SpriteTest, FlipsExchangeTextureCoordinatesAndFlippingBackRestoresThem)
{
    Sprite sprite("tiles", "tiny");
    const Rectangle<float> plain = sprite.get_uv_rectangle();
    sprite.set_flip_x(true);
    // A flip swaps two opposite edges and leaves the rest: for "tiny" the left becomes 35 / 64 and
    // the right 0.5.
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(plain.width, plain.y, plain.x, plain.height));
    sprite.set_flip_y(true);
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(plain.width, plain.height, plain.x, plain.y));
    sprite.set_flip_x(false);
    sprite.set_flip_y(false);
    EXPECT_EQ(sprite.get_uv_rectangle(), plain);
    // A new area keeps the flip.
    sprite.set_flip_x(true);
    sprite.set_sprite("tiles", "wall");
    EXPECT_EQ(sprite.get_uv_rectangle(), Rectangle<float>(0.5f, 0, 0, 0.5f));
}

// An outline adds four primitive lists, and the counter is never reset here: 4 after the
// transparent sprite, 8 after the one without a texture. With visible off the outline is skipped
// too, so it stays at 8.
TEST_F(SpriteTest, InvisibleOrTransparentSpritesQueueNothingButStillOutlineTheirBounds)
{
    LineManager lines;
    Sprite sprite("tiles", "wall");
    sprite.debug_bounds = true;
    sprite.color.a = 0;
    batch.begin();
    sprite.draw();
    batch.end();
    EXPECT_TRUE(gfx.draws.empty());
    EXPECT_EQ(gfx.primitive_lists_drawn, 4);

    Sprite bare;
    bare.debug_bounds = true;
    bare.draw();
    EXPECT_EQ(gfx.primitive_lists_drawn, 8);

    sprite.visible = false;
    sprite.draw();
    EXPECT_EQ(gfx.primitive_lists_drawn, 8);
}

// Left edge = position - origin * drawn size / source size. At scale 2 that is 100 - 16 * 2 = 68;
// with a height of 16 the origin shrinks to 8, so the top is 100 - 8 = 92.
TEST_F(SpriteTest, BoundsScaleTheOriginWithTheDrawnSize)
{
    struct Case
    {
        Vector2<float> size;
        Vector2<float> scale;
        Rectangle<float> expected;
    };
    const Case CASES[] = {
        {{32, 32}, {2, 2}, {68, 68, 64, 64}},
        {{64, 64}, {1, 1}, {68, 68, 64, 64}}, // a larger size moves the origin just as the scale does
        {{32, 16}, {1, 1}, {84, 92, 32, 16}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        Sprite sprite("tiles", "wall");
        sprite.position = Vector2<float>(100, 100);
        sprite.set_size(c.size);
        sprite.set_scale(c.scale);
        EXPECT_EQ(sprite.get_bounds(), c.expected);
        const OBB box = sprite.get_obb();
        EXPECT_FLOAT_EQ(box.center.x, c.expected.x + c.expected.width / 2);
        // The box's extents hold the full height, not half of it.
        EXPECT_FLOAT_EQ(box.extents.y, c.expected.height);
    }
}

// Both axes get the smaller of the two ratios. For 50 x 40 in 100 x 60 these are 2 and 1.5, so the
// scale is 1.5 and the sprite becomes 75 x 60.
TEST_F(SpriteTest, ScaleToFitKeepsTheAspectAndStaysInsideTheBox)
{
    struct Case
    {
        int width;
        int height;
        Vector2<float> box;
        Vector2<float> scale;
    };
    const Case CASES[] = {
        {200, 100, {100, 100}, {0.5f, 0.5f}}, {100, 200, {100, 100}, {0.5f, 0.5f}}, {50, 40, {100, 100}, {2, 2}},
        {200, 100, {100, 20}, {0.2f, 0.2f}}, // a wide sprite in a low box fits its height
        {100, 200, {20, 100}, {0.2f, 0.2f}}, // a tall sprite in a narrow box fits its width
        {50, 40, {100, 60}, {1.5f, 1.5f}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " in " << c.box.x << "x" << c.box.y);
        FakeTexture texture(c.width, c.height);
        Sprite sprite(&texture);
        sprite.scale_to_fit(c.box);
        EXPECT_FLOAT_EQ(sprite.scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(sprite.scale.y, c.scale.y);
        EXPECT_LE(sprite.get_width(), c.box.x + 1e-3f);
        EXPECT_LE(sprite.get_height(), c.box.y + 1e-3f);
    }
    Sprite bare;
    // Without a texture there is nothing to fit, and the scale has to stay at 1.
    bare.scale_to_fit(Vector2<float>(10, 10));
    EXPECT_EQ(bare.scale, Vector2<float>(1, 1));
}

TEST_F(SpriteTest, NormalMapIsFoundBySuffixAndDrawnAtItsScale)
{
    auto* normal = new FakeTexture(128, 128);
    normal->name = "atlas_normal";
    resources.add_resource(ResourceType_Texture, normal);

    Sprite sprite;
    // Must be set before set_sprite, which looks up the texture name plus "_normal" only while
    // this is on.
    sprite.normal_map_enabled = true;
    sprite.normal_map_scale = 2.0f;
    sprite.set_sprite("tiles", "wall");
    EXPECT_EQ(sprite.normal_map, normal);
    sprite.origin = Vector2<float>();
    batch.begin();
    sprite.draw_normal_map();
    batch.end();
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].texture, normal);
    const std::vector<Rectangle<float>> quads = drawn_quads();
    ASSERT_EQ(quads.size(), 1u);
    // The 32 wide area covers 64 in the map, which has twice the atlas's resolution.
    EXPECT_FLOAT_EQ(quads[0].width - quads[0].x, 128.0f); // source 64 wide at draw scale 2

    Sprite without("tiles", "wall"); // normal maps off: none looked up, nothing drawn
    // Switching it on after construction looks up no map, so drawing has nothing to queue.
    without.normal_map_enabled = true;
    gfx.draws.clear();
    batch.begin();
    without.draw_normal_map();
    batch.end();
    EXPECT_TRUE(gfx.draws.empty());
}
