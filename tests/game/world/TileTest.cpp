/*
 * Pins down how a tile blanks itself, plays an animated overlay and picks between the floor's mesh
 * and the sprite batch. Drawing goes to a recording graphics device, so the tests check vertices,
 * textures and draw order as plain numbers instead of pixels. Most tests build a tile, set its
 * overlay or flags and pass it through the batch helper, which turns the recorded vertices back
 * into rectangles. Overlay time moves only when a test calls update_overlay, so frame changes are
 * exact.
 */
#include "game/world/Tile.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/world/GameObject.h"
#include "tests/engine/graphics/AnimationTestFixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A quad the sprite batch drew: its texture and the rectangle its corners span.
struct DrawnQuad
{
    // Compared by address to tell the ground picture from the atlas; the quad does not own it.
    Orvane::Texture* texture;
    float left, top, right, bottom;
};

// Tiles over the animation fixture's sheet "tiles" (8 x 8 areas a to d of the 64 x 64 texture "atlas") and a
// bank "liquid_water" whose "liquid" loops over a, b, c at 100 ms a frame. Tile pictures use a texture of their own,
// so the batch's record tells tile and overlay apart.
class TileTest : public AnimTest::AnimFixture
{
protected:
    // The picture is three times as wide and high as the 8 x 8 frames, so an overlay left at its
    // own size would give a different rectangle.
    TileTest() : ground(24, 24)
    {
        ground.name = "ground";
        // "still" shows area d, which "liquid" never uses, so seeing d proves that the animation
        // was switched.
        write_bank("liquid_water", "<anim name=\"liquid\" sprite_sheet=\"tiles\" play_mode=\"play_once\" "
                                   "loop=\"true\"><frame>a</frame><frame>b</frame><frame>c</frame></anim>"
                                   "<anim name=\"still\" sprite_sheet=\"tiles\" play_mode=\"play_once\" "
                                   "loop=\"true\"><frame>d</frame></anim>");
    }

    // An explored water tile at (48, 72) showing the 24 x 24 ground texture, origin at its top left.
    std::unique_ptr<Tile> make_tile(TileType type = Tile_Water)
    {
        auto tile = std::make_unique<Tile>(type);
        tile->set_texture(&ground);
        // With a zero origin the position is the top-left corner, so the tile spans (48, 72) to
        // (72, 96).
        tile->origin = Vector2<float>();
        tile->position = Vector2<float>(48.0f, 72.0f);
        tile->explored = true;
        return tile;
    }

    // Draws one tile in a batch of its own and returns its quads in the order they were drawn. The
    // fast path goes through add_to_vertices, the other through draw; whatever lands in the mesh
    // is not part of the result.
    std::vector<DrawnQuad> draw_through_batch(Tile& tile, bool fast_path, Orvane::Mesh* mesh = nullptr)
    {
        // Without this the quads of an earlier call in the same test would be counted again.
        gfx.draws.clear();
        batch.begin();
        if (fast_path)
            tile.add_to_vertices(mesh);
        else
            tile.draw();
        // The record is read only after end, by which time the batch has handed over its quads.
        batch.end();
        std::vector<DrawnQuad> quads;
        for (const RecordingGfx::Draw& draw : gfx.draws)
        {
            // One recorded draw may hold several quads of the same texture, four vertices each: 8
            // vertices give quads at v = 0 and v = 4, and an empty draw gives none.
            for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
            {
                // The bounds start inside out, so the first corner replaces all four of them.
                DrawnQuad quad{draw.texture, 1e9f, 1e9f, -1e9f, -1e9f};
                for (size_t corner = v; corner < v + 4; ++corner)
                {
                    // Taking minimum and maximum makes the rectangle independent of the order in
                    // which the corners were written.
                    quad.left = std::min(quad.left, draw.vertices[corner].position.x);
                    quad.top = std::min(quad.top, draw.vertices[corner].position.y);
                    quad.right = std::max(quad.right, draw.vertices[corner].position.x);
                    quad.bottom = std::max(quad.bottom, draw.vertices[corner].position.y);
                }
                quads.push_back(quad);
            }
        }
        return quads;
    }

    // The tests compare addresses, so this lookup has to return the same texture object that the
    // sheet draws with.
    Orvane::Texture* atlas() { return resources.get_texture("atlas"); }

