#pragma once
#include "engine/core/ApplicationDrawableComponent.h"

#include <cstdint>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
// The floppy-disk icon in the lower-left corner that tells the player saved data is being written; drawn by the
// application over every screen. The front-end screens raise a counter around their work on the save files and
// lower it when done; the icon shows while the counter is above 0. The constructor becomes the instance and
// appends the icon to Application::components, which then owns it.
class AccessingStorageIcon : public Orvane::ApplicationDrawableComponent
{
public:
    static AccessingStorageIcon* instance;

    AccessingStorageIcon();
    // Also leaves the application's list, for an icon deleted before the application lets its components go.
    ~AccessingStorageIcon() override;
    AccessingStorageIcon(const AccessingStorageIcon&) = delete;
    AccessingStorageIcon& operator=(const AccessingStorageIcon&) = delete;

    // Raises or lowers the request counter and places the icon. The counter never drops below 0, so a screen that
    // ends a request it never started (or one started before the icon was made anew) cannot hide a later one.
    void add_request();
    void remove_request();
    // Lower-left corner of the visible rectangle: one icon width in from the left, one icon height up from the
    // bottom.
    void layout();

    // Gives the icon its picture; the application calls it when its main loop starts.
    void initialize() override;
    // Nothing, not even a sprite batch, while no request is open.
    void draw() override;

    // Releases the instance, if any, and makes a new one, so that it is built for the current language.
    static void rebuild();

    int32_t get_requests() const { return requests; }
    Orvane::Sprite* get_icon() const { return icon; }

private:
    int32_t requests = 0;
    Orvane::Sprite* icon = nullptr; // owned
};
} // namespace Murkhollow
