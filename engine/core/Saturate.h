#pragma once

namespace Orvane
{
// A number read from content, settings or a save, or computed from one, turned into an int: truncated toward zero,
// NaN gives 0 and anything beyond the int range stops at its end. A plain cast of such a value is undefined
// behaviour, so every float or double that may hold what a file says goes through here. Round first (std::ceil,
// std::round) where truncation is not what is wanted.
int saturate_to_int(double value);
} // namespace Orvane
