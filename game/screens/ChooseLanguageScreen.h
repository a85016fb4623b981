#pragma once
#include "engine/core/Screen.h"

namespace Murkhollow
{
// Where the player chooses the language of the game's texts. So far only its name, by which the flow reaches it.
class ChooseLanguageScreen : public Orvane::Screen
{
public:
    ChooseLanguageScreen();
};
} // namespace Murkhollow
