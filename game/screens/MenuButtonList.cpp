/*
 * Keeps an ordered list of menu rows with at most one selected, and moves that selection by
 * keyboard, controller or index. Both navigation methods reduce their input to a previous/next
 * pair for move, which goes through select, where the old row loses its highlight before the new
 * one gains it. The rows share one scale, so a long label widens the whole list. Rows still listed
 * at destruction are released there.
 */
#include "game/screens/MenuButtonList.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/gui/ImageButton.h"

namespace Murkhollow
{
namespace
{
// A label needs this much room inside its row; a row widened for it is this much wider than the label.
constexpr float LABEL_ROOM = 10.0f;
constexpr float WIDENED_MARGIN = 20.0f;

void colour_label(ImageButton* row, const Orvane::Color& colour)
{
    if (row->get_label() != nullptr)
        row->get_label()->color = colour;
}

float label_width(const ImageButton* row)
{
    return row->get_label() != nullptr ? row->get_label()->get_width() : 0.0f;
}

// Re-applies the scale and the row's own highlight, which refreshes its picture at the new scale.
void apply_scale(ImageButton* row, const Orvane::Vector2<float>& scale)
{
    row->set_scale(scale);
    const bool highlighted = row->is_highlighted();
    row->set_highlighted(!highlighted);
    row->set_highlighted(highlighted);
    // Set again so the row ends at this scale whatever the two highlight switches did to it.
    row->set_scale(scale);
}
} // namespace

MenuButtonList::~MenuButtonList()
{
    for (ImageButton* row : buttons)
        row->release();
    buttons.clear();
}

void MenuButtonList::set_colours(const Orvane::Color& normal, const Orvane::Color& selected_value)
{
    normal_colour = normal;
    selected_colour = selected_value;
    for (ImageButton* row : buttons)
        colour_label(row, normal_colour);
}

void MenuButtonList::show_selected(ImageButton* row)
{
    colour_label(row, selected_colour);
    row->set_highlighted(true);
    row->set_button_depth(row->depth);
}

// Compares the label with the row's current width, so the row must already carry the shared scale.
// For a picture 200 wide at scale 1 and a label of 230, 240 exceeds 200, so scale.x becomes 250 /
// 200 = 1.25 for every listed row.
void MenuButtonList::widen_for(ImageButton* row)
{
    const float unscaled_width = row->size.x;
    // A row without a picture has no width to stretch; its label is its hit area.
    if (unscaled_width <= 0.0f || label_width(row) + LABEL_ROOM <= row->get_width())
        return;
    scale.x = (label_width(row) + WIDENED_MARGIN) / unscaled_width;
    for (ImageButton* listed : buttons)
        apply_scale(listed, scale);
}

void MenuButtonList::add_button(ImageButton* row)
{
    if (row == nullptr)
        return;
    buttons.push_back(row);
    colour_label(row, normal_colour);
    // Also true after take_out removed the selected row; the selection then goes to the first row,
    // which need not be the one just added.
    if (selected == -1)
    {
        selected = 0;
        show_selected(buttons[0]);
    }
    row->set_scale(scale);
    widen_for(row);
    // Needed even after widen_for, which returns without touching the row when the label already
    // fits.
    apply_scale(row, scale);
}

void MenuButtonList::select(int index)
{
    if (buttons.empty())
        return;
    // Wraps at both ends: with four rows, 4 becomes 0 and -1 becomes 3. With nothing selected, a
    // step forward gives 0 and a step back gives -2, hence the last row.
    if (index < 0)
        index = count() - 1;
    else if (index >= count())
        index = 0;
    if (index == selected)
        return;
    unhighlight_selected();
    selected = index;
    show_selected(buttons[selected]);
}

void MenuButtonList::unhighlight_selected()
{
    if (selected < 0 || selected >= count())
        return;
    ImageButton* row = buttons[selected];
    colour_label(row, normal_colour);
    row->set_highlighted(false);
    row->set_button_depth(row->depth);
}

// The first matching row wins where rows overlap. Check for -1 before passing the result to
// select, which would wrap it to the last row.
int MenuButtonList::index_at(const Orvane::Vector2<float>& point) const
{
    for (int index = 0; index < count(); ++index)
    {
        if (buttons[index]->contains(point))
            return index;
    }
    return -1;
}

// Previous wins when both are set.
void MenuButtonList::move(bool previous, bool next)
{
    if (previous)
        select(selected - 1);
    else if (next)
        select(selected + 1);
}

void MenuButtonList::navigate_keys()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (keys == nullptr)
        return;
    bool previous = false;
    bool next = false;
    if (horizontal)
    {
        previous = keys->is_key_just_pressed(Orvane::KeyCode_Left);
        next = keys->is_key_just_pressed(Orvane::KeyCode_Right);
    }
    if (vertical)
    {
        previous = keys->is_key_just_pressed(Orvane::KeyCode_Up);
        next = keys->is_key_just_pressed(Orvane::KeyCode_Down);
    }
    move(previous, next);
}

// The D-pad acts when a button is let go, unlike the keyboard, which acts on the press.
void MenuButtonList::navigate_pad(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return;
    bool previous = false;
    bool next = false;
    if (horizontal)
    {
        previous = pad->is_button_just_released(Orvane::PadButton_DPadLeft) ||
                   pad->is_left_stick_pushed(Orvane::StickDirection_Left);
        next = pad->is_button_just_released(Orvane::PadButton_DPadRight) ||
               pad->is_left_stick_pushed(Orvane::StickDirection_Right);
    }
    if (vertical)
    {
        previous = pad->is_button_just_released(Orvane::PadButton_DPadUp) ||
                   pad->is_left_stick_pushed(Orvane::StickDirection_Up);
        next = pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
               pad->is_left_stick_pushed(Orvane::StickDirection_Down);
    }
    move(previous, next);
}

void MenuButtonList::set_visible(bool value)
{
    for (ImageButton* row : buttons)
        row->set_visible(value);
}

// Hands the row back without releasing it, so the destructor no longer covers it. The returned
// index can be given to insert to restore its place.
int MenuButtonList::take_out(ImageButton* row)
{
    for (int index = 0; index < count(); ++index)
    {
        if (buttons[index] != row)
            continue;
        if (index == selected)
        {
            unhighlight_selected();
            selected = -1;
        }
        else if (index < selected)
        {
            // Keeps the same row selected after the shift: removing row 1 while row 3 is selected
            // leaves 2.
            --selected;
        }
        buttons.erase(buttons.begin() + index);
        return index;
    }
    return -1;
}

// Never selects the new row. An index out of range, including the -1 of a failed take_out, appends
// it.
void MenuButtonList::insert(int index, ImageButton* row)
{
    if (row == nullptr)
        return;
    if (index < 0 || index > count())
        index = count();
    buttons.insert(buttons.begin() + index, row);
    colour_label(row, normal_colour);
    if (selected >= index)
        ++selected;
    apply_scale(row, scale);
    widen_for(row);
}
} // namespace Murkhollow
