#include "game/screens/PlayTimeText.h"
#include "engine/core/StringUtils.h"

#include <cmath>
#include <cstdint>

namespace Murkhollow
{
namespace
{
constexpr double MS_PER_MINUTE = 60000.0;
// Far beyond any run, and small enough that the hours fit an int.
constexpr double MAX_MINUTES = 60.0 * 1000000.0;
} // namespace

std::string play_time_text(double milliseconds)
{
    double minutes_total = std::floor(milliseconds / MS_PER_MINUTE);
    if (!std::isfinite(minutes_total) || minutes_total < 0.0)
        minutes_total = 0.0;
    if (minutes_total > MAX_MINUTES)
        minutes_total = MAX_MINUTES;
    const auto whole = static_cast<std::int64_t>(minutes_total);
    const int hours = static_cast<int>(whole / 60);
    const int minutes = static_cast<int>(whole % 60);
    return Orvane::format_string("%ih%s%im", hours, minutes < 10 ? "0" : "", minutes);
}
} // namespace Murkhollow
