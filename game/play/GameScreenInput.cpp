/*
 * Turns keys and pad buttons into actions fitting the screen's state: walking, aiming, attacking,
 * picking up, paging and opening windows. on_input covers held movement and the floor's keys,
 * on_key_down covers windows and saving, and the three pad methods divide releases, presses and
 * held input among them. Keyboard and pad walking meet in bump_in_direction, which uses what
 * stands on the next tile or lets step_in_direction move the hero. Windows are offered input
 * before the floor, and a key press they use is withdrawn. Input from a pad other than the
 * profile's is ignored.
 */
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "engine/core/Scene2d.h"
#include "game/data/ConfigManager.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/Main_Bar_GamePad.h"
#include "game/gui/TileSelector.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/play/ClipBoard.h"
#include "game/play/GameScreen.h"
#include "game/play/MiniGame.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/NPC.h"
#include "game/rules/TurnHandler.h"
#include "game/screens/Cutscene.h"
#include "game/screens/DeathSplashScreen.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/VictorySplashScreen.h"
#include "game/data/GameStatistics.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/Hazard.h"
#include "game/world/ItemContainer.h"
#include "game/world/QuestArtifact.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Treasure_Chest.h"

#include <algorithm>
#include <array>

// The keyboard and the game pad on a floor: what every key and button does in each state, and the bump decision
// taken when the hero is pushed toward a neighbouring tile.

namespace Murkhollow
{
namespace
{
// Without a configuration this gives KeyCode_None, which just_pressed and held both answer with
// false, so such an action does not fire.
int bound_key(KeyAction action)
{
    return ConfigManager::instance != nullptr ? ConfigManager::instance->keys[action] : Orvane::KeyCode_None;
}

// -1 means that no button is known; the released and pressed helpers in the pad methods turn it
// away.
int pad_button(GamepadAction action)
{
    return ConfigManager::instance != nullptr ? ConfigManager::instance->gamepad_button_for_action(action) : -1;
}

// True for the press alone, for actions that should happen once however long the key stays down.
bool just_pressed(int key)
{
    return Orvane::Keyboard::instance != nullptr && key != Orvane::KeyCode_None &&
           Orvane::Keyboard::instance->is_key_just_pressed(key);
}

// A key other than Escape went down in this frame. A key held on does not count again: Escape held for a second
// frame would otherwise close the overlay it must leave alone.
bool other_than_escape_just_pressed()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (keyboard == nullptr)
        return false;
    for (int key : keyboard->get_held_keys())
        if (key != Orvane::KeyCode_Escape && keyboard->is_key_just_pressed(key))
            return true;
    return false;
}

// True for as long as the key is down, so walking repeats when the hero can act again.
bool held(int key)
{
    return Orvane::Keyboard::instance != nullptr && key != Orvane::KeyCode_None &&
           Orvane::Keyboard::instance->is_key_down(key);
}

// Rows grow downward: a step up from (4, 4) leads to (4, 3). A value outside the four directions
// gives no step.
Orvane::Vector2<int> step_of(Direction d)
{
    switch (d)
    {
    case Direction_Up:
        return Orvane::Vector2<int>(0, -1);
    case Direction_Down:
        return Orvane::Vector2<int>(0, 1);
    case Direction_Right:
        return Orvane::Vector2<int>(1, 0);
    case Direction_Left:
        return Orvane::Vector2<int>(-1, 0);
    }
    return Orvane::Vector2<int>(0, 0);
}

bool store_open()
{
    return StoreMenu::instance != nullptr && StoreMenu::instance->is_visible();
}

void close_store_window()
{
    if (StoreMenu::instance != nullptr)
        StoreMenu::instance->set_visible(false);
}

// Null when there is no bar or when it is of another kind, so callers test the result before using
// the pad's own features.
Main_Bar_GamePad* pad_bar()
{
    return dynamic_cast<Main_Bar_GamePad*>(Main_Bar::instance);
}

// The question box is modal and listens for itself: while it is shown the floor reads neither keys nor buttons.
bool question_box_open()
{
    return GameDialogBox::instance != nullptr && GameDialogBox::instance->is_visible();
}

// A window acted on this frame's key press: the floor, read after the windows, must not act on it again.
void take_pressed_keys()
{
    if (Orvane::Keyboard::instance != nullptr)
        Orvane::Keyboard::instance->take_just_pressed_keys();
}

} // namespace

