/*
 * Opens containers and follows what comes out of them: contents, messages, statistics, traps and
 * the saved record. The first two tests check the broken state on a container without a floor. The
 * later ones mostly place a container on a small floor, set its fields, call open() and then look
 * at the floor's items, at the recorder's texts and counters, and at positions or fading once the
 * animations have run. Setting gen_content beforehand marks the contents as drawn, which keeps
 * random loot out of the tests that need exact contents. The last tests save to and restore from
 * DungeonProp records.
 */
#include "game/world/ItemContainer.h"

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
using ItemContainerTest = TestSupport::PlatformFixture;

// The constructor's last argument is the broken state, so each barrel starts whole and blocks the
// way. Once it is open, walkable_after alone decides whether creatures can pass, while interaction
// ends in both cases.
TEST_F(ItemContainerTest, BreakingOpenLetsCreaturesThroughOnlyWhenTheContainerSaysSo)
{
    struct Case
    {
        bool walkable_after;
        bool walkable_when_broken;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}})
    {
        ItemContainer barrel("objects", "barrel", "barrel_broken", false);
        barrel.walkable_after = c.walkable_after;
        ASSERT_FALSE(barrel.is_walkable());
        ASSERT_TRUE(barrel.is_interactive());

        barrel.open();

        EXPECT_TRUE(barrel.is_destroyed());
        EXPECT_EQ(barrel.is_walkable(), c.walkable_when_broken) << "walkable_after " << c.walkable_after;
        EXPECT_FALSE(barrel.is_interactive()) << "a broken container offers nothing more";
    }
}

TEST_F(ItemContainerTest, AContainerBrokenAlreadyStaysAsItIs)
{
    ItemContainer crate("objects", "crate", "crate_broken", true);
    // With walkable cleared, the way through can come only from walkable_after together with the
    // broken state given to the constructor.
    crate.walkable = false;
    crate.walkable_after = true;
    EXPECT_TRUE(crate.is_walkable()) << "restored broken: walkable at once";

    crate.open();
    EXPECT_TRUE(crate.is_destroyed());
}
} // namespace

#include "game/data/GameStatistics.h"
#include "game/rules/Enemy.h"
#include "game/rules/StatusEffect.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "support/RecordingRunEvents.h"
#include "tests/game/world/ContainerFixture.h"

#include <set>

