/*
 * Draws creatures on a real graphics context and checks the pixels read back: offset, mirroring,
 * shadow and status icon. The pictures are cut from blocks of flat colour, so counting one colour
 * inside a rectangle tells which part of which picture landed there. Each check reads what the
 * last draw_alone left, so a changed creature has to be drawn again first.
 */
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/rules/LiveObject.h"
#include "tests/game/world/BlocksGLFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Block numbers also place the source rectangles: block n starts at n times the block size along
// the texture.
constexpr int LEFT_HALF = 0, RIGHT_HALF = 1, SHADOW = 2, LIVE_ICON = 7;

// A creature picture of 40 x 20 whose left half is block 0 and right half block 1, so a mirror shows; a 20 x 6
// shadow of block 2 and a 16 x 16 "alerted" icon of block 7, every picture with its origin at its centre.
class LiveObjectGLTest : public BlocksGLFixture
{
protected:
    void SetUp() override
    {
        BlocksGLFixture::SetUp();
        // A skip in the base set-up does not leave this function by itself, so it has to be asked
        // for before any resource is added.
        if (IsSkipped())
            return;
        const float seam = static_cast<float>(GuiTestResources::BLOCK);
        // Starting 20 pixels before the border of blocks 0 and 1, a width of 40 takes 20 pixels
        // from each.
        add_area("hero", "body", Orvane::Rectangle<float>(seam - 20.0f, 0.0f, 40.0f, 20.0f));
        add_area("shadow", "shadow", Orvane::Rectangle<float>(SHADOW * seam, 0.0f, 20.0f, 6.0f));
        add_area("alert_icons", "alerted", Orvane::Rectangle<float>(LIVE_ICON * seam, 0.0f, 16.0f, 16.0f));
    }

    void add_area(const char* sheet_name, const char* area_name, const Orvane::Rectangle<float>& source)
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        auto* area = new Orvane::SpriteSheetArea();
        area->name = area_name;
        area->texture_name = "blocks";
        area->source = source;
        area->origin = Vector2<float>(source.width / 2.0f, source.height / 2.0f);
        sheet->add_area(area);
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    // Counts the pixels that are not black, the colour where nothing was drawn, with a tolerance
    // of 8.
    static int count_lit(int x, int y, int w, int h)
    {
        int found = 0;
        for (uint32_t pixel : read_pixels(x, y, w, h))
            if (!pixel_near(pixel, rgba(0, 0, 0), 8))
                ++found;
        return found;
    }
};

TEST_F(LiveObjectGLTest, TheSpriteIsDrawnAtItsOffsetMirroredWhenFacingRightOverItsShadow)
{
    LiveObject creature(Creature_Enemy);
    creature.set_sprite("hero", "body");
    creature.position = Vector2<float>(200.0f, 200.0f);
    creature.sprite_offset = Vector2<float>(0.0f, -30.0f);

    // Around (200, 170) the picture covers x 180 to 220 and y 160 to 180; each 16 x 16 window lies
    // 2 pixels inside one half, clear of the edges.
    draw_alone(creature);
    // The picture stands on (200, 170); its shadow on the position itself.
    EXPECT_EQ(count_color(182, 162, 16, 16, block_color(LEFT_HALF)), 16 * 16);
    EXPECT_EQ(count_color(202, 162, 16, 16, block_color(RIGHT_HALF)), 16 * 16);
    EXPECT_EQ(count_lit(192, 198, 16, 4), 16 * 4) << "the shadow";
    EXPECT_EQ(count_lit(182, 182, 36, 14), 0) << "nothing between picture and shadow";

    creature.set_direction(Direction_Right);
    draw_alone(creature);
    EXPECT_EQ(count_color(182, 162, 16, 16, block_color(RIGHT_HALF)), 16 * 16);
    EXPECT_EQ(count_color(202, 162, 16, 16, block_color(LEFT_HALF)), 16 * 16);

    creature.set_direction(Direction_Up);
    draw_alone(creature);
    EXPECT_EQ(count_color(182, 162, 16, 16, block_color(RIGHT_HALF)), 16 * 16) << "up keeps the mirror";

    creature.draw_shadow = false;
    draw_alone(creature);
    EXPECT_EQ(count_lit(192, 198, 16, 4), 0) << "a dead creature casts no shadow";
}

TEST_F(LiveObjectGLTest, AnIconStandsOverTheHeadAndFadesOut)
{
    LiveObject creature(Creature_Enemy);
    creature.set_sprite("hero", "body");
    creature.position = Vector2<float>(200.0f, 200.0f);
    creature.sprite_offset = Vector2<float>(0.0f, -30.0f);
    creature.show_status_icon(1000, 0);

    // The icon is centred on (197, 145) and covers x 189 to 205 and y 137 to 153, so the window of
    // 14 keeps one pixel of margin.
    draw_alone(creature);
    // P = (200, 200 - 30 - 25); one icon stands at P.x - 3.
    EXPECT_EQ(count_color(190, 138, 14, 14, block_color(LIVE_ICON)), 14 * 14);

    // Exactly the time the icon was given, so a single update uses it up.
    float elapsed = 1000.0f;
    creature.update(elapsed);
    draw_alone(creature);
    EXPECT_EQ(count_lit(186, 134, 22, 22), 0) << "run out";
}
} // namespace
