#pragma once
#include "game/gui/GameDialogBox.h"
#include "game/screens/StatsTab.h"

#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
class ImageButton;
class StatsSlot;

// The statistics tab: one row per lifetime statistic of the statistics store (44 of the 55; the hidden ones are
// bookkeeping for achievements), in bytewise order of their names, and a button that asks before setting every
// statistic, the hidden ones too, to 0 and saving the store. While the question is open the tab's pad scrolling
// and its button do nothing; switching tabs, closing or leaving the window answers it No. A store that cannot answer leaves the tab showing "Loading" and the tab tries again,
// from scratch, at each update.
class StatsTab_GlobalStats : public StatsTab
{
public:
    StatsTab_GlobalStats(const Orvane::Vector2<float>& tab_size, StatsTable* owner_table);
    ~StatsTab_GlobalStats() override;

    // Builds the rows while the store has not answered yet.
    void update(float elapsed_ms) override;
    void set_depth(float value) override;
    void click_at(const Orvane::Vector2<float>& point) override;
    void hover_at(const Orvane::Vector2<float>& point) override;
    bool on_pad_button(Orvane::GamePad* pad) override;
    void set_active(bool value) override;
    void move_to(const Orvane::Vector2<float>& at) override;
    void draw() override;

    // Whether the tab lists a statistic; false for the eleven kept for achievements.
    static bool is_shown(int id);
    // Bytewise, a prefix first.
    static bool name_before(const GuiElement* a, const GuiElement* b);

    // Empties the rows, then asks the store for every shown statistic; stops, still loading, when it cannot answer.
    void build_rows();
    void add_row(const std::string& name_text, const std::string& value_text);
    void ask_reset();
    void on_reset_answer(DialogBoxButton answer);
    // Answers an open question No and lets the box go; every way out of the tab but an answer comes here.
    void dismiss_question();

    bool loading = true;
    Orvane::Font* loading_label = nullptr;
    ImageButton* reset_button = nullptr; // an ImageButtonGamePadButton in game-pad mode
    bool asking_reset = false;
    // Set by the answer and cleared by the next update: the key or button that answered the question must not
    // also close the window in the same frame.
    bool answered_this_frame = false;

private:
    void release_rows();
    void place_loading_label();
};
} // namespace Murkhollow
