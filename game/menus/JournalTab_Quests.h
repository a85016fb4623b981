#pragma once
#include "game/menus/JournalTab.h"

#include <vector>

namespace Orvane
{
class Font;
class GamePad;
} // namespace Orvane

namespace Murkhollow
{
class Quest;
class QuestSlot;

// The list of the hero's open quests, newest first, one QuestSlot row each: in the journal window and in the
// game-pad menu's quests tab. The QuestManager keeps it in step through add_quest and remove_quest; a loaded game
// lists its quests through add_quest too. One exists at a time, reached through JournalTab_Quests::instance; the
// window that holds it owns it.
//
// In game-pad mode one row is selected and only it shows the X glyph that abandons its quest; in mouse mode every
// row shows its abandon button and nothing is selected. With no quests the list shows "No Quests" instead.
class JournalTab_Quests : public JournalTab
{
public:
    static JournalTab_Quests* instance;
    static constexpr float ROW_GAP = 10.0f;

    JournalTab_Quests(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu);
    ~JournalTab_Quests() override;
    JournalTab_Quests(const JournalTab_Quests&) = delete;
    JournalTab_Quests& operator=(const JournalTab_Quests&) = delete;

    // The quest's row goes on top; a quest already listed is not listed twice. The quest is not owned.
    void add_quest(Quest* quest);
    // Releases the quest's row; a quest without one changes nothing.
    void remove_quest(Quest* quest);
    // A listed quest going away takes its row with it.
    void unlink(Orvane::Reference* other) override;

    // The rows in vector order, from the top, row_gap apart.
    void lay_out_rows();
    // Game-pad mode only: the row at index is the selected one and the only one that shows its glyph.
    void select_row(int index);
    void select_previous();
    void select_next();
    // The quests listed, from the top.
    std::vector<Quest*> listed_quests() const;
    QuestSlot* row_at(int index) const;

    void draw() override;
    void set_depth(float value) override;
    // The point is moved up by the window's margin already; it is made tab-relative here. The first row whose
    // abandon button holds it asks whether to abandon its quest.
    void click_at(const Orvane::Vector2<float>& point) override;
    // While the question is open every press is swallowed.
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool holds_pad_focus() override;
    // Leaving the tab while its question is open closes the question without an answer.
    void set_active(bool value) override;
    void move_to(const Orvane::Vector2<float>& at) override;

    Orvane::Font* no_quests_label = nullptr; // owned
    int selected_index = 0;
    float row_gap = ROW_GAP;

private:
    // The owning journal lays its scroll sprites out again (nothing when the owner is no journal).
    void follow_owner_scroll_bar();
    // With the compact interface the compact inventory's quest page follows the list; `leaving` is a quest on its
    // way out, still in the quest journal, and is left out.
    static void refresh_compact_inventory(const Quest* leaving);
    static bool gamepad_mode();
    static bool question_open();
};
} // namespace Murkhollow
