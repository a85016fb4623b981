/*
 * Checks sprite fonts from the small rules up to the shipped files: atlas sizing, glyph lookup,
 * measuring and drawing on hand-made glyphs, then loading from XML descriptions of image fonts and
 * FreeType faces. Drawing goes through a SpriteBatch onto a recording device, so glyph positions
 * are read back as quad corners. The loading tests write small files into a temporary folder or
 * use the shipped fonts, and judge failures by the null or false result together with the log. The
 * font size offset is shared by the whole process, so the loading fixture sets it back before and
 * after each test.
 */
#include "engine/graphics/SpriteFont.h"

#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/ovImage.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "support/ResourceFakes.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::PlatformFixture;

namespace
{
const std::string SHIPPED_FONTS = std::string(MKH_SOURCE_DIR) + "/GameResources/fonts";

// Metrics pack the left offset, top offset and advance into x, y and z, the layout that the image
// font test reads back.
Glyph make_glyph(uint32_t code_point, float left, float top, float advance, const Rectangle<float>& source)
{
    Glyph glyph;
    glyph.code_point = code_point;
    glyph.metrics = Vector3<float>(left, top, advance);
    glyph.source = source;
    return glyph;
}

// '?' is the default; 'B' has a negative left offset; the space and the ideographic space have no image.
std::vector<Glyph> sample_glyphs()
{
    // Listed out of code point order on purpose, because the font has to sort its own table.
    return {
        make_glyph(0x3000, 0, 0, 12, Rectangle<float>(40, 0, 0, 0)),
        make_glyph('B', -2, 10, 6, Rectangle<float>(20, 0, 8, 10)),
        make_glyph('A', 0, 10, 8, Rectangle<float>(10, 0, 7, 10)),
        make_glyph('?', 0, 8, 6, Rectangle<float>(0, 0, 5, 8)),
        make_glyph(' ', 0, 0, 4, Rectangle<float>(30, 0, 0, 0)),
    };
}

constexpr float SPRITE_FONT_LINE_HEIGHT = 14.0f;

// The top-left corner of every quad the batch drew, top to bottom and left to right (the batch orders quads of
// one depth its own way).
std::vector<Vector2<float>> quad_corners(const RecordingGfx& gfx)
{
    std::vector<Vector2<float>> corners;
    for (const RecordingGfx::Draw& draw : gfx.draws)
    {
        // Steps over whole quads only: the v + 3 bound leaves out an incomplete group of vertices
        // at the end.
        for (size_t v = 0; v + 3 < draw.vertices.size(); v += 4)
        {
            // The smallest x and y over the four vertices give the top-left corner even when a
            // flip has changed which vertex lies there.
            Vector2<float> corner = draw.vertices[v].position;
            for (size_t k = 1; k < 4; ++k)
            {
                corner.x = std::min(corner.x, draw.vertices[v + k].position.x);
                corner.y = std::min(corner.y, draw.vertices[v + k].position.y);
            }
            corners.push_back(corner);
        }
    }
    std::sort(corners.begin(), corners.end(),
              [](const Vector2<float>& a, const Vector2<float>& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    return corners;
}

// The caller has to keep the returned document while it uses elements from it, since tinyxml2
// elements belong to their document. The parse result is not checked here.
std::unique_ptr<tinyxml2::XMLDocument> parse(const std::string& text)
{
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    document->Parse(text.c_str());
    return document;
}

bool any_line_contains(const TestSupport::RecordingLogger& logger, const std::string& part)
{
    // With no lines logged this is false, so a check that some text is absent also passes on an
    // empty log.
    return std::any_of(logger.lines.begin(), logger.lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}
} // namespace

TEST(SpriteFontAtlasLayout, SizesFollowTheCellRules)
{
    struct LayoutCase
    {
        int count;
        int cell;
        FontAtlasLayout expected;
    };
    // For 17 cells of 20 pixels, 5 columns need 100 pixels, rounded up to 128. That width holds 6
    // cells, so 3 rows are enough, and their 60 pixels round up to 64.
    const LayoutCase CASES[] = {
        {225, 16, {16, 15, 256, 16, 15, 256}}, // a 12-size face over the default range
        {1, 16, {16, 1, 16, 1, 1, 16}},
        {17, 20, {20, 5, 128, 6, 3, 64}}, // a wider row holds more than cols cells
        {0, 16, {16, 0, 1, 0, 0, 1}},     // nothing to pack: no division by a zero fit
    };
    for (const LayoutCase& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << c.count << " glyphs, cell " << c.cell);
        const FontAtlasLayout layout = font_atlas_layout(c.count, c.cell);
        EXPECT_EQ(layout.cell, c.expected.cell);
        EXPECT_EQ(layout.cols, c.expected.cols);
        EXPECT_EQ(layout.width, c.expected.width);
        EXPECT_EQ(layout.fit, c.expected.fit);
        EXPECT_EQ(layout.rows, c.expected.rows);
        EXPECT_EQ(layout.height, c.expected.height);
    }
}

TEST(SpriteFontLookup, FallsBackToTheDefaultThenToTheLowestGlyph)
{
    struct LookupCase
    {
        std::vector<uint32_t> code_points;
        // Where char is signed, a byte such as '\xC3' is negative, and widening it to a code point
        // does not give 0xC3.
        char default_character;
        uint32_t query;
        // Wider than a code point, so that -1 can mean "no glyph" without clashing with a real
        // value.
        int64_t found;
    };
    const LookupCase CASES[] = {
        {{'B', 'A', '?'}, '?', 'A', 'A'}, // the table is sorted whatever the input order
        {{'A', 'B', '?'}, '?', 'Z', '?'},
        {{'B', 'A'}, '?', 'Z', 'A'},          // default missing too: the lowest code point
        {{0xC3, 'A'}, '\xC3', 'Z', 'A'},      // a default byte outside ASCII never matches U+00C3
        {{'A', 0xFFE9}, '?', 0xFFE9, 0xFFE9}, // unsigned comparison
        {{}, '?', 'A', -1},                   // an empty table has nothing to give
    };
    for (const LookupCase& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "query " << c.query);
        std::vector<Glyph> glyphs;
        for (uint32_t code_point : c.code_points)
            glyphs.push_back(make_glyph(code_point, 0, 0, 1, Rectangle<float>()));
        // Lookup needs no texture, so none is given.
        const SpriteFont font(nullptr, glyphs, SPRITE_FONT_LINE_HEIGHT, 0.0f, c.default_character, 12);
        const int index = font.find_glyph(c.query);
        // Handled before the indexing below, because -1 converted to size_t would read far outside
        // the table.
        if (c.found < 0)
        {
            EXPECT_EQ(index, -1);
            continue;
        }
        ASSERT_GE(index, 0);
        // The index refers to the font's sorted table, not to the order in which the glyphs were
        // passed in.
        EXPECT_EQ(font.get_glyphs()[static_cast<size_t>(index)].code_point, c.found);
    }
}

TEST(SpriteFontMeasure, WidthIsTheLongestLineAndEveryBreakAddsALine)
{
    const SpriteFont font(nullptr, sample_glyphs(), SPRITE_FONT_LINE_HEIGHT, 0.0f, '?', 12);
    struct MeasureCase
    {
        const char* text;
        float width;
        float lines;
    };
    // In "BA" the B counts 6 for its advance and 2 for its negative left offset, and A adds 8,
    // giving 16. "A A" is 8 + 4 + 8 = 20. The literals with U+3000 are split in two because a hex
    // escape takes in all hex digits that follow, and the A would become part of \x80.
    const MeasureCase CASES[] = {
        {"", 0, 0},
        {"A", 8, 1},
        {"BA", 16, 1},    // a negative left offset widens the measure
        {"A\r\nA", 8, 3}, // CR and LF each start a line
        {"AA\nA", 16, 2},
        {"A A", 20, 1},
        {"A\xE3\x80\x80"
         "A",
         28, 1},          // U+3000 advances like any glyph
        {"Z", 6, 1},      // missing: the default character
        {"A\xE9", 14, 1}, // not UTF-8: the stray byte becomes U+FFE9, the default character
    };
    for (const MeasureCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        const Vector2<float> size = font.measure(c.text);
        EXPECT_FLOAT_EQ(size.x, c.width);
        // Empty text measures zero lines, so its height is 0 and not one line height.
        EXPECT_FLOAT_EQ(size.y, c.lines * SPRITE_FONT_LINE_HEIGHT);
    }
}

class SpriteFontDrawTest : public testing::Test
{
protected:
    SpriteFontDrawTest() { gfx.set_full_viewport(); }

