/*
 * Copies both strings into a player that starts with signed_in at 0.
 */
#include "engine/core/Player.h"

namespace Orvane
{
Player::Player(const std::string& id, const std::string& name) : name(name), id(id)
{
}

Player::~Player() = default;
} // namespace Orvane
