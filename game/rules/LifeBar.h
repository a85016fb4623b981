#pragma once
#include "engine/core/Vector2.h"

#include <string>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class LiveObject;

// A creature's bar of hit points as the creature holds it: bound to it, placed above its head, shown, hidden and
// drawn by it. The bar itself is the interface's, which registers how one is made; without a maker a creature has
// no bar.
class LifeBar
{
public:
    using Maker = LifeBar* (*)(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                               const std::string& background_image, const std::string& foreground_image);

    // A new bar (the caller's) that the creature updates itself; nullptr without a maker.
    static LifeBar* make(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                         const std::string& background_image, const std::string& foreground_image);
    // nullptr: creatures get no bar.
    static void set_maker(Maker maker);

    virtual ~LifeBar() = default;

    // The bar as placed, shown and drawn; its fill, drawn with it, may be null.
    virtual Orvane::Sprite* get_sprite() = 0;
    virtual Orvane::Sprite* get_foreground() const = 0;
    // Null hides the bar.
    virtual void set_target(LiveObject* creature) = 0;
    virtual void update(float& elapsed_ms) = 0;
};
} // namespace Murkhollow
