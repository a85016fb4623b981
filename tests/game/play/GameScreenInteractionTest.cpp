/*
 * Drives a running game screen through what the hero can do with the tiles around him: using
 * doors, fountains, shrines and pads, spending keys, picking up, dropping and auto-looting items.
 * A test lays a small text map with start(), puts objects on it, calls one screen method, then
 * reads the outcome back from the floor, the inventory, the log, the alerts and the floating
 * texts. Those outputs are checked together because one action writes to several of them. Objects
 * that the test keeps on its own stack are unhooked from the screen before they go out of scope.
 */
#include "engine/graphics/Font.h"
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"
#include "game/gui/DialogBalloonAction.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/world/Door.h"
#include "game/world/ItemGold.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Teleport_Pad.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Adds to the play fixture what the interaction tests share: a full bag, the newest floating text,
// and a 7 by 7 room with the hero in its centre at (3, 3), which is why the tests can write fixed
// tile numbers.
class GameScreenInteractionTest : public GameScreenPlayFixture
{
protected:
    // Takes up every cell of the inventory.
    void fill_inventory()
    {
        // One unstackable-by-name item per cell: the index makes each name different, so "stone0"
        // can later be found and taken out to free exactly one cell. A failed ASSERT here leaves
        // this helper but not the test that called it.
        const int cells = inventory->grid_size.x * inventory->grid_size.y;
        for (int i = 0; i < cells; ++i)
            ASSERT_TRUE(inventory->add_item(make_item("stone" + std::to_string(i)), 0));
    }

    // Gives null both when there are no indications at all and when the list is empty, so a test
    // that expects a text must assert non-null before it reads the fields.
    const Indication* last_text() const
    {
        const CharacterIndications* texts = screen.get_indications();
        return texts != nullptr && texts->get_count() > 0 ? texts->get_indication(texts->get_count() - 1) : nullptr;
    }

    // Columns are x and rows are y, both from 0. With the hero at (3, 3) the open floor runs from
    // 1 to 5 each way, leaving two free tiles on each side of him.
    static std::vector<std::string> room()
    {
        return {"#######", //
                "#.....#", //
                "#.....#", //
                "#..@..#", //
                "#.....#", //
                "#.....#", //
                "#######"};
    }
};

// The hint records what it was asked to say.
class RecordingHint : public DialogBalloonAction
{
public:
    // Showing is replaced by noting the words; the balloon itself is not drawn. The text stays
    // until a test clears it, so a call that never comes leaves the former words in place.
    void show_action(int, const std::string& words, Orvane::Object2d*, float&, bool) override { said = words; }
    std::string said;
};
} // namespace

// Three objects, three reaches. From (3, 3) the door at (4, 2) and the fountain at (2, 2) are both
// one step off on each axis, yet only the fountain answers; the shrine at (3, 4) is directly
// beside him and still refuses.
TEST_F(GameScreenInteractionTest, ReachDecidesWhatCanBeUsedDiagonally)
{
    start(room());
    const Vector2<int> own = hero_tile();
    Door* door = make_door(4, 2, false); // diagonal
    auto* fountain = lay(new ResourceFountain(ResourceFountain::KIND_HP), 2, 2);
    // Lowered first so that the fountain has something to restore; the check for 100 then proves a
    // refill and not a hero who was at full health anyway.
    hero->current_hp = 10;
    EXPECT_FALSE(screen.interact_at(own, door, 4, 2)) << "a door used diagonally does nothing";
    EXPECT_FALSE(door->open);
    EXPECT_TRUE(screen.interact_at(own, fountain, 2, 2)) << "a fountain works diagonally";
    EXPECT_TRUE(fountain->depleted);
    EXPECT_EQ(hero->current_hp, 100);

    Door* beside = make_door(4, 3, false);
    EXPECT_TRUE(screen.interact_at(own, beside, 4, 3));
    EXPECT_TRUE(beside->open) << "the same door beside the hero opens";

    auto* shrine = lay(new Shrine(Vector2<float>(0, 0), "s", "i"), 3, 4);
    EXPECT_FALSE(screen.interact_at(own, shrine, 3, 4)) << "a shrine is used only underfoot";
    EXPECT_FALSE(shrine->disabled);
}