// Finds the splash screen in the interface scene by its object name and asks for the page after
// the current one. In a state other than Dead or Victory nothing happens.
void GameScreen::turn_splash_page()
{
    if (gui_scene == nullptr)
        return;
    if (state == GameScreen_Dead)
    {
        if (auto* death = dynamic_cast<DeathSplashScreen*>(gui_scene->find_object("DeathScreen")))
            death->show_page(death->current_page + 1);
    }
    else if (state == GameScreen_Victory)
    {
        if (auto* victory = dynamic_cast<VictorySplashScreen*>(gui_scene->find_object("VictoryScreen")))
            victory->show_page(victory->current_page + 1);
    }
}

// Without a profile the game counts as played with keyboard and mouse.
bool GameScreen::in_pad_mode()
{
    return Profile::instance != nullptr && Profile::instance->gamepad_mode;
}

// The common condition for the hero's actions: no turn is being worked through and the hero is
// alive. use_ability, use_item and step_in_direction all refuse when it is false.
bool GameScreen::hero_can_act() const
{
    return turn_handler_idle() && hero != nullptr && hero->current_hp > 0;
}

bool GameScreen::gamepad_menu_open()
{
    return in_pad_mode() && GeneralMenu_Gamepad::instance != nullptr && GeneralMenu_Gamepad::instance->is_visible();
}

// Ability selection is not a screen state of its own; it is read from the bar, so changing the
// bar's action enters or leaves it.
bool GameScreen::in_ability_selection()
{
    return Main_Bar::instance != nullptr && Main_Bar::instance->selected_action == Main_Bar::ABILITY_ACTION;
}

// Tells whether an object beside the hero still has something to offer, which decides what
// find_usable_neighbour returns. Null and types not listed are not usable.
bool GameScreen::is_usable_object(const GameObject* object)
{
    if (object == nullptr)
        return false;
    switch (object->get_type())
    {
    case Object_Entity:
    {
        // NPCs are the one kind of creature that counts, so the use button does not choose a
        // monster beside the hero.
        const auto* creature = dynamic_cast<const LiveObject*>(object);
        return creature != nullptr && creature->get_kind() == Creature_NPC;
    }
    // A door counts whether it is open, closed or locked.
    case Object_Door:
        return true;
    case Object_TreasureChest:
    {
        const auto* chest = dynamic_cast<const Treasure_Chest*>(object);
        return chest != nullptr && !chest->is_open;
    }
    case Object_ItemContainer:
    {
        // The container has to be whole, unlocked and solid. A locked one is reached by bumping
        // into it, where bump_in_direction passes it to interact_at.
        const auto* container = dynamic_cast<const ItemContainer*>(object);
        return container != nullptr && !container->is_destroyed() && container->is_unlocked() &&
               !container->is_walkable();
    }
    case Object_Hazard:
        // A hazard that can be walked on is left to be stepped on; one that blocks the way can be
        // used from beside it.
        return !object->is_walkable();
    case Object_Fountain:
    {
        const auto* fountain = dynamic_cast<const ResourceFountain*>(object);
        return fountain != nullptr && !fountain->depleted;
    }
    case Object_QuestStone:
    {
        const auto* stone = dynamic_cast<const QuestArtifact*>(object);
        return stone != nullptr && stone->mode != QuestArtifact::MODE_USED;
    }
    default:
        return false;
    }
}

// Looks up, right, down and left, and returns the first usable object: with a chest on the right
// and a door below, the chest is taken. Diagonal tiles are not looked at.
GameObject* GameScreen::find_usable_neighbour(const Orvane::Vector2<int>& tile) const
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return nullptr;
    for (const Direction d : {Direction_Up, Direction_Right, Direction_Down, Direction_Left})
    {
        const Orvane::Vector2<int> at = tile + step_of(d);
        GameObject* object = floor->get_object_at(at.x, at.y, false, hero);
        if (is_usable_object(object))
            return object;
    }
    return nullptr;
}

