#include "game/menus/CheckBox.h"

namespace Murkhollow
{
namespace
{
// Lower depth is nearer: the mark lies just in front of its box.
constexpr float MARK_IN_FRONT = 0.0001f;
} // namespace

CheckBox::CheckBox(const std::string& sheet, const std::string& box_image, const std::string& mark_image)
    : Orvane::Sprite(sheet, box_image)
{
    check_mark = new Orvane::Sprite(sheet, mark_image);
    checked = false;
    check_mark->position = position;
    check_mark->set_scale(get_scale());
}

CheckBox::~CheckBox()
{
    check_mark->release();
}

void CheckBox::draw()
{
    // A hidden box shows no mark floating on its own.
    if (!visible)
        return;
    Orvane::Sprite::draw();
    if (!checked)
        return;
    check_mark->depth = depth - MARK_IN_FRONT;
    check_mark->position = position;
    check_mark->draw();
}

void CheckBox::set_checked(bool value)
{
    checked = value;
    check_mark->position = position;
    check_mark->set_scale(get_scale());
}
} // namespace Murkhollow
