/*
 * Writes a small PNG and a sheet file to a temporary folder, loads the sheet by name and draws two
 * of its areas through a real OpenGL context. Pixels read back from the frame then show which part
 * of the texture each area covered. The fixture points a resource manager at the folders, so the
 * test uses bare names, and each texture is fetched only when its area is drawn.
 */
#include "engine/graphics/SpriteSheet.h"

#include "engine/core/ResourceManager.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"
#include "support/ResourceFakes.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <filesystem>
#include <string>

using namespace Orvane;

namespace
{
// A sheet whose areas are drawn through a real texture found by the resource manager.
class SpriteSheetGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // The test body doesn't run after a skip but TearDown does, so resources may still be null
        // there and gfx is checked first.
        if (IsSkipped())
            return;
        // Each two texel wide area is stretched to 64 pixels; nearest sampling keeps red and blue
        // from blending along their shared edge.
        gfx->set_texture_filter(TextureFilter_Nearest, TextureFilter_Nearest);
        root = std::filesystem::path(temp_path("sheet.sheet")).parent_path().string() + "/content";
        resources = std::make_unique<ResourceManager>();
        resources->set_root_folder(root);
        resources->add_folder(ResourceType_Texture, "tiles", false);
        resources->add_folder(ResourceType_SpriteSheet, "sheets", false);
        batch.set_shader(load_program("base_sprite"));
    }
    void TearDown() override
    {
        // The manager goes while the base fixture's context still exists, since it holds GL
        // textures.
        resources.reset();
        if (gfx != nullptr)
            gfx->set_texture_filter(TextureFilter_Linear, TextureFilter_Linear);
        GLContextFixture::TearDown();
    }

    // Fills the area's destination rectangle with its part of the texture.
    void draw_area(SpriteSheetArea* area, const Rectangle<float>& destination)
    {
        auto* texture = static_cast<Texture2D*>(area->get_texture());
        ASSERT_NE(texture, nullptr);
        const float w = static_cast<float>(texture->get_width());
        const float h = static_cast<float>(texture->get_height());
        // The third and fourth values are the right and bottom edges, not a size as in the other
        // rectangles. For the blue area, x 2 and width 2 on a 4 texel wide texture give (0.5, 0,
        // 1, 1).
        const Rectangle<float> uv(area->source.x / w, area->source.y / h, area->source.get_right() / w,
                                  area->source.get_bottom() / h);
        batch.begin();
        batch.draw(texture, destination, area->source, uv, Color(255, 255, 255, 255), 0.0f, Vector2<float>(),
                   Vector2<float>(1.0f, 1.0f), 0, 0.5f);
        batch.end();
    }

    std::string root;
    std::unique_ptr<ResourceManager> resources;
    SpriteBatch batch;
};
} // namespace

TEST_F(SpriteSheetGLTest, AnAreaDrawsItsOwnPartOfTheTextureItNamesInAnyCase)
{
    std::filesystem::create_directories(root + "/tiles");
    // 4 x 2: a red square on the left, a blue one on the right.
    uint8_t pixels[4 * 2 * 4];
    for (int y = 0; y < 2; ++y)
    {
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* p = pixels + (y * 4 + x) * 4;
            p[0] = x < 2 ? 255 : 0;
            p[1] = 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    }
    // The stride of 16 is one row: 4 pixels of 4 bytes. A result of 0 means the write failed.
    ASSERT_NE(stbi_write_png((root + "/tiles/walls.png").c_str(), 4, 2, 4, pixels, 16), 0);
    ASSERT_TRUE(write_text_file(root + "/sheets/dungeon.sheet", R"(<sheets>
    <sheet name="Red" texture="WALLS" x="0" y="0" width="2" height="2"/>
    <sheet name="Blue" texture="Walls" x="2" y="0" width="2" height="2"/>
</sheets>)"));

    SpriteSheet* sheet = resources->get_sprite_sheet("dungeon");
    ASSERT_NE(sheet, nullptr);
    SpriteSheetArea* blue = sheet->find_area("BLUE");
    SpriteSheetArea* red = sheet->find_area("red");
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);

    // With a corner at 100 and a size of 64, the centre sampled below is 132; the second square's
    // is 332, and (50, 50) lies outside both.
    draw_area(blue, Rectangle<float>(100, 100, 64, 64));
    draw_area(red, Rectangle<float>(300, 100, 64, 64));
    EXPECT_TRUE(pixel_near(read_pixel(132, 132), rgba(0, 0, 255)));
    EXPECT_TRUE(pixel_near(read_pixel(332, 132), rgba(255, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), rgba(0, 0, 0)));
    EXPECT_EQ(red->texture, blue->texture) << "one texture resource for both areas";
    EXPECT_EQ(resources->get_resource_count(ResourceType_Texture), 1);
}
