#pragma once
#include "engine/core/Vector2.h"
#include "game/rules/StatIndex.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
// One animation or still image of a creature definition, for one creature action.
struct EntityAnim
{
    std::string action;        // the action name ("idle", "walk" ...)
    bool is_animation = false; // an animation of the bank; false: an image of the sprite sheet `bank`
    std::string bank;
    std::string image; // animation or image name
};

// One creature of the creature files. Owns its animation entries. The Database owns the definitions.
class EntityDefinition
{
public:
    EntityDefinition() = default;
    ~EntityDefinition();
    EntityDefinition(const EntityDefinition&) = delete;
    EntityDefinition& operator=(const EntityDefinition&) = delete;

    // A new definition, owned by the caller, sharing nothing with this one (each animation entry is copied).
    EntityDefinition* copy() const;

    std::string name;
    std::string description;
    std::string label; // displayed name, untranslated
    Orvane::Vector2<float> center_offset{0.0f, 0.0f};
    bool fly = false;
    std::int32_t kind = 0;          // CreatureKind
    std::vector<EntityAnim*> anims; // owned, in file order
};

// A named stat block that the factories give a creature.
struct EntityStats
{
    std::string name;
    std::array<std::int32_t, STAT_COUNT> stats{}; // by StatIndex
};

struct EntityWeapon
{
    std::int32_t level = 1; // crafting level; 1 when the file gives none
    std::string name;       // an equipment definition's name
};

struct EntityAbility
{
    std::string name;            // an ability's name
    std::int32_t difficulty = 0; // Difficulty from which the creature has it
};

// A named set of weapons and abilities that the factories give a creature.
struct EntityEquipment
{
    std::string name;
    std::vector<EntityWeapon> weapons;    // in file order
    std::vector<EntityAbility> abilities; // in file order
};
} // namespace Murkhollow
