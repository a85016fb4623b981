#include "game/rules/Run.h"

namespace Murkhollow
{
namespace
{
Run::Locator locator = nullptr;
}

Run* Run::current()
{
    return locator != nullptr ? locator() : nullptr;
}

Hero* Run::current_hero()
{
    Run* run = current();
    return run != nullptr ? run->hero : nullptr;
}

void Run::set_locator(Locator new_locator)
{
    locator = new_locator;
}

Run::Locator Run::get_locator()
{
    return locator;
}
} // namespace Murkhollow
