/*
 * Applies bait to a target: a pet is healed, a weakened enemy may be swapped for a pet, and the
 * remaining cases fall through to the plain item use. The swap keeps a fixed order: create the
 * pet, copy tile and direction from the enemy, release the enemy, then put the pet on the floor
 * and into the turn order. The enemy is left alone until the pet is known to exist.
 */
#include "game/rules/Bait.h"

#include "engine/core/Color.h"
#include "engine/core/LogManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "game/data/Database.h"
#include "game/data/TextFormatter.h"
#include "game/rules/LiveObject.h"
#include "game/rules/RunEvents.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color BAIT_NEUTRAL_COLOR(255, 255, 255, 255);
constexpr const char* PET_PREFIX = "pet_";
constexpr const char* BAIT_TAMED_SUFFIX = " [Tamed]";

void add_log_line(const std::string& line)
{
    if (!line.empty())
        RunEvents::get().add_log_line(line, BAIT_NEUTRAL_COLOR);
}
} // namespace

Bait::Bait(float tame_chance_value) : Item(ItemType_Bait), tame_chance(tame_chance_value)
{
}

void Bait::use(LiveObject* user, LiveObject* target)
{
    if (target == nullptr)
        return;
    if (target->get_kind() == Creature_Pet)
    {
        target->restore_hp(target->max_hp(), true);
        return;
    }
    // The comparison is strict: with a maximum of 100, 44 hit points are low enough and 45 are
    // not. A maximum of 0 or less rules taming out.
    const int maximum = target->max_hp();
    const bool hurt_enough =
        maximum > 0 && static_cast<float>(target->current_hp) < TAMING_HEALTH_SHARE * static_cast<float>(maximum);
    // The chain stops at its first failure, so the chance is rolled only for a hurt enemy and tame
    // runs only after a lucky roll.
    if (target->get_kind() == Creature_Enemy && hurt_enough && Orvane::random_chance(tame_chance) && tame(target))
        return;
    add_log_line(fill_text(TextId_NotVeryEffective, {label, target->label}));
    Item::use(user, target);
}

bool Bait::tame(LiveObject* enemy)
{
    if (Database::instance == nullptr || Floor::instance == nullptr)
        return false;
    const std::string enemy_name = enemy->get_name();
    // A floor without a descriptor leaves the theme null, and the lookups below get that null.
    const FloorTheme* theme = Floor::instance->descriptor
                                  ? Database::instance->find_floor_theme(Floor::instance->descriptor->theme_name)
                                  : nullptr;
    LiveObject* pet =
        Database::instance->create_pet_by_name(PET_PREFIX + enemy_name, find_monster_stats(enemy_name, theme),
                                               find_monster_equipment(enemy_name, theme), enemy->level + 1);
    // A ghost or a champion under another name has no twin: the taming fails like a failed roll.
    if (pet == nullptr)
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("Unable to tame %s: there is no %s%s", enemy_name.c_str(), PET_PREFIX,
                                                  enemy_name.c_str()));
        return false;
    }
    pet->label += BAIT_TAMED_SUFFIX;
    // Tile and direction are taken over while the enemy still exists; after its release below it
    // must not be touched.
    const Orvane::Vector2<int> tile = enemy->get_tile_position();
    pet->set_tile_position(tile.x, tile.y);
    pet->set_direction(enemy->get_direction());
    // Whoever points at the enemy (the floor, the turn handler, a target marker) lets go before it goes.
    enemy->release();
    Floor::instance->add_character(pet, tile.x, tile.y);
    // Without a turn handler the pet still stands on the floor but is not entered for turns.
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->add_actor(pet);

    add_log_line(fill_text(TextId_TamedFollows, {pet->label}));
    RunEvents::get().show_alert(fill_text(TextId_Tamed, {pet->label}), Alert_Good);
    return true;
}
} // namespace Murkhollow
