// Sections: font-wide values; SpriteFont (lookup, text repair, measure, draw); atlas layout; FreeType
// rasterising; description readers and the resource manager's loader.
#include "engine/graphics/SpriteFont.h"
#include "engine/core/LogManager.h"
#include "engine/core/Matrix.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovFile.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/ovImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include <tinyxml2.h>
#include <utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace Orvane
{
namespace
{
// Attribute and element names of font descriptions.
constexpr const char* FREETYPE_ELEMENT = "freetype";
constexpr const char* FREETYPE_FILE = "file";
constexpr const char* FREETYPE_START_CHAR = "start_char";
constexpr const char* FREETYPE_END_CHAR = "end_char";
// The number starts at 2, because the first range uses the names without a number.
constexpr const char* FREETYPE_START_CHAR_N = "start_char_%i";
constexpr const char* FREETYPE_END_CHAR_N = "end_char_%i";
constexpr const char* FREETYPE_DEFAULT_CHAR = "default_char";
constexpr const char* SPRITEFONT_ELEMENT = "spritefont";
constexpr const char* SPRITEFONT_SIZE = "size";
constexpr const char* SPRITEFONT_TEXTURE = "texture";
constexpr const char* SPRITEFONT_DEFAULT = "default";
constexpr const char* SPRITEFONT_FONT_SIZE = "font_size";
// The x and y values are added to each character's left and top, while z alone becomes its
// advance.
constexpr const char* SPRITEFONT_KERNING_X = "kerning-x";
constexpr const char* SPRITEFONT_KERNING_Y = "kerning-y";
constexpr const char* SPRITEFONT_KERNING_Z = "kerning-z";
constexpr const char* SPRITEFONT_CHARACTERS = "characters";
// Only the first child is looked up by this name; its later siblings are read whatever they are
// called.
constexpr const char* CHARACTER_FIRST = "rectangle";
constexpr const char* CHARACTER_X = "x";
constexpr const char* CHARACTER_Y = "y";
constexpr const char* CHARACTER_WIDTH = "width";
constexpr const char* CHARACTER_HEIGHT = "height";
constexpr const char* CHARACTER_LEFT = "left";
constexpr const char* CHARACTER_TOP = "top";
constexpr const char* CHARACTER_CHAR = "char";

constexpr int DEFAULT_START_CHAR = 32;
// The end is inclusive, so the default range asks for 225 code points.
constexpr int DEFAULT_END_CHAR = 256;
constexpr int DEFAULT_IMAGE_FONT_SIZE = 12;
constexpr uint32_t MAX_CODE_POINT = 0x10FFFF;
// Beyond this the atlas of even a small face would not fit any texture.
constexpr int MAX_FONT_SIZE = 1024;
// Tested in the flags of draw_string, which also go to the sprite batch as flip, where 4 mirrors
// vertically. Mirrored text therefore stacks its lines upwards.
constexpr int FLIP_LINES_UP = 4;

// Added to the tallest glyph's height to give a font's line height. It is read while a font is
// loaded, so a change leaves existing fonts as they are.
float font_size_offset = 2.0f;

char first_byte_or_space(const char* text)
{
    // Only the first byte is taken, so a default character of several UTF-8 bytes is cut to its
    // lead byte. Missing or empty text gives a space.
    return (text != nullptr && text[0] != '\0') ? text[0] : ' ';
}

int next_power_of_two(int64_t value)
{
    // 300 gives 512 and 512 stays 512, while zero and negative values give 1. Growth stops at
    // 2^30, so the result fits an int.
    int64_t result = 1;
    while (result < value && result < (int64_t(1) << 30))
        result <<= 1;
    return static_cast<int>(result);
}

// Text that is not valid UTF-8 is taken as one signed byte per character, so stray high bytes become
// U+FF80..U+FFFF, which the font normally lacks and draws as its default character.
bool repair_text(const std::string& text, std::string& out)
{
    if (utf8::is_valid(text.begin(), text.end()))
    {
        out = text;
        return true;
    }
    out.clear();
    for (char byte : text)
    {
        // The casts widen with the sign and then drop it: byte 0xE9 is -23 as a signed char and
        // becomes 0xFFE9. Bytes below 0x80 keep their value.
        const uint16_t unit = static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(byte)));
        utf8::unchecked::append(static_cast<uint32_t>(unit), std::back_inserter(out));
    }
    return utf8::is_valid(out.begin(), out.end());
}

