/*
 * Draws the areas of every committed sheet and plays the animations of every committed bank in a
 * real GL context. The fixture registers the game's folders over the content root, adds the bank
 * loader and gives the batch its shader, so the tests can load by bare name. One test packs all
 * areas onto as many screens as they need and reads the pixels back to find those that leave the
 * background untouched. The other steps each animation by hand with update() and checks which
 * frames came up, whether it stopped and how often the sprite was told.
 */
#include "content/TileArtSupport.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "game/play/GameHooks.h"
#include "support/GLContextFixture.h"

#include <GL/glew.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Counts the ends its animation reports.
class TileEndCountingSprite : public Sprite
{
public:
    void on_animation_finished() override { ++ends; }
    SpriteAnimation* current_animation() const { return animation; }
    int ends = 0;
};

// The committed content drawn for real: every area through the sprite batch, every animation played.
class TileArtGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip in the base set-up only returns from that function, so without this check the
        // lines below would run on without a usable device.
        if (IsSkipped())
            return;
        gfx->set_texture_filter(1, 1);
        resources.set_root_folder(TileArt::content_root());
        Murkhollow::game_load_content();
        register_anim_bank_loader();
        batch.set_shader(load_program("base_sprite"));
    }
    void TearDown() override
    {
        resources.clear_resources();
        // gtest runs TearDown even after a skip in SetUp, so there may be no device here.
        if (gfx != nullptr)
        {
            gfx->set_texture_filter(2, 2);
            // invisible_areas() leaves its own clear colour behind; this puts opaque black in its
            // place.
            gfx->set_clear_color(Color(0, 0, 0, 255));
        }
        GLContextFixture::TearDown();
    }

    // Where an area landed on the screen, in pixels counted down from the top, kept so that the
    // read-back looks at the same rectangle once the batch has ended.
    struct Placed
    {
        std::string name;
        int x, y, width, height;
    };

    // Draws the areas at their own size, row by row, over a background no picture uses, then reads the screen
    // back and names every area none of whose pixels changed it.
    std::vector<std::string> invisible_areas(const std::vector<std::pair<std::string, SpriteSheetArea*>>& areas)
    {
        // The test for a changed pixel below spells these channels out again, so the two must
        // change together.
        const Color background(255, 0, 255, 255);
        std::vector<std::string> invisible;
        size_t next = 0;
        // One turn draws one screenful. The index is not reset, so the area that did not fit on
        // this screen opens the next one.
        while (next < areas.size())
        {
            gfx->set_clear_color(background);
            gfx->clear_color_and_depth();
            std::vector<Placed> placed;
            int x = 0, y = 0, row_height = 0;
            batch.begin();
            for (; next < areas.size(); ++next)
            {
                SpriteSheetArea* area = areas[next].second;
                // An area larger than the screen is shrunk to it while its source stays whole.
                // Without the clamp, one that is too high would fit on no screen at all.
                const int width = std::min(WIDTH, static_cast<int>(area->source.width));
                const int height = std::min(HEIGHT, static_cast<int>(area->source.height));
                // A new row starts one pixel under the tallest area of the last: after a row of 24
                // at y 0 comes y 25. The gaps keep neighbouring pictures apart.
                if (x + width > WIDTH)
                {
                    x = 0;
                    y += row_height + 1;
                    row_height = 0;
                }
                if (y + height > HEIGHT)
                    break;
                auto* texture = static_cast<Texture2D*>(area->get_texture());
                if (texture == nullptr)
                {
                    invisible.push_back(areas[next].first + " (no texture)");
                    continue;
                }
                const float tw = static_cast<float>(texture->get_width());
                const float th = static_cast<float>(texture->get_height());
                // Texture coordinates run from 0 to 1: an area at x 24, 24 wide, in a texture 96
                // wide spans 0.25 to 0.5.
                const Rectangle<float> uv(area->source.x / tw, area->source.y / th, area->source.get_right() / tw,
                                          area->source.get_bottom() / th);
                batch.draw(texture, Rectangle<float>(x, y, width, height), area->source, uv, Color(255, 255, 255, 255),
                           0.0f, Vector2<float>(), Vector2<float>(1.0f, 1.0f), 0, 0.5f);
                placed.push_back({areas[next].first, x, y, width, height});
                x += width + 1;
                row_height = std::max(row_height, height);
            }
            // The read below sees just what has been drawn, so the batch has to end first.
            batch.end();

            std::vector<uint8_t> screen(WIDTH * HEIGHT * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
            for (const Placed& p : placed)
            {
                bool seen = false;
                for (int py = p.y; py < p.y + p.height && !seen; ++py)
                {
                    // GL returns the bottom row first, while areas are placed from the top: on a
                    // screen 100 high, y 0 is row 99.
                    const uint8_t* row = screen.data() + (HEIGHT - 1 - py) * WIDTH * 4;
                    for (int px = p.x; px < p.x + p.width && !seen; ++px)
                    {
                        const uint8_t* pixel = row + px * 4;
                        // A channel must be more than 3 off the background to count: blue 252 is
                        // still background, 251 is not.
                        seen = std::abs(pixel[0] - 255) > 3 || pixel[1] > 3 || std::abs(pixel[2] - 255) > 3;
                    }
                }
                if (!seen)
                    invisible.push_back(p.name);
            }
            if (placed.empty() && next < areas.size())
                ++next; // cannot happen with areas clamped to the screen, but never loop forever
        }
        return invisible;
    }

    SpriteBatch batch;
    ResourceManager resources;
    AnimationManager animations;
};
} // namespace

