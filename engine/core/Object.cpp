/*
 * Gives new objects a placeholder name and keeps their visibility flag.
 */
#include "engine/core/Object.h"

namespace Orvane
{
Object::Object()
{
    name = "Unnamed Object";
}

bool Object::is_visible() const
{
    return visible;
}

void Object::set_visible(bool value)
{
    visible = value;
}
}