    std::vector<Vector2<float>> draw(const SpriteFont& font, const std::string& text, int flags = 1)
    {
        // Cleared first, so the returned corners belong to this call alone and the helper can be
        // used in a loop.
        gfx.draws.clear();
        batch.begin();
        // The pen starts at (100, 50), the point from which the expected corners in the tests are
        // counted.
        font.draw_string(text, Vector2<float>(100, 50), Color(255, 255, 255), 0.0f, Vector2<float>(),
                         Vector2<float>(1, 1), flags, 0.5f);
        batch.end();
        return quad_corners(gfx);
    }

    // Members are destroyed in reverse order, so the device goes last, after the batch and the
    // texture.
    RecordingGfx gfx;
    SpriteBatch batch;
    FakeTexture texture{64, 16};
};

TEST_F(SpriteFontDrawTest, GlyphsSitOnThePenLineAndLinesFollowTheFlags)
{
    const SpriteFont font(&texture, sample_glyphs(), SPRITE_FONT_LINE_HEIGHT, 0.0f, '?', 12);
    struct DrawCase
    {
        const char* text;
        int flags;
        std::vector<Vector2<float>> corners;
    };
    // A has a top offset of 10, so its corner lies at 50 - 10 = 40, and the next line is 14 lower,
    // at 54. In "BA" the B starts at 100 instead of 98, and A follows at 100 + 6 = 106, although
    // measuring counts 8 for that B.
    const DrawCase CASES[] = {
        {"A", 1, {{100, 40}}},                 // the image rises by its top offset
        {"A\r\nB", 1, {{100, 40}, {100, 54}}}, // three lines measured, two drawn
        {"A\nA", 4, {{100, 16}, {100, 30}}},   // flag 4 stacks lines upward (and mirrors)
        {"BA", 1, {{100, 40}, {106, 40}}},     // line start: a negative left counts as 0
        {"AB", 1, {{100, 40}, {108, 40}}},
        {"A A\xE3\x80\x80"
         "A",
         1,
         {{100, 40}, {112, 40}, {132, 40}}}, // blanks advance, draw nothing
    };
    for (const DrawCase& c : CASES)
    {
        SCOPED_TRACE(c.text);
        const std::vector<Vector2<float>> corners = draw(font, c.text, c.flags);
        // The count has to match before the loop, which reads both lists with the same index.
        ASSERT_EQ(corners.size(), c.corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
        {
            EXPECT_FLOAT_EQ(corners[i].x, c.corners[i].x) << "glyph " << i;
            EXPECT_FLOAT_EQ(corners[i].y, c.corners[i].y) << "glyph " << i;
        }
    }
}

TEST_F(SpriteFontDrawTest, NothingIsDrawnWithoutGlyphsOrOnceTheTextureIsGone)
{
    // An empty table has no default glyph to fall back on either, so characters are skipped and
    // add no width.
    const SpriteFont empty(&texture, {}, SPRITE_FONT_LINE_HEIGHT, 0.0f, '?', 12);
    EXPECT_TRUE(draw(empty, "AB\nC").empty());
    EXPECT_EQ(empty.measure("AB").x, 0.0f);

    // The font does not own its texture: the test creates it and deletes it while the font is
    // still alive.
    auto* owned = new FakeTexture(64, 16);
    const SpriteFont font(owned, sample_glyphs(), SPRITE_FONT_LINE_HEIGHT, 0.0f, '?', 12);
    // Shows that the font draws while its texture exists, so the empty result further down can
    // only come from the deletion.
    ASSERT_EQ(draw(font, "A").size(), 1u);
    delete owned; // the texture's owner frees it first, as the resource manager does at clean-up
    EXPECT_EQ(font.get_texture(), nullptr);
    EXPECT_TRUE(draw(font, "A").empty());
}

class SpriteFontLoadTest : public PlatformFixture
{
protected:
    SpriteFontLoadTest()
    {
        // Drops the last character of the temporary path, its closing slash, since the root folder
        // is given without one, as in the calls with the shipped resources.
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        gfx.set_full_viewport();
        // The offset is the process's: a test before this one (a language switch) may have left another.
        set_font_size_offset(DEFAULT_FONT_SIZE_OFFSET);
    }
    // Restored on the way out as well, because a test here raises the offset to 10 and later tests
    // in the process would inherit it.
    ~SpriteFontLoadTest() override { set_font_size_offset(DEFAULT_FONT_SIZE_OFFSET); }

    static constexpr float DEFAULT_FONT_SIZE_OFFSET = 2.0f;

    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = temp / name;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns a string.
        EXPECT_TRUE(write_text_file(path, text));
        return path;
    }

    // Declared before the manager and so destroyed after it: the device is still there while the
    // manager cleans up.
    ResourceGfx gfx;
    ResourceManager resources;
};

TEST_F(SpriteFontLoadTest, UnparsableDescriptionLogsAndGivesNothing)
{
    // The tag is never closed, so parsing fails before any font attribute matters.
    const std::string path = write("broken.xml", "<freetype file=\"a.ttf\"");
    EXPECT_EQ(load_sprite_font(path, "broken", 12), nullptr);
    EXPECT_TRUE(any_line_contains(logger, "0:Error parsing XML file " + path + ": XML_ERROR"));
}

TEST_F(SpriteFontLoadTest, ImageFontIsChosenBySizeElseTheFirstElement)
{
    // The content is not a real image. The test device accepts it and supplies a texture of fixed
    // size.
    write("glyphs.png", "png");
    // The three elements differ in font_size, which tells the test which of them was chosen. The
    // first has no size attribute, so it can only be reached as the fallback.
    const std::string path = write(
        "pixel.xml",
        "<spritefont texture=\"glyphs\" font_size=\"7\"><characters><rectangle char=\"A\"/></characters></spritefont>"
        "<spritefont size=\"12\" texture=\"glyphs\" font_size=\"12\"><characters><rectangle "
        "char=\"A\"/></characters></spritefont>"
        "<spritefont size=\"15\" texture=\"glyphs\" font_size=\"15\"><characters><rectangle "
        "char=\"A\"/></characters></spritefont>");
    struct SizeCase
    {
        int requested;
        int font_size;
    };
    // 12 and 15 match an element exactly. 14 matches none, and the first element is taken, not the
    // nearest size.
    const SizeCase CASES[] = {{12, 12}, {15, 15}, {14, 7}};
    for (const SizeCase& c : CASES)
    {
        SCOPED_TRACE(c.requested);
        // The loader hands ownership to its caller, so each font is freed at the end of its round.
        std::unique_ptr<SpriteFont> font(load_sprite_font(path, "pixel", c.requested));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->get_font_size(), c.font_size);
        EXPECT_EQ(font->name, "pixel");
    }
    EXPECT_TRUE(logger.has("0:Sprite Font (from image) specified without Font Size " + path));
}

