/*
 * Carries a walker from this pad to a target tile in three timed stages. activate takes a turn
 * lock and queues an event on the turn handler's chain, which calls on_stage for each stage. A
 * stage ends by calling advance, either at once or when its scale tween reports back through
 * advance_stage, and on_finished then releases the lock and clears up. The traveller is not owned
 * and may go away between stages, so the pad listens to it and on_stage checks it before touching
 * it.
 */
#include "game/world/Teleport_Pad.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Camera2d.h"
#include "game/data/GameSound.h"
#include "game/data/GameCamera.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatIndex.h"
#include "game/rules/TurnHandler.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"

namespace Murkhollow
{
namespace
{
constexpr const char* KEY_FLOOR = "t_floor";
constexpr const char* KEY_TILE_X = "t_tile_X";
constexpr const char* KEY_TILE_Y = "t_tile_Y";

bool is_hero(const GameObject* object)
{
    // The cast gives null for a null object too, so callers may pass a traveller that is already
    // gone.
    const auto* creature = dynamic_cast<const LiveObject*>(object);
    return creature != nullptr && creature->get_kind() == Creature_Hero;
}
} // namespace

Teleport_Pad::Teleport_Pad() : GameObject(Object_TeleportPad)
{
    name = NAME;
    walkable = true;
}

Teleport_Pad::~Teleport_Pad()
{
    // The traveller holds this pad as a listener, so the pad must take itself off before it is
    // destroyed.
    forget_traveller();
}

void Teleport_Pad::draw()
{
    if (busy && traveller != nullptr)
    {
        // Worked out on each draw because the scale changes during the tweens. A 64 x 64 traveller
        // shrunk to half its width measures 32 x 64, so its origin becomes (16, 32).
        const Orvane::Vector2<float> scaled = traveller->get_scaled_size();
        traveller->origin = Orvane::Vector2<float>(scaled.x / 2.0f, scaled.y / 2.0f);
    }
    GameObject::draw();
}

void Teleport_Pad::unlink(Orvane::Reference* other)
{
    // Only the pointer is dropped here; the sequence carries on, and the next on_stage sees null
    // and skips its animation.
    if (other == traveller)
        traveller = nullptr;
    GameObject::unlink(other);
}

void Teleport_Pad::activate(GameObject* walker)
{
    if (busy || walker == nullptr)
        return;
    EventChain* chain = TurnHandler::instance ? TurnHandler::instance->event_chain : nullptr;
    // Checked before any state changes, so a failed start leaves the pad idle and takes no lock.
    if (chain == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Error, "Teleport pad used without a turn handler");
        return;
    }
    traveller = walker;
    // Listening is what brings the traveller's end to unlink; without it the pointer could dangle
    // between stages.
    traveller->add_listener(this);
    busy = true;
    turn_release = TurnHandler::instance->lock_action();
    // advance is stored before start_pending is called, so that it is ready for a stage that
    // finishes at once.
    advance = chain->add_event(STAGES, cb::Callback1<void, int>(this, &Teleport_Pad::on_stage),
                               cb::Callback0<void>(this, &Teleport_Pad::on_finished));
    chain->start_pending();
}

void Teleport_Pad::on_stage(int stage)
{
    // A traveller that went away mid-way leaves nothing to animate; the stages still run out so the lock ends.
    // One whose release is under way, and whose vanishing was cut short by it, is as good as gone.
    if (traveller == nullptr || traveller->released)
    {
        forget_traveller();
        advance();
        return;
    }
    switch (stage)
    {
    case 1:
        vanish();
        break;
    case 2:
        move_traveller();
        break;
    default:
        appear();
        break;
    }
}

void Teleport_Pad::vanish()
{
    GameSound::play(SOUND_TELEPORT);
    traveller->position = get_bounds().get_center();
    Orvane::AnimationManager* manager = Orvane::AnimationManager::instance;
    // Without an animation manager no tween would ever report back, so the stage ends itself.
    if (manager == nullptr)
    {
        advance();
        return;
    }
    const cb::Callback1<void, Orvane::Object2d*> done(this, &Teleport_Pad::advance_stage);
    // Only the width shrinks to 0. This tween alone carries the callback because it is the longer
    // one: 500 ms against 400 ms for the spin, which is over by the time the stage advances.
    manager->start_scale_to(traveller, Orvane::Vector2<float>(0.0f, 1.0f), VANISH_SCALE_MS, false, false, &done);
    manager->start_rotate_to(traveller, VANISH_SPIN_DEGREES, true, VANISH_SPIN_MS, false, false, nullptr);
}

