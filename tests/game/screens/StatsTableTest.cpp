/*
 * Exercises the statistics window without drawing it: the contents and order of its two tabs, the
 * reset question, scrolling, pad control and its size. The fixture fills a file store with known
 * values and publishes it through LeaderboardsAPI::instance, which the tables built by make_table
 * read; tests with a store of their own swap that pointer and put it back. The reset question
 * lives in the shared GameDialogBox::instance, while the tab's asking_reset flag records that it
 * is waiting for an answer. As in the game, input is pumped through frames before a handler of the
 * table is called.
 */
#include "game/screens/StatsTable.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/PresentationParameters.h"
#include "engine/input/PadButton.h"
#include "game/data/GameStatistics.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/GenericProgress_Bar.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/screens/AchievementStatSlot.h"
#include "game/screens/StatsSlot.h"
#include "game/screens/StatsTab.h"
#include "game/screens/StatsTab_Achievements.h"
#include "game/screens/StatsTab_GlobalStats.h"
#include "tests/game/gui/GuiInputFixture.h"
#include "support/GuiTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stats_table_test
{
using Murkhollow::AchievementStatSlot;
using Murkhollow::GuiElement;
using Murkhollow::StatsSlot;
using Murkhollow::StatsTab;
using Murkhollow::StatsTab_Achievements;
using Murkhollow::StatsTab_GlobalStats;
using Murkhollow::StatsTable;
using Orvane::Vector2;

// A store that cannot answer the first `failures` questions, then answers from its values.
class FlakyStore : public Murkhollow::LeaderboardsAPI
{
public:
    // A failed question is counted as well, and *out is left untouched, so a caller must not use
    // the value after false.
    bool get_stat_int(const std::string& key, int32_t* out) override
    {
        ++questions;
        if (failures > 0)
        {
            --failures;
            return false;
        }
        *out = Murkhollow::GameStatistics::id_of_key(key) + 100;
        return true;
    }
    int failures = 0;
    int questions = 0;
};

// The window at the scene origin over a 640 x 480 back buffer, its art as stand-ins (frame 440 x 320, stretched
// to 620 x 500; tabs 120 x 32; scroll arrows 20 x 20, thumb 20 x 30), a file store of statistics and the shipped
// achievements in the temporary folder.
class StatsTableTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        GuiTestResources::add_sheet(resources, "main_menu",
                                    {{"sub_menu", 0, 440, 320}, {"btn_tab", 1, 120, 32}, {"btn_tab_hover", 2, 120, 32}});
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"close_btn", 7, 20, 20},
                                     {"close_btn_over", 8, 20, 20},
                                     {"arrow_up_scroll", 3, 20, 20},
                                     {"arrow_down_scroll", 3, 20, 20},
                                     {"scroll", 4, 20, 30},
                                     {"scroll_bar", 5, 10, 10},
                                     {"enemy_behind_bar", 5, 128, 11},
                                     {"enemy_life_bar", 6, 128, 11}});
        GuiTestResources::add_sheet(resources, "achievements", {{"achiev_12_on", 1, 64, 64}, {"achiev_12_off", 2, 64, 64}});
        store = std::make_unique<Murkhollow::LeaderboardsAPI_File>(temp.path() + "/statistics.sav");
        Murkhollow::LeaderboardsAPI::instance = store.get();
        for (int id = 0; id < Murkhollow::STATISTIC_COUNT; ++id)
        {
            // Using id + 1 gives each statistic its own value and none of them zero, so both a
            // mixed-up row and a reset show.
            const int32_t value = id + 1;
            store->set_stat_int(Murkhollow::GameStatistics::key_of(id), &value);
        }
        achievements = std::make_unique<Murkhollow::Achievements>(temp.path() + "/stats.sav");
    }
    void TearDown() override
    {
        // The instance pointer is cleared before the store it points to is destroyed.
        achievements.reset();
        Murkhollow::LeaderboardsAPI::instance = nullptr;
        store.reset();
        GuiInputFixture::TearDown();
    }

    std::unique_ptr<StatsTable> make_table()
    {
        auto table = std::make_unique<StatsTable>(Vector2<float>(0.0f, 0.0f));
        table->show(true, false);
        return table;
    }
    static StatsTab_GlobalStats* stats_tab(StatsTable& table)
    {
        return static_cast<StatsTab_GlobalStats*>(table.tabs[0]);
    }
    // Sorts a copy by height on the screen, since the order of tab.rows need not be the order
    // shown. The tab's own list stays as it is, and rows at equal heights keep their order.
    static std::vector<GuiElement*> rows_by_y(const StatsTab& tab)
    {
        std::vector<GuiElement*> rows = tab.rows;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const GuiElement* a, const GuiElement* b) { return a->position.y < b->position.y; });
        return rows;
    }
    // For the statistics tab only: the cast is unchecked, and the rows of the feats tab are of
    // another type.
    static std::vector<std::string> names_top_down(const StatsTab& tab)
    {
        std::vector<std::string> names;
        for (const GuiElement* row : rows_by_y(tab))
            names.push_back(static_cast<const StatsSlot*>(row)->get_name());
        return names;
    }
    static std::vector<std::string> values_top_down(const StatsTab& tab)
    {
        std::vector<std::string> values;
        for (const GuiElement* row : rows_by_y(tab))
            values.push_back(static_cast<const StatsSlot*>(row)->value->get_text());
        return values;
    }
    // Reads the file through a second store, so that only values really saved count, not those the
    // fixture's store merely holds in memory. A value that is not delivered stays -1, which no
    // test writes.
    std::vector<int32_t> stored_values() const
    {
        Murkhollow::LeaderboardsAPI_File reread(temp.path() + "/statistics.sav");
        std::vector<int32_t> values;
        for (int id = 0; id < Murkhollow::STATISTIC_COUNT; ++id)
        {
            int32_t value = -1;
            reread.get_stat_int(Murkhollow::GameStatistics::key_of(id), &value);
            values.push_back(value);
        }
        return values;
    }
    // The pad's button goes down and up; the handler runs in the frame of the release, as the menus get it.
    template <typename Handler> void release_pad_button(VirtualPad& pad, SDL_GameControllerButton button, Handler handler)
    {
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
        handler(pad.pad());
    }

    std::unique_ptr<Murkhollow::LeaderboardsAPI_File> store;
    std::unique_ptr<Murkhollow::Achievements> achievements;
};

