/*
 * Builds and runs the column of ability rows: it creates them, stacks them, paints their hover
 * colour, and tracks which is selected and which is highlighted. Selecting moves the cursor and
 * the highlight together, while highlighting leaves the cursor alone. Row positions derive from
 * row heights, so a change of form has to lay a row out first and restack the column after.
 * Activation reads those positions to choose the scroll target, so it has to come after the
 * stacking.
 */
#include "game/gui/AbilityTab.h"
#include "engine/core/Sprite.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/Main_Bar.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color HOVER_COLOUR(89, 89, 44, 255);
const Orvane::Color PLAIN_COLOUR(66, 66, 66, 255);

// A row laid out before it is drawn has its parts in the list's own space; its next drawing must place them in
// the clip window's space again.
void force_layout_at_next_draw(AbilitySlot* row)
{
    row->last_position = Orvane::Vector2<float>(-1.0f, -1.0f);
}
} // namespace

AbilityTab::AbilityTab(const Orvane::Vector2<float>& tab_size) : JournalTab(tab_size, nullptr)
{
}

// The range test comes before the cast to size_t, where a negative index would turn into a huge
// one. The downcast is unchecked: it relies on the list holding nothing but AbilitySlot rows, as
// add_ability fills it.
AbilitySlot* AbilityTab::row_at(int index) const
{
    if (index < 0 || index >= row_count())
        return nullptr;
    return static_cast<AbilitySlot*>(rows[static_cast<size_t>(index)]);
}

void AbilityTab::add_ability(Ability* ability)
{
    const bool gamepad = Profile::instance != nullptr && Profile::instance->gamepad_mode;
    auto* row = new AbilitySlot(get_width(), gamepad);
    row->set_ability(ability);
    // Set before layout(), because the form decides what is laid out, and place_rows() below
    // stacks by the resulting height.
    row->detailed = compact == 0;
    row->layout();
    force_layout_at_next_draw(row);
    row->refresh_cooldown();
    row->set_depth(depth);
    rows.push_back(row);
    place_rows();
}

// The loop runs to the end so that the rows not holding the ability are unmarked. If two rows hold
// it, both are marked and the cursor ends on the later one; if none does, cursor and highlight
// keep their old values.
void AbilityTab::select_ability(Ability* ability)
{
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        const bool holds = row->ability == ability;
        row->set_selected(holds);
        if (holds)
        {
            cursor = i;
            highlighted = i;
        }
    }
}

void AbilityTab::highlight_ability(Ability* ability)
{
    // The highlight is settled in a pass of its own, since the colouring below compares each row
    // with the final index.
    for (int i = 0; i < row_count(); ++i)
    {
        if (row_at(i)->ability == ability)
            highlighted = i;
    }
    // The pad has no pointer: the row it points at wears the hover colour, unless selected or waiting.
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        if (row->is_selected() || row->is_cooling_down())
            continue;
        Orvane::Sprite* background = row->get_background();
        const Orvane::Color wanted = i == highlighted ? HOVER_COLOUR : PLAIN_COLOUR;
        // Only red, green and blue change; the background keeps its own alpha, so a fade on it
        // survives the repaint.
        background->color = Orvane::Color(wanted.r, wanted.g, wanted.b, background->color.a);
    }
}

void AbilityTab::cursor_next()
{
    if (rows.empty())
        return;
    // With three rows the cursor goes 0, 1, 2 and then back to 0. A single row with wrapping
    // selects itself again.
    if (cursor + 1 < row_count())
        ++cursor;
    else if (wrap)
        cursor = 0;
    else
        return;
    // Going through select_ability unmarks the row left behind and brings the highlight along,
    // which moving the cursor alone would not do.
    if (AbilitySlot* row = row_at(cursor))
        select_ability(row->ability);
}

void AbilityTab::cursor_previous()
{
    if (rows.empty())
        return;
    if (cursor > 0)
        --cursor;
    else if (wrap)
        cursor = row_count() - 1;
    else
        return;
    if (AbilitySlot* row = row_at(cursor))
        select_ability(row->ability);
}

void AbilityTab::place_rows()
{
    // With the list at y 100 and rows 40 high, the first row stands at 105 and the second at 105 +
    // 40 + 3 = 148.
    float y = position.y + ROW_TOP;
    for (GuiElement* row : rows)
    {
        row->position = Orvane::Vector2<float>(position.x, y);
        y += row->get_height() + ROW_GAP;
    }
}

void AbilityTab::set_compact(bool value)
{
    compact = value ? 1 : 0;
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        row->detailed = !value;
        row->layout();
        force_layout_at_next_draw(row);
        row->refresh_cooldown();
    }
    // The new form may change the row heights, so the rows are restacked before set_active() reads
    // the selected row's position.
    place_rows();
    set_active(true);
}

void AbilityTab::refresh_cooldowns()
{
    for (int i = 0; i < row_count(); ++i)
        row_at(i)->refresh_cooldown();
}

bool AbilityTab::click_row(const Orvane::Vector2<float>& point)
{
    // Rows scrolled out of the clip window are still laid out there, under the frame: they are not hit.
    if (point.y < position.y || point.y >= position.y + visible_height)
        return false;
    // Drawn rows have their parts in the clip window's space, so the list's own y is taken off:
    // with the list at 100, a point at 130 is tested at 30.
    const Orvane::Vector2<float> at(point.x, point.y - position.y);
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        if (!row->get_background()->contains(at))
            continue;
        if (Main_Bar::instance != nullptr)
        {
            Main_Bar::instance->select_ability(row->ability);
            Main_Bar::instance->select_action(Main_Bar::ABILITY_ACTION, false);
        }
        // A hit moves the cursor and returns true even when there is no main bar to receive the
        // choice.
        cursor = i;
        return true;
    }
    return false;
}

void AbilityTab::set_depth(float value)
{
    depth = value;
    for (int i = 0; i < row_count(); ++i)
        row_at(i)->set_depth(value - ROW_IN_FRONT);
}

// The rows not under the point go back to the plain colour in the same pass, so a row the pointer
// has left needs no call of its own.
void AbilityTab::hover_at(const Orvane::Vector2<float>& point)
{
    const Orvane::Vector2<float> at(point.x, point.y - position.y);
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        if (row->is_selected() || row->is_cooling_down())
            continue;
        Orvane::Sprite* background = row->get_background();
        const Orvane::Color wanted = background->contains(at) ? HOVER_COLOUR : PLAIN_COLOUR;
        background->color = Orvane::Color(wanted.r, wanted.g, wanted.b, background->color.a);
    }
}

void AbilityTab::set_active(bool value)
{
    active = value;
    if (!value)
        return;
    refresh_cooldowns();
    // Used when no row is selected, so the scroll target does not depend on any row.
    float target = -SELECTED_ROW_MARGIN;
    for (int i = 0; i < row_count(); ++i)
    {
        AbilitySlot* row = row_at(i);
        if (row->is_selected())
        {
            target = row->position.y - SELECTED_ROW_MARGIN;
            break;
        }
    }
    reset_scroll_to(target);
}
} // namespace Murkhollow
