#include "engine/core/Reference.h"

#include <algorithm>

namespace Orvane
{
Reference::Reference() = default;

Reference::~Reference()
{
    // After a release the list is normally empty and nobody is told twice; but a listener
    // added between a release with auto_delete clear and the delete would otherwise keep
    // a pointer to freed memory, so whoever is still registered is told now.
    being_destroyed = true;
    notify_listeners();
}

void Reference::unlink(Reference* other)
{
    auto found = std::find(listeners.begin(), listeners.end(), other);
    if (found != listeners.end())
        listeners.erase(found);
}

void Reference::release()
{
    released = true;
    notify_listeners();
    if (auto_delete)
        delete this;
}

void Reference::add_listener(Reference* other)
{
    if (std::find(listeners.begin(), listeners.end(), other) == listeners.end())
        listeners.push_back(other);
}

void Reference::remove_listener(Reference* other)
{
    listeners.remove(other);
}

void Reference::notify_listeners()
{
    if (notifying)
        return;
    notifying = true;
    // Each listener leaves the list before it is told, so an unlink that removes itself
    // from us (the two-way registration of loggers and files) finds nothing to erase, and
    // one that registers a new listener while we go away has that listener told as well.
    while (!listeners.empty())
    {
        Reference* listener = listeners.front();
        listeners.pop_front();
        listener->unlink(this);
    }
    notifying = false;
}
}
