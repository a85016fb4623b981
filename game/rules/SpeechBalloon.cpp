/*
 * Keeps one registered function for the whole program and asks it for a balloon on each take.
 */
#include "game/rules/SpeechBalloon.h"

namespace Murkhollow
{
namespace
{
SpeechBalloon::Source balloon_source = nullptr;
}

SpeechBalloon* SpeechBalloon::take()
{
    return balloon_source != nullptr ? balloon_source() : nullptr;
}

void SpeechBalloon::set_source(Source new_source)
{
    balloon_source = new_source;
}
} // namespace Murkhollow