void set_texture_coordinates(Glyph& glyph, float texture_width, float texture_height)
{
    // Avoids dividing by zero for a texture whose size is not known.
    if (texture_width <= 0.0f || texture_height <= 0.0f)
    {
        glyph.texture_coordinates = Rectangle<float>();
        return;
    }
    const Rectangle<float>& source = glyph.source;
    // Stores the edges as left, top, right, bottom. A source at (64, 32) of 16 x 8 on a 256 x 128
    // texture gives 0.25, 0.25, 0.3125, 0.3125.
    glyph.texture_coordinates =
        Rectangle<float>(source.x / texture_width, source.y / texture_height, (source.x + source.width) / texture_width,
                         (source.y + source.height) / texture_height);
}
} // namespace

void set_font_size_offset(float offset)
{
    font_size_offset = offset;
}

float get_font_size_offset()
{
    return font_size_offset;
}

SpriteFont::SpriteFont(Texture* font_texture, const std::vector<Glyph>& glyph_list, float font_line_height,
                       float spacing, char default_char, int size)
    : Resource(ResourceType_Font), glyphs(glyph_list), texture(font_texture), line_height(font_line_height),
      character_spacing(spacing), default_character(default_char), font_size(size)
{
    // find_glyph searches by halving and needs this order. The stable sort keeps duplicates as
    // they were listed, so the first one given for a code point is the one found.
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Glyph& a, const Glyph& b) { return a.code_point < b.code_point; });
    // Listening lets the texture tell the font through unlink that it is going away.
    if (texture)
        texture->add_listener(this);
}

SpriteFont::~SpriteFont()
{
    if (texture)
    {
        // Unlinking comes first because the release may be the last one, after which the texture
        // must not be touched. The font gives up one reference here, so whoever builds it must
        // leave it one.
        texture->unlink(this);
        texture->release();
        texture = nullptr;
    }
    glyphs.clear();
}

void SpriteFont::unlink(Reference* other)
{
    // Forgetting the pointer makes draw_string return early and keeps the destructor from
    // releasing a texture that is gone.
    if (other == texture)
        texture = nullptr;
    Reference::unlink(other);
}

int SpriteFont::find_glyph(uint32_t code_point) const
{
    // The only case that gives -1. In a font with glyphs every code point finds one: its own, the
    // default character's, or the first in the list.
    if (glyphs.empty())
        return -1;
    auto search = [this](uint32_t wanted) -> int
    {
        auto found = std::lower_bound(glyphs.begin(), glyphs.end(), wanted,
                                      [](const Glyph& glyph, uint32_t value) { return glyph.code_point < value; });
        if (found == glyphs.end() || found->code_point != wanted)
            return -1;
        return static_cast<int>(found - glyphs.begin());
    };
    const int index = search(code_point);
    if (index >= 0)
        return index;
    // Sign-extended on purpose: a default character outside ASCII never matches a glyph.
    const uint32_t fallback = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(default_character)));
    // When the wanted character is the default itself, a second search would fail just like the
    // first.
    if (code_point != fallback)
    {
        const int default_index = search(fallback);
        if (default_index >= 0)
            return default_index;
    }
    // The glyph with the lowest code point, as the list is sorted.
    return 0;
}

Vector2<float> SpriteFont::measure(const std::string& text) const
{
    if (text.empty())
        return Vector2<float>(0.0f, 0.0f);
    std::string repaired;
    if (!repair_text(text, repaired))
    {
        log_message(LogLevel_Error, "Invalid string SpriteFont::measure(). Unable to convert");
        return Vector2<float>(0.0f, 0.0f);
    }
    // Starts at 1, so text without a break is one line high and a trailing newline adds an empty
    // line. The size is for scale 1, and callers that draw scaled have to multiply it.
    int lines = 1;
    float pen = 0.0f;
    float width = 0.0f;
    for (auto position = repaired.begin(); position != repaired.end();)
    {
        const uint32_t code_point = utf8::unchecked::next(position);
        if (code_point == 0)
            continue;
        if (code_point == '\n' || code_point == '\r')
        {
            pen = 0.0f;
            ++lines;
            continue;
        }
        const int index = find_glyph(code_point);
        if (index < 0)
            continue;
        const Vector3<float>& metrics = glyphs[static_cast<size_t>(index)].metrics;
        // The step is the advance less the left offset: two glyphs with advance 10 and left 1
        // measure 18.
        pen += metrics.z - metrics.x;
        // Keeps the widest point reached on any line, so a short last line or a backward step does
        // not shrink the result.
        width = std::max(width, pen);
    }
    return Vector2<float>(width, static_cast<float>(lines) * line_height);
}

