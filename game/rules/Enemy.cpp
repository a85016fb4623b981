/*
 * Sets up an enemy, keeps its sleep, alertness, life bar and talk timer going, and turns its state
 * into key and value pairs and back. Sleep is the status effect itself, so waking means removing
 * that effect, whether through wake_up or through a blow in on_attacked. A blow also records where
 * the attacker stood and may make it the forced target, which get_target then prefers to the hero.
 * The frame update drives the timers and decides whether the life bar shows; draw only places it.
 * Saving and loading share one set of key patterns, so both sides must change together.
 */
#include "game/rules/Enemy.h"

#include "engine/core/Random.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/RunRecord.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/LifeBar.h"
#include "game/rules/Run.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr int EXPERIENCE_PER_FLOOR = 25;
constexpr int BOSS_EXPERIENCE_FACTOR = 7;
constexpr const char* SLEEPING = "sleeping";
constexpr const char* ALERTED_LINES = "ALERTED_TO_ENEMY_POSITION";
constexpr int ICON_ALERTED = 0;
constexpr int ICON_SLEEPING = 1;
constexpr float BAR_HEIGHT = 4.0f;
constexpr float BAR_GAP = 5.0f;

constexpr const char* KEY_IS_BOSS = "is_boss";
constexpr const char* KEY_IS_GHOST = "is_ghost";
constexpr const char* KEY_CUSTOM_LOOT = "custom_loot";
// Filled with a zero-based index, so the first name is stored under custom_loot_item0.
constexpr const char* KEY_CUSTOM_LOOT_ITEM = "custom_loot_item%i";
constexpr const char* KEY_LOOT_EQUIPMENT = "custom_loot_equipment";
// The %s in these four patterns is the prefix from record_prefix. The second pair of the first
// record is therefore stored as cle_0_prop1 and cle_0_value1.
constexpr const char* KEY_RECORD_NAME = "%s_name";
constexpr const char* KEY_RECORD_PAIRS = "%s_props_count";
constexpr const char* KEY_RECORD_KEY = "%s_prop%i";
constexpr const char* KEY_RECORD_VALUE = "%s_value%i";
constexpr const char* KEY_INTRODUCTION = "introduction_talk";

std::string record_prefix(int index)
{
    return Orvane::format_string("cle_%i", index);
}
} // namespace

Enemy::Enemy() : Enemy(std::string())
{
}

Enemy::Enemy(const std::string& entity_name) : LiveObject(Creature_Enemy)
{
    if (!entity_name.empty())
        name = entity_name;
    restart_talk_timer();
    // The random draw is the last test, so it is made only when a run record exists and its game
    // mode is 0. About one such enemy in twenty starts asleep.
    if (RunRecord::current() != nullptr && RunRecord::current()->game_mode == 0 && Orvane::random_chance(SLEEP_CHANCE))
    {
        add_status_effect(SLEEPING, -1);
        // Content without the effect leaves it awake, and then without the icon either.
        if (is_asleep())
            show_status_icon(-1, ICON_SLEEPING);
    }
    // The bar can be null, which is why every later use of it is guarded.
    life_bar = LifeBar::make(Orvane::Vector2<float>(static_cast<float>(Floor::TILE_PIXELS), BAR_HEIGHT),
                             "game_menus", "enemy_behind_bar_small", "enemy_life_bar_small");
    if (life_bar != nullptr)
    {
        life_bar->set_target(this);
        life_bar->get_sprite()->depth = depth;
        if (life_bar->get_foreground() != nullptr)
            life_bar->get_foreground()->depth = depth - BAR_FILL_DEPTH_OFFSET;
    }
}

Enemy::~Enemy()
{
    // The field is cleared before the bar lets go of its target and is deleted, so nothing reached
    // from there can find a half-destroyed bar through this enemy.
    if (life_bar != nullptr)
    {
        LifeBar* bar = life_bar;
        life_bar = nullptr;
        bar->set_target(nullptr);
        delete bar;
    }
    // Stolen items are released, not deleted, while the equipment records are plain owned objects
    // and are deleted.
    for (Item* item : stolen_items)
        item->release();
    stolen_items.clear();
    clear_loot_equipment();
}

