#pragma once
#include "game/rules/Quest.h"
#include "game/world/TurnDependent.h"

#include <vector>

namespace Murkhollow
{
class LiveObject;

// The quest journal of the game in progress. One exists while the game runs (QuestManager::instance). It takes a
// turn at the end of every round, so quests can count turns.
class QuestManager : public TurnDependent
{
public:
    static QuestManager* instance;

    QuestManager();
    ~QuestManager() override;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // Releases every quest in list order and empties the list: a new dungeon starts without quests.
    void release_all_quests();
    // A creature died in combat. Quests count their kills here once they can; virtual so a journal can be watched.
    virtual void on_monster_killed(LiveObject* creature);
    // A quest stone asks for a quest of a random kind. Until quests can be generated this only counts the request
    // and answers null; virtual so a journal can be watched.
    virtual Quest* add_random_quest();

    std::vector<Quest*> quests; // released, not deleted, when the journal lets them go
    int random_quests_asked = 0;
};
} // namespace Murkhollow