void SpriteFont::draw_string(const std::string& text, const Vector2<float>& position, const Color& color,
                             float rotation, const Vector2<float>& origin, const Vector2<float>& scale, int flags,
                             float depth) const
{
    if (texture == nullptr || glyphs.empty() || SpriteBatch::instance == nullptr)
        return;
    // Places the pen offsets, which are already scaled; hence the origin is scaled here as well.
    // The offset is shifted by the origin, and turned if there is a rotation, before the text
    // position is added.
    Matrix transform = Matrix::create_translation(-(origin.x * scale.x), -(origin.y * scale.y), 0.0f);
    if (rotation != 0.0f)
        transform = Matrix::product(transform, Matrix::create_rotation_z(rotation));
    std::string repaired;
    repair_text(text, repaired);

    float pen_x = 0.0f;
    float pen_y = 0.0f;
    bool line_start = true;
    for (auto position_in_text = repaired.begin(); position_in_text != repaired.end();)
    {
        const uint32_t code_point = utf8::unchecked::next(position_in_text);
        if (code_point == 0 || code_point == '\r')
            continue;
        if (code_point == '\n')
        {
            line_start = true;
            pen_x = 0.0f;
            if ((flags & FLIP_LINES_UP) != 0)
                pen_y -= line_height * scale.y;
            else
                pen_y += line_height * scale.y;
            continue;
        }
        const int index = find_glyph(code_point);
        if (index < 0)
            continue;
        const Glyph& glyph = glyphs[static_cast<size_t>(index)];
        // The picture is put at the pen itself; the left offset only shortens the step to the next
        // glyph. At a line start a negative one counts as 0: with left -2 and advance 10 the pen
        // moves 10 there, but 12 further along the line.
        float left = glyph.metrics.x;
        if (line_start)
            left = std::max(left, 0.0f);
        else
            pen_x += character_spacing * scale.x;
        // metrics.y is how far the glyph's top lies above the baseline, so the position names the
        // baseline of the first line. A top of 12 at scale 2 starts the picture 24 above it.
        const Vector2<float> offset(pen_x, pen_y - glyph.metrics.y * scale.y);
        const Vector2<float> at = position + Vector2<float>::transform(offset, transform);
        // Spaces, ordinary and ideographic, have nothing to show and are not queued, yet they
        // still move the pen below.
        if (code_point != 0x20 && code_point != 0x3000)
        {
            // The transform has only moved the glyph's corner. Each picture must also be turned by
            // the same angle, about that corner, for the line to look rotated as a whole.
            SpriteBatch::instance->draw_at(texture, at, glyph.source, glyph.texture_coordinates, color, rotation,
                                           Vector2<float>(0.0f, 0.0f), scale, flags, depth);
        }
        line_start = false;
        pen_x += (glyph.metrics.z - left) * scale.x;
    }
}

float SpriteFont::scale_for_size(int size) const
{
    // A font without a usable size is drawn as it is. Otherwise a font of size 12 asked for 24
    // gives 2.
    if (font_size <= 0)
        return 1.0f;
    return static_cast<float>(size) / static_cast<float>(font_size);
}

FontAtlasLayout font_atlas_layout(int glyph_count, int cell)
{
    FontAtlasLayout layout;
    layout.cell = cell;
    // Leaves early because the steps below divide by the cell size and by the glyphs in a row.
    if (glyph_count <= 0 || cell <= 0)
    {
        layout.width = 1;
        layout.height = 1;
        return layout;
    }
    // Starts from a square grid. For 225 glyphs in cells of 20 that is 15 columns, or 300 pixels,
    // which widens to 512.
    layout.cols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(glyph_count))));
    const int64_t row_pixels = int64_t(layout.cols) * cell;
    layout.width = next_power_of_two(std::max<int64_t>(1, row_pixels));
    // Rounding the width up leaves room for more cells in each row. In the same example the spare
    // 212 pixels hold 10 more, so 25 fit, 9 rows are enough and their 180 pixels round up to a
    // height of 256.
    layout.fit =
        layout.cols + static_cast<int>(static_cast<float>(layout.width - row_pixels) / static_cast<float>(cell));
    layout.rows = static_cast<int>(std::ceil(static_cast<float>(glyph_count) / static_cast<float>(layout.fit)));
    layout.height = next_power_of_two(std::max<int64_t>(1, int64_t(layout.rows) * cell));
    return layout;
}

