#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Orvane
{
class ParticleModifier;

// The properties a particle's curves shape over its life.
enum ParticleCurve
{
    ParticleCurve_Red = 0,
    ParticleCurve_Green = 1,
    ParticleCurve_Blue = 2,
    ParticleCurve_Scale = 3,
    ParticleCurve_Alpha = 4,
    ParticleCurve_Count = 5,
};

// One (time, value) step of a curve; time is a fraction 0..1 of the particle's life.
using ParticleCurveStep = std::pair<float, float>;

// One emitter as a particle file describes it. Copied by value; the modifiers it points at belong to the
// ParticleSystemDefs that holds it.
class ParticleEmitterDef
{
public:
    std::string name;
    std::string sheet;
    // An area of `sheet`, or a texture name when `sheet` is empty.
    std::string image;
    Vector2<float> position;
    std::vector<ParticleModifier*> modifiers;
    bool repeat = true;
    // Ms during which the emitter emits even without repeat.
    float emitter_life = 0.0f;
    float trigger_frequency = 100.0f;
    int32_t release_quantity = 10;
    Color color = Color(255, 255, 255, 255);
    float released_alpha = 0.2f;
    // Kept for the file's sake; emission does not use it.
    float released_alpha_variation = 0.1f;
    float released_rotation = 0.0f;
    float released_rotation_variation = 0.0f;
    float released_scale = 5.0f;
    float released_scale_variation = 0.5f;
    // Hundredths of a pixel per 16.6 ms.
    float released_speed = 100.0f;
    float released_speed_variation = 10.0f;
    float released_life = 600.0f;
    float released_life_variation = 10.0f;
    int32_t blend_mode = 2;
    // Indexed by ParticleCurve; steps in file order.
    std::vector<ParticleCurveStep> curves[ParticleCurve_Count];
    int32_t max_particles = 50;
};
} // namespace Orvane