namespace
{
using Orvane::Vector2;

// One floor tile walled in on every side, far enough from the borders that the search for a free tile runs.
const std::vector<std::string> NOOK = {
    "#########", "#########", "#########", "#########", "####.####", "#########", "#########", "#########",
};
// The single open tile of NOOK, as column and row counted from 0.
const Vector2<int> NOOK_TILE(4, 4);

// The larger of the two axis distances, so the eight tiles around a tile are all at 1 and the tile
// itself at 0: (4, 3) and (3, 2) differ by 1 on both axes and give 1.
int chebyshev(const Vector2<int>& a, const Vector2<int>& b)
{
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// What the containers tell the player and the run is written down; no adventure log is kept, as in a run without one.
class ContainerOnFloorTest : public ContainerFixture
{
protected:
    ContainerOnFloorTest() { events.keeping_log = false; }

    std::vector<std::string> floating_texts() const { return events.floating_texts_shown(); }
    std::string alert_text() const { return events.alert_text(); }
    float run_counter(GameCounter counter) const { return static_cast<float>(events.count_of_statistic(counter)); }

    TestSupport::RecordingRunEvents events;
};
} // namespace

// The room is 5 by 3 open tiles with the container in the middle, so all eight neighbours are
// free. A container that stays in the way must send its loot to those neighbours; one that can be
// walked over keeps it on its own tile.
TEST_F(ContainerOnFloorTest, TheContentsSpillOntoFreeTilesBesideIt)
{
    struct Case
    {
        bool walkable_after;
        bool on_own_tile; // the broken container lets its loot lie where it stood
    };
    for (const Case& c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.walkable_after);
        build_floor({"#######", "#.....#", "#.....#", "#.....#", "#######"});
        const Vector2<int> at(3, 2);
        ItemContainer* crate = add_container(at.x, at.y);
        crate->walkable_after = c.walkable_after;
        crate->gen_content = true;
        crate->items = {make_item("potion", 3), make_item("pebble"), make_item("idol")};
        // Taken before open(), which changes the picture and with it possibly the height; the
        // items start their flight from this point.
        const Vector2<float> raised(crate->position.x, crate->position.y - crate->get_height());

        crate->open();

        EXPECT_TRUE(crate->items.empty()) << "the items belong to the floor now";
        EXPECT_EQ(crate->get_area_name(), "door_open");
        const std::vector<Item*> spilled = items_on_floor();
        // Three items and not five: the potions stay one stack of 3.
        ASSERT_EQ(spilled.size(), 3u);
        for (Item* item : spilled)
        {
            SCOPED_TRACE(item->get_name());
            if (c.on_own_tile)
            {
                EXPECT_EQ(item->tile, at);
                EXPECT_EQ(item->position, floor->tile_to_pixel_center(at.x, at.y)) << "no flight onto its own tile";
            }
            else
            {
                // The tile is the landing place from the start, while the position still has to
                // travel there.
                EXPECT_EQ(chebyshev(item->tile, at), 1);
                EXPECT_EQ(item->position, raised) << "it flies out of the top of the container";
            }
        }
        // The extra 50 ms carry the animations past the end of the flight, when each item must lie
        // exactly on the centre of its tile.
        run_animations(ItemContainer::SCATTER_MS + 50.0f);
        for (Item* item : spilled)
            EXPECT_EQ(item->position, floor->tile_to_pixel_center(item->tile.x, item->tile.y));
    }
}

// In the nook there is nowhere to go: the walls take no item and the container does not give up
// its own tile. Contents drawn by open() must then be released by the container, for no floor tile
// owns them.
TEST_F(ContainerOnFloorTest, ContentsThatNoTileTakesAreLetGoAndTheLootIsDrawnOnlyOnce)
{
    build_floor(NOOK);
    ItemContainer* crate = add_container(NOOK_TILE.x, NOOK_TILE.y);
    crate->walkable_after = false;
    crate->loot_min = 2;
    crate->loot_max = 4;
    crate->open();
    EXPECT_TRUE(crate->gen_content);
    EXPECT_TRUE(crate->items.empty());
    EXPECT_TRUE(items_on_floor().empty()) << "released, which the sanitizer build checks";

    // Content drawn once stays drawn: a second generation adds nothing.
    ItemContainer* barrel = add_container(NOOK_TILE.x, NOOK_TILE.y);
    barrel->loot_min = 2;
    barrel->generate_content();
    const size_t drawn = barrel->items.size();
    EXPECT_GE(drawn, 1u);
    barrel->generate_content();
    EXPECT_EQ(barrel->items.size(), drawn);
}

