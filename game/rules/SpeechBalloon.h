#pragma once
#include "engine/core/Sprite.h"

#include <string>

namespace Murkhollow
{
// The balloon a creature speaks in, as the creature holds it: the creature places it above its head and draws
// it, and balloon and creature are each other's reference listeners. The balloons themselves, their looks and
// their pool are the interface's, which registers where a creature takes one from.
class SpeechBalloon : public Orvane::Sprite
{
public:
    using Source = SpeechBalloon* (*)();

    // A balloon to speak in from the registered source; nullptr without a source or when it has none.
    static SpeechBalloon* take();
    // nullptr: creatures find no balloon and stay silent.
    static void set_source(Source source);

    // Shows the words for new_owner for duration_ms at the text scale; a balloon still held tells its previous
    // owner first. The owner places the balloon afterwards.
    virtual void show(const std::string& words, Orvane::Reference* new_owner, float& duration_ms, float scale) = 0;
};
} // namespace Murkhollow
