#include "game/rules/Enemy.h"

#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

namespace Murkhollow
{
namespace
{
constexpr int EXPERIENCE_PER_FLOOR = 25;
constexpr int BOSS_EXPERIENCE_FACTOR = 7;
constexpr const char* SLEEPING = "sleeping";
constexpr int STATUS_ICON_ALERTED = 0;
constexpr const char* SLEEPING_ICON = "sleeping";
} // namespace

Enemy::Enemy() : LiveObject(Creature_Enemy)
{
}

Enemy::~Enemy()
{
    for (Item* item : stolen_items)
        item->release();
    stolen_items.clear();
}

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
    if (other == forced_target)
        forced_target = nullptr;
    LiveObject::unlink(other);
}

void Enemy::take_turn()
{
    act();
}

void Enemy::update(float& elapsed_ms)
{
    if (wait_ms > 0.0f)
        wait_ms -= elapsed_ms;
    LiveObject::update(elapsed_ms);
}

void Enemy::on_move_finished(bool)
{
    end_turn();
    if (TurnHandler::instance != nullptr)
        TurnHandler::instance->wait_turn->release();
}

void Enemy::on_attacked(LiveObject* attacker)
{
    if (attacker == nullptr)
        return;
    if (is_asleep())
    {
        remove_tip_icon(SLEEPING_ICON);
        remove_status_effect(SLEEPING);
    }
    last_seen_tile = attacker->get_tile_position();
    memory_left = memory_turns;
    if (forced_target != nullptr || attacker == this)
        return;
    forced_target = attacker;
    add_listener(attacker);
    attacker->add_listener(this);
}

GameObject* Enemy::get_target()
{
    if (forced_target != nullptr)
        return forced_target;
    return GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
}

void Enemy::wake_up()
{
    if (!is_asleep())
        return;
    remove_status_effect(SLEEPING);
    show_status_icon(ALERTED_ICON_MS, STATUS_ICON_ALERTED);
    remove_tip_icon(SLEEPING_ICON);
}

bool Enemy::is_asleep() const
{
    return has_status_effect(SLEEPING);
}
} // namespace Murkhollow
