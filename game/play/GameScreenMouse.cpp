/*
 * Turns mouse and touch input into game actions while a floor is on screen. Press, move and
 * release handlers first give the pause menu, the properties label and the menu manager their
 * chance, and reach the floor only when none of them consumes the input. A press stores
 * press_position, and the release measures from it to tell a click from a drag; both then end in
 * click_tile. Floor lookups go from screen to world through the inverse camera matrix, then to a
 * tile. Touch handlers just write the first finger into the shared Mouse state. In pad mode the
 * mouse handlers do nothing.
 */
#include "engine/core/Matrix.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touch.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/GameCursor.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/Properties_Label.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/Cutscene.h"
#include "game/screens/PauseMenu.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The mouse and touches on a floor: clicks walk or use, a short drag bumps one tile, the right button switches the
// bar's action, the wheel the selected ability, and the pointer marks the tile or the enemy under it.

namespace Murkhollow
{
namespace
{
constexpr const char* PLACE_ITEM_SOUND = "ingamemenu_place_item";
// SDL's left button.
constexpr int SDL_LEFT_BUTTON = 1;

// Without a mouse this gives (0, 0), so callers need no null test but can't tell that case from a
// pointer in the corner.
Orvane::Vector2<float> pointer()
{
    return Orvane::Mouse::instance != nullptr ? Orvane::Mouse::instance->get_position()
                                              : Orvane::Vector2<float>(0.0f, 0.0f);
}

// Inverting a singular matrix divides by a zero determinant, which leaves infinities or NaN in the
// result. One such value is enough to refuse the whole matrix, since it would spoil any point sent
// through it.
bool finite_matrix(const Orvane::Matrix& m)
{
    float values[16];
    m.to_array(values);
    for (float value : values)
    {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Calls set_mode only on a real change, because on_mouse_moved asks for a mode again and again
// while the pointer travels.
void set_cursor(GameCursor* cursor, int mode)
{
    if (cursor != nullptr && cursor->get_mode() != mode)
        cursor->set_mode(mode);
}

// Tests a screen position, not a world one. on_mouse_pressed uses it to swallow a press on the
// label; the matching release is then handled by the label's own branch in on_mouse_released.
bool properties_shown_at(const Orvane::Vector2<float>& at)
{
    const Properties_Label* label = Properties_Label::instance;
    return label != nullptr && label->is_visible() && label->contains(at);
}

} // namespace

Orvane::Vector2<float> GameScreen::pointer_world_position() const
{
    const Orvane::Vector2<float> at = pointer();
    if (camera == nullptr)
        return at;
    // A camera that shows nothing (zoom 0) has no inverse; the screen point is the best guess then.
    const Orvane::Matrix inverse = camera->get_view_matrix().invert();
    if (!finite_matrix(inverse))
        return at;
    return Orvane::Vector2<float>::transform(at, inverse);
}

// The result says whether the click had an effect: an item was dropped, an object was used, the
// hero himself was hit, or a walk began. With force, an open door is not used but walked into, and
// with walk false only the interaction is tried.
bool GameScreen::click_tile(const Orvane::Vector2<int>& tile, const Orvane::Vector2<float>& world, bool force,
                            bool walk)
{
    (void)world;
    // Cleared before anything else, so a new click cancels the object an earlier walk was heading
    // for, even if this click then does nothing.
    pending_object = nullptr;
    Floor* floor = Floor::instance;
    if (floor == nullptr || hero == nullptr)
        return false;
    const Orvane::Vector2<int> own = hero->get_tile_position();
    // While an item is held, a click can only put it down: the block returns on every path, so the
    // hero neither walks nor interacts.
    if (clipboard != nullptr && clipboard->is_holding())
    {
        Item* item = clipboard->get_held();
        // The clicked tile counts as near when it is the hero's own or one of the eight around it.
        // From (5, 5), a click on (6, 4) qualifies and one on (7, 5) does not.
        const bool near = std::abs(tile.x - own.x) <= 1 && std::abs(tile.y - own.y) <= 1;
        if (near && floor->drop_item(tile.x, tile.y, item))
        {
            GameSound::play(PLACE_ITEM_SOUND);
            clipboard->clear();
            return true;
        }
        // If the clicked tile is too far or refuses the item, growing squares around the hero are
        // tried, starting with his own tile at radius 0. Each square includes the smaller ones
        // again, so nearer tiles win. If none accepts, the item stays in the clipboard.
        for (int radius = 0; radius <= CLIPBOARD_DROP_RADIUS; ++radius)
        {
            for (int x = own.x - radius; x <= own.x + radius; ++x)
            {
                for (int y = own.y - radius; y <= own.y + radius; ++y)
                {
                    if (!floor->drop_item(x, y, item))
                        continue;
                    GameSound::play(PLACE_ITEM_SOUND);
                    clipboard->clear();
                    return true;
                }
            }
        }
        return false;
    }

    GameObject* object = object_at(tile.x, tile.y);
    const auto* door = dynamic_cast<const Door*>(object);
    const bool open_door = door != nullptr && object->get_type() == Object_Door && door->open;
    bool may_walk = true;
    if (object != nullptr && !(force && open_door))
    {
        // A door may be found through a tile other than the one it stands on, so the interaction
        // gets the door's own position. Other objects get the tile that was clicked.
        const Orvane::Vector2<int> at = object->get_type() == Object_Door ? object->get_tile_position() : tile;
        // A successful interaction uses up the click. Clicking the hero never leads to a walk
        // either, whatever interact_at returns.
        may_walk = !interact_at(own, object, at.x, at.y) && object != hero;
    }
    const bool attack_only = ConfigManager::instance != nullptr && ConfigManager::instance->mouse_click_attack_only;
    // No walk follows here, so the hover state is brought up to date at once, and the result is
    // true only if the object took the click or was the hero.
    if (attack_only || !walk || !may_walk)
    {
        if (!in_pad_mode())
            on_mouse_moved();
        return !may_walk;
    }
    if (object != nullptr)
    {
        // Remembers what the walk is for. An open door entered by a drag is only passed through,
        // so nothing is left pending for it.
        pending_object = force && open_door ? nullptr : object;
        const Orvane::Vector2<int> at = object->get_tile_position();
        const Orvane::Vector2<int> size = object->get_tile_size();
        // Compares per axis with the object's size. For a 1x1 object at (6, 5) and the hero at (5,
        // 5), the distances 1 and 0 are both within 1. Diagonal neighbours pass too, which is why
        // the alignment test follows: a hero already beside a blocking object has nowhere nearer
        // to walk.
        const bool reach = std::abs(own.x - at.x) <= size.x && std::abs(own.y - at.y) <= size.y;
        if (!floor->is_walkable(tile.x, tile.y, hero->get_params()) && reach && is_orthogonally_aligned(hero, object))
            return false;
    }
    const bool walked = walk_hero_to(tile.x, tile.y);
    // Creatures get no flashing marker; empty tiles and other objects do, even when the walk could
    // not start.
    if (object != nullptr && object->get_type() == Object_Entity)
        return walked;
    if (tile_selector != nullptr)
        tile_selector->flash_tile_marker(tile);
    return walked;
}

void GameScreen::on_mouse_pressed()
{
    if (in_pad_mode())
        return;
    const Orvane::Vector2<float> at = pointer();
    if (state == GameScreen_Paused)
    {
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->on_mouse_down(at);
        return;
    }
    if (state != GameScreen_Playing)
        return;
    // Counted before any menu looks at the press, so presses on menus count too, but those made in
    // a pause or on a splash page do not.
    Profile::count_in_run(GameCounter_MousePressed);
    if (properties_shown_at(at))
        return;
    const bool taken = menu_manager != nullptr && menu_manager->route_mouse_down(at);
    // Stored even when a menu took the press, so a later release never measures its drag from an
    // older press.
    press_position = at;
    if (taken || gamepad_menu_open())
        return;
    // Choosing a target refreshes it on the press itself; otherwise the tile marker is hidden
    // until the pointer moves again.
    if (in_ability_selection())
        refresh_pointer_target();
    else if (tile_selector != nullptr)
        tile_selector->set_visible(false);
}

void GameScreen::on_mouse_released()
{
    if (in_pad_mode())
        return;
    const Orvane::Vector2<float> at = pointer();
    // Outside normal play a release of any button turns a page or goes to the pause menu, and
    // floor handling is never reached.
    switch (state)
    {
    case GameScreen_Dead:
    case GameScreen_Victory:
        turn_splash_page();
        return;
    case GameScreen_Cutscene:
        if (overlay != nullptr)
            overlay->next_page();
        return;
    case GameScreen_Paused:
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->on_mouse_up(at);
        return;
    case GameScreen_Playing:
        break;
    default:
        return;
    }
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    const bool left = mouse != nullptr && mouse->released_now[Orvane::Mouse::BUTTON_LEFT];
    const bool right = mouse != nullptr && mouse->released_now[Orvane::Mouse::BUTTON_RIGHT];

    // A release on the label belongs to it alone. One outside closes the label and still goes on
    // to the menus and the floor.
    if (Properties_Label* label = Properties_Label::instance; label != nullptr && label->is_visible())
    {
        if (label->contains(at))
        {
            label->click_at(at);
            return;
        }
        label->clear();
    }
    const bool taken = menu_manager != nullptr && menu_manager->route_mouse_up(at);
    Floor* floor = Floor::instance;
    TurnHandler* turns = TurnHandler::instance;
    if ((left || right) && !taken && !gamepad_menu_open())
    {
        if (turns != nullptr && turns->auto_walk)
        {
            // Stopped first, so each early return below leaves the hero standing: a right click is
            // just a stop, and so is a left click that hits no tile.
            turns->auto_walk = false;
            if (right)
                return;
            int x = 0;
            int y = 0;
            if (floor == nullptr || hero == nullptr || !floor->pixel_to_tile(pointer_world_position(), x, y))
                return;
            // The clicked tile itself may be blocked, so the goal is what the floor finds on the
            // line from the hero towards it. Steps and target are filled in before auto_walk is
            // switched back on.
            const Orvane::Vector2<int> goal =
                floor->nearest_walkable_in_line(hero->get_tile_position(), x, y, hero->get_params());
            turns->auto_walk_steps = AUTO_WALK_STEPS;
            turns->auto_walk_target = goal;
            turns->auto_walk = true;
            if (tile_selector != nullptr)
                tile_selector->flash_tile_marker(goal);
        }
        else if (hero_can_act() && right && Main_Bar::instance != nullptr)
        {
            Main_Bar* bar = Main_Bar::instance;
            // Whatever is selected other than the weapon switches to the weapon; only the weapon
            // switches to the ability.
            bar->select_action(bar->selected_action == Main_Bar::WEAPON_ACTION ? Main_Bar::ABILITY_ACTION
                                                                               : Main_Bar::WEAPON_ACTION,
                               true);
        }
    }
    if (!hero_can_act() || taken)
        return;
    // Runs before the button test, so a right click closes menus as well. A click that closed
    // something is spent and does not also move the hero.
    const bool closed = close_menus();
    if (!left || closed || floor == nullptr)
        return;
    const Orvane::Vector2<float> world = pointer_world_position();
    int x = 0;
    int y = 0;
    const bool on_floor = floor->pixel_to_tile(world, x, y);
    if (in_ability_selection())
    {
        // An ability is never used while an item is held or when the pointer is off the floor; the
        // selection simply stays open.
        if ((clipboard != nullptr && clipboard->is_holding()) || !on_floor)
            return;
        use_selected_at(Orvane::Vector2<int>(x, y));
        if (tile_selector != nullptr)
            tile_selector->set_visible(false);
        return;
    }
    const float dx = at.x - press_position.x;
    const float dy = at.y - press_position.y;
    // Measured in screen units, so camera zoom does not change how far a drag must go. A shorter
    // one is a click on the tile under the release point.
    if (std::sqrt(dx * dx + dy * dy) < DRAG_THRESHOLD)
    {
        if (on_floor)
            click_tile(Orvane::Vector2<int>(x, y), world, false, true);
        return;
    }
    // A drag bumps one tile its way; equal distances count as horizontal.
    Orvane::Vector2<int> step(0, 0);
    // Only the longer axis counts. A drag of (30, -40) has length 50; if that reaches the
    // threshold, 30 is less than 40, so the step is (0, -1) from the hero's tile. Where the drag
    // ended on the floor does not matter.
    if (std::abs(dx) >= std::abs(dy))
        step.x = dx > 0.0f ? 1 : -1;
    else
        step.y = dy > 0.0f ? 1 : -1;
    click_tile(hero->get_tile_position() + step, world, true, true);
}

void GameScreen::on_mouse_moved()
{
    if (in_pad_mode())
        return;
    const Orvane::Vector2<float> at = pointer();
    const Orvane::Vector2<float> delta = at - last_pointer;
    // click_tile also calls this handler without any pointer motion; moved keeps such calls from
    // dropping the target or placing the marker again.
    const bool moved = delta.x != 0.0f || delta.y != 0.0f;
    last_pointer = at;
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    const float wheel = mouse != nullptr ? mouse->current.wheel : 0.0f;
    const float wheel_change = wheel - last_wheel;
    // The wheel value is a running total, so only its change matters. It is stored ahead of every
    // return below, so turning the wheel in a pause or over a menu does not switch abilities
    // afterwards.
    last_wheel = wheel;
    if (cursor != nullptr)
        cursor->position = at;
    if (state != GameScreen_Dead && state != GameScreen_Victory)
    {
        set_hovered(nullptr);
        if (target != nullptr && moved)
            drop_target();
    }
    if (state == GameScreen_Paused)
    {
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->on_mouse_move(delta, at);
        return;
    }
    if (clipboard != nullptr && clipboard->is_holding() && clipboard->get_sprite() != nullptr)
        clipboard->get_sprite()->position = at;
    if (Properties_Label* label = Properties_Label::instance; label != nullptr && label->is_visible())
        label->hover_at(at);
    // A menu under the pointer hides the marker and resets the cursor, so no attack cursor from
    // the floor remains over it.
    if (menu_manager != nullptr && menu_manager->route_mouse_move(delta, at))
    {
        if (tile_selector != nullptr)
            tile_selector->set_visible(false);
        set_cursor(cursor, GameCursor::MODE_NORMAL);
        return;
    }
    if (state != GameScreen_Playing || gamepad_menu_open())
        return;
    // The wheel turned down (its value falls) selects the next ability, up the previous one.
    if (Main_Bar* bar = Main_Bar::instance; bar != nullptr && wheel_change != 0.0f)
    {
        if (wheel_change < 0.0f)
            bar->select_next_ability();
        else
            bar->select_previous_ability();
    }
    if (in_ability_selection())
    {
        // If the hero can't act yet, target choice is skipped and the ordinary marker handling
        // below runs instead.
        if (hero_can_act())
        {
            refresh_pointer_target();
            set_cursor(cursor, GameCursor::MODE_NORMAL);
            return;
        }
    }
    else if (tile_selector != nullptr)
        tile_selector->set_visible(false);

    Floor* floor = Floor::instance;
    if (tile_selector == nullptr || floor == nullptr || hero == nullptr)
        return;
    tile_selector->mode = TileSelector::MODE_SINGLE;
    int x = 0;
    int y = 0;
    if (!floor->pixel_to_tile(pointer_world_position(), x, y))
        return;
    if (moved)
        show_selector_under_pointer();
    int cursor_mode = GameCursor::MODE_NORMAL;
    // Tiles out of view are left alone, so neither marker nor cursor gives away a creature the
    // player can't see.
    if (floor->is_tile_in_view(x, y))
    {
        if (auto* creature = dynamic_cast<LiveObject*>(object_at(x, y)); creature != nullptr && creature != hero)
        {
            // The marker snaps to the creature's own tile, which may differ from the one under the
            // pointer. Only enemies change the cursor; the hero is excluded.
            tile_selector->set_tile_position(creature->get_tile_position());
            if (creature->get_kind() == Creature_Enemy)
                cursor_mode = GameCursor::MODE_ATTACK;
        }
    }
    set_cursor(cursor, cursor_mode);
}

void GameScreen::show_selector_under_pointer()
{
    Floor* floor = Floor::instance;
    if (tile_selector == nullptr)
        return;
    int x = 0;
    int y = 0;
    if (floor == nullptr || hero == nullptr || !floor->pixel_to_tile(pointer_world_position(), x, y))
    {
        tile_selector->set_visible(false);
        return;
    }
    tile_selector->set_tile_position(x, y);
    // The marker is moved even to a blocked tile but shown only on a walkable one.
    tile_selector->set_visible(floor->is_walkable(x, y, hero->get_params()));
    // A door's frame rises over the rows above it: the marker is brought in front of one standing just below.
    floor->depth_below_doors(x, y);
}

// Tells whether a visible creature's picture overlaps the adventure log. The log's box is carried
// into world space, the tiles around it are searched, and each occupant's bounds are tested.
bool GameScreen::creature_under_adventure_log() const
{
    const Floor* floor = Floor::instance;
    if (adventure_log == nullptr || !adventure_log->is_visible() || floor == nullptr || camera == nullptr)
        return false;
    const Orvane::Matrix inverse = camera->get_view_matrix().invert();
    if (!finite_matrix(inverse))
        return false;
    const Orvane::Rectangle<float> box = adventure_log->get_bounds();
    const Orvane::Vector2<float> a = Orvane::Vector2<float>::transform(Orvane::Vector2<float>(box.x, box.y), inverse);
    const Orvane::Vector2<float> b =
        Orvane::Vector2<float>::transform(Orvane::Vector2<float>(box.x + box.width, box.y + box.height), inverse);
    // Rebuilt from minimum and absolute difference, so width and height stay positive even if the
    // transform swaps the corners.
    const Orvane::Rectangle<float> under(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                         std::fabs(b.y - a.y));
    // The tiles under the box and one more around it: a creature's picture may stand out of its tile.
    const float tile_w = static_cast<float>(std::max(floor->tile_size.x, 1));
    const float tile_h = static_cast<float>(std::max(floor->tile_size.y, 1));
    // With under.x 100, width 60 and tiles 32 wide, the first column is floor(3.125) - 1 = 2 and
    // the last floor(5) + 1 = 6, before clamping to the grid. A box wholly off the floor gives a
    // last index below the first, so the loops do not run.
    const int x_first = std::max(0, static_cast<int>(std::floor(under.x / tile_w)) - 1);
    const int y_first = std::max(0, static_cast<int>(std::floor(under.y / tile_h)) - 1);
    const int x_last =
        std::min(floor->grid_size.x - 1, static_cast<int>(std::floor((under.x + under.width) / tile_w)) + 1);
    const int y_last =
        std::min(floor->grid_size.y - 1, static_cast<int>(std::floor((under.y + under.height) / tile_h)) + 1);
    for (int y = y_first; y <= y_last; ++y)
    {
        for (int x = x_first; x <= x_last; ++x)
        {
            const Tile* tile = floor->get_tile(x, y);
            if (tile == nullptr || !tile->in_view || tile->occupant == nullptr)
                continue;
            const Orvane::Rectangle<float> bounds = tile->occupant->get_bounds();
            // Strict comparisons: rectangles that merely share an edge do not overlap.
            if (bounds.x < under.x + under.width && under.x < bounds.x + bounds.width &&
                bounds.y < under.y + under.height && under.y < bounds.y + bounds.height)
                return true;
        }
    }
    return false;
}

void GameScreen::on_touches_began(std::vector<Orvane::Touch*>& touches)
{
    Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse == nullptr || touches.empty())
        return;
    // The position goes in before the button, so the press is seen where the finger landed and not
    // at the previous touch.
    mouse->set_position(touches.front()->position.x, touches.front()->position.y);
    mouse->set_button(SDL_LEFT_BUTTON, true);
}

void GameScreen::on_touches_moved(std::vector<Orvane::Touch*>& touches)
{
    Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse == nullptr || touches.empty())
        return;
    mouse->set_position(touches.front()->position.x, touches.front()->position.y);
}

void GameScreen::on_touches_ended(std::vector<Orvane::Touch*>& touches)
{
    Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse == nullptr || touches.empty())
        return;
    // The position is left as the last touch event set it, so the release happens there and drag
    // length works as with a mouse.
    mouse->set_button(SDL_LEFT_BUTTON, false);
}
} // namespace Murkhollow
