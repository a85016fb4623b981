#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/JournalTab.h"

namespace Murkhollow
{
class AbilityMenu_Gamepad;

// The game-pad general menu's "Skills" tab: it wraps the pad's ability chooser, whose list fills the tab from its
// top-left corner. The chooser's window stands at the tab's bottom-right corner (the corner an AbilityMenu hangs
// from) and is placed there again whenever the tab becomes active. Drawing, updates, depth and pad input go to the
// chooser; it is drawn only while the tab is active and the chooser visible.
// Owns the chooser.
class GeneralMenu_Tab_Skills : public JournalTab
{
public:
    GeneralMenu_Tab_Skills(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu,
                           const Orvane::Vector2<float>& at);
    ~GeneralMenu_Tab_Skills() override;
    GeneralMenu_Tab_Skills(const GeneralMenu_Tab_Skills&) = delete;
    GeneralMenu_Tab_Skills& operator=(const GeneralMenu_Tab_Skills&) = delete;

    void draw() override;
    void update(float elapsed_ms) override;
    void set_depth(float value) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool holds_pad_focus() override;
    // The chooser shows or hides with the tab, is placed at the tab's bottom-right corner and its list activated.
    void set_active(bool value) override;

    AbilityMenu_Gamepad* menu = nullptr; // owned
};
} // namespace Murkhollow
