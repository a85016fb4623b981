/*
 * Carries out what happens when the hero walks, stops beside something or uses it. walk_hero_to
 * starts a walk and hands its goal to the turn handler; on_hero_step_finished then settles a
 * finished step in a fixed order: turn bookkeeping, stairs, the pending object, what lies
 * underfoot, looting and sight. Uses go through interact_at, which picks by object type between
 * the object's own method, use_key_on, pick_up_at and an attack. An item leaves the floor in
 * pick_up_at and is then released, kept by the inventory through take_item, or dropped back. The
 * steps share the hero, pending_object and the turn handler's auto_walk flag, and since a use can
 * change all of them, they are looked at again after one.
 */
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/GameCamera.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Gold.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/gui/Gui_Alerts.h"
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/MiniMap.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/AStarGridParams.h"
#include "game/rules/Hero.h"
#include "game/rules/Inventory.h"
#include "game/rules/Item.h"
#include "game/rules/NPC.h"
#include "game/rules/QuestManager.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/Hazard.h"
#include "game/world/ItemContainer.h"
#include "game/world/QuestArtifact.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Teleport_Pad.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"

#include <cstdlib>

// What the hero does with the objects of a floor: using them, the end of each of its steps, picking items up and
// dropping them, gold, and the keys of locked doors.

