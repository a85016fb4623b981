#pragma once
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"

#include <string>
#include <vector>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// One line of the adventure log with its colour.
struct ColoredText
{
    std::string text;
    Orvane::Color color;
};

// The running record of a game: a translucent black box listing the latest lines (attacks, damage, pick-ups,
// level-ups), each in its own colour, the newest at the bottom. The box fits seven one-row lines: its height is the
// free top margin and seven times a row of the font and the spacing between lines. One log exists while a floor is
// played, reached through AdventureLog::instance; the in-game screen creates and releases it. Callers hand in texts
// already translated and filled.
class AdventureLog : public Orvane::Sprite
{
public:
    static AdventureLog* instance;
    static constexpr int MAX_LINES = 20;

    AdventureLog();
    ~AdventureLog() override;
    AdventureLog(const AdventureLog&) = delete;
    AdventureLog& operator=(const AdventureLog&) = delete;

    // Ignored while disabled or hidden. Drops the oldest line when MAX_LINES are kept; ends the text with "." when
    // add_full_stop is set and it ends in anything but "!", ".", "?" or "]".
    void add_message(const std::string& text, const Orvane::Color& color);
    // Drops the newest line; nothing on an empty log.
    void remove_last_message();
    // The box, then the newest lines upwards from its bottom edge while they fit below the top margin; a wrapped
    // line takes several rows, so fewer lines than shown may be drawn.
    void draw() override;
    // The box's width for a back buffer of this width: 450 from 1280 pixels on, else 400. The constructor takes
    // the current back buffer's; the in-game screen gives the new one after a resize.
    void fit_width(float back_buffer_width);

    const std::vector<ColoredText>& get_lines() const { return lines; }
    int get_shown() const { return shown; }
    // How many lines the last draw showed.
    int get_drawn() const { return drawn; }
    Orvane::Font* get_font() const { return font; }

    // The box and the lines are drawn at this share of their alpha while over_creature is set.
    static constexpr float FADED_ALPHA = 0.3f;

    bool disabled = false; // set while a game is built or restored, so set-up writes no lines
    // Set every frame by the in-game screen while a creature in view stands under the box: the log then lets the
    // creature show through its letters instead of hiding it.
    bool over_creature = false;
    bool add_full_stop = true; // false for languages whose sentences take no full stop
    int max_shown = 7;
    float line_spacing = 4.0f;
    Orvane::Vector2<float> margins = Orvane::Vector2<float>(5.0f, 15.0f); // left text margin; free space at the top

private:
    std::vector<ColoredText> lines; // oldest first
    int shown = 0;                  // min(lines, max_shown)
    int drawn = 0;
    Orvane::Font* font = nullptr; // owned
};
} // namespace Murkhollow