// An item under the hero goes first. The neighbours get their turn when there is none, or when
// pick_up_at answers false.
void GameScreen::pick_or_use_nearby(const Orvane::Vector2<int>& tile)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr || hero == nullptr)
        return;
    if (auto* item = dynamic_cast<Item*>(floor->find_object_of_type(Object_Item, tile.x, tile.y)))
    {
        if (pick_up_at(item, tile.x, tile.y))
            return;
    }
    GameObject* object = find_usable_neighbour(tile);
    if (object == nullptr)
        return;
    const Orvane::Vector2<int> at = object->get_tile_position();
    switch (object->get_type())
    {
    case Object_Entity:
    case Object_Door:
    case Object_Hazard:
        interact_at(tile, object, at.x, at.y);
        break;
    case Object_TreasureChest:
    case Object_Fountain:
    case Object_QuestStone:
    case Object_ItemContainer:
        // Using one of these can end its usability, as with an opened chest or a depleted
        // fountain, so the hint for the hero's tile is worked out again.
        interact_at(tile, object, at.x, at.y);
        update_interaction_hint(tile);
        break;
    default:
        break;
    }
}

// The turn is yielded and the step counted after move_to has succeeded, so a refused move costs
// neither a turn nor a count.
void GameScreen::step_in_direction(Direction d)
{
    if (state != GameScreen_Playing || !hero_can_act())
        return;
    const Orvane::Vector2<int> to = hero->get_tile_position() + step_of(d);
    if (!hero->move_to(to.x, to.y))
        return;
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->yield_turn();
    Profile::count_in_run(GameCounter_Walked);
}

// Decides what pushing the hero toward a tile means. True tells the callers that the push was
// used, and they then close the menus and forget the pending object. False comes back for an NPC,
// a locked door, a used stone and a destroyed container that still blocks. A push that reaches the
// end gives true even when the step itself was refused.
bool GameScreen::bump_in_direction(Direction d)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr || hero == nullptr)
        return false;
    if (tile_selector != nullptr)
        tile_selector->set_mode(TileSelector::MODE_SINGLE);
    const Orvane::Vector2<int> from = hero->get_tile_position();
    const Orvane::Vector2<int> to = from + step_of(d);
    GameObject* object = floor->get_object_at(to.x, to.y, false, hero);
    bool step = true;
    if (object != nullptr)
    {
        // Cases that return have used up the push; cases that break go on to the ordinary step at
        // the end.
        switch (object->get_type())
        {
        // A chest takes the push whether or not it is open, and so does a fountain when depleted:
        // the hero does not try to step there.
        case Object_TreasureChest:
            if (auto* chest = dynamic_cast<Treasure_Chest*>(object))
                chest->use();
            return true;
        case Object_Fountain:
            if (auto* fountain = dynamic_cast<ResourceFountain*>(object))
                fountain->use_by(hero);
            return true;
        case Object_QuestStone:
        {
            auto* stone = dynamic_cast<QuestArtifact*>(object);
            if (stone == nullptr || stone->mode == QuestArtifact::MODE_USED)
                return false;
            stone->activate();
            return true;
        }
        case Object_Door:
        {
            auto* door = dynamic_cast<Door*>(object);
            if (door == nullptr)
                break;
            // The key is tried, but the push reports no action, so the callers leave the menus and
            // the pending object as they are.
            if (door->locked)
            {
                use_key_on(door);
                return false;
            }
            // An open door is treated like free floor: the break leads to the step.
            if (door->open)
                break;
            door->set_open(true, false, true);
            if (TurnHandler::instance != nullptr)
                TurnHandler::instance->next_actor();
            // The pause keeps a key that is still held from carrying the hero straight on through
            // the door just opened. The view is then revealed anew from the hero's tile.
            input_delay_ms = INPUT_DELAY_AFTER_DOOR_MS;
            reveal_around(from);
            return true;
        }
        case Object_ItemContainer:
        {
            auto* container = dynamic_cast<ItemContainer*>(object);
            if (container == nullptr)
                break;
            // A locked container goes to interact_at. When that answers false the hero tries to
            // step instead.
            if (!container->is_unlocked())
            {
                step = !interact_at(from, object, to.x, to.y);
                if (!step)
                    return true;
                break;
            }
            // Walkability is tested before destruction: remains that can be walked over are
            // stepped on, while destroyed ones that still block refuse the push.
            if (container->is_walkable())
                break;
            if (container->is_destroyed())
                return false;
            container->open();
            return true;
        }
        case Object_Entity:
        {
            auto* creature = dynamic_cast<LiveObject*>(object);
            if (creature != nullptr && creature->get_kind() == Creature_NPC)
            {
                // The talk is skipped while a store is in progress, as a direction still held
                // would otherwise start it over again.
                if (get_store_keeper() == nullptr && !store_open())
                {
                    if (auto* npc = dynamic_cast<NPC*>(creature))
                        npc->interact();
                }
                // False keeps the callers from running close_menus right after the talk, which may
                // have opened the store.
                return false;
            }
            // Other creatures are left to interact_at; when it does nothing, the hero tries to
            // step.
            if (interact_at(from, object, to.x, to.y))
                return true;
            break;
        }
        default:
            break;
        }
    }
    step_in_direction(d);
    // In pad mode walking gives up the aim: the selector is hidden and the bar returns to the
    // weapon. in_ability_selection has already shown that the bar exists, so it is used without
    // another test.
    if (in_pad_mode() && in_ability_selection())
    {
        if (tile_selector != nullptr)
        {
            tile_selector->set_visible(false);
            tile_selector->mode = TileSelector::MODE_SINGLE;
        }
        Main_Bar::instance->select_action(Main_Bar::WEAPON_ACTION, false);
    }
    return true;
}