// With floor number 2 the value is 25 * 3 = 75, and a boss there gives 525. Without a floor or a
// descriptor the number counts as 0, which gives 25.
int Enemy::experience_value() const
{
    const Floor* floor = Floor::instance;
    const int number = floor && floor->descriptor ? floor->descriptor->floor_number : 0;
    int value = EXPERIENCE_PER_FLOOR * (number + 1);
    if (kind == Creature_Enemy && is_boss)
        value *= BOSS_EXPERIENCE_FACTOR;
    return value;
}

void Enemy::unlink(Orvane::Reference* other)
{
    // Both sides are compared as Reference pointers, since that is the form in which the leaving
    // object arrives. The target is forgotten before the base class does its own unlinking.
    if (other != nullptr && other == dynamic_cast<Orvane::Reference*>(forced_target))
        forced_target = nullptr;
    LiveObject::unlink(other);
}

GameObject* Enemy::get_target() const
{
    if (forced_target != nullptr)
        return forced_target;
    return Run::current_hero();
}

bool Enemy::is_asleep() const
{
    return has_status_effect(SLEEPING);
}

// Does nothing when already awake, so the alerted icon and the possible line come only with a real
// awakening.
void Enemy::wake_up()
{
    if (!is_asleep())
        return;
    remove_status_effect(SLEEPING);
    show_status_icon(ALERTED_ICON_MS, ICON_ALERTED);
    remove_tip_icon(SLEEPING);
    if (Orvane::random_chance(WAKE_TALK_CHANCE))
        say_random(ALERTED_LINES);
}

void Enemy::on_attacked(LiveObject* attacker)
{
    // This path wakes without wake_up, so a sleeper that can see its attacker gets neither the
    // alerted icon nor a line. It runs before the null test, so damage without an attacker wakes
    // it too.
    if (is_asleep())
    {
        remove_tip_icon(SLEEPING);
        remove_status_effect(SLEEPING);
    }
    if (attacker == nullptr)
        return;
    // The attacker's tile counts as just seen even when it is out of sight, and the memory is
    // refilled, which gives the enemy somewhere to go after a blow from the dark.
    last_seen_tile = attacker->tile;
    memory_left = memory_turns;
    if (!can_see(attacker->tile.x, attacker->tile.y))
    {
        show_status_icon(ALERTED_ICON_MS, ICON_ALERTED);
        if (Orvane::random_chance(ATTACKED_TALK_CHANCE))
            say_random(ALERTED_LINES);
    }
    // The first attacker stays the target until it is unlinked; later ones only move the
    // remembered tile. Damage the enemy does to itself never makes it its own target.
    if (forced_target == nullptr && attacker != this)
        set_forced_target(attacker);
}

// Needs a non-null attacker. Each side listens to the other, and unlink clears the pointer when
// the attacker goes, so it is not left dangling.
void Enemy::set_forced_target(LiveObject* attacker)
{
    forced_target = attacker;
    attacker->add_listener(this);
    add_listener(attacker);
}

// Stays silent without a database or when the group yields an empty sentence.
void Enemy::say_random(const std::string& id)
{
    if (Database::instance == nullptr)
        return;
    const std::string line = Database::instance->random_sentence(id);
    if (!line.empty())
        say(line);
}

void Enemy::restart_talk_timer()
{
    talk_ms = Orvane::random_float(TALK_MIN_MS, TALK_MAX_MS);
}

int Enemy::on_status_effect_added(StatusEffect* effect)
{
    if (effect != nullptr)
        RunEvents::get().show_floating_text(Indication_Ability, this, effect->get_label(), INDICATION_MS);
    return 0;
}

