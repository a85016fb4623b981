/*
 * Gives the player's creature its reactions on top of LiveObject: what happens to it becomes log
 * lines, floating texts, sounds and pad rumble, and its regeneration, boredom and level gains are
 * kept here. Drawing, attacks, damage, experience, turn ends and frame updates also run the
 * LiveObject version, some before the hero's part and some after. Log lines pass through log_line,
 * which drops empty ones. Floor, turn loop, database and configuration are reached through
 * instance pointers tested before use, so the step that needs one is skipped without it. Status
 * effects coming or going both end in refresh_view.
 */
#include "game/rules/Hero.h"

#include "engine/core/Random.h"
#include "engine/core/Saturate.h"
#include "engine/core/StringUtils.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/rules/Weapon.h"
#include "game/world/CharacterIndications.h"
#include "game/world/Effect.h"
#include "game/world/Floor.h"
#include "game/world/LevelUpAnimation.h"

#include <algorithm>
#include <cstdint>

namespace Murkhollow
{
namespace
{
const Orvane::Color LEVEL_COLOR(100, 100, 0, 255);
const Orvane::Color RECOVERY_COLOR(0, 255, 0, 255);
const Orvane::Color EFFECT_COLOR(0, 100, 0, 255);
constexpr float RECOVERY_TEXT_MS = 1000.0f;

// The hero's lines are filled through the checked formatter, so a faulty translation shows the source text
// instead of reading values that are not there. They are not in the shared table: only the hero writes them.
constexpr TranslatedText REACHED_LEVEL{TextId_Count, "You reached level %i", TextStyle_Printf, "i"};
// Parallel to RAISED_STATS below: on_level_up pairs the two by index, so a stat added or moved in
// one must be added or moved in the other.
constexpr TranslatedText STAT_RAISED[] = {
    {TextId_Count, "Vitality raised to %i", TextStyle_Printf, "i"},
    {TextId_Count, "Wisdom raised to %i", TextStyle_Printf, "i"},
    {TextId_Count, "Agility raised to %i", TextStyle_Printf, "i"},
    {TextId_Count, "Resistance raised to %i", TextStyle_Printf, "i"},
    {TextId_Count, "Dexterity raised to %i", TextStyle_Printf, "i"},
};
constexpr int RAISED_STATS[] = {Stat_Vitality, Stat_Wisdom, Stat_Agility, Stat_Resistance, Stat_Dexterity};
constexpr TranslatedText RECOVERED_HP{TextId_Count, "Recovered %i HP", TextStyle_Printf, "i"};
constexpr TranslatedText RECOVERED_MANA{TextId_Count, "Recovered %i MANA", TextStyle_Printf, "i"};
constexpr TranslatedText GAINED_HP{TextId_Count, "+%i HP", TextStyle_Printf, "i"};
constexpr TranslatedText UNDER_EFFECT{TextId_Count, "You are under the effect [%s]", TextStyle_Printf, "s"};
constexpr TranslatedText UNDER_EFFECT_FOR{TextId_Count, "You are under the effect [%s] for %i turns", TextStyle_Printf,
                                          "si"};
constexpr TranslatedText NO_LONGER_UNDER{TextId_Count, "No longer under the effect [%s]", TextStyle_Printf, "s"};

void log_line(const std::string& text, const Orvane::Color& color)
{
    if (!text.empty())
        RunEvents::get().add_log_line(text, color);
}

// The pad rumbles only in game-pad mode, with vibration on and a pad connected; GameSound checks all three.
void rumble(float left, float right, float duration_ms)
{
    if (GameSound::instance != nullptr)
        GameSound::instance->rumble_motors(left, right, duration_ms);
}

int times(int n, float factor)
{
    return Orvane::saturate_to_int(static_cast<float>(n) * factor);
}

// A current value raised by a regeneration setting of the difficulty file, which may hold any number: the setting
// saturates, NaN or a setting below 0 restores nothing, and the sum stops at the maximum.
int regenerated(int current, float setting, int maximum)
{
    // The sum is formed in 64 bits because a setting saturated to the largest int plus the current
    // value would overflow an int. With 95 of 100 and a setting of 10, 105 is cut to 100.
    const std::int64_t sum = static_cast<std::int64_t>(current) + std::max(Orvane::saturate_to_int(setting), 0);
    return static_cast<int>(std::min<std::int64_t>(sum, maximum));
}
} // namespace

Hero::Hero(HeroClass class_value) : LiveObject(Creature_Hero), hero_class(class_value)
{
    params->allow_pads = true;
    params->allow_stairs = true;
    if (equipment == nullptr)
        equipment = new Equipment(this);
    level_up_animation = new LevelUpAnimation();
    ability_learned_listeners.push_back(AbilityListener(this, &Hero::on_ability_learned));
    if (hero_class == HeroClass_Tombstepper)
    {
        // This class hops, and scaling walk_speed instead of setting it keeps the base speed in
        // effect: 0.8 of whatever LiveObject gave.
        hopping = true;
        walk_speed *= HOP_SPEED_FACTOR;
    }
    shadow->scale = Orvane::Vector2<float>(SHADOW_SCALE, SHADOW_SCALE);
}

Hero::~Hero()
{
    // The member is cleared before the release, so nothing running during it can reach the
    // animation through the hero.
    LevelUpAnimation* owned = level_up_animation;
    level_up_animation = nullptr;
    owned->release();
}

void Hero::draw()
{
    LiveObject::draw();
    level_up_animation->draw();
}

void Hero::die()
{
    draw_shadow = false;
    RunEvents::get().hero_died();
    GameSound::play("hero_dies");
    // The turn loop waits for the die action; without a turn loop nothing waits.
    death_release = TurnHandler::instance != nullptr ? TurnHandler::instance->lock_action() : ActionCallback();
    // The lock has to exist before the action starts, since the action is handed the callback that
    // lets the turn loop go on.
    play_action(Action_Die, death_release);
    visible = false;
    if (Floor* floor = Floor::instance)
    {
        auto* splat = new Effect(COMBAT_EFFECTS_SHEET, "blood_splat", true);
        splat->position = get_bounds().get_center();
        splat->scale = Orvane::Vector2<float>(1.0f, 1.0f);
        splat->depth = BLOOD_SPLAT_DEPTH;
        floor->add_effect_object(splat);
        floor->add_death_remains(tile);
    }
}

void Hero::on_move_finished(bool arrived)
{
    RunEvents::get().walker_step_finished(this, arrived);
}

void Hero::on_attacked(LiveObject* attacker)
{
    LiveObject::on_attacked(attacker);
    if (ConfigManager::instance != nullptr && ConfigManager::instance->break_movement_attacked &&
        Run::current() != nullptr && TurnHandler::instance != nullptr)
        TurnHandler::instance->auto_walk = false;
}

void Hero::end_turn()
{
    // A dead hero neither counts down nor regains anything, so regeneration cannot lift it back
    // above zero.
    if (current_hp > 0)
    {
        --hp_regen_left;
        --mana_regen_left;
        const DatabaseConfig* config = Database::instance != nullptr ? &Database::instance->config : nullptr;
        // With an interval of 20 the counter goes from 20 to 0 in 20 ends of turn, restores once
        // and starts again at 20. Without a database nothing is restored, yet the counter still
        // restarts.
        if (hp_regen_left <= 0)
        {
            if (config != nullptr)
                current_hp = regenerated(current_hp, config->hp_restored_per_turns, max_hp());
            hp_regen_left = hp_regen_interval;
        }
        if (mana_regen_left <= 0)
        {
            if (config != nullptr)
                current_mana = regenerated(current_mana, config->mana_restored_per_turns, max_mana());
            mana_regen_left = mana_regen_interval;
        }
    }
    LiveObject::end_turn();
}

void Hero::update(float& elapsed_ms)
{
    level_up_animation->update(elapsed_ms);
    if (current_action != Action_Idle)
    {
        bored_ms = BORED_MS;
    }
    else
    {
        bored_ms -= elapsed_ms;
        // The clock restarts before the roll, so a failed roll waits another full 50 seconds. The
        // hero turns to face down each time, but speaks only with a chance of 0.8.
        if (bored_ms <= 0.0f)
        {
            bored_ms = BORED_MS;
            set_direction(Direction_Down);
            if (Orvane::random_chance(BORED_SPEECH_CHANCE) && Database::instance != nullptr)
                say(Database::instance->random_sentence("HERO_BORED"));
        }
    }
    LiveObject::update(elapsed_ms);
}

void Hero::on_hp_restored(int amount)
{
    RunEvents::get().show_floating_text(Indication_Gain, this, fill_text(GAINED_HP, {TextValue(amount)}),
                                        RECOVERY_TEXT_MS);
    log_line(fill_text(RECOVERED_HP, {TextValue(amount)}), RECOVERY_COLOR);
}

void Hero::on_mana_restored(int amount)
{
    RunEvents::get().show_floating_text(Indication_Gain, this,
                                        Orvane::format_string("+%i %s", amount, translated("Mana").c_str()),
                                        RECOVERY_TEXT_MS);
    // Warriors and assassins hardly use mana: a line for each potion would only fill the log.
    if (hero_class == HeroClass_Wizard || hero_class == HeroClass_Shaman || hero_class == HeroClass_Tombstepper)
        log_line(fill_text(RECOVERED_MANA, {TextValue(amount)}), RECOVERY_COLOR);
}

int Hero::add_experience(int amount)
{
    const int gained = LiveObject::add_experience(amount);
    // The show and the line come once per call and name the final level, however many levels the
    // points brought.
    if (gained > 0)
    {
        play_level_up();
        log_line(fill_text(REACHED_LEVEL, {TextValue(level)}), LEVEL_COLOR);
    }
    return gained;
}

void Hero::on_level_up(int new_level)
{
    // Stats are raised first because the lines below report the new totals, not the amounts added.
    apply_level_up_stats(new_level);
    for (size_t i = 0; i < std::size(RAISED_STATS); ++i)
        log_line(fill_text(STAT_RAISED[i], {TextValue(base_stats[static_cast<size_t>(RAISED_STATS[i])])}), LEVEL_COLOR);
}

void Hero::play_level_up()
{
    level_up_animation->depth = depth + 0.0000001f;
    level_up_animation->play(this);
    GameSound::play("in_game_level_up");
    rumble(0.3f, 0.7f, 300.0f);
}

void Hero::on_damage_taken(int amount)
{
    LiveObject::on_damage_taken(amount);
    if (current_hp <= 0)
    {
        if (GameSound::instance != nullptr)
            GameSound::instance->rumble(2);
        return;
    }
    rumble(0.0f, 0.8f, 80.0f);
}

int Hero::on_status_effect_added(StatusEffect* effect)
{
    if (effect != nullptr)
    {
        RunEvents::get().hero_effect_added(effect->name);
        // A negative count of turns gives no number to show, so such an effect gets the same line
        // as a permanent one.
        const int turns = status_effect_turns_left(effect);
        if (effect->permanent || turns < 0)
            log_line(fill_text(UNDER_EFFECT, {TextValue(effect->get_label())}), EFFECT_COLOR);
        else
            log_line(fill_text(UNDER_EFFECT_FOR, {TextValue(effect->get_label()), TextValue(turns)}), EFFECT_COLOR);
    }
    refresh_view();
    return 0;
}

void Hero::on_status_effect_removed(StatusEffect* effect)
{
    if (effect != nullptr)
    {
        RunEvents::get().hero_effect_removed(effect);
        log_line(fill_text(NO_LONGER_UNDER, {TextValue(effect->get_label())}), EFFECT_COLOR);
    }
    refresh_view();
}

void Hero::refresh_view()
{
    if (Floor* floor = Floor::instance)
    {
        // Visibility is computed after the exploring and with the sight radius as it now stands;
        // the map event goes last so that its receivers find both done.
        floor->explore_around(tile);
        floor->update_visibility(tile, get_stat(Stat_SightRadius));
        RunEvents::get().map_changed();
    }
}

void Hero::on_ability_learned(Ability* ability)
{
    // Goes on only for an ability with "_handling" in its name while the hero is unprepared; the
    // weapon in the slot must then name that same ability. Learning the handling of some other
    // weapon changes nothing.
    if (ability == nullptr || ability->name.find("_handling") == std::string::npos ||
        !has_status_effect(Weapon::UNPREPARED) || equipment == nullptr)
        return;
    // dynamic_cast yields null for an empty slot as well as for an item that is not a Weapon, so
    // one test covers both.
    const auto* weapon = dynamic_cast<const Weapon*>(equipment->get_slot(EquipmentSlot_Weapon));
    if (weapon == nullptr || ability->name != weapon->handling_ability())
        return;
    StatusEffect* unprepared =
        Database::instance != nullptr ? Database::instance->find_status_effect(Weapon::UNPREPARED) : nullptr;
    if (unprepared != nullptr)
        unprepared->remove(this);
}

// The five main gains grow with n, so higher levels bring more: at n = 10 a warrior adds 10 + 11 =
// 21 vitality, 10 + 4 = 14 wisdom, 18 agility, 20 resistance and 16 dexterity. A second call for
// the same level would add them again.
void Hero::apply_level_up_stats(int n)
{
    struct Gains
    {
        // The brace lists below fill these fields by position, and all are ints, so a changed
        // order would still compile and raise the wrong stats.
        int vitality, wisdom, agility, resistance, dexterity;
    };
    // A class not listed in the switches gains n in each of the five stats and no extra point
    // below.
    Gains gains{n, n, n, n, n};
    switch (hero_class)
    {
    case HeroClass_Warrior:
        gains = {n + times(n, 1.1f), n + times(n, 0.4f), n + times(n, 0.8f), 2 * n, n + times(n, 0.6f)};
        break;
    case HeroClass_Wizard:
        gains = {2 * n, n + times(n, 1.5f), 2 * n, n + times(n, 0.7f), 2 * n};
        break;
    case HeroClass_Assassin:
        // Subtracting a negative product adds it: at n = 10, 10 - (-11) = 21 agility and
        // dexterity.
        gains = {n + times(n, 0.9f), 2 * n, n - times(n, -1.1f), n + times(n, 0.8f), n - times(n, -1.1f)};
        break;
    case HeroClass_Shaman:
        gains = {2 * n, n + times(n, 1.5f), 2 * n, n + times(n, 0.8f), 2 * n};
        break;
    case HeroClass_Tombstepper:
        // The products stand alone here, without the added n, so this class gains less: at n = 10
        // it gets 10, 15, 11, 9 and 10.
        gains = {n, times(n, 1.5f), times(n, 1.1f), times(n, 0.9f), n};
        break;
    default:
        break;
    }
    base_stats[Stat_Vitality] += gains.vitality;
    base_stats[Stat_Wisdom] += gains.wisdom;
    base_stats[Stat_Agility] += gains.agility;
    base_stats[Stat_Resistance] += gains.resistance;
    base_stats[Stat_Dexterity] += gains.dexterity;
    // The second switch adds one flat point to a single stat, the same at each level whatever n
    // is.
    switch (hero_class)
    {
    case HeroClass_Warrior:
    case HeroClass_Tombstepper:
        base_stats[Stat_MeleePower] += 1;
        break;
    case HeroClass_Wizard:
    case HeroClass_Shaman:
        set_base_stat(Stat_Mana, base_stats[Stat_Mana] + 1);
        break;
    case HeroClass_Assassin:
        set_base_stat(Stat_Accuracy, base_stats[Stat_Accuracy] + 1);
        break;
    default:
        break;
    }
}

} // namespace Murkhollow