// Reads the keyboard for the floor once input_delay_ms has run out. A shifted aim comes first,
// then walking, then the bound action keys, and at most one of these three is carried out in a
// call.
void GameScreen::on_input()
{
    if (follow_unplugged_pads())
        return;
    if (input_delay_ms > 0.0f)
        return;
    input_delay_ms = 0.0f;
    if (state == GameScreen_MiniGame)
    {
        for (MiniGame* game : mini_games)
            if (game->is_active())
                game->on_key_input();
        return;
    }
    if (state == GameScreen_Dead)
    {
        if (just_pressed(Orvane::KeyCode_Enter))
            turn_splash_page();
        return;
    }
    if (state != GameScreen_Playing)
        return;
    // The floor ignores its keys while the general menu or the question box is shown, while the
    // hero cannot act, or while the clipboard is holding something.
    if (gamepad_menu_open() || !hero_can_act() || (clipboard != nullptr && clipboard->is_holding()) ||
        question_box_open())
        return;

    bool offset_moved = false;
    // With a target and an ability selected, the arrows shift the aim away from the target by one
    // tile per press. Two arrows in one frame add up: left and up give (-1, -1).
    if (target != nullptr && in_ability_selection())
    {
        const std::array<std::pair<int, Orvane::Vector2<int>>, 4> arrows = {
            std::make_pair(static_cast<int>(Orvane::KeyCode_Left), Orvane::Vector2<int>(-1, 0)),
            std::make_pair(static_cast<int>(Orvane::KeyCode_Right), Orvane::Vector2<int>(1, 0)),
            std::make_pair(static_cast<int>(Orvane::KeyCode_Up), Orvane::Vector2<int>(0, -1)),
            std::make_pair(static_cast<int>(Orvane::KeyCode_Down), Orvane::Vector2<int>(0, 1))};
        for (const auto& [key, delta] : arrows)
        {
            if (!just_pressed(key))
                continue;
            target_offset = target_offset + delta;
            offset_moved = true;
        }
        // At the limit a further press changes nothing, yet offset_moved stays true, so that press
        // does not walk the hero either.
        target_offset.x = std::clamp(target_offset.x, -KEY_OFFSET_LIMIT, KEY_OFFSET_LIMIT);
        target_offset.y = std::clamp(target_offset.y, -KEY_OFFSET_LIMIT, KEY_OFFSET_LIMIT);
    }

    // An arrow moves the hero only while no target is being aimed at; the bound keys always do.
    const bool arrows_walk = target == nullptr;
    // The order is the priority, since the loop below stops at the first held direction: left and
    // up together walk left, and no diagonal step arises.
    const std::array<std::pair<Direction, bool>, 4> directions = {
        std::make_pair(Direction_Left, (arrows_walk && held(Orvane::KeyCode_Left)) || held(bound_key(KeyAction_Left))),
        std::make_pair(Direction_Right,
                       (arrows_walk && held(Orvane::KeyCode_Right)) || held(bound_key(KeyAction_Right))),
        std::make_pair(Direction_Up, (arrows_walk && held(Orvane::KeyCode_Up)) || held(bound_key(KeyAction_Up))),
        std::make_pair(Direction_Down, (arrows_walk && held(Orvane::KeyCode_Down)) || held(bound_key(KeyAction_Down)))};
    bool acted = false;
    if (!offset_moved)
    {
        for (const auto& [direction, is_held] : directions)
        {
            if (!is_held)
                continue;
            acted = bump_in_direction(direction);
            break;
        }
    }
    const bool walked = acted;
    // A push that was not used, such as one against a locked door, leaves the action keys open in
    // the same call.
    if (!walked && !offset_moved)
    {
        if (just_pressed(bound_key(KeyAction_SelectEnemy)))
            acted = cycle_target(true, true);
        else if (just_pressed(bound_key(KeyAction_RangedAttack)))
            acted = act_on_target();
        else if (just_pressed(bound_key(KeyAction_PickItem)))
        {
            // Looks at the hero's own tile, and both the cast and the object's type must say that
            // it is an item. The return skips the shared ending, so the menus and the pending
            // object are left alone.
            const Orvane::Vector2<int> tile = hero->get_tile_position();
            Floor* floor = Floor::instance;
            GameObject* under = floor != nullptr ? floor->get_object_at(tile.x, tile.y, false, hero) : nullptr;
            if (auto* item = dynamic_cast<Item*>(under); item != nullptr && under->get_type() == Object_Item)
                pick_up_at(item, tile.x, tile.y);
            return;
        }
        else if (just_pressed(bound_key(KeyAction_WaitTurn)))
        {
            // Waiting hands the turn to the next actor without a step.
            if (TurnHandler::instance != nullptr)
                TurnHandler::instance->next_actor();
            acted = true;
        }
    }
    if (acted || offset_moved)
    {
        close_menus();
        pending_object = nullptr;
    }
}

