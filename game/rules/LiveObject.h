#pragma once
#include "game/rules/CharStats.h"
#include "game/rules/WalkableObject.h"

#include <string>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class Equipment;

enum CreatureKind
{
    Creature_Hero = 0,
    Creature_Enemy = 1,
    Creature_NPC = 2, // shopkeepers too
    Creature_Pet = 3,
};

// The base of every creature: the hero, enemies, NPCs, shopkeepers and pets. A floor object (its GameObject part
// carries the tile, footprint and the label shown in texts about it) with a stats block, a kind and a shadow drawn
// under it. It moves as a walker; the floor updates creatures itself through the walker's update. Visuals and turn
// upkeep join later.
class LiveObject : public WalkableObject, public CharStats
{
public:
    static constexpr float SHADOW_DEPTH = 0.97999f;
    static constexpr int SHADOW_ALPHA = 170;

    explicit LiveObject(CreatureKind kind);
    ~LiveObject() override;
    LiveObject(const LiveObject&) = delete;
    LiveObject& operator=(const LiveObject&) = delete;

    // Where texts and effects about the creature are anchored: its position shifted by the sprite's offset.
    Orvane::Vector2<float> get_display_position() const override;

    CreatureKind get_kind() const { return kind; }
    // The name shown in texts about the creature (adventure log, floating texts).
    std::string get_label() const { return label; }
    void set_label(const std::string& text) { label = text; }
    Orvane::Sprite* get_shadow() const { return shadow; }

    // What the creature wears; null until the factory or the hero's constructor gives it one. Owned.
    Equipment* equipment = nullptr;
    // Drawing offset of the sprite from the position.
    Orvane::Vector2<float> sprite_offset;
    Orvane::Sprite* shadow = nullptr; // owned
    bool draw_shadow = true;          // until the creature dies
    CreatureKind kind;
};
} // namespace Murkhollow