TEST_F(StatsTableTest, TheStatisticsTabListsFortyFourStatisticsInBytewiseNameOrderWithDotLeaders)
{
    auto table = make_table();
    const StatsTab_GlobalStats* tab = stats_tab(*table);
    ASSERT_EQ(tab->rows.size(), 44u);
    EXPECT_FALSE(tab->loading);
    const std::vector<std::string> names = names_top_down(*tab);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "std::string compares bytewise";
    // Of the 55 statistics 11 are not listed; these five are samples of them.
    for (const char* hidden : {"Played Time", "Pressed Death Sign", "Watched Full Ending", "Found Secret Loot",
                               "Beat Game Under 30 minutes"})
        EXPECT_EQ(std::count(names.begin(), names.end(), hidden), 0) << hidden;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Games Started"), 1);

    for (const GuiElement* row : tab->rows)
    {
        const auto* slot = static_cast<const StatsSlot*>(row);
        SCOPED_TRACE(slot->get_name());
        const std::string shown = slot->name->get_text();
        ASSERT_EQ(shown.compare(0, slot->get_name().size(), slot->get_name()), 0);
        // What follows the name in the label must be dots and nothing else.
        const std::string dots = shown.substr(slot->get_name().size());
        EXPECT_FALSE(dots.empty());
        EXPECT_EQ(dots.find_first_not_of('.'), std::string::npos);
        // The dots fill the row up to the value, which ends at the row's right edge.
        EXPECT_LE(slot->name->get_width() + slot->value->get_width(), slot->get_width());
        // Less than one more dot of 10 pixels would have fitted, so the leader is as long as it
        // can be.
        EXPECT_GT(slot->name->get_width() + slot->value->get_width() + 10.0f, slot->get_width());
        EXPECT_EQ(slot->value->get_alignment(), Orvane::TextAlignment_Right);
    }
    // Checks that names and values belong together: the fixture stored id + 1, so the first row
    // must show its own statistic's id plus one.
    const auto* first = static_cast<const StatsSlot*>(rows_by_y(*tab).front());
    EXPECT_EQ(first->value->get_text(),
              std::to_string(Murkhollow::GameStatistics::id_of_key("BossKills") + 1)); // "Boss Kills" sorts first
}

