#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/graphics/Resource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLElement;
}

namespace Orvane
{
class Texture;
class Texture2D;
class ovImage;

// One character of a sprite font; a plain record copied by value.
struct Glyph
{
    uint32_t code_point = 0;
    Vector3<float> metrics;               // x left offset, y top offset (pen line up to the image top), z advance
    Rectangle<float> source;              // the image in texture pixels
    Rectangle<float> texture_coordinates; // corners, not a size: left u, top v, right u, bottom v
};

// The empty margin, in pixels, left of, above and between glyphs in a FreeType atlas.
inline constexpr int font_atlas_padding = 4;

// Added to the line height of every font built after it is set (not to the rasterised size); 2.0 at start.
void set_font_size_offset(float offset);
float get_font_size_offset();

// A font resource (type 3): glyphs sorted by code point, the one texture that holds their images, a line height
// and a default character drawn for code points the font lacks. Measures UTF-8 text and draws it glyph by glyph
// through the sprite batch. The texture is not owned: the font listens to it and draws nothing once it is gone.
class SpriteFont : public Resource
{
public:
    // Copies the glyphs and sorts them stably by code point; listens to the texture (which may be null).
    SpriteFont(Texture* texture, const std::vector<Glyph>& glyphs, float line_height, float character_spacing,
               char default_character, int font_size);
    ~SpriteFont() override;
    SpriteFont(const SpriteFont&) = delete;
    SpriteFont& operator=(const SpriteFont&) = delete;

    void unlink(Reference* other) override;

    // Index of the glyph for the code point, else of the default character, else 0 (the lowest code point);
    // -1 only when the table is empty.
    int find_glyph(uint32_t code_point) const;
    // (width, lines x line height) in font pixels, unscaled; CR and LF each start a line.
    Vector2<float> measure(const std::string& text) const;
    // Queues one sprite-batch quad per visible character; the first line's pen line is at `position`.
    // Flags go to the batch as its flip argument; with 4 set, lines go upward.
    void draw_string(const std::string& text, const Vector2<float>& position, const Color& color, float rotation,
                     const Vector2<float>& origin, const Vector2<float>& scale, int flags, float depth) const;
    // size / font size, or 1 when the font size is not positive.
    float scale_for_size(int size) const;

    float get_line_height() const { return line_height; }
    float get_character_spacing() const { return character_spacing; }
    char get_default_character() const { return default_character; }
    int get_font_size() const { return font_size; }
    Texture* get_texture() const { return texture; }
    const std::vector<Glyph>& get_glyphs() const { return glyphs; }

private:
    std::vector<Glyph> glyphs;
    Texture* texture = nullptr;
    float line_height = 0.0f;
    float character_spacing = 0.0f;
    char default_character = ' ';
    int font_size = 0;
};

// Sizes of a FreeType atlas of square cells: cols = ceil(sqrt(count)), width the power of two holding cols cells,
// fit the cells a row of that width holds, rows = ceil(count / fit), height the power of two holding those rows.
struct FontAtlasLayout
{
    int cell = 0;
    int cols = 0;
    int width = 0;
    int fit = 0;
    int rows = 0;
    int height = 0;
};
FontAtlasLayout font_atlas_layout(int glyph_count, int cell);

// What rasterising a `freetype` element yields before any GPU work: the atlas image (owned) and the glyphs with
// their final texture coordinates.
struct FontRaster
{
    std::unique_ptr<ovImage> image;
    std::vector<Glyph> glyphs;
    float largest_height = 0.0f; // tallest glyph image, the base of the line height
    char default_character = ' ';
    int size = 0;
    int cell = 0;     // padding + the larger of the size and the biggest glyph image side
    std::string file; // the element's `file`, which names the texture
};

// Rasterises the element's face at `size` into an atlas image; needs no GL context. False (and a log line) when
// FreeType cannot start, the face cannot be read or the atlas would need a side longer than `max_atlas_side`
// (0 or less: MAX_FONT_ATLAS_SIDE).
inline constexpr int MAX_FONT_ATLAS_SIDE = 16384;
bool rasterize_freetype_font(const tinyxml2::XMLElement* element, int size, const std::string& folder, FontRaster& out,
                             int max_atlas_side = 0);

// Reads a font description; null (and a log line) when it cannot be parsed or yields no font. `name` is only the
// caller's key; the font is named after the file.
SpriteFont* load_sprite_font(const std::string& path, const std::string& name, int size);
// Rasterises the face and makes its texture (a new one, registered with the resource manager, when `texture` is
// null). Null when the face cannot be read or the atlas exceeds the device's maximum texture size.
SpriteFont* load_freetype_font(const tinyxml2::XMLElement* element, int size, const std::string& folder,
                               Texture2D* texture);
// An image font: a texture resource with a hand-placed rectangle per character.
SpriteFont* load_image_font(const tinyxml2::XMLElement* element);
// The resource manager's loader for ResourceType_Font.
Resource* load_sprite_font_resource(const std::string& path, const std::string& name, int size);
void register_sprite_font_loader();
} // namespace Orvane
