// The interface and effect content drawn for real: every texture of the sheets loads and holds its areas, the
// level-up burst emits, draws and ends, and the spell hits the attack waits for report their end.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/core/iLogger.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/ParticleSystem2D.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture2D.h"
#include "support/GLContextFixture.h"
#include "support/PlatformFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
const std::string ROOT = std::string(MKH_SOURCE_DIR) + "/GameResources";
const float FRAME_MS = 16.6f;

// Counts the ends its animation reports.
class EndCountingSprite : public Sprite
{
public:
    void on_animation_finished() override { ends++; }
    int ends = 0;
};
} // namespace

class InterfaceContentGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        if (IsSkipped())
            return;
        log.add_logger(&logger);
        resources.set_root_folder(ROOT);
        for (const char* folder : {"effects", "gui", "gui/controllers"})
        {
            resources.add_folder(ResourceType_Texture, folder, false);
            resources.add_folder(ResourceType_SpriteSheet, folder, false);
            resources.add_folder(ResourceType_AnimBank, folder, false);
        }
        resources.add_folder(ResourceType_ParticleSystemDefs, "effects", false);
        register_anim_bank_loader();
        resources.set_loader(ResourceType_ParticleSystemDefs, load_particle_system_defs_resource);
        previous_batch = SpriteBatch::instance;
        SpriteBatch::instance = &batch;
        batch.set_shader(load_program("base_sprite"));
        logger.lines.clear(); // the folders are announced as they are added
    }
    void TearDown() override
    {
        if (SpriteBatch::instance == &batch)
            SpriteBatch::instance = previous_batch;
        resources.clear_resources();
        GLContextFixture::TearDown();
    }

    // Lit pixels (any channel above 40) in the square of the given half side around (x, y).
    int lit_pixels_around(int x, int y, int half)
    {
        int lit = 0;
        const int side = 2 * half + 1;
        const std::vector<uint32_t> square = read_pixels(x - half, y - half, side, side);
        for (int py = 0; py < side; py += 2)
            for (int px = 0; px < side; px += 2)
            {
                uint32_t c = square[static_cast<size_t>(py * side + px)];
                if ((c >> 24 & 0xFF) > 40 || (c >> 16 & 0xFF) > 40 || (c >> 8 & 0xFF) > 40)
                    lit++;
            }
        return lit;
    }

    void clear_frame()
    {
        gfx->set_clear_color(Color(0, 0, 0, 255));
        gfx->clear_color_and_depth();
    }

    std::string log_text() const
    {
        std::string text;
        for (const std::string& line : logger.lines)
            text += line + "\n";
        return text;
    }

    TestSupport::RecordingLogger logger; // outlives the manager, which looks at it when it goes
    LogManager log;
    ResourceManager resources;
    AnimationManager animations;
    SpriteBatch batch;
    SpriteBatch* previous_batch = nullptr;
};

