#pragma once
#include "game/gui/GenericProgress_Bar.h"
#include "game/rules/LifeBar.h"

namespace Murkhollow
{
class LiveObject;

// A bar bound to a creature's hit points, read again every REFRESH_MS while it is shown, so damage shows on the
// bar at the next refresh rather than at once. Hit points outside [0, maximum] show as an empty or a full bar.
// When the creature class is also an Orvane::Reference, bar and creature are each other's listeners: a creature
// that goes away clears the target and hides the bar, and a bar that goes away is forgotten by the creature.
class HealthStatus_Bar : public GenericProgress_Bar, public LifeBar
{
public:
    static constexpr float REFRESH_MS = 400.0f;

    HealthStatus_Bar(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                     const std::string& background_image, const std::string& foreground_image);
    ~HealthStatus_Bar() override;

    // Null hides the bar.
    void set_target(LiveObject* creature) override;
    void unlink(Orvane::Reference* other) override;
    void update(float& elapsed_ms) override;
    Orvane::Sprite* get_sprite() override { return this; }
    Orvane::Sprite* get_foreground() const override { return foreground; }

    LiveObject* get_target() const { return target; }

private:
    void read_target();
    void drop_links();

    LiveObject* target = nullptr;
    Orvane::Reference* target_reference = nullptr; // the target as a Reference, when it is one
    float refresh_timer = 0.0f;
};
} // namespace Murkhollow
