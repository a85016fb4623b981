#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Reference.h"

#include <cstdint>
#include <string>

namespace Orvane
{
class Sprite;
class SpriteAnimDefinition;
class SpriteSheet;
struct SpriteAnimFrame;

// Plays one animation definition on one sprite: counts down each frame's time, steps through the frames by the
// play mode and loop flag, shows each frame's area on the sprite, plays the sound of "fx" frames and tells the
// sprite once when a non-looping animation has ended. The sprite owns it.
//
// "play_once_reverse" runs from the last frame back to the first (and, when looping, wraps to the last again):
// restarting an animation of that mode through set_definition or a finished play starts at its last frame, and
// set_frame points it backward. Run forward, the mode would be a plain play-once.
class SpriteAnimation : public Reference, public AnimationController
{
public:
    // Where "fx" frames send their sound: the sound bank and the sound's name. Plays it through the sound manager
    // by default; tests plug in their own.
    using SoundPlayer = void (*)(const std::string& bank_name, const std::string& sound_name);
    static SoundPlayer play_sound;

    // A bank that cannot be found leaves the animation empty and disabled.
    SpriteAnimation(const std::string& bank_name, const std::string& animation_name, Sprite* sprite,
                    bool auto_register);
    ~SpriteAnimation() override;

    void unlink(Reference* other) override;
    void release() override;
    void update(float& elapsed_ms) override;

    // Nothing happens when the bank is not found.
    void set_animation(const std::string& bank_name, const std::string& animation_name, Sprite* target);
    // A null definition is logged and changes nothing.
    void set_definition(SpriteAnimDefinition* new_definition, Sprite* target);
    // Restarts at `index` (clamped to the frames there are) and fires that frame's trigger.
    void set_frame(int index);
    // Restarts a finished animation; otherwise resumes where it is.
    void play();
    void fire_frame_trigger(const SpriteAnimFrame& shown);

    bool is_finished() const { return finished; }
    int32_t get_frame() const { return frame; }

    SpriteAnimDefinition* definition = nullptr;
    int32_t frame = 0;
    SpriteSheet* sheet = nullptr;
    int32_t play_mode = 0;
    Sprite* sprite = nullptr;
    float time_left = 0.0f;
    // +1 forward, -1 backward, 0 ran out (the end is reported on the next update).
    int32_t direction = 0;
    float speed_factor = 0.0f;
    bool finished = false;

private:
    int32_t frame_count() const;
    // Frame 0, or the last frame for "play_once_reverse".
    int32_t first_frame() const;
    void show_frame();
};
} // namespace Orvane
