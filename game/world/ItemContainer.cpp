/*
 * Carries a breakable container from its loot roll to its broken picture, and saves and restores
 * it. The work of open is done once, guarded by destroyed: an optional trap-or-loot roll, the
 * making of the content, the scattering of the items and then the effects around them. The
 * container owns its items until the floor accepts them, and those the floor refuses are released
 * on the spot. The gen_content flag keeps content from being rolled twice, and it is saved
 * together with destroyed and the items, so a restored container does not roll again.
 */
#include "game/world/ItemContainer.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Gfx.h"
#include "game/data/AchievementId.h"
#include "game/data/GameSound.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/rules/Item.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* TEXT_EMPTY = "EMPTY";
constexpr const char* TEXT_DISARMED = "Disarmed trap";
constexpr const char* STAT_FOUND_TRAP_LOOT = "FoundTrapLoot";
// The upper limit is itself rolled between 4 and 8, so it cannot fall below the fixed minimum of
// 2.
constexpr int TRAP_LOOT_MIN = 2;
constexpr int TRAP_LOOT_MAX_LOW = 4;
constexpr int TRAP_LOOT_MAX_HIGH = 8;

const char* flag(bool value)
{
    return value ? "1" : "0";
}

// Reads a "1"/"0" key into `out` only when the record has it.
void read_container_flag(const DungeonProp& prop, const char* key, bool& out)
{
    int value = 0;
    if (prop.get_int(key, value))
        out = value == 1;
}
} // namespace

ItemContainer::ItemContainer(const std::string& sheet_name, const std::string& intact, const std::string& broken,
                             bool destroyed_value)
    : GameObject(Object_ItemContainer), destroyed(destroyed_value), sheet(sheet_name), intact_image(intact),
      broken_img(broken)
{
    walkable = false;
    set_sprite(sheet, destroyed ? broken_img : intact_image);
}

// Releases what was never handed out. scatter_contents leaves the list empty, so items that went
// to the floor are not released a second time here.
ItemContainer::~ItemContainer()
{
    for (Item* item : items)
    {
        if (item != nullptr)
            item->release();
    }
    items.clear();
}

// A container that blocks its tile while whole can be crossed once broken: with walkable false and
// walkable_after true, the answer changes when destroyed is set.
bool ItemContainer::is_walkable() const
{
    return (destroyed && walkable_after) || walkable;
}

bool ItemContainer::is_interactive() const
{
    return !destroyed;
}

LootSettings ItemContainer::content_loot_settings() const
{
    LootSettings settings;
    settings.min_count = loot_min;
    // The inner maximum keeps the range valid when the limits are reversed: loot_min 1 and
    // loot_max 3 roll from 1 to 3, while loot_min 3 and loot_max 1 roll from 3 to 3.
    settings.max_count = Orvane::random_int(loot_min, std::max(loot_max, loot_min));
    settings.gold = true;
    settings.equipment = false;
    settings.books = true;
    settings.rich = false;
    return settings;
}

LootSettings ItemContainer::trap_loot_settings()
{
    LootSettings settings;
    settings.min_count = TRAP_LOOT_MIN;
    settings.max_count = Orvane::random_int(TRAP_LOOT_MAX_LOW, TRAP_LOOT_MAX_HIGH);
    settings.gold = true;
    settings.equipment = false;
    settings.books = true;
    settings.rich = false;
    return settings;
}

void ItemContainer::open()
{
    if (destroyed)
        return;
    // Must come before the gen_content test: the roll sets that flag, so ordinary content is not
    // generated on top of its outcome.
    if (trap_or_loot)
        spring_trap_or_loot();
    if (!gen_content)
        generate_content();
    // Set before the scattering, so that is_walkable already gives the broken container's answer
    // while tiles are being searched for the loot.
    destroyed = true;

    // Loot from the trap-or-loot roll goes straight to the floor and never enters items, so an
    // empty list does not mean that nothing was found there.
    if (items.empty() && !require_weapons && !trap_or_loot)
        RunEvents::get().show_floating_text(Indication_Notice, this, translated(TEXT_EMPTY), EMPTY_TEXT_MS);

    scatter_contents();
    set_sprite(sheet, broken_img);
    play_break_sound();
    // After a sprung trap this is the second call, made with armed already false.
    trigger(tile);

    if (delete_on_use && Orvane::AnimationManager::instance != nullptr)
        Orvane::AnimationManager::instance->start_color_lerp(this, Orvane::Color(255, 255, 255, 0), FADE_OUT_MS, false,
                                                             nullptr, true);
    // Only containers that clear their tile when broken count towards the statistic.
    if (walkable_after)
        RunEvents::get().count_statistic(GameCounter_ObjectsBroken);
    if (Floor::instance != nullptr)
        Floor::instance->wake_creatures_near(tile);
}

