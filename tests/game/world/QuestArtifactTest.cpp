/*
 * Checks a quest stone's one-way change from offering a quest to being used, and how that state
 * survives saving. The stone's mode drives both its look and its answer to activate(): mode 0
 * animates and asks the journal for a quest, other modes show the still image and ask for nothing.
 * A counting journal stands in for the quest manager, so the tests can tell how often a stone
 * asked.
 */
#include "game/world/QuestArtifact.h"
#include "engine/graphics/SpriteAnimation.h"
#include "game/rules/QuestManager.h"
#include "game/world/DungeonProp.h"
#include "tests/game/world/CreatureArtFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// Counts the stones' requests instead of making quests, which need a floor and content.
class QuestArtifactCountingJournal : public QuestManager
{
public:
    // Returning null also means that a stone has to switch to its used state without relying on a
    // quest coming back.
    Quest* add_random_quest() override
    {
        ++random_quests_asked;
        return nullptr;
    }
    int random_quests_asked = 0;
};

// The sheet "hero" doubles as the stone's sheet and animation bank: "hero_idle" is its animation and
// the area "d" its spent image.
class QuestArtifactTest : public CreatureArtFixture
{
protected:
    QuestArtifact stone{"hero", "hero_idle", "d"};
    QuestArtifactCountingJournal journal;

    // The pointer is tested first, so a stone without an animation counts as not animating.
    bool animating() const { return stone.animation != nullptr && stone.animation->is_enabled(); }
};

TEST_F(QuestArtifactTest, TheFirstUseAsksForOneQuestAndShowsTheSpentImageAndLaterUsesDoNothing)
{
    ASSERT_TRUE(animating());
    ASSERT_EQ(stone.mode, QuestArtifact::MODE_OFFERS);

    stone.activate();
    EXPECT_EQ(stone.mode, QuestArtifact::MODE_USED);
    EXPECT_EQ(journal.random_quests_asked, 1);
    EXPECT_FALSE(animating());
    EXPECT_EQ(stone.get_sheet_name(), "hero");
    EXPECT_EQ(stone.get_area_name(), "d");

    // Two more uses, and the count must stay at 1: the mode set by the first use blocks them.
    stone.activate();
    stone.activate();
    EXPECT_EQ(journal.random_quests_asked, 1);
    EXPECT_EQ(stone.mode, QuestArtifact::MODE_USED);
}

TEST_F(QuestArtifactTest, ARestoredModeDecidesTheLookAndWhetherTheStoneStillOffersAQuest)
{
    struct Case
    {
        const char* mode; // null: no pair
        int expected_mode;
        bool expect_animating;
    };
    const Case CASES[] = {
        {"1", 1, false},
        {"0", 0, true},
        {nullptr, 0, true},
        {"7", 7, false}, // a mode of no meaning offers nothing, so it looks spent
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.mode != nullptr ? c.mode : "absent");
        QuestArtifact restored("hero", "hero_idle", "d");
        DungeonProp record(Object_QuestStone, "quest_stone");
        record.tile = Orvane::Vector2<int>(3, 4);
        if (c.mode != nullptr)
            record.add("mode", c.mode);
        restored.update_from_prop(record);
        // The number is kept as read: "7" stays 7 instead of being forced to 0 or 1.
        EXPECT_EQ(restored.mode, c.expected_mode);
        EXPECT_EQ(restored.animation != nullptr && restored.animation->is_enabled(), c.expect_animating);
        EXPECT_EQ(restored.tile, Orvane::Vector2<int>(3, 4));

        restored.activate();
        EXPECT_EQ(journal.random_quests_asked, c.expected_mode == 0 ? 1 : 0);
        // The journal is shared by the whole loop, so its count has to start from 0 for the next
        // case.
        journal.random_quests_asked = 0;
    }
}

TEST_F(QuestArtifactTest, ASpentStoneSavesItsModeAndComesBackSpent)
{
    stone.activate();
    DungeonProp saved(Object_QuestStone, "");
    stone.fill_prop(saved);
    // The whole list is compared, so an additional saved key would fail as well.
    EXPECT_EQ(saved.keys, std::vector<std::string>{"mode"});
    EXPECT_EQ(saved.values, std::vector<std::string>{"1"});

    QuestArtifact again("hero", "hero_idle", "d");
    again.update_from_prop(saved);
    again.activate();
    EXPECT_EQ(journal.random_quests_asked, 1) << "only the first stone asked";
    EXPECT_EQ(again.get_area_name(), "d");
}
} // namespace