// The message needs both an empty container and one that is not broken by a weapon. The second
// open() finds it broken already and must add no text.
TEST_F(ContainerOnFloorTest, OnlyAnEmptyContainerOpenedByHandSaysSoAndOnlyOnce)
{
    struct Case
    {
        const char* what;
        bool require_weapons;
        const char* holds;
        bool says_empty;
    };
    const Case cases[] = {
        {"empty, opened by hand", false, nullptr, true},
        {"empty, broken by a weapon", true, nullptr, false},
        {"holding something", false, "pebble", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        build_floor({"#####", "#...#", "#...#", "#####"});
        ItemContainer* crate = add_container(2, 1);
        crate->require_weapons = c.require_weapons;
        crate->gen_content = true;
        if (c.holds != nullptr)
            crate->items.push_back(make_item(c.holds));
        // The recorder keeps the texts of earlier rows, so this count is also the index of the
        // first text this row adds.
        const int texts_before = static_cast<int>(events.floating_texts.size());

        crate->open();
        crate->open();

        const std::vector<std::string> texts = floating_texts();
        EXPECT_EQ(static_cast<int>(texts.size()) - texts_before, c.says_empty ? 1 : 0);
        if (c.says_empty)
        {
            EXPECT_EQ(texts.back(), "EMPTY");
            EXPECT_EQ(events.floating_texts[static_cast<size_t>(texts_before)].over, crate);
        }
        EXPECT_FALSE(crate->is_interactive());
    }
}

// The broken-object counter rises only for a container that can be walked over afterwards, and
// once for two calls of open(). The noise wakes the rat four tiles away in every row, counted or
// not.
TEST_F(ContainerOnFloorTest, BreakingCountsOnceWakesSleepersAndADeletedContainerFadesAway)
{
    auto* sleeping = new StatusEffect();
    sleeping->name = "sleeping";
    // Registered under its own name, since the rat is given the effect by name below.
    database.status_effects[sleeping->name] = sleeping;
    struct Case
    {
        bool walkable_after;
        bool delete_on_use;
        float broken;
    };
    for (const Case& c : {Case{true, false, 1.0f}, Case{false, false, 0.0f}, Case{true, true, 1.0f}})
    {
        SCOPED_TRACE(testing::Message() << "walkable_after " << c.walkable_after << ", delete " << c.delete_on_use);
        build_floor(FloorMapFixture::open_room());
        events.statistics.clear();
        ItemContainer* crate = add_container(8, 5);
        crate->walkable_after = c.walkable_after;
        crate->delete_on_use = c.delete_on_use;
        crate->gen_content = true;
        auto* rat = new Enemy("rat");
        rat->add_status_effect("sleeping", -1);
        floor->add_character(rat, 12, 5);
        ASSERT_TRUE(rat->is_asleep());

        crate->open();
        crate->open();

        EXPECT_EQ(run_counter(GameCounter_ObjectsBroken), c.broken);
        EXPECT_FALSE(rat->is_asleep());
        // Halfway through the fade the container must still exist, partly transparent, so reading
        // its colour here is valid.
        run_animations(ItemContainer::FADE_OUT_MS / 2);
        EXPECT_EQ(crate->color.a < 255, c.delete_on_use);
        run_animations(ItemContainer::FADE_OUT_MS / 2 + 100.0f);
        // The tile is asked instead of the pointer, because a container deleted on use may be gone
        // by now.
        EXPECT_EQ(floor->find_object_of_type(Object_ItemContainer, 8, 5) == nullptr, c.delete_on_use)
            << "a container deleted on use leaves its tile once it has faded";
    }
}

// The minimum asked for is fixed, while the maximum is drawn anew on each call between loot_min
// and loot_max. The sets must match exactly, so the many rolls have to reach every allowed value
// and no other: 2 to 4 must yield 2, 3 and 4. A trap asks for at least 2, with a maximum from 4 to
// 8.
TEST_F(ContainerOnFloorTest, LootAskedForAContainerAndForATrap)
{
    ItemContainer crate(SHEET, "door", "door_open", false);
    struct Case
    {
        int loot_min, loot_max;
        std::set<int> maxima;
    };
    const Case cases[] = {
        {0, 2, {0, 1, 2}}, {2, 4, {2, 3, 4}}, {3, 1, {3}}, // a maximum below the minimum is lifted to it
    };
    for (const Case& c : cases)
    {
        crate.loot_min = c.loot_min;
        crate.loot_max = c.loot_max;
        std::set<int> maxima;
        for (int roll = 0; roll < 200; ++roll)
        {
            const LootSettings asked = crate.content_loot_settings();
            EXPECT_EQ(asked.min_count, c.loot_min);
            EXPECT_TRUE(asked.gold && !asked.equipment && asked.books && !asked.rich);
            maxima.insert(asked.max_count);
        }
        EXPECT_EQ(maxima, c.maxima) << "loot " << c.loot_min << ".." << c.loot_max;
    }

    std::set<int> maxima;
    for (int roll = 0; roll < 300; ++roll)
    {
        const LootSettings asked = ItemContainer::trap_loot_settings();
        EXPECT_EQ(asked.min_count, 2);
        EXPECT_TRUE(asked.gold && !asked.equipment && asked.books && !asked.rich);
        maxima.insert(asked.max_count);
    }
    EXPECT_EQ(maxima, (std::set<int>{4, 5, 6, 7, 8}));
}

// Opening a container with trap_or_loot set has a random outcome, so seeds are tried until one
// gives loot, at most 40. The drop must then end by itself, leave nothing on the floor and log
// why.
TEST_F(ContainerOnFloorTest, TrapLootInAWalledNookIsGivenUp)
{
    bool saw_loot = false;
    for (unsigned seed = 1; seed <= 40 && !saw_loot; ++seed)
    {
        build_floor(NOOK);
        events.alerts.clear();
        ItemContainer* crate = add_container(NOOK_TILE.x, NOOK_TILE.y);
        crate->trap_or_loot = true;
        crate->walkable_after = false;
        // Seeded after the floor and the container are made, so that their making cannot shift the
        // rolls of open().
        Orvane::random_set_seed(seed);
        logger.lines.clear();

        crate->open(); // returns: the drop gives up after its tries

        // The alert tells which way the roll went; alerts were cleared for this round, so an
        // earlier one cannot be mistaken for it.
        saw_loot = alert_text() == "Disarmed trap";
        if (!saw_loot)
            continue;
        EXPECT_TRUE(items_on_floor().empty());
        const bool logged =
            std::any_of(logger.lines.begin(), logger.lines.end(),
                        [](const std::string& line) {
                            // A rfind from position 0 that returns 0 means the line begins with
                            // this text.
                            return line.rfind("1:Trap loot", 0) == 0 && line.find("no free tile") != std::string::npos;
                        });
        EXPECT_TRUE(logged);
    }
    // Without this the test would pass even if no seed gave loot and the checks above were
    // skipped.
    EXPECT_TRUE(saw_loot);
}

// The floor was built without enemies, so any found after open() came with the trap. Springing it
// must neither replace the spill of the contents nor count more than once.
TEST_F(ContainerOnFloorTest, AContainerHidingATrapSpringsItWhenItBreaks)
{
    build_floor(FloorMapFixture::open_room());
    ItemContainer* crate = add_container(9, 6);
    crate->gen_content = true;
    crate->items = {make_item("pebble")};
    crate->armed = true;
    crate->open();
    EXPECT_FALSE(floor->enemies.empty());
    EXPECT_EQ(items_on_floor().size(), 1u) << "its contents spill all the same";
    EXPECT_EQ(run_counter(GameCounter_TrapsTriggered), 1.0f);
}

namespace
{
// Joins the record's parallel lists of keys and values, keeping their order, so that one
// comparison covers names, values and sequence.
std::vector<std::pair<std::string, std::string>> container_pairs_of(const DungeonProp& prop)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i < prop.keys.size(); ++i)
        pairs.emplace_back(prop.keys[i], prop.values[i]);
    return pairs;
}
} // namespace

