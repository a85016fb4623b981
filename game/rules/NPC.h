#pragma once
#include "game/rules/LiveObject.h"

namespace Murkhollow
{
// A creature the hero talks to instead of fighting. The turn handler keeps it among the objects that tick once per
// round; bumping into it calls interact.
class NPC : public LiveObject
{
public:
    NPC() : LiveObject(Creature_NPC) {}
    ~NPC() override = default;

    // What happens when the hero bumps into it.
    virtual void interact() = 0;
};
} // namespace Murkhollow