namespace
{
// A rendered glyph waiting for its place in the atlas.
struct RenderedGlyph
{
    uint32_t code_point = 0;
    FT_Glyph glyph = nullptr; // an FT_BitmapGlyph once rendered
    // In whole and fractional pixels, already converted from FreeType's units.
    float advance = 0.0f;
};

// Copies the coverage bitmap with its top-left at (x, y) as white with alpha = coverage, clipped to the image.
void copy_bitmap(ovImage& image, const FT_Bitmap& bitmap, int x, int y)
{
    uint8_t* pixels = image.get_pixels();
    const int image_width = image.get_width();
    const int image_height = image.get_height();
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    if (bitmap.buffer == nullptr)
        return;
    // A negative pitch means the rows are stored bottom first: the top row is then the last one in memory.
    const unsigned char* top_row = bitmap.buffer;
    // With 3 rows and a pitch of -8 the top row starts 16 bytes in, and each following row lies 8
    // bytes earlier.
    if (bitmap.pitch < 0 && rows > 0)
        top_row += static_cast<ptrdiff_t>(rows - 1) * -bitmap.pitch;
    for (int row = 0; row < rows; ++row)
    {
        const int target_y = y + row;
        if (target_y < 0 || target_y >= image_height)
            continue;
        const unsigned char* source_row = top_row + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int column = 0; column < width; ++column)
        {
            const int target_x = x + column;
            if (target_x < 0 || target_x >= image_width)
                continue;
            uint8_t coverage = 0;
            // Monochrome bitmaps pack eight pixels in a byte, leftmost in the highest bit: column
            // 10 is byte 1, mask 0x20. Anything else is read as one byte of coverage per pixel.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                coverage = (source_row[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
            else
                coverage = source_row[column];
            uint8_t* pixel = pixels + (static_cast<size_t>(target_y) * image_width + target_x) * 4;
            pixel[0] = 255;
            pixel[1] = 255;
            pixel[2] = 255;
            pixel[3] = coverage;
        }
    }
}

// Reads the whole file through the platform layer; false when it cannot be opened or read.
bool read_font_file(const std::string& path, std::vector<FT_Byte>& out)
{
    if (OperativeSystem::instance == nullptr)
        return false;
    // The file object comes from a pool and has to go back on every path, including when opening
    // fails.
    ovFile* file = OperativeSystem::instance->get_file();
    if (!file->open(path, FileMode_Read | FileMode_Binary))
    {
        file->return_to_pool();
        return false;
    }
    const int size = file->size();
    bool ok = size > 0;
    if (ok)
    {
        // One zero byte follows the data, so the caller must pass one less than the vector's size
        // as the length.
        out.assign(static_cast<size_t>(size) + 1, 0);
        int read = 0;
        // A short read counts as a failure, so a truncated font never reaches FreeType.
        ok = file->read(out.data(), 1, size, &read) && read == size;
    }
    file->close();
    file->return_to_pool();
    return ok;
}

// Every code point the face's character map holds, ascending, with its glyph index.
std::vector<std::pair<uint32_t, FT_UInt>> face_characters(FT_Face face)
{
    std::vector<std::pair<uint32_t, FT_UInt>> characters;
    FT_UInt index = 0;
    // FreeType reports the end of the map with glyph index 0, not with a special code.
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
    {
        // Codes come in ascending order, so nothing after this one can be valid either.
        if (code > MAX_CODE_POINT)
            break;
        characters.emplace_back(static_cast<uint32_t>(code), index);
    }
    return characters;
}

// The code points of the element's ranges ("start_char"/"end_char", then "start_char_2"/"end_char_2", ...)
// that the face has, with their glyph indices, in range order. Each range is looked up in the face's own list
// of characters, so a range as wide as Unicode costs what the face holds rather than a million queries; the
// code points the face lacks are summed in one log line. Collecting stops past `limit` characters (ranges
// repeated over and over), more than any atlas holds.
std::vector<std::pair<FT_UInt, uint32_t>> collect_characters(const tinyxml2::XMLElement* element, FT_Face face,
                                                             const std::string& file, size_t limit)
{
    const std::vector<std::pair<uint32_t, FT_UInt>> available = face_characters(face);
    std::vector<std::pair<FT_UInt, uint32_t>> pairs;
    int64_t missing = 0;
    int64_t first_missing = -1;
    // A missing attribute leaves its variable alone, so each end of the first range has its own
    // default.
    int start = DEFAULT_START_CHAR;
    int end = DEFAULT_END_CHAR;
    element->QueryIntAttribute(FREETYPE_START_CHAR, &start);
    element->QueryIntAttribute(FREETYPE_END_CHAR, &end);
    // The first pass handles the range without a number, and the counter names the one to read
    // next. The list may go one past the limit, which is what makes the atlas too large and the
    // load fail instead of quietly losing characters.
    for (int range = 2; pairs.size() <= limit; ++range)
    {
        const int64_t first = std::max(start, 0);
        const int64_t last = std::min<int64_t>(end, MAX_CODE_POINT);
        // A range whose end lies before its start adds nothing, but the ranges after it are still
        // read.
        if (first <= last)
        {
            auto it = std::lower_bound(available.begin(), available.end(), static_cast<uint32_t>(first),
                                       [](const auto& entry, uint32_t code) { return entry.first < code; });
            int64_t expected = first; // the next code point of the range not yet accounted for
            for (; it != available.end() && it->first <= last && pairs.size() <= limit; ++it)
            {
                if (it->first != expected && first_missing < 0)
                    first_missing = expected;
                // Counts the gap before each character found. For the range 65 to 70 in a face
                // with 66, 67 and 69, this adds 1 for 65 and 1 for 68, and the line after the loop
                // adds 1 for 70.
                missing += it->first - expected;
                pairs.emplace_back(it->second, it->first);
                expected = int64_t(it->first) + 1;
            }
            if (expected <= last && first_missing < 0)
                first_missing = expected;
            missing += last + 1 - expected;
        }
        // Both ends must be present for the loop to go on, so the numbering may have no gaps:
        // without a second range, a third is never read.
        if (element->QueryIntAttribute(format_string(FREETYPE_END_CHAR_N, range).c_str(), &end) !=
                tinyxml2::XML_SUCCESS ||
            element->QueryIntAttribute(format_string(FREETYPE_START_CHAR_N, range).c_str(), &start) !=
                tinyxml2::XML_SUCCESS)
            break;
    }
    if (missing == 1)
        log_message(LogLevel_Info, format_string("Could not find character %i", static_cast<int>(first_missing)));
    else if (missing > 1)
        log_message(LogLevel_Info,
                    format_string("Could not find %lld characters in %s, the first %i", static_cast<long long>(missing),
                                  file.c_str(), static_cast<int>(first_missing)));
    return pairs;
}

