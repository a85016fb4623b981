/*
 * Builds a column of an emblem and text lines, scrolls it upwards and restarts it from below when
 * it has run out. The constructor creates the drawables once and fixes the column's left edge;
 * showing or restarting the page then replaces just the trivia text and the positions. layout sets
 * the positions, update lowers y a little at each call, and draw records the camera rectangle that
 * update tests on its next run. Headings are recognised by their colour, so colour carries meaning
 * here as well as looks.
 */
#include "game/screens/CreditsPag1.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
const Orvane::Color CreditsPag1::HEADING_COLOUR(54, 114, 224, 255);

namespace
{
const Orvane::Color CREDITS_NAME_COLOUR(255, 255, 255, 255);
const Orvane::Color LOGO_COLOUR(255, 255, 255, 255);
const char* const LOGO_TEXTURE = "quillfenworks_logo_tiny_transp";
const char* const TRIVIA_ID = "TRIVIA_LINE";
constexpr float HEADING_GAP = 10.0f;
constexpr float LINE_GAP = 10.0f;
constexpr float AFTER_LOGO = 30.0f;
// 0.05 pixels a millisecond: a 16 ms step lifts the column by 0.8 pixels.
constexpr float RISE_PER_MS = 5.0f / 100.0f;

enum class LineKind
{
    Heading,      // a role, translated, after ">"
    WholeHeading, // a heading shown as written
    Text,         // shown as written
    Trivia,
};

struct Line
{
    LineKind kind;
    const char* text;
};

// The roles and what fills them here, in the order and number the credits always had.
const Line LINES[CreditsPag1::LINE_COUNT] = {
    {LineKind::Heading, "Programming"},
    {LineKind::Text, "The Murkhollow project and its Orvane engine"},
    {LineKind::Heading, "Art"},
    {LineKind::Text, "Interface and effects drawn by our drawart scripts"},
    {LineKind::Heading, "Additional Art"},
    {LineKind::Text, "Tiles: Dungeon Crawl Stone Soup tile artists, GPL-2+"},
    {LineKind::Text, "Fonts: DejaVu (Bitstream Vera licence), DotGothic16 (OFL 1.1)"},
    {LineKind::Heading, "Music"},
    {LineKind::Text, "Sounds and music made by our sox and MIDI recipes"},
    {LineKind::Text, "FluidR3 GM soundfont by Frank Wen (MIT licence)"},
    {LineKind::Heading, "Website"},
    {LineKind::Text, "None: the README in the game's folder tells all"},
    {LineKind::WholeHeading, ">Twitter"},
    {LineKind::Text, "None: the game posts nowhere"},
    {LineKind::WholeHeading, ">Libs & Frameworks"},
    {LineKind::Text, "TinyXML"},
    {LineKind::Text, "FreeType2"},
    {LineKind::Heading, "Thanks"},
    {LineKind::Text, "SDL2, GLEW, OpenGL, OpenAL Soft, Ogg Vorbis,"},
    {LineKind::Text, "stb_image, iniparser, utfcpp and Debian's packagers"},
    {LineKind::Text, "#gamedev"},
    {LineKind::Text, "#screenshotsaturday"},
    {LineKind::Text, "ALL THE PLAYERS"},
    {LineKind::Text, "To the families\nwho waited while we built"},
    {LineKind::Text, "YOU! YES, YOU\nTHANKS FOR PLAYING"},
    {LineKind::Heading, "Trivia"},
    {LineKind::Trivia, ""},
};

std::string shown_text(const Line& line)
{
    if (line.kind == LineKind::Heading)
        return Orvane::format_string(">%s", translated(line.text).c_str());
    return line.text;
}

// Compares all four channels exactly. A name line given HEADING_COLOUR would be spaced as a
// heading, and a heading in another colour would lose its extra gap.
bool is_heading(const Orvane::Object2d* object)
{
    const Orvane::Color& c = object->color;
    const Orvane::Color& h = CreditsPag1::HEADING_COLOUR;
    return c.r == h.r && c.g == h.g && c.b == h.b && c.a == h.a;
}
} // namespace

