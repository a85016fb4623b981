/*
 * Shows a creature's experience by stretching a white texture tinted orange. update polls the
 * creature, copies its numbers into the inherited range and value, and calls on_changed, which
 * alone sets the width. bind and unlink keep the creature pointer from outliving the creature.
 */
#include "game/gui/XPIndicator.h"
#include "engine/core/ResourceManager.h"
#include "game/rules/LiveObject.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
const Orvane::Color STRIP_COLOUR(255, 128, 0, 255);
} // namespace

XPIndicator::XPIndicator(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& full) : full_size(full)
{
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    position = at;
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
    color = STRIP_COLOUR;
    set_height(full.y);
    set_scale(scale.x, 1.0f);
}

XPIndicator::~XPIndicator()
{
    stop_listening();
}

void XPIndicator::stop_listening()
{
    if (creature_reference != nullptr)
        creature_reference->remove_listener(this);
    creature_reference = nullptr;
    creature = nullptr;
}

void XPIndicator::bind(LiveObject* bound)
{
    // Leaves the previous creature first, so a rebind never listens to two; binding null just
    // detaches.
    stop_listening();
    creature = bound;
    creature_reference = bound;
    if (creature_reference != nullptr)
        creature_reference->add_listener(this);
}

void XPIndicator::on_changed()
{
    set_width(full_size.x * fraction());
}

void XPIndicator::update(float& elapsed_ms)
{
    poll_timer -= elapsed_ms;
    if (creature == nullptr || poll_timer > 0.0f)
        return;
    const int threshold = creature->xp_for_next_level();
    if (threshold != shown_threshold)
    {
        // The strip catches up with a new threshold at the next change of the experience.
        shown_threshold = threshold;
        min = 0.0f;
        max = static_cast<float>(threshold);
    }
    const int experience = creature->experience;
    // shown_experience starts at -1, so even an experience of 0 counts as a change at the first
    // reading.
    if (experience != shown_experience)
    {
        shown_experience = experience;
        // The inner max keeps the upper bound from falling below min, which std::clamp requires.
        // Experience 50 of 200 fills a quarter: 75 of a full width of 300.
        value = std::clamp(static_cast<float>(experience), min, std::max(min, max));
        on_changed();
    }
    poll_timer = POLL_MS;
}

void XPIndicator::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == creature_reference)
    {
        // No remove_listener here: the creature itself is announcing that it goes.
        creature_reference = nullptr;
        creature = nullptr;
    }
    Orvane::Sprite::unlink(other);
}
} // namespace Murkhollow
