#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <vector>

namespace Orvane
{
class GamePad;
}

namespace Murkhollow
{
class ImageButton;

// A column (or row) of picture buttons made into a menu with one selected row: the labels take the normal or the
// selected colour, the arrows, the d-pad and the left stick move the selection (wrapping at both ends), and every
// row keeps one width when a label is too long for its button. Listens to nothing: its owner calls it. Owns its
// rows and releases them; they are drawn by the scene the owner adds them to. With no rows, selecting and
// navigating do nothing.
class MenuButtonList
{
public:
    MenuButtonList() = default;
    ~MenuButtonList();
    MenuButtonList(const MenuButtonList&) = delete;
    MenuButtonList& operator=(const MenuButtonList&) = delete;

    // Every label takes the normal colour, the selected one too, until its next selection.
    void set_colours(const Orvane::Color& normal, const Orvane::Color& selected);
    // The first row added starts selected. A label wider than its row (less 10 pixels) widens every row.
    void add_button(ImageButton* row);
    // -1 (or any negative index) selects the last row, the count or beyond row 0.
    void select(int index);
    void unhighlight_selected();
    // The first row containing the point, -1 for none.
    int index_at(const Orvane::Vector2<float>& point) const;
    void navigate_keys();
    void navigate_pad(Orvane::GamePad* pad);
    void set_visible(bool value);

    // Takes the row out of the list without releasing it (the caller owns it again); -1 when it is not listed.
    // The selection moves with the rows below; nothing is selected once the list is empty.
    int take_out(ImageButton* row);
    // Puts an owned row back at the given place, in the list's colours and scale; the selection index follows.
    void insert(int index, ImageButton* row);

    int count() const { return static_cast<int>(buttons.size()); }

    bool horizontal = false;
    bool vertical = true;
    Orvane::Color normal_colour = Orvane::Color(255, 255, 255, 255);
    Orvane::Color selected_colour = Orvane::Color(255, 255, 255, 255);
    std::vector<ImageButton*> buttons;
    int selected = -1;
    Orvane::Vector2<float> scale = Orvane::Vector2<float>(1.0f, 1.0f);

private:
    void show_selected(ImageButton* row);
    void widen_for(ImageButton* row);
    void move(bool previous, bool next);
};
} // namespace Murkhollow
