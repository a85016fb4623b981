/*
 * Opens and triggers trapped containers with an interface and a game screen in place, and checks
 * what the player would see and what gets counted. The fixture builds the font, the alerts and the
 * screen once; a test then rebuilds the floor for each random seed, clears the alert and the
 * counters, and acts on a new container. Since the outcome is drawn at random, the tests run over
 * a range of seeds and finally check that the possible outcomes did turn up. Results are read back
 * from the floor, the alert text, the run's statistics, the store and the achievements.
 */
#include "game/world/ItemContainer.h"

#include "engine/graphics/Font.h"
#include "game/data/GameStatistics.h"
#include "game/gui/Gui_Alerts.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/LeaderboardsAPI.h"
#include "game/play/Profile.h"
#include "game/world/Trap.h"
#include "support/GuiTestResources.h"
#include "tests/game/world/ContainerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
using Orvane::Vector2;

// The statistics the game adds to, by key.
class ContainerCountingStore : public LeaderboardsAPI
{
public:
    // Amounts under one key add up, so two calls with 1 make count return 2; the pointer is read
    // at once and not kept.
    void add_stat_int(const std::string& key, const int32_t* value) override { added[key] += *value; }
    int count(const std::string& key) const
    {
        // A lookup with find leaves the map as it is, so a key that was never added reads as 0
        // without gaining an entry.
        const auto found = added.find(key);
        return found == added.end() ? 0 : found->second;
    }
    std::map<std::string, int> added;
};

// A trapped container on the floor of a run on screen: the alert the trap's notice becomes and its colour are the
// interface's, and the run's counters, the statistics store and the achievements are the profile's and the game's.
class ContainerOnScreenTest : public ContainerFixture
{
protected:
    ContainerOnScreenTest()
    {
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        alerts = std::make_unique<Gui_Alerts>(Orvane::Vector2<float>(640, 480), 0.2f);
        screen.enter_scenes();
    }
    // The body of a destructor runs before the members are destroyed, so the screen shuts down
    // while the alerts, the profile and the achievements still exist.
    ~ContainerOnScreenTest() override { screen.shutdown(); }