// With no cell free, an ordinary pick-up from the hero's tile would be refused. The lantern must
// therefore be recognised before room is looked for, and it has to leave the floor although it
// cannot enter the bag.
TEST_F(GameScreenInteractionTest, TheLanternEndsTheRunEvenWithAFullInventory)
{
    start(room());
    fill_inventory();
    Item* lantern = make_item(GameScreen::ITEM_LANTERN, ItemType_Treasure);
    ASSERT_TRUE(floor->drop_item(3, 3, lantern));
    // The won run is told to the statistics store once.
    class WinCountingStore : public LeaderboardsAPI
    {
    public:
        // Adds the reported value instead of setting a flag, so a run reported twice would give 2
        // and fail the check for 1. Other keys pass by uncounted.
        void add_stat_int(const std::string& key, const int32_t* value) override
        {
            if (key == "FinishEasy" && value != nullptr)
                won += *value;
        }
        int won = 0;
    } store;
    // The store was passed to nobody: constructing it is enough for the screen's report to reach
    // it, so it has to be alive when the pick-up happens.
    EXPECT_TRUE(screen.pick_up_at(lantern, 3, 3));
    EXPECT_EQ(store.won, 1);
    EXPECT_EQ(screen.get_state(), GameScreen_Victory);
    EXPECT_EQ(floor->find_object_of_type(Object_Item, 3, 3), nullptr);
}

// A refused pick-up must leave no trace but the alert: the item is on its tile again as the same
// object, the log is as long as before, and no text floats over the hero.
TEST_F(GameScreenInteractionTest, AFullInventoryPutsTheItemBackAndWithdrawsTheLine)
{
    start(room());
    fill_inventory();
    Item* ring = make_item("ring");
    ASSERT_TRUE(floor->drop_item(3, 3, ring));
    // Taken before the attempt, because the log is compared by length: a line that was added and
    // then withdrawn brings it back to this number.
    const size_t lines = log_box->get_lines().size();
    EXPECT_FALSE(screen.pick_up_at(ring, 3, 3));
    EXPECT_EQ(log_box->get_lines().size(), lines) << "\"You picked up\" is withdrawn";
    EXPECT_EQ(floor->find_object_of_type(Object_Item, 3, 3), ring) << "back on its tile";
    EXPECT_EQ(last_text(), nullptr);
    EXPECT_EQ(alerts->get_text()->get_text(), "Inventory is full!");
}

// Gold goes to the profile's purse and to a statistics counter, not to a bag cell. The purse is
// compared with its earlier amount, so the test does not depend on what a profile starts with.
TEST_F(GameScreenInteractionTest, GoldIsCountedAndShown)
{
    start(room());
    auto* gold = new ItemGold();
    gold->set_amount(25);
    ASSERT_TRUE(floor->drop_item(3, 3, gold));
    const int before = profile.gold.get_amount();
    EXPECT_TRUE(screen.pick_up_at(gold, 3, 3));
    EXPECT_EQ(profile.gold.get_amount(), before + 25);
    EXPECT_EQ(profile.statistics->counters[GameCounter_GoldCollected], 25.0f);
    ASSERT_NE(last_text(), nullptr);
    EXPECT_EQ(last_text()->text, "+ 25 gold");
    EXPECT_EQ(last_text()->kind, Indication_Gold);
    EXPECT_TRUE(log_box->get_lines().empty()) << "money is not logged as picked up";
}

// Follows one door through both keys. The first leaves it locked and moves from the bag to the
// door's list of inserted keys; the second unlocks and opens it, empties that list and drops the
// list of needed names.
TEST_F(GameScreenInteractionTest, ADoorNeedingTwoKeysOpensWithTheSecondFor300Xp)
{
    start(room());
    Door* door = make_door(4, 3, false);
    door->locked = true;
    door->key_names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"red_key", "blue_key"});
    Item* red = make_item("red_key", ItemType_Key);
    ASSERT_TRUE(inventory->add_item(red, 0));

    // One call does two things here: it inserts the red key, and since the blue one is still
    // missing it also floats the text about what the door needs, which is why that is the newest
    // text below.
    screen.use_key_on(door);
    EXPECT_TRUE(door->locked);
    ASSERT_EQ(door->inserted_keys.size(), 1u);
    EXPECT_EQ(door->inserted_keys[0].second, red) << "the key is kept by the door";
    EXPECT_EQ(inventory->find_item("red_key"), nullptr);
    ASSERT_NE(last_text(), nullptr);
    EXPECT_EQ(last_text()->text, "Needs") << "the untranslated key text, filled";
    EXPECT_EQ(last_text()->kind, Indication_Unique);

    // Level is remembered beside experience because 300 points may carry the hero over a level,
    // after which the plain sum need not hold; a higher level counts as proof as well.
    const int xp = hero->experience;
    const int level = hero->level;
    ASSERT_TRUE(inventory->add_item(make_item("blue_key", ItemType_Key), 0));
    screen.use_key_on(door);
    EXPECT_FALSE(door->locked);
    EXPECT_TRUE(door->open);
    EXPECT_TRUE(door->inserted_keys.empty());
    EXPECT_EQ(door->key_names, nullptr);
    EXPECT_TRUE(hero->experience == xp + 300 || hero->level > level) << "300 experience gained";
    // The line is searched for in the whole log, since opening the door may write others after it.
    bool logged = false;
    for (const ColoredText& line : log_box->get_lines())
        logged = logged || line.text == "300 XP from unlocking the door.";
    EXPECT_TRUE(logged);
}