// Renders every collected glyph; the largest bitmap side goes to `largest_side`.
std::vector<RenderedGlyph> render_glyphs(FT_Face face, const std::vector<std::pair<FT_UInt, uint32_t>>& pairs,
                                         int& largest_side)
{
    std::vector<RenderedGlyph> rendered;
    rendered.reserve(pairs.size());
    largest_side = 0;
    for (const auto& [index, code_point] : pairs)
    {
        // A glyph that fails is logged and left out, so the result can be shorter than the list of
        // pairs.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        {
            log_message(LogLevel_Error, "FT_Load_Glyph failed");
            continue;
        }
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        {
            log_message(LogLevel_Error, "FT_Get_Glyph failed");
            continue;
        }
        // The final 1 makes FreeType free the outline glyph once the bitmap has replaced it. On
        // failure the outline is still there and has to be freed below.
        if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0 ||
            glyph->format != FT_GLYPH_FORMAT_BITMAP)
        {
            log_message(LogLevel_Error, "FT_Glyph_To_Bitmap failed");
            FT_Done_Glyph(glyph);
            continue;
        }
        const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph)->bitmap;
        largest_side = std::max({largest_side, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)});
        // FreeType counts advances in 64ths of a pixel, so 640 becomes 10. The face's glyph slot
        // is overwritten by the next load, so the value is read now. The caller has to free each
        // glyph returned.
        rendered.push_back({code_point, glyph, static_cast<float>(face->glyph->advance.x) / 64.0f});
    }
    return rendered;
}

// Places the glyphs in order on an atlas of width x height. A glyph goes on a new row when it would cross the
// right edge, and placing stops (with a log line) when a row would cross the bottom, so every placed image lies
// inside the atlas. The glyphs go to out.glyphs, one per rendered glyph placed and in the same order.
void place_glyphs(const std::vector<RenderedGlyph>& rendered, int cell, int atlas_width, int atlas_height,
                  const std::string& file, int size, FontRaster& out)
{
    const int padding = font_atlas_padding;
    int pen_x = padding;
    int pen_y = padding;
    for (const RenderedGlyph& item : rendered)
    {
        auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(item.glyph);
        const FT_Bitmap& bitmap = bitmap_glyph->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        const bool has_image = width > 0 && rows > 0;
        if (has_image)
        {
            // With an atlas 128 wide and the pen at 120, a glyph 10 wide would end at 130 and
            // starts a new row instead.
            if (pen_x + width > atlas_width)
            {
                pen_x = padding;
                // Rows are a full cell apart. The cell includes the padding and the largest
                // rendered side, so a tall glyph cannot reach into the row below.
                pen_y += cell;
            }
            if (pen_y + rows > atlas_height)
            {
                log_message(LogLevel_Error,
                            format_string("Out of bounds generating %s with %i size", file.c_str(), size));
                return;
            }
        }
        Glyph glyph;
        glyph.code_point = item.code_point;
        glyph.metrics =
            Vector3<float>(static_cast<float>(bitmap_glyph->left), static_cast<float>(bitmap_glyph->top), item.advance);
        // A blank glyph may sit where the pen ran past the right edge; keep it on the atlas all the same.
        const int glyph_x = has_image ? pen_x : std::min(pen_x, atlas_width);
        glyph.source = Rectangle<float>(static_cast<float>(glyph_x), static_cast<float>(pen_y),
                                        static_cast<float>(width), static_cast<float>(rows));
        out.glyphs.push_back(glyph);
        // The tallest picture decides the line height when the font is built.
        out.largest_height = std::max(out.largest_height, static_cast<float>(rows));
        if (has_image)
            pen_x += width + padding;
    }
}
} // namespace

