/*
 * Checks that a quest added through the quest manager reaches the journal tab, the adventure log
 * and the sound, and that removing it takes its row away. The fixture sets up the font, the log
 * and the alerts before it places the hero and enters the scenes, and it releases the quest world
 * before the screen shuts down.
 */
#include "game/rules/QuestManager.h"

#include "engine/graphics/Font.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Quest.h"
#include "support/GuiTestResources.h"
#include "tests/game/rules/QuestFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The journal's tab of quests as the rules add and drop quests: the quest journal of QuestFixture in the run of the
// game screen, with the log, alerts, achievements and profile a quest reaches.
class QuestJournalTabTest : public QuestFixture
{
protected:
    QuestJournalTabTest()
    {
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        adventure_log = std::make_unique<AdventureLog>();
        // Keeps the lines as they were added, so the last one can equal the quest's description
        // exactly.
        adventure_log->add_full_stop = false;
        alerts = std::make_unique<Gui_Alerts>(Vector2<float>(640, 480), 0.2f);

        profile.dungeon_name = "mansion";
        place_hero(screen.run);
        screen.enter_scenes();
        aim_camera(*screen.camera);
    }

    ~QuestJournalTabTest() override
    {
        // Both steps run in the destructor's body, while the members below still exist.
        release_quest_world();
        screen.shutdown();
    }

    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> texts;
        for (const auto& line : adventure_log->get_lines())
            texts.push_back(line.text);
        return texts;
    }

    Achievements achievements{temp / "stats.sav"};
    Profile profile;
    std::unique_ptr<AdventureLog> adventure_log;
    std::unique_ptr<Gui_Alerts> alerts;
    // Declared last, so it is destroyed first, before the log, the alerts and the profile.
    GameScreen screen;
};
} // namespace

TEST_F(QuestJournalTabTest, AddingAQuestListsItAndAnnouncesIt)
{
    // The tab exists before the quest does, so it has to pick up the addition and the removal.
    JournalTab_Quests journal(Vector2<float>(300, 300), nullptr);
    Quest* quest = quests.add_random_quest();
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quests.quests.size(), 1u);
    EXPECT_EQ(journal.listed_quests(), std::vector<Quest*>{quest});
    const std::vector<std::string> lines = log_lines();
    // Earlier lines may be in the log, so the checks count from the end.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "New quest added to Journal");
    EXPECT_EQ(lines.back(), quest->description);
    EXPECT_TRUE(played("quest_new"));

    quests.remove_quest(quest);
    EXPECT_TRUE(journal.listed_quests().empty()) << "its row leaves the journal";
    EXPECT_TRUE(quests.quests.empty());
}