TEST_F(StatsTableTest, ANameAsWideAsTheRowGetsNoDots)
{
    StatsSlot slot;
    slot.set_width(100.0f); // ten glyphs
    // The name takes all 100 pixels and the value 10 more, which leaves -10 for dots. That must
    // give none, not a negative count.
    slot.set_text("ABCDEFGHIJ", "7");
    EXPECT_EQ(slot.name->get_text(), "ABCDEFGHIJ");
    slot.set_text("ABCDEFG", "7");
    EXPECT_EQ(slot.name->get_text(), "ABCDEFG..") << "(100 - 70 - 10) / 10 dots";
}

TEST_F(StatsTableTest, AStoreThatFailsOnceAndThenAnswersGivesFortyFourRowsNotMore)
{
    FlakyStore flaky;
    flaky.failures = 1;
    // The store lives on the stack, so the table sits in an inner block and is destroyed before
    // the pointer goes back to the fixture's store.
    Murkhollow::LeaderboardsAPI::instance = &flaky;
    {
        auto table = make_table();
        StatsTab_GlobalStats* tab = stats_tab(*table);
        EXPECT_TRUE(tab->loading);
        EXPECT_TRUE(tab->rows.empty());
        float elapsed = 16.0f;
        // The first attempt failed while the table was being opened; the update is what asks
        // again, and it finishes in one go.
        table->update(elapsed);
        EXPECT_FALSE(tab->loading);
        EXPECT_EQ(tab->rows.size(), 44u);
        table->update(elapsed);
        EXPECT_EQ(tab->rows.size(), 44u);
        // One failed question and then one for each of the 44 rows. The second update adds
        // nothing, since a tab that is built no longer asks.
        EXPECT_EQ(flaky.questions, 1 + 44) << "asked no more once built";
    }
    Murkhollow::LeaderboardsAPI::instance = store.get();
}

TEST_F(StatsTableTest, AStoreThatBreaksOffPartWayIsAskedAgainFromScratch)
{
    // Answers the first ten questions, then fails once.
    class BreakingStore : public FlakyStore
    {
    public:
        bool get_stat_int(const std::string& key, int32_t* out) override
        {
            // Only the eleventh question fails. By then ten statistics have been answered, and
            // keeping them while starting over would list them twice.
            if (++asked == 11)
                return false;
            *out = 1;
            (void)key;
            return true;
        }
        int asked = 0;
    };
    BreakingStore breaking;
    Murkhollow::LeaderboardsAPI::instance = &breaking;
    {
        auto table = make_table();
        StatsTab_GlobalStats* tab = stats_tab(*table);
        EXPECT_TRUE(tab->loading);
        float elapsed = 16.0f;
        table->update(elapsed);
        EXPECT_FALSE(tab->loading);
        EXPECT_EQ(tab->rows.size(), 44u);
        const std::vector<std::string> names = names_top_down(*tab);
        // The rows come in name order, so equal names would be neighbours and comparing adjacent
        // ones is enough.
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "no statistic twice";
    }
    Murkhollow::LeaderboardsAPI::instance = store.get();
}

TEST_F(StatsTableTest, YesToTheResetZeroesAllFiftyFiveStatisticsSavesThemAndShowsZeroesInNameOrder)
{
    auto table = make_table();
    StatsTab_GlobalStats* tab = stats_tab(*table);
    const std::vector<std::string> names = names_top_down(*tab);
    tab->ask_reset();
    ASSERT_TRUE(tab->asking_reset);
    Murkhollow::GameDialogBox::instance->answer(Murkhollow::DialogBox_Yes);
    EXPECT_FALSE(tab->asking_reset);
    // All 55 are compared, read back from the file, so a reset that covered only the 44 rows on
    // display would fail here.
    EXPECT_EQ(stored_values(), std::vector<int32_t>(Murkhollow::STATISTIC_COUNT, 0)) << "the hidden ones too, saved";
    EXPECT_EQ(names_top_down(*tab), names);
    EXPECT_EQ(values_top_down(*tab), std::vector<std::string>(44, "0"));
    const std::vector<GuiElement*> rows = rows_by_y(*tab);
    // The rebuilt list has to start at the tab's top again.
    EXPECT_EQ(rows.front()->position.y, tab->position.y);
}