// Handles the keys that act once per press. Escape comes first and ends the method in whatever
// state it is pressed; after that each state has its own handling, and while playing, the windows
// come before saving and toggling.
void GameScreen::on_key_down()
{
    if (question_box_open())
        return;
    if (just_pressed(Orvane::KeyCode_Escape))
    {
        // Escape pauses a running game. When already paused it is offered to the menus instead,
        // and withdrawn if one of them used it.
        if (state == GameScreen_Playing)
            set_state(GameScreen_Paused);
        else if (state == GameScreen_Paused && menu_manager != nullptr && menu_manager->route_key_input())
            take_pressed_keys();
        return;
    }
    switch (state)
    {
    case GameScreen_Paused:
        if (PauseMenu::instance != nullptr && PauseMenu::instance->on_key_input())
            take_pressed_keys();
        return;
    case GameScreen_Cutscene:
        if (overlay != nullptr && other_than_escape_just_pressed())
        {
            // One press turns one page. Withdrawing it keeps the same key from acting on the floor
            // in this frame, should the last page bring play back.
            overlay->next_page();
            take_pressed_keys();
        }
        return;
    case GameScreen_Playing:
        break;
    default:
        return;
    }
    // An open window gets the key before the save and toggle keys do, and one that uses it ends
    // the handling here.
    if (hero_can_act() && menu_manager != nullptr && menu_manager->route_key_input())
    {
        take_pressed_keys();
        return;
    }
    if (gamepad_menu_open())
        return;
    if (just_pressed(SAVE_KEY))
    {
        save_game(false);
        take_pressed_keys();
        return;
    }
    bool toggled = false;
    // In game-pad mode the inventory is a tab of the general menu, never a window of its own.
    BaseMenu* inventory = in_pad_mode() ? static_cast<BaseMenu*>(GeneralMenu_Gamepad::instance)
                                        : static_cast<BaseMenu*>(Menu_Inventory::instance);
    const std::array<std::pair<KeyAction, BaseMenu*>, 3> toggles = {
        std::make_pair(KeyAction_Inventory, inventory),
        std::make_pair(KeyAction_Quests, static_cast<BaseMenu*>(Menu_Journal::instance)),
        std::make_pair(KeyAction_Map, static_cast<BaseMenu*>(MiniMap::instance))};
    // The loop does not stop at the first match: two of these keys pressed in one frame toggle
    // both windows.
    for (const auto& [action, menu] : toggles)
    {
        if (!just_pressed(bound_key(action)))
            continue;
        toggle_menu(menu);
        toggled = true;
    }
    if (toggled)
        take_pressed_keys();
    // Toggling one of these windows also hides the store.
    if (toggled && store_open())
        close_store_window();
}

