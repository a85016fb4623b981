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
class JournalTab;
class JournalTab_Quests;

// The journal window of the mouse-and-keyboard interface: a frame 500 pixels high (shrunk to a smaller back
// buffer) that slides up from the bottom edge and shows the quest list. One exists at a time, reached through
// Menu_Journal::instance. The menu manager hands it pointer, key and pad input; it never listens itself.
//
// The list scrolls by the wheel and by dragging on the window, and only while the quests fill the view. A drag
// started on the window goes on outside the frame: the window contains every point while it lasts.
//
// The four scroll sprites (arrows, thumb, bar) are kept and laid out beside the list, but not drawn and not acted
// on, as with the ability chooser: the list scrolls by the wheel and by dragging alone.
//
// Owns its frame, its tabs and the scroll sprites.
class Menu_Journal : public BaseMenu
{
public:
    static Menu_Journal* instance;
    static constexpr float FRAME_HEIGHT = 500.0f;
    // A click reaches the list this much higher: the list's top margin, also with the compact interface.
    static constexpr float CLICK_RAISE = 20.0f;

    explicit Menu_Journal(const Orvane::Vector2<float>& at);
    ~Menu_Journal() override;
    Menu_Journal(const Menu_Journal&) = delete;
    Menu_Journal& operator=(const Menu_Journal&) = delete;

    void set_visible(bool value) override;
    // The frame, and the current tab while not sliding; the frame follows the slide.
    void draw() override;
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_press_elsewhere() override;
    // The journal key opens the window, and closes it while the quest list is the current tab.
    bool on_key_input() override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool holds_pad_focus(Orvane::GamePad* pad) override;
    void show(bool value, bool animate) override;
    // The home becomes the screen centre raised by 10; the children follow at the next slide or move.
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // The current tab's frame time.
    void update(float& elapsed_ms) override;

    // Builds the quest list as the only tab; the game-pad general menu builds its own.
    virtual void create_tabs();
    void select_first_tab();
    // Every tab 10 pixels right of the window's top-left corner, level with its top.
    void place_tabs();
    // Scrolling is possible once the current tab's rows are at least as tall as its view.
    void layout_scroll_bar();

    JournalTab_Quests* quests_tab() const;

    Orvane::Sprite* frame = nullptr; // owned
    std::vector<JournalTab*> tabs;   // owned
    JournalTab* current_tab = nullptr;
    Orvane::Vector2<float> tab_offset{10.0f, 0.0f};
    bool scroll_enabled = true;
    Orvane::Sprite* arrow_up = nullptr;   // owned
    Orvane::Sprite* arrow_down = nullptr; // owned
    Orvane::Sprite* thumb = nullptr;      // owned
    Orvane::Sprite* scroll_bar = nullptr; // owned
    bool dragging_list = false;
    Orvane::Vector2<float> last_drag_position;

private:
    void make_current(JournalTab* tab);
};
} // namespace Murkhollow
