#include "game/gui/TileSelector.h"

#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "tests/game/world/FloorDrawingGLFixture.h"

namespace TileSelectorGLTesting
{
using namespace Murkhollow;
using namespace Orvane;

// The selector drawn for real by the floor of FloorDrawingGLFixture, which finds it as the interface registered it.
using TileSelectorGLTest = FloorDrawingGLFixture;

// The floor draws the run's tile selector among its layers: an ability's area is marked on exactly the tiles in
// view that are not walls, whatever part of the area lies off the floor or out of sight.
TEST_F(TileSelectorGLTest, TheSelectorsAreaSwatchCoversExactlyTheOpenTilesInView)
{
    auto* marks = new SpriteSheet(TileSelector::SHEET);
    auto* mark = new SpriteSheetArea();
    mark->name = TileSelector::AREA;
    mark->texture_name = "palette";
    mark->source = Rectangle<float>(5, 0, 1, 1); // the white swatch, tinted by the area's colour
    marks->add_area(mark);
    resources.add_resource(ResourceType_SpriteSheet, marks);

    lay_out(true);
    place_creature(Vector2<int>(6, 4)); // out of view
    floor->light_effects = false;

    TileSelector selector;
    const Color green(0, 255, 0, 255);
    selector.show_area(Rectangle<int>(-2, -1, 8, 5), green, false);
    draw_frame();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 7; ++y)
        {
            SCOPED_TRACE(testing::Message() << "tile " << x << ", " << y);
            const bool marked = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            // The upper-left quarter: the fog toward the unseen columns begins at the last seen tiles' centres.
            EXPECT_EQ(static_cast<bool>(pixel_near(tile_pixel(x, y, -6, -6), rgba(0, 255, 0))), marked);
            if (marked)
            {
                EXPECT_TRUE(pixel_near(tile_pixel(x, y, -11, -11), rgba(0, 255, 0))) << "from the tile's corner";
            }
            if (marked && x < 3)
            {
                EXPECT_TRUE(pixel_near(tile_pixel(x, y, 11, 11), rgba(0, 255, 0))) << "to the opposite one";
            }
        }
    EXPECT_EQ(drain_gl_errors(), 0u);
}
} // namespace TileSelectorGLTesting