namespace Murkhollow
{
namespace
{
// The two _LINES keys name groups from which say_random draws one sentence, while the English
// sentences below are themselves the keys handed to translated.
constexpr const char* DOOR_BLOCKED_LINES = "HERO_DOOR_BLOCKED";
constexpr const char* TELEPORT_BROKEN_LINES = "TELEPORT_NOT_WORKING";
constexpr const char* SECRET_STASH = "Found secret stash";
constexpr const char* SECRET_STASH_STATISTIC = "FoundSecretStash";
constexpr const char* GOLD_STATISTIC = "GoldCollected";
constexpr const char* DOORS_STATISTIC = "DoorsUnlocked";
constexpr const char* STAIRS_SOUND = "in_game_walk_stairs";
constexpr const char* COINS_SOUND = "ingame_coins_sound";
constexpr const char* INTERACTION_PLACE_ITEM_SOUND = "ingamemenu_place_item";
constexpr const char* STAIRS_LINE = "You walked the stairs";
constexpr const char* DOOR_UNLOCKED_LINE = "The door is now unlocked";
constexpr int ACHIEVEMENT_DOORS_UNLOCKED = 8;
constexpr int ACHIEVEMENT_SECRET_STASH = 14;
constexpr int ACHIEVEMENT_GOLD = 15;
constexpr float TEXT_MS = 1000.0f;
constexpr float XP_TEXT_MS = 1300.0f;
constexpr float ICON_MS = 2000.0f;
const Orvane::Color INTERACTION_WHITE(255, 255, 255, 255);
const Orvane::Color PICK_UP_COLOUR(0, 100, 100, 255);

void log_line(const std::string& text, const Orvane::Color& colour)
{
    if (AdventureLog::instance != nullptr)
        AdventureLog::instance->add_message(text, colour);
}

// Called after uses that cost the hero its turn: a fountain, a shrine, a door opened or closed, a
// hazard that can't be walked on. Uses that leave the turn with the hero don't call it.
void next_actor()
{
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->next_actor();
}

void say_random(LiveObject* speaker, const char* lines)
{
    if (speaker != nullptr && Database::instance != nullptr)
        speaker->say(Database::instance->random_sentence(lines));
}

// The hero's tile lies within the object's footprint on each axis.
bool in_reach(const Orvane::Vector2<int>& hero_tile, const GameObject* object)
{
    const Orvane::Vector2<int> at = object->get_tile_position();
    const Orvane::Vector2<int> size = object->get_tile_size();
    // The distance runs from the object's position tile and is inclusive, so diagonals count. A
    // one-tile object at (5,5) is in reach from x 4 to 6 and y 4 to 6; one of size (2,1) there
    // from x 3 to 7 and y 4 to 6.
    return std::abs(hero_tile.x - at.x) <= size.x && std::abs(hero_tile.y - at.y) <= size.y;
}

// Shares a column or a row with the object's footprint.
bool aligned_with(const Orvane::Vector2<int>& tile, const GameObject* object)
{
    const Orvane::Vector2<int> at = object->get_tile_position();
    const Orvane::Vector2<int> size = object->get_tile_size();
    // The size is raised to at least 1 so that an object of size 0 still covers its own column and
    // row. There is no limit on distance: for a one-tile object at (5,5), tile (5,9) is aligned
    // and (6,6) is not, so callers pair this with a reach test.
    const bool column = tile.x >= at.x && tile.x < at.x + std::max(1, size.x);
    const bool row = tile.y >= at.y && tile.y < at.y + std::max(1, size.y);
    return column || row;
}

ItemContainer* as_container(GameObject* object)
{
    return dynamic_cast<ItemContainer*>(object);
}

// A loose tile's find: said, counted and opened.
void open_secret_stash(GameScreen& screen, ItemContainer* stash, LiveObject* finder, bool count_statistic)
{
    screen.show_floating_text(Indication_Notice, finder, translated(SECRET_STASH), TEXT_MS);
    if (Achievements::instance != nullptr)
        Achievements::instance->increment(ACHIEVEMENT_SECRET_STASH);
    // The step handler passes true and interact_at false, so this statistic counts stashes found
    // by stepping on them, while the achievement above counts both.
    if (count_statistic)
        LeaderboardsAPI::count_statistic(SECRET_STASH_STATISTIC);
    stash->open();
}
} // namespace

// Takes a as its single position tile and b as its whole footprint, so swapping the two can change
// the answer when they differ in size.
bool is_orthogonally_aligned(GameObject* a, GameObject* b)
{
    return a != nullptr && b != nullptr && aligned_with(a->get_tile_position(), b);
}

void GameScreen::reveal_around(const Orvane::Vector2<int>& tile)
{
    if (Floor::instance == nullptr)
        return;
    Floor::instance->explore_around(tile);
    // Without a hero nobody looks: the tiles are explored, but none comes into view.
    const int radius = hero != nullptr ? hero->get_stat(Stat_SightRadius) : 0;
    Floor::instance->update_visibility(tile, radius);
    MiniMap::mark_stale();
}

// Returns true only once the hero has accepted the move. Asking for the tile it already stands on
// is refused, so it neither spends a turn nor counts as a walk.
bool GameScreen::walk_hero_to(int x, int y)
{
    Floor* floor = Floor::instance;
    if (hero == nullptr || floor == nullptr || state != GameScreen_Playing)
        return false;
    const Orvane::Vector2<int> from = hero->get_tile_position();
    if (from == Orvane::Vector2<int>(x, y))
        return false;
    // The goal may differ from the tile asked for. The move and auto_walk_target must both use
    // this goal, or the turn handler would steer for a tile the hero isn't heading to.
    const Orvane::Vector2<int> goal = floor->nearest_walkable_in_line(from, x, y, hero->get_params());
    if (!hero->move_to(goal.x, goal.y))
        return false;
    if (TurnHandler* turns = TurnHandler::instance)
    {
        // Steps, target and flag are all set before the turn is yielded, so whatever runs next
        // finds a complete walk. None of this happens when move_to fails, which leaves no walk
        // half started.
        turns->auto_walk_steps = AUTO_WALK_STEPS;
        turns->auto_walk_target = goal;
        turns->auto_walk = true;
        turns->yield_turn();
    }
    Profile::count_in_run(GameCounter_Walked);
    return true;
}

// Runs for other walkers too, not just the hero: the turn bookkeeping and the cursor refresh serve
// them all, and the rest is for the hero alone. With path_done false, only the bookkeeping is done
// and the auto walk ends.
void GameScreen::on_hero_step_finished(LiveObject* walker, bool path_done)
{
    TurnHandler* turns = TurnHandler::instance;
    if (!path_done && turns != nullptr)
        turns->auto_walk = false;
    if (walker != nullptr)
        walker->end_turn();
    const bool hero_walked = walker != nullptr && walker == hero;
    if (turns != nullptr)
    {
        if (hero_walked)
            turns->end_round();
        if (turns->wait_turn->count > 0)
            turns->wait_turn->release();
    }
    if (!path_done)
        return;
    music_checked = false;
    // Another creature's step can also change what lies under a cursor that hasn't moved, so this
    // comes before the test for the hero.
    if (!in_pad_mode() && cursor != nullptr)
        on_mouse_moved();
    Floor* floor = Floor::instance;
    if (!hero_walked || floor == nullptr)
        return;
    const Orvane::Vector2<int> tile = hero->get_tile_position();
    // Stairs crossed on the way are passed by; a walk that ends on them (its target reached or its steps spent)
    // takes them, while the flag is still up until the turn handler next looks.
    const bool auto_walking = turns != nullptr && turns->is_auto_walking();

    int next_floor = 0;
    Orvane::Vector2<int> arrival;
    if (!auto_walking && floor->get_stairs_destination(tile.x, tile.y, next_floor, arrival))
    {
        // The walk's target belongs to the floor being left, so the flag goes down before the new
        // floor is entered.
        if (turns != nullptr)
            turns->auto_walk = false;
        GameSound::play(STAIRS_SOUND);
        log_line(translated(STAIRS_LINE), INTERACTION_WHITE);
        enter_floor(next_floor, &arrival);
        // Saved after enter_floor so that the save holds the hero on the new floor, not at the top
        // of the stairs it has just left.
        save_game(false);
        if (camera != nullptr && hero != nullptr)
            camera->position = hero->position;
        // The tile and floor read above belong to the floor just left, so none of the handling
        // below may run with them.
        return;
    }

    // handle_underfoot drops to false when the pending object is still on its tile after its use,
    // so it isn't used a second time in this step. met_pending keeps a teleport pad from taking
    // the hero away in a step that has already met its aim.
    bool handle_underfoot = true;
    bool met_pending = false;
    if (GameObject* pending = pending_object)
    {
        // stop ends the walk once the object is met, use passes it to interact_at. A creature ends
        // the walk but isn't used from here. Pads and shrines must not end it, because interact_at
        // accepts them only on the hero's own tile and a halt one tile short would leave them
        // unused.
        bool stop = true;
        bool use = true;
        switch (pending->get_type())
        {
        case Object_Entity:
            use = false;
            break;
        case Object_Door:
            break;
        case Object_Item:
        case Object_TeleportPad:
        case Object_TreasureChest:
        case Object_Fountain:
        case Object_Shrine:
        case Object_Decor:
            stop = false;
            break;
        default:
            break;
        }
        // Until the walk brings the hero beside it, the object stays the walk's aim.
        Orvane::Vector2<int> found;
        // Alignment rules out diagonal neighbours: with a one-tile object at (5,5), a hero at
        // (4,4) keeps it pending, while at (4,5) it is met.
        if (floor->locate_object(tile, pending, 1, found) && aligned_with(tile, pending))
        {
            met_pending = true;
            if (stop && turns != nullptr)
                turns->auto_walk = false;
            if (use)
                interact_at(tile, pending, found.x, found.y);
            // Whatever the use did, the object may be gone now: look again before handling what lies underfoot.
            const Tile* at = floor->get_tile(found.x, found.y);
            // The pointer is only compared here, not followed, because a picked-up item may
            // already have been released.
            if (at != nullptr && (at->occupant == pending || at->door == pending ||
                                  std::find(at->objects.begin(), at->objects.end(), pending) != at->objects.end()))
                handle_underfoot = false;
            // Cleared whatever interact_at answered, so a refused use isn't tried again at the
            // next step.
            pending_object = nullptr;
        }
    }

    if (handle_underfoot)
    {
        GameObject* under = floor->get_object_at(tile.x, tile.y, false, hero);
        bool hazard_done = false;
        if (under != nullptr)
        {
            ItemContainer* container = as_container(under);
            // Stepping on a container opens it at most. A locked one is left alone here, whereas
            // interact_at would have the hero attack it.
            if (under->get_type() == Object_LooseTile && container != nullptr && !container->is_destroyed())
                open_secret_stash(*this, container, hero, true);
            else if (under->get_type() == Object_ItemContainer && container != nullptr && container->is_unlocked() &&
                     !container->is_destroyed())
                container->open();
            else if (auto* shrine = dynamic_cast<Shrine*>(under))
                shrine->activate(hero);
            else if (auto* hazard = dynamic_cast<Hazard*>(under))
            {
                hazard->trigger(hero);
                hazard_done = true;
            }
        }
        // A hazard may lie beneath another object that the lookup above returned instead, so it is
        // searched for by type. hazard_done keeps one that was itself returned from being
        // triggered twice in one step.
        if (!hazard_done && hero != nullptr)
        {
            if (auto* hazard = dynamic_cast<Hazard*>(floor->find_object_of_type(Object_Hazard, tile.x, tile.y)))
                hazard->trigger(hero);
        }
        const bool walking_on = turns != nullptr && turns->auto_walk;
        if (!walking_on && !met_pending && hero != nullptr)
        {
            // Looked up afresh, since opening, activating or triggering may have changed what the
            // tile holds.
            under = floor->get_object_at(tile.x, tile.y, false, hero);
            if (under != nullptr && under->get_type() == Object_TeleportPad)
                interact_at(tile, under, tile.x, tile.y);
        }
    }

    if (hero != nullptr && ConfigManager::instance != nullptr && ConfigManager::instance->do_auto_loot)
    {
        // Takes one item per pass until none is left. It must stop at the first refusal, because
        // pick_up_at drops a refused item back on this same tile, where the next pass would find
        // it again. The bound is the number of objects a tile can hold.
        for (int guard = 0; guard < TileSlot::MAX_OBJECTS; ++guard)
        {
            Item* item = dynamic_cast<Item*>(floor->find_object_of_type(Object_Item, tile.x, tile.y));
            if (item == nullptr || !pick_up_at(item, tile.x, tile.y))
                break;
        }
    }
    // Hazards and pickups have run by now, and a pickup can even end the run, so the hero is
    // tested once more.
    if (hero == nullptr)
        return;
    reveal_around(tile);
    // Comes last so that the hint describes the surroundings as looting and opening have left
    // them.
    if (in_pad_mode())
        update_interaction_hint(tile);
}

// True means the object took the request, even if nothing changed, as with a door that can't be
// closed or a pad without a target. False means it is out of reach, spent or not usable, and a
// hero's attack passes on its own answer. x and y matter only for an item, as the tile it is
// removed from.
bool GameScreen::interact_at(const Orvane::Vector2<int>& hero_tile, GameObject* object, int x, int y)
{
    if (object == nullptr || hero == nullptr)
        return false;
    // Doors, chests, quest stones and solid hazards need both tests, which leaves out the
    // diagonals. Fountains, NPCs, opened containers and loose items need reach alone and so also
    // work from a corner.
    const bool adjacent = in_reach(hero_tile, object);
    const bool aligned = aligned_with(hero_tile, object);
    const ObjectType type = object->get_type();
    const bool own_tile = object->get_tile_position() == hero_tile;

    if (adjacent && type == Object_Fountain)
    {
        auto* fountain = dynamic_cast<ResourceFountain*>(object);
        // A depleted fountain is refused before next_actor, so trying it costs no turn.
        if (fountain == nullptr || fountain->depleted)
            return false;
        fountain->use_by(hero);
        next_actor();
        return true;
    }
    if (adjacent && type == Object_Shrine)
    {
        auto* shrine = dynamic_cast<Shrine*>(object);
        if (shrine == nullptr || !own_tile || shrine->disabled)
            return false;
        shrine->activate(hero);
        next_actor();
        return true;
    }
    if (adjacent && aligned && type == Object_Door)
    {
        auto* door = dynamic_cast<Door*>(object);
        if (door == nullptr)
            return false;
        if (door->locked)
        {
            // use_key_on opens the door itself once every key is in, so the toggle below must not
            // follow it. The request counts as taken even when keys are still missing.
            use_key_on(door);
            return true;
        }
        // Read before set_open, which changes door->open. A close that fails gets a spoken line
        // and keeps the turn; the other outcomes go on to the else branch.
        const bool closing = door->open;
        const bool changed = door->set_open(!door->open, false, true);
        if (closing && !changed)
            say_random(hero, DOOR_BLOCKED_LINES);
        else
        {
            // A door's state changes what can be seen, so sight is brought up to date before the
            // next actor gets its turn.
            reveal_around(hero_tile);
            next_actor();
        }
        return true;
    }
    if (adjacent && aligned && type == Object_TreasureChest)
    {
        if (auto* chest = dynamic_cast<Treasure_Chest*>(object))
            chest->use();
        return true;
    }
    if (adjacent && aligned && type == Object_QuestStone)
    {
        auto* stone = dynamic_cast<QuestArtifact*>(object);
        if (stone == nullptr || stone->mode == QuestArtifact::MODE_USED)
            return false;
        stone->activate();
        return true;
    }

    // Reach hasn't been settled for these types. Enemies, pets and locked containers go straight
    // to hero->attack at whatever distance, and the other cases make their own test.
    switch (type)
    {
    case Object_Entity:
    {
        auto* creature = dynamic_cast<LiveObject*>(object);
        if (creature == nullptr || creature == hero)
            return false;
        if (creature->get_kind() == Creature_Enemy || creature->get_kind() == Creature_Pet)
            return hero->attack(creature);
        if (creature->get_kind() == Creature_NPC && adjacent)
        {
            if (auto* npc = dynamic_cast<NPC*>(creature))
                npc->interact();
            return true;
        }
        return false;
    }
    case Object_TeleportPad:
    {
        auto* pad = dynamic_cast<Teleport_Pad*>(object);
        if (pad == nullptr || !own_tile)
            return false;
        // A target column of -1 marks a pad that leads nowhere; the hero remarks on it and the
        // request still counts as taken.
        if (pad->get_target_tile().x == -1)
        {
            say_random(hero, TELEPORT_BROKEN_LINES);
            return true;
        }
        if (pad->t_floor == Floor::current_floor_number())
        {
            if (TurnHandler* turns = TurnHandler::instance)
            {
                // The rest of a path laid from the old position wouldn't fit once the pad has
                // moved the hero, so walking ends before the activation.
                turns->stop_all_walking();
                turns->auto_walk = false;
            }
            pad->activate(hero);
        }
        log_line(fill_text(TextId_UsedObject, {translated(pad->label)}), INTERACTION_WHITE);
        return true;
    }
    case Object_Hazard:
    {
        auto* hazard = dynamic_cast<Hazard*>(object);
        if (hazard == nullptr)
            return false;
        // A hazard that can be walked on works only from its own tile and doesn't pass the turn
        // here. One that can't is used from a straight neighbour and does.
        if (hazard->is_walkable())
        {
            if (!own_tile)
                return false;
            hazard->trigger(hero);
            return true;
        }
        if (!adjacent || !aligned)
            return false;
        hazard->trigger(hero);
        next_actor();
        return true;
    }
    case Object_ItemContainer:
    case Object_LooseTile:
    {
        ItemContainer* container = as_container(object);
        if (container == nullptr || container->is_destroyed())
            return false;
        if (!container->is_unlocked())
            return hero->attack(container);
        if (!adjacent)
            return false;
        if (type == Object_LooseTile)
            open_secret_stash(*this, container, hero, false);
        else
            container->open();
        return true;
    }
    case Object_Item:
        if (!adjacent)
            return false;
        if (auto* item = dynamic_cast<Item*>(object))
            return pick_up_at(item, x, y);
        return false;
    default:
        return false;
    }
}

// Returns true when the item has found its place, false when it couldn't be removed from the tile
// or was put back. After a true result the caller must not touch the item again, as it may have
// been released.
bool GameScreen::pick_up_at(Item* item, int x, int y)
{
    Floor* floor = Floor::instance;
    // Removal comes first and must succeed, so an item that is no longer on that tile can't be
    // taken twice. From here on this method answers for the item, and each path below releases it,
    // hands it over or drops it back.
    if (item == nullptr || floor == nullptr || !floor->remove_object_at(x, y, item))
        return false;
    // This treasure doesn't reach the inventory: picking it up wins the run, which is closed
    // before the screen changes to the victory state.
    if (item->type == ItemType_Treasure && item->name == ITEM_LANTERN)
    {
        item->release();
        end_run_by_victory();
        set_state(GameScreen_Victory);
        return true;
    }
    // When the quest manager accepts the item it is used up on the spot, with no log line and no
    // place taken in the inventory. Otherwise it goes on as an ordinary item.
    if (item->type == ItemType_Custom && QuestManager::instance != nullptr && !QuestManager::instance->quests.empty() &&
        QuestManager::instance->on_item_picked(item))
    {
        item->release();
        return true;
    }
    // Remembers whether the line below really enters the log. Without it, a refusal with the log
    // disabled would remove an earlier, unrelated message.
    const bool logged =
        item->type != ItemType_Money && AdventureLog::instance != nullptr && !AdventureLog::instance->disabled;
    if (item->type != ItemType_Money)
        log_line(fill_text(TextId_PickedUp, {item->label}), PICK_UP_COLOUR);
    if (take_item(item))
        return true;
    if (logged)
        AdventureLog::instance->remove_last_message();
    show_notice(NOTICE_INVENTORY_FULL);
    // Back on the tile it came from; the false result is also what ends the auto-loot loop.
    floor->drop_item(x, y, item);
    return false;
}

// On true the item has left the caller's hands: money is turned into gold and released, anything
// else belongs to the inventory. On false the caller still has it and must put it somewhere.
bool GameScreen::take_item(Item* item)
{
    if (item == nullptr)
        return false;
    if (item->type == ItemType_Money)
    {
        auto* gold = dynamic_cast<Gold*>(item);
        // A money item that isn't a Gold object counts as 0, which collect_gold ignores, and is
        // still released.
        const int amount = gold != nullptr ? gold->get_amount() : 0;
        collect_gold(amount);
        if (Achievements::instance != nullptr)
            Achievements::instance->add_progress(ACHIEVEMENT_GOLD, amount);
        item->release();
        return true;
    }
    Inventory* inventory = Inventory::current();
    if (inventory == nullptr || !inventory->add(item, true))
        return false;
    // No pickup icon is shown while the map is sticky.
    const bool sticky_map = MiniMap::instance != nullptr && MiniMap::instance->sticky;
    if (!sticky_map && Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->show_icon(ICON_MS, item->sheet_name, item->area_name);
    return true;
}

bool GameScreen::find_drop_tile(Orvane::Vector2<int>& out) const
{
    const Floor* floor = Floor::instance;
    if (floor == nullptr || hero == nullptr)
        return false;
    const Orvane::Vector2<int> centre = hero->get_tile_position();
    // Widens the square one tile at a time from the hero's own tile, so the first hit has the
    // smallest radius. Within a radius the lowest x wins, then the lowest y: around (5,5), radius
    // 1 tries (4,4), (4,5), (4,6), then (5,4). Inner tiles are tested again, which changes
    // nothing, and out stays untouched when none fits.
    for (int radius = 0; radius <= DROP_RADIUS; ++radius)
    {
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
        {
            for (int y = centre.y - radius; y <= centre.y + radius; ++y)
            {
                if (floor->accepts_dropped_item(x, y))
                {
                    out = Orvane::Vector2<int>(x, y);
                    return true;
                }
            }
        }
    }
    return false;
}

bool GameScreen::drop_item_near_hero(Item* item)
{
    Orvane::Vector2<int> tile;
    // The order matters: find_drop_tile succeeds only when a floor exists, which is what allows
    // Floor::instance to be used right after it.
    if (item == nullptr || !find_drop_tile(tile) || !Floor::instance->drop_item(tile.x, tile.y, item))
        return false;
    GameSound::play(INTERACTION_PLACE_ITEM_SOUND);
    return true;
}

// Only reads the amount; releasing the pile stays with the caller.
void GameScreen::collect_gold(Gold* gold)
{
    if (gold != nullptr)
        collect_gold(gold->get_amount());
}

void GameScreen::collect_gold(int amount)
{
    // An empty or negative amount leaves no trace: no coin sound, no floating text, no change to
    // any counter.
    if (amount <= 0)
        return;
    add_player_gold(amount);
    if (Profile* profile = Profile::instance; profile != nullptr && profile->statistics != nullptr)
        profile->statistics->counters[GameCounter_GoldCollected] += static_cast<float>(amount);
    if (LeaderboardsAPI::instance != nullptr)
    {
        const int32_t added = amount;
        LeaderboardsAPI::instance->add_stat_int(GOLD_STATISTIC, &added);
    }
    GameSound::play(COINS_SOUND);
    show_floating_text(Indication_Gold, hero, Orvane::format_string("+ %i %s", amount, translated("gold").c_str()),
                       TEXT_MS);
}

// Puts in the keys the hero has, then unlocks only if none is missing. Keys already inserted stay
// in the door between calls: if it needs A and B and the hero brings only A, index 0 is filled and
// B is reported; coming back with B fills index 1 and opens it.
void GameScreen::use_key_on(Door* door)
{
    if (door == nullptr || !door->locked || door->key_names == nullptr)
        return;
    const std::vector<std::string>& needed = *door->key_names;
    // Matches by position in the list and not by name, so a door that lists the same key twice
    // takes two of them. It reads inserted_keys anew at each call and so also sees keys added by
    // the loop below.
    const auto used = [door](int index)
    {
        for (const auto& pair : door->inserted_keys)
        {
            if (pair.first == index)
                return true;
        }
        return false;
    };
    Inventory* inventory = Inventory::current();
    for (size_t i = 0; i < needed.size(); ++i)
    {
        const int index = static_cast<int>(i);
        if (used(index) || inventory == nullptr)
            continue;
        Item* found = inventory->find(needed[i]);
        if (found == nullptr)
            continue;
        Item* key = found;
        // Only one key may leave a larger stack, so the stack shrinks by one and a separate single
        // item is created for the door to hold.
        if (found->stackable && found->stack_count > 1)
        {
            found->take_from_stack(1, nullptr);
            key = Database::instance != nullptr ? Database::instance->create_item(needed[i]) : nullptr;
            if (key == nullptr)
                continue;
        }
        else
        {
            // A single key moves over whole: it leaves the inventory and the door keeps the
            // pointer until it unlocks.
            inventory->remove(found);
        }
        door->inserted_keys.emplace_back(index, key);
        show_floating_text(Indication_Notice, door, fill_text(TextId_UsedKey, {key->label}), TEXT_MS);
    }

    // Stays true for an empty list, so a locked door that lists no keys opens at once, while one
    // with no list at all was turned away at the top.
    bool all_used = true;
    std::string missing;
    for (size_t i = 0; i < needed.size(); ++i)
    {
        if (used(static_cast<int>(i)))
            continue;
        all_used = false;
        const ItemDefinition* definition =
            Database::instance != nullptr ? Database::instance->find_item_def(needed[i]) : nullptr;
        // Without a definition the raw key name is translated instead, so the missing key is still
        // named.
        const std::string label = translated(definition != nullptr ? definition->label : needed[i]);
        if (!missing.empty())
            missing += "\n";
        missing += fill_text(TextId_Needs, {label});
    }
    if (!all_used)
    {
        show_floating_text(Indication_Unique, door, missing, TEXT_MS);
        return;
    }

    // The door held these keys since they were inserted, so they are released before the list of
    // pointers is cleared.
    for (auto& pair : door->inserted_keys)
    {
        if (pair.second != nullptr)
            pair.second->release();
    }
    door->inserted_keys.clear();
    // needed refers to the list freed here, so nothing below may read it.
    door->key_names.reset();
    door->locked = false;
    play_door_unlock_sound();
    door->set_open(true, false, true);
    if (hero != nullptr)
        reveal_around(hero->get_tile_position());
    log_line(translated(DOOR_UNLOCKED_LINE), INTERACTION_WHITE);
    log_line(fill_text(TextId_XpFromDoor, {DOOR_UNLOCK_XP}), INTERACTION_WHITE);
    show_floating_text(Indication_LevelUp, hero,
                       Orvane::format_string("+%i %s", DOOR_UNLOCK_XP, translated("XP").c_str()), XP_TEXT_MS);
    if (hero != nullptr)
        hero->add_experience(DOOR_UNLOCK_XP);
    if (Achievements::instance != nullptr)
        Achievements::instance->increment(ACHIEVEMENT_DOORS_UNLOCKED);
    LeaderboardsAPI::count_statistic(DOORS_STATISTIC);
}

// Tries the door first, then what the hero can use, then whatever a lookup without the hero finds.
GameObject* GameScreen::object_at(int x, int y) const
{
    Floor* floor = Floor::instance;
    if (floor == nullptr)
        return nullptr;
    GameObject* for_hero = floor->get_object_at(x, y, true, hero);
    GameObject* for_nobody = floor->get_object_at(x, y, true, nullptr);
    const Tile* tile = floor->get_tile(x, y);
    Door* door = tile != nullptr ? tile->door : nullptr;
    // Tests the pointer's own position against the door's bounds, not x and y, so the answer can
    // change as the pointer moves within one tile. Anything else the hero could use there goes
    // before the door.
    if (door != nullptr && (for_hero == nullptr || for_hero == door) &&
        door->get_bounds().contains(pointer_world_position()))
        return door;
    if (for_hero != nullptr)
        return for_hero;
    // Looked up for nobody, the tile above the hero gives the hero itself, whose picture reaches over it: only what
    // stands on the tile counts then, or a click just above the hero would never walk there.
    if (for_nobody != nullptr && for_nobody == hero && for_nobody->get_tile_position() != Orvane::Vector2<int>(x, y))
        return nullptr;
    // May be the hero itself when the tile is its own; interact_at refuses that one.
    return for_nobody;
}

void GameScreen::update_interaction_hint(const Orvane::Vector2<int>& tile)
{
    if (!in_pad_mode() || interaction_hint == nullptr)
        return;
    const bool walking = TurnHandler::instance != nullptr && TurnHandler::instance->auto_walk;
    // A dead, missing or auto-walking hero gets no neighbour, which leaves the words empty and
    // hides the hint further down.
    GameObject* usable = hero != nullptr && hero->current_hp > 0 && !walking ? find_usable_neighbour(tile) : nullptr;
    std::string words;
    if (usable != nullptr)
    {
        switch (usable->get_type())
        {
        case Object_Entity:
        {
            const bool general_open =
                GeneralMenu_Gamepad::instance != nullptr && GeneralMenu_Gamepad::instance->is_visible();
            const bool inventory_open = Menu_Inventory::instance != nullptr && Menu_Inventory::instance->is_visible();
            // An open menu leaves the words empty, so the hint disappears behind it.
            if (!general_open && !inventory_open)
                words = "SHOP";
            break;
        }
        case Object_Door:
        {
            const auto* door = dynamic_cast<const Door*>(usable);
            words = door != nullptr && door->open ? "CLOSE" : "OPEN";
            break;
        }
        case Object_TreasureChest:
            words = "OPEN";
            break;
        case Object_QuestStone:
        {
            const auto* stone = dynamic_cast<const QuestArtifact*>(usable);
            // In its other modes a quest stone shows no hint, though interact_at refuses it only
            // once it is used.
            if (stone != nullptr && stone->mode == QuestArtifact::MODE_OFFERS)
                words = "USE";
            break;
        }
        default:
            words = "USE";
            break;
        }
    }
    if (words.empty())
    {
        interaction_hint->set_visible(false);
        return;
    }
    float scale = 0.5f;
    // The hint names the button bound to the use action, or X when there is no configuration to
    // ask.
    const int button = ConfigManager::instance != nullptr
                           ? ConfigManager::instance->gamepad_button_for_action(GamepadAction_PickUse)
                           : Orvane::PadButton_X;
    interaction_hint->show_action(button, translated(words), usable, scale, false);
    interaction_hint->color = INTERACTION_WHITE;
    interaction_hint->set_visible(true);
}
} // namespace Murkhollow