    // A fixture member outlives the tiles made in a test body, which keep pointing at it.
    FakeTexture ground;
    Orvane::SpriteBatch batch;
};

void expect_rectangle(const DrawnQuad& quad, float left, float top, float right, float bottom)
{
    EXPECT_NEAR(quad.left, left, 0.01f);
    EXPECT_NEAR(quad.top, top, 0.01f);
    EXPECT_NEAR(quad.right, right, 0.01f);
    EXPECT_NEAR(quad.bottom, bottom, 0.01f);
}
} // namespace

// The fields are first moved away from their blank values, so that a field the reset forgets shows
// up.
TEST_F(TileTest, ResetBlanksThePooledTileButLeavesItsObjectsAlone)
{
    Tile tile(Tile_Walkable);
    EXPECT_EQ(tile.type, Tile_Walkable);
    EXPECT_FLOAT_EQ(tile.depth, 0.98f);
    EXPECT_EQ(tile.room, -1);
    EXPECT_EQ(tile.get_texture(), nullptr);

    GameObject chest(Object_TreasureChest);
    GameObject hero(Object_Entity);
    // Only a non-null address is needed for the door. There is no Door behind it, so this works
    // only while reset clears the pointer without following it.
    int door_stand_in = 0;
    tile.set_texture(&ground);
    tile.depth = 0.5f;
    tile.room = 4;
    tile.explored = tile.room_revealed = tile.in_view = true;
    tile.door = reinterpret_cast<Door*>(&door_stand_in);
    tile.occupant = &hero;
    tile.push(&chest, false);
    tile.animated_objects.push_back(&chest);
    // Taken after the push: the reset has to empty the list but keep its storage, so that a reused
    // tile can be filled again without allocating.
    const size_t capacity = tile.objects.capacity();

    TileContainer& container = tile;
    container.reset(); // the floor resets pooled tiles through this part
    EXPECT_EQ(tile.type, Tile_Empty);
    EXPECT_FLOAT_EQ(tile.depth, 0.98f);
    EXPECT_EQ(tile.room, -1);
    EXPECT_FALSE(tile.explored || tile.room_revealed || tile.in_view || tile.has_overlay);
    EXPECT_EQ(tile.get_texture(), nullptr);
    EXPECT_EQ(tile.door, nullptr);
    EXPECT_EQ(tile.occupant, nullptr);
    EXPECT_TRUE(tile.objects.empty());
    EXPECT_TRUE(tile.animated_objects.empty());
    EXPECT_EQ(tile.objects.capacity(), capacity);
    // The tile merely points at its objects and its occupant; both are locals of this test and
    // must not be released by the reset.
    EXPECT_FALSE(chest.released);
    EXPECT_FALSE(hero.released);
}

TEST_F(TileTest, OverlayPlaysOverTheTileAtItsSizeDrivenOnlyByTheTile)
{
    std::unique_ptr<Tile> tile = make_tile();
    tile->set_animated_overlay("liquid_water", "liquid");
    Orvane::Sprite* overlay = tile->get_overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(tile->has_overlay);
    EXPECT_EQ(overlay->get_area_name(), "a");
    // This is the default tile depth 0.98 plus 0.0001. A larger depth lies further back, which
    // puts the overlay just behind the tile's picture.
    EXPECT_FLOAT_EQ(overlay->depth, 0.9801f);
    // If the manager held the animation too, it would be advanced from two places and run too
    // fast.
    for (Orvane::AnimationController* controller : animations.get_controllers())
        EXPECT_EQ(dynamic_cast<Orvane::SpriteAnimation*>(controller), nullptr) << "the tile drives its overlay";

    // Exactly one frame's duration, so the animation steps once, from a to b.
    float elapsed = 100.0f;
    tile->update_overlay(elapsed);
    EXPECT_EQ(overlay->get_area_name(), "b");
    // The 8 x 8 frames cover the 24 x 24 tile, also after the animation has changed frames.
    EXPECT_EQ(overlay->get_scaled_size(), Vector2<float>(24.0f, 24.0f));

    std::vector<DrawnQuad> quads = draw_through_batch(*tile, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, atlas()) << "the overlay lies behind the tile's own picture";
    expect_rectangle(quads[0], 48.0f, 72.0f, 72.0f, 96.0f);
    EXPECT_EQ(quads[1].texture, &ground);
    expect_rectangle(quads[1], 48.0f, 72.0f, 72.0f, 96.0f);
}

