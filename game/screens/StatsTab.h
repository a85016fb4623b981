#pragma once
#include "engine/core/Object2d.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class Font;
class GamePad;
}

namespace Murkhollow
{
class GuiElement;
class StatsTable;

// A tab of the statistics window: a list of GuiElement rows seen through a clip window of visible_height pixels,
// centred on the screen, that scrolls with the same row operations as the journal's lists (ScrollingRows). The
// tab's position is its top-left corner; rows keep their positions in the same space and are drawn relative to
// the tab's top, 5 pixels lower in Japanese, whose glyphs rise higher above the pen line. The tab owns its rows;
// the window that holds it is not owned.
class StatsTab : public Orvane::Object2d
{
public:
    static constexpr float ROW_STEP = 25.0f;
    static constexpr float ROW_GAP = 10.0f;
    static constexpr float ROW_IN_FRONT = 0.0000001f;

    // The visible height starts as the size's height.
    StatsTab(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table);
    ~StatsTab() override;
    StatsTab(const StatsTab&) = delete;
    StatsTab& operator=(const StatsTab&) = delete;

    virtual void update(float elapsed_ms);
    virtual void set_depth(float value);
    virtual void click_at(const Orvane::Vector2<float>& point);
    virtual void hover_at(const Orvane::Vector2<float>& point);
    // D-pad or left stick up and down scroll by one row and its gap; false without rows or for other buttons.
    virtual bool on_pad_button(Orvane::GamePad* pad);
    virtual bool on_pad_update(Orvane::GamePad* pad);
    // Only an active tab draws.
    virtual void set_active(bool value);
    // The rows move with the tab.
    virtual void move_to(const Orvane::Vector2<float>& at);
    virtual void on_screen_resize();
    // The visible rows through the clip window; what lies behind the tab is drawn first.
    void draw() override;

    // Rows from 15 right of and 20 below the tab's corner, in vector order, each row_gap below the last.
    void layout_rows();
    void sort_rows();
    void scroll_up();
    void scroll_down();
    void scroll_by(float delta);
    float content_height();
    float scroll_fraction();
    // The clip window in back-buffer pixels, y from the top, for the back buffer height and camera zoom given.
    Orvane::Rectangle<int> clip_window(int back_buffer_height, float zoom) const;
    // How far above the drawn place a row lies: the tab's y, less 5 in Japanese.
    float draw_lift() const;
    // The centred white "Loading" text a tab shows until its rows are built (owned by the caller).
    static Orvane::Font* make_loading_label();

    std::vector<GuiElement*> rows; // owned
    bool active = false;
    float row_step = ROW_STEP;
    StatsTable* owner = nullptr;
    float visible_height = 0.0f;
    float row_gap = ROW_GAP;
};
} // namespace Murkhollow
