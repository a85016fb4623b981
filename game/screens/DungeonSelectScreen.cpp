#include "game/screens/DungeonSelectScreen.h"

namespace Murkhollow
{
DungeonSelectScreen::DungeonSelectScreen() : Orvane::Screen("DungeonSelectScreen")
{
}
} // namespace Murkhollow