void Enemy::update(float& elapsed_ms)
{
    if (wait_ms > 0.0f)
        wait_ms -= elapsed_ms;
    // The time is passed by reference, so the timers below count with whatever value the base
    // update leaves in it.
    LiveObject::update(elapsed_ms);
    if (life_bar != nullptr)
        life_bar->update(elapsed_ms);
    bar_refresh_ms -= elapsed_ms;
    if (bar_refresh_ms < 0.0f)
    {
        refresh_life_bar();
        // The timer restarts at the full interval and drops any overshoot: at -5 ms it goes back
        // to 60, not to 55.
        bar_refresh_ms = BAR_REFRESH_MS;
    }
    if (periodic_talk)
    {
        talk_ms -= elapsed_ms;
        if (talk_ms < 0.0f)
        {
            // It speaks only when awake and still remembering a tile where it saw someone; x is -1
            // until there is one.
            if (!is_asleep() && memory_left > 0 && last_seen_tile.x >= 0)
                say_random(talk_key);
            // Restarted even when nothing was said, otherwise a silent enemy would try again on
            // every update.
            restart_talk_timer();
        }
    }
}

// An unhurt ordinary enemy hides its bar, while bosses and ghosts show theirs at full health too.
// The depth is copied again at each refresh because the enemy's own depth may have changed since.
void Enemy::refresh_life_bar()
{
    if (life_bar == nullptr)
        return;
    Orvane::Sprite* bar = life_bar->get_sprite();
    if (current_hp < max_hp() || is_boss || is_ghost)
    {
        bar->depth = depth;
        if (life_bar->get_foreground() != nullptr)
            life_bar->get_foreground()->depth = depth - BAR_FILL_DEPTH_OFFSET;
        if (!bar->is_visible())
        {
            bar->set_visible(true);
            // A bar coming back shows the hit points of now, not of when it was hidden.
            life_bar->set_target(this);
        }
    }
    else
    {
        bar->set_visible(false);
    }
}

void Enemy::draw()
{
    LiveObject::draw();
    Orvane::Sprite* bar = life_bar != nullptr ? life_bar->get_sprite() : nullptr;
    if (bar == nullptr || !bar->is_visible() || current_hp <= 0 || !visible)
        return;
    // Centres the bar on the enemy's position and lifts it by its own height plus the gap: a bar
    // 32 wide and 4 high is moved by 16 in x and 9 in y.
    bar->position = position - Orvane::Vector2<float>(bar->get_width() / 2.0f, bar->get_height() + BAR_GAP);
    bar->draw();
}

std::vector<DungeonProp*> Enemy::get_loot_equipment() const
{
    std::vector<DungeonProp*> copy;
    copy.reserve(custom_loot_equipment.size());
    for (const DungeonProp* record : custom_loot_equipment)
        copy.push_back(record->clone());
    return copy;
}

// Serves both the destructor and loading, where the old records must be freed before new ones
// replace them.
void Enemy::clear_loot_equipment()
{
    for (DungeonProp* record : custom_loot_equipment)
        delete record;
    custom_loot_equipment.clear();
}

void Enemy::fill_prop(DungeonProp& out)
{
    LiveObject::fill_prop(out);
    // The boss flag is always written, so loading can also turn it off. The ghost flag and the
    // lists are written only when set or filled, and loading leaves the fields as they are when
    // their keys are absent.
    out.add(KEY_IS_BOSS, is_boss ? "1" : "0");
    if (is_ghost)
        out.add(KEY_IS_GHOST, "1");
    if (!custom_loot.empty())
    {
        out.add(KEY_CUSTOM_LOOT, std::to_string(custom_loot.size()).c_str());
        for (size_t i = 0; i < custom_loot.size(); ++i)
            out.add(Orvane::format_string(KEY_CUSTOM_LOOT_ITEM, static_cast<int>(i)).c_str(), custom_loot[i].c_str());
    }
    // Each record is flattened into this one: its name, its number of pairs, then every key and
    // value under numbered names.
    if (!custom_loot_equipment.empty())
    {
        out.add(KEY_LOOT_EQUIPMENT, std::to_string(custom_loot_equipment.size()).c_str());
        for (size_t i = 0; i < custom_loot_equipment.size(); ++i)
        {
            const DungeonProp& record = *custom_loot_equipment[i];
            const std::string prefix = record_prefix(static_cast<int>(i));
            out.add(Orvane::format_string(KEY_RECORD_NAME, prefix.c_str()).c_str(), record.name.c_str());
            out.add(Orvane::format_string(KEY_RECORD_PAIRS, prefix.c_str()).c_str(),
                    std::to_string(record.keys.size()).c_str());
            for (size_t j = 0; j < record.keys.size(); ++j)
            {
                const int n = static_cast<int>(j);
                out.add(Orvane::format_string(KEY_RECORD_KEY, prefix.c_str(), n).c_str(), record.keys[j].c_str());
                out.add(Orvane::format_string(KEY_RECORD_VALUE, prefix.c_str(), n).c_str(), record.values[j].c_str());
            }
        }
    }
    // What is saved is the sentence group that periodic talk draws from, so a loaded introduction
    // replaces the default group.
    if (has_introduction)
        out.add(KEY_INTRODUCTION, talk_key.c_str());
}

