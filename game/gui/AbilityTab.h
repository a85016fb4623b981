#pragma once
#include "game/menus/JournalTab.h"

#include <cstdint>

namespace Murkhollow
{
class Ability;
class AbilitySlot;

// The scrolling list of the ability choosers: one AbilitySlot per learned active ability, in the order learned
// (only AbilityMenu::bring_cursor_row_to_front changes it). It keeps a cursor, the row of the main bar's choice,
// and a highlighted row, the game-pad chooser's browsing position. With no row the cursor steps do nothing.
// Owns its rows (as a JournalTab); the abilities belong to the Database.
class AbilityTab : public JournalTab
{
public:
    static constexpr float ROW_TOP = 5.0f;
    static constexpr float ROW_GAP = 3.0f;
    // Activation scrolls the selected row this far below the top.
    static constexpr float SELECTED_ROW_MARGIN = 15.0f;

    explicit AbilityTab(const Orvane::Vector2<float>& tab_size);

    // A new row at the end, in the list's current form (compact or detailed) and depth.
    void add_ability(Ability* ability);
    // Marks the rows holding the ability (cursor and highlight go to it) and unmarks the others.
    void select_ability(Ability* ability);
    // Only the highlight goes to the row holding the ability; that row takes the hover colour.
    void highlight_ability(Ability* ability);
    // One row on, wrapping to the first with `wrap`; without it nothing happens at the last row.
    void cursor_next();
    // One row back, wrapping to the last with `wrap`; without it nothing happens at the first row.
    void cursor_previous();
    // Stacks the rows in list order from the list's top.
    void place_rows();
    // Every row detailed or compact, laid out again, then the list is activated (scrolled to the selection).
    void set_compact(bool value);
    void refresh_cooldowns();
    // A point in list space: the pointer's y less the clip window's top margin. Only what shows in the clip
    // window is hit. The row hit becomes the main bar's ability and action; false when no row was hit.
    bool click_row(const Orvane::Vector2<float>& point);

    // Null for an index outside the list.
    AbilitySlot* row_at(int index) const;
    int row_count() const { return static_cast<int>(rows.size()); }

    // The rows lie just in front of the list.
    void set_depth(float value) override;
    // Rows neither selected nor cooling down take the hover colour under the point (list space).
    void hover_at(const Orvane::Vector2<float>& point) override;
    // Activating refreshes the rows' cooldowns and scrolls the first selected row near the top.
    void set_active(bool value) override;

    std::int32_t compact = 0;     // used as bool
    std::int32_t cursor = 0;      // row of the selected ability
    std::int32_t highlighted = 0; // row the game-pad chooser points at
    bool wrap = true;
};
} // namespace Murkhollow
