#include "game/screens/IntroScreen.h"

namespace Murkhollow
{
IntroScreen::IntroScreen() : Orvane::Screen("IntroScreen")
{
}
} // namespace Murkhollow