void Enemy::update_from_prop(const DungeonProp& prop)
{
    LiveObject::update_from_prop(prop);
    int number = 0;
    if (prop.get_int(KEY_IS_BOSS, number))
        is_boss = number == 1;
    if (prop.get_int(KEY_IS_GHOST, number))
        is_ghost = number == 1;

    // The counts come from the file: no list can hold more entries than the record has pairs, so a damaged count
    // cannot make the reader loop or reserve far beyond what is there.
    const int pairs = static_cast<int>(std::min<size_t>(prop.keys.size(), 0x7fffffff));
    int count = 0;
    if (prop.get_int(KEY_CUSTOM_LOOT, count))
    {
        custom_loot.clear();
        // A count of 9 in a record of 6 pairs is read as 6, and a negative count as 0. Names
        // missing within that range are skipped.
        const int bounded = std::clamp(count, 0, pairs);
        for (int i = 0; i < bounded; ++i)
        {
            std::string item_name;
            if (prop.get_string(Orvane::format_string(KEY_CUSTOM_LOOT_ITEM, i).c_str(), item_name))
                custom_loot.push_back(item_name);
        }
    }
    if (prop.get_int(KEY_LOOT_EQUIPMENT, count))
    {
        clear_loot_equipment();
        const int bounded = std::clamp(count, 0, pairs);
        for (int i = 0; i < bounded; ++i)
        {
            const std::string prefix = record_prefix(i);
            std::string record_name;
            // Tested before the allocation, so an entry without a name is passed over with nothing
            // to free.
            if (!prop.get_string(Orvane::format_string(KEY_RECORD_NAME, prefix.c_str()).c_str(), record_name))
                continue;
            auto* record = new DungeonProp(Object_Item, record_name.c_str());
            int pair_count = 0;
            prop.get_int(Orvane::format_string(KEY_RECORD_PAIRS, prefix.c_str()).c_str(), pair_count);
            const int bounded_pairs = std::clamp(pair_count, 0, pairs);
            for (int j = 0; j < bounded_pairs; ++j)
            {
                std::string key;
                std::string value;
                // A pair without a key is dropped, but one whose value cannot be read still keeps
                // its key.
                if (!prop.get_string(Orvane::format_string(KEY_RECORD_KEY, prefix.c_str(), j).c_str(), key))
                    continue;
                prop.get_string(Orvane::format_string(KEY_RECORD_VALUE, prefix.c_str(), j).c_str(), value);
                record->add(key.c_str(), value.c_str());
            }
            custom_loot_equipment.push_back(record);
        }
    }
    std::string introduction;
    if (prop.get_string(KEY_INTRODUCTION, introduction))
    {
        talk_key = introduction;
        has_introduction = true;
    }

    // The icon follows the restored effects.
    remove_tip_icon(SLEEPING);
    if (is_asleep())
        show_status_icon(-1, ICON_SLEEPING);
}
} // namespace Murkhollow
