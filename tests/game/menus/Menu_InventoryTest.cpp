#include "engine/core/LogManager.h"
#include "engine/core/Reference.h"
#include "game/data/ConfigManager.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/StoreMenu.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Hero.h"
#include "game/rules/Item.h"
#include "game/rules/Weapon.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
Item* inventory_potions(const char* name, int count)
{
    auto* potion = new Item(ItemType_Drink);
    potion->name = name;
    potion->stackable = true;
    potion->stack_limit = 20;
    potion->stack_count = count;
    return potion;
}

Item* inventory_plain(ItemType type, const char* name)
{
    auto* item = new Item(type);
    item->name = name;
    return item;
}

class InventoryStatsRecorder : public LeaderboardsAPI
{
public:
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    std::map<std::string, int> added;
};

// A hero with real equipment on the game screen, an inventory and a closed store.
class Menu_InventoryTest : public testing::Test
{
protected:
    Menu_InventoryTest()
    {
        GameScreen::instance = &screen;
        hero.base_stats[Stat_Hp] = 100;
        hero.current_hp = 100;
        screen.hero = &hero;
        profile.gold = Gold(0);
        inventory.setup();
        inventory.set_visible(true);
        store.show(false, false);
    }
    ~Menu_InventoryTest() override
    {
        for (Menu_Item_Container::InventorySlot* slot : store.slots)
        {
            if (Item* held = slot->item)
                held->release();
        }
        screen.hero = nullptr;
        if (GameScreen::instance == &screen)
            GameScreen::instance = nullptr;
    }

    std::vector<Item*> cell_items() const
    {
        std::vector<Item*> held;
        for (const Menu_Item_Container::InventorySlot* slot : inventory.slots)
            held.push_back(slot->item);
        return held;
    }

    ConfigManager settings;
    Profile profile;
    InventoryStatsRecorder statistics;
    GameScreen screen;
    Hero hero{HeroClass_Warrior};
    StoreMenu store;
    Menu_Inventory inventory;
};
} // namespace