// Acts on buttons let go in this frame, while on_button_released acts on those just pressed.
// Together they open a chooser on the press and close it on the release, and use an aimed ability
// when its button comes up.
void GameScreen::on_button_pressed(Orvane::GamePad* pad)
{
    if (pad == nullptr || Profile::instance == nullptr || pad->id != Profile::instance->gamepad_id ||
        question_box_open())
        return;
    const int choose = pad_button(GamepadAction_ChooseAbility);
    const int effects_button = pad_button(GamepadAction_ShowStatusEffects);
    Main_Bar_GamePad* bar = pad_bar();
    // Both choosers last as long as their button is held. They are closed before the state is
    // looked at, so letting go works even when the game has left play in the meantime.
    if (!pad->is_button_down(choose) && bar != nullptr)
        bar->close_ability_selection();
    ActiveEffectsPool* effects = ActiveEffectsPool::instance;
    if (!pad->is_button_down(effects_button) && effects != nullptr && effects->browsing)
        effects->end_browse();

    // Start pauses a running game and goes to the pause menu when paused. In other states it ends
    // here without effect, so it does not turn a cutscene page.
    if (pad->is_button_just_released(Orvane::PadButton_Start))
    {
        if (state == GameScreen_Playing)
            set_state(GameScreen_Paused);
        else if (state == GameScreen_Paused && PauseMenu::instance != nullptr)
            PauseMenu::instance->on_pad_button_pressed(pad);
        return;
    }
    if (state == GameScreen_Playing && pad->is_button_just_released(Orvane::PadButton_RightStick))
    {
        start_tutorial();
        return;
    }
    switch (state)
    {
    case GameScreen_Paused:
        if (PauseMenu::instance != nullptr)
            PauseMenu::instance->on_pad_button_pressed(pad);
        return;
    case GameScreen_Cutscene:
        // No button is tested, so whichever one other than Start led to this call turns the page.
        if (overlay != nullptr)
            overlay->next_page();
        return;
    case GameScreen_MiniGame:
        for (MiniGame* game : mini_games)
            if (game->is_active())
                game->on_pad_back(pad);
        return;
    case GameScreen_Playing:
        break;
    default:
        return;
    }
    // The windows are asked before the general menu blocks the rest, so an open menu can still
    // react to its own buttons.
    if (!hero_can_act() || (menu_manager != nullptr && menu_manager->route_pad_button_pressed(pad)) ||
        gamepad_menu_open())
        return;

    // The test for 0 or more keeps the -1 of an unknown button from being asked of the pad.
    const auto released = [pad](int button) { return button >= 0 && pad->is_button_just_released(button); };
    bool toggled = false;
    // The chooser was already closed above when the button came up. Returning here keeps the same
    // release from also firing another action on that button.
    if (released(choose))
    {
        if (bar != nullptr)
            bar->close_ability_selection();
        return;
    }
    if (released(effects_button))
    {
        if (effects != nullptr)
            effects->end_browse();
        return;
    }
    // This test stands outside the chain below, so an inventory release does not rule out another
    // button let go in the same frame.
    if (released(pad_button(GamepadAction_Inventory)))
    {
        toggle_menu(GeneralMenu_Gamepad::instance);
        toggled = true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_Back))
    {
        toggle_menu(MiniMap::instance);
        toggled = true;
    }
    else if (released(pad_button(GamepadAction_PreviousEnemy)))
    {
        // The second argument gives the direction: false for the previous enemy, true for the next
        // one, as with the keyboard's select key.
        cycle_target(true, false);
        return;
    }
    else if (released(pad_button(GamepadAction_NextEnemy)))
    {
        cycle_target(true, true);
        return;
    }
    else if (released(pad_button(GamepadAction_AbilityAttack)))
    {
        // Usually the press has already selected the ability in on_button_released, and holding
        // the button let the aim be shifted. The bar is still set here, so that use_target_action
        // finds the ability action selected.
        if (Main_Bar::instance != nullptr && !in_ability_selection())
            Main_Bar::instance->select_action(Main_Bar::ABILITY_ACTION, false);
        use_target_action();
    }
    else if (released(pad_button(GamepadAction_WeaponAttack)))
    {
        // The reverse of the ability attack: an ability selection is left first, so the attack is
        // made with the weapon action.
        if (Main_Bar::instance != nullptr && in_ability_selection())
            Main_Bar::instance->select_action(Main_Bar::WEAPON_ACTION, false);
        act_on_target();
    }
    else if (released(pad_button(GamepadAction_PickUse)))
    {
        if (hero != nullptr)
            pick_or_use_nearby(hero->get_tile_position());
    }
    else if (pad->is_button_just_released(Orvane::PadButton_LeftStick))
    {
        // Pressing the stick in and letting go waits a turn, like the keyboard's wait key.
        if (TurnHandler::instance != nullptr)
            TurnHandler::instance->next_actor();
        return;
    }
    // Opening or closing a window during a trade ends the trade.
    if (toggled && get_store_keeper() != nullptr)
        close_store();
}