TEST_F(SpriteFontLoadTest, ImageFontCharactersInheritRectanglesAndSkipUnusableChars)
{
    write("glyphs.png", "png"); // FileTexture: 32 x 32
    const std::string path = write(
        "pixel.xml",
        "<spritefont size=\"12\" texture=\"glyphs\" kerning-x=\"1\" kerning-y=\"2\" kerning-z=\"9\" default=\"?x\">"
        "<characters>"
        "<rectangle char=\"A\" x=\"0\" y=\"0\" width=\"8\" height=\"16\" left=\"1\" top=\"3\"/>"
        "<c char=\"\xC3\xA9\" x=\"8\"/>" // y, width and height carry over; any element name counts
        "<c x=\"16\" height=\"20\"/>"    // no char: no glyph, but its height counts
        "<c char=\"\" x=\"24\"/>"        // empty char: no glyph
        "<c char=\"\xFF\" x=\"24\"/>"    // not UTF-8: no glyph
        "</characters></spritefont>");
    std::unique_ptr<SpriteFont> font(load_sprite_font(path, "pixel", 12));
    ASSERT_NE(font, nullptr);
    // Five elements give two glyphs. They come out in code point order, A (0x41) before U+00E9.
    ASSERT_EQ(font->get_glyphs().size(), 2u);
    const Glyph& a = font->get_glyphs()[0];
    const Glyph& e = font->get_glyphs()[1];
    EXPECT_EQ(a.code_point, uint32_t('A'));
    // The font's kerning is added to the glyph's own offsets: 1 + 1 = 2 and 2 + 3 = 5. The advance
    // is kerning-z alone, 9.
    EXPECT_EQ(a.metrics, Vector3<float>(2, 5, 9));
    EXPECT_EQ(e.code_point, 0xE9u);
    EXPECT_EQ(e.source, Rectangle<float>(8, 0, 8, 16));
    // Left and top are followed by right and bottom, as fractions of the 32 x 32 texture: 8 / 32 =
    // 0.25, 0, 16 / 32 = 0.5 and 16 / 32 = 0.5.
    EXPECT_EQ(e.texture_coordinates, Rectangle<float>(0.25f, 0.0f, 0.5f, 0.5f));
    // The tallest rectangle is 20, from the element without a char, and kerning-y adds 2.
    EXPECT_FLOAT_EQ(font->get_line_height(), 22.0f);
    // Only the first character of "?x" is used.
    EXPECT_EQ(font->get_default_character(), '?');
}

