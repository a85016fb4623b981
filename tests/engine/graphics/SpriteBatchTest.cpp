/*
 * Checks SpriteBatch without a GPU: quads are queued on a batch, and the RecordingGfx behind it
 * keeps each resulting draw with its vertices, indices, texture, blend mode and matrices for
 * inspection. Most tests give a quad a number in its red channel and read those numbers back in
 * drawing order, which shows sorting, grouping and thresholds at once. The recorded draws pile up
 * until a test clears them, so a test with several rounds clears gfx.draws before each round it
 * wants to judge alone. Corner positions, texture coordinates and allocations are checked on the
 * same path.
 */
#include "engine/graphics/SpriteBatch.h"

#include "engine/core/Object2d.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "support/AllocationCounter.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Orvane;

namespace
{
const Rectangle<float> FULL_UV(0.0f, 0.0f, 1.0f, 1.0f); // left, top, right, bottom
const Vector2<float> NO_ORIGIN;
const Vector2<float> UNIT_SCALE(1.0f, 1.0f);

// The batch over a recording device: every run it draws lands in gfx.draws.
class SpriteBatchTest : public testing::Test
{
protected:
    // The viewport has to be set before drawing, since the batch projection follows it, as the
    // mesh test below shows.
    SpriteBatchTest() { gfx.set_full_viewport(); }

    // An untextured 10 x 10 quad whose red channel names it.
    void draw_marked(int mark, float depth, Texture* texture = nullptr)
    {
        // The alpha must stay above zero: a transparent colour queues nothing, and the mark would
        // be missing from drawn_marks().
        batch.draw(texture, Rectangle<float>(0, 0, 10, 10), Rectangle<float>(0, 0, 10, 10), FULL_UV,
                   Color(mark, 0, 0, 255), 0.0f, NO_ORIGIN, UNIT_SCALE, 0, depth);
    }

    // The marks of the quads drawn so far, in drawing order.
    std::vector<int> drawn_marks() const
    {
        std::vector<int> marks;
        // A quad is four vertices of one colour, so the first of each four is enough. A mesh of a
        // single vertex also yields one mark, which the mesh test relies on.
        for (const RecordingGfx::Draw& draw : gfx.draws)
            for (size_t v = 0; v < draw.vertices.size(); v += 4)
                marks.push_back(draw.vertices[v].color.r);
        return marks;
    }

    // Declared before the batch and therefore destroyed after it, so the device outlives the batch
    // that draws on it.
    RecordingGfx gfx;
    SpriteBatch batch;
};

std::vector<Vector2<float>> corners_of(const RecordingGfx::Draw& draw)
{
    std::vector<Vector2<float>> corners;
    for (const RecordingGfx::Vertex& vertex : draw.vertices)
        corners.push_back(vertex.position);
    return corners;
}
} // namespace

TEST_F(SpriteBatchTest, DepthSortDrawsTheFarthestFirst)
{
    // Plain begin() sorts by falling depth value: 0.9, then 0.5, then 0.3. Nothing stays queued
    // after end(), so the group closes and no current group remains.
    batch.begin();
    draw_marked(3, 0.3f);
    draw_marked(9, 0.9f);
    draw_marked(5, 0.5f);
    batch.end();
    EXPECT_EQ(drawn_marks(), (std::vector<int>{9, 5, 3}));
    EXPECT_EQ(batch.get_current_group(), nullptr);
}