TEST_F(StatsTableTest, NoOrEscapeChangeNothing)
{
    for (const bool escape : {false, true})
    {
        SCOPED_TRACE(escape ? "Escape" : "No");
        auto table = make_table();
        StatsTab_GlobalStats* tab = stats_tab(*table);
        const std::vector<std::string> values = values_top_down(*tab);
        const std::vector<int32_t> stored = stored_values();
        tab->ask_reset();
        // Escape goes through the event queue and so tests the box's own key handling, whereas No
        // is given to the box directly.
        if (escape)
            tap_key(SDLK_ESCAPE);
        else
            Murkhollow::GameDialogBox::instance->answer(Murkhollow::DialogBox_No);
        EXPECT_FALSE(tab->asking_reset);
        EXPECT_EQ(values_top_down(*tab), values);
        EXPECT_EQ(stored_values(), stored);
    }
}

// Every way out of the question but an answer: the box goes and stops listening, so neither the Enter that would
// have said Yes (selected before leaving) nor anything later resets the statistics.
TEST_F(StatsTableTest, LeavingTheResetQuestionAnswersNoAndTheBoxHearsNothingMore)
{
    // What the main menu does when a window closes itself.
    struct Closer
    {
        // Hiding the table is left to the listener, so without one the ways that close the window
        // would not make it disappear.
        static void hide(Orvane::Object2d* menu) { menu->set_visible(false); }
    };
    // The release of the left button over a point of the table, forwarded as the main menu forwards it.
    const auto release_over = [this](StatsTable& table, const Vector2<float>& at) {
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
        // The table gets the release by a direct call, after the frame in which the button went
        // up. As the table stands at the scene origin, positions of its parts can be passed on as
        // they are.
        table.on_mouse_up(at);
    };
    struct Way
    {
        const char* name;
        std::function<void(StatsTable&)> leave;
    };
    const Way ways[] = {
        {"a click on the feats tab", [&](StatsTable& table) { release_over(table, table.tab_buttons[1]->position); }},
        {"the close button", [&](StatsTable& table) { release_over(table, table.close_button->position); }},
        {"Escape", [&](StatsTable&) { tap_key(SDLK_ESCAPE); }},
        {"leaving the page", [](StatsTable& table) { table.set_visible(false); }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.name);
        auto table = make_table();
        // The listener has to be in place before the table is left, or nobody would hide it.
        table->add_close_listener(Murkhollow::BaseMenu::CloseCallback(&Closer::hide));
        StatsTab_GlobalStats* tab = stats_tab(*table);
        const std::vector<std::string> values = values_top_down(*tab);
        const std::vector<int32_t> stored = stored_values();
        tab->ask_reset();
        // Moves the selection to Yes, which makes the Enter below dangerous: if the box were still
        // listening, it would reset everything.
        tap_key(SDLK_LEFT);
        ASSERT_EQ(Murkhollow::GameDialogBox::instance->get_selected(), Murkhollow::DialogBox_Yes);

        way.leave(*table);
        EXPECT_FALSE(tab->asking_reset);
        EXPECT_FALSE(Murkhollow::GameDialogBox::instance->is_visible());
        // Sent after leaving; the unchanged values below prove that it reached no question.
        tap_key(SDLK_RETURN);
        EXPECT_EQ(values_top_down(*tab), values);
        EXPECT_EQ(stored_values(), stored);

        // The button asks again, and the new question answers as usual.
        tab->set_active(true);
        tab->ask_reset();
        EXPECT_TRUE(Murkhollow::GameDialogBox::instance->is_visible());
        Murkhollow::GameDialogBox::instance->answer(Murkhollow::DialogBox_No);
        EXPECT_FALSE(tab->asking_reset);
    }
}

// A display change closes every question box without an answer; the tab then listens to its button again.
TEST_F(StatsTableTest, AQuestionClosedUnansweredFreesTheResetButtonAtTheNextUpdate)
{
    auto table = make_table();
    StatsTab_GlobalStats* tab = stats_tab(*table);
    const std::vector<int32_t> stored = stored_values();
    tab->ask_reset();
    // close() passes no answer to the tab, so asking_reset would stay set if the next update did
    // not notice that the box has gone.
    Murkhollow::GameDialogBox::instance->close();
    float elapsed = 16.0f;
    table->update(elapsed);
    EXPECT_FALSE(tab->asking_reset);
    EXPECT_EQ(stored_values(), stored);
    // Hovering lights the button only when no question is pending, so the highlight shows that the
    // tab reacts to it again.
    tab->hover_at(tab->reset_button->position);
    EXPECT_TRUE(tab->reset_button->is_highlighted());
}

