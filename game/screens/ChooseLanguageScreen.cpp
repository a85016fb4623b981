#include "game/screens/ChooseLanguageScreen.h"

namespace Murkhollow
{
ChooseLanguageScreen::ChooseLanguageScreen() : Orvane::Screen("ChooseLanguageScreenName")
{
}
} // namespace Murkhollow
