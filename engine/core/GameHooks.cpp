/*
 * Defines the one hook table the program shares, initially all null.
 */
#include "engine/core/GameHooks.h"

namespace Orvane
{
GameHooks GameHooks::installed;
}
