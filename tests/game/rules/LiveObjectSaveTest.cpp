/*
 * Saves creatures into a record, restores them and checks what comes back, also from damaged
 * records. A record is a list of key and value texts, in which a key such as stat_mods says how
 * many numbered keys such as stat_mod0 to look for. Restoring has to be silent: no hook runs and
 * no listener is told, since a saved creature already carries the results. Effects and abilities
 * are saved by name and found again in the database, so the fixture registers both before a test
 * starts.
 */
#include "game/data/Database.h"
#include "game/rules/Ability.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatusEffect.h"
#include "game/world/DungeonProp.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// Shared by both listener functions and not reset between tests, so a test sets it to 0 before it
// counts.
int told = 0;
void count_told(const std::string&)
{
    ++told;
}
void count_learned(Ability*)
{
    ++told;
}

// Counts the hooks that gaining an effect or healing would call, so that a restore which applied
// something again would show as a number above 0.
class SavedCreature : public LiveObject
{
public:
    SavedCreature() : LiveObject(Creature_Enemy) { name = "rat"; }
    int on_status_effect_added(StatusEffect*) override
    {
        ++hooks;
        return 0;
    }
    void on_hp_restored(int) override { ++hooks; }
    int hooks = 0;
};

// The content a saved creature names: the status effect "poison" and the ability "bite".
class LiveObjectSaveTest : public TestSupport::PlatformFixture
{
protected:
    LiveObjectSaveTest()
    {
        poison = new StatusEffect();
        poison->name = "poison";
        database.status_effects["poison"] = poison;
        bite = new Ability_Attack();
        bite->name = "bite";
        // Above 0, so that start_cooldown has something to start and the restored cooldown of 0
        // means that it was not saved.
        bite->cooldown = 4;
        database.abilities["bite"] = bite;
    }

    // A record as a saved rat holds it: 80 hp, the given extra pairs after the stats.
    static DungeonProp record(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        // The has_stat key announces the base stats, and stat5 is the maximum of hit points. Every
        // damaged record built on this one should therefore still restore 30 of 80.
        DungeonProp prop(Object_Entity, "rat");
        prop.add("cur_hp", "30");
        prop.add("has_stat", "1");
        prop.add("stat5", "80");
        for (const auto& [key, value] : pairs)
            prop.add(key.c_str(), value.c_str());
        return prop;
    }

    // Adds up the lists of all stats, so a modifier restored under the wrong stat is counted too.
    static size_t modifier_count(const LiveObject& creature)
    {
        size_t count = 0;
        for (const auto& list : creature.modifiers)
            count += list.size();
        return count;
    }

    Database database{Database::EMPTY};
    StatusEffect* poison = nullptr; // the database's
    Ability* bite = nullptr;        // the database's
};
} // namespace

