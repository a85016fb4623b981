/*
 * Keeps a list of rows in the same coordinates as the tab and scrolls by changing the rows' own y
 * values; no separate scroll offset is stored. The ScrollingRows functions do the arithmetic on a
 * row vector, and the tab's methods pass them its top edge, visible height and step. Drawing
 * narrows the viewport to the clip window, shifts each row into tab-relative y for its draw call,
 * then puts everything back. Row pointers are used unchecked, so none may be null.
 */
#include "game/menus/JournalTab.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Viewport.h"
#include "game/data/ConfigManager.h"
#include "game/gui/GuiElement.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr float CLIP_MARGIN = 20.0f;
constexpr float COMPACT_CLIP_MARGIN = 10.0f;
} // namespace

JournalTab::JournalTab(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu)
    : owner(owner_menu), visible_height(tab_size.y)
{
    size = tab_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
}

JournalTab::~JournalTab()
{
    for (GuiElement* row : rows)
        row->release();
    rows.clear();
}

float JournalTab::clip_top_margin()
{
    const bool compact = ConfigManager::compact_interface();
    return compact ? COMPACT_CLIP_MARGIN : CLIP_MARGIN;
}

void JournalTab::update(float elapsed_ms)
{
    (void)elapsed_ms;
}

void JournalTab::set_depth(float value)
{
    depth = value;
    // Reaches only the rows present at the time of the call.
    for (GuiElement* row : rows)
        row->depth = value - ROW_IN_FRONT;
}

void JournalTab::click_at(const Orvane::Vector2<float>& point)
{
    (void)point;
}

void JournalTab::hover_at(const Orvane::Vector2<float>& point)
{
    (void)point;
}

bool JournalTab::on_pad_button_pressed(Orvane::GamePad* pad)
{
    (void)pad;
    return false;
}

bool JournalTab::holds_pad_focus()
{
    return false;
}

void JournalTab::set_active(bool value)
{
    active = value;
}

void JournalTab::move_to(const Orvane::Vector2<float>& at)
{
    // Old minus new, hence the subtraction below: moving from y 100 to 130 gives -30, and each row
    // gains 30.
    const Orvane::Vector2<float> delta = position - at;
    position = at;
    for (GuiElement* row : rows)
        row->position -= delta;
}

void JournalTab::draw()
{
    if (!active)
        return;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // What lies behind the tab goes out now, under the full viewport; what lies in front stays queued.
    if (batch != nullptr)
    {
        batch->apply_states();
        batch->flush(depth);
    }
    Orvane::Viewport remembered;
    Orvane::Camera2d* camera = nullptr;
    if (gfx != nullptr)
    {
        remembered = gfx->get_viewport();
        camera = gfx->current_camera;
    }
    const float zoom = camera != nullptr ? camera->zoom : 1.0f;
    if (gfx != nullptr)
    {
        // The viewport is in zoomed pixels: with the tab at y 100, a margin of 20 and zoom 2, the
        // clip starts at 240. A negative height is raised to 0.
        const int clip_y = static_cast<int>((position.y + clip_top_margin()) * zoom);
        const int clip_height = std::max(0, static_cast<int>(visible_height * zoom));
        gfx->set_viewport(Orvane::Viewport(remembered.x, clip_y, remembered.width, clip_height));
    }
    // The group's projection is taken from the clip viewport, so tab-relative rows land inside the window.
    if (batch != nullptr)
    {
        const Orvane::Vector2<float> shift =
            camera != nullptr ? camera->position - camera->origin : Orvane::Vector2<float>(0.0f, 0.0f);
        batch->begin_at(Orvane::BlendMode_Alpha, shift, Orvane::Vector2<float>(zoom, zoom));
    }
    for (GuiElement* row : rows)
    {
        if (!row->is_visible())
            continue;
        // A row at y 130 in a tab at 100 is drawn at 30. The shift must be undone straight after
        // the draw, because scrolling and sorting read the same field.
        row->position.y -= position.y;
        row->draw();
        row->position.y += position.y;
    }
    // The group is closed while the clip viewport is still set; the full one returns only
    // afterwards.
    if (batch != nullptr)
        batch->end(0.0f);
    if (gfx != nullptr)
        gfx->set_viewport(remembered);
}

