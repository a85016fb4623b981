/*
 * Chooses the enemy the player aims at, marks it, and shows and uses the area an ability would
 * hit. The state shared by these methods is the target, an offset in tiles from it, and the tile
 * selector, whose mode tells a single marker from an area. Cycling collects the visible enemies,
 * sets the target and refreshes either the marker or the ability's preview. The mouse previews the
 * tile under the pointer, while the pad works from the target or, without one, from an area
 * proposed beside the hero. Acting on the target then sends the resulting tile to the ability or
 * to an ordinary click.
 */
#include "engine/core/Sprite.h"
#include "game/data/GameCamera.h"
#include "game/data/Localization.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/EquipmentTypes.h"
#include "game/rules/Hero.h"
#include "game/rules/Weapon.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The targeted enemy, its marker, and the preview of the area an ability would hit.

namespace Murkhollow
{
namespace
{
constexpr const char* NO_ENEMIES_ALERT = "NO ENEMIES IN SIGHT";
constexpr const char* NO_TARGET_ALERT = "No Target Selected";
const Orvane::Color GREEN(0, 255, 0, 255);
const Orvane::Color RED(255, 0, 0, 255);

// The ability chosen in the bar, if it is an attack or a spell; null in every other case, which
// the callers take as nothing to aim.
Ability_Active* selected_active_ability()
{
    const Main_Bar* bar = Main_Bar::instance;
    if (bar == nullptr)
        return nullptr;
    const Main_Bar::ActionContainer* container = bar->action_containers[Main_Bar::ABILITY_ACTION];
    if (container == nullptr || !container->has_ability || container->ability == nullptr)
        return nullptr;
    if (container->ability->kind != AbilityKind_Attack && container->ability->kind != AbilityKind_Spell)
        return nullptr;
    return dynamic_cast<Ability_Active*>(container->ability);
}

// A missing floor or a tile the floor does not return counts as not seen.
bool tile_seen(const Floor* floor, const Orvane::Vector2<int>& at)
{
    const Tile* tile = floor != nullptr ? floor->get_tile(at.x, at.y) : nullptr;
    return tile != nullptr && tile->in_view;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one starting at 10 fail on 10 < 10.
bool overlaps(const Orvane::Rectangle<float>& a, const Orvane::Rectangle<float>& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Empty hands, or no equipment at all, count as close range.
bool hero_weapon_ranged(const Hero* hero)
{
    const Equipment* equipment = hero != nullptr ? hero->equipment : nullptr;
    const auto* weapon =
        equipment != nullptr ? dynamic_cast<const Weapon*>(equipment->get_slot(EquipmentSlot_Weapon)) : nullptr;
    return weapon != nullptr && weapon->category != WeaponCategory_CloseRange;
}

// The fraction is cut off, so a diagonal neighbour at 1.41 also gives 1; a caller that wants only
// side neighbours must test the alignment as well. Reckoning in double keeps the subtraction from
// overflowing an int.
int truncated_distance(const Orvane::Vector2<int>& a, const Orvane::Vector2<int>& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
} // namespace

// Forgets the target together with its offset and hides the marker. The offset must go too, or it
// would shift the aim at the next target.
void GameScreen::drop_target()
{
    set_target(nullptr);
    target_offset = Orvane::Vector2<int>(0, 0);
    if (tile_selector != nullptr)
    {
        tile_selector->set_visible(false);
        tile_selector->mode = TileSelector::MODE_SINGLE;
        if (tile_selector->get_target_marker() != nullptr)
            tile_selector->get_target_marker()->set_visible(false);
    }
}

// Moves the target to the next or previous visible enemy, or picks the nearest when there was
// none. The result only tells whether a search was made: it is true even when no enemy was found,
// so callers must look at target itself.
bool GameScreen::cycle_target(bool alert_if_none, bool forward)
{
    const Floor* floor = Floor::instance;
    if (hero == nullptr || floor == nullptr)
        return false;
    // The sight radius is a stat that modifiers can raise without bound: the scan is clipped to the grid and the
    // distances are reckoned in 64 bits.
    const std::int64_t r = std::max(0, hero->get_stat(Stat_SightRadius));
    if (tile_selector != nullptr)
    {
        tile_selector->set_mode(TileSelector::MODE_SINGLE);
        if (tile_selector->get_target_marker() != nullptr)
            tile_selector->get_target_marker()->set_visible(false);
    }
    target_offset = Orvane::Vector2<int>(0, 0);

    const Orvane::Vector2<int> centre = hero->get_tile_position();
    // view_min and view_end both lie outside the scanned range, hence the +1 and -1. With the hero
    // at x 5, a radius of 8, view_min.x 2 and view_end.x 12 the columns run from 3 to 11, and the
    // grid's limits cut them further if needed.
    const std::int64_t x_first = std::max<std::int64_t>({centre.x - r, 0, floor->view_min.x + 1});
    const std::int64_t x_last = std::min<std::int64_t>({centre.x + r, floor->grid_size.x - 1, floor->view_end.x - 1LL});
    const std::int64_t y_first = std::max<std::int64_t>({centre.y - r, 0, floor->view_min.y + 1});
    const std::int64_t y_last = std::min<std::int64_t>({centre.y + r, floor->grid_size.y - 1, floor->view_end.y - 1LL});
    // Without a camera the rectangle is made so large that the on-screen test rejects no enemy at
    // ordinary coordinates.
    const Orvane::Rectangle<float> visible =
        camera != nullptr ? camera->get_bounds() : Orvane::Rectangle<float>(-1e30f, -1e30f, 2e30f, 2e30f);
    // Filled row by row from the top, left to right within a row; this is the order in which the
    // target is cycled.
    std::vector<LiveObject*> candidates;
    for (std::int64_t y = y_first; y <= y_last; ++y)
    {
        for (std::int64_t x = x_first; x <= x_last; ++x)
        {
            const std::int64_t dx = x - centre.x;
            const std::int64_t dy = y - centre.y;
            // Keeps the scan to a circle: with a radius of 5, an offset of (3, 4) gives 25 and
            // stays, while (4, 4) gives 32 and is skipped.
            if (dx * dx + dy * dy > r * r)
                continue;
            const Tile* tile = floor->get_tile(static_cast<int>(x), static_cast<int>(y));
            if (tile == nullptr || !tile->in_view || tile->occupant == nullptr || tile->occupant == hero)
                continue;
            auto* creature = dynamic_cast<LiveObject*>(tile->occupant);
            if (creature == nullptr || creature->get_kind() != Creature_Enemy ||
                !overlaps(creature->get_bounds(), visible))
                continue;
            candidates.push_back(creature);
        }
    }

    if (candidates.empty())
    {
        set_target(nullptr);
        if (alert_if_none && Gui_Alerts::instance != nullptr)
            Gui_Alerts::instance->show_alert(translated(NO_ENEMIES_ALERT), Alert_Bad);
        return true;
    }
    LiveObject* chosen = nullptr;
    const auto current = std::find(candidates.begin(), candidates.end(), target);
    if (target != nullptr && current != candidates.end())
    {
        // Wraps at both ends: with A, B and C in sight, forward from C gives A and backward from A
        // gives C.
        if (forward)
            chosen = current + 1 == candidates.end() ? candidates.front() : *(current + 1);
        else
            chosen = current == candidates.begin() ? candidates.back() : *(current - 1);
    }
    else if (target != nullptr)
    {
        // The old target is out of sight or gone, so cycling starts over at the first enemy in
        // scan order.
        chosen = candidates.front();
    }
    else
    {
        // With no target so far the nearest enemy is taken. Squared distances rank the same as
        // real ones, and the strict comparison keeps the earlier candidate on a tie.
        float best = 0.0f;
        for (LiveObject* candidate : candidates)
        {
            const Orvane::Vector2<float> d = candidate->position - hero->position;
            const float distance = d.x * d.x + d.y * d.y;
            if (chosen == nullptr || distance < best)
            {
                chosen = candidate;
                best = distance;
            }
        }
    }
    set_target(chosen);
    // In ability selection the previewed area has to follow the new target; otherwise the plain
    // marker is enough.
    if (in_ability_selection())
        refresh_ability_target();
    else
        update_target_marker();
    return true;
}

void GameScreen::update_target_marker()
{
    if (target == nullptr || hero == nullptr)
        return;
    const Orvane::Vector2<int> at = target->get_tile_position();
    // A target standing on a tile out of view is dropped, which also hides its marker.
    if (!tile_seen(Floor::instance, at))
    {
        drop_target();
        return;
    }
    // A ranged weapon reaches any target in view as far as this colour goes. In close combat the
    // enemy must stand directly beside the hero: the alignment test is what rules out a diagonal
    // neighbour, whose distance also truncates to 1.
    const bool reachable = hero_weapon_ranged(hero) || (is_orthogonally_aligned(hero, target) &&
                                                        truncated_distance(hero->get_tile_position(), at) == 1);
    if (tile_selector == nullptr)
        return;
    tile_selector->set_mode(TileSelector::MODE_SINGLE);
    tile_selector->color = reachable ? GREEN : RED;
    tile_selector->show_target_marker(target);
}

// Turns the hero towards the tile and shows the area the selected ability would cover there, green
// if it can be used and red if not. The colour only informs: a red area is still shown.
void GameScreen::show_ability_preview(Orvane::Vector2<int> c)
{
    Ability_Active* ability = selected_active_ability();
    if (ability == nullptr || hero == nullptr || tile_selector == nullptr)
        return;
    Orvane::Color colour = GREEN;
    hero->face_tile(c);
    hero->play_action(Action_Idle);
    Orvane::Rectangle<int> area = ability->area_at(c);
    const Orvane::Vector2<int> own = hero->get_tile_position();
    // A close attack needs its area to cover the hero's own tile or one directly beside it. With
    // the hero at (5, 5), a single tile at (6, 5) gives 1 and stays green, while (6, 6) gives 2
    // and turns red.
    if (ability->kind == AbilityKind_Attack && !ability->cast_distant)
    {
        bool near = false;
        // The ends are reckoned in 64 bits, so a huge area cannot overflow when its width or
        // height is added.
        const long long x_end = static_cast<long long>(area.x) + area.width;
        const long long y_end = static_cast<long long>(area.y) + area.height;
        // Only the tiles within one of the hero can be near it: the rest of a huge area is not walked.
        for (long long x = std::max<long long>(area.x, own.x - 1); x < std::min<long long>(x_end, own.x + 2LL); ++x)
        {
            for (long long y = std::max<long long>(area.y, own.y - 1); y < std::min<long long>(y_end, own.y + 2LL); ++y)
            {
                const long long dx = x - own.x;
                const long long dy = y - own.y;
                near = near || dx * dx + dy * dy <= 1;
            }
        }
        if (!near)
            colour = RED;
    }
    // An ability cast on oneself ignores the pointed tile: the area is taken again around the
    // hero's own, and a red from the nearness test is overruled.
    if (ability->cast_rule == CastRule_Self)
    {
        c = own;
        area = ability->area_at(c);
        colour = GREEN;
    }
    else if (ability->cast_rule == CastRule_Target)
    {
        const Floor* floor = Floor::instance;
        const Tile* tile = floor != nullptr ? floor->get_tile(c.x, c.y) : nullptr;
        if (tile == nullptr || dynamic_cast<LiveObject*>(tile->occupant) == nullptr)
            colour = RED;
    }
    tile_selector->show_area(area, colour, ability->cast_rule != CastRule_Self);
}

// The mouse's way into the preview. Over a wall, an unseen tile or a closed door it returns early,
// so the last preview stays as it was.
void GameScreen::refresh_pointer_target()
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    int x = 0;
    int y = 0;
    if (!floor->pixel_to_tile(pointer_world_position(), x, y))
        return;
    const Tile* tile = floor->get_tile(x, y);
    if (tile == nullptr || tile->type == Tile_Wall || !tile->in_view || (tile->door != nullptr && !tile->door->open))
        return;
    show_ability_preview(Orvane::Vector2<int>(x, y));
}

// The preview that follows the target. With the mouse and no target there is nothing to follow;
// with the pad the hero's own tile stands in for the target.
void GameScreen::refresh_ability_target()
{
    if (!in_pad_mode() && target == nullptr)
        return;
    if (target != nullptr && !tile_seen(Floor::instance, target->get_tile_position()))
    {
        drop_target();
        return;
    }
    if (hero == nullptr)
        return;
    // The offset is counted in tiles from the target: a target at (4, 7) with an offset of (1, 0)
    // previews (5, 7).
    const Orvane::Vector2<int> c =
        (target != nullptr ? target->get_tile_position() : hero->get_tile_position()) + target_offset;
    // Hidden first, because show_ability_preview may return without drawing and the old area would
    // then stay on the screen.
    if (tile_selector != nullptr)
        tile_selector->set_visible(false);
    show_ability_preview(c);
}

// Ends the aiming by going back to the weapon in the bar. The target and its offset are left
// untouched.
void GameScreen::leave_ability_aim()
{
    if (tile_selector != nullptr)
    {
        tile_selector->set_visible(false);
        tile_selector->mode = TileSelector::MODE_SINGLE;
    }
    if (Main_Bar::instance != nullptr)
        Main_Bar::instance->select_action(Main_Bar::WEAPON_ACTION, false);
}

// Finds the pad something to aim the selected ability at: the current target, else an enemy in
// sight, else an area beside the hero. With keep_area an area already on show is left in place.
void GameScreen::refresh_gamepad_target(bool reset_offset, bool keep_area)
{
    if (reset_offset)
        target_offset = Orvane::Vector2<int>(0, 0);
    Ability_Active* ability = selected_active_ability();
    // Without a floor there is nothing to aim at, and the bar's choice stands.
    if (ability == nullptr || hero == nullptr || Floor::instance == nullptr)
        return;
    const bool area_kept = keep_area && tile_selector != nullptr && tile_selector->mode == TileSelector::MODE_AREA;
    // Cast on the hero, so a target or an offset left from another ability must not shift it.
    if (ability->cast_rule == CastRule_Self)
    {
        set_target(nullptr);
        target_offset = Orvane::Vector2<int>(0, 0);
        return;
    }
    if (target != nullptr || area_kept)
        return;
    // Besides setting the target this clears the offset, so the proposals below start from (0, 0).
    // It gives no alert, since an area may still be proposed.
    cycle_target(false, true);
    if (target != nullptr)
        return;
    // Such an ability needs a creature, so an empty area would be of no use: the aim is given up
    // and the weapon selected.
    if (ability->cast_rule == CastRule_Target)
    {
        leave_ability_aim();
        return;
    }
    // No enemy to aim at: an area beside the hero is proposed, right, left, up, then down.
    const Floor* floor = Floor::instance;
    const Orvane::Vector2<int> own = hero->get_tile_position();
    const Orvane::Vector2<int> size = ability->get_area_size();
    // Half the size, rounded up: 1 gives 1, 3 gives 2 and 4 gives 2.
    const int half_width = (size.x + 1) / 2;
    const int half_height = (size.y + 1) / 2;
    struct Proposal
    {
        Orvane::Vector2<int> tile;
        Orvane::Vector2<int> shift; // added to the offset and to the area
    };
    // With a hero at (5, 5) and an area 3 wide, the first entry tests tile (6, 5), sets the offset
    // to (2, 0) and moves the area 2 columns to the right. To the left and upwards the offset is a
    // single tile and the area is not moved further.
    const Proposal proposals[] = {{own + Orvane::Vector2<int>(1, 0), Orvane::Vector2<int>(half_width, 0)},
                                  {own + Orvane::Vector2<int>(-1, 0), Orvane::Vector2<int>(-1, 0)},
                                  {own + Orvane::Vector2<int>(0, -1), Orvane::Vector2<int>(0, -1)},
                                  {own + Orvane::Vector2<int>(0, 1), Orvane::Vector2<int>(0, half_height)}};
    for (const Proposal& proposal : proposals)
    {
        const Tile* tile = floor != nullptr ? floor->get_tile(proposal.tile.x, proposal.tile.y) : nullptr;
        if (tile == nullptr || tile->type != Tile_Walkable || !tile->in_view)
            continue;
        target_offset = target_offset + proposal.shift;
        Orvane::Rectangle<int> area = ability->area_at(proposal.tile);
        // Moving right or down the area's own shift keeps it clear of the hero.
        if (proposal.shift.x > 0)
            area.x += proposal.shift.x;
        if (proposal.shift.y > 0)
            area.y += proposal.shift.y;
        if (tile_selector != nullptr)
        {
            tile_selector->set_visible(false);
            tile_selector->show_area(area, GREEN, true);
        }
        // The first usable side wins. If none of the four is walkable and in view, the loop ends
        // with the offset still zero and no area proposed.
        return;
    }
}

// Attacks the target, or uses the selected ability on it. Only the pad looks for an enemy by
// itself; the mouse must have chosen one before. False means there was nothing to act on.
bool GameScreen::act_on_target()
{
    if (target == nullptr && in_pad_mode())
        cycle_target(true, true);
    if (target == nullptr)
    {
        if (Gui_Alerts::instance != nullptr)
            Gui_Alerts::instance->show_alert(translated(NO_TARGET_ALERT), Alert_Bad);
        return false;
    }
    const Orvane::Vector2<int> at = target->get_tile_position();
    // The offset applies to abilities only; a plain attack goes to the target's own tile.
    if (in_ability_selection())
        use_selected_at(at + target_offset);
    else
        click_tile(at, pointer_world_position(), false, false);
    return true;
}

// Uses the current selection on the target or, without one, on the hero or the area on show. It
// returns true when something was used, so a pad press that finds neither a target nor a usable
// area gives false.
bool GameScreen::use_target_action()
{
    if (target == nullptr && hero != nullptr)
    {
        bool used = false;
        if (const Ability_Active* ability = selected_active_ability())
        {
            if (ability->cast_rule == CastRule_Self)
            {
                use_selected_at(hero->get_tile_position());
                used = true;
            }
            else if (tile_selector != nullptr && tile_selector->mode == TileSelector::MODE_AREA)
            {
                use_selected_at(Orvane::Vector2<int>(tile_selector->area.x, tile_selector->area.y));
                used = true;
            }
        }
        // The pad's last resort: if an enemy is found, control leaves this block and the selection
        // is used on it at the end of the method.
        if (!used && in_pad_mode())
            cycle_target(true, true);
        if (target == nullptr)
        {
            // Without a target the pad's preview starts from the hero's own tile: left in ability selection, the
            // bar would keep a marker on the hero after the ability went off or found nothing to aim at, and the
            // next press would aim there. The button's next press enters the selection and proposes again.
            if (in_pad_mode())
                leave_ability_aim();
            return used;
        }
        // Using the ability may have left a target set; without this return the selection would be
        // used a second time on it.
        if (used)
            return true;
    }
    if (target == nullptr)
        return false;
    use_selected_at(target->get_tile_position() + target_offset);
    return true;
}
} // namespace Murkhollow
