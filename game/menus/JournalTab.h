#pragma once
#include "engine/core/Object2d.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
class BaseMenu;
class GuiElement;

// The row operations of a scrolling list, over the rows alone, so that every list that scrolls its GuiElement rows
// through a clip window (the journal's tabs, the statistics window's tabs) moves them the same way. `top` is the
// list's top edge, where the first row sits when scrolled to the start; `visible_height` the clip window's height.
// Every operation first puts the rows in y order.
namespace ScrollingRows
{
// Sorts, then moves the rows together so that the first starts exactly at top.
void sort(std::vector<GuiElement*>& rows, float top);
// One full step, only while rows are hidden in that direction; neither is clamped to the ends.
void scroll_up(std::vector<GuiElement*>& rows, float top, float step);
void scroll_down(std::vector<GuiElement*>& rows, float top, float visible_height, float step);
// Moves the rows by delta, clamped so that the first row never comes below the top and the last row's bottom
// never rises above the bottom edge; the top wins, so a list shorter than the view stays at the top.
void scroll_by(std::vector<GuiElement*>& rows, float top, float visible_height, float delta);
// The height of all rows plus one step; 0 when empty.
float content_height(std::vector<GuiElement*>& rows, float step);
// 0 scrolled to the top, 1 to the bottom; 0 too when empty or when everything fits the view.
float scroll_fraction(std::vector<GuiElement*>& rows, float top, float visible_height);
} // namespace ScrollingRows

// A scrolling list of rows inside a menu window (quest rows, ability rows, the game-pad menu's tabs), shown through
// a clip window of fixed height: scrolled a whole step at a time by the wheel or the pad, continuously by dragging.
// The tab's position is its top-left corner and rows keep their positions in the same space. Every row operation
// first sorts the rows by y, so rows added in any order are used top to bottom.
//
// While a row is drawn its y is made relative to the tab, so a row lays its children out (GuiElement::on_moved)
// in tab-relative coordinates: hit tests against them take a point made relative the same way, the pointer's y
// less the tab's y and clip_top_margin().
//
// The tab owns its rows and releases them when it goes; the owner menu is not owned. The owner positions the tab,
// forwards input to it and calls its draw from its own.
class JournalTab : public Orvane::Object2d
{
public:
    static constexpr float ROW_STEP = 25.0f;
    static constexpr float ROW_IN_FRONT = 0.0000001f;

    // The visible height starts as the size's height.
    JournalTab(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu);
    ~JournalTab() override;
    JournalTab(const JournalTab&) = delete;
    JournalTab& operator=(const JournalTab&) = delete;

    // Pixels between the tab's top and the top of the clip window: 20, or 10 with the compact interface.
    static float clip_top_margin();

    virtual void update(float elapsed_ms);
    // The rows lie just in front of the tab.
    virtual void set_depth(float value);
    virtual void click_at(const Orvane::Vector2<float>& point);
    virtual void hover_at(const Orvane::Vector2<float>& point);
    virtual bool on_pad_button_pressed(Orvane::GamePad* pad);
    virtual bool holds_pad_focus();
    // Only an active tab draws.
    virtual void set_active(bool value);
    // The rows move with the tab.
    virtual void move_to(const Orvane::Vector2<float>& at);
    // The visible rows, clipped to the window of visible_height pixels that starts clip_top_margin() below the
    // tab's top; what lies behind the tab is drawn first.
    void draw() override;

    // Sorts, then moves the rows together so that the first starts exactly at the tab's top.
    void sort_rows();
    // One full step, only while rows are hidden in that direction; neither is clamped to the ends.
    void scroll_up();
    void scroll_down();
    // Moves the rows by delta, clamped so that the first row never comes below the top and the last row's bottom
    // never rises above the bottom edge; the top wins, so a list shorter than the view stays at the top.
    void scroll_by(float delta);
    // Re-sorts rows that changed and keeps the scroll offset the first row had relative to y.
    void reset_scroll_to(float y);
    // The height of all rows plus one step; 0 when empty.
    float content_height();
    // 0 scrolled to the top, 1 to the bottom; 0 too when empty or when everything fits the view.
    float scroll_fraction();

    std::vector<GuiElement*> rows; // owned
    bool active = false;
    float row_step = ROW_STEP;
    BaseMenu* owner = nullptr;
    float visible_height = 0.0f;
    bool available = true; // may be chosen in a tab bar

};
} // namespace Murkhollow