CreditsPag1::CreditsPag1(const Orvane::Vector2<float>& size, const Orvane::Vector2<float>& start_at, float depth)
    : Page(size), start(start_at)
{
    // Raised before layout runs, so the 40 pixels hold for each later restart from start as well:
    // -100 becomes -140.
    if (ConfigManager::compact_interface())
        start.y -= COMPACT_RAISE;
    auto* logo = new Orvane::Sprite();
    logo->set_texture(LOGO_TEXTURE);
    logo->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    logo->color = LOGO_COLOUR;
    logo->depth = depth;
    // The emblem must be the first drawable, because layout gives the extra space to whichever
    // comes first.
    drawables.push_back(logo);
    for (const Line& line : LINES)
    {
        auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
        const bool heading = line.kind == LineKind::Heading || line.kind == LineKind::WholeHeading;
        text->color = heading ? HEADING_COLOUR : CREDITS_NAME_COLOUR;
        text->depth = depth;
        text->set_text(shown_text(line));
        text->refresh_layout();
        drawables.push_back(text);
        // draw_new_trivia uses this pointer without a test, so LINES has to keep a Trivia entry.
        if (line.kind == LineKind::Trivia)
            trivia = text;
    }
    // The column is centred on the x it was given: its left edge is half the widest line to the left (the trivia,
    // drawn anew at each showing, is wrapped narrower than the widest line).
    float widest = 0.0f;
    for (const Orvane::Object2d* object : drawables)
        if (object != trivia)
            widest = std::max(widest, object->get_width());
    // Rounded down to a whole pixel: a centre of 640 and a widest line of 401 give 439.5, so the
    // column starts at 439.
    start.x = std::floor(start.x - widest / 2.0f);
    layout(start);
}

CreditsPag1::~CreditsPag1() = default;

std::vector<std::string> CreditsPag1::line_texts()
{
    std::vector<std::string> texts;
    for (const Line& line : LINES)
        texts.push_back(shown_text(line));
    return texts;
}

// Without a database the line is left blank. Both callers run layout afterwards, since a new
// sentence can change the line's height.
void CreditsPag1::draw_new_trivia()
{
    const std::string sentence = Database::instance != nullptr ? Database::instance->random_sentence(TRIVIA_ID) : "";
    trivia->set_text(sentence);
    trivia->refresh_layout();
    trivia->wrap_to_width(TRIVIA_WIDTH);
}

// From y = 100 with an emblem 60 high, the next y is 100 + 60 + 10 + 30 = 200, and the heading
// that follows lands on 210. Rows are rounded up to whole pixels, and the rounded value is carried
// on to the next row.
void CreditsPag1::layout(const Orvane::Vector2<float>& from)
{
    const float x = from.x;
    float y = from.y;
    bool first = true;
    for (Orvane::Object2d* object : drawables)
    {
        if (is_heading(object))
            y += HEADING_GAP;
        const float row_y = std::ceil(y);
        object->position = Orvane::Vector2<float>(x, row_y);
        y = row_y + object->get_height() + LINE_GAP;
        if (first)
            y += AFTER_LOGO;
        first = false;
    }
}

void CreditsPag1::set_depth(float depth)
{
    for (Orvane::Object2d* object : drawables)
        object->depth = depth;
}

void CreditsPag1::show()
{
    draw_new_trivia();
    layout(start);
}

void CreditsPag1::draw()
{
    Page::draw();
    if (Orvane::Gfx::instance != nullptr && Orvane::Gfx::instance->current_camera != nullptr)
        view = Orvane::Gfx::instance->current_camera->get_bounds();
}

void CreditsPag1::update(float& elapsed_ms)
{
    const float rise = elapsed_ms * RISE_PER_MS;
    for (Orvane::Object2d* object : drawables)
        object->position.y -= rise;
    if (drawables.empty())
        return;
    const Orvane::Rectangle<float> last = drawables.back()->get_bounds();
    if (view.y > last.y + last.height)
    {
        draw_new_trivia();
        // Until a draw has recorded a view there is no lower edge to start from, so the column
        // goes back to its first position.
        if (view.x == -1.0f)
            layout(start);
        else
            layout(Orvane::Vector2<float>(start.x, view.y + view.height));
    }
}
} // namespace Murkhollow
