/*
 * Binds a progress bar to a creature's hit points. set_target links the two and reads the creature
 * at once; after that update rereads it on a timer, and each reading goes through on_changed to
 * recut the foreground. Links run both ways, so each path that ends the bond has to clear its side
 * of them.
 */
#include "game/gui/HealthStatus_Bar.h"
#include "game/rules/LiveObject.h"

#include <algorithm>

namespace Murkhollow
{
HealthStatus_Bar::HealthStatus_Bar(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                                   const std::string& background_image, const std::string& foreground_image)
    : GenericProgress_Bar(bar_size, sheet_name, background_image, foreground_image)
{
}

HealthStatus_Bar::~HealthStatus_Bar()
{
    drop_links();
}

void HealthStatus_Bar::drop_links()
{
    // Undoes both registrations while the pointer is still known. It is harmless without a target,
    // so set_target and the destructor call it unconditionally.
    if (target_reference != nullptr)
    {
        target_reference->remove_listener(this);
        remove_listener(target_reference);
    }
    target_reference = nullptr;
    target = nullptr;
}

void HealthStatus_Bar::set_target(LiveObject* creature)
{
    drop_links();
    target = creature;
    if (creature == nullptr)
    {
        set_visible(false);
        return;
    }
    set_visible(true);
    target_reference = dynamic_cast<Orvane::Reference*>(creature);
    if (target_reference != nullptr)
    {
        target_reference->add_listener(this);
        add_listener(target_reference);
    }
    read_target();
}

void HealthStatus_Bar::read_target()
{
    min = 0.0f;
    max = static_cast<float>(target->max_hp());
    // The inner max keeps the upper bound from falling below zero, which std::clamp requires.
    value = std::clamp(static_cast<float>(target->current_hp), 0.0f, std::max(max, 0.0f));
    on_changed();
}

void HealthStatus_Bar::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == target_reference)
    {
        // The creature is going away and drops its own listeners; only the bar's side is left to clear.
        remove_listener(target_reference);
        target_reference = nullptr;
        target = nullptr;
        set_visible(false);
    }
    Orvane::Sprite::unlink(other);
}

void HealthStatus_Bar::update(float& elapsed_ms)
{
    if (!is_visible() || target == nullptr)
        return;
    if (refresh_timer > 0.0f)
        refresh_timer -= elapsed_ms;
    // The timer starts at zero, so the first update reads straight away; with updates of 16 ms the
    // next reading comes 25 updates later. It stands still while the bar is hidden, and a new
    // target does not restart it.
    if (refresh_timer <= 0.0f)
    {
        read_target();
        refresh_timer = REFRESH_MS;
    }
}
} // namespace Murkhollow
