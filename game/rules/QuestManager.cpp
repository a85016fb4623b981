#include "game/rules/QuestManager.h"

namespace Murkhollow
{
QuestManager* QuestManager::instance = nullptr;

QuestManager::QuestManager()
{
    instance = this;
}

QuestManager::~QuestManager()
{
    release_all_quests();
    if (instance == this)
        instance = nullptr;
}

void QuestManager::release_all_quests()
{
    // Taken out first: a quest's release may tell listeners that look at the journal.
    std::vector<Quest*> leaving;
    leaving.swap(quests);
    for (Quest* quest : leaving)
    {
        if (quest)
            quest->release();
    }
}

void QuestManager::on_monster_killed(LiveObject* /*creature*/)
{
}

Quest* QuestManager::add_random_quest()
{
    ++random_quests_asked;
    return nullptr;
}
} // namespace Murkhollow
