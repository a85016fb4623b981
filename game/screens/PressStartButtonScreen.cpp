#include "game/screens/PressStartButtonScreen.h"

namespace Murkhollow
{
PressStartButtonScreen::PressStartButtonScreen() : Orvane::Screen("PressStartScreenName")
{
}
} // namespace Murkhollow
