#pragma once
#include <string>
#include <vector>

namespace Orvane
{
class Player;

// The registry of local players. Owns every player it accepted and deletes them with itself; a player it
// refused stays with the caller. current_player is the first player registered unless the game (the profile)
// points it at another.
class UserServicesManager
{
public:
    static UserServicesManager* instance;

    UserServicesManager();
    virtual ~UserServicesManager();

    // False (and one log line) when a player of that name, compared exactly, is already registered.
    bool add_player(Player* player);
    // The first registered player of that name, or nullptr.
    Player* find_player(const std::string& name) const;

    const std::vector<Player*>& get_players() const { return players; }

    Player* current_player = nullptr;

private:
    std::vector<Player*> players;
};
} // namespace Orvane