TEST_F(StatsTableTest, WhileTheQuestionIsOpenPadScrollingAndTheResetButtonDoNothing)
{
    const int id = plug_in_pad();
    // The table listens only to the pad whose id the profile holds.
    profile->gamepad_id = id;
    auto table = make_table();
    StatsTab_GlobalStats* tab = stats_tab(*table);
    tab->ask_reset();
    const float first_y = rows_by_y(*tab).front()->position.y;
    // The press is reported as handled although nothing moves, so it is not passed on to anything
    // else.
    release_pad_button(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                       [&](Orvane::GamePad* pad) { EXPECT_TRUE(table->on_pad_button(pad)); });
    EXPECT_EQ(rows_by_y(*tab).front()->position.y, first_y);
    EXPECT_TRUE(tab->asking_reset);
    EXPECT_TRUE(table->is_visible()) << "B belongs to the question";

    // The button under the pointer is neither lit nor pressed.
    const Vector2<float> button_at = tab->reset_button->position;
    // The pointer has to be reported again after the answer, since the highlight is set by
    // hovering and not by the question's end.
    tab->hover_at(button_at);
    EXPECT_FALSE(tab->reset_button->is_highlighted());
    Murkhollow::GameDialogBox::instance->answer(Murkhollow::DialogBox_No);
    tab->hover_at(button_at);
    EXPECT_TRUE(tab->reset_button->is_highlighted());

    // Without the question the pad scrolls by one row and its gap.
    release_pad_button(*pads.back(), SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                       [&](Orvane::GamePad* pad) { EXPECT_TRUE(table->on_pad_button(pad)); });
    const GuiElement* first = rows_by_y(*tab).front();
    // Scrolling down moves the rows up, so y gets smaller by the row's height plus row_gap.
    EXPECT_FLOAT_EQ(first->position.y, first_y - (first->get_height() + tab->row_gap));
}

TEST_F(StatsTableTest, TheFeatsTabListsAchievementsZeroToTwentyFiveFromTheTop)
{
    auto table = make_table();
    const StatsTab* feats = table->tabs[1];
    ASSERT_EQ(feats->rows.size(), 26u);
    const std::vector<GuiElement*> rows = rows_by_y(*feats);
    // Achievement ids and positions match: the row at index id, counted from the top, must carry
    // the name of that id.
    for (int id = 0; id < Murkhollow::ACHIEVEMENT_COUNT; ++id)
        EXPECT_EQ(static_cast<const AchievementStatSlot*>(rows[static_cast<size_t>(id)])->name->get_text(),
                  Murkhollow::achievement_name(id));
}

