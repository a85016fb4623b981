/*
 * Converts difficulties to names and back through one table, with normal as the fallback both
 * ways.
 */
#include "game/data/Difficulty.h"

namespace Murkhollow
{
namespace
{
constexpr int DIFFICULTY_COUNT = 4;
// The index is the enum value, so the order must follow Difficulty.
const char* const DIFFICULTY_NAMES[DIFFICULTY_COUNT] = {"easy", "normal", "hard", "hell"};
} // namespace

std::string difficulty_name(int difficulty)
{
    // Guards the table index: -1 and 4 both give "normal".
    if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT)
        return DIFFICULTY_NAMES[Difficulty_Normal];
    return DIFFICULTY_NAMES[difficulty];
}

Difficulty difficulty_from_name(const std::string& name)
{
    for (int difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty)
    {
        if (name == DIFFICULTY_NAMES[difficulty])
            return static_cast<Difficulty>(difficulty);
    }
    return Difficulty_Normal;
}
} // namespace Murkhollow
