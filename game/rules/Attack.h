#pragma once

namespace Murkhollow
{
class LiveObject;

// How an attack ended. No rule rolls a block; the combat sequences still show one when they are told of it.
enum AttackResult
{
    AttackResult_Hit = 0,
    AttackResult_Dodged = 1,
    AttackResult_Blocked = 2,
    AttackResult_Critical = 3,
};

// The kind of a hit: what the attacker's own power and the defender's defence are read from.
enum AttackType
{
    AttackType_Unarmed = 0,
    AttackType_Melee = 1,
    AttackType_Ranged = 2,
};

// Decides one weapon, unarmed or ability hit: dodged (damage 0), a hit or a critical (damage doubled), with the
// damage written to `damage` (which may be null) after the status effects and passive abilities of both sides have
// changed it. Draws from the engine's generator: the dodge, the damage roll, the critical. Null creatures deal 0.
AttackResult roll_attack(int type, LiveObject* attacker, LiveObject* defender, int* damage);

// The damage before its roll (3841..4096 / 4096 of it is dealt, times 10) and before criticals and modifiers: the
// level-and-power term weakened by the defender's resistance and armour, for ranged hits by the distance too.
// Negative when the distance makes the defence factor negative; 0 for an unknown type.
float attack_base_damage(int type, const LiveObject* attacker, const LiveObject* defender);

// Runs the doing-damage operations of the attacker's status effects and passive abilities, then the
// taking-damage operations of the defender's, over `damage`: kind multiply scales it, kind add adds to it.
float apply_combat_operations(float damage, const LiveObject* attacker, const LiveObject* defender);

// Writes a hit into the adventure log in red: a sentence of the dictionary for the hero's hits and for hits on the
// living hero (with "%damage%", "%attacker%" and "%attacked%" filled in; the names once, whatever they hold), the
// plain damage line for a hit between two other creatures. Nothing without a log.
void log_attack(LiveObject* attacker, LiveObject* target, int damage);

// A creature's hit points ran out: its death line, and for an enemy killed while the hero lives the boss and ghost
// alerts, achievements and counters, the hero's experience, the loot, the kill count and the quests; then the
// creature dies (LiveObject::die).
void on_creature_death(LiveObject* creature);

// A spell's damage: (magic power + level) x power, of which the target's magic resistance removes at most 90 %;
// never below 1.
int spell_damage(LiveObject* caster, LiveObject* target, float power);
} // namespace Murkhollow
