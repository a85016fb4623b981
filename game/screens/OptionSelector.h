#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class ImageButton;

// One row of the custom-game window: a title, the chosen label between a left and a right arrow, and the choices
// the arrows step through (wrapping at both ends). The owner fills the choices, places and draws the arrows and
// forwards clicks. A row with no choices ignores its arrows. Owns its arrows.
class OptionSelector
{
public:
    explicit OptionSelector(const std::string& title);
    ~OptionSelector();
    OptionSelector(const OptionSelector&) = delete;
    OptionSelector& operator=(const OptionSelector&) = delete;

    // The right arrow steps to the next choice, the left to the previous; anywhere else nothing changes.
    void click_at(const Orvane::Vector2<float>& point);
    // One step either way, wrapping; nothing with no choices.
    void step(int direction);
    // The selected label, empty while the index is outside the choices.
    std::string selected_label() const;
    std::string selected_value() const;

    std::vector<std::string> labels;
    std::vector<std::string> values; // parallel to labels; empty when the labels are the values
    int id = 0;
    int index = 0;
    std::string title;
    ImageButton* left_arrow = nullptr;  // owned
    ImageButton* right_arrow = nullptr; // owned
    Orvane::Color color = Orvane::Color(255, 255, 255, 255);
};
} // namespace Murkhollow