bool rasterize_freetype_font(const tinyxml2::XMLElement* element, int size, const std::string& folder, FontRaster& out,
                             int max_atlas_side)
{
    // Clears whatever the caller passed in, so a failure cannot leave glyphs or an image from an
    // earlier run.
    out = FontRaster();
    if (element == nullptr)
        return false;
    const char* file_attribute = element->Attribute(FREETYPE_FILE);
    out.file = file_attribute ? file_attribute : "";
    out.size = size;
    out.default_character = first_byte_or_space(element->Attribute(FREETYPE_DEFAULT_CHAR));
    if (size <= 0 || size > MAX_FONT_SIZE)
    {
        log_message(LogLevel_Error, format_string("Invalid font size %i for %s", size, out.file.c_str()));
        return false;
    }
    // load_freetype_font passes 0 when there is no graphics device, and the built-in limit applies
    // then.
    if (max_atlas_side <= 0)
        max_atlas_side = MAX_FONT_ATLAS_SIDE;

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
    {
        log_message(LogLevel_Error, "FT_Init_FreeType failed");
        return false;
    }
    const std::string path = format_string("%s/%s", folder.c_str(), out.file.c_str());
    // FreeType reads from this buffer for as long as the face exists and makes no copy, so it must
    // outlive the face.
    std::vector<FT_Byte> data;
    FT_Face face = nullptr;
    if (!read_font_file(path, data))
    {
        log_message(LogLevel_Error, format_string("Unable to read font file %s", path.c_str()));
        FT_Done_FreeType(library);
        return false;
    }
    if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size() - 1), 0, &face) != 0)
    {
        log_message(LogLevel_Error, format_string("Unable to make a font face from %s", path.c_str()));
        FT_Done_FreeType(library);
        return false;
    }
    // Sizes are given in 64ths of a point at 96 dpi, where a point is 96/72 of a pixel: size 12
    // gives an em of 16 pixels.
    FT_Set_Char_Size(face, size * 64, size * 64, 96, 96);

    // The number of the smallest possible cells that fit along the largest atlas. With a side of
    // 2048 and cells of 20 it is 102, so the limit is 10404 characters; one more needs 103
    // columns, or 2060 pixels, which is too wide.
    const int64_t smallest_cells_a_side = max_atlas_side / (font_atlas_padding + size);
    const std::vector<std::pair<FT_UInt, uint32_t>> pairs =
        collect_characters(element, face, out.file, static_cast<size_t>(smallest_cells_a_side * smallest_cells_a_side));
    int largest_side = 0;
    // Cells are at least the requested size: when even those would not fit on the largest atlas, the glyphs are
    // not rendered at all (a description asking for many ranges would otherwise render millions first).
    const FontAtlasLayout smallest = font_atlas_layout(static_cast<int>(pairs.size()), font_atlas_padding + size);
    std::vector<RenderedGlyph> rendered;
    if (smallest.width <= max_atlas_side && smallest.height <= max_atlas_side)
        rendered = render_glyphs(face, pairs, largest_side);
    // Cells hold the biggest glyph the face really renders: at 96 dpi a glyph can be a third taller than the
    // requested size, and a cell of only padding + size would let rows overlap and run off the atlas.
    out.cell = font_atlas_padding + std::max(size, largest_side);
    // Counts the collected characters and not the rendered ones, so glyphs that failed to render
    // only leave spare room.
    const FontAtlasLayout layout = font_atlas_layout(static_cast<int>(pairs.size()), out.cell);
    const bool fits = layout.width <= max_atlas_side && layout.height <= max_atlas_side;
    if (!fits)
    {
        log_message(LogLevel_Error,
                    format_string("Font atlas of %ix%i for %s at size %i exceeds the maximum texture size %i",
                                  layout.width, layout.height, out.file.c_str(), size, max_atlas_side));
    }
    else
    {
        place_glyphs(rendered, out.cell, layout.width, layout.height, out.file, size, out);
        // A mostly empty atlas keeps only its top half when every glyph lies there. Placing comes first so that
        // only the final image is ever allocated and cleared.
        int bottom = 0;
        for (const Glyph& glyph : out.glyphs)
            bottom = std::max(bottom, static_cast<int>(glyph.source.y + glyph.source.height));
        int height = layout.height;
        // Halving keeps the height a power of two: 256 becomes 128 when the lowest glyph ends at
        // 120.
        if (height / 2 > 0 && bottom <= height / 2)
            height /= 2;
        out.image = std::make_unique<ovImage>();
        out.image->create(layout.width, height, true);
        // Transparent black is all zero bytes, cleared at once rather than pixel by pixel.
        if (out.image->get_pixels())
            std::memset(out.image->get_pixels(), 0, static_cast<size_t>(layout.width) * height * 4);
        else
            log_message(LogLevel_Error, format_string("Out of memory for the %ix%i atlas of %s at size %i",
                                                      layout.width, height, out.file.c_str(), size));
        for (size_t i = 0; i < out.glyphs.size(); ++i)
        {
            Glyph& glyph = out.glyphs[i];
            // The two lists share an index because placing adds exactly one entry per rendered
            // glyph and stops at the first that does not fit.
            const FT_Bitmap& bitmap = reinterpret_cast<FT_BitmapGlyph>(rendered[i].glyph)->bitmap;
            copy_bitmap(*out.image, bitmap, static_cast<int>(glyph.source.x), static_cast<int>(glyph.source.y));
            // Has to wait until the final height is known, since halving the image doubles every
            // vertical coordinate.
            set_texture_coordinates(glyph, static_cast<float>(layout.width), static_cast<float>(height));
        }
    }
    // Reached whether or not the atlas fitted. The glyphs go first, then the face and the library,
    // as each depends on the one freed after it.
    for (RenderedGlyph& item : rendered)
        FT_Done_Glyph(item.glyph);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // The image is only made when the atlas fits, so that test must come first to keep a null
    // image from being read.
    if (!fits || out.image->get_pixels() == nullptr)
    {
        out.glyphs.clear();
        return false;
    }
    return true;
}

