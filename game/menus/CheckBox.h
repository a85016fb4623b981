#pragma once
#include "engine/core/Sprite.h"

#include <string>

namespace Murkhollow
{
// The two-state tick box of the options windows: a box picture and, while checked, a mark picture drawn over it.
// It takes no input: the owning menu hit-tests it (Object2d::contains), flips it and reads `checked` when it
// applies its settings. Owners flip a box with set_checked(!checked), which also re-places the mark. The mark
// follows the box's position at every draw, so an owner only moves the box; its scale is taken from the box only
// by set_checked and at construction. Owns the mark.
class CheckBox : public Orvane::Sprite
{
public:
    // Both pictures are areas of the same sheet.
    CheckBox(const std::string& sheet, const std::string& box_image, const std::string& mark_image);
    ~CheckBox() override;
    CheckBox(const CheckBox&) = delete;
    CheckBox& operator=(const CheckBox&) = delete;

    // The box, then the mark just in front of it while checked.
    void draw() override;
    // Stores the state and gives the mark the box's current position and scale.
    void set_checked(bool value);

    bool checked = false;
    Orvane::Sprite* check_mark = nullptr;
};
} // namespace Murkhollow
