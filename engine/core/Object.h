#pragma once
#include "engine/core/Color.h"
#include "engine/core/Reference.h"

namespace Orvane
{
// A Reference that can be shown or hidden and tinted: the base of everything drawn.
class Object : public Reference
{
public:
    Object();

    virtual bool is_visible() const;
    virtual void set_visible(bool value);

    Color color = Color(255, 255, 255, 255);
    bool visible = true;
};
}
