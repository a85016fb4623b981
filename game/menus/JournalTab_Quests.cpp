/*
 * Keeps a column of quest rows in step with the quests it is given, and answers pointer and
 * game-pad input on it. The rows vector is the order on screen: adding or removing a quest, or a
 * quest going away by itself, changes the vector, lays the rows out, puts the selection on the top
 * row and then lets the owner redo its scroll bar, which depends on the new heights. The tab
 * listens to the quests it lists, so that unlink can drop a row whose quest is going. Pad steps
 * run through selected_index, while clicks go straight to the abandon buttons.
 */
#include "game/menus/JournalTab_Quests.h"
#include "engine/core/Color.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_InventoryCompact.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/QuestSlot.h"
#include "game/play/Profile.h"
#include "game/rules/Quest.h"

#include <algorithm>

namespace Murkhollow
{
JournalTab_Quests* JournalTab_Quests::instance = nullptr;

namespace
{
const Orvane::Color LABEL_COLOUR(255, 255, 255, 255);
constexpr float VISIBLE_PART = 0.9f;
constexpr float ROW_WIDTH_PART = 0.93f;
constexpr float ROW_INDENT = 5.0f;
constexpr float LABEL_DROP = 80.0f;
constexpr float PART_IN_FRONT = 0.000001f;
constexpr float REWARD_IN_FRONT = 0.000002f;
bool is_japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}
} // namespace

JournalTab_Quests::JournalTab_Quests(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu)
    : JournalTab(tab_size, owner_menu)
{
    instance = this;
    sort_rows();
    visible_height = size.y * scale.y * VISIBLE_PART;
    no_quests_label = new Orvane::Font(ui_font_name(), ui_font_size());
    no_quests_label->color = LABEL_COLOUR;
    no_quests_label->set_alignment(Orvane::TextAlignment_Center);
    no_quests_label->set_scale(is_japanese() ? 1.0f : 2.0f);
    no_quests_label->set_text(translated("No Quests"));
    no_quests_label->position = position + Orvane::Vector2<float>(get_width() * 0.5f, LABEL_DROP);
    follow_owner_scroll_bar();
}

JournalTab_Quests::~JournalTab_Quests()
{
    // The quests are not owned and can outlive the tab. Each must forget it here, or a quest that
    // goes later would call unlink on a deleted object.
    for (GuiElement* row : rows)
    {
        auto* slot = static_cast<QuestSlot*>(row);
        if (slot->quest != nullptr)
            slot->quest->remove_listener(this);
    }
    delete no_quests_label;
    if (instance == this)
        instance = nullptr;
}

bool JournalTab_Quests::gamepad_mode()
{
    return Profile::instance != nullptr && Profile::instance->gamepad_mode;
}

bool JournalTab_Quests::question_open()
{
    return QuestSlot::asking != nullptr && GameDialogBox::instance != nullptr && GameDialogBox::instance->is_visible();
}

QuestSlot* JournalTab_Quests::row_at(int index) const
{
    // An index outside the rows gives null. selected_index can be such an index: select_next on an
    // empty list sets it to -1.
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    return static_cast<QuestSlot*>(rows[static_cast<size_t>(index)]);
}

std::vector<Quest*> JournalTab_Quests::listed_quests() const
{
    std::vector<Quest*> out;
    for (const GuiElement* row : rows)
        out.push_back(static_cast<const QuestSlot*>(row)->quest);
    return out;
}

void JournalTab_Quests::add_quest(Quest* quest)
{
    if (quest == nullptr)
        return;
    const std::vector<Quest*> listed = listed_quests();
    if (std::find(listed.begin(), listed.end(), quest) != listed.end())
        return;
    auto* slot = new QuestSlot(get_width() * ROW_WIDTH_PART, gamepad_mode());
    slot->depth = depth - ROW_IN_FRONT;
    slot->set_quest(quest);
    quest->add_listener(this);
    rows.insert(rows.begin(), slot);
    // The new row's title, button, background and other parts need depths of their own, so the
    // tab's unchanged depth is handed out again to the rows and their parts.
    set_depth(depth);
    lay_out_rows();
    refresh_compact_inventory(nullptr);
    select_row(0);
    follow_owner_scroll_bar();
}

void JournalTab_Quests::remove_quest(Quest* quest)
{
    // This comes before the search, so the compact list is refreshed even when the tab has no row
    // for the quest.
    refresh_compact_inventory(quest);
    for (auto it = rows.begin(); it != rows.end(); ++it)
    {
        auto* slot = static_cast<QuestSlot*>(*it);
        if (slot->quest != quest)
            continue;
        // The row leaves the vector before its slot is released, so the layout and selection below
        // do not walk over it. The erase also invalidates the iterator, which is why the loop ends
        // here.
        rows.erase(it);
        if (quest != nullptr)
            quest->remove_listener(this);
        slot->release();
        lay_out_rows();
        select_row(0);
        follow_owner_scroll_bar();
        return;
    }
}

void JournalTab_Quests::unlink(Orvane::Reference* other)
{
    for (auto it = rows.begin(); it != rows.end(); ++it)
    {
        auto* slot = static_cast<QuestSlot*>(*it);
        if (slot->quest != other)
            continue;
        // The quest is telling its listeners: it forgets this one itself.
        slot->quest = nullptr;
        rows.erase(it);
        slot->release();
        lay_out_rows();
        select_row(0);
        follow_owner_scroll_bar();
        break;
    }
    JournalTab::unlink(other);
}

void JournalTab_Quests::follow_owner_scroll_bar()
{
    // The journal's scroll sprites and its wheel and drag follow how tall the list has become.
    if (auto* journal = dynamic_cast<Menu_Journal*>(owner))
        journal->layout_scroll_bar();
}

