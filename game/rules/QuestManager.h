#pragma once
#include "engine/core/Reference.h"

#include <vector>

namespace Murkhollow
{
// One quest of the journal. Released through the Reference when the journal lets it go.
class Quest : public Orvane::Reference
{
public:
    Quest() { name = "Quest"; }
    ~Quest() override = default;
};

// The quest journal of the game in progress. One exists while the game runs (QuestManager::instance).
class QuestManager
{
public:
    static QuestManager* instance;

    QuestManager();
    virtual ~QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // Releases every quest in list order and empties the list: a new dungeon starts without quests.
    void release_all_quests();

    std::vector<Quest*> quests; // released, not deleted, when the journal lets them go
};
} // namespace Murkhollow
