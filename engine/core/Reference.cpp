#include "engine/core/Reference.h"

#include <algorithm>

namespace Orvane
{
Reference::Reference() = default;

Reference::~Reference()
{
    if (!released)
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

void Reference::notify_listeners()
{
    if (notifying)
        return;
    notifying = true;
    // A listener's unlink may unlink itself from us in turn (the two-way
    // registration of loggers and files): take the list first so the walk
    // never visits an erased node.
    std::list<Reference*> told;
    told.swap(listeners);
    for (Reference* listener : told)
        listener->unlink(this);
    listeners.clear();
    notifying = false;
}
}