TEST_F(LiveObjectSaveTest, ACreatureComesBackAsItWasWithoutApplyingAnything)
{
    SavedCreature saved;
    saved.set_label("Giant rat");
    saved.unique_name = "Gnawbert";
    saved.color = Orvane::Color(200, 100, 50, 128);
    saved.set_scale(1.5f, 2.0f);
    saved.set_direction(Direction_Right);
    saved.set_base_stat(Stat_Hp, 40);
    saved.set_base_stat(Stat_Mana, 12);
    saved.current_hp = 33;
    saved.current_mana = 7;
    saved.add_modifier(Stat_Hp, Modifier_Add, 10.0f, 0, true);
    saved.add_modifier(Stat_CurrentHp, Modifier_Multiply, -0.1f, 3, false);
    saved.add_modifier(Stat_Agility, Modifier_Multiply, 1.5f, 4, false);
    saved.add_status_effect("poison", 3);
    // The second helping joins the first: one stack with the counters 3 and 2, not two entries.
    saved.add_status_effect("poison", 2);
    saved.learn_ability(bite);
    saved.start_cooldown(bite);

    DungeonProp prop(Object_Entity, "");
    saved.fill_prop(prop);
    // The order of the keys is part of what is checked: eleven plain fields, then has_stat and the
    // first stat.
    const std::vector<std::string> leading(prop.keys.begin(), prop.keys.begin() + 13);
    EXPECT_EQ(leading, (std::vector<std::string>{"dir", "cur_hp", "cur_mana", "unique_name", "label_name", "c_r",
                                                 "c_g", "c_b", "c_a", "scale_x", "scale_y", "has_stat", "stat0"}));
    std::string text;
    // Agility is stat 2 and comes before hit points at 5 and current hit points at 20, so its
    // modifier gets number 0 although it was added last. The text holds the stat, the permanent
    // flag, the turns, the kind and the value.
    ASSERT_TRUE(prop.get_string("stat_mod0", text));
    EXPECT_EQ(text, "2:0:4:1:1.500000") << "numbered over all lists in stat order";
    ASSERT_TRUE(prop.get_string("stats_effect0", text));
    EXPECT_EQ(text, "poison:0:2:3:2") << "one stack with a counter per level";
    ASSERT_TRUE(prop.get_string("scale_x", text));
    EXPECT_EQ(text, "1.5");

    SavedCreature restored;
    told = 0;
    // The listeners are attached before the restore, so anything told during it would be counted.
    restored.status_effect_added_listeners.push_back(CharStats::NameListener(&count_told));
    restored.ability_learned_listeners.push_back(CharStats::AbilityListener(&count_learned));
    restored.update_from_prop(prop);

    EXPECT_EQ(restored.get_label(), "Giant rat");
    EXPECT_EQ(restored.unique_name, "Gnawbert");
    EXPECT_EQ(restored.color, Orvane::Color(200, 100, 50, 128));
    EXPECT_EQ(restored.get_scale(), Vector2<float>(1.5f, 2.0f));
    EXPECT_EQ(restored.get_direction(), Direction_Right);
    EXPECT_FALSE(restored.is_flipped_x()) << "the mirror waits for the next turn";
    EXPECT_EQ(restored.base_stats, saved.base_stats);
    EXPECT_EQ(restored.current_hp, 33);
    EXPECT_EQ(restored.current_mana, 7);
    EXPECT_EQ(modifier_count(restored), 3u);
    ASSERT_EQ(restored.modifiers[Stat_CurrentHp].size(), 1u);
    EXPECT_FLOAT_EQ(restored.modifiers[Stat_CurrentHp][0].value, -0.1f);
    EXPECT_EQ(restored.modifiers[Stat_CurrentHp][0].kind, Modifier_Multiply);
    EXPECT_EQ(restored.modifiers[Stat_CurrentHp][0].turns, 3);
    EXPECT_TRUE(restored.modifiers[Stat_Hp][0].permanent);
    ASSERT_EQ(restored.status_effects.size(), 1u);
    EXPECT_EQ(restored.status_effects[0]->name, "poison");
    // The restored stack points at the database's own definition, not at a copy.
    EXPECT_EQ(restored.status_effects[0]->definition, poison);
    EXPECT_EQ(restored.status_effects[0]->counters, (std::vector<int>{3, 2}));
    // The base of 40 plus the permanent modifier of 10; the timed modifiers belong to other stats.
    EXPECT_EQ(restored.max_hp(), 50);
    EXPECT_EQ(restored.hooks, 0) << "restoring applies nothing";
    EXPECT_EQ(told, 0) << "and tells nobody";
    ASSERT_EQ(restored.abilities.size(), 1u);
    EXPECT_EQ(restored.abilities[0].ability, bite);
    // The ability was cooling down when it was saved, but it comes back ready for use.
    EXPECT_EQ(restored.abilities[0].cooldown, 0);
}

TEST_F(LiveObjectSaveTest, CurrentHitPointsAreCutToTheMaximumOfTheBaseStatsAlone)
{
    SavedCreature saved;
    saved.set_base_stat(Stat_Hp, 60);
    saved.add_modifier(Stat_Hp, Modifier_Add, 10.0f, 5, false);
    // The base of 60 and this 10 allow 70 hit points at the time of saving. The restore bounds the
    // current value by the base alone, so 70 becomes 60 even though the maximum is 70 again
    // afterwards.
    saved.current_hp = 70;
    ASSERT_EQ(saved.max_hp(), 70);
    DungeonProp prop(Object_Entity, "rat");
    saved.fill_prop(prop);

    SavedCreature restored;
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.current_hp, 60);
    EXPECT_EQ(restored.max_hp(), 70) << "the modifier is back";
}

