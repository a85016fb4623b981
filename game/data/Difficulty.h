#pragma once
#include <cstdint>
#include <string>

namespace Murkhollow
{
// The difficulty of a game. Its names select the section of the difficulty settings file and are shown by the
// hero-creation, custom-game and load screens; the number is stored in save games.
enum Difficulty : std::int32_t
{
    Difficulty_Easy = 0,
    Difficulty_Normal = 1,
    Difficulty_Hard = 2,
    Difficulty_Hell = 3,
};

// "easy", "normal", "hard", "hell"; any other number gives "normal".
std::string difficulty_name(int difficulty);
// The four names, compared exactly ("Easy" is not one of them); any other text gives Difficulty_Normal.
Difficulty difficulty_from_name(const std::string& name);
} // namespace Murkhollow
