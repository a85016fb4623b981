/*
 * Carries out what the player picks on the game screen: using an ability, consuming an item, or
 * throwing an item across the floor. use_selected_at turns a tile into an aim, checks that part of
 * the covered area is seen and not wall, then goes on to use_ability or throw_item. A throw
 * outlives the call that starts it: throw_item stores the item and its sprite in the screen, and
 * on_thrown_item_landed later applies or drops the item and passes the turn. The sprite is made on
 * the first throw and reused until release_thrown_item_sprite gives it up.
 */
#include "engine/core/AnimationManager.h"
#include "engine/core/Sprite.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Ability.h"
#include "game/rules/CombatHandler.h"
#include "game/rules/Hero.h"
#include "game/rules/Inventory.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"

#include <cmath>

// Abilities, items and throws started from the screen: the bar's selected action at a tile, the inventory's use of
// an item, and the item thrown across the floor.

namespace Murkhollow
{
namespace
{
constexpr const char* COOLDOWN_ALERT = "This skill is still on cooldown!";
constexpr const char* DRINK_SOUND = "ingame_drink";
constexpr const char* EAT_SOUND = "ingame_eat";
// A thrown item covers 64 pixels in 100 ms, so the flight time grows with the distance: 192 pixels
// take 300 ms.
constexpr float THROW_MS_PER_PIXEL = 100.0f / 64.0f;
constexpr float THROW_DEPTH_STEP = 0.00001f;
const Orvane::Color WHITE(255, 255, 255, 255);

// Ability selection is nothing but the bar's selected action, so choosing the weapon action ends
// it.
void leave_ability_selection()
{
    if (Main_Bar::instance != nullptr)
        Main_Bar::instance->select_action(Main_Bar::WEAPON_ACTION, false);
}

// Null when there is no bar, no container in the slot, or no ability in the container;
// use_selected_at then tries the same slot as an item.
Ability* selected_ability()
{
    const Main_Bar* bar = Main_Bar::instance;
    if (bar == nullptr)
        return nullptr;
    const Main_Bar::ActionContainer* container = bar->action_containers[Main_Bar::ABILITY_ACTION];
    return container != nullptr && container->has_ability ? container->ability : nullptr;
}

// Reads the same slot as selected_ability, told apart by the container's has_item flag. The cast
// gives null when the contained object is not an Item.
Item* selected_item()
{
    const Main_Bar* bar = Main_Bar::instance;
    if (bar == nullptr)
        return nullptr;
    const Main_Bar::ActionContainer* container = bar->action_containers[Main_Bar::ABILITY_ACTION];
    return container != nullptr && container->has_item ? dynamic_cast<Item*>(container->item) : nullptr;
}
} // namespace

// True means the combat handler reported that the spell or attack started. A null ability, a hero
// who cannot act, a cooldown, a missing handler and a kind other than spell or attack all give
// false.
bool GameScreen::use_ability(int x, int y, Ability* ability)
{
    if (ability == nullptr || !hero_can_act())
        return false;
    if (!hero->is_ability_ready(ability))
    {
        if (Gui_Alerts::instance != nullptr)
            Gui_Alerts::instance->show_alert(translated(COOLDOWN_ALERT), Alert_Bad);
        if (in_pad_mode())
            return false;
        // Outside pad mode the press is not lost: the bar goes back to the weapon action first,
        // and the same tile is then clicked with that action selected.
        leave_ability_selection();
        click_tile(Orvane::Vector2<int>(x, y), pointer_world_position(), false, true);
        return false;
    }
    CombatHandler* combat = CombatHandler::instance;
    bool started = false;
    if (combat != nullptr && ability->kind == AbilityKind_Spell)
    {
        auto* spell = dynamic_cast<Spell*>(ability);
        if (spell != nullptr)
        {
            // A self spell ignores the aimed tile. Aimed at (7, 3) by a hero on (2, 2), it starts
            // at (2, 2).
            const Orvane::Vector2<int> at =
                spell->cast_rule == CastRule_Self ? hero->get_tile_position() : Orvane::Vector2<int>(x, y);
            started = combat->start_spell(spell, hero, at.x, at.y);
        }
    }
    else if (combat != nullptr && ability->kind == AbilityKind_Attack)
    {
        if (auto* attack = dynamic_cast<Ability_Active*>(ability))
            started = combat->start_ability_attack(attack, hero, x, y);
    }
    // Readiness is asked again because starting the ability may have begun its cooldown. An
    // ability that is still ready stays selected, so the next click can use it again.
    if (started && !hero->is_ability_ready(ability) && !in_pad_mode())
        leave_ability_selection();
    return started;
}

// Handles drinks, food and books; another type returns false before anything is changed. The hero
// is both the user and the one the item works on, hence the repeated argument to use.
bool GameScreen::use_item(Item* item)
{
    if (item == nullptr || !hero_can_act())
        return false;
    TurnHandler* turns = TurnHandler::instance;
    switch (item->type)
    {
    case ItemType_Drink:
    case ItemType_Eat:
    {
        const bool drink = item->type == ItemType_Drink;
        // The callback that play_action receives comes from lock_action, so the lock has to be
        // taken before the animation starts. Without a turn handler an empty callback goes in its
        // place.
        item_use_lock = turns != nullptr ? turns->lock_action() : cb::Callback0<void>();
        hero->play_action(drink ? Action_Drink : Action_Eat, item_use_lock);
        Profile::count_in_run(GameCounter_FoodConsumed);
        GameSound::play(drink ? DRINK_SOUND : EAT_SOUND);
        if (AdventureLog::instance != nullptr)
            AdventureLog::instance->add_message(fill_text(drink ? TextId_Drank : TextId_Ate, {item->label}), WHITE);
        break;
    }
    case ItemType_Book:
        break;
    default:
        return false;
    }
    item->use(hero, hero);
    // In pad mode an open general menu holds back the floor's input, so the menus are closed once
    // the item has been used.
    if (in_pad_mode())
        close_menus();
    return true;
}

// Applies the bar's selection to a tile. An ability is looked up first and ends the method, so the
// item is reached only when the slot has no ability.
void GameScreen::use_selected_at(const Orvane::Vector2<int>& tile)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr || hero == nullptr)
        return;
    Ability* ability = selected_ability();
    Orvane::Vector2<int> aim = tile;
    Orvane::Rectangle<int> area(tile.x, tile.y, 1, 1);
    if (ability != nullptr && (ability->kind == AbilityKind_Attack || ability->kind == AbilityKind_Spell))
    {
        // An area already shown by the selector goes before the one the ability would compute for
        // this tile. With neither, the area stays the single tile.
        if (tile_selector != nullptr && tile_selector->mode == TileSelector::MODE_AREA)
            area = tile_selector->area;
        else if (const auto* castable = dynamic_cast<const Castable*>(ability))
            area = castable->area_at(tile);
        // Integer division picks the centre: an area from x 4 with width 3 gives 4 + 1 = 5, its
        // middle tile, and width 4 gives 6, the tile right of the middle.
        aim = Orvane::Vector2<int>(area.x + area.width / 2, area.y + area.height / 2);
    }
    // Some tile of the area must be seen and open; the area comes from content, so only the floor's part is walked.
    bool usable = false;
    const int x_first = std::max(area.x, 0);
    const int y_first = std::max(area.y, 0);
    // The end is summed in 64 bits, so a large area cannot overflow int before it is cut to the
    // grid. An area from x -1 with width 3 is walked over x 0 and 1.
    const long long x_end = std::min<long long>(static_cast<long long>(area.x) + area.width, floor->grid_size.x);
    const long long y_end = std::min<long long>(static_cast<long long>(area.y) + area.height, floor->grid_size.y);
    for (long long x = x_first; x < x_end && !usable; ++x)
    {
        for (long long y = y_first; y < y_end && !usable; ++y)
        {
            const Tile* at = floor->get_tile(static_cast<int>(x), static_cast<int>(y));
            usable = at != nullptr && at->in_view && at->type != Tile_Wall;
        }
    }
    if (!usable)
        return;
    if (ability != nullptr)
    {
        use_ability(aim.x, aim.y, ability);
        return;
    }
    Item* item = selected_item();
    if (item == nullptr)
        return;
    const Orvane::Vector2<float> to = floor->tile_to_pixel_center(tile.x, tile.y);
    const Orvane::Vector2<float> from = hero->position;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Straight-line distance times the time per pixel: dx 96 and dy 128 make 160 pixels, which
    // take 250 ms.
    const float duration = std::sqrt(dx * dx + dy * dy) * THROW_MS_PER_PIXEL;
    throw_item(from, to, item, duration, hero->depth);
    hero->face_tile(tile);
    hero->play_action(Action_Throw);
}

