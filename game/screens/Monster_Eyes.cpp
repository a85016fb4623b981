/*
 * Creates the eye sprites as shown, counts each pair's timer down in update() and flips its
 * visibility when the time runs out, and draws them all at this object's position.
 */
#include "game/screens/Monster_Eyes.h"
#include "engine/core/Random.h"
#include "engine/core/Sprite.h"

namespace Murkhollow
{
Monster_Eyes::Monster_Eyes(float eye_scale, const std::string& sheet_name, float eye_depth)
{
    depth = eye_depth;
    eyes.reserve(EYE_COUNT);
    for (int i = 0; i < EYE_COUNT; ++i)
    {
        auto* sprite = new Orvane::Sprite(sheet_name, "eyes_" + std::to_string(i));
        sprite->set_scale(eye_scale);
        sprite->set_visible(true);
        sprite->depth = eye_depth;
        eyes.push_back(Eye{sprite, 0.0f});
    }
    set_enabled(true);
}

Monster_Eyes::~Monster_Eyes()
{
    set_enabled(false);
    for (Eye& eye : eyes)
    {
        eye.sprite->release();
        eye.sprite = nullptr;
    }
}

void Monster_Eyes::update(float& elapsed_ms)
{
    for (Eye& eye : eyes)
    {
        eye.timer_ms -= elapsed_ms;
        // The timers start at 0, so a first update of 16 ms gives -16 and hides the pair. The
        // overshoot is dropped: the new wait is drawn afresh.
        if (eye.timer_ms >= 0.0f)
            continue;
        eye.timer_ms = Orvane::random_float(MIN_TOGGLE_MS, MAX_TOGGLE_MS);
        eye.sprite->set_visible(!eye.sprite->is_visible());
    }
}

void Monster_Eyes::draw()
{
    if (!is_visible())
        return;
    for (Eye& eye : eyes)
        eye.sprite->draw_at(position);
}
} // namespace Murkhollow
