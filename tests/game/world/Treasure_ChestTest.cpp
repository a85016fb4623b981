/*
 * Checks what using a treasure chest does to the hero's inventory, the floor and the run's
 * counters, how its loot is asked for and drawn, and how it is saved and restored. The fixture
 * installs its own inventory as the current one, which is where the chest looks for its key, and a
 * recorder collects the texts, statistics and achievement steps the chest reports. The recorder
 * and the inventory live through a whole test, so a test that runs several cases clears or offsets
 * what the case before left behind.
 */
#include "game/world/Treasure_Chest.h"

#include "game/data/AchievementId.h"
#include "game/rules/Inventory.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/ContainerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The walls leave a floor of 5 x 3, so a chest in the middle has free tiles around it to spill
// onto.
const std::vector<std::string> ROOM = {"#######", "#.....#", "#.....#", "#.....#", "#######"};

// A chest in a small room, the hero's inventory as the run's, and what the chest tells the player and the run.
class Treasure_ChestTest : public ContainerFixture
{
protected:
    Treasure_ChestTest()
    {
        events.keeping_log = false;
        // The tests never hand the inventory to the chest, so it has to be the current one before
        // any chest is used.
        Inventory::set_current(&inventory);
        build_floor(ROOM);
    }
    // The destructor body runs before the members are destroyed, so the current inventory never
    // points at a dead object.
    ~Treasure_ChestTest() override { Inventory::set_current(nullptr); }

    // The chest's contents are set: what it spills is what the test gave it.
    Treasure_Chest* locked_chest(const std::string& key)
    {
        Treasure_Chest* chest = add_chest(3, 2, 2);
        chest->required_key = key;
        // Marks the contents as already drawn, so opening adds no random loot and leaves exactly
        // the one idol on the floor.
        chest->gen_content = true;
        chest->items = {make_item("idol")};
        return chest;
    }

    // Lists the filled cells in grid order with their units, such as "iron_key x2", so a
    // comparison covers positions as well as amounts.
    std::vector<std::string> carried() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < inventory.cell_count(); ++i)
            if (const Item* item = inventory.at(i))
                names.push_back(item->get_name() + " x" + std::to_string(item->stack_count));
        return names;
    }

    // How often the statistic of the player's whole play named `key` was counted.
    long lifetime_count(const std::string& key) const
    {
        // The recorder keeps one entry for every time a statistic is counted, so equal entries add
        // up to the total.
        return std::count(events.lifetime_statistics.begin(), events.lifetime_statistics.end(), key);
    }

    TestSupport::RecordingRunEvents events;
    // The size of the hero's.
    Inventory inventory{7, 5};
};
} // namespace

