#pragma once

namespace Murkhollow
{
// A value with its range, shared by every widget that shows a quantity as a partly filled picture. Owners change
// value, min and max directly and then call on_changed, so that several changes cost one recomputation.
struct Progress_Struct
{
    virtual ~Progress_Struct() = default;
    virtual void on_changed() {}

    // (value - min) / (max - min); 0 while the range has no width (as right after construction), so a widget
    // whose owner has not set a range yet shows an empty fill instead of dividing by zero.
    float fraction() const { return percent() / 100.0f; }
    // The same as a percentage, 0 to 100 for a value within the range.
    float percent() const
    {
        const float range = max - min;
        if (range == 0.0f)
            return 0.0f;
        return (value - min) * 100.0f / range;
    }
    bool has_range() const { return max - min != 0.0f; }

    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
};
} // namespace Murkhollow
