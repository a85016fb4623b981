#include "game/menus/Menu_Journal.h"
#include "game/menus/JournalTab_Quests.h"

namespace Murkhollow
{
Menu_Journal* Menu_Journal::instance = nullptr;

namespace
{
const Orvane::Vector2<float> QUEST_LIST_SIZE(420.0f, 300.0f);
}

Menu_Journal::Menu_Journal(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    position = at;
    home_position = at;
    quests_tab = new JournalTab_Quests(QUEST_LIST_SIZE, this);
    instance = this;
}

Menu_Journal::~Menu_Journal()
{
    delete quests_tab;
    quests_tab = nullptr;
    if (instance == this)
        instance = nullptr;
}
} // namespace Murkhollow
