#pragma once
#include "engine/core/Callback.h"
#include "engine/core/StackVector.h"
#include "game/data/DamageType.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatModifier.h"
#include "game/rules/StatusEffectsStack.h"

#include <array>
#include <string>
#include <vector>

namespace Murkhollow
{
class Ability;
class Skill;
class StatusEffect;
class Equipment_Item;
class Weapon;

// The numbers and rule state every creature carries: hit points and mana, experience and level, the 22 base stats
// with their timed modifiers, the status effects in force, the learnt skills and abilities with their cooldowns,
// and the hooks through which creature classes react to healing, damage, level-ups and status changes.
// Owns its modifiers and status-effect stacks; the skills, abilities and status-effect definitions it points to
// belong to the Database and must outlive it.
class CharStats
{
public:
    using NameListener = cb::Callback1<void, const std::string&>;
    using AbilityListener = cb::Callback1<void, Ability*>;
    using SkillListener = cb::Callback1<void, Skill*>;

    struct LearnedAbility
    {
        Ability* ability = nullptr;
        int cooldown = 0; // turns left before it can be used again
    };

    CharStats();
    virtual ~CharStats();
    CharStats(const CharStats&) = delete;
    CharStats& operator=(const CharStats&) = delete;

    // Stats. A stat number outside 0..21 reads as 0 and changes nothing.
    int get_stat(int stat) const; // base + derived part, then modifiers
    // The same with the trial's modifiers counted in (none for a null trial).
    int get_stat(int stat, const ModifierTrial* trial) const;
    void set_base_stat(int stat, int value);
    void add_modifier(int stat, int kind, float value, int turns, bool permanent);
    // Removes the first modifier of that stat and kind whose value is within 0.01 of the given one.
    void remove_modifier(int stat, int kind, float value);
    int max_hp() const { return get_stat(Stat_Hp); }
    int max_mana() const { return get_stat(Stat_Mana); }
    // Current hit points = min(max, current + n); with notify, on_hp_restored is told n (not the amount gained).
    void restore_hp(int n, bool notify);
    void restore_mana(int n, bool notify);
    // Never leaves current_hp below 0; dealt (when given) and on_damage_taken get the hit points actually lost.
    bool take_damage(int amount, int* dealt = nullptr);
    // The attack figure of the HUD: the level-and-power term of the damage formula, with melee power for no weapon
    // or a close-range one, accuracy for a ranged one, and 0 for a weapon of any other category.
    int attack_rating(const Weapon* weapon, const ModifierTrial* trial = nullptr) const;
    // The defence figure of the HUD: a third of the resistance and the whole armour absorption, whole points only.
    int defense_rating(const ModifierTrial* trial = nullptr) const;
    // The figure of the piece's kind (attack for a weapon, defence for armour) as it would read with `piece` in
    // the slot `worn` now fills (worn may be null), or with that slot empty when piece is null.
    int rating_with(const Equipment_Item& kind_of, const Equipment_Item* piece, const Equipment_Item* worn) const;

    // Experience. Returns the number of levels gained.
    virtual int add_experience(int amount);
    // The experience the current level needs; never below 1, whatever the difficulty settings say.
    int xp_for_next_level() const;

    // Status effects: only the stacks are kept here; the rules of applying them belong to StatusEffect.
    // turns -1 makes the effect permanent. Returns what on_status_effect_added returns. A name missing from the
    // Database's table is still kept (and logged), with a null definition, so the hooks must accept null.
    virtual int add_status_effect(const std::string& name, int turns);
    virtual void remove_status_effect(const std::string& name);
    bool has_status_effect(const std::string& name, int* levels = nullptr) const;
    // 0 when not in force, -1 when permanent, else the sum of all its counters.
    int status_effect_turns_left(const StatusEffect* effect) const;
    // Sets the first counter of every stack record of that name.
    void reset_status_effect_turns(const std::string& name, int turns);
    bool can_move() const;  // false while an effect in force restricts movement
    bool can_fight() const; // false while an effect in force restricts combat

    // Skills and abilities. Learning a name already known is refused (false) and tells nobody.
    bool has_skill(const Skill* skill) const;
    bool has_ability(const std::string& name) const;
    bool learn_skill(Skill* skill);
    bool learn_ability(Ability* ability);
    int ability_cooldown(const Ability* ability) const; // -1 when not learnt
    bool is_ability_ready(const Ability* ability) const;
    void start_cooldown(const Ability* ability);

    // Deletes the modifiers, pools the status-effect stacks and forgets skills and abilities; tells no listener
    // and calls no hook. Loaders call it before restoring a creature.
    void clear_all();

    // Hooks for the creature classes; they do nothing here.
    virtual void on_hp_restored(int /*amount*/) {}
    virtual void on_mana_restored(int /*amount*/) {}
    virtual void on_level_up(int /*new_level*/) {}
    virtual void on_damage_taken(int /*amount*/) {}
    virtual int on_status_effect_added(StatusEffect* /*effect*/) { return 0; }
    virtual void on_status_effect_removed(StatusEffect* /*effect*/) {}

    // Bonus arrays by DamageType; a type outside 0..16 is ignored.
    void add_type_damage_bonus(int damage_type, int value);
    void add_type_other_bonus(int damage_type, int value);
    int get_type_damage_bonus(int damage_type) const;
    int get_type_other_bonus(int damage_type) const;

    int current_hp = 100;
    int current_mana = 0;
    int experience = 0; // toward the next level; reduced at each level-up
    int total_experience = 0;
    int level = 1;
    std::array<int, STAT_COUNT> base_stats{};
    std::array<std::vector<StatModifier>, STAT_COUNT> modifiers; // per stat, in insertion order
    std::vector<StatusEffectsStack*> status_effects;             // owned; in the order first added
    Orvane::StackVector<StatusEffectsStack*> stack_pool;         // owned spare records
    std::array<int, DAMAGE_TYPE_COUNT> type_damage_bonus{};      // carried for the skills data; no rule reads it
    std::array<int, DAMAGE_TYPE_COUNT> type_other_bonus{};
    std::vector<Skill*> skills;            // in learning order
    std::vector<LearnedAbility> abilities; // in learning order
    std::vector<NameListener> status_effect_added_listeners;
    std::vector<NameListener> status_effect_removed_listeners;
    std::vector<AbilityListener> ability_learned_listeners;
    std::vector<SkillListener> skill_learned_listeners;
};
} // namespace Murkhollow
