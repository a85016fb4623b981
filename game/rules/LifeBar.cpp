/*
 * Creates life bars through one shared function pointer. Replacing it affects later make calls
 * only; bars already handed out stay as they are.
 */
#include "game/rules/LifeBar.h"

namespace Murkhollow
{
namespace
{
LifeBar::Maker life_bar_maker = nullptr;
}

LifeBar* LifeBar::make(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                       const std::string& background_image, const std::string& foreground_image)
{
    return life_bar_maker != nullptr ? life_bar_maker(bar_size, sheet_name, background_image, foreground_image)
                                     : nullptr;
}

void LifeBar::set_maker(Maker maker)
{
    life_bar_maker = maker;
}
} // namespace Murkhollow