// The overlay sprite and its animation survive a reset and are only switched off, so the pointers
// taken here stay valid and can be compared later.
TEST_F(TileTest, ResetTileShowsNoOverlayUntilSetAgainWhichReusesTheSameSprite)
{
    std::unique_ptr<Tile> tile = make_tile();
    tile->set_animated_overlay("liquid_water", "liquid");
    Orvane::Sprite* overlay = tile->get_overlay();
    Orvane::SpriteAnimation* animation = tile->animation;
    float elapsed = 100.0f;
    tile->update_overlay(elapsed);
    ASSERT_EQ(overlay->get_area_name(), "b");

    tile->reset();
    tile->set_texture(&ground);
    tile->explored = true;
    tile->type = Tile_Water;
    tile->update_overlay(elapsed);
    EXPECT_EQ(overlay->get_area_name(), "b") << "a reset overlay is not updated";
    std::vector<DrawnQuad> quads = draw_through_batch(*tile, false);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, &ground);
    // No mesh is passed, so a plain tile has to get through the fast path without one and leave
    // the batch's record empty.
    quads = draw_through_batch(*tile, true);
    ASSERT_EQ(quads.size(), 0u) << "a plain tile again: it goes into the floor's mesh, not the batch";

    tile->set_animated_overlay("liquid_water", "still");
    EXPECT_EQ(tile->get_overlay(), overlay);
    EXPECT_EQ(tile->animation, animation);
    EXPECT_EQ(overlay->get_area_name(), "d");
    quads = draw_through_batch(*tile, false);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture, atlas());

    // Setting the animation it already plays restarts it at its first frame.
    tile->set_animated_overlay("liquid_water", "liquid");
    // Moves off the first frame, as a restart could not be seen otherwise.
    tile->update_overlay(elapsed);
    ASSERT_EQ(overlay->get_area_name(), "b");
    tile->set_animated_overlay("liquid_water", "liquid");
    EXPECT_EQ(overlay->get_area_name(), "a");
}

TEST_F(TileTest, OnlyExploredVisibleTilesDrawAndOnlyPlainOnesGoIntoTheMesh)
{
    struct DrawCase
    {
        const char* what;
        TileType type;
        bool explored;
        bool visible;
        bool overlay;
        int mesh_vertices;
        int batch_quads; // of add_to_vertices
        int drawn_quads; // of draw, which never fills the mesh
    };
    // A quad in the mesh counts four vertices. A plain tile goes there, while an empty or overlaid
    // one falls back to the batch; an overlaid water tile gives two quads, overlay and picture.
    const DrawCase CASES[] = {
        {"plain", Tile_Walkable, true, true, false, 4, 0, 1},
        {"unexplored", Tile_Walkable, false, true, false, 0, 0, 0},
        {"hidden", Tile_Walkable, true, false, false, 0, 0, 0},
        {"empty", Tile_Empty, true, true, false, 0, 1, 1},
        {"overlaid", Tile_Water, true, true, true, 0, 2, 2},
        {"unexplored overlaid", Tile_Water, false, true, true, 0, 0, 0},
        {"empty overlaid", Tile_Empty, true, true, true, 0, 1, 2}, // the fast path leaves its overlay out
    };
    for (const DrawCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Tile> tile = make_tile(c.type);
        if (c.overlay)
            tile->set_animated_overlay("liquid_water", "liquid");
        tile->explored = c.explored;
        tile->visible = c.visible;
        std::unique_ptr<Orvane::Mesh> mesh(gfx.create_mesh());
        // Only counts are read from this mesh, so a position is component enough.
        mesh->vertex_data.add_component(Orvane::VertexComponent_Position2D);

        EXPECT_EQ(draw_through_batch(*tile, true, mesh.get()).size(), static_cast<size_t>(c.batch_quads));
        EXPECT_EQ(mesh->vertex_data.get_count(), c.mesh_vertices);
        // Four vertices need six indices, two triangles; a tile that stays out of the mesh adds
        // neither.
        EXPECT_EQ(mesh->get_indices().get_count(), c.mesh_vertices / 4 * 6);
        EXPECT_EQ(draw_through_batch(*tile, false).size(), static_cast<size_t>(c.drawn_quads));
    }
}