void JournalTab_Quests::refresh_compact_inventory(const Quest* leaving)
{
    if (!ConfigManager::compact_interface())
        return;
    if (auto* compact = dynamic_cast<Menu_InventoryCompact*>(Menu_Inventory::instance))
        compact->refresh_quest_list(leaving);
}

// A row starts where the one above it ends, plus the gap. From a top of 200, with heights 90 and
// 120 and a gap of 10, three rows lie at 200, 300 and 430.
void JournalTab_Quests::lay_out_rows()
{
    const float x = position.x - ROW_INDENT;
    float y = position.y;
    for (GuiElement* row : rows)
    {
        row->position = Orvane::Vector2<float>(x, y);
        // The row's height comes from its layout, which the move would otherwise wait for until it is drawn.
        static_cast<QuestSlot*>(row)->layout();
        y += row->get_height() + row_gap;
    }
}

void JournalTab_Quests::select_row(int index)
{
    // In mouse mode nothing is touched, because the loop below would hide the abandon buttons of
    // the rows that are not chosen.
    if (!gamepad_mode())
        return;
    selected_index = index;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* slot = static_cast<QuestSlot*>(rows[i]);
        const bool chosen = static_cast<int>(i) == index;
        slot->selected = chosen;
        slot->abandon_button->set_visible(chosen);
        slot->abandon_button->set_highlighted(false);
    }
}

void JournalTab_Quests::select_previous()
{
    const int old = selected_index;
    if (old - 1 < 0)
    {
        selected_index = 0;
    }
    else
    {
        selected_index = old - 1;
        // The list scrolls by the height of the row being left plus the gap, positive here and
        // negative in select_next. The test keeps row_at from giving null when the old index lies
        // past the end.
        if (old < static_cast<int>(rows.size()))
            scroll_by(row_at(old)->get_height() + row_gap);
    }
    select_row(selected_index);
}

void JournalTab_Quests::select_next()
{
    const int old = selected_index;
    const int n = static_cast<int>(rows.size());
    // With three rows, 1 steps to 2 and 2 stays at 2 without scrolling. With no rows the index
    // becomes -1, and the old >= 0 test covers the step that leaves it again.
    if (old + 1 < n)
    {
        selected_index = old + 1;
        if (old >= 0)
            scroll_by(-(row_at(old)->get_height() + row_gap));
    }
    else
    {
        selected_index = n - 1;
    }
    select_row(selected_index);
}

void JournalTab_Quests::draw()
{
    if (!active)
        return;
    if (rows.empty())
    {
        no_quests_label->draw();
        return;
    }
    JournalTab::draw();
}

void JournalTab_Quests::set_depth(float value)
{
    depth = value;
    // Lower depth is in front. Within a row the selection lies just behind the background, the
    // title, description and button just before it, and the reward in front of them all.
    const float b = value - ROW_IN_FRONT;
    for (GuiElement* row : rows)
    {
        auto* slot = static_cast<QuestSlot*>(row);
        slot->depth = b;
        slot->selection->depth = b + PART_IN_FRONT;
        slot->title->depth = b - PART_IN_FRONT;
        slot->abandon_button->set_button_depth(b - PART_IN_FRONT);
        slot->background->depth = b;
        slot->reward->depth = b - REWARD_IN_FRONT;
        slot->description->depth = b - PART_IN_FRONT;
    }
    no_quests_label->depth = b;
}

void JournalTab_Quests::click_at(const Orvane::Vector2<float>& point)
{
    const Orvane::Vector2<float> relative(point.x, point.y - position.y);
    for (GuiElement* row : rows)
    {
        auto* slot = static_cast<QuestSlot*>(row);
        // A hidden button takes no click, so in game-pad mode a row that is not selected cannot be
        // abandoned with the pointer.
        if (!slot->abandon_button->is_visible() || !slot->abandon_button->contains(relative))
            continue;
        slot->confirm_abandon();
        lay_out_rows();
        return;
    }
}

bool JournalTab_Quests::on_pad_button_pressed(Orvane::GamePad* pad)
{
    // Any visible dialog box swallows the press, not just this tab's own question, and it does so
    // before the pad is looked at.
    if (GameDialogBox::instance != nullptr && GameDialogBox::instance->is_visible())
        return true;
    if (pad == nullptr)
        return false;
    if (pad->is_button_just_released(Orvane::PadButton_X))
    {
        QuestSlot* slot = row_at(selected_index);
        if (slot != nullptr)
            slot->confirm_abandon();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_DPadUp) || pad->is_left_stick_pushed(Orvane::StickDirection_Up))
    {
        select_previous();
        return true;
    }
    if (pad->is_button_just_released(Orvane::PadButton_DPadDown) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Down))
    {
        select_next();
        return true;
    }
    return false;
}

bool JournalTab_Quests::holds_pad_focus()
{
    return true;
}

void JournalTab_Quests::set_active(bool value)
{
    // This applies just when the tab turns from active to inactive. question_open has already
    // checked that the dialog box exists, and the asking slot is forgotten before the box closes,
    // so no question is pending by then.
    if (active && !value && question_open())
    {
        QuestSlot::asking = nullptr;
        GameDialogBox::instance->close();
    }
    active = value;
}

void JournalTab_Quests::move_to(const Orvane::Vector2<float>& at)
{
    JournalTab::move_to(at);
    // The label is not one of the rows, so it has to be placed again here, from the position the
    // tab has after the base class has moved it.
    no_quests_label->position = position + Orvane::Vector2<float>(get_width() * 0.5f, LABEL_DROP);
}
} // namespace Murkhollow