TEST_F(SpriteFontLoadTest, ImageFontWithoutItsTextureMeasuresButDrawsNothing)
{
    const std::string path =
        write("pixel.xml", "<spritefont size=\"12\" texture=\"nothere\"><characters>"
                           "<rectangle char=\"A\" width=\"8\" height=\"8\"/></characters></spritefont>");
    std::unique_ptr<SpriteFont> font(load_sprite_font(path, "pixel", 12));
    EXPECT_TRUE(logger.has("0:Unable to load texture nothere for font"));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->get_texture(), nullptr);
    // Without a texture there is no size to divide by, so the coordinates stay zero.
    EXPECT_EQ(font->get_glyphs()[0].texture_coordinates, Rectangle<float>());
    SpriteBatch batch;
    batch.begin();
    // A null texture given straight to the batch would come out as a plain coloured quad, so
    // missing glyph images must not reach it as drawable quads.
    font->draw_string("A", Vector2<float>(10, 10), Color(255, 255, 255), 0.0f, Vector2<float>(), Vector2<float>(1, 1),
                      1, 0.5f);
    batch.end();
    EXPECT_TRUE(gfx.draws.empty());
}

TEST_F(SpriteFontLoadTest, FreeTypeRangesStopAtTheFirstIncompletePair)
{
    struct RangeCase
    {
        const char* attributes;
        size_t glyphs;
    };
    // Both ends of a range count: 65 to 70 is 6 glyphs and 97 to 99 adds 3, making 9. A third pair
    // is never reached when the second is absent, which leaves 6.
    const RangeCase CASES[] = {
        {"start_char=\"65\" end_char=\"70\" end_char_2=\"100\"", 6}, // no start_char_2
        {"start_char=\"65\" end_char=\"70\" start_char_2=\"97\" end_char_2=\"99\" start_char_3=\"48\"", 9},
        {"start_char=\"65\" end_char=\"70\" start_char_3=\"97\" end_char_3=\"99\"", 6}, // numbering has a gap
        {"start_char=\"125\" end_char=\"128\"", 2},                                     // 127 and 128 missing
    };
    for (const RangeCase& c : CASES)
    {
        SCOPED_TRACE(c.attributes);
        const auto document = parse(std::string("<freetype file=\"dejavusans.ttf\" ") + c.attributes + "/>");
        FontRaster raster;
        ASSERT_TRUE(rasterize_freetype_font(document->FirstChildElement("freetype"), 12, SHIPPED_FONTS, raster));
        EXPECT_EQ(raster.glyphs.size(), c.glyphs);
    }
    // Only the last case has gaps, 127 and 128, and the message gives how many are missing and the
    // first of them.
    EXPECT_TRUE(logger.has("2:Could not find 2 characters in dejavusans.ttf, the first 127"));
}