// Acts on buttons just pressed and begins what holding them keeps up: the ability chooser, the
// effects browser and the aiming. An open general menu or map blocks all three.
void GameScreen::on_button_released(Orvane::GamePad* pad)
{
    if (pad == nullptr || Profile::instance == nullptr || pad->id != Profile::instance->gamepad_id ||
        state != GameScreen_Playing || question_box_open())
        return;
    if (gamepad_menu_open() || (MiniMap::instance != nullptr && MiniMap::instance->is_visible()))
        return;
    const auto pressed = [pad](int button) { return button >= 0 && pad->is_button_just_pressed(button); };
    // A press during an automatic walk stops the walk and counts as permission, though the hero
    // may not be able to act at that moment. With neither an able hero nor a walk the press is
    // refused.
    const auto may_start = [this]()
    {
        if (hero_can_act())
            return true;
        TurnHandler* turns = TurnHandler::instance;
        if (turns == nullptr || !turns->auto_walk)
            return false;
        turns->auto_walk = false;
        return true;
    };
    if (pressed(pad_button(GamepadAction_ChooseAbility)))
    {
        // The menus close before permission is asked, so they close even when the chooser does not
        // open.
        close_menus();
        if (may_start())
        {
            if (Main_Bar_GamePad* bar = pad_bar())
            {
                bar->open_ability_selection();
                bar->select_action(Main_Bar::ABILITY_ACTION, false);
            }
        }
        return;
    }
    if (pressed(pad_button(GamepadAction_ShowStatusEffects)))
    {
        close_menus();
        if (may_start() && ActiveEffectsPool::instance != nullptr)
            ActiveEffectsPool::instance->begin_browse();
        return;
    }
    // This asks hero_can_act directly, so unlike the two choosers it does not interrupt an
    // automatic walk.
    if (hero_can_act() && pressed(pad_button(GamepadAction_AbilityAttack)))
    {
        if (Main_Bar::instance != nullptr && !in_ability_selection())
            Main_Bar::instance->select_action(Main_Bar::ABILITY_ACTION, false);
        // The bar is switched before the target is refreshed, so the refresh already finds an
        // ability selected.
        refresh_gamepad_target(false, true);
    }
}