TEST_F(Menu_InventoryTest, TheActionsOfferedFollowTheItemAndTheStore)
{
    struct Case
    {
        const char* what;
        ItemType type;
        bool store_open;
        bool compact;
        const char* actions;
    };
    const Case cases[] = {
        {"potion, store closed", ItemType_Drink, false, false, "Drink|Drop"},
        {"potion, store open", ItemType_Drink, true, false, "Sell|Drop"},
        {"potion, store open, compact", ItemType_Drink, true, true, "Sell|Drop"},
        {"food, store closed", ItemType_Eat, false, false, "Eat|Drop"},
        {"book, store closed", ItemType_Book, false, false, "Use|Drop"},
        {"sword, store closed", ItemType_Equipment, false, false, "Equip|Drop"},
        {"sword, store open", ItemType_Equipment, true, false, "Equip|Sell|Drop"},
        {"sword, store open, compact", ItemType_Equipment, true, true, "Sell|Drop"},
        {"key, store closed", ItemType_Key, false, false, "Drop"},
        {"key, store open", ItemType_Key, true, false, "Sell|Drop"},
        {"treasure, store closed", ItemType_Treasure, false, false, "Drop"},
        {"treasure, store open", ItemType_Treasure, true, false, "Sell|Drop"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        settings.compact_gui = c.compact;
        store.show(c.store_open, false);
        Item item(c.type);
        EXPECT_EQ(inventory.actions_for(&item), c.actions);
    }
}

TEST_F(Menu_InventoryTest, RemovingAnItemMovesEveryLaterItemOneCellForward)
{
    std::vector<Item*> items;
    for (const char* name : {"a", "b", "c", "d"})
    {
        items.push_back(inventory_plain(ItemType_Key, name));
        ASSERT_TRUE(inventory.add_item(items.back(), 0));
    }
    ASSERT_TRUE(inventory.remove_item(items[0]));
    std::vector<Item*> expected = {items[1], items[2], items[3]};
    expected.resize(inventory.slots.size(), nullptr);
    EXPECT_EQ(cell_items(), expected);
    // Taken out, not released: it is the caller's and still listened to by nobody here.
    EXPECT_EQ(items[0]->get_name(), "a");
    EXPECT_TRUE(items[0]->get_listeners().empty());
    EXPECT_FALSE(inventory.remove_item(items[0]));
    items[0]->release();

    // An item released elsewhere closes its gap too, and the moved items still leave when released.
    items[2]->release();
    EXPECT_EQ(inventory.slots[0]->item, items[1]);
    EXPECT_EQ(inventory.slots[1]->item, items[3]);
    items[3]->release();
    EXPECT_EQ(inventory.slots[1]->item, nullptr);
}

TEST_F(Menu_InventoryTest, PartStacksOfOnePotionMergeWhenTheGapBetweenThemCloses)
{
    Item* first = inventory_potions("health_potion", 5);
    Item* key = inventory_plain(ItemType_Key, "key");
    Item* second = inventory_potions("health_potion", 3);
    ASSERT_TRUE(inventory.place_item_at(first, 0, 0));
    ASSERT_TRUE(inventory.place_item_at(key, 1, 0));
    ASSERT_TRUE(inventory.place_item_at(second, 2, 0));
    EXPECT_EQ(inventory.find_item("health_potion"), first) << "the first of two stacks";

    ASSERT_TRUE(inventory.remove_item(key));
    key->release();
    EXPECT_EQ(first->stack_count, 8);
    for (size_t i = 1; i < inventory.slots.size(); ++i)
        EXPECT_EQ(inventory.slots[i]->item, nullptr) << "cell " << i;
    first->release();
    EXPECT_EQ(inventory.slots[0]->item, nullptr);
}

TEST_F(Menu_InventoryTest, ARightClickWearsAnItemAndTheOldOneTakesTheFirstEmptyCell)
{
    auto* worn = new Armor(ArmorType_Ring);
    worn->name = "old_ring";
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Ring, worn, false), nullptr);
    inventory.refresh_equipment_slots();
    ASSERT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, worn);

    Item* potion = inventory_potions("health_potion", 1);
    auto* ring = new Armor(ArmorType_Ring);
    ring->name = "new_ring";
    Item* key = inventory_plain(ItemType_Key, "key");
    for (Item* item : {potion, static_cast<Item*>(ring), key})
        ASSERT_TRUE(inventory.add_item(item, 0));

    inventory.on_slot_pressed(inventory.slots[1]);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Ring), ring);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, ring);
    std::vector<Item*> expected = {potion, key, worn};
    expected.resize(inventory.slots.size(), nullptr);
    EXPECT_EQ(cell_items(), expected);

    // The worn ring, released by the hero's equipment, leaves its slot on the window too.
    hero.equipment->unequip(EquipmentSlot_Ring)->release();
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Ring]->item, nullptr);
}

TEST_F(Menu_InventoryTest, SellingCountsTheItemsAndPaysWhetherByRightClickOrByAction)
{
    store.show(true, false);
    struct Case
    {
        const char* what;
        bool right_click;
    };
    for (const Case& c : {Case{"right click", true}, Case{"the Sell action", false}})
    {
        SCOPED_TRACE(c.what);
        statistics.added.clear();
        profile.gold = Gold(0);
        auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
        sword->name = "sword";
        sword->stack_count = 1;
        ASSERT_TRUE(inventory.add_item(sword, 0));
        const int price = StoreMenu::sell_price(sword).get_amount();
        if (c.right_click)
            inventory.on_slot_pressed(inventory.slots[0]);
        else
            inventory.perform_item_action("Sell", sword);
        EXPECT_EQ(inventory.slots[0]->item, nullptr);
        EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Weapon), nullptr) << "sold, not worn";
        EXPECT_EQ(store.slots[0]->item, sword);
        EXPECT_EQ(statistics.added["SoldItems"], 1);
        EXPECT_EQ(profile.gold.get_amount(), price);
        sword->release();
    }
    store.show(false, false);
    Item* key = inventory_plain(ItemType_Key, "key");
    ASSERT_TRUE(inventory.add_item(key, 0));
    inventory.perform_item_action("Sell", key);
    EXPECT_EQ(inventory.slots[0]->item, key) << "no selling with the store closed";
}

