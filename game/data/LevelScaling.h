#pragma once

namespace Murkhollow
{
class LiveObject;

// Raises a freshly built enemy or pet from its level to `target_level`: per level gained more hit points (by the
// difficulty's extra percentage and extra amount), vitality, wisdom, agility, dexterity and resistance; then the
// global hit-point scale of the difficulty, full health and mana, and the new level. A creature already at or
// above the target is left exactly as it is.
void scale_creature_to_level(LiveObject* creature, int target_level);
} // namespace Murkhollow
