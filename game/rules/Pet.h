#pragma once
#include "game/rules/Enemy.h"

#include <string>

namespace Murkhollow
{
// The hero's companion: an enemy of kind Creature_Pet that fights the enemies near it and otherwise keeps close to
// the hero. It keeps the enemy's wait, memory, life bar, icons, save record, arrival and its answer to attacks (so
// it turns on whoever hits it) and decides for itself what it targets, whether it acts and what it does. It uses no
// abilities, ranged attacks or stolen items and never talks on its own.
class Pet : public Enemy
{
public:
    static constexpr float ICON_RISE = 16.0f;

    // Awake from the start, whatever the enemy part rolled.
    explicit Pet(const std::string& entity_name = std::string());

    // The enemy standing where it last saw one; else the nearest enemy in sight, ring by ring, at random among
    // those on one ring; else the hero, unless the pet already stands next to it. Shopkeepers are never targets.
    LiveObject* get_target() const override;
    // 1 when an enemy stands next to it, 2 when it walks toward a target it sees or remembers, else 0.
    int turn_state() override;
    // Attacks a neighbouring enemy, else walks toward its target; walking toward the hero aims at a tile off the
    // hero's row and column, so the pet keeps to the hero's diagonals rather than blocking the corridor.
    void act() override;
    void draw() override;

private:
    // The enemy the ring search finds, when the pet can see it; null with a sight radius of 1 or less.
    LiveObject* nearest_enemy_in_sight() const;
    // The tile it walks toward this turn; false to stand.
    bool choose_destination(LiveObject* target, Orvane::Vector2<int>& destination);
    bool is_neighbour(const GameObject* other) const;
};
} // namespace Murkhollow