// A range as wide as Unicode costs what the face holds, and what it lacks is one log line, not one per code point.
TEST_F(SpriteFontLoadTest, ARangeOfAllUnicodeIsClampedToTheFaceAndItsGapsSummed)
{
    // The first range starts below zero and ends at the last Unicode code point, and the second
    // runs to the largest 32-bit signed value. Walking either number by number would be slow or
    // could overflow the counter.
    const auto document = parse("<freetype file=\"dejavusans.ttf\" start_char=\"-5\" end_char=\"1114111\" "
                                "start_char_2=\"65\" end_char_2=\"2147483647\"/>");
    FontRaster raster;
    // Cleared so that the lines counted below come from this call alone.
    logger.lines.clear();
    ASSERT_TRUE(rasterize_freetype_font(document->FirstChildElement("freetype"), 12, SHIPPED_FONTS, raster));
    EXPECT_GT(raster.glyphs.size(), 1000u);
    std::vector<std::string> missing;
    for (const std::string& line : logger.lines)
        if (line.find("Could not find") != std::string::npos)
            missing.push_back(line);
    // One line for the whole font, although both of its ranges have gaps.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].rfind("2:Could not find ", 0), 0u);
    // The first missing code point is 0 and not -5, which shows that the negative start was raised
    // to zero.
    EXPECT_NE(missing[0].find(" characters in dejavusans.ttf, the first 0"), std::string::npos);
}

