#pragma once
#include <cstdint>
#include <string>

namespace Murkhollow
{
// An amount of gold with its decimal text cached for display: prices and rewards are shown every frame, so the text
// is rebuilt only after the amount changed. The arithmetic never goes below 0 and saturates at the int32 maximum
// instead of wrapping, so a huge price cannot turn into a negative one.
class Gold
{
public:
    // Negative amounts start at 0.
    explicit Gold(int value = 0);
    virtual ~Gold() = default;

    // Stored as given, negative values too: callers that need a debt may keep one.
    virtual void set_amount(int value);
    int get_amount() const { return amount; }
    std::string to_string() const;

    // max(0, ceil(amount * factor)), computed in float as prices always were.
    Gold multiplied_by(float factor) const;
    // amount * n, 0 when the product is negative.
    Gold multiplied_by_count(int n) const;
    // max(0, amount - other).
    Gold minus(const Gold& other) const;

    std::int32_t amount = 0;
    // The cache of to_string; valid while stale is false.
    mutable std::string text;
    mutable bool stale = true;
};

// A copy of the player's gold, kept by the profile (RunRecord::current()); 0 (and a logged warning) while there is
// no profile.
Gold get_player_gold();
// Takes `price` from the player's gold, leaving 0 when it is more than the player has. Without a profile only logs.
void subtract_player_gold(const Gold& price);
// Adds `amount` to the player's gold, kept within the int range. Without a profile only logs.
void add_player_gold(int amount);
} // namespace Murkhollow