SpriteFont* load_freetype_font(const tinyxml2::XMLElement* element, int size, const std::string& folder,
                               Texture2D* texture)
{
    // The device's limit is passed on so that an atlas the device cannot hold is refused before
    // its image is made.
    const int max_side = Gfx::instance ? Gfx::instance->get_max_texture_size() : 0;
    FontRaster raster;
    if (!rasterize_freetype_font(element, size, folder, raster, max_side))
        return nullptr;
    // A texture passed in is resized and filled again in place. Without one, a new texture is made
    // and handed to the resource manager.
    if (texture == nullptr)
    {
        if (Gfx::instance == nullptr)
        {
            log_message(LogLevel_Error,
                        format_string("No graphics device to make the texture of %s", raster.file.c_str()));
            return nullptr;
        }
        texture = Gfx::instance->create_texture();
        if (texture == nullptr)
            return nullptr;
        texture->create(raster.image->get_width(), raster.image->get_height(), true);
        // The size is part of the name because one font file gives a separate atlas for each size,
        // such as body.ttf_24.
        texture->name = format_string("%s_%i", raster.file.c_str(), size);
        texture->update_from_image(raster.image.get());
        if (ResourceManager::instance)
            ResourceManager::instance->add_resource(ResourceType_Texture, texture);
    }
    else
    {
        texture->create(raster.image->get_width(), raster.image->get_height(), true);
        texture->update_from_image(raster.image.get());
    }
    raster.image.reset();
    return new SpriteFont(texture, raster.glyphs, raster.largest_height + font_size_offset, 0.0f,
                          raster.default_character, size);
}

