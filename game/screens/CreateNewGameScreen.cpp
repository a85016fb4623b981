#include "game/screens/CreateNewGameScreen.h"

namespace Murkhollow
{
CreateNewGameScreen::CreateNewGameScreen() : Orvane::Screen("CreateNewGameScreen")
{
}
} // namespace Murkhollow
