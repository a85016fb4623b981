#include "engine/graphics/Font.h"

#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orvane;

namespace
{
constexpr float FONT_LINE_HEIGHT = 14.0f;

// Every letter and the space advance 10 pixels; letter images are 8 x 10 and rise 10 above the pen line.
std::vector<Glyph> even_glyphs()
{
    std::vector<Glyph> glyphs;
    auto add = [&](uint32_t code_point, float width)
    {
        Glyph glyph;
        glyph.code_point = code_point;
        glyph.metrics = Vector3<float>(0, 10, 10);
        glyph.source = Rectangle<float>(0, 0, width, 10);
        glyphs.push_back(glyph);
    };
    add(' ', 0);
    for (char c = 'a'; c <= 'z'; ++c)
        add(static_cast<uint32_t>(c), 8);
    return glyphs;
}

// Quads drawn by the batch as (left, top, width, height), left to right.
std::vector<Rectangle<float>> drawn_quads(const RecordingGfx& gfx)
{
    std::vector<Rectangle<float>> quads;
    for (const RecordingGfx::Draw& draw : gfx.draws)
    {
        for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
        {
            float left = draw.vertices[v].position.x, right = left;
            float top = draw.vertices[v].position.y, bottom = top;
            for (size_t k = 1; k < 4; ++k)
            {
                left = std::min(left, draw.vertices[v + k].position.x);
                right = std::max(right, draw.vertices[v + k].position.x);
                top = std::min(top, draw.vertices[v + k].position.y);
                bottom = std::max(bottom, draw.vertices[v + k].position.y);
            }
            quads.emplace_back(left, top, right - left, bottom - top);
        }
    }
    std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return quads;
}

// A resource manager holding the font "even" built for size 12, under the keys of sizes 12 and 14 (as if the
// description served one size only), over a recording device with a sprite batch.
class FontTest : public TestSupport::PlatformFixture
{
protected:
    FontTest()
    {
        gfx.set_full_viewport();
        for (const char* key : {"even_12", "even_14"})
        {
            auto* font = new SpriteFont(&texture, even_glyphs(), FONT_LINE_HEIGHT, 0.0f, ' ', 12);
            font->name = key;
            resources.add_resource(ResourceType_Font, font);
        }
    }

    std::vector<Rectangle<float>> draw(Font& font, const Vector2<float>& at, const std::string& text)
    {
        gfx.draws.clear();
        batch.begin();
        font.draw_text(at, text);
        batch.end();
        return drawn_quads(gfx);
    }

    FakeTexture texture{64, 64}; // outlives the fonts that listen to it
    RecordingGfx gfx;
    SpriteBatch batch;
    ResourceManager resources;
};
} // namespace

TEST_F(FontTest, MissingFontLogsAndEveryOperationDoesNothing)
{
    Font font("nothere", 12);
    EXPECT_TRUE(logger.has("0:Can't find Font nothere"));
    EXPECT_FLOAT_EQ(font.get_font_scale(), 1.0f);
    font.set_text("abc def");
    font.set_alignment(TextAlignment_Center);
    font.wrap_to_width(5.0f);
    EXPECT_EQ(font.get_text(), "abc def");
    EXPECT_EQ(font.size, Vector2<float>(0, 0));
    EXPECT_EQ(font.measure_text("abc"), Vector2<float>(0, 0));
    EXPECT_TRUE(draw(font, Vector2<float>(10, 10), "abc").empty());
    EXPECT_EQ(font.get_line_height(), 0.0f);
}

TEST_F(FontTest, AlignmentPlacesTheOriginOnTheMeasuredText)
{
    struct AlignCase
    {
        std::vector<int> alignments;
        Vector2<float> origin_before;
        Vector2<float> origin;
    };
    const AlignCase CASES[] = {
        {{TextAlignment_Left}, {3, 5}, {0, 0}},
        {{TextAlignment_Center}, {3, 5}, {15, 0}},
        {{TextAlignment_Center, TextAlignment_Right}, {3, 5}, {30, 0}}, // y keeps the centre's 0
        {{TextAlignment_Right}, {3, 5}, {30, 5}},
        {{3}, {3, 5}, {3, 5}}, // unknown: origin stays
    };
    for (const AlignCase& c : CASES)
    {
        SCOPED_TRACE(c.alignments.back());
        Font font("even", 12);
        font.set_text("abc");
        font.origin = c.origin_before;
        for (int alignment : c.alignments)
            font.set_alignment(alignment);
        EXPECT_EQ(font.origin, c.origin);
        EXPECT_EQ(font.size, Vector2<float>(30, FONT_LINE_HEIGHT));
    }
}

