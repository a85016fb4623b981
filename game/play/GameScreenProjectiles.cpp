/*
 * Flies short-lived sprites from one point to another and runs a callback when they land. A throw
 * takes a record back from the pool, or makes one, lists it among the live flights and starts its
 * move. The animation manager reports the arrival, which takes the sprite off the floor's overlay
 * and then runs the caller's callback. Landing only clears the active flag: a separate collecting
 * pass later returns landed records to the pool. The screen owns the records in both lists and
 * deletes them together.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "game/play/GameScreen.h"
#include "game/world/Floor.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
Orvane::Sprite* new_projectile_sprite()
{
    auto* sprite = new Orvane::Sprite();
    sprite->name = "projectile";
    return sprite;
}

// Undoes what start set up with the floor: the overlay entry and the listener links in both
// directions. It runs on landing and again in the destructor, where a landed sprite is simply not
// found in the list.
void leave_overlay(Orvane::Sprite* sprite)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    auto& overlay = floor->overlay_objects;
    overlay.erase(std::remove(overlay.begin(), overlay.end(), static_cast<Orvane::Object2d*>(sprite)), overlay.end());
    sprite->remove_listener(floor);
    floor->remove_listener(sprite);
}
} // namespace

GameScreen::ThrowAnimation::ThrowAnimation() : sprite(new_projectile_sprite())
{
}

GameScreen::ThrowAnimation::~ThrowAnimation()
{
    leave_overlay(sprite);
    // Forgotten before its release ends a flight still under way, so that landing never reaches this record.
    Orvane::Sprite* owned = sprite;
    sprite = nullptr;
    owned->release();
}

void GameScreen::ThrowAnimation::start(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                                       const std::string& sheet, const std::string& image, float duration_ms,
                                       const cb::Callback0<void>* on_landed, float depth)
{
    has_completion = on_landed != nullptr;
    // The callback is copied, so the caller's object need not outlive this call.
    completion = on_landed != nullptr ? *on_landed : cb::Callback0<void>();
    sprite->set_sprite(sheet, image);
    sprite->origin = Orvane::Vector2<float>(sprite->size.x / 2.0f, sprite->size.y / 2.0f);
    sprite->position = from;
    // Drawn over what it leaves when it flies up the screen, under it when it flies down.
    sprite->depth = from.y > to.y ? depth + 0.00001f : depth - 0.00001f;
    if (Floor* floor = Floor::instance)
    {
        floor->overlay_objects.push_back(sprite);
        sprite->add_listener(floor);
        floor->add_listener(sprite);
    }
    sprite->rotation = std::atan2(to.y - from.y, to.x - from.x);
    // Set before the move starts: without an animation manager on_arrived runs at once, and it
    // ignores a record that is not active.
    active = true;
    const cb::Callback1<void, Orvane::Object2d*> arrived(this, &ThrowAnimation::on_arrived);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_move_to(sprite, to, duration_ms, false, &arrived);
    else
        on_arrived(sprite);
}

void GameScreen::ThrowAnimation::on_arrived(Orvane::Object2d* moved)
{
    if (moved != sprite || !active)
        return;
    active = false;
    leave_overlay(sprite);
    // Released in flight by someone else: the flight still lands, and the next one gets a sprite of its own.
    if (sprite->released)
        sprite = new_projectile_sprite();
    if (!has_completion)
        return;
    // The completion may start the next flight on this very record.
    const cb::Callback0<void> landed = completion;
    // Cleared before the call; cleared after it, this would wipe the completion of a flight the
    // callback has just started.
    has_completion = false;
    completion = cb::Callback0<void>();
    landed();
}

void GameScreen::throw_projectile(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to,
                                  const std::string& sheet, const std::string& image, float duration_ms,
                                  const cb::Callback0<void>* completion, float depth)
{
    ThrowAnimation* flight = projectile_pool.take_back();
    if (flight == nullptr)
        flight = new ThrowAnimation();
    // Listed before start, which can land the flight and run its callback before it returns.
    projectiles.push_back(flight);
    flight->start(from, to, sheet, image, duration_ms, completion, depth);
}

void GameScreen::collect_projectiles()
{
    // The index stays put after an erase: with a landed record at 0 and a flying one at 1, the
    // flying one slides to 0 and is looked at next.
    for (size_t i = 0; i < projectiles.size();)
    {
        if (projectiles[i]->active)
        {
            ++i;
            continue;
        }
        projectile_pool.push_back(projectiles[i]);
        projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void GameScreen::release_projectiles()
{
    for (ThrowAnimation* flight : projectiles)
        delete flight;
    projectiles.clear();
    for (ThrowAnimation* flight : projectile_pool)
        delete flight;
    projectile_pool.clear();
}
} // namespace Murkhollow