// Starts the flight and leaves the outcome to on_thrown_item_landed. The screen has one sprite and
// one item slot, so it can track a single throw at a time.
void GameScreen::throw_item(const Orvane::Vector2<float>& from, const Orvane::Vector2<float>& to, Item* item,
                            float duration_ms, float depth)
{
    if (item == nullptr)
        return;
    // The returned callback is not kept, because the landing frees this lock by moving on to the
    // next actor.
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->lock_action();
    if (thrown_item_sprite == nullptr)
    {
        thrown_item_sprite = new Orvane::Sprite();
        thrown_item_sprite->name = "thrown_item";
    }
    thrown_item = item;
    Orvane::Sprite* sprite = thrown_item_sprite;
    sprite->set_sprite(item->get_sheet_name(), item->get_area_name());
    // The size is read after set_sprite, since each item can bring its own picture. An origin in
    // the middle centres that picture on the flight path.
    sprite->origin = Orvane::Vector2<float>(sprite->size.x / 2.0f, sprite->size.y / 2.0f);
    sprite->position = from;
    // Drawn over what it leaves when it flies up the screen, under it when it flies down.
    sprite->depth = from.y > to.y ? depth + THROW_DEPTH_STEP : depth - THROW_DEPTH_STEP;
    // The overlay list gets a bare pointer while the screen keeps the sprite, so both the landing
    // and the release must take it out again.
    if (Floor* floor = Floor::instance)
        floor->overlay_objects.push_back(sprite);
    sprite->rotation = 0.0f;
    const cb::Callback1<void, Orvane::Object2d*> landed(this, &GameScreen::on_thrown_item_landed);
    if (Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_move_to(sprite, to, duration_ms, false, &landed);
    else
        on_thrown_item_landed(sprite);
}

// Ends a throw and passes the turn. An object other than the screen's current sprite is turned
// away, which also covers a callback arriving after release_thrown_item_sprite has cleared the
// pointer.
void GameScreen::on_thrown_item_landed(Orvane::Object2d* moved)
{
    if (moved == nullptr || moved != thrown_item_sprite)
        return;
    Floor* floor = Floor::instance;
    // The slot is emptied before the item is used or dropped, so code called from there finds no
    // throw pending.
    Item* item = thrown_item;
    thrown_item = nullptr;
    if (floor != nullptr)
    {
        auto& overlay = floor->overlay_objects;
        overlay.erase(std::remove(overlay.begin(), overlay.end(), moved), overlay.end());
    }
    if (floor != nullptr && item != nullptr)
    {
        int x = 0;
        int y = 0;
        // The tile comes from where the sprite stopped, not from the tile aimed at. A point off
        // the floor changes nothing for the item, which has not left the inventory yet.
        if (floor->pixel_to_tile(moved->position, x, y))
        {
            const Tile* tile = floor->get_tile(x, y);
            // A creature hit, the hero on its own tile included, takes the item's use (a thrown potion works on
            // whoever it lands on); anywhere else the item lies where it landed.
            auto* creature = tile != nullptr ? dynamic_cast<LiveObject*>(tile->occupant) : nullptr;
            if (creature != nullptr)
                item->use(hero, creature);
            else
            {
                // The inventory gives the item up before the floor is offered it, and takes it
                // back when drop_item refuses, so it does not end up in both places or in neither.
                Inventory* inventory = Inventory::current();
                if (inventory != nullptr)
                    inventory->remove(item);
                item->notify_listeners();
                item->set_tile_position(x, y);
                if (!floor->drop_item(x, y, item) && inventory != nullptr)
                    inventory->add(item, false);
            }
        }
    }
    // The turn goes on, which also frees the lock the throw held.
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->next_actor();
}

// Takes the sprite out of the floor's list before releasing it, as that list would otherwise keep
// a dangling pointer. Both members are cleared before the release, and a second call finds nothing
// to do.
void GameScreen::release_thrown_item_sprite()
{
    if (thrown_item_sprite == nullptr)
        return;
    if (Floor* floor = Floor::instance)
    {
        auto& overlay = floor->overlay_objects;
        overlay.erase(std::remove(overlay.begin(), overlay.end(), thrown_item_sprite), overlay.end());
    }
    Orvane::Sprite* owned = thrown_item_sprite;
    thrown_item_sprite = nullptr;
    thrown_item = nullptr;
    owned->release();
}
} // namespace Murkhollow