TEST_F(SpriteFontLoadTest, UnreadableFaceOrOversizedAtlasGivesNoFont)
{
    write("notafont.ttf", "just text");
    struct FailureCase
    {
        const char* file;
        const char* folder;
        int size;
        // A limit matters only in the case that sets 256. The zeros belong to cases that fail for
        // another reason.
        int max_side;
        const char* log;
    };
    // The cases fail at different stages: reading the file, opening it as a face, fitting the
    // atlas and accepting the size. The expected log text tells them apart, since the result is
    // false each time.
    const FailureCase CASES[] = {
        {"missing.ttf", "", 12, 0, "Unable to read font file"},
        {"notafont.ttf", "", 12, 0, "Unable to make a font face from"},
        {"dejavusans.ttf", "shipped", 40, 256, "exceeds the maximum texture size 256"},
        {"dejavusans.ttf", "shipped", 0, 0, "Invalid font size 0"},
    };
    for (const FailureCase& c : CASES)
    {
        SCOPED_TRACE(c.log);
        const std::string folder = std::string(c.folder) == "shipped" ? SHIPPED_FONTS : temp.path();
        const auto document = parse(std::string("<freetype file=\"") + c.file + "\"/>");
        FontRaster raster;
        EXPECT_FALSE(
            rasterize_freetype_font(document->FirstChildElement("freetype"), c.size, folder, raster, c.max_side));
        EXPECT_TRUE(any_line_contains(logger, c.log));
    }
    const std::string path = write("lost.xml", "<freetype file=\"missing.ttf\"/>");
    // The rasteriser's failure passes up through the loader as a null font, not as an empty one.
    EXPECT_EQ(load_sprite_font(path, "lost", 12), nullptr);
}

