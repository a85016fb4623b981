/*
 * Checks the unlocking rule and the look of a single card without building the whole screen. The
 * rule is a static function that gets only a dungeon id and reads the stores anew at each call, so
 * a test changes a statistic or an achievement and asks again. The card is built directly,
 * switched between locked and open, then drawn once to have its caption and frame placed.
 */
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "game/screens/DungeonSelectScreen.h"
#include "engine/graphics/Font.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Murkhollow;

namespace
{
// The statistics and achievements stores in the fixture's save folder, both empty: a fresh profile.
class DungeonSelectionCardTest : public GuiInputFixture
{
protected:
    std::vector<bool> dungeon_cards_open() const
    {
        std::vector<bool> open;
        // The last id, "arena", stays locked in every step of the test below.
        for (const char* id : {"mansion", "rackan", "rothar", "custom_game", "arena"})
            open.push_back(DungeonSelectScreen::is_card_unlocked(id));
        return open;
    }

    LeaderboardsAPI_File statistics{temp.path() + "/statistics.sav"};
    Achievements achievements{temp.path() + "/stats.sav"};
};

TEST_F(DungeonSelectionCardTest, CardsOpenWithTheGameBeatenAndTheRackanRunFinished)
{
    EXPECT_EQ(dungeon_cards_open(), (std::vector<bool>{true, false, false, false, false}));

    const int32_t one = 1;
    statistics.set_stat_int("FinishNormal", &one);
    EXPECT_EQ(dungeon_cards_open(), (std::vector<bool>{true, true, false, false, false}));

    statistics.set_stat_int("FinishInRackan", &one);
    EXPECT_EQ(dungeon_cards_open(), (std::vector<bool>{true, true, true, true, false}));

    // The achievement alone opens the last two as well.
    const int32_t zero = 0;
    // Both statistics go back to 0, which locks the cards again and leaves the achievement as the
    // only thing that can open them.
    statistics.set_stat_int("FinishNormal", &zero);
    statistics.set_stat_int("FinishInRackan", &zero);
    ASSERT_GT(achievements.get_counter(19).target, 0);
    // Stops one short of the target, so that the single increment below completes it; partial
    // progress must open nothing.
    achievements.add_progress(19, achievements.get_counter(19).target - 1);
    EXPECT_FALSE(DungeonSelectScreen::is_card_unlocked("rothar"));
    achievements.increment(19);
    // The second card stays locked: the achievement stands in for the Rackan run, not for beating
    // the game.
    EXPECT_EQ(dungeon_cards_open(), (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(DungeonSelectionCardTest, ALockedCardAndItsCaptionAreDrawnDark)
{
    GuiTestResources::add_sheet(resources, "cards", {{"card", 0, 40, 30}});
    DungeonSelectScreen::DungeonSelection card("Omphar Mansion", "intro", "mansion");
    EXPECT_TRUE(card.enabled);
    EXPECT_FALSE(card.highlighted);
    EXPECT_FALSE(card.card_frame->visible);
    EXPECT_EQ(card.label->get_text(), "Omphar Mansion");
    card.set_enabled(false);
    EXPECT_EQ(card.color, Orvane::Color(40, 40, 40, 100));
    EXPECT_EQ(card.label->color, Orvane::Color(40, 40, 40, 100));
    card.set_enabled(true);
    EXPECT_EQ(card.color, Orvane::Color(255, 255, 255, 255));
    EXPECT_EQ(card.label->color, Orvane::Color(255, 255, 255, 255));

    card.set_sprite("cards", "card");
    // Fractional on purpose, to show that the caption is moved to whole pixels.
    card.position = Orvane::Vector2<float>(100.2f, 50.5f);
    card.draw();
    // A text stands on its y: the caption's line starts 10 px below the card, and it is no wider than the card.
    const float line = card.label->get_line_height() * card.label->get_scale().y;
    // Both coordinates are rounded up: 100.2 gives 101, and 15 is half the card's height. A line
    // of 20 would give 50.5 + 15 + 10 + 20 = 95.5, so 96.
    EXPECT_EQ(card.label->position, Orvane::Vector2<float>(101.0f, std::ceil(50.5f + 15.0f + 10.0f + line)));
    EXPECT_LE(card.label->get_width(), card.get_width());
    EXPECT_FLOAT_EQ(card.card_frame->depth, card.depth + 0.01f);
}
} // namespace
