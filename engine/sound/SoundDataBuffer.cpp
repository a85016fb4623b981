/*
 * Drops cached samples and returns their memory, which clear alone keeps.
 */
#include "engine/sound/SoundDataBuffer.h"

namespace Orvane
{
void SoundDataBuffer::clear_samples()
{
    samples.clear();
    samples.shrink_to_fit();
    sample_size = 0;
}
} // namespace Orvane