// Every shipped face at every size the game could ask for: each glyph lands whole inside the atlas, no two glyph
// images overlap (rows as tall as the real glyphs), and nothing is dropped for lack of room.
TEST_F(SpriteFontLoadTest, ShippedFacesRasteriseAtEverySizeInsideTheirAtlas)
{
    for (const char* name : {"console", "visitor1", "visitor_russian", "jackeyfont"})
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile((SHIPPED_FONTS + "/" + name + ".xml").c_str()), tinyxml2::XML_SUCCESS) << name;
        const tinyxml2::XMLElement* element = document.FirstChildElement("freetype");
        ASSERT_NE(element, nullptr) << name;
        // Zero means "not known yet": the first size sets the count and the later sizes are held
        // to it.
        size_t glyph_count = 0;
        for (int size = 8; size <= 72; ++size)
        {
            SCOPED_TRACE(testing::Message() << name << " at " << size);
            FontRaster raster;
            ASSERT_TRUE(rasterize_freetype_font(element, size, SHIPPED_FONTS, raster));
            ASSERT_NE(raster.image, nullptr);
            if (glyph_count == 0)
                glyph_count = raster.glyphs.size();
            EXPECT_EQ(raster.glyphs.size(), glyph_count); // nothing dropped at any size
            const float width = static_cast<float>(raster.image->get_width());
            const float height = static_cast<float>(raster.image->get_height());
            std::vector<Rectangle<float>> images;
            float bottom = 0.0f;
            for (const Glyph& glyph : raster.glyphs)
            {
                const Rectangle<float>& s = glyph.source;
                // ASSERT stops at the first bad rectangle, which also keeps the pixel loop below
                // from reading outside the image.
                ASSERT_TRUE(s.x >= 0 && s.y >= 0 && s.x + s.width <= width && s.y + s.height <= height)
                    << "U+" << std::hex << glyph.code_point;
                ASSERT_LE(glyph.texture_coordinates.width, 1.0f); // right and bottom corners
                ASSERT_LE(glyph.texture_coordinates.height, 1.0f);
                // Blank glyphs such as the space have no area, so they can neither overlap nor
                // show ink and are left out of both checks.
                if (s.width > 0 && s.height > 0)
                    images.push_back(s);
                bottom = std::max(bottom, s.y + s.height);
            }
            // The image is halved exactly when every glyph fits in the top half.
            const FontAtlasLayout layout = font_atlas_layout(static_cast<int>(glyph_count), raster.cell);
            EXPECT_EQ(raster.image->get_width(), layout.width);
            // With a planned height of 256, for example, glyphs that end at row 120 give an image
            // 128 high, while glyphs that end at row 130 keep all 256.
            EXPECT_EQ(raster.image->get_height(), bottom <= layout.height / 2 ? layout.height / 2 : layout.height);
            // Each glyph's coverage was copied where its rectangle says.
            for (const Rectangle<float>& s : images)
            {
                bool inked = false;
                // Looks at the fourth byte of each four-byte pixel, the alpha, and both loops stop
                // at the first one that is not zero.
                for (int y = static_cast<int>(s.y); y < s.y + s.height && !inked; ++y)
                    for (int x = static_cast<int>(s.x); x < s.x + s.width && !inked; ++x)
                        inked =
                            raster.image
                                ->get_pixels()[(static_cast<size_t>(y) * raster.image->get_width() + x) * 4 + 3] != 0;
                ASSERT_TRUE(inked) << "blank glyph image at " << s.x << "," << s.y;
            }
            // Sorted by top edge so that the overlap search can stop early: once an image starts
            // below the bottom of image i, so do all that follow it.
            std::sort(images.begin(), images.end(),
                      [](const Rectangle<float>& a, const Rectangle<float>& b)
                      { return a.y < b.y || (a.y == b.y && a.x < b.x); });
            for (size_t i = 0; i < images.size(); ++i)
            {
                for (size_t j = i + 1; j < images.size() && images[j].y < images[i].y + images[i].height; ++j)
                {
                    // The loop condition has already established that the two images share a row,
                    // so they are separate only if one ends before the other begins horizontally.
                    const bool apart =
                        images[j].x >= images[i].x + images[i].width || images[i].x >= images[j].x + images[j].width;
                    ASSERT_TRUE(apart) << "overlapping glyph images at row " << images[i].y;
                }
            }
        }
        // Keeps the loop from passing on a nearly empty font, where there would be little to
        // overlap or drop.
        EXPECT_GT(glyph_count, 180u) << name;
    }
    EXPECT_FALSE(any_line_contains(logger, "Out of bounds"));
}