TEST_F(FontTest, DrawingAnotherTextLeavesItsSizeOriginAndPosition)
{
    Font font("even", 12);
    font.set_text("ab");
    font.set_alignment(TextAlignment_Center);
    const std::vector<Rectangle<float>> quads = draw(font, Vector2<float>(50, 60), "abcd");
    EXPECT_EQ(font.size, Vector2<float>(40, FONT_LINE_HEIGHT));
    EXPECT_EQ(font.origin, Vector2<float>(20, 0));
    EXPECT_EQ(font.position, Vector2<float>(50, 60));
    EXPECT_EQ(font.get_text(), "ab");
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0], Rectangle<float>(30, 50, 8, 10)); // centred on the draw position
    EXPECT_EQ(quads[3], Rectangle<float>(60, 50, 8, 10));
    // The bounds describe the last drawn text, raised by one line above the pen line.
    EXPECT_EQ(font.get_bounds(), Rectangle<float>(30, 46, 40, FONT_LINE_HEIGHT));
}

TEST_F(FontTest, FontScaleMultipliesTheDrawingScaleOnlyWhenNotOne)
{
    struct ScaleCase
    {
        int size;
        float scale;
        float quad_width;
        float quad_left_of_second;
    };
    const ScaleCase CASES[] = {
        {12, 1.0f, 8.0f, 10.0f},
        {14, 1.0f, 8.0f * 14 / 12, 10.0f * 14 / 12}, // a 12 font asked for at 14
        {14, 2.0f, 16.0f * 14 / 12, 20.0f * 14 / 12},
    };
    for (const ScaleCase& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.size << " x" << c.scale);
        Font font("even", c.size);
        font.set_scale(c.scale);
        const std::vector<Rectangle<float>> quads = draw(font, Vector2<float>(0, 100), "ab");
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_NEAR(quads[0].width, c.quad_width, 1e-3);
        EXPECT_NEAR(quads[1].x - quads[0].x, c.quad_left_of_second, 1e-3);
        // Measuring takes the object's scale, never the font scale.
        EXPECT_FLOAT_EQ(font.measure_text("ab").x, 20.0f * c.scale);
    }
}

TEST_F(FontTest, WrapToWidthBreaksBetweenWordsWithoutATrailingBreak)
{
    struct WrapCase
    {
        float scale;
        float max_width;
        const char* text;
        Vector2<float> size;
    };
    const WrapCase CASES[] = {
        {1.0f, 110.0f, "aaa bbb ccc", {110, 14}}, // exactly as wide: untouched
        {1.0f, 80.0f, "aaa bbb\nccc", {70, 28}},  // 11 x 80 / 110 = 8 characters a line
        {1.0f, 40.0f, "aaa\nbbb\nccc", {30, 42}},
        {2.0f, 110.0f, "aaa\nbbb\nccc", {30, 42}}, // the scaled width is what must fit
    };
    for (const WrapCase& c : CASES)
    {
        SCOPED_TRACE(c.max_width);
        Font font("even", 12);
        font.set_scale(c.scale);
        font.set_text("aaa bbb ccc");
        font.wrap_to_width(c.max_width);
        EXPECT_EQ(font.get_text(), c.text);
        EXPECT_EQ(font.size, c.size);
    }
    Font empty("even", 12);
    empty.wrap_to_width(-5.0f);
    EXPECT_EQ(empty.get_text(), "");
}

TEST_F(FontTest, AReleasedSpriteFontIsFetchedAgainAtTheNextUse)
{
    Font font("even", 12);
    font.set_text("ab");
    SpriteFont* old = font.get_sprite_font();
    ASSERT_NE(old, nullptr);

    // Fonts are rebuilt: the old one leaves the manager and goes; a new one (taller) takes its key.
    resources.remove_resource(ResourceType_Font, old);
    old->auto_delete = false;
    old->release();
    delete old;
    auto* rebuilt = new SpriteFont(&texture, even_glyphs(), FONT_LINE_HEIGHT + 2.0f, 0.0f, ' ', 12);
    rebuilt->name = "even_12";
    resources.add_resource(ResourceType_Font, rebuilt);

    EXPECT_FLOAT_EQ(font.get_line_height(), FONT_LINE_HEIGHT + 2.0f);
    EXPECT_EQ(font.get_sprite_font(), rebuilt);
    EXPECT_EQ(draw(font, Vector2<float>(0, 0), "ab").size(), 2u);
}

TEST_F(FontTest, AFontGoneForGoodLeavesTheTextDrawingNothing)
{
    auto font = std::make_unique<Font>("even", 12);
    resources.clear_resources();
    EXPECT_EQ(font->get_sprite_font(), nullptr); // asked again, the manager no longer has it
    EXPECT_EQ(draw(*font, Vector2<float>(0, 0), "ab").size(), 0u);
    font.reset(); // forgets the font it no longer holds
}
