#pragma once
#include "engine/core/Object2d.h"
#include "engine/core/Vector2.h"

namespace Murkhollow
{
// A row or slot inside a menu (quest rows, ability rows, statistics rows) whose children live in a scene: the
// element draws nothing, but notices at draw time that it was moved and lets its subclass re-place the children.
class GuiElement : public Orvane::Object2d
{
public:
    // Reports a move (previous position - new position) once per change, then remembers the new position.
    void draw() override;
    virtual void on_moved(const Orvane::Vector2<float>& delta);

    // Subclasses start it at (-1, -1), so the first draw always reports a move; setting it to anything other
    // than the position asks for a fresh placement.
    Orvane::Vector2<float> last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
};
} // namespace Murkhollow
