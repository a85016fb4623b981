/*
 * Keeps a run's single inventory and finds the current run through a registered function, so
 * callers get null until one is set.
 */
#include "game/rules/Run.h"

#include "game/rules/Inventory.h"

namespace Murkhollow
{
namespace
{
Run::Locator locator = nullptr;
}

Run::~Run()
{
    close_inventory();
}

Inventory& Run::open_inventory(int columns, int rows)
{
    close_inventory();
    inventory = new Inventory(columns, rows);
    return *inventory;
}

void Run::close_inventory()
{
    Inventory* going = inventory;
    // Cleared before the delete, so code reached from the inventory's destructor finds null here,
    // not a half-destroyed object.
    inventory = nullptr;
    delete going;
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
