#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

namespace Murkhollow
{
// The map of the current floor, as a window the player opens and as the small always-on map in a screen corner.
// One exists while a run is played, reached through MiniMap::instance. So far it is a hidden window that keeps
// its zoom, which the menus bar and the save game read; the drawing, the input and the corner mode join later.
class MiniMap : public BaseMenu
{
public:
    static MiniMap* instance;
    static constexpr float START_ZOOM = 1.4f;
    static constexpr float MIN_ZOOM = 1.0f;
    static constexpr float MAX_ZOOM = 6.0f;

    MiniMap(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& map_size);
    ~MiniMap() override;
    MiniMap(const MiniMap&) = delete;
    MiniMap& operator=(const MiniMap&) = delete;

    // The corner mode: the map stays shown in a square of the screen's top-right corner while playing.
    void set_sticky(bool value);
    // The square of the corner mode: its centre and side.
    void set_sticky_bounds(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side);

    bool sticky = false;
    Orvane::Vector2<float> sticky_centre;
    Orvane::Vector2<float> sticky_size;
    // Cleared to ask for the map to be drawn again (a new floor, new tiles explored).
    bool drawn = false;
    // Tiles of floor width per tile shown, within [min_zoom, max_zoom].
    float zoom = START_ZOOM;
    float min_zoom = MIN_ZOOM;
    float max_zoom = MAX_ZOOM;
};
} // namespace Murkhollow
