#pragma once
#include "engine/core/Vector2.h"
#include "game/rules/Quest.h"
#include "game/world/TurnDependent.h"

#include <string>
#include <vector>

namespace Murkhollow
{
class Item;
class LiveObject;

// The quest journal of the game in progress. One exists while the game runs (QuestManager::instance). It makes
// quests for the quest stones (kill a champion of the floor, or find a quest item on it), keeps the open ones,
// counts kills and pick-ups against them, rewards and removes the finished ones, and removes abandoned ones with
// their champion. It takes a turn at the end of every round like every turn-dependent object; quests count no
// turns.
//
// Settled here where the rules leave a choice: a quest item whose tile the floor refuses is tried on the square
// rings around that tile up to QUEST_ITEM_RING tiles away; when no tile takes it, the item is released and the
// quest withdrawn (logged), as nobody could ever finish it. A kill quest on a floor whose theme lists no monster
// becomes a search quest.
class QuestManager : public TurnDependent
{
public:
    static QuestManager* instance;
    static constexpr int KIND_KILL = 0;
    static constexpr int KIND_SEARCH = 1;
    static constexpr int QUEST_ITEM_RING = 5;
    // Draws of a tile out of the camera's view before any walkable tile is taken: a view that covers the whole
    // floor leaves no tile outside it.
    static constexpr int OUT_OF_VIEW_DRAWS = 1000;
    static constexpr int QUEST_ITEM_PRICE = 1250;

    QuestManager();
    ~QuestManager() override;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    // Releases every quest in list order and empties the list: a new dungeon starts without quests.
    void release_all_quests();
    // A quest stone asks for a quest of a random kind: it joins the list and the journal, with its log line,
    // alert and sound. Null when none could be made. Virtual so a journal can be watched.
    virtual Quest* add_random_quest();
    // A new quest of the kind (KIND_KILL or KIND_SEARCH) on the current floor, its champion or item placed; any
    // other kind has no objective entries and no rewards. Null when it had to be withdrawn. Owned by the caller.
    Quest* generate_quest(int kind);
    // The player abandons the quest: it leaves the journal with its champion. Nothing for a quest not listed.
    void remove_quest(Quest* quest);
    // A creature died in combat: every quest it completes is completed and leaves the list. Virtual so a journal
    // can be watched.
    virtual void on_monster_killed(LiveObject* creature);
    // The hero picked an item up: the first quest it completes is completed (true) and the scan ends there.
    bool on_item_picked(Item* item);
    // The counter, the rewards, the journal row, the alert, the sound and the achievements of a finished quest.
    void complete_quest(Quest* quest);

    // A random tile out of the in-game camera's view, moved to the nearest walkable tile.
    Orvane::Vector2<int> random_tile_out_of_view() const;
    // The translated name of the ninth of the floor holding the tile ("unknown" beyond the 3 x 3 grid).
    std::string area_name(const Orvane::Vector2<int>& tile) const;

    std::vector<Quest*> quests; // owned

private:
    void make_search_quest(Quest& quest, int floor_number);
    // False when the floor's theme has no monster to make a champion of.
    bool make_kill_quest(Quest& quest, int floor_number);
    // Puts the quest item on the floor at the tile or on a ring around it; false when no tile takes it.
    bool drop_quest_item(Item* item, const Orvane::Vector2<int>& tile) const;
    // Takes the quest out of the list and the journal and releases it.
    void drop_quest(Quest* quest);
};
} // namespace Murkhollow
