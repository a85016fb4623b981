/*
 * Fills the list with one row per achievement and draws a loading text in its place while there
 * are no rows. The constructor builds the rows itself, so the tab is complete before its owner
 * places it, and update builds only while loading is set. Depth changes have to reach both the
 * rows and the parts inside them.
 */
#include "game/screens/StatsTab_Achievements.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "game/play/Achievements.h"
#include "game/screens/AchievementStatSlot.h"
#include "game/screens/StatsTable.h"

namespace Murkhollow
{
namespace
{
constexpr float VISIBLE_SHARE = 0.9f;
constexpr float ROW_WIDTH_SHARE = 0.85f;
constexpr float ROW_HEIGHT = 64.0f;
constexpr float PARTS_IN_FRONT = 0.0000011f;
} // namespace

StatsTab_Achievements::StatsTab_Achievements(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table)
    : StatsTab(tab_size, owner_table)
{
    sort_rows();
    if (owner != nullptr)
        owner->update_scroll_bar();
    // Replaces the full height the base constructor set: a tab 700 high shows 630 of its list.
    visible_height = size.y * scale.y * VISIBLE_SHARE;
    loading_label = make_loading_label();
    loading = true;
    build_rows();
}

StatsTab_Achievements::~StatsTab_Achievements()
{
    loading_label->release();
}

void StatsTab_Achievements::build_rows()
{
    for (int id = ACHIEVEMENT_COUNT - 1; id >= 0; --id)
        add_row(id, achievement_name(id));
    sort_rows();
    // While the owner is creating its tabs, its current tab is still the statistics tab, so this
    // call refreshes the bar for that one.
    if (owner != nullptr)
        owner->update_scroll_bar();
    loading = false;
}

void StatsTab_Achievements::add_row(int id, const std::string& name_text)
{
    auto* row = new AchievementStatSlot();
    row->set_width(get_scaled_size().x * ROW_WIDTH_SHARE);
    row->set_height(ROW_HEIGHT);
    row->set_achievement(id, name_text);
    row->depth = depth - ROW_IN_FRONT;
    row->set_parts_depth(depth - PARTS_IN_FRONT);
    // Built from the last to the first, each in front: the list reads from achievement 0 down.
    rows.insert(rows.begin(), row);
    // Run after each insertion, because a new first row pushes the others down.
    layout_rows();
}

void StatsTab_Achievements::update(float elapsed_ms)
{
    (void)elapsed_ms;
    // build_rows clears the flag but does not empty the list: setting the flag again on a filled
    // tab would list each achievement twice.
    if (loading)
        build_rows();
}

void StatsTab_Achievements::set_depth(float value)
{
    depth = value;
    for (GuiElement* row : rows)
    {
        row->depth = value - ROW_IN_FRONT;
        // The cast relies on add_row, which puts nothing but AchievementStatSlot rows into the
        // list.
        static_cast<AchievementStatSlot*>(row)->set_parts_depth(value - PARTS_IN_FRONT);
    }
    loading_label->depth = value - ROW_IN_FRONT;
}

void StatsTab_Achievements::set_active(bool value)
{
    active = value;
    if (value && owner != nullptr)
        owner->thumb->set_visible(true);
}

void StatsTab_Achievements::move_to(const Orvane::Vector2<float>& at)
{
    StatsTab::move_to(at);
    loading_label->position = position + get_scaled_size() / 2.0f;
}

void StatsTab_Achievements::draw()
{
    if (!active)
        return;
    if (rows.empty())
        loading_label->draw();
    else
        StatsTab::draw();
}
} // namespace Murkhollow
