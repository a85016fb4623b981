#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <cstdint>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class AbilityTab;
class ImageButton;

// The pop-up from which the player picks the main bar's ability: a frame hanging up and to the left of its
// position, the scrolling list of ability rows (AbilityTab) and a toggle between detailed and compact rows. It
// scales in when shown and closes after a pick. Each time the main bar opens it, the row of the last pick moves to
// the front, so the hot keys "1" to "0" count from the most recent pick.
//
// A press and release less than PICK_DISTANCE apart picks the row under it; a longer drag scrolls a list taller
// than its view. The four scroll-bar sprites are placed and given depths but not drawn: the list scrolls by wheel
// and drag, and its frame art has no room for a bar.
// Owns its frame, list, toggle and scroll sprites.
class AbilityMenu : public BaseMenu
{
public:
    static constexpr float FRAME_WIDTH = 400.0f;
    static constexpr float FRAME_HEIGHT = 500.0f;
    static constexpr float PICK_DISTANCE = 12.0f;

    // The position is the frame's bottom-right corner and the menu's home.
    explicit AbilityMenu(const Orvane::Vector2<float>& at);
    ~AbilityMenu() override;
    AbilityMenu(const AbilityMenu&) = delete;
    AbilityMenu& operator=(const AbilityMenu&) = delete;

    // Whether the list is taller than its view and, if so, where the scroll sprites go.
    void layout_scroll_bar();
    // The cursor's row becomes the first, the rows before it move one place down.
    void bring_cursor_row_to_front();
    // The compact interface gives the chooser the free height above the opener.
    void fit_height(float height);

    // Scales in or out.
    void set_visible(bool value) override;
    void draw() override;
    // Hidden: nothing; while the list is dragged: everything; else the frame and the toggle.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_press_elsewhere() override;
    void show(bool value, bool animate) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // The frame follows the scale animation; the list gets its update.
    void update(float& elapsed_ms) override;

    AbilityTab* get_list() const { return list; }
    Orvane::Sprite* get_frame() const { return frame; }
    ImageButton* get_compact_toggle() const { return compact_toggle; }
    Orvane::Sprite* get_scroll_up_arrow() const { return scroll_up_arrow; }
    Orvane::Sprite* get_scroll_thumb() const { return scroll_thumb; }

    bool scrollable = true;
    bool dragging_list = false;
    Orvane::Vector2<float> last_drag_point;
    Orvane::Vector2<float> press_point;
    std::int32_t compact_rows = 0; // 1: compact rows; the save game keeps it
    // Restores a saved compact-rows mode, toggle included.
    void set_compact_rows(std::int32_t value);

private:
    // A point of the screen in the list's clip-window space.
    static Orvane::Vector2<float> to_list_space(const Orvane::Vector2<float>& at);

    Orvane::Sprite* frame = nullptr;             // owned
    AbilityTab* list = nullptr;                  // owned
    ImageButton* compact_toggle = nullptr;       // owned
    Orvane::Sprite* scroll_up_arrow = nullptr;   // owned
    Orvane::Sprite* scroll_down_arrow = nullptr; // owned
    Orvane::Sprite* scroll_thumb = nullptr;      // owned
    Orvane::Sprite* scroll_track = nullptr;      // owned
};
} // namespace Murkhollow
