#include "game/gui/AdventureLog.h"

#include <algorithm>

namespace Murkhollow
{
AdventureLog* AdventureLog::instance = nullptr;

AdventureLog::AdventureLog()
{
    instance = this;
}

AdventureLog::~AdventureLog()
{
    if (instance == this)
        instance = nullptr;
}

void AdventureLog::add_message(const std::string& text, const Orvane::Color& color)
{
    if (disabled || !visible)
        return;
    if (static_cast<int>(lines.size()) >= MAX_LINES)
        lines.erase(lines.begin());
    std::string line = text;
    if (add_full_stop && !line.empty())
    {
        const char last = line.back();
        if (last != '!' && last != '.' && last != '?' && last != ']')
            line += '.';
    }
    lines.push_back(ColoredText{line, color});
    shown = std::min(static_cast<int>(lines.size()), max_shown);
}

void AdventureLog::remove_last_message()
{
    if (lines.empty())
        return;
    lines.pop_back();
    shown = std::max(shown - 1, 0);
}
} // namespace Murkhollow
