/*
 * Counts down in rounds and brings a wave of monsters onto the live floor when the count runs out;
 * it also places single creatures on request. A wave goes from take_turn to spawn_monsters, which
 * draws tiles and theme entries, and on to place_monster, which starts the arrival. A creature
 * arriving in view holds a turn lock, kept in the pending list until on_monster_arrived, or the
 * creature's own release through unlink, gives it back. Without an animation manager the arrival
 * finishes within the same call.
 */
#include "game/rules/MonsterSpawner.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Gfx.h"
#include "game/data/Database.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/GameSound.h"
#include "game/rules/Enemy.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Run.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"
#include "game/world/Tile.h"

#include <algorithm>

namespace Murkhollow
{
MonsterSpawner* MonsterSpawner::instance = nullptr;

MonsterSpawner::MonsterSpawner() : GameObject(Object_Unknown)
{
    name = "MonsterSpawner";
    instance = this;
}

MonsterSpawner::~MonsterSpawner()
{
    // A newer spawner may already have taken the pointer, so only the current holder clears it.
    if (instance == this)
        instance = nullptr;
}

int MonsterSpawner::roll_countdown()
{
    return Orvane::random_int(MIN_COUNTDOWN, MAX_COUNTDOWN);
}

void MonsterSpawner::restart(int rounds)
{
    countdown = rounds;
    // The turn handler drops every lock of the floor it leaves; only the links go with the list.
    for (const Pending& entry : pending)
        entry.creature->remove_listener(this);
    pending.clear();
}

void MonsterSpawner::drop_pending(LiveObject* creature)
{
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        if (pending[i].creature != creature)
            continue;
        // Dropped before the call: the release may lead anywhere, including back here.
        cb::Callback0<void> release = pending[i].release;
        // The release was copied out above because erasing destroys the entry that held it.
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        release();
        // The scan must end here: the release may have changed the list, so the index no longer
        // means anything.
        return;
    }
}

void MonsterSpawner::unlink(Orvane::Reference* other)
{
    // A creature released in mid-arrival will not reach the end of its animation as an actor, so
    // its lock has to be given back here or the turn would stay blocked.
    if (auto* creature = dynamic_cast<LiveObject*>(other))
        drop_pending(creature);
    GameObject::unlink(other);
}

void MonsterSpawner::take_turn()
{
    // With a countdown of 3 the wave comes on the third call; a countdown of 0 or less brings it
    // on the next one.
    countdown -= 1;
    if (countdown > 0)
        return;
    Floor* floor = Floor::instance;
    if (floor != nullptr && floor->descriptor != nullptr)
    {
        // Without a hero the wave is centred on the corner (0, 0). The radius is a full grid
        // width, so every column is still reached, and spawn_monsters clips the area to the floor.
        Orvane::Vector2<int> centre(0, 0);
        if (const Hero* hero = Run::current_hero())
            centre = hero->get_tile_position();
        spawn_monsters(Arrival_Fade, floor->descriptor->theme_name, Orvane::random_int(1, 4), centre,
                       floor->get_grid_size().x, true, -1);
    }
    // With no live floor the count stays at 0, so the next turn tries again instead of waiting a
    // full interval.
    countdown = Floor::instance != nullptr ? roll_countdown() : 0;
}

int MonsterSpawner::pick_monster(const std::vector<FloorMonster>& monsters)
{
    // A draw "until some chance succeeds" never ends when no chance is positive; a single weighted draw over the
    // positive ones gives the same odds and always ends.
    long long total = 0;
    for (const FloorMonster& monster : monsters)
        total += std::max(0, monster.prob);
    if (total <= 0)
        return -1;
    // The sum is kept in 64 bits and capped because random_int takes ints. For chances 30, 0 and
    // 70 the total is 100; a roll of 45 passes the first entry and leaves 15, skips the second,
    // and falls below 70, so index 2 is drawn.
    long long roll = Orvane::random_int(0, static_cast<int>(std::min<long long>(total, 0x7fffffff) - 1));
    for (std::size_t i = 0; i < monsters.size(); ++i)
    {
        if (monsters[i].prob <= 0)
            continue;
        if (roll < monsters[i].prob)
            return static_cast<int>(i);
        roll -= monsters[i].prob;
    }
    return -1;
}

