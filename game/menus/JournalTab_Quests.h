#pragma once
#include "game/menus/JournalTab.h"

#include <vector>

namespace Murkhollow
{
class Quest;

// The journal's list of the quests of the game in progress. The journal window owns it; reached through
// JournalTab_Quests::instance while it exists. So far it keeps the quests it was given; their rows come with the
// journal's quest page.
class JournalTab_Quests : public JournalTab
{
public:
    static JournalTab_Quests* instance;

    JournalTab_Quests(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu);
    ~JournalTab_Quests() override;
    JournalTab_Quests(const JournalTab_Quests&) = delete;
    JournalTab_Quests& operator=(const JournalTab_Quests&) = delete;

    // A quest already listed is not listed twice; the quest is not owned.
    void add_quest(Quest* quest);
    // Takes the quest's row off the list; the quest itself stays the journal's (QuestManager) to release.
    void remove_quest(Quest* quest);
    // A listed quest going away leaves the list.
    void unlink(Orvane::Reference* other) override;

    std::vector<Quest*> quests;
};
} // namespace Murkhollow
