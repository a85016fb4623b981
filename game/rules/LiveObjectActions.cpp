/*
 * Shows what a creature is doing and reports when it is done. Actions go through play_action,
 * which picks a still image or a cached animation and keeps one pending callback; it runs when the
 * animation ends, when another action cuts it short, or at once if there is nothing to wait for.
 * Close attacks give the caller's callback to a bump toward the target and back, ranged ones to a
 * projectile. Callbacks can run before the starting call returns, so callers must have their own
 * state ready first.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/data/GameSound.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
void play_sound(const char* effect)
{
    if (effect != nullptr)
        GameSound::play(effect);
}

// Runs the callback when the scope ends, whichever way it ends.
struct CompleteOnExit
{
    LiveObject::ActionCallback callback;
    ~CompleteOnExit() { callback(); }
};

float distance_between(const Orvane::Vector2<float>& a, const Orvane::Vector2<float>& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

void LiveObject::run_pending_callback()
{
    if (pending_callback.get_base() == nullptr)
        return;
    // Cleared before it runs: the callback may well play the next action.
    const ActionCallback callback = pending_callback;
    pending_callback = ActionCallback();
    callback();
}

// Starts the visual for code and stores callback until its end. Idle takes two calls: the first
// completes the running action and only sets idle_requested; the second, finding the flag set,
// goes on to switch the visual.
void LiveObject::play_action(ActionCode code, const ActionCallback& callback)
{
    if (code == Action_Idle && !idle_requested)
    {
        // Idle waits for the next update, so that whatever asked for it finishes its own frame first; the action
        // it cuts short is complete now.
        run_pending_callback();
        idle_requested = true;
        return;
    }
    // Any action that gets this far withdraws a waiting Idle, so a walk resumed right after a stop
    // leaves no Idle request behind.
    idle_requested = false;
    // An action cut short by another is complete: its caller must not wait for it forever. It is told once the new
    // action is set up, so that whatever it plays next takes over cleanly (and completes this one in turn).
    const CompleteOnExit cut_short{pending_callback};
    current_action = code;
    pending_callback = callback;

    auto found = std::find_if(actions.begin(), actions.end(),
                              [code](const ActionVisual* visual) { return visual->code == code; });
    if (found == actions.end())
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Could not find action %s (%i) for object %s",
                                                  action_name_from_code(code).c_str(), static_cast<int>(code),
                                                  name.c_str()));
        // Nothing will play, so nothing could report an end. The new callback runs here, and the
        // one cut short follows as the function returns.
        run_pending_callback();
        return;
    }
    const ActionVisual* visual = *found;
    if (!visual->animated)
    {
        if (current_animation != nullptr)
            current_animation->set_enabled(false);
        set_sprite(visual->bank, visual->name);
        // A still image has no last frame to wait for, so the action is complete as soon as it is
        // shown.
        run_pending_callback();
        return;
    }
    if (current_animation != nullptr && current_animation->name == visual->name)
    {
        const bool backward = current_animation->play_mode == Orvane::AnimPlayMode_PlayOnceReverse;
        const int last = current_animation->definition != nullptr
                             ? static_cast<int>(current_animation->definition->frames.size()) - 1
                             : 0;
        // The same animation is rewound rather than set up again. Played in reverse it starts at
        // its last frame: with 8 frames that is index 7, and forward it is 0.
        current_animation->set_frame(backward ? last : 0);
        return;
    }
    if (current_animation != nullptr)
        current_animation->set_enabled(false);
    auto cached = std::find_if(animation_cache.begin(), animation_cache.end(),
                               [visual](const Orvane::SpriteAnimation* animation) {
                                   return animation->name == visual->name;
                               });
    Orvane::SpriteAnimation* animation = nullptr;
    if (cached != animation_cache.end())
    {
        animation = *cached;
        if (animation->definition != nullptr)
            animation->set_definition(animation->definition, this);
    }
    else
    {
        // Updated by this creature, not by the manager, so it stops with it.
        animation = new Orvane::SpriteAnimation(visual->bank, visual->name, this, false);
        animation->name = visual->name;
        animation_cache.push_back(animation);
    }
    current_animation = animation;
    if (animation->definition == nullptr || animation->definition->frames.empty())
    {
        // A bank or animation that cannot be found would never report its end.
        run_pending_callback();
    }
}

// The callback runs before health is checked, so a creature killed by it is not sent back to Idle
// over its death action.
void LiveObject::on_animation_finished()
{
    run_pending_callback();
    if (current_hp > 0)
        play_action(Action_Idle, ActionCallback());
}

void LiveObject::on_walk_started()
{
    play_action(Action_Walk, ActionCallback());
}

void LiveObject::on_walk_stopped()
{
    play_action(Action_Idle, ActionCallback());
}

// The caller's callback goes to one place per branch: the bump, the projectile or play_action.
// Handing it to two would complete the attack twice.
void LiveObject::play_attack(Item* thrown, const Orvane::Vector2<float>& target, ActionCode code,
                             const ActionCallback& callback)
{
    const char* sound = nullptr;
    switch (code)
    {
    case Action_AttackSword:
        sound = "ingame_attack_sword";
        break;
    case Action_AttackMace:
        sound = "ingame_attack_mace";
        break;
    case Action_AttackStaff:
        sound = "ingame_attack_staff";
        break;
    case Action_AttackBow:
        sound = "ingame_attack_bow";
        break;
    default:
        break;
    }
    switch (code)
    {
    case Action_Attack:
    case Action_AttackSword:
    case Action_AttackMace:
    case Action_AttackStaff:
        play_sound(sound);
        play_action(code, ActionCallback());
        bump_toward(target, callback);
        return;
    case Action_AttackBow:
    case Action_Throw:
    {
        play_sound(sound);
        play_action(code, ActionCallback());
        const float half = get_height() / 2.0f;
        // The launch point is half a height up from position: for a height of 32 at (100, 200) an
        // arrow starts at (100, 184) and a thrown item at (84, 184).
        Orvane::Vector2<float> from(position.x, position.y - half);
        std::string sheet = "equipment";
        std::string image = "arrow";
        if (code == Action_Throw)
        {
            from.x -= half;
            if (thrown != nullptr)
            {
                sheet = thrown->get_sheet_name();
                image = thrown->get_area_name();
            }
        }
        // Time grows with distance, so near and far shots fly at about the same speed. It is
        // measured from position, not from the shifted launch point.
        const float duration = distance_between(position, target) * FLIGHT_MS_PER_PIXEL;
        // Nothing to fly with, or nowhere to fly: the attack still has to complete.
        if ((code == Action_Throw && thrown == nullptr) ||
            !RunEvents::get().throw_projectile(from, target, sheet, image, duration, &callback, depth))
            callback();
        return;
    }
    default:
        play_action(code, callback);
        return;
    }
}

void LiveObject::finish_at_once(const Orvane::Vector2<float>&, ActionCode, const ActionCallback& callback)
{
    callback();
}

// Moves half way along the longer axis only, so the bump is never diagonal. From (100, 100) toward
// (164, 132) the gaps are 64 and 32, so the turning point is (132, 100). Equal gaps go sideways.
void LiveObject::bump_toward(const Orvane::Vector2<float>& target, const ActionCallback& callback)
{
    // Kept in a member because the move's own callbacks carry only the object; on_bump_back
    // fetches it from here.
    bump_callback = callback;
    Orvane::Vector2<float> halfway = position;
    if (std::fabs(target.y - position.y) > std::fabs(target.x - position.x))
        halfway.y = position.y + (target.y - position.y) / 2.0f;
    else
        halfway.x = position.x + (target.x - position.x) / 2.0f;
    if (Orvane::AnimationManager::instance == nullptr)
    {
        on_bump_back(this);
        return;
    }
    const cb::Callback1<void, Orvane::Object2d*> out(this, &LiveObject::on_bump_out);
    Orvane::AnimationManager::instance->start_move_to(this, halfway, BUMP_MS, false, &out);
}

void LiveObject::on_bump_out(Orvane::Object2d*)
{
    Orvane::Vector2<float> home = position;
    // The way back leads to the creature's tile, since position now holds the halfway point.
    if (Floor::instance != nullptr)
        home = Floor::instance->tile_to_character_position(tile.x, tile.y);
    // A creature that died or goes away in mid-bump makes no way back: the attack still has to complete.
    if (Orvane::AnimationManager::instance == nullptr || released || current_hp <= 0)
    {
        position = home;
        on_bump_back(this);
        return;
    }
    const cb::Callback1<void, Orvane::Object2d*> back(this, &LiveObject::on_bump_back);
    Orvane::AnimationManager::instance->start_move_to(this, home, BUMP_MS, false, &back);
}

void LiveObject::on_bump_back(Orvane::Object2d*)
{
    const ActionCallback callback = bump_callback;
    // Emptied before the call, so a bump started from inside the callback can store its own
    // without losing it.
    bump_callback = ActionCallback();
    callback();
    if (current_hp > 0 && !released)
        play_action(Action_Idle, ActionCallback());
}

void LiveObject::act()
{
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->next_actor();
}

// Returns whether the sequence began, not whether the blow landed. The creature turns to the
// target even if no combat handler exists.
bool LiveObject::attack(GameObject* target)
{
    face_object(target);
    CombatHandler* combat = CombatHandler::instance;
    if (combat == nullptr)
        return false;
    CombatHandler::CombatSequence* sequence = combat->acquire_sequence();
    const bool started = sequence->begin_attack(this, target);
    combat->file_sequence(sequence, started);
    return started;
}

void LiveObject::on_attacked(LiveObject*)
{
}
} // namespace Murkhollow