namespace ScrollingRows
{
namespace
{
// Reorders the caller's vector itself, so indices into it may change. Rows with equal y may come
// out in either order.
void order(std::vector<GuiElement*>& rows)
{
    std::sort(rows.begin(), rows.end(),
              [](const GuiElement* a, const GuiElement* b) { return a->position.y < b->position.y; });
}

void move_by(std::vector<GuiElement*>& rows, float dy)
{
    for (GuiElement* row : rows)
        row->position.y += dy;
}
} // namespace

void sort(std::vector<GuiElement*>& rows, float top)
{
    // Rows at 40, 10 and 70 with top 100 end at 100, 130 and 160 in sorted order: the gaps between
    // them survive.
    order(rows);
    if (!rows.empty())
        move_by(rows, top - rows.front()->position.y);
}

void scroll_up(std::vector<GuiElement*>& rows, float top, float step)
{
    // The whole step is applied even when less is hidden: a first row at 90 with top 100 and step
    // 25 lands at 115. A later scroll_by, even with delta 0, brings it back to 100.
    order(rows);
    if (!rows.empty() && rows.front()->position.y < top)
        move_by(rows, step);
}

void scroll_down(std::vector<GuiElement*>& rows, float top, float visible_height, float step)
{
    order(rows);
    if (rows.empty())
        return;
    const GuiElement* last = rows.back();
    const float bottom = last->position.y + last->get_height();
    if (top + visible_height > bottom)
        return;
    move_by(rows, -step);
}

void scroll_by(std::vector<GuiElement*>& rows, float top, float visible_height, float delta)
{
    order(rows);
    if (rows.empty())
        return;
    // Both limits are worked out on delta before any row moves. With top 100, a view of 200 and
    // rows spanning 100 to 400, a delta of -150 would lift the bottom to 250, above the edge at
    // 300, so it becomes -100.
    const float first_y = rows.front()->position.y;
    if (first_y + delta > top)
        delta = top - first_y;
    const GuiElement* last = rows.back();
    const float bottom = last->position.y + last->get_scaled_size().y;
    if (top + visible_height > bottom + delta)
        delta = top + visible_height - bottom;
    // Checked again last, so that the top wins over the bottom.
    if (first_y + delta > top)
        delta = top - first_y;
    move_by(rows, delta);
}

// Three rows at 100, 125 and 150, each 25 high, with step 25 give 175 - 100 + 25 = 100. The last
// row by y sets the bottom, even if an earlier, taller one reaches lower.
float content_height(std::vector<GuiElement*>& rows, float step)
{
    order(rows);
    if (rows.empty())
        return 0.0f;
    const GuiElement* last = rows.back();
    return std::max(0.0f, last->position.y + last->get_height() - rows.front()->position.y + step);
}

float scroll_fraction(std::vector<GuiElement*>& rows, float top, float visible_height)
{
    order(rows);
    if (rows.empty())
        return 0.0f;
    const GuiElement* last = rows.back();
    const float first_y = rows.front()->position.y;
    const float hidden = last->position.y + last->get_height() - first_y - visible_height;
    // A list that fits its view has nothing to scroll; dividing by its zero or negative hidden height would give
    // NaN or a fraction of the wrong sign.
    if (hidden <= 0.0f)
        return 0.0f;
    // Rows spanning 50 to 450 with top 100 and a view of 200 hide 200, so the result is 50 / 200 =
    // 0.25. The clamp covers lists that an unclamped step has carried past an end.
    return std::clamp((top - first_y) / hidden, 0.0f, 1.0f);
}
} // namespace ScrollingRows

void JournalTab::sort_rows()
{
    ScrollingRows::sort(rows, position.y);
}

void JournalTab::scroll_up()
{
    ScrollingRows::scroll_up(rows, position.y, row_step);
}

void JournalTab::scroll_down()
{
    ScrollingRows::scroll_down(rows, position.y, visible_height, row_step);
}

void JournalTab::scroll_by(float delta)
{
    ScrollingRows::scroll_by(rows, position.y, visible_height, delta);
}

void JournalTab::reset_scroll_to(float y)
{
    if (rows.empty())
        return;
    const auto first = std::min_element(rows.begin(), rows.end(), [](const GuiElement* a, const GuiElement* b) {
        return a->position.y < b->position.y;
    });
    // Read before sorting, since sort_rows moves the first row to the tab's top and the offset
    // would be lost. With the tab at 100, y 100 and the first row at 60, the rows go back to 100
    // and then scroll by -40, or less if the content has become too short.
    const float first_y = (*first)->position.y;
    sort_rows();
    scroll_by(first_y - y);
}

float JournalTab::content_height()
{
    return ScrollingRows::content_height(rows, row_step);
}

float JournalTab::scroll_fraction()
{
    return ScrollingRows::scroll_fraction(rows, position.y, visible_height);
}
} // namespace Murkhollow
