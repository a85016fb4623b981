/*
 * Plays a bank's animation on a sprite. set_definition takes over the definition and restarts
 * through set_frame; update then counts time_left down and moves frame by direction, while
 * show_frame passes the sheet area to the sprite. Reaching the end takes two updates: the first
 * sets finished and direction 0, the second disables the animation and notifies the sprite. The
 * definition is used by pointer, so its bank must stay loaded during playback.
 */
#include "engine/graphics/SpriteAnimation.h"
#include "engine/core/LogManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/sound/SoundManager.h"

#include <algorithm>

namespace Orvane
{
constexpr const char* FX_SOUND_BANK = "fx";

static void play_through_sound_manager(const std::string& bank_name, const std::string& sound_name)
{
    if (SoundManager::instance)
        SoundManager::instance->play(bank_name, sound_name);
}

// One player is shared by all animations; setting it to null silences the frame triggers.
SpriteAnimation::SoundPlayer SpriteAnimation::play_sound = play_through_sound_manager;

static SpriteAnimBank* find_bank(const std::string& bank_name)
{
    if (!ResourceManager::instance)
        return nullptr;
    // Animation banks are read by this module; the manager learns how on first use.
    register_anim_bank_loader();
    // The cast relies on the loader registered above, which produces SpriteAnimBank objects for
    // this resource type.
    return static_cast<SpriteAnimBank*>(ResourceManager::instance->get_anim_bank(bank_name));
}

SpriteAnimation::SpriteAnimation(const std::string& bank_name, const std::string& animation_name, Sprite* target,
                                 bool register_with_manager)
{
    auto_register = register_with_manager;
    // A bank without this animation passes null on, which set_definition logs.
    if (SpriteAnimBank* bank = find_bank(bank_name))
        set_definition(bank->find(animation_name), target);
}

SpriteAnimation::~SpriteAnimation() = default;

void SpriteAnimation::unlink(Reference* other)
{
    // When the sprite itself goes away, the pointer is dropped and the animation stopped, so
    // update cannot reach a dead sprite.
    if (sprite != nullptr && other == sprite)
    {
        sprite = nullptr;
        set_enabled(false);
    }
    Reference::unlink(other);
}

void SpriteAnimation::release()
{
    definition = nullptr;
    sheet = nullptr;
    sprite = nullptr;
    set_enabled(false);
    // The base release comes last because the object may not outlive it; no member is touched
    // afterwards.
    Reference::release();
}

void SpriteAnimation::set_animation(const std::string& bank_name, const std::string& animation_name, Sprite* target)
{
    if (SpriteAnimBank* bank = find_bank(bank_name))
        set_definition(bank->find(animation_name), target);
}

void SpriteAnimation::set_definition(SpriteAnimDefinition* new_definition, Sprite* target)
{
    if (new_definition == nullptr)
    {
        log_message(LogLevel_Error,
                    format_string("NULL Pointer animation sent to sprite %s ", target ? target->name.c_str() : ""));
        return;
    }
    name = new_definition->name;
    play_mode = new_definition->play_mode;
    definition = new_definition;
    sheet = ResourceManager::instance ? ResourceManager::instance->get_sprite_sheet(definition->sprite_sheet) : nullptr;
    speed_factor = 1.0f;
    sprite = target;
    time_left = 0.0f;
    frame = 0;
    direction = 1;
    finished = false;
    // Listening to the sprite is what makes unlink run when it goes away.
    if (sprite != nullptr)
        add_listener(sprite);
    // Enabled before the first frame is set, because set_frame disables the animation again when
    // it has no frames.
    set_enabled(true);
    set_frame(first_frame());
}

int32_t SpriteAnimation::frame_count() const
{
    return definition ? static_cast<int32_t>(definition->frames.size()) : 0;
}

int32_t SpriteAnimation::first_frame() const
{
    return play_mode == AnimPlayMode_PlayOnceReverse ? std::max(frame_count() - 1, 0) : 0;
}

// Needs a definition and a frame index within its list; the callers check this. Area index -1
// leaves the sprite's current picture in place.
void SpriteAnimation::show_frame()
{
    const SpriteAnimFrame& shown = definition->frames[static_cast<size_t>(frame)];
    if (sprite != nullptr && shown.area_index != -1)
        sprite->set_sprite(sheet, shown.area_index);
}

void SpriteAnimation::set_frame(int index)
{
    // An animation without frames has nothing to show or time: it stays still rather than read past its list.
    if (frame_count() == 0)
    {
        set_enabled(false);
        return;
    }
    // With 5 frames, index 9 becomes 4 and -3 becomes 0. The check above must come first, as
    // std::clamp needs an upper bound not below the lower one.
    frame = std::clamp(index, 0, frame_count() - 1);
    const SpriteAnimFrame& shown = definition->frames[static_cast<size_t>(frame)];
    // speed_factor stretches time: a duration of 100 with factor 0.5 lasts 50, so a larger factor
    // plays slower.
    time_left = shown.duration * speed_factor;
    // Ping-pong also starts backward. From frame 0 the first step reaches -1, and update turns
    // that into frame 1 going forward.
    if (play_mode == AnimPlayMode_PingPong || play_mode == AnimPlayMode_PlayOnceReverse)
        direction = -1;
    else if (play_mode == AnimPlayMode_PlayOnce)
        direction = 1;
    set_enabled(true);
    finished = false;
    show_frame();
    if (shown.trigger != FrameTrigger_None)
        fire_frame_trigger(shown);
}

void SpriteAnimation::play()
{
    if (frame_count() == 0)
        return;
    if (finished)
    {
        set_frame(first_frame());
        return;
    }
    if (!enabled)
        set_enabled(true);
    if (frame < 0)
    {
        frame = 0;
        time_left = definition->frames[0].duration * speed_factor;
    }
    // Resuming keeps time_left, so the frame only runs out its remaining time, and its trigger is
    // not fired again.
    show_frame();
    if (play_mode == AnimPlayMode_PingPong || play_mode == AnimPlayMode_PlayOnceReverse)
        direction = -1;
    else if (play_mode == AnimPlayMode_PlayOnce)
        direction = 1;
    finished = false;
}

void SpriteAnimation::update(float& elapsed_ms)
{
    // Owners that tick their own animations may go on calling this after a stop or the end: a disabled animation
    // stays paused where it is, and an ended one is never reported twice.
    const int32_t count = frame_count();
    if (count == 0 || !enabled)
        return;
    // At most one frame is stepped per update and overshoot is dropped: with 20 left and 50
    // elapsed, the next frame still gets its full duration.
    time_left -= elapsed_ms;
    if (time_left > 0.0f)
        return;
    if (direction == 0)
    {
        // The sprite is told last, after the state is settled, so an animation restarted from
        // within that call is not stopped again here.
        finished = true;
        set_enabled(false);
        if (sprite != nullptr)
            sprite->on_animation_finished();
        return;
    }
    frame += direction;
    const bool looping = definition->loop;
    if (frame < 0)
    {
        if (play_mode == AnimPlayMode_PingPong)
        {
            // With 3 frames the order is 0, 1, 2, 1, 0, 1. The limit count - 1 keeps a
            // single-frame animation on frame 0. Ping-pong ignores the loop flag and does not end
            // by itself.
            direction = 1;
            frame = std::min(1, count - 1);
        }
        else if (play_mode == AnimPlayMode_PlayOnceReverse && looping)
        {
            direction = -1;
            frame = count - 1;
        }
        else
        {
            // Direction 0 marks the end for the next update. time_left is already zero or less, so
            // that update goes straight on to the report.
            finished = true;
            direction = 0;
            frame = 0;
        }
    }
    else if (frame >= count)
    {
        if (play_mode == AnimPlayMode_PingPong)
        {
            direction = -1;
            // Steps back past the last frame, which was just shown: with 3 frames, index 3 becomes
            // 1.
            frame = std::max(count - 2, 0);
        }
        else if (play_mode == AnimPlayMode_PlayOnce && looping)
        {
            direction = 1;
            frame = 0;
        }
        else
        {
            finished = true;
            direction = 0;
            frame = 0;
        }
    }
    // The sprite keeps its last frame; the end is reported by the next update.
    if (finished)
        return;
    const SpriteAnimFrame& shown = definition->frames[static_cast<size_t>(frame)];
    time_left = shown.duration * speed_factor;
    if (shown.trigger != FrameTrigger_None)
        fire_frame_trigger(shown);
    show_frame();
}

void SpriteAnimation::fire_frame_trigger(const SpriteAnimFrame& shown)
{
    if (shown.trigger == FrameTrigger_Fx && play_sound != nullptr)
        play_sound(FX_SOUND_BANK, shown.trigger_data);
}
} // namespace Orvane
