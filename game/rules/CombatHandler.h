#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Reference.h"
#include "engine/core/StackVector.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <vector>

namespace Murkhollow
{
class Ability_Active;
class Effect;
class GameObject;
class LiveObject;
class Spell;
class Weapon;

// How the attacker swings: the weapon decides, and with it the action the attacker plays.
enum AttackAnimation : std::int32_t
{
    AttackAnimation_Unarmed = 0,
    AttackAnimation_Melee = 1, // any close weapon but a mace or a staff
    AttackAnimation_Bow = 2,
    AttackAnimation_Mace = 4,
    AttackAnimation_Staff = 5,
    AttackAnimation_Thrown = 6, // any ranged weapon but a bow
};

// Runs every attack of the game: a plain weapon or unarmed attack, an attack ability or a spell. Each one is a
// CombatSequence that checks the attack is allowed and then runs as a staged event on the turn handler's event
// chain: the attacker's animation, for abilities and spells the visuals over the area, then the hits. While a
// sequence runs it holds one count of the turn handler's combat lock, and the turn has already passed on; its end
// ends the attacker's turn. One handler exists while a run is on screen; it owns its sequences, idle and active.
class CombatHandler
{
public:
    class CombatSequence : public Orvane::Reference
    {
    public:
        CombatSequence();
        ~CombatSequence() override;
        CombatSequence(const CombatSequence&) = delete;
        CombatSequence& operator=(const CombatSequence&) = delete;

        // The attacker or the target went away mid-sequence. An attacker's turn still ends here, while the
        // object exists, so that the turn moves on even though no end of the event will find it.
        void on_released(Orvane::Reference* other);
        void unlink(Orvane::Reference* other) override { on_released(other); }

        // Each returns false, with no lock taken and the turn unchanged, when the attack is not allowed; true
        // once the event runs. Refused ability and spell uses may still have done their tile effect, and an
        // ability its cooldown, as the checks that come after those allow.
        bool begin_attack(LiveObject* attacker_value, GameObject* target_value);
        bool begin_ability_attack(Ability_Active* used, LiveObject* attacker_value, int x, int y);
        bool begin_spell(Spell* spell, LiveObject* caster, int x, int y);

        void on_attack_stage(int stage);
        void on_ability_stage(int stage);
        void on_spell_stage(int stage);
        void on_end();
        void on_effect_finished(Effect* effect);

        Ability_Active* ability = nullptr; // null for a plain attack; the Database's
        Orvane::Vector2<int> target_tile;
        LiveObject* attacker = nullptr; // linked both ways while the sequence runs
        GameObject* target = nullptr;   // plain attacks only; linked both ways
        std::int32_t animation = AttackAnimation_Unarmed;
        std::int32_t attack_type = 0; // AttackType
        cb::Callback0<void> advance;  // of the sequence's event
        Weapon* weapon = nullptr;     // in the attacker's hands; not owned

        // From a successful start until the end has run.
        bool is_running() const { return running; }

    private:
        // A pooled sequence starts every use from scratch.
        void reset(LiveObject* attacker_value);
        // The weapons in the attacker's two hand slots, first then second.
        std::vector<Weapon*> hand_weapons() const;
        // Each weapon in turn sets the attack type and the animation, so the second one decides.
        void take_weapon(Weapon* held);
        // The creature an ability may be used on at (x, y): not an NPC, and not the user unless used on itself.
        LiveObject* valid_target(const Ability_Active* used, int x, int y) const;
        // The combat lock and the turn's step, the links, then the event, started at once. False without a turn
        // handler to run it on.
        bool start_event(int stages, cb::Callback1<void, int> on_stage);
        void link(Orvane::Reference* other);
        void drop_link(Orvane::Reference* other);
        // The attacker's turn is over: its end of turn (when it is still whole), the round's end after the hero,
        // and the combat lock back.
        void end_attacker_turn(LiveObject* ending);
        // Stage 2 of abilities and spells: the mana, then one visual per seen tile of the area; the first visual's
        // end moves on, or the stage moves on at once when none was made.
        void show_area_visuals();
        void hit_with_ability(LiveObject* victim, int x, int y);
        // The texts of a dodge, a block or a critical hit; false when the attack missed.
        bool show_miss(LiveObject* victim, int result, const char* dodged_text);
        // One unit of a stackable weapon is spent; the weapon goes when none is left.
        void spend_thrown_unit();

        bool running = false;
        // The attacker and the target as linked; compared with what tells the sequence of a release, which may be
        // an object already partly destroyed.
        Orvane::Reference* attacker_link = nullptr;
        Orvane::Reference* target_link = nullptr;
        // The visual whose end moves the sequence on; linked so that one taken away unfinished (the floor
        // cleared) still moves it on, and a sequence deleted first is never called back.
        Effect* waiting_visual = nullptr;
        Orvane::Reference* waiting_link = nullptr;
    };

    static CombatHandler* instance;
    static constexpr int POOLED_SEQUENCES = 4;

    CombatHandler();
    ~CombatHandler();
    CombatHandler(const CombatHandler&) = delete;
    CombatHandler& operator=(const CombatHandler&) = delete;

    // The last idle sequence, or a new one. The caller starts it and files it with file_sequence.
    CombatSequence* acquire_sequence();
    // A started sequence joins the active ones; one that was refused goes back to the idle ones.
    void file_sequence(CombatSequence* sequence, bool started);
    // An ended sequence leaves the active ones for the idle ones.
    void finish_sequence(CombatSequence* sequence);
    bool start_ability_attack(Ability_Active* used, LiveObject* attacker, int x, int y);
    bool start_spell(Spell* spell, LiveObject* caster, int x, int y);

    std::vector<CombatSequence*> active;
    Orvane::StackVector<CombatSequence*> pool;
};
} // namespace Murkhollow
