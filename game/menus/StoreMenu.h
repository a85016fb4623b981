#pragma once
#include "game/menus/Menu_Item_Container.h"

namespace Murkhollow
{
class ShopKeeper;

// The store window of a shopkeeper: 5 x 6 cells of 42 pixels. One exists while a mouse-and-keyboard run is played,
// reached through StoreMenu::instance. So far it remembers whose store it shows; the goods, prices and buying come
// with the in-game menus.
class StoreMenu : public Menu_Item_Container
{
public:
    static StoreMenu* instance;
    static constexpr int COLUMNS = 5;
    static constexpr int ROWS = 6;
    static constexpr float SLOT_SIZE = 42.0f;

    StoreMenu();
    ~StoreMenu() override;
    StoreMenu(const StoreMenu&) = delete;
    StoreMenu& operator=(const StoreMenu&) = delete;

    // Shows the store of `keeper` (not owned, listened to).
    void fill(ShopKeeper* keeper);
    // The shopkeeper going away empties the store.
    void unlink(Orvane::Reference* other) override;

    ShopKeeper* keeper = nullptr;

private:
    Orvane::Reference* keeper_reference = nullptr; // the same shopkeeper, compared with what goes away
};
} // namespace Murkhollow
