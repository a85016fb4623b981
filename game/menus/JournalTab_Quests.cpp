#include "game/menus/JournalTab_Quests.h"
#include "game/rules/Quest.h"

#include <algorithm>

namespace Murkhollow
{
JournalTab_Quests* JournalTab_Quests::instance = nullptr;

JournalTab_Quests::JournalTab_Quests(const Orvane::Vector2<float>& tab_size, BaseMenu* owner_menu)
    : JournalTab(tab_size, owner_menu)
{
    instance = this;
}

JournalTab_Quests::~JournalTab_Quests()
{
    for (Quest* quest : quests)
        quest->remove_listener(this);
    quests.clear();
    if (instance == this)
        instance = nullptr;
}

void JournalTab_Quests::add_quest(Quest* quest)
{
    if (quest == nullptr || std::find(quests.begin(), quests.end(), quest) != quests.end())
        return;
    quests.push_back(quest);
    quest->add_listener(this);
}

void JournalTab_Quests::remove_quest(Quest* quest)
{
    const auto found = std::find(quests.begin(), quests.end(), quest);
    if (found == quests.end())
        return;
    quests.erase(found);
    quest->remove_listener(this);
}

void JournalTab_Quests::unlink(Orvane::Reference* other)
{
    quests.erase(std::remove(quests.begin(), quests.end(), other), quests.end());
    JournalTab::unlink(other);
}
} // namespace Murkhollow