TEST_F(ContainerOnFloorTest, ARecordRestoresTheSameContainer)
{
    ItemContainer crate(SHEET, "door", "door_open", false);
    crate.name = "crate";
    crate.set_tile_position(4, 7);
    crate.armed = true;
    crate.gen_content = true;
    crate.unlocked = false;
    crate.trap_or_loot = true;
    crate.items = {make_item("potion", 3), make_item("pebble")};
    crate.custom_loot = {"idol", "potion"};
    DungeonProp saved(Object_ItemContainer, "");
    crate.fill_prop(saved);

    const auto pairs = container_pairs_of(saved);
    // The container's own pairs are the last 12; the ones before them are not spelled out here,
    // but the comparison of whole records below covers them. A new key in the container's part
    // means changing this number too.
    const std::vector<std::pair<std::string, std::string>> own(pairs.end() - 12, pairs.end());
    EXPECT_EQ(own, (std::vector<std::pair<std::string, std::string>>{
                       {"trapped", "1"},
                       {"gen_content", "1"},
                       {"destroyed", "0"},
                       {"unlocked", "0"},
                       {"items", "2"},
                       {"trap_or_loot", "1"},
                       {"delete_on_use", "0"},
                       {"item0", "potion:5:3"},
                       {"item1", "pebble:0:1"},
                       {"custom_loot", "2"},
                       {"custom_loot_item0", "idol"},
                       {"custom_loot_item1", "potion"},
                   }));

    ItemContainer restored(SHEET, "door", "door_open", false);
    // Set against the saved value, so that the later match proves that the flag was read.
    restored.armed = false;
    restored.update_from_prop(saved);
    EXPECT_FALSE(restored.is_unlocked());
    DungeonProp again(Object_ItemContainer, "");
    restored.fill_prop(again);
    // Saving the restored container must give the same pairs again, which checks every saved field
    // without naming it.
    EXPECT_EQ(container_pairs_of(again), pairs);

    // Nothing inside and no custom loot: a count of 0 and no list.
    ItemContainer empty(SHEET, "door", "door_open", true);
    DungeonProp bare(Object_ItemContainer, "");
    empty.fill_prop(bare);
    std::string value;
    EXPECT_TRUE(bare.get_string("items", value));
    EXPECT_EQ(value, "0");
    // The item count is written even when it is 0, but an empty custom loot list leaves out its
    // count as well.
    EXPECT_FALSE(bare.get_string("custom_loot", value));
    EXPECT_FALSE(bare.get_string("item0", value));
}