TEST_F(InterfaceContentGLTest, EverySheetTextureLoadsAndHoldsAllItsAreas)
{
    for (const char* name : {"fog", "shadow", "combat_effects", "alert_icons", "particles", "game_menus",
                             "warning_box", "cursor", "floppy_disk", "achievements", "waiting_turn",
                             "xbox_controller_buttons", "gamepad", "xbox_one_tutorial"})
    {
        SCOPED_TRACE(name);
        SpriteSheet* sheet = resources.get_sprite_sheet(name);
        ASSERT_NE(sheet, nullptr);
        for (SpriteSheetArea* area : sheet->areas)
        {
            auto* texture = static_cast<Texture2D*>(area->get_texture());
            ASSERT_NE(texture, nullptr) << area->texture_name;
            EXPECT_LE(area->source.x + area->source.width, static_cast<float>(texture->get_width())) << area->name;
            EXPECT_LE(area->source.y + area->source.height, static_cast<float>(texture->get_height())) << area->name;
        }
    }
    for (const char* texture : {"light.png", "light2.png", "glow"})
        EXPECT_NE(resources.get_texture(texture), nullptr) << texture;
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

TEST_F(InterfaceContentGLTest, LevelUpBurstEmitsDrawsAndThenEnds)
{
    ParticleSystem2D system;
    system.position = Vector2<float>(320.0f, 240.0f);
    system.load_definition("level_up");
    ASSERT_FALSE(system.emitters.empty());
    EXPECT_TRUE(system.is_alive());

    float elapsed = 0.0f;
    for (int i = 0; i < 12; i++, elapsed += FRAME_MS)
    {
        float step = FRAME_MS;
        system.update(step);
    }
    clear_frame();
    batch.begin();
    system.draw();
    batch.end();
    EXPECT_GT(lit_pixels_around(320, 240, 60), 20) << "the burst shows around its place";
    EXPECT_EQ(lit_pixels_around(60, 60, 20), 0) << "and nowhere else";

    // An effect drops its system once it stops being alive: the burst must end by itself, and soon.
    while (system.is_alive() && elapsed < 3000.0f)
    {
        float step = FRAME_MS;
        system.update(step);
        elapsed += FRAME_MS;
    }
    EXPECT_FALSE(system.is_alive());
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

TEST_F(InterfaceContentGLTest, SpellHitsDrawAndReportTheirEndOnceWhileBloodKeepsLooping)
{
    for (const char* name : {"magic_hit_02", "magic_hit_03", "magic_hit_04"})
    {
        SCOPED_TRACE(name);
        EndCountingSprite hit;
        hit.position = Vector2<float>(320.0f, 240.0f);
        hit.play_animation("combat_effects", name, false);
        ASSERT_NE(hit.animation, nullptr);

        float elapsed = 0.0f;
        bool drawn = false;
        while (hit.ends == 0 && elapsed < 3000.0f)
        {
            float step = FRAME_MS;
            hit.animation->update(step);
            elapsed += FRAME_MS;
            if (!drawn && elapsed > 100.0f)
            {
                clear_frame();
                batch.begin();
                hit.draw();
                batch.end();
                EXPECT_GT(lit_pixels_around(320, 240, 24), 5) << "the hit shows on its place";
                drawn = true;
            }
        }
        EXPECT_EQ(hit.ends, 1);
        for (int i = 0; i < 30; i++)
        {
            float step = FRAME_MS;
            hit.animation->update(step);
        }
        EXPECT_EQ(hit.ends, 1) << "the end is reported once";
    }

    EndCountingSprite blood;
    blood.play_animation("combat_effects", "blood_splat", false);
    ASSERT_NE(blood.animation, nullptr);
    for (int i = 0; i < 600; i++)
    {
        float step = FRAME_MS;
        blood.animation->update(step);
    }
    EXPECT_EQ(blood.ends, 0);
    EXPECT_TRUE(logger.lines.empty()) << log_text();
}

// A window's body hides what lies behind it: drawn over black and over white, the middle of each window's frame
// gives the same pixels.
TEST_F(InterfaceContentGLTest, WindowBodiesAreOpaqueOverABrightPattern)
{
    struct Window
    {
        const char* sheet;
        const char* area;
    };
    const Window windows[] = {
        {"game_menus", "shopkeeper_menu"}, {"game_menus", "inventory_menu"}, {"game_menus", "journal_menu"},
        {"game_menus", "menu_pause"},      {"game_menus", "props_label_bkg"}, {"warning_box", "warning_box"},
        {"main_menu", "sub_menu"},
    };
    for (const Window& window : windows)
    {
        SCOPED_TRACE(window.area);
        Sprite frame(window.sheet, window.area);
        ASSERT_GT(frame.get_width(), 0.0f);
        // Halved, so that the tallest frames fit the 480-pixel buffer; centred there whatever their origin.
        frame.set_size(frame.get_width() / 2.0f, frame.get_height() / 2.0f);
        const Rectangle<float> bounds = frame.get_bounds();
        frame.position += Vector2<float>(320.0f - (bounds.x + bounds.width / 2.0f),
                                         240.0f - (bounds.y + bounds.height / 2.0f));
        // The middle half of the frame: the body, clear of the rims.
        const int w = static_cast<int>(bounds.width / 2.0f);
        const int h = static_cast<int>(bounds.height / 2.0f);
        std::vector<uint32_t> seen[2];
        for (int background = 0; background < 2; ++background)
        {
            const int level = background == 0 ? 0 : 255;
            gfx->set_clear_color(Color(level, level, level, 255));
            gfx->clear_color_and_depth();
            batch.begin();
            frame.draw();
            batch.end();
            seen[background] = read_pixels(320 - w / 2, 240 - h / 2, w, h);
        }
        int through = 0;
        for (size_t i = 0; i < seen[0].size(); ++i)
            through += pixel_near(seen[0][i], seen[1][i], 3) ? 0 : 1;
        EXPECT_EQ(through, 0) << "pixels of the body show what lies behind it";
    }
}

namespace
{
// Relative luminance of an sRGB colour, and the contrast ratio of two (1 to 21), as readability guides count them.
double luminance(int r, int g, int b)
{
    auto linear = [](int channel)
    {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
} // namespace

// Buttons drawn as the screens draw them, over black: squashed, the statistics window's Reset Statistics button
// (the tab picture at 1.1 x 0.7) still shows its bottom edge; the hero creation's buttons, whose difficulty label
// takes the difficulty's colour down to pure red, are dark enough in their middle for every such label to read.
TEST_F(InterfaceContentGLTest, ButtonsShowTheirWholeFrameAndTheirLabelColoursRead)
{
    struct Button
    {
        const char* sheet;
        const char* area;
        float scale_x, scale_y;
        std::vector<Color> labels; // colours drawn on the button's middle
    };
    const Button buttons[] = {
        {"main_menu", "btn_tab", 1.1f, 0.7f, {Color(255, 255, 255, 255)}},
        {"main_menu", "btn_tab", 1.0f, 1.0f, {Color(255, 255, 255, 255)}},
        {"select_class",
         "new_game_btn_inactive",
         1.0f,
         1.0f,
         {Color(0, 255, 0, 255), Color(255, 255, 255, 255), Color(255, 151, 2, 255), Color(255, 0, 0, 255)}},
    };
    for (const Button& b : buttons)
    {
        SCOPED_TRACE(std::string(b.area) + " at " + std::to_string(b.scale_y));
        Sprite button(b.sheet, b.area);
        ASSERT_GT(button.get_width(), 0.0f);
        button.set_scale(b.scale_x, b.scale_y);
        const Rectangle<float> bounds = button.get_bounds();
        button.position +=
            Vector2<float>(320.0f - (bounds.x + bounds.width / 2.0f), 240.0f - (bounds.y + bounds.height / 2.0f));
        clear_frame();
        batch.begin();
        button.draw();
        batch.end();
        const int height = static_cast<int>(bounds.height);
        // Down the middle column: the frame's line at the top and at the bottom, the body between.
        const std::vector<uint32_t> column = read_pixels(320, 240 - height / 2 - 2, 1, height + 4);
        auto bright = [](uint32_t c) { return (c >> 24 & 0xFF) > 120 && (c >> 16 & 0xFF) > 80; };
        int first = -1, last = -1;
        for (int i = 0; i < static_cast<int>(column.size()); ++i)
            if (bright(column[static_cast<size_t>(i)]))
            {
                if (first < 0)
                    first = i;
                last = i;
            }
        ASSERT_GE(first, 0) << "no frame line";
        EXPECT_LE(first, 4) << "no frame line along the top";
        EXPECT_GE(last, static_cast<int>(column.size()) - 5)
            << "the bottom edge has no frame line: the button looks cut";

        const uint32_t body = read_pixels(320, 240, 1, 1)[0];
        const double body_luminance =
            luminance(static_cast<int>(body >> 24 & 0xFF), static_cast<int>(body >> 16 & 0xFF),
                      static_cast<int>(body >> 8 & 0xFF));
        for (const Color& label : b.labels)
            EXPECT_GE(contrast(luminance(label.r, label.g, label.b), body_luminance), 4.5)
                << "a label of colour (" << int(label.r) << ", " << int(label.g) << ", " << int(label.b)
                << ") does not read on the button";
    }
}