int MonsterSpawner::spawn_monsters(int mode, const std::string& theme_name, int count,
                                   const Orvane::Vector2<int>& centre, int radius, bool silent, int level)
{
    Floor* floor = Floor::instance;
    Database* database = Database::instance;
    if (floor == nullptr || database == nullptr)
        return 0;
    std::vector<FloorMonster>* monsters = database->floor_monsters(theme_name);
    if (monsters == nullptr || monsters->empty())
        return 0;
    if (level == -1)
    {
        const FloorDescriptor* descriptor = floor->descriptor;
        level = descriptor != nullptr && descriptor->floor_entry != nullptr ? descriptor->floor_entry->monsters_level
                                                                            : DungeonFloor().monsters_level;
    }
    const Orvane::Vector2<int> size = floor->get_grid_size();
    // Both ends are inclusive and clipped to the border. On a floor 40 wide, a centre x of 1 with
    // radius 5 gives columns 3 to 6.
    const int y_low = std::max(BORDER, centre.y - radius);
    const int y_high = std::min(size.y - BORDER, centre.y + radius);
    const int x_low = std::max(BORDER, centre.x - radius);
    const int x_high = std::min(size.x - BORDER, centre.x + radius);
    if (y_low > y_high || x_low > x_high)
        return 0; // a floor too small to keep clear of its borders
    int placed = 0;
    for (int attempt = 0; attempt < count; ++attempt)
    {
        const int y = Orvane::random_int(y_low, y_high);
        const int x = Orvane::random_int(x_low, x_high);
        const Orvane::Vector2<int> at = floor->nearest_walkable(Orvane::Vector2<int>(x, y), x, y, nullptr);
        const Tile* tile = floor->get_tile(at.x, at.y);
        // An attempt that ends on an unusable or occupied tile is spent, not repeated, which keeps
        // the loop bounded on a crowded floor.
        if (tile == nullptr || tile->occupant != nullptr || !floor->is_walkable(at.x, at.y, nullptr))
            continue;
        const int index = pick_monster(*monsters);
        if (index < 0)
            break; // no entry can ever be drawn
        const FloorMonster& entry = (*monsters)[static_cast<std::size_t>(index)];
        Enemy* enemy = database->create_enemy_by_name(entry.name, entry.stats, entry.equipment, level);
        if (enemy == nullptr)
            continue;
        place_monster(mode, enemy, at);
        ++placed;
    }
    if (placed > 0 && !silent)
        GameSound::play(SPAWN_SOUND);
    return placed;
}

void MonsterSpawner::place_monster(int mode, LiveObject* creature, const Orvane::Vector2<int>& tile)
{
    Floor* floor = Floor::instance;
    if (floor == nullptr || creature == nullptr)
        return;
    Orvane::Vector2<int> at = tile;
    // The search in spawn_monsters knew no creature; here the tile is tested again with this
    // creature's own parameters, which may rule it out.
    if (!floor->is_walkable(at.x, at.y, creature->get_params()))
        at = floor->nearest_walkable(at, at.x, at.y, creature->get_params());
    if (floor->is_walkable(at.x, at.y, creature->get_params()))
        floor->add_character(creature, at.x, at.y);
    TurnHandler* handler = TurnHandler::instance;
    if (handler != nullptr && floor->is_tile_in_view(at.x, at.y))
    {
        // Automatic walking stops when a monster appears in view, so the hero does not walk on
        // without the player's say.
        handler->auto_walk = false;
        pending.push_back(Pending{handler->lock_action(), creature});
        // Listening is what leads the creature's release to unlink, and so to the lock in the
        // entry just added.
        creature->add_listener(this);
    }
    const cb::Callback1<void, Orvane::Object2d*> arrived(this, &MonsterSpawner::on_monster_arrived);
    Orvane::AnimationManager* animations = Orvane::AnimationManager::instance;
    if (animations == nullptr)
    {
        on_monster_arrived(creature);
        return;
    }
    if (mode == Arrival_Drop)
    {
        // The resting position is saved before the sprite is lifted, since it is the target of the
        // fall.
        const Orvane::Vector2<float> home = creature->position;
        const float drop = Orvane::Gfx::instance != nullptr
                               ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height())
                               : 0.0f;
        creature->position.y -= drop;
        animations->start_move_to(creature, home, DROP_MS, false, &arrived);
    }
    else
    {
        // The full colour, alpha included, is saved first because the fade has to end on it; a
        // tinted creature keeps its tint.
        const Orvane::Color home = creature->color;
        creature->color.a = 0;
        animations->start_color_lerp(creature, home, FADE_MS, false, &arrived, false);
    }
}

void MonsterSpawner::on_monster_arrived(Orvane::Object2d* object)
{
    auto* creature = dynamic_cast<LiveObject*>(object);
    // One released during its arrival has left the pending list through its release; it takes no turns.
    if (creature == nullptr || creature->released)
        return;
    creature->remove_listener(this);
    // The creature joins the actors before its lock is released, so it is already in the loop when
    // the turn can pass again. For one that arrived out of view, drop_pending finds no entry and
    // does nothing.
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->add_actor(creature);
    drop_pending(creature);
}
} // namespace Murkhollow