TEST_F(GameScreenInteractionTest, TranslatedLinesAreFilledCheckedNotUsedAsFormats)
{
    start(room());
    // A translation of "Needs" with a conversion more than its one value: used as its own format it would read a
    // value that was never passed.
    std::ofstream(temp / "test.lang") << "<lines><line original=\"Needs\">%s needs %s %i</line>"
                                         "<line original=\"Used %s\">Key: %s</line></lines>";
    // The stream above was a temporary, closed at the end of its statement, so the whole text is
    // on disk before it is loaded. The object is handed to nobody, yet its lines reach the
    // screen's texts while it lives.
    Localization localization;
    ASSERT_TRUE(localization.load_translation_file(temp / "test.lang"));
    Door* door = make_door(4, 3, false);
    door->locked = true;
    door->key_names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"red_key", "blue_key"});
    // One of two keys is given so that a single use produces both texts: first that the key was
    // used, then that the door still needs another.
    ASSERT_TRUE(inventory->add_item(make_item("red_key", ItemType_Key), 0));
    screen.use_key_on(door);
    const CharacterIndications* texts = screen.get_indications();
    // Asserted before indexing. The order matters too: index 0 is the line for the used key and
    // index 1 the one for the missing key.
    ASSERT_EQ(texts->get_count(), 2);
    EXPECT_EQ(texts->get_indication(0)->text, "Key: red_key") << "a fitting translation is filled";
    EXPECT_EQ(texts->get_indication(1)->text, "Needs") << "a faulty one falls back to the source";
}

// A stack is one object with a count, so using a key lowers 3 to 2 and the same object must remain
// in the bag. Only a key that was not stacked moves to the door whole, as the two-key test shows.
TEST_F(GameScreenInteractionTest, OneKeyOfAStackOfThreeIsUsed)
{
    start(room());
    Door* door = make_door(4, 3, false);
    door->locked = true;
    door->key_names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"red_key", "blue_key"});
    Item* keys = make_item("red_key", ItemType_Key);
    keys->stackable = true;
    keys->stack_count = 3;
    ASSERT_TRUE(inventory->add_item(keys, 0));
    screen.use_key_on(door);
    EXPECT_EQ(inventory->find_item("red_key"), keys);
    EXPECT_EQ(keys->stack_count, 2) << "one used, two stay";
}

// The pad has a valid target tile, (1, 1), but names another floor. Using it counts as handled and
// writes to the log, while the hero stays at (3, 3) and the pad does not become busy.
TEST_F(GameScreenInteractionTest, APadToAnotherFloorOnlyLogs)
{
    start(room());
    auto* pad = lay(new Teleport_Pad(), 3, 3);
    pad->label = "Teleporter";
    pad->target_tile = Vector2<int>(1, 1);
    pad->t_floor = 5;
    EXPECT_TRUE(screen.interact_at(hero_tile(), pad, 3, 3));
    EXPECT_FALSE(pad->busy);
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 3));
    ASSERT_FALSE(log_box->get_lines().empty());
    EXPECT_EQ(log_box->get_lines().back().text, "You used the Teleporter.");
}