TEST_F(SpriteBatchTest, OtherSortModesOrderAsTheyPromise)
{
    // DepthDescending puts the smallest depth first, the reverse of what plain begin() does.
    batch.begin_sorted(BlendMode_Alpha, SpriteSortMode_DepthDescending, Matrix());
    draw_marked(3, 0.3f);
    draw_marked(9, 0.9f);
    draw_marked(5, 0.5f);
    batch.end();
    EXPECT_EQ(drawn_marks(), (std::vector<int>{3, 5, 9}));

    gfx.draws.clear();
    FakeTexture a, b;
    // The textures alternate a, b, a, b at one depth, so queueing order would give four runs.
    // Sorting by texture brings each pair together.
    batch.begin_sorted(BlendMode_Alpha, SpriteSortMode_Texture, Matrix());
    draw_marked(1, 0.5f, &a);
    draw_marked(2, 0.5f, &b);
    draw_marked(3, 0.5f, &a);
    draw_marked(4, 0.5f, &b);
    batch.end();
    // Grouped by texture: two runs of two quads each.
    ASSERT_EQ(gfx.draws.size(), 2u);
    EXPECT_EQ(gfx.draws[0].vertices.size(), 8u);
    // Only the difference is checked, because which of the two textures comes first is not part of
    // the rule.
    EXPECT_NE(gfx.draws[0].texture, gfx.draws[1].texture);
}

