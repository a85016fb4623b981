/*
 * Keeps the accepted players in a list and makes the newest manager reachable through a static
 * pointer; add_player searches the list first, so names stay unique.
 */
#include "engine/core/UserServicesManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/Player.h"

namespace Orvane
{
UserServicesManager* UserServicesManager::instance = nullptr;

UserServicesManager::UserServicesManager()
{
    instance = this;
}

UserServicesManager::~UserServicesManager()
{
    // A manager built later may have taken the pointer over; it is then left alone.
    if (instance == this)
        instance = nullptr;
    for (Player* player : players)
        delete player;
    players.clear();
    current_player = nullptr;
}

bool UserServicesManager::add_player(Player* player)
{
    if (player == nullptr)
    {
        log_message(LogLevel_Error, "Unable to add a null player");
        return false;
    }
    if (find_player(player->name) != nullptr)
    {
        log_message(LogLevel_Error, "Can't Have two players with same name [" + player->name + "]");
        return false;
    }
    players.push_back(player);
    // Fills only an empty slot, so a later player does not displace the current one.
    if (current_player == nullptr)
        current_player = player;
    return true;
}

Player* UserServicesManager::find_player(const std::string& name) const
{
    for (Player* player : players)
    {
        if (player->name == name)
            return player;
    }
    return nullptr;
}
} // namespace Orvane
