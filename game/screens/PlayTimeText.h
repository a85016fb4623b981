#pragma once
#include <string>

namespace Murkhollow
{
// A run's play time as hours and two-digit minutes, "1h05m", from milliseconds. Whole minutes are counted first
// and split into hours and minutes, so no minute is lost to rounding; a negative or non-finite time reads "0h00m".
// Shared by the load-game preview and the death screen's statistics.
std::string play_time_text(double milliseconds);
} // namespace Murkhollow
