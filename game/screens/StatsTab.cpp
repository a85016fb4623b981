/*
 * Keeps a vertical list of rows, scrolls it and draws it through a viewport cut to the list's
 * height. Rows hold absolute positions in the same space as the tab, so moving the tab shifts each
 * row by the same distance and leaves the scroll offset alone. Sorting and scrolling are handed to
 * ScrollingRows together with the tab's top. Only while a row draws is its y made relative to that
 * top, because the clip viewport counts y from its own upper edge.
 */
#include "game/screens/StatsTab.h"
#include "engine/core/Color.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/Viewport.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GuiElement.h"
#include "game/menus/JournalTab.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr float ROWS_INSET_X = 15.0f;
constexpr float ROWS_INSET_Y = 20.0f;
constexpr float CLIP_BELOW_CENTRED_TOP = 20.0f;
// Larger than the offsets that put the rows and their texts in front of the tab, so the flush
// limit lies in front of those too.
constexpr float BEHIND_TAB = 0.0001f;
constexpr float JAPANESE_DROP = 5.0f;
constexpr float LOADING_SCALE = 2.0f;

bool japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}
} // namespace

StatsTab::StatsTab(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table)
    : owner(owner_table), visible_height(tab_size.y)
{
    size = tab_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
}

Orvane::Font* StatsTab::make_loading_label()
{
    auto* label = new Orvane::Font(ui_font_name(), ui_font_size());
    label->color = Orvane::Color(255, 255, 255, 255);
    label->set_alignment(Orvane::TextAlignment_Center);
    label->set_scale(LOADING_SCALE);
    label->set_text("Loading");
    label->refresh_layout();
    return label;
}

StatsTab::~StatsTab()
{
    // A derived tab's destructor has already run by now; it lets go of its own label and button
    // and leaves the rows to this loop.
    for (GuiElement* row : rows)
        row->release();
    rows.clear();
}

void StatsTab::update(float elapsed_ms)
{
    (void)elapsed_ms;
}

void StatsTab::set_depth(float value)
{
    depth = value;
    for (GuiElement* row : rows)
        row->depth = value - ROW_IN_FRONT;
}

void StatsTab::click_at(const Orvane::Vector2<float>& point)
{
    (void)point;
}

void StatsTab::hover_at(const Orvane::Vector2<float>& point)
{
    (void)point;
}

bool StatsTab::on_pad_button(Orvane::GamePad* pad)
{
    // The empty check also protects rows.front() below.
    if (pad == nullptr || rows.empty())
        return false;
    // The first row's height stands for all of them: 64 high with a gap of 10 scrolls by 74.
    const float step = rows.front()->get_height() + row_gap;
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
    {
        scroll_by(step);
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Down))
    {
        scroll_by(-step);
        return true;
    }
    return false;
}

bool StatsTab::on_pad_update(Orvane::GamePad* pad)
{
    (void)pad;
    return false;
}

void StatsTab::set_active(bool value)
{
    active = value;
}

void StatsTab::move_to(const Orvane::Vector2<float>& at)
{
    // Old place minus new, so it is subtracted from the rows: a move from x 100 to 130 gives -30,
    // and each row goes 30 to the right.
    const Orvane::Vector2<float> delta = position - at;
    position = at;
    for (GuiElement* row : rows)
        row->position -= delta;
}

void StatsTab::on_screen_resize()
{
}

void StatsTab::layout_rows()
{
    const float x = position.x + ROWS_INSET_X;
    float y = position.y + ROWS_INSET_Y;
    for (GuiElement* row : rows)
    {
        row->position = Orvane::Vector2<float>(x, y);
        // Each row adds its own height: with 64 high rows the first starts 20 below the tab's top
        // and the second 94 below.
        y += row_gap + row->get_height();
    }
}

void StatsTab::sort_rows()
{
    ScrollingRows::sort(rows, position.y);
}

void StatsTab::scroll_up()
{
    ScrollingRows::scroll_up(rows, position.y, row_step);
}

void StatsTab::scroll_down()
{
    ScrollingRows::scroll_down(rows, position.y, visible_height, row_step);
}

void StatsTab::scroll_by(float delta)
{
    ScrollingRows::scroll_by(rows, position.y, visible_height, delta);
}

float StatsTab::content_height()
{
    return ScrollingRows::content_height(rows, row_step);
}

float StatsTab::scroll_fraction()
{
    return ScrollingRows::scroll_fraction(rows, position.y, visible_height);
}

Orvane::Rectangle<int> StatsTab::clip_window(int back_buffer_height, float zoom) const
{
    // Centred on the screen, as the window is: the window's own place is not consulted.
    const int tab_height = static_cast<int>(get_scaled_size().y * zoom);
    // With a 1080 high back buffer, a tab 700 high and zoom 1, the window starts at 190 + 20 =
    // 210. The halving is done in whole pixels.
    const int y = static_cast<int>(CLIP_BELOW_CENTRED_TOP * zoom + static_cast<float>((back_buffer_height - tab_height) / 2));
    const int height = std::max(0, static_cast<int>(visible_height * zoom));
    // Only y and height carry meaning; draw takes x and width from the viewport in use.
    return Orvane::Rectangle<int>(0, y, 0, height);
}

float StatsTab::draw_lift() const
{
    // A smaller lift draws lower: with the tab at 300 a row at 320 is drawn at 20, but in Japanese
    // the lift is 295 and it is drawn at 25.
    return japanese() ? position.y - JAPANESE_DROP : position.y;
}

void StatsTab::draw()
{
    if (!active)
        return;
    Orvane::SpriteBatch* batch = Orvane::SpriteBatch::instance;
    Orvane::Gfx* gfx = Orvane::Gfx::instance;
    // What lies behind the list goes out now, under the full viewport; what lies in front stays queued.
    if (batch != nullptr)
    {
        batch->apply_states();
        batch->flush(depth - BEHIND_TAB);
    }
    Orvane::Viewport remembered;
    Orvane::Camera2d* camera = nullptr;
    if (gfx != nullptr)
    {
        // Put back at the end of the draw, or whatever is drawn next would be cut to the list as
        // well.
        remembered = gfx->get_viewport();
        camera = gfx->current_camera;
        const float zoom = camera != nullptr ? camera->zoom : 1.0f;
        const Orvane::Rectangle<int> clip = clip_window(gfx->get_back_buffer_height(), zoom);
        gfx->set_viewport(Orvane::Viewport(remembered.x, clip.y, remembered.width, clip.height));
    }
    const float zoom = camera != nullptr ? camera->zoom : 1.0f;
    if (batch != nullptr)
    {
        // The group's projection is taken from the clip viewport: x as the camera shows it, y from the clip's top.
        const float shift_x = camera != nullptr ? camera->origin.x - std::round(camera->position.x) * zoom : 0.0f;
        // The camera's x is rounded to a whole unit before zooming: origin 640, position 100.4 and
        // zoom 2 shift by 440.
        batch->begin_at(Orvane::BlendMode_Alpha, Orvane::Vector2<float>(shift_x, 0.0f),
                        Orvane::Vector2<float>(zoom, zoom));
    }
    const float lift = draw_lift();
    for (GuiElement* row : rows)
    {
        if (!row->is_visible())
            continue;
        // Lifted for this one draw and set back at once, since scrolling, sorting and layout work
        // with positions in the tab's space.
        row->position.y -= lift;
        row->draw();
        row->position.y += lift;
    }
    // The group ends while the clip viewport is still set; the full one returns only after it.
    if (batch != nullptr)
        batch->end(0.0f);
    if (gfx != nullptr)
        gfx->set_viewport(remembered);
}
} // namespace Murkhollow
