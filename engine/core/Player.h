#pragma once
#include <string>

namespace Orvane
{
// A local user of the machine, registered with the UserServicesManager by the press-start screen.
class Player
{
public:
    Player(const std::string& id, const std::string& name);
    virtual ~Player();

    std::string get_name() const { return name; }
    std::string get_id() const { return id; }

    std::string name;
    std::string id;
    // 0 until the press-start screen registers the player with its first button press, 1 after.
    int signed_in = 0;
};
} // namespace Orvane
