/*
 * Default for forces without a position: moving the emitter changes nothing.
 */
#include "engine/graphics/ParticleModifier.h"

namespace Orvane
{
void ParticleModifier::move_by(const Vector2<float>&)
{
}
} // namespace Orvane
