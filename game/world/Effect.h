#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

#include <array>
#include <cstdint>
#include <string>

namespace Orvane
{
class ParticleSystem2D;
class ParticleSystemDefs;
} // namespace Orvane

namespace Murkhollow
{
// What an effect shows and how it ends.
enum EffectMode : std::int32_t
{
    Effect_Animation = 0, // a sheet animation played once; ends when the animation does
    Effect_Timed = 1,     // one image; ends on the first frame its time exceeds the duration
    Effect_Static = 2,    // one image; ends only through finish (or when its owner releases it)
    Effect_Particles = 3, // a particle system; ends once the system is no longer alive
};

// The sheet that holds the hit flashes and spell hits named below.
constexpr const char* COMBAT_EFFECTS_SHEET = "combat_effects";
// Slash hits are shown as timed effects of this many milliseconds.
constexpr float SLASH_EFFECT_MS = 500.0f;
// Images of "combat_effects" a melee hit picks one of at random (random_int(0, 9)).
inline constexpr std::array<const char*, 10> slash_effect_names = {
    "slash_diagonal_1", "slash_diagonal_2", "slash_diagonal_3", "slash_diagonal_4", "slash_diagonal_5",
    "slash_diagonal_6", "cross_slash_1",    "cross_slash_2",    "cross_slash_3",    "cross_slash_4",
};
// Animations of the bank "combat_effects" a spell hit picks one of at random (random_int(0, 2)).
inline constexpr std::array<const char*, 3> magic_hit_effect_names = {"magic_hit_02", "magic_hit_03", "magic_hit_04"};

// A short-lived visual on the floor: a hit flash, a slash, a spell burst, a flying projectile. It advances itself
// every frame and, when it is over, runs its end callback once and releases itself; with automatic deletion that
// deletes it, and the lists holding it (which listen to it) drop it. Combat waits for the end callback to move an
// attack on, so every mode is built to end: an animation that cannot play ends the effect on its first frame.
// The end callback must not release the effect itself: ending does that right after it.
class Effect : public Orvane::Sprite, public Orvane::AnimationController
{
public:
    using EndCallback = cb::Callback1<void, Effect*>;

    // A particle effect over a new system built from `definition` (which stays the resource manager's).
    explicit Effect(Orvane::ParticleSystemDefs* definition);
    // Animated: plays the animation `image` of the bank `sheet` once. Otherwise a static image of the sheet that
    // waits for finish.
    Effect(const std::string& sheet, const std::string& image, bool animated);
    // An image of the sheet shown for `duration_ms`.
    Effect(float duration_ms, const std::string& sheet, const std::string& image);
    ~Effect() override;
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    void draw() override;
    // The end of the effect, whatever ends it: the callback (once), then the release.
    void on_animation_finished() override;
    // Kept as a copy; replaces one set before.
    virtual void set_end_callback(const EndCallback& callback);
    // Ends the effect now.
    virtual void finish();
    void update(float& elapsed_ms) override;

    // Makes the effect a projectile: it points from `from` to `to` (radians, 0 along +x), starts at `from` and flies
    // to `to` at 300 ms per 64 pixels, ending on arrival.
    void launch(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to);

    EffectMode get_mode() const { return mode; }
    float get_elapsed() const { return elapsed; }
    float get_duration() const { return duration; }
    bool has_ended() const { return ended; }
    Orvane::ParticleSystem2D* get_particles() const { return particles; }

private:
    // Nothing to wait for: no animation, or one without frames, would never report its end.
    bool animation_cannot_finish() const;
    // Tween callbacks take the moved object; the projectile's is always this effect.
    void on_arrived(Orvane::Object2d* moved);

    EndCallback end_callback;
    bool has_callback = false;
    EffectMode mode = Effect_Static;
    float elapsed = 0.0f;                          // ms since the start
    float duration = 0.0f;                         // ms, timed effects only
    Orvane::ParticleSystem2D* particles = nullptr; // owned; particle effects only
    bool ended = false;
};
} // namespace Murkhollow
