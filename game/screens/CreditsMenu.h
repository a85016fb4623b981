#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class Page;

// The main menu's credits: a dark backdrop over the whole back buffer and the credits page rising over it. Every
// showing starts the page from the top with a new trivia sentence; a click, or the pad's A or B, closes the window
// (past its only page). Keys are the main menu's. Owns the backdrop and the page.
class CreditsMenu : public BaseMenu
{
public:
    explicit CreditsMenu(const Orvane::Vector2<float>& at);
    ~CreditsMenu() override;
    CreditsMenu(const CreditsMenu&) = delete;
    CreditsMenu& operator=(const CreditsMenu&) = delete;

    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    void on_screen_resize(int width, int height) override;
    void update(float& elapsed_ms) override;

    // Past the last page the window hides, closes and goes back to the first.
    void select_page(int index);

    Orvane::Sprite* backdrop = nullptr;
    std::vector<Page*> pages;
    int current_page = -1;
};
} // namespace Murkhollow