TEST_F(Treasure_ChestTest, ALockedChestWantsItsKeyAndSpendsOneOfIt)
{
    struct Case
    {
        const char* what;
        const char* key;                                  // required_key
        std::vector<std::pair<const char*, int>> carried; // name, units
        // Null means that no text may appear; the kind is then not looked at.
        const char* text;
        IndicationKind kind;
        bool opens;
        bool unlocked_with_key;
        std::vector<std::string> left;
    };
    // One unit is spent whatever the stack holds: 3 iron keys leave 2, and a stack of 1 leaves its
    // cell empty. A key of another kind stays untouched, and without the right key nothing is
    // taken.
    const Case cases[] = {
        {"no key carried",
         "iron_key",
         {{"potion", 2}},
         "Needs Key of iron",
         Indication_Unique,
         false,
         false,
         {"potion x2"}},
        {"a stack of keys",
         "iron_key",
         {{"potion", 1}, {"iron_key", 3}},
         "Used Key of iron",
         Indication_Notice,
         true,
         true,
         {"potion x1", "iron_key x2"}},
        {"the last key of a stack",
         "iron_key",
         {{"iron_key", 1}},
         "Used Key of iron",
         Indication_Notice,
         true,
         true,
         {}},
        {"a single key",
         "bone_key",
         {{"bone_key", 1}, {"iron_key", 1}},
         "Used Key of bone",
         Indication_Notice,
         true,
         true,
         {"iron_key x1"}},
        {"no key needed", "", {{"iron_key", 1}}, nullptr, Indication_Notice, true, false, {"iron_key x1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new floor gets rid of the last case's chest and spilled idol, which would otherwise be
        // counted among the items on the floor.
        build_floor(ROOM);
        events.lifetime_statistics.clear();
        events.achievement_steps.clear();
        // The grid closes every gap at once: the first cell is emptied until nothing moves into it.
        while (Item* first = inventory.at(0))
            first->release();
        for (const auto& [name, units] : c.carried)
            ASSERT_TRUE(inventory.add(make_item(name, units), false));
        Treasure_Chest* chest = locked_chest(c.key);
        // Texts pile up over the cases, so this count is also the index at which the next new text
        // will be found.
        const int texts_before = static_cast<int>(events.floating_texts.size());

        chest->use();

        const std::vector<std::string> texts = events.floating_texts_shown();
        if (c.text != nullptr)
        {
            ASSERT_EQ(static_cast<int>(texts.size()), texts_before + 1);
            EXPECT_EQ(texts.back(), c.text);
            EXPECT_EQ(events.floating_texts[static_cast<size_t>(texts_before)].kind, c.kind);
        }
        else
        {
            EXPECT_EQ(static_cast<int>(texts.size()), texts_before);
        }
        EXPECT_EQ(carried(), c.left);
        EXPECT_EQ(chest->is_open, c.opens);
        // Only spending a key clears the lock flag. The chest that needs no key opens with the
        // flag still set.
        EXPECT_EQ(chest->is_locked, !c.unlocked_with_key);
        // The open picture is the area name given to the chest with "_open" added.
        EXPECT_EQ(chest->get_area_name(), c.opens ? "door_open" : "door");
        EXPECT_EQ(items_on_floor().size(), c.opens ? 1u : 0u);
        EXPECT_FALSE(chest->is_walkable()) << "an open chest still stands in the way";
        EXPECT_EQ(lifetime_count("ChestsOpened"), c.opens ? 1 : 0);
        EXPECT_EQ(lifetime_count("ChestsUnlocked"), c.unlocked_with_key ? 1 : 0);
        EXPECT_EQ(events.achievement_progress(Achievement_UnlockChest), c.unlocked_with_key ? 1 : 0);

        // An open chest is done with; a shut one asks again.
        chest->use();
        // The total must not grow: an opened chest stays at 1, and a locked one stays at 0 because
        // its key is still not carried.
        EXPECT_EQ(lifetime_count("ChestsOpened"), c.opens ? 1 : 0);
    }
}

TEST_F(Treasure_ChestTest, AChestDrawsFromItsSlotsAndAddsItsCustomLoot)
{
    struct Case
    {
        int slots;
        const char* contents;
        int min, max;
        bool rich;
    };
    // In these cases regular contents may come out one short of the slots but ask for at least one
    // item: 3 slots give 2 to 3, 1 slot gives 1 to 1. Rare contents ask for every slot to be
    // filled and set the rich flag.
    const Case cases[] = {
        {3, "rare", 3, 3, true},     {3, "regular", 2, 3, false}, {1, "rare", 1, 1, true},
        {1, "regular", 1, 1, false}, {0, "regular", 1, 0, false}, // a chest without slots still asks for one item
    };
    for (const Case& c : cases)
    {
        Treasure_Chest chest(c.slots, SHEET, "door");
        chest.contents = c.contents;
        const LootSettings asked = chest.chest_loot_settings();
        EXPECT_EQ(asked.min_count, c.min) << c.slots << " " << c.contents;
        EXPECT_EQ(asked.max_count, c.max) << c.slots << " " << c.contents;
        EXPECT_EQ(asked.rich, c.rich);
        EXPECT_TRUE(asked.gold && asked.equipment && asked.books);
    }

    Treasure_Chest* chest = add_chest(3, 2, 2);
    // "plans" makes no item, so these three names add only two, behind the drawn loot and in the
    // order given.
    chest->custom_loot = {"potion", "plans", "bone_key"};
    chest->generate_content();
    ASSERT_GE(chest->items.size(), 2u);
    // The draw is random, so its size is worked back from the total. The check above keeps this
    // unsigned subtraction from wrapping round.
    const size_t drawn = chest->items.size() - 2;
    EXPECT_GE(drawn, 1u);
    EXPECT_LE(drawn, 2u);
    EXPECT_EQ(chest->items[drawn]->get_name(), "potion");
    EXPECT_EQ(chest->items[drawn + 1]->get_name(), "bone_key");
    chest->generate_content();
    EXPECT_EQ(chest->items.size(), drawn + 2) << "drawn once";
}

TEST_F(Treasure_ChestTest, ARecordRestoresTheChestAndItsLook)
{
    struct Case
    {
        const char* what;
        bool locked;
        bool open;
        std::vector<std::pair<std::string, std::string>> tail;
    };
    // The required key is written only while the chest is locked, so the second record ends in
    // three of these entries instead of four.
    const Case cases[] = {
        {"locked",
         true,
         false,
         {{"contents", "rare"}, {"is_open", "0"}, {"is_locked", "1"}, {"required_key", "iron_key"}}},
        {"unlocked and open", false, true, {{"contents", "rare"}, {"is_open", "1"}, {"is_locked", "0"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Treasure_Chest chest(3, SHEET, "door");
        chest.contents = "rare";
        chest.required_key = "iron_key";
        chest.is_locked = c.locked;
        chest.is_open = c.open;
        chest.custom_loot = {"potion"};
        DungeonProp saved(Object_TreasureChest, "");
        chest.fill_prop(saved);
        std::vector<std::pair<std::string, std::string>> tail;
        // The chest's own entries come last, so reading starts that many from the end: with four
        // expected, at size - 4. This checks their order too.
        for (size_t i = saved.keys.size() - c.tail.size(); i < saved.keys.size(); ++i)
            tail.emplace_back(saved.keys[i], saved.values[i]);
        EXPECT_EQ(tail, c.tail);
        std::string custom;
        // Custom loot has numbered keys of its own, written before the entries compared above.
        EXPECT_TRUE(saved.get_string("custom_loot_item0", custom));

        Treasure_Chest restored(3, SHEET, "door");
        restored.update_from_prop(saved);
        EXPECT_EQ(restored.contents, "rare");
        EXPECT_EQ(restored.is_open, c.open);
        EXPECT_EQ(restored.is_locked, c.locked);
        // An unlocked chest comes back without a key name, since its record holds none.
        EXPECT_EQ(restored.required_key, c.locked ? "iron_key" : "");
        EXPECT_EQ(restored.custom_loot, std::vector<std::string>{"potion"});
        // The restored chest was built with the shut picture, so "door_open" can only come from
        // reading the record.
        EXPECT_EQ(restored.get_area_name(), c.open ? "door_open" : "door");
        EXPECT_EQ(restored.get_type(), Object_TreasureChest);
    }
}