// Reads what the pad is doing now, the stick included. Splash pages and mini-games are served
// first; while playing, the order is windows, then aiming, then walking.
void GameScreen::on_pad_update(Orvane::GamePad* pad)
{
    if (pad == nullptr || Profile::instance == nullptr || pad->id != Profile::instance->gamepad_id)
        return;
    if (state == GameScreen_Dead || state == GameScreen_Victory)
    {
        if (pad->is_button_just_released(Orvane::PadButton_Start) || pad->is_button_just_released(Orvane::PadButton_A))
            turn_splash_page();
        return;
    }
    if (state == GameScreen_MiniGame)
    {
        for (MiniGame* game : mini_games)
            if (game->is_active())
                game->on_pad_input(pad);
        return;
    }
    if (state != GameScreen_Playing || gamepad_menu_open() || !hero_can_act() || question_box_open())
        return;
    if (menu_manager != nullptr && menu_manager->route_pad_update(pad))
        return;
    const int ability_attack = pad_button(GamepadAction_AbilityAttack);
    // While the ability button is held, the directions shift the aim and the method returns, so
    // the hero does not walk at the same time.
    if (in_ability_selection() && ability_attack >= 0 && pad->is_button_down(ability_attack))
    {
        const std::array<std::tuple<int, int, Orvane::Vector2<int>>, 4> moves = {
            std::make_tuple(static_cast<int>(Orvane::PadButton_DPadLeft), static_cast<int>(Orvane::StickDirection_Left),
                            Orvane::Vector2<int>(-1, 0)),
            std::make_tuple(static_cast<int>(Orvane::PadButton_DPadRight),
                            static_cast<int>(Orvane::StickDirection_Right), Orvane::Vector2<int>(1, 0)),
            std::make_tuple(static_cast<int>(Orvane::PadButton_DPadUp), static_cast<int>(Orvane::StickDirection_Up),
                            Orvane::Vector2<int>(0, -1)),
            std::make_tuple(static_cast<int>(Orvane::PadButton_DPadDown), static_cast<int>(Orvane::StickDirection_Down),
                            Orvane::Vector2<int>(0, 1))};
        for (const auto& [button, stick, delta] : moves)
        {
            // D-pad and stick pointing the same way in one call still move the aim by one tile,
            // since either is enough.
            if (pad->is_button_just_pressed(button) || pad->is_left_stick_pushed(stick))
                target_offset = target_offset + delta;
        }
        // The pad has its own limit on how far the aim may stray from the target; clamping each
        // axis makes the reachable tiles a square.
        const int limit = in_pad_mode() ? PAD_OFFSET_LIMIT : KEY_OFFSET_LIMIT;
        target_offset.x = std::clamp(target_offset.x, -limit, limit);
        target_offset.y = std::clamp(target_offset.y, -limit, limit);
        return;
    }
    // The stick has to pass this value to count, so a slight lean is ignored: 0.5 itself does
    // nothing, 0.6 walks.
    constexpr float STICK_COUNTS = 0.5f;
    const Orvane::Vector2<float> stick = pad->left_stick;
    // This starting value has no meaning by itself: when no direction is found, any turns false
    // and the method returns.
    Direction direction = Direction_Up;
    bool any = true;
    // Horizontal is tested before vertical, so a stick at (0.7, -0.7) walks right. A negative y
    // means up.
    if (pad->is_button_down(Orvane::PadButton_DPadLeft) || stick.x < -STICK_COUNTS)
        direction = Direction_Left;
    else if (pad->is_button_down(Orvane::PadButton_DPadRight) || stick.x > STICK_COUNTS)
        direction = Direction_Right;
    else if (pad->is_button_down(Orvane::PadButton_DPadUp) || stick.y < -STICK_COUNTS)
        direction = Direction_Up;
    else if (pad->is_button_down(Orvane::PadButton_DPadDown) || stick.y > STICK_COUNTS)
        direction = Direction_Down;
    else
        any = false;
    if (!any)
        return;
    // Noted before the push, because talking to an NPC can open the menu during it.
    const bool menu_was_open = gamepad_menu_open();
    const bool acted = bump_in_direction(direction);
    // Walking into the keeper opened the store: the press that did it is not the store's first move as well.
    if (!menu_was_open && gamepad_menu_open())
        pad->take_held_input();
    // After a push that was not used, such as talking to an NPC, the menus are left open and the
    // pending object is kept.
    if (!acted)
        return;
    // The hint was made for the situation before this push, so it is hidden once the push has been
    // used.
    if (interaction_hint != nullptr)
        interaction_hint->set_visible(false);
    close_menus();
    pending_object = nullptr;
}
} // namespace Murkhollow
