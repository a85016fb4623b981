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
class ImageButton;
class ImageButtonGamePadButton;
class StatsTab;

// The main menu's statistics and feats window: a frame with the tabs "Stats" and "Feats" above it (LB and RB, or
// the triggers, switch them in pad mode), each a list clipped to the frame that scrolls by the wheel, by dragging
// the rows and by the pad, and a close button. Every showing starts on the statistics tab. The arrows and track
// of the scroll bar only place its thumb and are never drawn; the thumb is drawn in pad mode only, where no
// pointer drags the rows. Only the pad the profile is bound to counts. The frame is cut to the back buffer when
// larger. Owns the frame, the tabs, their buttons and the scroll sprites.
class StatsTable : public BaseMenu
{
public:
    static constexpr float FRAME_WIDTH = 620.0f;
    static constexpr float FRAME_HEIGHT = 500.0f;

    explicit StatsTable(const Orvane::Vector2<float>& at);
    ~StatsTable() override;
    StatsTable(const StatsTable&) = delete;
    StatsTable& operator=(const StatsTable&) = delete;

    void set_visible(bool value) override;
    void draw() override;
    // False while hidden; true while the rows are dragged; otherwise whether the frame holds the point.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_press_elsewhere() override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool on_pad_update(Orvane::GamePad* pad) override;
    // True while the statistics tab's reset question is open or was answered in this frame: Escape, B and Back
    // are then the question's.
    bool holds_pad_focus(Orvane::GamePad* pad) override;
    void show(bool value, bool animate) override;
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // The current tab's frame: a store that has not answered is asked again. Not registered with the animation
    // manager; the main menu calls it while the window's page is shown.
    void update(float& elapsed_ms) override;

    // B closes; else the tab's own buttons; else the shoulders and triggers switch tabs.
    bool on_pad_button(Orvane::GamePad* pad);
    void select_tab(int index);
    void next_tab();
    void previous_tab();
    void place_tabs();
    void update_scroll_bar();
    int current_tab_index() const;

    Orvane::Sprite* frame = nullptr;
    std::vector<StatsTab*> tabs;
    std::vector<ImageButton*> tab_buttons;
    StatsTab* current_tab = nullptr;
    bool scrollable = true;
    Orvane::Sprite* arrow_up = nullptr;
    Orvane::Sprite* arrow_down = nullptr;
    Orvane::Sprite* thumb = nullptr;
    Orvane::Sprite* track = nullptr;
    bool dragging_rows = false;
    Orvane::Vector2<float> drag_point;
    std::vector<ImageButtonGamePadButton*> pad_glyphs;
    bool pad_mode = false;

private:
    void create_tabs();
    bool is_bound_pad(const Orvane::GamePad* pad) const;
    void start_on_first_tab();
};
} // namespace Murkhollow
