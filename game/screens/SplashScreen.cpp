#include "game/screens/SplashScreen.h"

namespace Murkhollow
{
SplashScreen::SplashScreen() : Orvane::Screen("SplashScreen")
{
}
} // namespace Murkhollow