// The search for a landing tile widens in square rings around the hero, going through x from the
// left and, within a column, y from the top. In the first case he stands at (2, 2) and column 1 is
// wall, so (2, 1) is the first free tile.
TEST_F(GameScreenInteractionTest, DroppedItemsFillTheRingsColumnByColumn)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        Vector2<int> lands;
    };
    // The hero's own tile holds a blocking object, so ring 0 takes nothing.
    const Case cases[] = {
        {"ring 1, middle column first free", {"#####", "##..#", "##@.#", "##..#", "#####"}, {2, 1}},
        {"ring 1, left column top", {"#####", "#...#", "#.@.#", "#...#", "#####"}, {1, 1}},
        {"ring 2", {"#######", "#.....#", "#.###.#", "#.#@#.#", "#.###.#", "#.....#", "#######"}, {1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(c.rows);
        // Without this blocker ring 0, the hero's own tile, could take the item and no case would
        // get as far as the rings.
        tile(hero_tile())->push(make_object(Object_Scenario, false), false);
        Item* item = make_item("cup");
        screen.drop_item_near_hero(item);
        EXPECT_EQ(floor->find_object_of_type(Object_Item, c.lands.x, c.lands.y), item);
        item->release();
    }
}

// Pins how far a drop may reach. The hero stands at x 1: a free tile at x 7 is six steps off and
// is refused, one at x 6 is five steps off and is taken. On a refusal the item must still be in
// its slot, not lost between bag and floor.
TEST_F(GameScreenInteractionTest, DropTakesTheItemOutOfTheBagOnlyForATileThatTakesIt)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        bool dropped;
    };
    // The hero's own tile holds a blocking object; beyond it only what the map leaves open.
    const Case cases[] = {
        {"walls all around", {"###", "#@#", "###"}, false},
        {"the only free tile six steps away", {"#########", "#@#####.#", "#########"}, false},
        {"a free tile five steps away", {"########", "#@####.#", "########"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(c.rows);
        tile(hero_tile())->push(make_object(Object_Scenario, false), false);
        alerts->clear();
        Item* kept = make_item("kept");
        Item* cup = make_item("cup");
        ASSERT_TRUE(inventory->add_item(kept, 0));
        ASSERT_TRUE(inventory->add_item(cup, 0));
        // Goes through the bag's own action, as a player's choice would, so the hand-over between
        // inventory and screen is tested and not just the search for a tile.
        inventory->perform_item_action("Drop", cup);
        if (c.dropped)
        {
            // Fixed numbers suffice because the last case is the one that drops, and (6, 1) is its
            // free tile.
            EXPECT_EQ(floor->find_object_of_type(Object_Item, 6, 1), cup);
            EXPECT_EQ(inventory->slots[1]->item, nullptr);
            cup->release();
        }
        else
        {
            EXPECT_EQ(inventory->slots[1]->item, cup) << "the item stays where it was";
            EXPECT_EQ(alerts->get_text()->get_text(), "No room here to drop it.");
        }
        EXPECT_EQ(inventory->slots[0]->item, kept);
        inventory->remove_item(kept);
        kept->release();
        if (!c.dropped)
        {
            // An item is taken out of its slot before it is released, so the bag is not left
            // pointing at it.
            inventory->remove_item(cup);
            cup->release();
        }
    }
}

// Three items lie on one tile and the bag has one free cell. The first fills it, the second finds
// no room and ends the loot, so two of the three stay on the floor.
TEST_F(GameScreenInteractionTest, AutoLootStopsAtTheFirstItemThatDoesNotFit)
{
    start(room());
    config.do_auto_loot = true;
    fill_inventory();
    Item* freed = inventory->find_item("stone0");
    inventory->remove_item(freed);
    delete freed;
    Item* first = make_item("first");
    Item* second = make_item("second");
    Item* third = make_item("third");
    for (Item* item : {first, second, third})
        ASSERT_TRUE(floor->drop_item(4, 3, item));
    screen.set_state(GameScreen_Playing);
    // Looting is set off by arriving, not by a call of its own: the hero is sent one tile to the
    // right and settle() lets the walk finish before the tile is counted.
    ASSERT_TRUE(screen.walk_hero_to(4, 3));
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(4, 3));
    int left = 0;
    for (GameObject* object : tile(4, 3)->objects)
        left += object->get_type() == Object_Item ? 1 : 0;
    EXPECT_EQ(left, 2) << "one taken, then the loot stops";
}

// The hint's word follows from what stands next to the hero, and an open door gives another word
// than a closed one. An empty expectation means that the hint must not be about to show.
TEST_F(GameScreenInteractionTest, ThePadHintSaysWhatTheNeighbourOffers)
{
    // The hint belongs to gamepad play, so the mode is switched on before the screen starts.
    profile.gamepad_mode = true;
    start(room());
    RecordingHint hint;
    screen.interaction_hint = &hint;
    struct Case
    {
        const char* name;
        std::function<void()> place;
        std::string said; // "" hidden
    };
    // Placing is wrapped in functions because each case lays the room anew; objects put down while
    // this table is built would belong to the floor before it.
    const Case cases[] = {
        {"nothing", [] {}, ""},
        {"closed door", [&] { tile(3, 2)->door = make_door(3, 2, false); }, "OPEN"},
        {"open door", [&] { tile(3, 2)->door = make_door(3, 2, true); }, "CLOSE"},
        {"shopkeeper", [&] { place_creature(new CountingNpc(), 4, 3); }, "SHOP"},
        {"fountain", [&] { lay(new ResourceFountain(0), 2, 3); }, "USE"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start(room());
        // One hint serves all cases, so words left by an earlier case would otherwise be read as
        // the answer of a later one.
        hint.said.clear();
        c.place();
        screen.update_interaction_hint(hero_tile());
        EXPECT_EQ(hint.said, c.said);
        EXPECT_EQ(hint.is_showing_soon(), !c.said.empty());
        tile(4, 3)->occupant = nullptr;
    }
    // The hint is a local of this test, while the screen belongs to the fixture and outlives it.
    screen.interaction_hint = nullptr;
}
