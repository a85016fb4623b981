/*
 * Does the arithmetic on gold and changes the player's purse. Products and differences are
 * returned as new objects and leave their operands alone, whereas the two functions that add to or
 * take from the purse go through set_amount, so that its cached text is rebuilt. Integer results
 * are computed in 64 bits and clamped before they are narrowed.
 */
#include "game/data/Gold.h"
#include "engine/core/LogManager.h"
#include "game/data/RunRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Murkhollow
{
namespace
{
constexpr std::int64_t MAX_GOLD = std::numeric_limits<std::int32_t>::max();

// Results are kept in 0..int32 max: a wrapped product would come out negative or tiny.
int clamp_gold(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, MAX_GOLD));
}
} // namespace

Gold::Gold(int value) : amount(std::max(value, 0))
{
}

void Gold::set_amount(int value)
{
    amount = value;
    // Assigning amount directly would skip this and leave to_string returning the old number.
    stale = true;
}

std::string Gold::to_string() const
{
    if (stale)
    {
        text = std::to_string(amount);
        stale = false;
    }
    return text;
}

Gold Gold::multiplied_by(float factor) const
{
    // Fractions round up: 15 times 1.5 is 22.5 and becomes 23.
    const float product = std::ceil(static_cast<float>(amount) * factor);
    // NaN fails both comparisons and ends at 0; converting a float beyond the int range would be undefined.
    if (!(product > 0.0f))
        return Gold(0);
    // As a float the maximum rounds up to 2147483648, the first value an int cannot hold, so
    // whatever passes this test converts without overflow.
    if (product >= static_cast<float>(MAX_GOLD))
        return Gold(static_cast<int>(MAX_GOLD));
    return Gold(static_cast<int>(product));
}

Gold Gold::multiplied_by_count(int n) const
{
    return Gold(clamp_gold(static_cast<std::int64_t>(amount) * n));
}

Gold Gold::minus(const Gold& other) const
{
    return Gold(clamp_gold(static_cast<std::int64_t>(amount) - other.amount));
}

Gold get_player_gold()
{
    RunRecord* run = RunRecord::current();
    if (run == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Warning, "Unable to read the player's gold: there is no profile");
        return Gold(0);
    }
    return run->gold;
}

void add_player_gold(int amount)
{
    RunRecord* run = RunRecord::current();
    if (run == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Warning, "Unable to add to the player's gold: there is no profile");
        return;
    }
    Gold& gold = run->gold;
    // The clamp applies to the sum, so a purse of -50 that gains 30 ends at 0, not -20.
    gold.set_amount(clamp_gold(static_cast<std::int64_t>(gold.amount) + amount));
}

void subtract_player_gold(const Gold& price)
{
    RunRecord* run = RunRecord::current();
    if (run == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Warning, "Unable to take gold from the player: there is no profile");
        return;
    }
    Gold& gold = run->gold;
    gold.set_amount(clamp_gold(static_cast<std::int64_t>(gold.amount) - price.amount));
}
} // namespace Murkhollow
