#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "game/screens/Page.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// The credits page: the emblem and 27 lines that rise 50 pixels a second and, once the last has left the top of
// the view, start again just below it with a new trivia sentence. Headings are the credited roles; the name lines
// are this project's own: its makers, its drawing, tile and sound tools and where its content comes from (the tile
// atlases and their licence, the fonts, the soundfont). A kind of credit the project has nothing real for (a
// web address, a social-media handle, a music label) reads "-". Owns every line, through the page.
class CreditsPag1 : public Page
{
public:
    static const Orvane::Color HEADING_COLOUR;
    static constexpr int LINE_COUNT = 27;
    static constexpr float COMPACT_RAISE = 40.0f;
    static constexpr float TRIVIA_WIDTH = 270.0f;

    CreditsPag1(const Orvane::Vector2<float>& size, const Orvane::Vector2<float>& start_at, float depth);
    ~CreditsPag1() override;

    void draw() override;
    void update(float& elapsed_ms) override;
    void set_depth(float depth) override;
    // From the start position with a new trivia sentence.
    void show() override;

    // Every drawable from `from` down, a gap of 10 before each heading and 30 more after the emblem.
    void layout(const Orvane::Vector2<float>& from);
    // The lines' texts in order, as shown (headings with their ">").
    static std::vector<std::string> line_texts();

    Orvane::Font* trivia = nullptr;
    Orvane::Vector2<float> start;
    // The visible rectangle of the camera at the last draw; x is -1 until the first draw.
    Orvane::Rectangle<float> view = Orvane::Rectangle<float>(-1.0f, -1.0f, -1.0f, -1.0f);

private:
    void draw_new_trivia();
};
} // namespace Murkhollow
