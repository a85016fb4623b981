#pragma once
#include "game/rules/CharStats.h"

#include <string>

namespace Murkhollow
{
enum CreatureKind
{
    Creature_Hero = 0,
    Creature_Enemy = 1,
    Creature_NPC = 2, // shopkeepers too
    Creature_Pet = 3,
};

// The base of every creature: the hero, enemies, NPCs, shopkeepers and pets. So far it is a stats block with the
// creature's kind and the display name that texts about it use; the walker, visuals and turn upkeep join it later.
class LiveObject : public CharStats
{
public:
    explicit LiveObject(CreatureKind kind);
    ~LiveObject() override = default;

    CreatureKind get_kind() const { return kind; }
    // The name shown in texts about the creature (adventure log, floating texts).
    std::string get_label() const { return label; }
    void set_label(const std::string& text) { label = text; }

    std::string label;
    CreatureKind kind;
};
} // namespace Murkhollow