// Quads of one depth (or one texture) are drawn in the order they were queued, whatever the sort mode, as any
// renderer drawing call by call would draw them; a stable order is also what lets a frame be compared pixel for
// pixel with another renderer's.
TEST_F(SpriteBatchTest, EqualKeysAreDrawnInQueueingOrder)
{
    struct Case
    {
        const char* what;
        int sort_mode;
        // The quad at index i gets mark i + 1, so the expected marks are queueing positions
        // counted from 1.
        std::vector<float> depths;
        std::vector<int> expected;
    };
    // In the interleaved case marks 2 and 4 lie at 0.8 and marks 1, 3 and 5 at 0.2. Ascending mode
    // draws the 0.8 pair first and keeps the queueing order inside each depth, giving 2, 4, 1, 3,
    // 5.
    const Case CASES[] = {
        {"one depth, ascending", SpriteSortMode_DepthAscending, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {1, 2, 3, 4, 5}},
        {"one depth, descending", SpriteSortMode_DepthDescending, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {1, 2, 3, 4, 5}},
        {"two depths interleaved", SpriteSortMode_DepthAscending, {0.2f, 0.8f, 0.2f, 0.8f, 0.2f}, {2, 4, 1, 3, 5}},
        {"two depths, descending", SpriteSortMode_DepthDescending, {0.2f, 0.8f, 0.2f, 0.8f, 0.2f}, {1, 3, 5, 2, 4}},
        {"already farthest first", SpriteSortMode_DepthAscending, {0.9f, 0.7f, 0.7f, 0.3f, 0.3f}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        gfx.draws.clear();
        batch.begin_sorted(BlendMode_Alpha, c.sort_mode, Matrix());
        for (size_t i = 0; i < c.depths.size(); ++i)
            draw_marked(static_cast<int>(i) + 1, c.depths[i]);
        batch.end();
        EXPECT_EQ(drawn_marks(), c.expected);
    }

    // Many quads on one depth, queued frame after frame: the order holds in every frame.
    for (int frame = 0; frame < 3; ++frame)
    {
        gfx.draws.clear();
        batch.begin();
        // Many sort implementations use insertion sort on short ranges, which hides an unstable
        // order. Two hundred equal keys are enough to bring it out.
        for (int mark = 1; mark <= 200; ++mark)
            draw_marked(mark, 0.5f);
        batch.end();
        std::vector<int> expected(200);
        for (int mark = 1; mark <= 200; ++mark)
            expected[static_cast<size_t>(mark) - 1] = mark;
        EXPECT_EQ(drawn_marks(), expected) << "frame " << frame;
    }
}

TEST_F(SpriteBatchTest, EndWithAThresholdLeavesTheNearerItemsQueued)
{
    batch.begin();
    draw_marked(2, 0.2f);
    draw_marked(5, 0.5f);
    draw_marked(8, 0.8f);
    // The threshold is strict: 0.8 is drawn, while 0.5 itself and 0.2 stay queued, so the group
    // remains open with two items.
    batch.end(0.5f);
    EXPECT_EQ(drawn_marks(), std::vector<int>{8});
    ASSERT_NE(batch.get_current_group(), nullptr);
    EXPECT_EQ(batch.get_current_group()->item_count, 2);

    // The rest comes out farthest first, 0.5 before 0.2, and the emptied group closes.
    batch.end(0.0f);
    EXPECT_EQ(drawn_marks(), (std::vector<int>{8, 5, 2}));
    EXPECT_EQ(batch.get_current_group(), nullptr);
}

TEST_F(SpriteBatchTest, DepthZeroIsNeverDrawnAndHoldsItsGroupOpenUntilReset)
{
    // Zero is not deeper than the lowest threshold of zero, so that quad can never pass the strict
    // comparison and its group cannot empty by drawing.
    batch.begin();
    draw_marked(1, 0.0f);
    draw_marked(4, 0.4f);
    batch.end_all();
    EXPECT_EQ(drawn_marks(), std::vector<int>{4});
    EXPECT_EQ(batch.get_open_group_count(), 1);
    // Resetting throws the leftover quad away instead of drawing it, so the recorded marks do not
    // change.
    batch.reset_groups();
    EXPECT_EQ(batch.get_open_group_count(), 0);
    EXPECT_EQ(batch.get_current_group(), nullptr);
    EXPECT_EQ(drawn_marks(), std::vector<int>{4});
}

TEST_F(SpriteBatchTest, NestedGroupsHandBackTheOuterOne)
{
    batch.begin();
    // Kept to prove that the same group object comes back once the inner one ends, with its queued
    // quad intact.
    SpriteBatchGroup* outer = batch.get_current_group();
    draw_marked(1, 0.5f);
    // The inner group has its own blend mode and matrix. Its end() draws mark 2 alone, so mark 2
    // reaches the device before mark 1, which was queued earlier.
    batch.begin_with_matrix(BlendMode_Additive, Matrix::create_translation(5, 0, 0));
    draw_marked(2, 0.5f);
    batch.end();
    EXPECT_EQ(batch.get_current_group(), outer);
    EXPECT_EQ(drawn_marks(), std::vector<int>{2});
    EXPECT_EQ(gfx.draws.back().blend_mode, BlendMode_Additive);
    // m41 holds the x translation, here the 5 given to the inner group.
    EXPECT_EQ(gfx.draws.back().model.m41, 5.0f);
    batch.end();
    EXPECT_EQ(drawn_marks(), (std::vector<int>{2, 1}));
    EXPECT_EQ(gfx.draws.back().blend_mode, BlendMode_Alpha);
}

TEST_F(SpriteBatchTest, ImmediateModeDrawsBeforeTheCallReturns)
{
    batch.begin_sorted(BlendMode_Alpha, SpriteSortMode_Immediate, Matrix());
    draw_marked(1, 0.5f);
    EXPECT_EQ(drawn_marks(), std::vector<int>{1});
    // At 0.6 this quad lies farther than the first, and a depth sort would put it ahead. Immediate
    // mode keeps the order of the calls, and end() has nothing left to add.
    draw_marked(2, 0.6f);
    EXPECT_EQ(drawn_marks(), (std::vector<int>{1, 2}));
    batch.end();
    EXPECT_EQ(drawn_marks(), (std::vector<int>{1, 2}));
}

TEST_F(SpriteBatchTest, TransparentColoursQueueNothing)
{
    batch.begin();
    batch.draw(nullptr, Rectangle<float>(0, 0, 5, 5), Rectangle<float>(), FULL_UV, Color(255, 255, 255, 0), 0.0f,
               NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
    // A negative alpha counts as transparent too, so a fade that overshoots zero queues nothing.
    batch.draw(nullptr, Rectangle<float>(0, 0, 5, 5), Rectangle<float>(), FULL_UV, Color(255, 255, 255, -4), 0.0f,
               NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
    // Checked before end() to show that the quads are refused when queued, not dropped later while
    // drawing.
    EXPECT_EQ(batch.get_current_group()->item_count, 0);
    batch.end();
    EXPECT_TRUE(gfx.draws.empty());
}

TEST_F(SpriteBatchTest, RunsSplitOnTextureDepthAndBlendButShareOneIndexedDraw)
{
    FakeTexture a, b;
    batch.begin();
    draw_marked(1, 0.5f, &a);
    draw_marked(2, 0.5f, &a);
    draw_marked(3, 0.5f, &a);
    batch.end();
    ASSERT_EQ(gfx.draws.size(), 1u);
    EXPECT_EQ(gfx.draws[0].vertices.size(), 12u);
    EXPECT_TRUE(gfx.draws[0].use_indices);
    // Quad n uses vertices 4n to 4n + 3 as two triangles, 4n + (0, 1, 2) and 4n + (2, 1, 3). The
    // second quad therefore reads 4, 5, 6, 6, 5, 7.
    EXPECT_EQ(gfx.draws[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 8, 9, 10, 10, 9, 11}));

    gfx.draws.clear();
    batch.begin();
    // The depths fall from 0.7 to 0.4, so sorting keeps the queueing order and draws[i] is quad i
    // + 1. The first two share a texture, which leaves depth as the only reason to split them.
    draw_marked(1, 0.7f, &a);
    draw_marked(2, 0.6f, &a);      // depth change
    draw_marked(3, 0.5f, &b);      // texture change
    draw_marked(4, 0.4f, nullptr); // untextured
    batch.end();
    ASSERT_EQ(gfx.draws.size(), 4u);
    EXPECT_EQ(gfx.draws[2].texture, &b);
    EXPECT_TRUE(gfx.draws[2].textured);
    EXPECT_FALSE(gfx.draws[3].textured);
}

TEST_F(SpriteBatchTest, MeshItemsDrawInDepthOrderWithTheBatchProjection)
{
    std::unique_ptr<Mesh> mesh(gfx.create_mesh());
    mesh->vertex_data.add_component(VertexComponent_Position2D);
    mesh->vertex_data.add_component(VertexComponent_Color);
    // One vertex with red 77 is enough for drawn_marks() to report the mesh as a single mark among
    // the quads.
    int vertex = mesh->add_vertex();
    mesh->vertex_data.set_position_color(vertex, Vector2<float>(1, 2), Color(77, 0, 0, 255));

    // The size is changed before begin() so that the expected projection is known: x from 0 to
    // 640, and y from 480 at the bottom to 0 at the top.
    gfx.set_back_buffer(640, 480);
    gfx.set_full_viewport();
    batch.begin();
    draw_marked(10, 0.9f);
    batch.draw_mesh(mesh.get(), 0.5f, Matrix::create_translation(3, 4, 0));
    draw_marked(20, 0.1f);
    batch.end();
    EXPECT_EQ(drawn_marks(), (std::vector<int>{10, 77, 20}));
    // Depth 0.5 lies between 0.9 and 0.1, so the mesh is the middle one of three draws. Its own
    // matrix arrives as the model matrix.
    const RecordingGfx::Draw& mesh_draw = gfx.draws[1];
    EXPECT_EQ(mesh_draw.model.m41, 3.0f);
    EXPECT_EQ(mesh_draw.projection, Matrix::create_orthographic_off_center(0, 640, 480, 0, -1, 1));
}

namespace
{
struct QuadCase
{
    const char* name;
    bool textured;
    Rectangle<float> destination;
    // Measured inside the unscaled quad. This point lands on the destination's x and y, so a (16,
    // 16) origin at scale 2 puts the left edge of a quad at 100 on 100 - 32 = 68.
    Vector2<float> origin;
    Vector2<float> scale;
    // For a textured quad a flip mirrors the origin within the quad's size. With width 32, origin
    // 0 becomes 32, so at scale 2 the left edge moves to 100 - 64 = 36. With height 16, origin y 4
    // becomes 12, and the top edge is 88.
    int flip;
    // In radians about the origin. With y pointing down, a positive angle turns clockwise on
    // screen: a quarter turn takes the corner (10, 0) to (0, 10).
    float rotation;
    // top-left, top-right, bottom-left, bottom-right
    Vector2<float> expected[4];
};

const QuadCase QUAD_CASES[] = {
    {"plain", true, {100, 100, 32, 32}, {0, 0}, {1, 1}, 0, 0.0f, {{100, 100}, {132, 100}, {100, 132}, {132, 132}}},
    {"centred origin, doubled",
     true,
     {100, 100, 32, 32},
     {16, 16},
     {2, 2},
     0,
     0.0f,
     {{68, 68}, {132, 68}, {68, 132}, {132, 132}}},
    {"centred origin is its own mirror",
     true,
     {100, 100, 32, 32},
     {16, 16},
     {2, 2},
     Object2d::FLIP_X,
     0.0f,
     {{68, 68}, {132, 68}, {68, 132}, {132, 132}}},
    {"horizontal flip mirrors a corner origin",
     true,
     {100, 100, 32, 32},
     {0, 0},
     {2, 2},
     Object2d::FLIP_X,
     0.0f,
     {{36, 100}, {100, 100}, {36, 164}, {100, 164}}},
    {"vertical flip mirrors the origin's y",
     true,
     {100, 100, 32, 16},
     {4, 4},
     {1, 1},
     Object2d::FLIP_Y,
     0.0f,
     {{96, 88}, {128, 88}, {96, 104}, {128, 104}}},
    {"untextured quads keep their origin whatever the flips",
     false,
     {100, 100, 32, 32},
     {0, 0},
     {2, 2},
     Object2d::FLIP_X | Object2d::FLIP_Y,
     0.0f,
     {{100, 100}, {164, 100}, {100, 164}, {164, 164}}},
    {"quarter turn about the top-left",
     true,
     {0, 0, 10, 10},
     {0, 0},
     {1, 1},
     0,
     std::numbers::pi_v<float> / 2,
     {{0, 0}, {0, 10}, {-10, 0}, {-10, 10}}},
    {"half turn about the scaled origin",
     false,
     {50, 50, 10, 10},
     {5, 5},
     {2, 1},
     0,
     std::numbers::pi_v<float>,
     {{60, 55}, {40, 55}, {60, 45}, {40, 45}}},
};
} // namespace

TEST_F(SpriteBatchTest, QuadCornersFollowOriginScaleFlipsAndRotation)
{
    FakeTexture texture;
    for (const QuadCase& c : QUAD_CASES)
    {
        SCOPED_TRACE(c.name);
        gfx.draws.clear();
        batch.begin();
        // The source rectangle is left empty on purpose: draw() takes the quad's size from the
        // destination alone.
        batch.draw(c.textured ? &texture : nullptr, c.destination, Rectangle<float>(), FULL_UV,
                   Color(255, 255, 255, 255), c.rotation, c.origin, c.scale, c.flip, 0.5f);
        batch.end();
        ASSERT_EQ(gfx.draws.size(), 1u);
        std::vector<Vector2<float>> corners = corners_of(gfx.draws[0]);
        ASSERT_EQ(corners.size(), 4u);
        for (int k = 0; k < 4; k++)
        {
            // A tolerance is needed because the sine and cosine of a rounded pi are not exactly 0
            // or 1.
            EXPECT_NEAR(corners[k].x, c.expected[k].x, 1e-4f) << "corner " << k;
            EXPECT_NEAR(corners[k].y, c.expected[k].y, 1e-4f) << "corner " << k;
        }
    }
}

TEST_F(SpriteBatchTest, TextureCoordinatesGoLeftTopRightBottomToTheCorners)
{
    FakeTexture texture;
    batch.begin();
    // The four colour values differ, so a swapped channel would show, and alpha 4 is still enough
    // for the quad to be queued.
    batch.draw_at(&texture, Vector2<float>(7, 9), Rectangle<float>(0, 0, 16, 8),
                  Rectangle<float>(0.25f, 0.5f, 0.75f, 1.0f), Color(1, 2, 3, 4), 0.0f, NO_ORIGIN, UNIT_SCALE, 0, 0.5f);
    batch.end();
    ASSERT_EQ(gfx.draws.size(), 1u);
    const auto& v = gfx.draws[0].vertices;
    // The rectangle holds left, top, right and bottom, not a size: 0.75 and 1.0 reach the far
    // corners unchanged instead of being added to 0.25 and 0.5.
    EXPECT_EQ(v[0].uv, Vector2<float>(0.25f, 0.5f));
    EXPECT_EQ(v[1].uv, Vector2<float>(0.75f, 0.5f));
    EXPECT_EQ(v[2].uv, Vector2<float>(0.25f, 1.0f));
    EXPECT_EQ(v[3].uv, Vector2<float>(0.75f, 1.0f));
    EXPECT_EQ(v[3].position, Vector2<float>(23, 17)); // draw_at takes its size from the source rectangle
    EXPECT_EQ(v[0].color, Color(1, 2, 3, 4));
}

TEST_F(SpriteBatchTest, FlushThresholdCountsOnlyWhatLiesDeeper)
{
    // 300 sprites over three depths; ending at 0.35 draws exactly the 200 deeper than it.
    batch.begin();
    // The depths cycle through 0.3, 0.4 and 0.5, a hundred sprites each. The threshold 0.35 falls
    // between two of them, so rounding cannot move a sprite across it.
    for (int i = 0; i < 300; i++)
        draw_marked(i % 3, 0.3f + 0.1f * (i % 3));
    batch.end(0.35f);
    EXPECT_EQ(gfx.total_vertices(), 200 * 4);
    EXPECT_EQ(batch.get_current_group()->item_count, 100);
    batch.end(0.0f);
    EXPECT_EQ(gfx.total_vertices(), 300 * 4);
}

TEST_F(SpriteBatchTest, SteadyFrameAllocatesNothing)
{
    if (!TestSupport::allocation_counting_available())
        GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    FakeTexture a, b;
    gfx.record_draws = false; // copying the draws would allocate; only the batch's own work is measured
    auto frame = [&]
    {
        batch.begin();
        // Textures, rotations, flips and depths repeat with different periods, so one frame takes
        // many combinations through sorting, corner calculation and run splitting.
        for (int i = 0; i < 500; i++)
            batch.draw(i % 3 == 0 ? nullptr : (i % 3 == 1 ? &a : &b), Rectangle<float>(0, 0, 10, 10),
                       Rectangle<float>(), FULL_UV, Color(255, 255, 255, 255), 0.1f * (i % 5), Vector2<float>(1, 1),
                       UNIT_SCALE, i % 7, 0.1f + 0.001f * (i % 7));
        // A nested group is part of the measured work. The first end() below closes it and the
        // second closes the outer one.
        batch.begin_with_matrix(BlendMode_Additive, Matrix());
        draw_marked(1, 0.5f, &a);
        batch.end();
        batch.end();
        batch.reset_groups();
    };
    // Two unmeasured frames let the batch's storage grow to the size this load needs, and the
    // third has to manage with it.
    frame();
    frame();
    uint64_t before = TestSupport::allocation_count();
    frame();
    EXPECT_EQ(TestSupport::allocation_count() - before, 0u);
    // Guards against an empty pass: a batch that drew nothing would not allocate either.
    EXPECT_GT(gfx.meshes_drawn, 0);
}