TEST_F(StatsTableTest, AnAchievementShowsItsProgressOnlyWhileLockedAndCountingPastOne)
{
    struct Case
    {
        const char* what;
        Murkhollow::Achievements::Counter counter;
        const char* icon;
        bool grey;
        bool bar;
        const char* counts;
    };
    // The bar needs both a locked achievement and a target above 1: 12 of 50 has it, 0 of 1 does
    // not. A target of 0 counts as locked although 0 has arithmetically reached it. Passing the
    // target, 60 of 50, is the same as reaching it.
    const Case cases[] = {
        {"12 of 50", {12, 50}, "achiev_12_off", true, true, "(12/50)"},
        {"target 1", {0, 1}, "achiev_12_off", true, false, ""},
        {"target 0 is locked", {0, 0}, "achiev_12_off", true, false, ""},
        {"reached", {50, 50}, "achiev_12_on", false, false, ""},
        {"past the target", {60, 50}, "achiev_12_on", false, false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AchievementStatSlot slot;
        slot.set_width(500.0f);
        slot.set_height(64.0f);
        slot.set_achievement(12, "Complete 50 quests", c.counter);
        EXPECT_EQ(slot.icon->get_area_name(), c.icon);
        EXPECT_EQ(slot.name->color == AchievementStatSlot::LOCKED_NAME_COLOUR, c.grey);
        EXPECT_EQ(slot.progress_bar->is_visible(), c.bar);
        EXPECT_EQ(slot.progress_text->is_visible(), c.bar);
        if (c.bar)
        {
            EXPECT_EQ(slot.progress_text->get_text(), c.counts);
            // The bar works on the raw counts, 12 of 50, not on a fraction.
            EXPECT_FLOAT_EQ(slot.progress_bar->value, 12.0f);
            EXPECT_FLOAT_EQ(slot.progress_bar->max, 50.0f);
        }
    }
}

TEST_F(StatsTableTest, AListShorterThanItsClipWindowDoesNotScroll)
{
    auto table = make_table();
    StatsTab* tab = table->current_tab;
    // Two rows left.
    while (tab->rows.size() > 2)
    {
        // The list holds plain pointers, so each row's reference is given up before its entry is
        // removed.
        tab->rows.back()->release();
        tab->rows.pop_back();
    }
    // The remaining rows are laid out before the scroll bar is updated, because whether the list
    // can scroll depends on how far they reach.
    tab->sort_rows();
    table->update_scroll_bar();
    EXPECT_FALSE(table->scrollable);
    const Vector2<float> thumb_at = table->thumb->position;
    const float first_y = rows_by_y(*tab).front()->position.y;

    // Window pixel (320, 240) is the centre of the back buffer and so the scene origin, where the
    // table stands.
    push_motion(320, 240);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    table->on_mouse_down(Vector2<float>(0.0f, 0.0f));
    EXPECT_FALSE(table->dragging_rows);
    push_motion(320, 140);
    // The wheel step and the motion share a frame, so the one on_mouse_move below tries both ways
    // of scrolling at once.
    push_wheel(-1);
    pump_and_frame();
    table->on_mouse_move(Vector2<float>(0.0f, -100.0f), Vector2<float>(0.0f, -100.0f));
    EXPECT_EQ(rows_by_y(*tab).front()->position.y, first_y);
    EXPECT_EQ(table->thumb->position, thumb_at);
}

TEST_F(StatsTableTest, ADragScrollsByThePointersMovementWithinTheEndsAndLeavesTheThumb)
{
    auto table = make_table();
    StatsTab* tab = table->current_tab;
    ASSERT_TRUE(table->scrollable);
    const float top = tab->position.y;
    const Vector2<float> thumb_at = table->thumb->position;

    push_motion(320, 240);
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    table->on_mouse_down(Vector2<float>(0.0f, 0.0f));
    ASSERT_TRUE(table->dragging_rows);
    // The first argument is the movement since the last call, the second the new position. The
    // rows follow the movement.
    table->on_mouse_move(Vector2<float>(0.0f, -37.0f), Vector2<float>(0.0f, -37.0f));
    EXPECT_FLOAT_EQ(rows_by_y(*tab).front()->position.y, top - 37.0f);
    EXPECT_EQ(table->thumb->position, thumb_at) << "the thumb waits for the next wheel step";
    // Down past the top: held at the top.
    table->on_mouse_move(Vector2<float>(0.0f, 100.0f), Vector2<float>(0.0f, 63.0f));
    EXPECT_FLOAT_EQ(rows_by_y(*tab).front()->position.y, top);
    // Far up: held where the last row's bottom meets the clip window's bottom.
    table->on_mouse_move(Vector2<float>(0.0f, -5000.0f), Vector2<float>(0.0f, -4937.0f));
    const GuiElement* last = rows_by_y(*tab).back();
    // The last row's bottom on the window's bottom is the far end, so the list never shows empty
    // space below it.
    EXPECT_FLOAT_EQ(last->position.y + last->get_height(), top + tab->visible_height);

    // A wheel step places the thumb again, at the bottom now.
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    table->on_mouse_up(Vector2<float>(0.0f, -4937.0f));
    EXPECT_FALSE(table->dragging_rows);
    // The wheel is read inside on_mouse_move, which is why that is called with no movement at all.
    // The rows are already at their end, so only the thumb changes place.
    push_wheel(-1);
    pump_and_frame();
    table->on_mouse_move(Vector2<float>(0.0f, 0.0f), Vector2<float>(0.0f, 0.0f));
    EXPECT_GT(table->thumb->position.y, thumb_at.y);
}

TEST_F(StatsTableTest, ShouldersWrapBetweenTheTabsAndASecondPadIsIgnored)
{
    const int bound = plug_in_pad();
    profile->gamepad_id = bound;
    // This pad is connected but not the profile's, so its buttons must have no effect.
    plug_in_pad();
    auto table = make_table();
    VirtualPad& first = *pads[0];
    VirtualPad& second = *pads[1];
    // Builds a handler bound to the given table by reference, so it must not outlive it. It drops
    // the result of on_pad_button, as only the effect matters here.
    auto press = [&](StatsTable& t) { return [&t](Orvane::GamePad* pad) { t.on_pad_button(pad); }; };

    // With two tabs, going left from index 0 wraps to 1, and going right from 1 wraps to 0.
    release_pad_button(first, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, press(*table));
    EXPECT_EQ(table->current_tab_index(), 1) << "LB on the statistics goes to the feats";
    release_pad_button(first, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, press(*table));
    EXPECT_EQ(table->current_tab_index(), 0) << "RB on the feats wraps to the statistics";
    release_pad_button(second, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, press(*table));
    EXPECT_EQ(table->current_tab_index(), 0);
    // B from the second pad is tried before B from the first; the other way round the table would
    // already be hidden.
    release_pad_button(second, SDL_CONTROLLER_BUTTON_B, press(*table));
    EXPECT_TRUE(table->is_visible());
    release_pad_button(first, SDL_CONTROLLER_BUTTON_B, press(*table));
    EXPECT_FALSE(table->is_visible());
}

TEST_F(StatsTableTest, EachShoulderGlyphShowsItselfPressedWhileItsTriggerIsHeld)
{
    profile->gamepad_id = plug_in_pad();
    auto table = make_table();
    VirtualPad& pad = *pads[0];
    struct Case
    {
        SDL_GameControllerAxis trigger;
        size_t glyph;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0}, Case{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1}})
    {
        SCOPED_TRACE(c.glyph);
        // A fully held trigger is the highest axis value, and the released one further down is the
        // lowest, -32768, not 0.
        pad.set_axis(c.trigger, 32767);
        pump_and_frame();
        EXPECT_TRUE(table->pad_glyphs[c.glyph]->is_highlighted());
        // With two glyphs, 1 - glyph is the index of the other one.
        EXPECT_FALSE(table->pad_glyphs[1 - c.glyph]->is_highlighted());
        pad.set_axis(c.trigger, -32768);
        pump_and_frame();
        EXPECT_FALSE(table->pad_glyphs[c.glyph]->is_highlighted());
    }
}

