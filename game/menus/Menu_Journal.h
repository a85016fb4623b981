#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

namespace Murkhollow
{
class JournalTab_Quests;

// The journal window with the quest list. One exists while a mouse-and-keyboard run is played, reached through
// Menu_Journal::instance. So far it is a hidden window that the menus bar opens and closes; its frame and quest
// list join with the in-game menus.
class Menu_Journal : public BaseMenu
{
public:
    static Menu_Journal* instance;

    explicit Menu_Journal(const Orvane::Vector2<float>& at);
    ~Menu_Journal() override;
    Menu_Journal(const Menu_Journal&) = delete;
    Menu_Journal& operator=(const Menu_Journal&) = delete;

    JournalTab_Quests* quests_tab = nullptr; // owned
};
} // namespace Murkhollow
