/*
 * Lists the figures read from LeaderboardsAPI by name and sets them to zero once a question is
 * answered with Yes. A build runs in the constructor and again at each update until every listed
 * figure could be read; loading records which state the tab is in. The input handlers hold back
 * while asking_reset is set: ask_reset sets it, and an answer, dismiss_question or an update that
 * finds the box gone clears it. Rows are StatsSlot objects throughout, which the casts here depend
 * on.
 */
#include "game/screens/StatsTab_GlobalStats.h"
#include "game/screens/GamepadMode.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/screens/StatsSlot.h"
#include "game/screens/StatsTable.h"

#include <algorithm>
#include <cstdint>

namespace Murkhollow
{
namespace
{
const Orvane::Color GLOBAL_STATS_LABEL_COLOUR(255, 255, 255, 255);
constexpr float GLOBAL_STATS_VISIBLE_SHARE = 0.9f;
constexpr float GLOBAL_STATS_ROW_WIDTH_SHARE = 0.85f;
constexpr float FONTS_IN_FRONT = 0.0000011f;
constexpr float DIALOG_DEPTH = 0.121f;
const Orvane::Vector2<float> RESET_BUTTON_SCALE(1.1f, 0.7f);
constexpr float LABEL_ROOM = 10.0f;
constexpr float LABEL_STRETCH = 20.0f;

// Kept for achievements, never listed.
constexpr int HIDDEN_STATISTICS[] = {29, 35, 45, 46, 47, 48, 49, 50, 51, 52, 53};

ImageButton* make_reset_button()
{
    const std::string label = translated("Reset Statistics");
    // The kind of button is settled once, when the tab is built. The glyph keeps its own size; the
    // stretching below is for the image button alone.
    if (gamepad_mode_on())
    {
        auto* glyph = new ImageButtonGamePadButton();
        glyph->bind_button(Orvane::PadButton_X, true);
        glyph->set_label(label, ui_font_name(), ui_font_size(), GLOBAL_STATS_LABEL_COLOUR, 1.0f,
                         Orvane::TextAlignment_Right);
        return glyph;
    }
    auto* button = new ImageButton("main_menu", "btn_tab", "btn_tab_hover");
    button->set_label(label, ui_font_name(), ui_font_size(), GLOBAL_STATS_LABEL_COLOUR, 1.0f,
                      Orvane::TextAlignment_Center);
    button->scale_by(RESET_BUTTON_SCALE);
    const float label_width = button->get_label() != nullptr ? button->get_label()->get_width() : 0.0f;
    // Widens the button when the label would not fit: with size.x 150 and a width of 165, a label
    // 160 wide needs 170, so the x scale becomes 180 / 150 = 1.2. The size check prevents a
    // division by zero.
    if (label_width + LABEL_ROOM > button->get_width() && button->size.x > 0.0f)
        button->set_scale((label_width + LABEL_STRETCH) / button->size.x, RESET_BUTTON_SCALE.y);
    return button;
}
} // namespace

StatsTab_GlobalStats::StatsTab_GlobalStats(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table)
    : StatsTab(tab_size, owner_table)
{
    asking_reset = false;
    sort_rows();
    if (owner != nullptr)
        owner->update_scroll_bar();
    visible_height = size.y * scale.y * GLOBAL_STATS_VISIBLE_SHARE;
    loading_label = make_loading_label();
    loading = true;
    reset_button = make_reset_button();
    build_rows();
}

StatsTab_GlobalStats::~StatsTab_GlobalStats()
{
    // An open question must not answer into a tab that is gone.
    if (asking_reset && GameDialogBox::instance != nullptr)
        GameDialogBox::instance->close();
    loading_label->release();
    reset_button->release();
}

bool StatsTab_GlobalStats::is_shown(int id)
{
    // An id outside the statistics' range counts as shown too, so callers must keep to 0 up to
    // STATISTIC_COUNT - 1.
    return std::find(std::begin(HIDDEN_STATISTICS), std::end(HIDDEN_STATISTICS), id) == std::end(HIDDEN_STATISTICS);
}

bool StatsTab_GlobalStats::name_before(const GuiElement* a, const GuiElement* b)
{
    // Compares the names without their dots. A space sorts before a dot, so with the dots included
    // "Kills" would land after "Kills by bow" instead of before it.
    const auto* slot_a = static_cast<const StatsSlot*>(a);
    const auto* slot_b = static_cast<const StatsSlot*>(b);
    // std::string compares bytes as unsigned char through char_traits<char>::compare (memcmp semantics).
    return slot_a->get_name().compare(slot_b->get_name()) < 0;
}

void StatsTab_GlobalStats::release_rows()
{
    for (GuiElement* row : rows)
        row->release();
    rows.clear();
}

void StatsTab_GlobalStats::build_rows()
{
    // A build the store broke off has left some rows: a new one starts from none, or they would be listed twice.
    release_rows();
    LeaderboardsAPI* store = LeaderboardsAPI::instance;
    for (int id = STATISTIC_COUNT - 1; id >= 0; --id)
    {
        // Skipped before the store is asked, so a hidden statistic that cannot be read does not
        // hold up the list.
        if (!is_shown(id))
            continue;
        int32_t value = 0;
        // A missing store is treated like a failed read.
        if (store == nullptr || !store->get_stat_int(GameStatistics::key_of(id), &value))
        {
            // Keeps update trying. Sorting against the tab's top and the scroll bar wait for a
            // build that gets through.
            loading = true;
            return;
        }
        add_row(GameStatistics::display_name(id), Orvane::int_to_string(value));
    }
    sort_rows();
    if (owner != nullptr)
        owner->update_scroll_bar();
    loading = false;
}

void StatsTab_GlobalStats::add_row(const std::string& name_text, const std::string& value_text)
{
    auto* row = new StatsSlot();
    // Must come before set_text, which counts the dots from the width; it also gives the row the
    // height that layout_rows needs.
    row->set_width(get_scaled_size().x * GLOBAL_STATS_ROW_WIDTH_SHARE);
    row->set_text(name_text, value_text);
    row->depth = depth - ROW_IN_FRONT;
    row->name->depth = row->value->depth = depth - FONTS_IN_FRONT;
    rows.insert(rows.begin(), row);
    // The ids arrive in falling order and each new row goes in front, so with a stable sort two
    // equal names stay in rising order of their ids.
    std::stable_sort(rows.begin(), rows.end(), name_before);
    // Needed after set_text, which leaves the new row at the origin.
    layout_rows();
}

void StatsTab_GlobalStats::update(float elapsed_ms)
{
    (void)elapsed_ms;
    // Lasts from the answer to this point, so input handled in between can still tell that the
    // question was just answered.
    answered_this_frame = false;
    // A question closed without an answer (a display change closes every box) asked nothing: the tab listens again.
    if (asking_reset && (GameDialogBox::instance == nullptr || !GameDialogBox::instance->is_visible()))
        asking_reset = false;
    if (loading)
        build_rows();
}

void StatsTab_GlobalStats::set_depth(float value)
{
    depth = value;
    for (GuiElement* row : rows)
    {
        row->depth = value - ROW_IN_FRONT;
        auto* slot = static_cast<StatsSlot*>(row);
        slot->name->depth = slot->value->depth = value - FONTS_IN_FRONT;
    }
    loading_label->depth = value - ROW_IN_FRONT;
    reset_button->set_button_depth(value - ROW_IN_FRONT);
}

void StatsTab_GlobalStats::click_at(const Orvane::Vector2<float>& point)
{
    if (!asking_reset && reset_button->contains(point))
        ask_reset();
}

void StatsTab_GlobalStats::hover_at(const Orvane::Vector2<float>& point)
{
    // While the question is open the button keeps the unlit state ask_reset gave it.
    if (!asking_reset)
        reset_button->set_highlighted(reset_button->contains(point));
}

bool StatsTab_GlobalStats::on_pad_button(Orvane::GamePad* pad)
{
    // Reports the press as handled, so the owner does not go on to switch tabs with it.
    if (asking_reset)
        return true;
    // Scrolling is tried first; it lets X through, since it reacts to the up and down directions
    // only.
    if (StatsTab::on_pad_button(pad))
        return true;
    if (pad != nullptr && pad->is_button_just_released(Orvane::PadButton_X))
    {
        ask_reset();
        return true;
    }
    return false;
}

void StatsTab_GlobalStats::set_active(bool value)
{
    active = value;
    // Runs for both values: select_tab also activates the tab that is already current, and that
    // closes an open question too.
    dismiss_question();
    if (value && owner != nullptr)
        owner->thumb->set_visible(true);
}

void StatsTab_GlobalStats::place_loading_label()
{
    loading_label->position = position + get_scaled_size() / 2.0f;
}

void StatsTab_GlobalStats::move_to(const Orvane::Vector2<float>& at)
{
    StatsTab::move_to(at);
    // Half a button's width in from the tab's right edge, on its bottom edge.
    reset_button->set_button_position(Orvane::Vector2<float>(
        at.x + get_scaled_size().x - reset_button->get_width() / 2.0f, at.y + get_scaled_size().y));
    // A text stands on its y: half a line lower, the label's line is centred on the flattened button instead of
    // sitting on its top edge.
    if (Orvane::Font* label = reset_button->get_label(); label != nullptr && !gamepad_mode_on())
        label->position.y += label->get_height() / 2.0f;
    reset_button->set_highlighted(false);
    place_loading_label();
}

void StatsTab_GlobalStats::draw()
{
    if (!active)
        return;
    if (rows.empty())
    {
        loading_label->draw();
    }
    else
    {
        StatsTab::draw();
        reset_button->draw();
    }
    // Drawn after the list and outside its clip window, which StatsTab::draw has already undone.
    if (asking_reset)
        GameDialogBox::get_instance()->draw();
}

void StatsTab_GlobalStats::ask_reset()
{
    asking_reset = true;
    // hover_at stops working once the question is open, so a button left lit would stay lit behind
    // it.
    reset_button->set_highlighted(false);
    const Orvane::Rectangle<float> bounds = get_bounds();
    // The box gets a callback bound to this tab by pointer, so the question must be closed or
    // answered before the tab is destroyed.
    GameDialogBox::get_instance()->show(
        Orvane::Vector2<float>(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f), DIALOG_DEPTH,
        translated("Are you sure?"), GameDialogBox::AnswerCallback(this, &StatsTab_GlobalStats::on_reset_answer));
}

void StatsTab_GlobalStats::dismiss_question()
{
    if (!asking_reset)
        return;
    // Another tab, the close button or leaving the page hides the question but would leave the box listening:
    // the next Enter or click would then answer a question nobody sees. Leaving it answers No.
    GameDialogBox* box = GameDialogBox::instance;
    if (box != nullptr && box->is_visible())
        box->answer(DialogBox_No);
    // Also covers the case where the box was gone or hidden and no answer was given.
    asking_reset = false;
}

void StatsTab_GlobalStats::on_reset_answer(DialogBoxButton answer)
{
    if (answer == DialogBox_Yes)
    {
        if (LeaderboardsAPI* store = LeaderboardsAPI::instance)
        {
            // Every statistic, the hidden ones too: the achievements they feed start over with the rest.
            const int32_t zero = 0;
            for (int id = 0; id < STATISTIC_COUNT; ++id)
                store->set_stat_int(GameStatistics::key_of(id), &zero);
            // One save after the loop covers all the statistics.
            store->save();
        }
        for (GuiElement* row : rows)
        {
            auto* slot = static_cast<StatsSlot*>(row);
            // The argument refers to the row's own plain_name, so set_text assigns that string to
            // itself, which std::string permits. The dots are counted anew for the shorter value.
            slot->set_text(slot->get_name(), "0");
        }
        // set_text has moved each row to the origin, so the rows must be laid out again; this also
        // returns the list to its top. Their order holds, as the names are unchanged.
        layout_rows();
        sort_rows();
        if (owner != nullptr)
            owner->update_scroll_bar();
    }
    // Reached for either answer, so No ends the question without touching the store.
    asking_reset = false;
    answered_this_frame = true;
}
} // namespace Murkhollow