TEST_F(Menu_InventoryTest, UnequipPutsTheWornItemIntoTheGridUnlessTheGridIsFull)
{
    auto* helmet = new Armor(ArmorType_Head);
    helmet->name = "helmet";
    ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, helmet, false), nullptr);
    inventory.refresh_equipment_slots();

    std::vector<Item*> fillers;
    for (size_t i = 0; i < inventory.slots.size(); ++i)
    {
        fillers.push_back(inventory_plain(ItemType_Key, "key"));
        ASSERT_TRUE(inventory.add_item(fillers.back(), 0));
    }
    inventory.perform_item_action("Unequip", helmet);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), helmet) << "the grid is full";
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, helmet);
    EXPECT_EQ(inventory.find_item("helmet"), nullptr);

    fillers.back()->release();
    inventory.perform_item_action("Unequip", helmet);
    EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), nullptr);
    EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, nullptr);
    EXPECT_EQ(inventory.slots.back()->item, helmet);
}

TEST_F(Menu_InventoryTest, UnequipWhenTheDisplayIsOutOfStepLeavesEveryItemInTheGridOrOnTheHero)
{
    struct Case
    {
        const char* what;
        bool hero_wears_another;
    };
    TestSupport::RecordingLogger logger;
    Orvane::LogManager log;
    log.add_logger(&logger);
    for (const Case& c : {Case{"the hero wears another helmet", true}, Case{"the hero wears nothing there", false}})
    {
        SCOPED_TRACE(c.what);
        auto* shown = new Armor(ArmorType_Head);
        shown->name = "shown_helmet";
        Armor* worn = nullptr;
        if (c.hero_wears_another)
        {
            worn = new Armor(ArmorType_Head);
            worn->name = "worn_helmet";
            ASSERT_EQ(hero.equipment->equip(EquipmentSlot_Head, worn, false), nullptr);
        }
        inventory.set_equipment_slot_item(EquipmentSlot_Head, shown);

        inventory.perform_item_action("Unequip", shown);
        EXPECT_EQ(hero.equipment->get_slot(EquipmentSlot_Head), worn);
        EXPECT_EQ(inventory.equipment_slots[EquipmentSlot_Head]->item, worn) << "shows what the hero wears";
        EXPECT_EQ(inventory.slots[0]->item, shown);
        EXPECT_TRUE(
            logger.has(std::string("0:We requested the removal of shown_helmet but Hero _Equipment class gave us ") +
                       (c.hero_wears_another ? "worn_helmet" : "(none)")));
        shown->release();
        if (worn != nullptr)
            hero.equipment->unequip(EquipmentSlot_Head)->release();
        inventory.refresh_equipment_slots();
    }
}

TEST_F(Menu_InventoryTest, ActionsOnWhatIsNoItemOrUnknownDoNothing)
{
    Item* potion = inventory_potions("health_potion", 2);
    ASSERT_TRUE(inventory.add_item(potion, 0));
    inventory.perform_item_action("Dance", potion);
    inventory.perform_item_action("Drink", nullptr);
    inventory.perform_item_action("Equip", potion);
    EXPECT_EQ(inventory.slots[0]->item, potion);
    EXPECT_EQ(potion->stack_count, 2);
    inventory.perform_item_action("Drink", potion);
    EXPECT_EQ(potion->stack_count, 1);
}