// Decides between a strong trap and a shower of loot. Both flags are set before the outcome is
// known, so they already hold while trigger runs.
void ItemContainer::spring_trap_or_loot()
{
    armed = Orvane::random_chance(STRONG_TRAP_CHANCE);
    gen_content = true;
    destroyed = true;
    if (armed)
    {
        // The monster count has to be in place before trigger is called, and armed is lowered
        // afterwards so that the later call in open does not find it raised.
        monster_count = STRONG_TRAP_MONSTERS;
        trigger(tile);
        armed = false;
        return;
    }

    const LootSettings settings = trap_loot_settings();
    const std::vector<Item*> loot = generate_container_loot(this, &settings);
    drop_trap_loot(loot);
    RunEvents::get().show_alert(translated(TEXT_DISARMED), Alert_Good);
    // Counts the loot that was generated, not what landed. Some of these items may have been
    // released by now, so only the size of the list may be used.
    if (!loot.empty())
    {
        RunEvents::get().count_lifetime_statistic(STAT_FOUND_TRAP_LOOT);
        RunEvents::get().count_achievement(Achievement_BeatTheOdds, 1);
    }
}

// Gives each item a limited number of random tiles and returns how many landed. Every item ends up
// either accepted by the floor or released, so the caller must not touch the pointers afterwards.
int ItemContainer::drop_trap_loot(const std::vector<Item*>& loot)
{
    Floor* floor = Floor::instance;
    const float fall =
        Orvane::Gfx::instance != nullptr ? static_cast<float>(Orvane::Gfx::instance->get_back_buffer_height()) : 0.0f;
    int landed = 0;
    for (Item* item : loot)
    {
        bool dropped = false;
        // Without a floor the loop never runs, and the item is released below.
        for (int attempt = 0; floor != nullptr && attempt < TRAP_LOOT_TRIES && !dropped; ++attempt)
        {
            const int x = Orvane::random_int(tile.x - TRAP_LOOT_SPREAD_X, tile.x + TRAP_LOOT_SPREAD_X);
            // Rows start at the container's own: from row 5 no tile in row 4 is tried.
            const int y = Orvane::random_int(tile.y, tile.y + TRAP_LOOT_SPREAD_Y);
            dropped = floor->drop_item(x, y, item);
        }
        if (!dropped)
        {
            item->release();
            continue;
        }
        ++landed;
        // Read after the drop, as this is where the fall ends. The item is raised by the height of
        // the back buffer and moved back down, or put back at once when nothing can animate it.
        const Orvane::Vector2<float> home = item->position;
        item->position.y -= fall;
        if (Orvane::AnimationManager::instance != nullptr)
            Orvane::AnimationManager::instance->start_move_to(item, home, TRAP_LOOT_FALL_MS, false, nullptr);
        else
            item->position = home;
    }
    if (landed < static_cast<int>(loot.size()))
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Trap loot of %s at (%i, %i): %i of %i items found no free tile",
                                                  name.c_str(), tile.x, tile.y, static_cast<int>(loot.size()) - landed,
                                                  static_cast<int>(loot.size())));
    return landed;
}

void ItemContainer::generate_content()
{
    if (gen_content)
        return;
    // Set even if the roll yields nothing, so an empty result is final.
    gen_content = true;
    const LootSettings settings = content_loot_settings();
    for (Item* item : generate_container_loot(this, &settings))
        items.push_back(item);
}

