#include "game/rules/LiveObject.h"

#include "engine/core/Sprite.h"
#include "game/rules/Equipment.h"

namespace Murkhollow
{
LiveObject::LiveObject(CreatureKind kind_value) : kind(kind_value)
{
    shadow = new Orvane::Sprite("shadow", "shadow");
    shadow->color.a = SHADOW_ALPHA;
    shadow->depth = SHADOW_DEPTH;
}

LiveObject::~LiveObject()
{
    delete equipment;
    equipment = nullptr;
    Orvane::Sprite* owned = shadow;
    shadow = nullptr;
    owned->release();
}

void LiveObject::set_direction(Direction value)
{
    WalkableObject::set_direction(value);
    if (value == Direction_Right)
        set_flip_x(true);
    else if (value == Direction_Left)
        set_flip_x(false);
}

void LiveObject::on_walk_started()
{
    play_action(Action_Walk);
}

void LiveObject::on_walk_stopped()
{
    play_action(Action_Idle);
}

void LiveObject::play_action(ActionCode code, const cb::Callback0<void>& callback)
{
    if (code == Action_Idle && !idle_requested)
    {
        idle_requested = true;
        if (callback)
            callback();
        return;
    }
    idle_requested = false;
    current_action = code;
    if (callback)
        callback();
}

void LiveObject::update(float& elapsed_ms)
{
    if (idle_requested)
        play_action(Action_Idle);
    if (walk_state == WALK_STATE_WALKING)
        step_along_path(elapsed_ms);
}

void LiveObject::die()
{
    draw_shadow = false;
}

Orvane::Vector2<float> LiveObject::get_display_position() const
{
    return position + sprite_offset;
}
} // namespace Murkhollow