TEST_F(TileTest, FastPathAddsOneIndexedQuadPerTileWithTheSpritesCornersAndColour)
{
    std::unique_ptr<Orvane::Mesh> mesh(gfx.create_mesh());
    for (int component :
         {Orvane::VertexComponent_Position2D, Orvane::VertexComponent_Color, Orvane::VertexComponent_TexCoord})
        mesh->vertex_data.add_component(component);

    // Area b is (8, 0, 8, 8) of the 64 x 64 atlas; scaled three times it covers 24 x 24 pixels.
    Tile first(Tile_Walkable);
    first.set_sprite("tiles", "b");
    first.set_scale(3.0f);
    first.position = Vector2<float>(10.0f, 20.0f);
    first.color = Orvane::Color(200, 100, 50, 255);
    first.explored = true;
    Tile second(Tile_Wall);
    second.set_sprite("tiles", "a");
    // The first tile ends at x = 10 + 24 = 34, so the second one starts right at its edge.
    second.position = Vector2<float>(34.0f, 20.0f);
    second.explored = true;

    first.add_to_vertices(mesh.get());
    second.add_to_vertices(mesh.get());
    mesh->draw();
    ASSERT_EQ(gfx.draws.size(), 1u);
    const RecordingGfx::Draw& draw = gfx.draws[0];
    EXPECT_TRUE(draw.use_indices);
    // Each quad is two triangles sharing the edge between its corners 1 and 2. The second tile
    // repeats the pattern with 4 added, the number of vertices already in the mesh.
    EXPECT_EQ(draw.indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    ASSERT_EQ(draw.vertices.size(), 8u);

    struct Corner
    {
        float x, y, u, v;
    };
    // The index pattern relies on this corner order. Texture coordinates are pixels divided by 64:
    // area b runs from 8 / 64 = 0.125 to 16 / 64 = 0.25 across and from 0 to 0.125 down.
    const Corner FIRST[] = {
        {10, 20, 0.125f, 0},      // top-left
        {34, 20, 0.25f, 0},       // top-right
        {10, 44, 0.125f, 0.125f}, // bottom-left
        {34, 44, 0.25f, 0.125f},  // bottom-right
    };
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const RecordingGfx::Vertex& vertex = draw.vertices[k];
        EXPECT_FLOAT_EQ(vertex.position.x, FIRST[k].x);
        EXPECT_FLOAT_EQ(vertex.position.y, FIRST[k].y);
        EXPECT_FLOAT_EQ(vertex.uv.x, FIRST[k].u);
        EXPECT_FLOAT_EQ(vertex.uv.y, FIRST[k].v);
        EXPECT_EQ(vertex.color, Orvane::Color(200, 100, 50, 255));
    }
    // Vertex 7 is the second tile's bottom-right corner. Unscaled, area a ends at 34 + 8 = 42 and
    // 20 + 8 = 28, and its right edge is 8 / 64 in the texture.
    EXPECT_FLOAT_EQ(draw.vertices[7].position.x, 42.0f);
    EXPECT_FLOAT_EQ(draw.vertices[7].position.y, 28.0f);
    EXPECT_FLOAT_EQ(draw.vertices[7].uv.x, 0.125f);
}

TEST_F(TileTest, DestroyingATileReleasesTheOverlayAnimationBeforeTheOverlay)
{
    auto tile = make_tile();
    tile->set_animated_overlay("liquid_water", "liquid");
    WatchingReference watcher;
    Orvane::Reference* animation = tile->animation;
    Orvane::Reference* overlay = tile->get_overlay();
    animation->add_listener(&watcher);
    overlay->add_listener(&watcher);
    // This is the smart pointer's reset, which destroys the tile, and not the tile's own reset,
    // which would keep the overlay.
    tile.reset();
    // The animation drives the overlay sprite and so has to go first. Only addresses are compared,
    // because both objects may be gone by now.
    EXPECT_EQ(watcher.told, (std::vector<Orvane::Reference*>{animation, overlay}));
}