// Hands every held item to the floor near the container, or releases it if there is no floor or
// the drop is refused.
void ItemContainer::scatter_contents()
{
    Floor* floor = Floor::instance;
    for (Item* item : items)
    {
        if (item == nullptr)
            continue;
        if (floor == nullptr)
        {
            item->release();
            continue;
        }
        Orvane::Vector2<int> target = floor->nearest_walkable(tile, tile.x, tile.y, nullptr);
        // Loot thrown up behind the container would hide behind it: the ring's ties are drawn at random, so
        // asking again may find a tile below instead.
        for (int retry = 0; retry < SCATTER_RETRIES && target.y < tile.y; ++retry)
            target = floor->nearest_walkable(tile, tile.x, tile.y, nullptr);
        if (!floor->drop_item(target.x, target.y, item))
        {
            item->release();
            continue;
        }
        // An item that lands on the container's own tile stays put; the others fly out from one
        // container height above its position.
        if (target != tile && Orvane::AnimationManager::instance != nullptr)
        {
            const Orvane::Vector2<float> home = item->position;
            item->position = Orvane::Vector2<float>(position.x, position.y - get_height());
            Orvane::AnimationManager::instance->start_move_to(item, home, SCATTER_MS, false, nullptr);
        }
    }
    // No release here: by now each item belongs to the floor or is gone, and keeping the pointers
    // would make the destructor release them again.
    items.clear();
}

void ItemContainer::play_break_sound()
{
    if (!break_sound.empty())
        GameSound::play(break_sound);
}

void ItemContainer::fill_prop(DungeonProp& out)
{
    using Orvane::format_string;
    using namespace ItemContainerPropKeys;
    GameObject::fill_prop(out);
    out.add(TRAPPED, flag(armed));
    out.add(GEN_CONTENT, flag(gen_content));
    out.add(DESTROYED, flag(destroyed));
    out.add(UNLOCKED, flag(unlocked));
    out.add(DungeonPropKeys::ITEMS, format_string("%i", static_cast<int>(items.size())).c_str());
    out.add(TRAP_OR_LOOT, flag(trap_or_loot));
    out.add(DELETE_ON_USE, flag(delete_on_use));
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Item* item = items[i];
        // Name, type and stack size joined by colons: three of an item "Potion" with type 2 become
        // "Potion:2:3".
        out.add(format_string(DungeonPropKeys::ITEM, static_cast<int>(i)).c_str(),
                format_string("%s:%i:%i", item->get_name().c_str(), static_cast<int>(item->type),
                              static_cast<int>(item->stack_count))
                    .c_str());
    }
    if (!custom_loot.empty())
    {
        out.add(CUSTOM_LOOT, format_string("%i", static_cast<int>(custom_loot.size())).c_str());
        for (size_t i = 0; i < custom_loot.size(); ++i)
            out.add(format_string(CUSTOM_LOOT_ITEM, static_cast<int>(i)).c_str(), custom_loot[i].c_str());
    }
}

void ItemContainer::update_from_prop(const DungeonProp& prop)
{
    using namespace ItemContainerPropKeys;
    GameObject::update_from_prop(prop);
    int value = 0;
    // Any value but 0 arms the trap, while the flags below accept only 1: a 2 gives true here and
    // false there.
    if (prop.get_int(TRAPPED, value))
        armed = value != 0;
    read_container_flag(prop, DESTROYED, destroyed);
    read_container_flag(prop, UNLOCKED, unlocked);
    read_container_flag(prop, GEN_CONTENT, gen_content);
    read_container_flag(prop, TRAP_OR_LOOT, trap_or_loot);
    read_container_flag(prop, DELETE_ON_USE, delete_on_use);

    std::vector<Item*> restored;
    prop.read_items(restored);
    // Added to what the container already holds, which from here on owns the restored items too.
    items.insert(items.end(), restored.begin(), restored.end());

    if (prop.get_int(CUSTOM_LOOT, value))
    {
        // indexed_values walks the record's own pairs, so a damaged count cannot make it loop past them.
        for (std::string& loot_name : Item::indexed_values(prop, CUSTOM_LOOT_ITEM_PREFIX, value))
            custom_loot.push_back(std::move(loot_name));
    }
}
} // namespace Murkhollow
