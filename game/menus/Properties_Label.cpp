#include "game/menus/Properties_Label.h"

namespace Murkhollow
{
namespace
{
const Orvane::Vector2<float> START_SIZE(170.0f, 60.0f);
}

Properties_Label* Properties_Label::instance = nullptr;

Properties_Label::Properties_Label(bool owns, float depth_value)
    : Orvane::Sprite(SHEET, BACKGROUND), owns_instance(owns)
{
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    set_size(START_SIZE);
    depth = depth_value;
    content_depth = depth_value;
    if (owns_instance)
        instance = this;
}

Properties_Label::~Properties_Label()
{
    if (owns_instance && instance == this)
        instance = nullptr;
}

void Properties_Label::clear()
{
    shown_effect = nullptr;
    set_visible(false);
}

void Properties_Label::add_status_effect_rows(StatusEffect* effect, const Orvane::Vector2<float>& at)
{
    clear();
    shown_effect = effect;
    requested_at = at;
    position = at;
    ++fills;
    set_visible(true);
}

void Properties_Label::set_depth(float d)
{
    content_depth = d;
    depth = d + BACKGROUND_BEHIND;
}

void Properties_Label::draw()
{
    if (is_visible())
        Orvane::Sprite::draw();
}
} // namespace Murkhollow
