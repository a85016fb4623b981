#pragma once
#include "engine/core/Color.h"

#include <string>
#include <vector>

namespace Murkhollow
{
// One line of the adventure log with its colour.
struct ColoredText
{
    std::string text;
    Orvane::Color color;
};

// The running record of a game: the latest lines (attacks, damage, pick-ups, level-ups), each in its own colour,
// oldest first. One log exists while a floor is played, reached through AdventureLog::instance; the in-game
// screen creates and releases it. Callers hand in texts already translated and filled.
// So far it keeps the lines; the translucent box that draws them joins it with the sprite classes.
class AdventureLog
{
public:
    static AdventureLog* instance;
    static constexpr int MAX_LINES = 20;

    AdventureLog();
    virtual ~AdventureLog();
    AdventureLog(const AdventureLog&) = delete;
    AdventureLog& operator=(const AdventureLog&) = delete;

    // Ignored while disabled or hidden. Drops the oldest line when MAX_LINES are kept; ends the text with "." when
    // add_full_stop is set and it ends in anything but "!", ".", "?" or "]".
    void add_message(const std::string& text, const Orvane::Color& color);
    // Drops the newest line; nothing on an empty log.
    void remove_last_message();

    const std::vector<ColoredText>& get_lines() const { return lines; }
    int get_shown() const { return shown; }

    bool visible = true;
    bool disabled = false;     // set while a game is built or restored, so set-up writes no lines
    bool add_full_stop = true; // false for languages whose sentences take no full stop
    int max_shown = 7;

private:
    std::vector<ColoredText> lines; // oldest first
    int shown = 0;                  // min(lines, max_shown)
};
} // namespace Murkhollow
