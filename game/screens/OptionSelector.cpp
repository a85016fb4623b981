/*
 * Keeps an index into the owner's choices: a click is tested against the arrows and becomes a
 * step, and the index then picks the label or value to return.
 */
#include "game/screens/OptionSelector.h"
#include "game/gui/ImageButton.h"

namespace Murkhollow
{
OptionSelector::OptionSelector(const std::string& title_value) : title(title_value)
{
    left_arrow = new ImageButton("main_menu", "left_arrow_inactive", "left_arrow_active");
    right_arrow = new ImageButton("main_menu", "right_arrow_inactive", "right_arrow_active");
}

OptionSelector::~OptionSelector()
{
    left_arrow->release();
    right_arrow->release();
}

void OptionSelector::click_at(const Orvane::Vector2<float>& point)
{
    if (right_arrow->contains(point))
        step(1);
    else if (left_arrow->contains(point))
        step(-1);
}

void OptionSelector::step(int direction)
{
    const int n = static_cast<int>(labels.size());
    if (n == 0)
        return;
    // With three labels, index 2 plus 1 gives 3 and becomes 0, while index 0 minus 1 gives -1 and
    // becomes 2.
    index += direction;
    if (index >= n)
        index = 0;
    else if (index < 0)
        index = n - 1;
}

std::string OptionSelector::selected_label() const
{
    if (index < 0 || index >= static_cast<int>(labels.size()))
        return std::string();
    return labels[static_cast<size_t>(index)];
}

std::string OptionSelector::selected_value() const
{
    // The bounds check uses the list actually read, so a values list shorter than labels yields an
    // empty string past its end.
    const std::vector<std::string>& source = values.empty() ? labels : values;
    if (index < 0 || index >= static_cast<int>(source.size()))
        return std::string();
    return source[static_cast<size_t>(index)];
}
} // namespace Murkhollow