TEST_F(SpriteFontLoadTest, ShippedFontsLoadThroughTheResourceManagerOncePerSize)
{
    // Replaces the temporary folder set by the fixture, so names now resolve to the shipped fonts.
    resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
    resources.add_folder(ResourceType_Font, "fonts", false);
    register_sprite_font_loader();
    for (const char* name : {"console", "visitor1", "visitor_russian", "jackeyfont"})
    {
        SCOPED_TRACE(name);
        // The cast gives null both for a font that failed to load and for one of another type, so
        // the assertion below covers the two.
        auto* font = dynamic_cast<SpriteFont*>(resources.get_font(name, 12));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name, std::string(name) + "_12");
        // A second request for the same name and size has to return the same object, not a fresh
        // copy.
        EXPECT_EQ(resources.get_font(name, 12), font);
        ASSERT_NE(font->get_texture(), nullptr);
        // Named after the face and size: visitor1 and visitor_russian share a face, so names may repeat.
        const std::string texture_name = font->get_texture()->name;
        EXPECT_TRUE(texture_name.ends_with(".ttf_12")) << texture_name;
        // The atlas texture is made by the loader, not read from a file of its own, so it has to
        // be looked up in the manager's list to prove that it was added there.
        bool registered = false;
        for (int i = 0; i < resources.get_resource_count(ResourceType_Texture); ++i)
            registered = registered || resources.get_resource(ResourceType_Texture, i) == font->get_texture();
        EXPECT_TRUE(registered);
        EXPECT_EQ(font->get_font_size(), 12);
        EXPECT_GT(font->measure("Murkhollow").x, 0.0f);
    }
    // The size offset reaches fonts built after it was set, and only those.
    auto* before = dynamic_cast<SpriteFont*>(resources.get_font("visitor1", 20));
    ASSERT_NE(before, nullptr);
    // Read before the offset changes, both to show that the built font stays as it was and as the
    // base for the rebuilt one.
    const float line_height = before->get_line_height();
    set_font_size_offset(10.0f);
    EXPECT_EQ(resources.get_font("visitor1", 20), before);
    EXPECT_FLOAT_EQ(before->get_line_height(), line_height);
    // This face was loaded only at size 12 so far, so size 20 is built now, under the new offset.
    // A name already cached at 20 would return the old font.
    auto* rebuilt = dynamic_cast<SpriteFont*>(resources.get_font("visitor_russian", 20));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FLOAT_EQ(rebuilt->get_line_height(), line_height + 8.0f); // same face and size, offset 10 for 2
}
