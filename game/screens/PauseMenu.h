#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

namespace Orvane
{
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;
class inGameOptionsMenu;

// The window shown over a floor while the game is paused: a frame with three buttons (save and continue, save and
// quit to the main menu, options) over a dark veil that covers the whole screen, and the in-game options panel that
// the third button opens. One exists while the in-game screen is entered, reached through PauseMenu::instance; the
// in-game screen shows it, hands it key presses and routes pointer and pad input to it through the menu manager.
// While the options panel is open every input goes to the panel. Each showing starts with the first button
// focused and the panel closed. Owns its frame, buttons, veil and panel.
//
// The hidden mini-game (with the hidden mode unlocked and a class-4 hero) starts on a chord, the build's own
// choice: on the keyboard S and N held while K is pressed; on the pad LB and RB held while A is released. Moving the
// focus with a key or the pad plays "general_menu_toggle", like every other focus move of the menus.
class PauseMenu : public BaseMenu
{
public:
    static PauseMenu* instance;
    static constexpr int BUTTON_COUNT = 3;
    static constexpr int ACTION_CONTINUE = 0;
    static constexpr int ACTION_QUIT = 1;
    static constexpr int ACTION_OPTIONS = 2;

    explicit PauseMenu(const Orvane::Vector2<float>& centre);
    ~PauseMenu() override;
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    // Showing focuses the first button and plays "general_menu_open"; either way the options panel closes.
    void set_visible(bool value) override;
    void draw() override;
    // Only the frame, and only while shown.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    // Never starts a drag.
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    // A left release on a button runs its action.
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // Up and Down move the focus, Enter runs it, C and E are the first two actions, Escape resumes without saving.
    bool on_key_input() override;
    // D-pad or stick up and down move the focus, A runs it, Start and B resume without saving.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    // Centred anew on the visible screen; the veil covers the new size.
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void update(float& elapsed_ms) override;

    void build_buttons();
    // Clamped to the three buttons: only the focused one is highlighted.
    void set_focus(int index, bool play_sound);
    // Plays "general_menu_selected", then the action; any other index only plays the sound.
    void run_action(int index);
    void start_mini_game();

    ImageButton* button(int index) const { return buttons[index]; }

    Orvane::Sprite* frame = nullptr;
    ImageButton* buttons[BUTTON_COUNT] = {};
    int focus = -1;
    Orvane::Sprite* veil = nullptr;
    inGameOptionsMenu* options = nullptr;
};
} // namespace Murkhollow