SpriteFont* load_image_font(const tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return nullptr;
    const char* texture_attribute = element->Attribute(SPRITEFONT_TEXTURE);
    const std::string texture_name = texture_attribute ? texture_attribute : "";
    Texture* texture = ResourceManager::instance ? ResourceManager::instance->get_texture(texture_name) : nullptr;
    if (texture == nullptr)
        log_message(LogLevel_Error, format_string("Unable to load texture %s for font", texture_name.c_str()));
    // A missing texture still gives a font that measures, with empty texture coordinates, and draws nothing.
    float texture_width = 0.0f;
    float texture_height = 0.0f;
    // Only a Texture2D gives a size here. For anything else the size stays 0, and
    // set_texture_coordinates then leaves the coordinates empty.
    if (auto* texture_2d = dynamic_cast<Texture2D*>(texture))
    {
        texture_width = static_cast<float>(texture_2d->get_width());
        texture_height = static_cast<float>(texture_2d->get_height());
    }

    const char default_character = first_byte_or_space(element->Attribute(SPRITEFONT_DEFAULT));
    int font_size = DEFAULT_IMAGE_FONT_SIZE;
    // A missing attribute leaves the default in place. This value is what scale_for_size divides
    // by.
    element->QueryIntAttribute(SPRITEFONT_FONT_SIZE, &font_size);
    float kerning_x = 0.0f;
    float kerning_y = 0.0f;
    float kerning_z = 0.0f;
    element->QueryFloatAttribute(SPRITEFONT_KERNING_X, &kerning_x);
    element->QueryFloatAttribute(SPRITEFONT_KERNING_Y, &kerning_y);
    element->QueryFloatAttribute(SPRITEFONT_KERNING_Z, &kerning_z);

    // Without a list of characters there is no font at all, whereas an empty list gives one
    // without glyphs.
    const tinyxml2::XMLElement* characters = element->FirstChildElement(SPRITEFONT_CHARACTERS);
    if (characters == nullptr)
        return nullptr;
    std::vector<Glyph> glyphs;
    // Lives outside the loop, so an attribute a character leaves out keeps the value of the one
    // before. Left and top, in contrast, start from 0 each time.
    Rectangle<float> rectangle;
    float largest_height = 0.0f;
    for (const tinyxml2::XMLElement* character = characters->FirstChildElement(CHARACTER_FIRST); character;
         character = character->NextSiblingElement())
    {
        character->QueryFloatAttribute(CHARACTER_X, &rectangle.x);
        character->QueryFloatAttribute(CHARACTER_Y, &rectangle.y);
        character->QueryFloatAttribute(CHARACTER_WIDTH, &rectangle.width);
        character->QueryFloatAttribute(CHARACTER_HEIGHT, &rectangle.height);
        // Taken before the character itself is checked, so an entry that is skipped below still
        // counts towards the line height.
        largest_height = std::max(largest_height, rectangle.height);
        float left = 0.0f;
        float top = 0.0f;
        character->QueryFloatAttribute(CHARACTER_LEFT, &left);
        character->QueryFloatAttribute(CHARACTER_TOP, &top);
        const char* text = character->Attribute(CHARACTER_CHAR);
        if (text == nullptr)
            continue;
        const std::string char_text = text;
        if (char_text.empty() || !utf8::is_valid(char_text.begin(), char_text.end()))
        {
            log_message(LogLevel_Warning, format_string("Sprite Font character '%s' is not valid UTF-8", text));
            continue;
        }
        Glyph glyph;
        auto position = char_text.begin();
        // Only the first code point of the attribute is used, and any that follow are ignored.
        glyph.code_point = utf8::unchecked::next(position);
        // The advance is the same for each glyph, so the steps differ only through left: with an
        // advance of 1 and a left of -10, measure moves the pen by 11.
        glyph.metrics = Vector3<float>(left + kerning_x, top + kerning_y, kerning_z);
        glyph.source = rectangle;
        set_texture_coordinates(glyph, texture_width, texture_height);
        glyphs.push_back(glyph);
    }
    return new SpriteFont(texture, glyphs, largest_height + font_size_offset, 0.0f, default_character, font_size);
}

SpriteFont* load_sprite_font(const std::string& path, const std::string&, int size)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        log_message(LogLevel_Error, format_string("Error parsing XML file %s: %s", path.c_str(), document.ErrorName()));
        return nullptr;
    }
    // The font file named in a description is looked for next to the description itself.
    const std::string folder = path_directory(path);
    SpriteFont* font = nullptr;
    // A FreeType description takes precedence and is rasterised at the requested size, while image
    // fonts exist only in the sizes listed.
    if (const tinyxml2::XMLElement* freetype = document.FirstChildElement(FREETYPE_ELEMENT))
    {
        font = load_freetype_font(freetype, size, folder, nullptr);
    }
    else
    {
        const tinyxml2::XMLElement* first = document.FirstChildElement(SPRITEFONT_ELEMENT);
        const tinyxml2::XMLElement* chosen = nullptr;
        for (const tinyxml2::XMLElement* element = first; element && !chosen;
             element = element->NextSiblingElement(SPRITEFONT_ELEMENT))
        {
            int element_size = 0;
            if (element->QueryIntAttribute(SPRITEFONT_SIZE, &element_size) != tinyxml2::XML_SUCCESS)
            {
                log_message(LogLevel_Error,
                            format_string("Sprite Font (from image) specified without Font Size %s", path.c_str()));
                // Such an element can never match a size, but if it is the first one it still
                // serves as the fallback below.
                continue;
            }
            if (element_size == size)
                chosen = element;
        }
        // With no exact match the first element is used, whatever its size: asking for 18 where 12
        // and 24 are listed in that order gives 12.
        if (chosen == nullptr)
            chosen = first;
        if (chosen)
            font = load_image_font(chosen);
    }
    if (font)
        font->name = file_base_name(path);
    return font;
}

Resource* load_sprite_font_resource(const std::string& path, const std::string& name, int size)
{
    // Returns the font as a plain Resource, which is the form the loader table is given.
    return load_sprite_font(path, name, size);
}

void register_sprite_font_loader()
{
    // Does nothing before the resource manager exists, so it has to be called after that is
    // created and before the first font is requested.
    if (ResourceManager::instance)
        ResourceManager::instance->set_loader(ResourceType_Font, load_sprite_font_resource);
}
} // namespace Orvane