// A count limits which numbered entries are read but does not promise that they exist. With a huge
// count, entries 0 and 9 are both found and the gap between them is skipped; with a count of 1,
// entry 1 is ignored; a negative count reads none. An item text that lacks its numbers is dropped
// without losing the items after it.
TEST_F(ContainerOnFloorTest, ARestoreReadsOnlyThePairsTheRecordHolds)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> pairs;
        std::vector<std::string> custom_loot;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"a huge custom loot count",
         {{"custom_loot", "2147483647"}, {"custom_loot_item0", "idol"}, {"custom_loot_item9", "potion"}},
         {"idol", "potion"},
         {}},
        {"a count below the entries",
         {{"custom_loot", "1"}, {"custom_loot_item0", "idol"}, {"custom_loot_item1", "x"}},
         {"idol"},
         {}},
        {"a negative count", {{"custom_loot", "-5"}, {"custom_loot_item0", "idol"}}, {}, {}},
        {"a huge item count", {{"items", "2147483647"}, {"item0", "potion:5:2"}}, {}, {"potion"}},
        {"a damaged item", {{"items", "2"}, {"item0", "potion"}, {"item1", "pebble:0:1"}}, {}, {"pebble"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DungeonProp record(Object_ItemContainer, "crate");
        for (const auto& [key, value] : c.pairs)
            record.add(key, value);
        ItemContainer crate(SHEET, "door", "door_open", false);
        crate.update_from_prop(record);
        EXPECT_EQ(crate.custom_loot, c.custom_loot);
        std::vector<std::string> names;
        for (Item* item : crate.items)
            names.push_back(item->get_name());
        EXPECT_EQ(names, c.items);
    }

    // Flags the record leaves out keep their values.
    DungeonProp partial(Object_ItemContainer, "crate");
    partial.add("destroyed", "1");
    ItemContainer crate(SHEET, "door", "door_open", false);
    crate.armed = true;
    crate.trap_or_loot = true;
    crate.update_from_prop(partial);
    EXPECT_TRUE(crate.is_destroyed());
    EXPECT_TRUE(crate.armed);
    EXPECT_TRUE(crate.trap_or_loot);
    // Neither the record nor the test sets this flag, so the constructor's value must remain.
    EXPECT_TRUE(crate.is_unlocked());
}