    static int chebyshev(const Vector2<int>& a, const Vector2<int>& b)
    {
        // The larger of the two gaps, so a diagonal step counts as one: from (9, 6) to (11, 7) the
        // distance is 2.
        return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    }
    static bool shows(const std::vector<std::string>& texts, const std::string& text)
    {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::vector<std::string> floating_texts() const
    {
        std::vector<std::string> texts;
        CharacterIndications* layer = screen.get_indications();
        for (int i = 0; i < layer->get_count(); ++i)
            texts.push_back(layer->get_indication(i)->text);
        return texts;
    }
    std::string alert_text() const { return alerts->get_text()->get_text(); }
    float run_counter(GameCounter counter) const { return profile.statistics->counters[counter]; }

    // Members are destroyed from the last to the first, so the screen goes before the alerts and
    // the profile it works with. Keep it last.
    ContainerCountingStore store;
    Achievements achievements{temp / "stats.sav"};
    Profile profile;
    std::unique_ptr<Gui_Alerts> alerts;
    GameScreen screen;
};

TEST_F(ContainerOnScreenTest, ATrapOrLootContainerEitherCallsMonstersOrRainsLootAndNeverSaysEmpty)
{
    const Vector2<int> at(10, 5);
    bool saw_trap = false;
    bool saw_loot = false;
    // The loop stops as soon as both outcomes have been seen; 40 seeds are the upper limit.
    for (unsigned seed = 1; seed <= 40 && !(saw_trap && saw_loot); ++seed)
    {
        SCOPED_TRACE(seed);
        build_floor(FloorMapFixture::open_room());
        profile.statistics->reset();
        store.added.clear();
        // An empty alert wipes the text of the previous seed, so the comparisons below can't pass
        // on a leftover.
        alerts->show_alert("", Alert_Info);
        // The achievement counter is not reset between seeds, so the check further down compares
        // it with its value from before.
        const int beat_the_odds = achievements.get_counter(Achievement_BeatTheOdds).current;
        ItemContainer* crate = add_container(at.x, at.y);
        crate->trap_or_loot = true;
        crate->require_weapons = false;
        // Seeded after the floor and the crate are made, so nothing drawn while building them can
        // shift the outcome of open.
        Orvane::random_set_seed(seed);

        crate->open();

        EXPECT_FALSE(shows(floating_texts(), "EMPTY"));
        EXPECT_TRUE(crate->is_destroyed());
        EXPECT_FALSE(crate->armed);
        const std::vector<Item*> loot = items_on_floor();
        // Monsters on the floor tell which way the draw went.
        if (!floor->enemies.empty())
        {
            saw_trap = true;
            EXPECT_GE(floor->enemies.size(), 1u);
            EXPECT_LE(floor->enemies.size(), 3u);
            EXPECT_TRUE(loot.empty()) << "a sprung trap yields nothing";
            EXPECT_EQ(alert_text(), "Trap triggered!");
            EXPECT_EQ(run_counter(GameCounter_TrapsTriggered), 1.0f);
            EXPECT_EQ(store.count("FoundTrapLoot"), 0);
            continue;
        }
        saw_loot = true;
        EXPECT_EQ(alert_text(), "Disarmed trap");
        EXPECT_EQ(alerts->get_text()->color, Orvane::Color(13, 250, 10, 255));
        EXPECT_GE(loot.size(), 2u);
        EXPECT_LE(loot.size(), 8u);
        std::vector<float> start;
        for (Item* item : loot)
        {
            // Loot lies up to three columns to either side and up to three rows below, never
            // above: for a crate at (10, 5), columns 7 to 13 and rows 5 to 8.
            EXPECT_GE(item->tile.x, at.x - 3);
            EXPECT_LE(item->tile.x, at.x + 3);
            EXPECT_GE(item->tile.y, at.y);
            EXPECT_LE(item->tile.y, at.y + 3);
            // Taken before the animations run, as the height the fall starts from.
            start.push_back(item->position.y);
        }
        // The extra 50 ms carry the animations past the end of the fall, so the items rest exactly
        // on their tile centres.
        run_animations(ItemContainer::TRAP_LOOT_FALL_MS + 50.0f);
        for (size_t i = 0; i < loot.size(); ++i)
        {
            EXPECT_EQ(loot[i]->position, floor->tile_to_pixel_center(loot[i]->tile.x, loot[i]->tile.y));
            EXPECT_FLOAT_EQ(loot[i]->position.y - start[i], 480.0f) << "it falls in from a screen's height";
        }
        EXPECT_EQ(store.count("FoundTrapLoot"), 1);
        EXPECT_EQ(achievements.get_counter(Achievement_BeatTheOdds).current, beat_the_odds + 1);
        EXPECT_EQ(run_counter(GameCounter_TrapsTriggered), 0.0f);
    }
    // Without these two checks the test would pass even if one branch had never run.
    EXPECT_TRUE(saw_trap);
    EXPECT_TRUE(saw_loot);
}

TEST_F(ContainerOnScreenTest, AnArmedTrapCallsOneToItsCountOfMonstersNearbyOnce)
{
    const Vector2<int> at(9, 6);
    std::set<size_t> called;
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE(seed);
        build_floor(FloorMapFixture::open_room());
        profile.statistics->reset();
        alerts->show_alert("", Alert_Info);
        ItemContainer* crate = add_container(at.x, at.y);
        Orvane::random_set_seed(seed);

        crate->trigger(at);
        EXPECT_TRUE(floor->enemies.empty()) << "a trap that is not armed does nothing";
        EXPECT_EQ(alert_text(), "");

        crate->armed = true;
        crate->monster_count = 3;
        // The first call disarms the trap, so the second must add no monsters and leave the
        // counter at 1.
        crate->trigger(at);
        crate->trigger(at);

        EXPECT_FALSE(crate->armed);
        called.insert(floor->enemies.size());
        EXPECT_GE(floor->enemies.size(), 1u);
        EXPECT_LE(floor->enemies.size(), 3u);
        for (LiveObject* monster : floor->enemies)
            EXPECT_LE(chebyshev(monster->get_tile_position(), at), Trap::SPAWN_RADIUS);
        EXPECT_EQ(alert_text(), "Trap triggered!");
        EXPECT_EQ(run_counter(GameCounter_TrapsTriggered), 1.0f);
    }
    // The set keeps distinct group sizes; over 30 seeds every size from 1 to monster_count has to
    // occur.
    EXPECT_EQ(called, (std::set<size_t>{1, 2, 3}));
}
} // namespace