TEST_F(TileArtGLTest, EveryAreaOfEverySheetShowsSomething)
{
    std::vector<std::pair<std::string, SpriteSheetArea*>> areas;
    for (const std::string& name : TileArt::names_with_extension(TileArt::sheet_folders(), ".sheet"))
    {
        SpriteSheet* sheet = resources.get_sprite_sheet(name);
        ASSERT_NE(sheet, nullptr) << name;
        for (SpriteSheetArea* area : sheet->areas)
            areas.emplace_back(name + ": " + area->name, area);
    }
    // Folders that do not exist are passed over silently, so a wrong root would give an empty list
    // and a pass without this floor.
    ASSERT_GE(areas.size(), 1000u);
    const std::vector<std::string> invisible = invisible_areas(areas);
    // The message is built on failure only, so front() is not called on an empty list.
    EXPECT_TRUE(invisible.empty()) << invisible.size() << " fully transparent, the first " << invisible.front();
    EXPECT_EQ(drain_gl_errors(), 0u);
}

TEST_F(TileArtGLTest, EveryAnimationPlaysToItsEndAndThePlayOnceOnesReportIt)
{
    int played = 0;
    for (const std::string& bank_name : TileArt::names_with_extension(TileArt::bank_folders(), ".anim"))
    {
        auto* bank = static_cast<SpriteAnimBank*>(resources.get_anim_bank(bank_name));
        ASSERT_NE(bank, nullptr) << bank_name;
        for (const SpriteAnimDefinition* definition : bank->definitions)
        {
            SCOPED_TRACE(bank_name + ": " + definition->name);
            // A new sprite for each definition, so its count starts at 0 and belongs to one
            // animation.
            TileEndCountingSprite sprite;
            sprite.play_animation(bank_name, definition->name, false);
            SpriteAnimation* animation = sprite.current_animation();
            ASSERT_NE(animation, nullptr);
            const int frames = static_cast<int>(definition->frames.size());
            float longest = 0.0f;
            for (const SpriteAnimFrame& frame : definition->frames)
                longest = std::max(longest, frame.duration);
            // Also stops at a definition without frames, whose longest duration stays 0.
            ASSERT_GT(longest, 0.0f);

            // One step per frame shows each frame in turn, whatever the play mode starts with.
            std::vector<int> shown = {animation->get_frame()};
            for (int step = 1; step < frames; ++step)
            {
                float elapsed = longest;
                animation->update(elapsed);
                shown.push_back(animation->get_frame());
            }
            // Sorting drops the order, so playing backwards (2, 1, 0) passes, while a repeat such
            // as 0, 1, 1 does not match 0, 1, 2.
            std::vector<int> every(frames);
            for (int i = 0; i < frames; ++i)
                every[i] = i;
            std::vector<int> sorted = shown;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, every) << "each frame once";

            // Up to three steps more: a play-once animation runs out, then reports its end exactly once and stops (its
            // controller disabled, as the animation manager would see it); a looping one starts again.
            for (int step = 0; step < 3 && animation->is_enabled(); ++step)
            {
                float elapsed = longest;
                animation->update(elapsed);
            }
            if (definition->loop)
            {
                EXPECT_EQ(sprite.ends, 0);
                EXPECT_FALSE(animation->is_finished());
            }
            else
            {
                // The steps above go on while the animation is enabled, so one that failed to stop
                // could report again and make this 2.
                EXPECT_EQ(sprite.ends, 1);
                EXPECT_TRUE(animation->is_finished());
            }
            ++played;
        }
    }
    EXPECT_GE(played, 150);
    EXPECT_EQ(drain_gl_errors(), 0u);
}
