#include "game/menus/Menu_Journal.h"

namespace Murkhollow
{
Menu_Journal* Menu_Journal::instance = nullptr;

Menu_Journal::Menu_Journal(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    home_position = at;
    instance = this;
}

Menu_Journal::~Menu_Journal()
{
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