void Teleport_Pad::move_traveller()
{
    Floor* floor = Floor::instance;
    if (floor == nullptr || floor->get_tile(target_tile.x, target_tile.y) == nullptr)
    {
        // A damaged record can aim outside the grid: the traveller reappears where it stood.
        Orvane::log_message(Orvane::LogLevel_Error,
                            Orvane::format_string("Teleport pad %s targets tile (%i, %i) outside the floor",
                                                  name.c_str(), target_tile.x, target_tile.y));
        advance();
        return;
    }
    traveller->position = floor->tile_to_character_position(target_tile.x, target_tile.y);
    // A creature is entered as the tile's occupant through the floor, while any other object only
    // has its tile position set.
    if (auto* creature = dynamic_cast<LiveObject*>(traveller))
        floor->set_occupant(creature, target_tile.x, target_tile.y, true);
    else
        traveller->set_tile_position(target_tile.x, target_tile.y);

    floor->explore_around(target_tile);
    const LiveObject* hero = Run::current_hero();
    // Sight is measured by the current hero, whoever travelled. The traveller stands in when there
    // is no hero, and visibility stays as it was if it is not a creature either.
    if (hero == nullptr)
        hero = dynamic_cast<const LiveObject*>(traveller);
    if (hero != nullptr)
        floor->update_visibility(target_tile, hero->get_stat(Stat_SightRadius));
    RunEvents::get().map_changed();

    Run* run = Run::current();
    Orvane::Camera2d* camera = run != nullptr ? run->camera : nullptr;
    // The view jumps only for the hero. A camera move still running is stopped first, so that it
    // cannot pull the view away from the new position.
    if (camera != nullptr && is_hero(traveller))
    {
        camera->stop_move();
        camera->position = traveller->position;
    }
    advance();
}

void Teleport_Pad::appear()
{
    Orvane::AnimationManager* manager = Orvane::AnimationManager::instance;
    if (manager == nullptr)
    {
        // With no tween to undo the vanishing, full size and zero rotation are set directly.
        traveller->set_scale(1.0f, 1.0f);
        traveller->rotation = 0.0f;
        advance();
        return;
    }
    const cb::Callback1<void, Orvane::Object2d*> done(this, &Teleport_Pad::advance_stage);
    // The scale tween again carries the callback, as its 600 ms outlast the 500 ms spin.
    manager->start_scale_to(traveller, Orvane::Vector2<float>(1.0f, 1.0f), APPEAR_SCALE_MS, false, false, &done);
    manager->start_rotate_to(traveller, 0.0f, false, APPEAR_SPIN_MS, false, false, nullptr);
}

void Teleport_Pad::advance_stage(Orvane::Object2d* /*tweened*/)
{
    // on_finished empties advance, so a tween that ends after that does nothing here.
    if (advance)
        advance();
}

void Teleport_Pad::on_finished()
{
    busy = false;
    // Cleared before the call: the lock is counted, and a second release would free someone else's hold.
    const cb::Callback0<void> release = turn_release;
    turn_release = cb::Callback0<void>();
    advance = cb::Callback0<void>();
    release();
    // The pets are placed around the traveller's tile, so this has to come before the traveller is
    // forgotten.
    if (is_hero(traveller))
        bring_pets_along();
    forget_traveller();
}

void Teleport_Pad::bring_pets_along()
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    const Orvane::Vector2<int> hero_tile = traveller->get_tile_position();
    for (LiveObject* pet : floor->pets)
    {
        const Orvane::Vector2<int> free_tile =
            floor->nearest_walkable(hero_tile, hero_tile.x, hero_tile.y, pet->get_params());
        // The search answers the reference itself when no tile is free: the pet would take the hero's place.
        if (free_tile == hero_tile)
            continue;
        pet->position = floor->tile_to_character_position(free_tile.x, free_tile.y);
        floor->set_occupant(pet, free_tile.x, free_tile.y, true);
        // The colour is saved with its alpha before the pet is made transparent, since it is the
        // end point of the fade. Without an animation manager it is put back at once.
        const Orvane::Color former = pet->color;
        pet->color.a = 0;
        if (Orvane::AnimationManager::instance != nullptr)
            Orvane::AnimationManager::instance->start_color_lerp(pet, former, PET_FADE_MS, false, nullptr, false);
        else
            pet->color = former;
    }
}

void Teleport_Pad::forget_traveller()
{
    // The pad leaves the listener list while the pointer is still valid. Calling this again is
    // harmless, because the pointer is null by then.
    if (traveller != nullptr)
        traveller->remove_listener(this);
    traveller = nullptr;
}

void Teleport_Pad::fill_prop(DungeonProp& out)
{
    using Orvane::format_string;
    // Only the link is written after the GameObject part; the running sequence, with its traveller
    // and callbacks, is not saved.
    GameObject::fill_prop(out);
    out.add(KEY_FLOOR, format_string("%i", t_floor).c_str());
    out.add(KEY_TILE_X, format_string("%i", target_tile.x).c_str());
    out.add(KEY_TILE_Y, format_string("%i", target_tile.y).c_str());
}

void Teleport_Pad::update_from_prop(const DungeonProp& prop)
{
    GameObject::update_from_prop(prop);
    prop.get_int(KEY_FLOOR, t_floor);
    prop.get_int(KEY_TILE_X, target_tile.x);
    prop.get_int(KEY_TILE_Y, target_tile.y);
}
} // namespace Murkhollow
