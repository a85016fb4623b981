#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/Properties_Label.h"

namespace Murkhollow
{
// The properties panel as the game-pad windows use it: a panel of fixed size that stays where its owner puts it.
// Never the global instance. Its always-drawn frame and the pad's action glyphs join with the game-pad menus.
class GeneralMenu_Properties_Label : public Properties_Label
{
public:
    GeneralMenu_Properties_Label(const Orvane::Vector2<float>& panel_size, float depth_value);

    // The owner places the panel; it is never pulled back onto the screen.
    void keep_on_screen() override;
};
} // namespace Murkhollow