TEST_F(StatsTableTest, EveryShowingStartsOnTheStatisticsTab)
{
    auto table = make_table();
    table->select_tab(1);
    ASSERT_EQ(table->current_tab_index(), 1);
    // Hiding and showing again must forget the tab chosen before.
    table->show(false, false);
    table->show(true, false);
    EXPECT_EQ(table->current_tab_index(), 0);
    EXPECT_TRUE(table->tabs[0]->active);
    EXPECT_FALSE(table->tabs[1]->active);
    table->select_tab(1);
    table->set_visible(false);
    // Here the table is only hidden, not shown again: the return to the first tab already happens
    // on hiding.
    EXPECT_EQ(table->current_tab_index(), 0);
}

TEST_F(StatsTableTest, AFrameLargerThanTheBackBufferIsCutToIt)
{
    // The size is changed before the table is built, because the frame is fitted to the back
    // buffer at that point.
    gfx.get_presentation()->back_buffer_width = 500;
    gfx.get_presentation()->back_buffer_height = 300;
    auto table = make_table();
    // Both sides are cut on their own, 620 to 500 and 500 to 300, so the frame does not keep its
    // proportions.
    EXPECT_EQ(table->frame->get_scaled_size(), Vector2<float>(500.0f, 300.0f));
    // The tab takes the cut width, but its height of 320 is more than the back buffer's 300. Its
    // clip window is 0.9 of that height, 288.
    EXPECT_EQ(table->tabs[0]->get_scaled_size(), Vector2<float>(500.0f, 320.0f));
    EXPECT_FLOAT_EQ(table->tabs[0]->visible_height, 320.0f * 0.9f);
}
} // namespace stats_table_test
