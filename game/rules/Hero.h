#pragma once
#include "game/rules/HeroClass.h"
#include "game/rules/LiveObject.h"

namespace Murkhollow
{
class Ability;
class LevelUpAnimation;

// The player's creature: a LiveObject of kind hero with its class, its equipment, a slow regeneration of hit
// points and mana on its own ends of turn, a level-up show, an idle "bored" moment, and the adventure-log lines
// that tell the player what happens to it. Its death locks the turn loop until the die action has played.
class Hero : public LiveObject
{
public:
    static constexpr int DEFAULT_REGEN_INTERVAL = 20; // turns
    static constexpr float BORED_MS = 50000.0f;
    static constexpr float BORED_SPEECH_CHANCE = 0.8f;
    // A hopping hero is slower than a walking one.
    static constexpr float HOP_SPEED_FACTOR = 0.8f;
    static constexpr float SHADOW_SCALE = 0.6f;
    static constexpr float BLOOD_SPLAT_DEPTH = 0.1f;

    explicit Hero(HeroClass class_value);
    ~Hero() override;
    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    // The creature, then the level-up burst over it.
    void draw() override;
    // Ends the run: the profile of a normal game is marked dead and its save deleted, the turn loop stays locked
    // until the die action has played, and a splash of blood and remains stay where the hero fell.
    void die() override;
    void on_move_finished(bool arrived) override;
    // With the setting on, a hit ends the automatic walk.
    void on_attacked(LiveObject* attacker) override;
    // Regenerates while alive, then the creature's own upkeep.
    void end_turn() override;
    // The bored clock runs only while the hero idles; any other action sets it back.
    void update(float& elapsed_ms) override;

    void on_hp_restored(int amount) override;
    void on_mana_restored(int amount) override;
    // The level-up show and its log line when levels were gained.
    int add_experience(int amount) override;
    void on_level_up(int new_level) override;
    void on_damage_taken(int amount) override;
    int on_status_effect_added(StatusEffect* effect) override;
    void on_status_effect_removed(StatusEffect* effect) override;

    // The particles, the sound and, with a pad, a rumble.
    void play_level_up();
    // Learning the handling of the weapon held makes the hero prepared for it.
    void on_ability_learned(Ability* ability);
    // Raises the base stats for reaching level n, by the hero's class; once per level gained.
    void apply_level_up_stats(int n);

    HeroClass hero_class;
    int hp_regen_left = DEFAULT_REGEN_INTERVAL;   // end-of-turns until the next hit-point step
    int mana_regen_left = DEFAULT_REGEN_INTERVAL; // end-of-turns until the next mana step
    int hp_regen_interval = DEFAULT_REGEN_INTERVAL;
    int mana_regen_interval = DEFAULT_REGEN_INTERVAL;
    // The turn loop's action lock, released when the die action ends.
    ActionCallback death_release;
    float bored_ms = BORED_MS;                      // idle time left until the next bored moment
    LevelUpAnimation* level_up_animation = nullptr; // owned

private:
    // Explores around the hero and recomputes what it sees, as an effect may change its sight.
    void refresh_view();
};
} // namespace Murkhollow