TEST_F(LiveObjectSaveTest, DamagedRecordsRestoreWhatIsValidAndSkipTheRest)
{
    // An empty counters list means that no status effect may come back at all, and a null logged
    // means that no message is checked.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> pairs;
        size_t modifiers;
        std::vector<int> counters; // of the one stack expected, or empty for none
        size_t abilities;
        const char* logged;
    };
    // Damage costs only the entry it sits in. Stats 22 and -1 lie outside the lists, so the first
    // row keeps just the modifier of stat 3. A count is an upper bound on what is looked for: 2^31
    // with one entry present gives one, a gap at stat_mod1 still lets stat_mod2 through, and -4 or
    // "x" gives none. The number of counters works alike: a claim of 1 keeps only the 4 of 4:2:9,
    // while a claim of 5 keeps the two that are there.
    const Case cases[] = {
        {"a stat number past the lists",
         {{"stat_mods", "3"}, {"stat_mod0", "22:0:3:0:5"}, {"stat_mod1", "-1:0:3:0:5"}, {"stat_mod2", "3:0:3:0:5"}},
         1, {}, 0, "1:Skipping damaged stat modifier (22:0:3:0:5)"},
        {"a count of 2^31", {{"stat_mods", "2147483648"}, {"stat_mod0", "3:0:3:0:5"}}, 1, {}, 0, nullptr},
        {"a negative count", {{"stat_mods", "-4"}, {"stat_mod0", "3:0:3:0:5"}}, 0, {}, 0, nullptr},
        {"a modifier cut short", {{"stat_mods", "2"}, {"stat_mod0", "3:0:3"}, {"stat_mod1", "3"}}, 0, {}, 0,
         "1:Skipping damaged stat modifier (3:0:3)"},
        {"a numbered key missing", {{"stat_mods", "3"}, {"stat_mod0", "1:0:3:0:5"}, {"stat_mod2", "2:0:3:0:5"}}, 2, {},
         0, nullptr},
        {"more counters claimed than held", {{"stats_effects", "1"}, {"stats_effect0", "poison:0:5:4:2"}}, 0, {4, 2},
         0, nullptr},
        {"fewer counters claimed than held", {{"stats_effects", "1"}, {"stats_effect0", "poison:0:1:4:2:9"}}, 0, {4},
         0, nullptr},
        {"a stack without counters", {{"stats_effects", "1"}, {"stats_effect0", "poison:0:-3:4"}}, 0, {}, 0,
         "1:Skipping status effect without turns (poison:0:-3:4)"},
        {"an effect the database does not know",
         {{"stats_effects", "2"}, {"stats_effect0", "ghostly:0:1:4"}, {"stats_effect1", "poison:1:1:6"}}, 0, {6}, 0,
         "1:Dropping unknown status effect ghostly"},
        {"a stack count of 2^31", {{"stats_effects", "2147483647"}, {"stats_effect0", "poison:0:1:2"}}, 0, {2}, 0,
         nullptr},
        // Once decremented at the end of the turn: an abort under the sanitizer, 2^31 turns without it.
        {"a counter of the smallest int", {{"stats_effects", "1"}, {"stats_effect0", "poison:0:1:-2147483648"}}, 0,
         {-1}, 0, "1:Status effect poison: turns outside -1..1000 brought within"},
        {"counters beyond any effect's turns", {{"stats_effects", "1"}, {"stats_effect0", "poison:0:2:2147483647:-7"}},
         0, {1000, -1}, 0, "1:Status effect poison: turns outside -1..1000 brought within"},
        {"an unknown ability and a count of 2^31",
         {{"abilities", "2147483648"}, {"ability_0", "fireball"}, {"ability_1", "bite"}}, 0, {}, 1, nullptr},
        {"numbers that are not numbers", {{"stat_mods", "x"}, {"stat_mod0", "3:0:3:0:5"}}, 0, {}, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        // The logger outlives the row, and a message from an earlier row could otherwise satisfy
        // this one's check.
        logger.lines.clear();
        SavedCreature restored;
        restored.update_from_prop(record(c.pairs));
        // The undamaged fields are checked in every row, since a bad entry must not stop the rest
        // of the restore.
        EXPECT_EQ(restored.current_hp, 30) << c.what;
        EXPECT_EQ(restored.max_hp(), 80) << c.what;
        EXPECT_EQ(modifier_count(restored), c.modifiers) << c.what;
        if (c.counters.empty())
        {
            EXPECT_TRUE(restored.status_effects.empty()) << c.what;
        }
        else
        {
            ASSERT_EQ(restored.status_effects.size(), 1u) << c.what;
            EXPECT_EQ(restored.status_effects[0]->counters, c.counters) << c.what;
            EXPECT_EQ(restored.status_effects[0]->definition, poison) << c.what;
        }
        EXPECT_EQ(restored.abilities.size(), c.abilities) << c.what;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE(logger.has(c.logged)) << c.what;
        }
        restored.end_turn(); // whatever came back ticks safely
    }
}

TEST_F(LiveObjectSaveTest, BadFieldsKeepTheCurrentValuesOrAreBoundedAndAMissingStatsBlockKeepsTheStats)
{
    SavedCreature restored;
    restored.set_base_stat(Stat_Hp, 25);
    restored.current_hp = 25;
    restored.set_direction(Direction_Left);
    DungeonProp prop(Object_Entity, "rat");
    // No direction has the number 7, so Left stays. Colours are bounded instead: 300 becomes 255
    // and -5 becomes 0. The scale has no y in this record, so y keeps its 1.
    prop.add("dir", "7");
    prop.add("c_r", "300");
    prop.add("c_a", "-5");
    // Without has_stat the base of 25 stays in force, and 999 is cut to it.
    prop.add("cur_hp", "999");
    prop.add("scale_x", "2");
    prop.add("stat_mods", "1");
    // Modifiers do not depend on the stats block: this one, for stat 20, the current hit points,
    // is restored although has_stat is missing.
    prop.add("stat_mod0", "20:0:2:1:-0.5");
    restored.update_from_prop(prop);
    EXPECT_EQ(restored.get_direction(), Direction_Left);
    EXPECT_EQ(restored.color.r, 255);
    EXPECT_EQ(restored.color.a, 0);
    EXPECT_EQ(restored.get_scale(), Vector2<float>(2.0f, 1.0f));
    EXPECT_EQ(restored.max_hp(), 25);
    EXPECT_EQ(restored.current_hp, 25);
    EXPECT_EQ(restored.modifiers[Stat_CurrentHp].size(), 1u);
}
