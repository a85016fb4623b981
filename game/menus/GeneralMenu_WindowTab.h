#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/JournalTab.h"

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
// What the general menu's inventory and store tabs share: a tab that wraps a whole menu window and passes it the
// drawing (while the tab is active), the frame time, the depth (just in front of the tab's rows) and the pad
// input. Activating the tab shows the window, deactivating hides it. The window is created by the tab, which owns
// it and releases it when it goes.
template <typename Window>
class GeneralMenu_WindowTab : public JournalTab
{
public:
    static constexpr float WINDOW_IN_FRONT = 0.0001f;

    GeneralMenu_WindowTab(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu, Window* window)
        : JournalTab(tab_size, owner_menu), menu(window)
    {
    }
    ~GeneralMenu_WindowTab() override
    {
        if (menu != nullptr)
            menu->release();
        menu = nullptr;
    }
    GeneralMenu_WindowTab(const GeneralMenu_WindowTab&) = delete;
    GeneralMenu_WindowTab& operator=(const GeneralMenu_WindowTab&) = delete;

    void draw() override
    {
        if (active)
            menu->draw();
    }
    void update(float elapsed_ms) override
    {
        float elapsed = elapsed_ms;
        menu->update(elapsed);
    }
    void set_depth(float value) override
    {
        JournalTab::set_depth(value);
        menu->set_depth(value - WINDOW_IN_FRONT);
    }
    bool on_pad_button_pressed(Orvane::GamePad* pad) override { return menu->on_pad_button_pressed(pad); }
    bool holds_pad_focus() override { return menu->holds_pad_focus(nullptr); }
    void set_active(bool value) override
    {
        active = value;
        menu->set_visible(value);
    }

    Window* menu = nullptr; // owned
};
} // namespace Murkhollow
