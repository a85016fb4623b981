/*
 * Hands out the version label constant through an ordinary function call.
 */
#include "game/GameVersion.h"

namespace Murkhollow
{
const char* version_label()
{
    return VERSION_LABEL;
}
}
