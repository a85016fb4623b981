/*
 * Drives the rules of abilities on a small drawn floor and checks what each one leaves behind:
 * creature values, tile occupants, held turns, floating texts, alerts and log lines. A test places
 * creatures, fills in an ability by hand and calls it by one of its entry points: effects on a
 * user and target, a hit on a tile, an act at a tile, or the making of a visual. The fixture's
 * recorder keeps what the player would be told, its database stands in for the game's content, and
 * its animations move only when a test advances them. Chance is tamed by seeding the random
 * generator just before the call or by using chances of 0 and 1. Creatures are counted references
 * that must be released while the floor and the run still stand, so tests looping over cases empty
 * the owned list themselves at the end of each pass.
 */
#include "game/rules/Ability.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/ParticleSystemDefs.h"
#include "engine/graphics/SpriteFont.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/DatabaseConfig.h"
#include "game/data/DungeonDefinition.h"
#include "game/data/EntityDefinition.h"
#include "game/data/Gold.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/ObjectDefinition.h"
#include "game/data/RunRecord.h"
#include "game/rules/Enemy.h"
#include "game/rules/Inventory.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/rules/Pet.h"
#include "game/rules/RunEvents.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Effect.h"
#include "game/world/Hazard.h"
#include "support/GuiTestResources.h"
#include "support/HostileNumbers.h"
#include "support/RecordingRunEvents.h"
#include "support/TestRun.h"
#include "tests/game/rules/AbilityFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A bare database whose pet factory makes a plain pet and writes down what it was asked for.
class SummonDatabase : public Database
{
public:
    SummonDatabase() : Database(Database::EMPTY) {}
    // Keeps the arguments as they came, so a test can compare the very pointers it put into the
    // database. Only the latest creature is remembered in made, and the fixture's destructor
    // releases that one, so a test using this factory should summon once.
    LiveObject* create_pet(EntityDefinition* definition, EntityStats* stats, EntityEquipment* equipment,
                           int level) override
    {
        asked_entity = definition;
        asked_stats = stats;
        asked_equipment = equipment;
        asked_level = level;
        made = new LiveObject(Creature_Pet);
        made->label = "Knight";
        // Faces left on purpose: the summon test expects the pet to face down afterwards, which
        // shows that the ability turned it.
        made->set_direction(Direction_Left);
        return made;
    }

    // Null and 0 until the factory is asked. A made that is still null is how the tests tell that
    // a refused summon stopped before creating anything.
    EntityDefinition* asked_entity = nullptr;
    EntityStats* asked_stats = nullptr;
    EntityEquipment* asked_equipment = nullptr;
    int asked_level = 0;
    LiveObject* made = nullptr;
};

// The hero's inventory of the run while it lives, of the inventory window's 7 x 5 cells.
class AbilityHeroInventory : public Inventory
{
public:
    // The 35 cells matter to the theft tests, which fill all of them or leave all of them empty.
    // Being made current in the constructor is what lets an ability find this bag, since no test
    // passes it in; so declare it before the theft and keep it in scope until the checks are done.
    AbilityHeroInventory() : Inventory(7, 5) { Inventory::set_current(this); }
};

// A drawn floor in a run, with what the rules tell the player (floating texts, alerts, log lines), the turn handler
// and the animations. The hero stands at '@'; creatures are released before the floor goes.
class AbilityTest : public AbilityFixture
{
protected:
    // Coordinates count from the top left corner at (0, 0), so the '@' in the third row and fourth
    // column puts the hero at (3, 2). Free floor runs from (1, 1) to (5, 3), and the tests' fixed
    // tiles such as (4, 2) rest on this drawing. All tiles start seen because knockback and theft
    // do nothing to a victim out of view.
    AbilityTest()
    {
        Orvane::random_set_seed(20261215);
        build({
            "#######",
            "#.....#",
            "#..@..#",
            "#.....#",
            "#######",
        });
        set_seen(true);
    }
    // The release has to happen in this body: the turn handler, animations and recorder are
    // members of this class and are destroyed right after it, before the base class and its floor.
    // The summoned pet is released apart because it is not in the owned list.
    ~AbilityTest() override
    {
        release_owned();
        if (database.made != nullptr)
            database.made->release();
    }

    // Files the effect under its name and returns the same pointer for use in an ability's list.
    // Tests look an effect up on a creature by name, while the shown and logged texts use the
    // label, hence the two arguments.
    StatusEffect* add_status_effect(const std::string& name, const std::string& label)
    {
        auto* effect = new StatusEffect();
        effect->name = name;
        effect->label = label;
        effect->turns = 3;
        database.status_effects[name] = effect;
        return effect;
    }

    // Describes the trap that a trap ability looks for. Registering it is a separate step so that
    // a test can leave it out and see the ability refuse.
    ObjectDefinition* add_trap_definition()
    {
        auto* trap = new ObjectDefinition();
        trap->name = "hazard_trap";
        trap->label = "Trap";
        trap->sheet = SHEET;
        trap->image = "door";
        trap->walkable = true;
        // Names and values are matched by position, so "amount_damage" takes "12.5" and
        // "cast_shadow" takes "0". Both lists must stay the same length and order. The property
        // for percent damage is left out so that its default can be checked.
        trap->prop_names = {"can_be_disabled", "cast_shadow", "sound_use", "amount_damage"};
        trap->prop_values = {"1", "0", "trap_spikes", "12.5"};
        database.add_object(trap, "common");
        return trap;
    }

    // Forgets the floating texts shown so far.
    void expire_texts() { events.floating_texts.clear(); }
    // Forgets the alerts shown so far.
    void forget_alert() { events.alerts.clear(); }

    std::string alert_text() const { return events.alert_text(); }
    std::vector<std::string> floating_texts() const { return events.floating_texts_shown(); }
    // How many cells of the inventory hold an item.
    static size_t held(const Inventory& inventory)
    {
        // Counts occupied cells, not pieces, so an item lying in one cell adds one whatever its
        // amount.
        size_t count = 0;
        for (int i = 0; i < inventory.cell_count(); ++i)
            count += inventory.at(i) != nullptr ? 1 : 0;
        return count;
    }

    // Members are destroyed in the reverse of this order: the run goes first, then the turn
    // handler, animations and recorder, and the database last. Keep the database on top so that
    // the others can still reach it while they go.
    SummonDatabase database;
    TestSupport::RecordingRunEvents events;
    Orvane::AnimationManager animations;
    TurnHandler turns;
    TestSupport::TestRun test_run;
};

// Adds an operation to the list run when the ability takes effect. With on_target false it acts on
// the user instead. The three turns show only for stats changed by modifiers; an operation on
// current hit points or mana changes the value at once. The ability holds the operation, and the
// returned pointer is for further changes.
StatusOperation* add_start_operation(Ability& ability, const std::string& stat, int kind, float amount, bool on_target)
{
    StatusOperation* operation = ability.add_operation("start");
    operation->set_stat_name(stat);
    operation->kind = kind;
    operation->amount = amount;
    operation->on_target = on_target;
    operation->turns = 3;
    return operation;
}
} // namespace

TEST(Castable, TheAreaIsCentredOnTheTileAndAnEvenSizeReachesUpAndLeft)
{
    struct Case
    {
        Vector2<int> size;
        Orvane::Rectangle<int> covered;
    };
    // The corner is the tile minus half the size in whole numbers. For a width of 5 that is 10 - 2
    // = 8, covering 8 to 12 evenly; for a width of 2 it is 10 - 1 = 9, covering 9 and 10, so the
    // extra tile lies to the left or above.
    const Case cases[] = {
        {{3, 3}, {9, 9, 3, 3}},
        {{2, 2}, {9, 9, 2, 2}},
        {{1, 1}, {10, 10, 1, 1}},
        {{5, 1}, {8, 10, 5, 1}},
    };
    for (const Case& c : cases)
    {
        Spell spell;
        spell.area = c.size;
        const Orvane::Rectangle<int> area = spell.area_at(Vector2<int>(10, 10));
        EXPECT_EQ(area.x, c.covered.x) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(area.y, c.covered.y) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(area.width, c.covered.width);
        EXPECT_EQ(area.height, c.covered.height);
    }
}

TEST_F(AbilityTest, ACertainEffectIsAlwaysAppliedAndNeverReported)
{
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    Ability_Attack bite;
    // Each entry holds the effect, its chance from 0 to 1, and whether it is aimed at the target.
    // One is aimed each way here, so a mix-up of user and target would show on both creatures.
    bite.status_effects.push_back({add_status_effect("poison", "Poison"), 1.0f, true});
    bite.status_effects.push_back({add_status_effect("rage", "Rage"), 1.0f, false});
    // A certain effect must not depend on the roll, so it is tried under twenty seeds. A single
    // failed roll among them would leave a log line and a floating text, which the checks below
    // would catch.
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        Orvane::random_set_seed(seed);
        bite.apply_effects(hero, rat);
    }
    EXPECT_TRUE(rat->has_status_effect("poison"));
    EXPECT_FALSE(rat->has_status_effect("rage"));
    EXPECT_TRUE(hero->has_status_effect("rage")) << "an effect not cast on the target goes to the user";
    EXPECT_FALSE(hero->has_status_effect("poison"));
    EXPECT_TRUE(events.log_lines.empty());
    EXPECT_TRUE(floating_texts().empty());
}

TEST_F(AbilityTest, AnEffectAimedAtTheTargetSparesAUserThatIsItsOwnTarget)
{
    LiveObject* hero = add_hero();
    Spell curse;
    // One chance is 1 and the other 0, so both outcomes of a roll are covered: had the roll been
    // made, the first would be applied and the second reported as failed. Neither may happen when
    // user and target are the same creature.
    curse.status_effects.push_back({add_status_effect("poison", "Poison"), 1.0f, true});
    curse.status_effects.push_back({add_status_effect("slow", "Slow"), 0.0f, true});
    curse.apply_effects(hero, hero);
    EXPECT_FALSE(hero->has_status_effect("poison"));
    EXPECT_FALSE(hero->has_status_effect("slow"));
    EXPECT_TRUE(events.log_lines.empty()) << "neither applied nor reported";
    EXPECT_TRUE(floating_texts().empty());
}

TEST_F(AbilityTest, AFailedRollIsShownOverItsVictimAndLogged)
{
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    Ability_Attack bite;
    // A chance of 0 fails under whatever seed is set, so the test needs no seed of its own. Texts
    // and log lines come in the order of this list, which the indexes below rely on.
    bite.status_effects.push_back({add_status_effect("poison", "Poison"), 0.0f, true});
    bite.status_effects.push_back({add_status_effect("rage", "Rage"), 0.0f, false});
    bite.apply_effects(hero, rat);

    EXPECT_FALSE(rat->has_status_effect("poison"));
    EXPECT_FALSE(hero->has_status_effect("rage"));
    ASSERT_EQ(floating_texts(), (std::vector<std::string>{"Poison FAILED", "Rage FAILED"}));
    EXPECT_EQ(events.floating_texts[0].over, rat);
    EXPECT_EQ(events.floating_texts[1].over, hero) << "a failed self effect fails on the user";
    EXPECT_EQ(events.floating_texts[0].kind, Indication_Notice);
    const std::vector<TestSupport::RecordingRunEvents::LogLine>& lines = events.log_lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Poison failed on Rat");
    EXPECT_EQ(lines[1].text, "Rage failed on Hero");
    EXPECT_EQ(lines[0].color, Orvane::Color(0, 100, 0, 255));
}

TEST_F(AbilityTest, InJapaneseTheFailureLineNamesTheVictimFirst)
{
    std::filesystem::create_directories(temp / "database/lang");
    std::ofstream(temp / "database/lang/japanese.lang")
        << "<lines><line original=\"%s failed on %s\">%s\xE3\x81\xAB %s</line>"
           "<line original=\"FAILED\">X</line></lines>";
    resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
    Localization localization;
    // The language reloads the content: the test's database stands aside for the switch.
    Database::instance = nullptr;
    // Entering Japanese sets the fonts' size offset for the whole process: the tests after this one get it back.
    const float font_size_offset = Orvane::get_font_size_offset();
    localization.set_language("japanese");
    Database::instance = &database;
    // Put back before the first ASSERT, because a failing ASSERT leaves the test at once and would
    // skip a later restore.
    Orvane::set_font_size_offset(font_size_offset);
    ASSERT_EQ(localization.current_language(), "japanese");
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    Ability_Attack bite;
    bite.status_effects.push_back({add_status_effect("poison", "Poison"), 0.0f, true});
    bite.apply_effects(hero, rat);
    ASSERT_EQ(events.log_lines.size(), 1u);
    // Both placeholders in the translated line are plain, so the translation alone cannot swap the
    // names: the ability itself must pass the victim first for this language. Searching backwards
    // from position 0 and expecting 0 is a test for the beginning of the text.
    EXPECT_EQ(events.log_lines[0].text.rfind("Rat\xE3\x81\xAB Poison", 0), 0u)
        << events.log_lines[0].text;
    EXPECT_EQ(floating_texts(), std::vector<std::string>{"Poison X"});
}

TEST_F(AbilityTest, StartOperationsChangeCurrentValuesWithinTheirLimitsAndOtherStatsByModifiers)
{
    struct Case
    {
        const char* stat;
        int kind;
        float amount;
        int hp_before, mana_before;
        int hp_after, mana_after;
    };
    // For the multiply kind the amount is a share of the maximum, not of the current value: 0.25
    // of 100 adds 25 to 50 and gives 75, where a share of the current value would give 62. Health
    // is held between 0 and its maximum, while mana is held only from above, so 4 - 10 gives -6.
    const Case cases[] = {
        {"current_hp", Modifier_Add, 30.0f, 90, 0, 100, 0},      // heals up to the maximum
        {"current_hp", Modifier_Add, -30.0f, 20, 0, 0, 0},       // loses down to 0
        {"current_hp", Modifier_Add, -2.5f, 50, 0, 47, 0},       // a part point costs a whole one
        {"current_hp", Modifier_Multiply, 0.25f, 50, 0, 75, 0},  // a share of the maximum
        {"current_hp", Modifier_Multiply, -0.1f, 50, 0, 40, 0},  // likewise lost
        {"current_mana", Modifier_Add, 10.0f, 100, 15, 100, 20}, // fills up to the maximum
        {"current_mana", Modifier_Add, -10.0f, 100, 4, 100, -6}, // no floor
    };
    for (const Case& c : cases)
    {
        // Both creatures are made anew for each case on the same two tiles, so the pair of the
        // case before must be released and gone from the floor first. That is why the loop ends by
        // emptying the owned list.
        LiveObject* hero = add_hero();
        LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
        rat->current_hp = c.hp_before;
        rat->current_mana = c.mana_before;
        Ability_Attack drain;
        add_start_operation(drain, c.stat, c.kind, c.amount, true);
        drain.apply_effects(hero, rat);
        EXPECT_EQ(rat->current_hp, c.hp_after) << c.stat << " " << c.amount;
        EXPECT_EQ(rat->current_mana, c.mana_after) << c.stat << " " << c.amount;
        EXPECT_EQ(hero->current_hp, 100) << "the user is not the target";
        // The operation logs nothing itself; a rat it kills hands its death over, which logs the death.
        EXPECT_EQ(events.log_lines.size(), c.hp_after == 0 ? 1u : 0u) << c.stat << " " << c.amount;
        // The count above is for one case, so lines of an earlier case must not carry over.
        events.log_lines.clear();
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }
}

// An amount the abilities file gives may be anything: current values move by its whole points held to the int
// range, NaN moving nothing, and mana in debt stops at the bottom of the range.
TEST_F(AbilityTest, StartOperationsOfAnySizeMoveCurrentValuesBySaturatedWholePoints)
{
    for (const TestSupport::HostileNumber& number : TestSupport::HOSTILE_NUMBERS)
    {
        SCOPED_TRACE(number.name);
        for (const char* stat : {"current_hp", "current_mana"})
        {
            SCOPED_TRACE(stat);
            LiveObject* hero = add_hero();
            LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
            rat->current_hp = 50;
            // Starting in debt makes the lower bound matter: -6 plus the most negative int would
            // wrap round if it were added without care, and must stop at INT_MIN. Health starting
            // at 50 does the same for the upper bound, since 50 plus INT_MAX leaves the int range
            // before it is cut to 100.
            rat->current_mana = -6;
            Ability_Attack drain;
            add_start_operation(drain, stat, Modifier_Add, number.value, true);
            drain.apply_effects(hero, rat);
            const bool on_hp = std::string(stat) == "current_hp";
            const int unchanged = on_hp ? 50 : -6;
            const int full = on_hp ? 100 : 20;
            const int emptied = on_hp ? 0 : INT_MIN;
            // Only the sign of the saturated amount is used. This holds because a number that is
            // not 0 after saturation is expected to be large enough to cross the whole range; a
            // small one added to the list would need its own expected value.
            const int expected = number.saturated == 0 ? unchanged : number.saturated > 0 ? full : emptied;
            EXPECT_EQ(on_hp ? rat->current_hp : rat->current_mana, expected);
            events.log_lines.clear();
            for (Orvane::Reference* thing : owned)
                thing->release();
            owned.clear();
        }
    }
}

TEST_F(AbilityTest, StartOperationsOnOtherStatsBecomeTimedModifiersOnWhomTheyAim)
{
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    Ability_Attack war_cry;
    add_start_operation(war_cry, "resistance", Modifier_Add, 5.0f, false);
    add_start_operation(war_cry, "dodge_chance", Modifier_Add, -4.0f, true);
    // Read before the cry so that the check is on the change, not on a fixed base value. The rat
    // is compared with the same number, which shows that the gain aimed at the user did not reach
    // it as well.
    const int resistance = hero->get_stat(Stat_Resistance);
    war_cry.apply_effects(hero, rat);
    EXPECT_EQ(hero->get_stat(Stat_Resistance), resistance + 5);
    EXPECT_EQ(rat->get_stat(Stat_Resistance), resistance);
    EXPECT_EQ(rat->get_stat(Stat_DodgeChance), -4);
    ASSERT_EQ(hero->modifiers[Stat_Resistance].size(), 1u);
    EXPECT_EQ(hero->modifiers[Stat_Resistance][0].turns, 3);
    EXPECT_FALSE(hero->modifiers[Stat_Resistance][0].permanent);
}

TEST_F(AbilityTest, LifeStealHealsWhatIsMissingAndTurnsTheRestIntoMana)
{
    struct Case
    {
        int damage;
        int hp_before, mana_before;
        int hp_after, mana_after;
    };
    // The gain is the damage times 1.5, cut to a whole number. It first fills the missing health,
    // then what is left goes to mana up to 20. From 99 health and 10 mana, a damage of 10 gives
    // 15: 1 heals and 14 would make 24 mana, so it stops at 20. Damage of 0 or less gives nothing.
    const Case cases[] = {
        {10, 95, 3, 100, 13},  // 15: 5 heal the wound, 10 go to mana
        {10, 100, 3, 100, 18}, // full health: all of it is mana
        {10, 50, 3, 65, 3},    // all of it heals
        {10, 99, 10, 100, 20}, // mana stops at its maximum
        {1, 50, 3, 51, 3},     // 1.5 truncates to 1
        {0, 50, 3, 50, 3},         {-4, 50, 3, 50, 3},
        {INT_MAX, 50, 3, 100, 20}, // half as much again is held to the int range
    };
    for (const Case& c : cases)
    {
        LiveObject* hero = add_hero();
        hero->current_hp = c.hp_before;
        hero->current_mana = c.mana_before;
        Ability_Attack drain;
        drain.damage_type = Damage_StealLife;
        // Nobody stands on (4, 2) here, so life steal works from the damage number and the user
        // alone and needs no victim on the tile.
        drain.apply_on_hit(hero, c.damage, 4, 2);
        EXPECT_EQ(hero->current_hp, c.hp_after) << c.damage << " at " << c.hp_before;
        EXPECT_EQ(hero->current_mana, c.mana_after) << c.damage << " at " << c.hp_before;
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }
}

TEST_F(AbilityTest, ATrapIsArmedOnlyOnAFreeOrthogonalNeighbour)
{
    // Replaces the constructor's floor with one that has a wall at (2, 2) right beside the hero
    // and one more row below. The wall gives a blocked orthogonal neighbour, and the row gives a
    // free tile two steps away at (3, 4), so distance alone is the reason for that refusal.
    build({
        "#######",
        "#.....#",
        "#.#@..#",
        "#.....#",
        "#.....#",
        "#######",
    });
    LiveObject* hero = add_hero();
    add_trap_definition();
    GameObject* spikes = make_object(Object_Hazard);
    floor->put_object_on_tile(spikes, 3, 1);
    Ability_Attack set_trap;
    set_trap.damage_type = Damage_Trap;

    struct Case
    {
        Vector2<int> tile;
        const char* why;
    };
    // Each tile breaks one rule: not next to the user, diagonal, blocked by a wall, or already
    // taken by a creature or hazard. The tile (3, 3) is left out because it satisfies them all and
    // is used for the success below.
    const Case refused[] = {
        {{3, 2}, "the user's own tile"}, {{4, 3}, "a diagonal neighbour"}, {{3, 1}, "a tile holding a hazard"},
        {{3, 4}, "two tiles away"},      {{4, 2}, "an occupied tile"},     {{2, 2}, "a wall"},
    };
    add_creature(Creature_Enemy, 4, 2, "Rat");
    for (const Case& c : refused)
    {
        // Alerts pile up in the recorder, so each case starts from an empty list; otherwise the
        // message of the case before could pass for this one's.
        forget_alert();
        EXPECT_FALSE(set_trap.apply_at_tile(hero, c.tile.x, c.tile.y)) << c.why;
        EXPECT_EQ(alert_text(), "Can't set trap here.") << c.why;
        EXPECT_EQ(events.alerts.back().kind, Alert_Bad) << c.why;
    }
    EXPECT_FALSE(floor->has_hazard_at(4, 3));

    ASSERT_TRUE(set_trap.apply_at_tile(hero, 3, 3));
    EXPECT_EQ(alert_text(), "Trap armed");
    EXPECT_EQ(events.alerts.back().kind, Alert_Good);
    auto* trap = dynamic_cast<Hazard*>(floor->find_object_of_type(Object_Hazard, 3, 3));
    ASSERT_NE(trap, nullptr);
    // The floor does not release the new trap, so the test takes it over and the fixture releases
    // it with the creatures before the floor goes.
    owned.push_back(trap);
    EXPECT_EQ(trap->name, "hazard_trap");
    EXPECT_EQ(trap->label, "Trap");
    EXPECT_EQ(trap->tile, Vector2<int>(3, 3));
    EXPECT_TRUE(trap->can_be_disabled);
    EXPECT_FALSE(trap->cast_shadow);
    EXPECT_FALSE(trap->damage_percent) << "absent from the definition";
    EXPECT_FLOAT_EQ(trap->amount, 12.5f);
    EXPECT_EQ(trap->sound_use, "trap_spikes");
    EXPECT_TRUE(trap->walkable);

    EXPECT_FALSE(set_trap.apply_at_tile(hero, 3, 3)) << "the new trap is a hazard too";
}

TEST_F(AbilityTest, ATrapWithoutItsDefinitionIsRefused)
{
    // The tile (3, 3) is the same free neighbour on which arming succeeds in the test before, so
    // the missing definition is the only thing left to cause the refusal.
    LiveObject* hero = add_hero();
    Ability_Attack set_trap;
    set_trap.damage_type = Damage_Trap;
    EXPECT_FALSE(set_trap.apply_at_tile(hero, 3, 3));
    EXPECT_EQ(alert_text(), "Can't set trap here.");
    EXPECT_FALSE(floor->has_hazard_at(3, 3));
}

TEST_F(AbilityTest, KnockbackIntoAFreeTileHoldsTheTurnUntilThePushEnds)
{
    LiveObject* hero = add_hero(); // at (3, 2)
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    // The push goes the way the user faces, so the direction must be set before the hit. From (4,
    // 2) facing right the rat lands on (5, 2), the last free tile before the wall.
    hero->set_direction(Direction_Right);
    Ability_Attack bash;
    bash.damage_type = Damage_Knockback;
    bash.apply_on_hit(hero, 5, 4, 2);

    // The tile and its occupants change at once, while the drawn position follows with the
    // animation. Rules that ask who stands where already see the rat in its new place during the
    // push.
    EXPECT_EQ(rat->tile, Vector2<int>(5, 2));
    EXPECT_EQ(tile(5, 2)->occupant, rat);
    EXPECT_EQ(tile(4, 2)->occupant, nullptr);
    EXPECT_TRUE(turns.action_turn->is_held()) << "the push is still under way";
    EXPECT_EQ(floating_texts(), std::vector<std::string>{"Knockback"});
    EXPECT_EQ(events.floating_texts[0].kind, Indication_Damage);

    // The push lasts longer than 50 and at most 110 units of animation time. Changing its length
    // beyond these bounds means changing both steps here.
    animations.update(50.0f);
    EXPECT_TRUE(turns.action_turn->is_held());
    animations.update(60.0f);
    EXPECT_FALSE(turns.action_turn->is_held());
    EXPECT_EQ(rat->position, floor->tile_to_character_position(5, 2));
}

// The push may not be animated (a hundred moves already run) or may lose its victim before it lands: either way
// the lock it took comes back once, and another hold stays.
TEST_F(AbilityTest, AKnockbackThatCannotBeAnimatedOrLosesItsVictimStillEndsOnce)
{
    struct Case
    {
        const char* what;
        bool moves_full;
        bool victim_goes;
    };
    for (const Case& c : {Case{"a hundred moves run", true, false}, Case{"the victim goes mid-push", false, true}})
    {
        SCOPED_TRACE(c.what);
        LiveObject* hero = add_hero();
        LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
        hero->set_direction(Direction_Right);
        std::vector<std::unique_ptr<Orvane::Object2d>> crowd;
        // The condition tests moves_full first, so the loop makes no moves at all in the other
        // case. The moves last 60000 and the test advances about 200, so none of them ends and
        // makes room in between.
        for (int i = 0; c.moves_full && i < 100; ++i)
        {
            crowd.push_back(std::make_unique<Orvane::Object2d>());
            animations.start_move_to(crowd.back().get(), Vector2<float>(500.0f, 0.0f), 60000.0f, false, nullptr);
        }
        // A hold taken by the test itself, so the count goes from 1 to 2 with the push. If the
        // push gave its hold back twice, the count would drop to 0 and show it; without this hold,
        // a second return could pass unnoticed.
        const cb::Callback0<void> held = turns.lock_action();
        Ability_Attack bash;
        bash.damage_type = Damage_Knockback;
        bash.apply_on_hit(hero, 5, 4, 2);
        EXPECT_EQ(turns.action_turn->count, 2);
        if (c.victim_goes)
        {
            animations.update(30.0f);
            // Taken out of the owned list before its release, or the loop at the end of the case
            // would release it a second time. Its going away in the middle of the push is what
            // must give the hold back.
            owned.erase(std::find(owned.begin(), owned.end(), rat));
            rat->release();
            EXPECT_EQ(turns.action_turn->count, 1);
        }
        else
        {
            animations.update(1.0f);
            EXPECT_EQ(turns.action_turn->count, 1) << "the push that could not be animated is over after a frame";
            EXPECT_EQ(rat->position, floor->tile_to_character_position(5, 2));
        }
        // Runs well past the end of a push. A late second ending, by the animation after the
        // victim's loss or by a leftover callback, would bring the count below 1.
        for (int frame = 0; frame < 20; ++frame)
            animations.update(10.0f);
        EXPECT_EQ(turns.action_turn->count, 1);
        // Gives back the test's own hold so that the next case starts from a count of 0. The crowd
        // goes next, together with its moves, since the second case needs room for its push to be
        // animated.
        held();
        crowd.clear();
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }
}

TEST_F(AbilityTest, KnockbackOfAStuckOrUnseenCreatureDoesNothing)
{
    struct Case
    {
        Direction facing;
        Vector2<int> victim;
        bool seen;
        const char* why;
    };
    // The hero stands at (3, 2), so the second victim at (1, 2) is two tiles away: the hit is told
    // its tile directly and only the facing decides where the push would lead. Beyond (3, 1) going
    // up and (1, 2) going left there is wall.
    const Case cases[] = {
        {Direction_Up, {3, 1}, true, "toward a wall"},
        {Direction_Left, {1, 2}, true, "toward the side wall"},
        {Direction_Down, {3, 3}, false, "on a tile out of view"},
    };
    for (const Case& c : cases)
    {
        // Makes the whole floor visible again, as a case may have hidden its victim's tile. The
        // hiding itself is done after the creature is placed.
        set_seen(true);
        LiveObject* hero = add_hero();
        LiveObject* victim = add_creature(Creature_Enemy, c.victim.x, c.victim.y, "Rat");
        tile(c.victim)->in_view = c.seen;
        hero->set_direction(c.facing);
        Ability_Attack bash;
        bash.damage_type = Damage_Knockback;
        bash.apply_on_hit(hero, 5, c.victim.x, c.victim.y);
        EXPECT_EQ(victim->tile, c.victim) << c.why;
        EXPECT_EQ(tile(c.victim)->occupant, victim) << c.why;
        EXPECT_FALSE(turns.action_turn->is_held()) << c.why;
        EXPECT_TRUE(floating_texts().empty()) << c.why;
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }
}

TEST_F(AbilityTest, ASummonedKnightJoinsTheFloorAndTheTurns)
{
    LiveObject* hero = add_hero();
    auto* knight = new EntityDefinition();
    knight->name = "pet_knight02";
    database.entities.push_back(knight);
    auto* boss_stats = new EntityStats();
    boss_stats->name = "regular_boss";
    database.entity_stats.push_back(boss_stats);
    // The floor's monster level of 4 leads to a pet of level 5, one above. The descriptor only
    // points at this local entry, so it is set back to null at the end of the test, before the
    // entry goes out of scope.
    DungeonFloor floor_entry;
    floor_entry.monsters_level = 4;
    descriptor.floor_entry = &floor_entry;
    Spell summon;
    summon.damage_type = Damage_Summon;

    // The wall is tried first, while made is still null, so the check can tell that the tile is
    // judged before the factory is asked.
    EXPECT_FALSE(summon.apply_at_tile(hero, 0, 0)) << "a wall";
    EXPECT_EQ(alert_text(), "Can't summon here.");
    EXPECT_EQ(database.made, nullptr);

    ASSERT_TRUE(summon.apply_at_tile(hero, 5, 3));
    LiveObject* pet = database.made;
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(database.asked_entity, knight);
    EXPECT_EQ(database.asked_stats, boss_stats);
    EXPECT_EQ(database.asked_equipment, nullptr);
    EXPECT_EQ(database.asked_level, 5);
    EXPECT_EQ(pet->label, "Knight [Tamed]");
    EXPECT_EQ(pet->tile, Vector2<int>(5, 3));
    // The factory made the creature facing left, so this can hold only if the summon turns it.
    EXPECT_EQ(pet->get_direction(), Direction_Down);
    EXPECT_EQ(tile(5, 3)->occupant, pet);
    EXPECT_EQ(floor->pets, std::vector<LiveObject*>{pet});
    EXPECT_EQ(turns.actors.back(), pet);
    EXPECT_EQ(floating_texts(), std::vector<std::string>{"Summon"});
    EXPECT_EQ(events.floating_texts[0].over, hero);
    descriptor.floor_entry = nullptr;
}

TEST_F(AbilityTest, ASummonWithoutItsEntityIsRefused)
{
    LiveObject* hero = add_hero();
    // Only the stats are supplied, and the tile is the one that works in the test before. What is
    // missing is the entity alone, and the factory must not be called without it.
    auto* boss_stats = new EntityStats();
    boss_stats->name = "regular_boss";
    database.entity_stats.push_back(boss_stats);
    Spell summon;
    summon.damage_type = Damage_Summon;
    EXPECT_FALSE(summon.apply_at_tile(hero, 5, 3));
    EXPECT_EQ(alert_text(), "Can't summon here.");
    EXPECT_EQ(database.made, nullptr);
    EXPECT_EQ(tile(5, 3)->occupant, nullptr);
}

TEST_F(AbilityTest, OtherKindsOfAbilityLeaveTheTileAndTheHitAlone)
{
    LiveObject* hero = add_hero();
    // Half health leaves room for healing, so a strike that wrongly stole life would change it.
    // The wall at (0, 0) is a tile that traps and summons refuse; these kinds have nothing to do
    // at a tile and report success there without an alert.
    hero->current_hp = 50;
    for (int type : {Damage_Regular, Damage_Fire})
    {
        Ability_Attack strike;
        strike.damage_type = type;
        EXPECT_TRUE(strike.apply_at_tile(hero, 0, 0)) << type;
        strike.apply_on_hit(hero, 10, 4, 2);
    }
    EXPECT_EQ(hero->current_hp, 50);
    EXPECT_EQ(alert_text(), "");
}

TEST_F(AbilityTest, EachVisualKindMakesItsEffectAndAMissingParticleSystemNone)
{
    auto* sparks = new Orvane::ParticleSystemDefs();
    sparks->name = "sparks";
    // One plain definition, so that the named system exists and is not empty. The second case asks
    // for a name that was not added and must yield no effect instead of an empty one.
    sparks->definitions.emplace_back();
    resources.add_resource(Orvane::ResourceType_ParticleSystemDefs, sparks);
    struct Case
    {
        int kind;
        const char* name;
        bool thrown;
        bool made;
        EffectMode mode;
    };
    const Case cases[] = {
        {AbilityVisual_Particles, "sparks", false, true, Effect_Particles},
        {AbilityVisual_Particles, "no_such_system", false, false, Effect_Particles},
        {AbilityVisual_SpriteAnim, "door", false, true, Effect_Animation},
        {AbilityVisual_Sprite, "door", false, true, Effect_Static},
        {AbilityVisual_Sprite, "door", true, true, Effect_Static},
        {AbilityVisual_None, "door", false, false, Effect_Static},
    };
    // Both points share the same height, so the flight of a thrown visual can be followed by its x
    // alone, from 10 to 200.
    const Vector2<float> from(10.0f, 20.0f);
    const Vector2<float> to(200.0f, 20.0f);
    for (const Case& c : cases)
    {
        Spell fireball;
        fireball.visual_kind = c.kind;
        fireball.visual_name = c.name;
        fireball.visual_bank = SHEET;
        fireball.thrown = c.thrown;
        fireball.scale = 1.5f;
        Effect* effect = fireball.make_effect(from, to);
        ASSERT_EQ(effect != nullptr, c.made) << c.kind << " " << c.name;
        if (effect == nullptr)
            continue;
        EXPECT_EQ(effect->get_mode(), c.mode) << c.kind;
        EXPECT_EQ(effect->get_scale(), Vector2<float>(1.5f, 1.5f)) << c.kind;
        // A visual that is not thrown appears at its goal at once, while a thrown one starts at
        // its source and travels. The animations are advanced only after this check, or the
        // starting point would already be left behind.
        EXPECT_EQ(effect->position, c.thrown ? from : to) << c.kind << " thrown " << c.thrown;
        if (c.thrown)
        {
            animations.update(100.0f);
            EXPECT_GT(effect->position.x, from.x) << "a thrown visual flies toward its tile";
            EXPECT_LT(effect->position.x, to.x);
        }
        // The caller holds the effect that was made and has to release it. The cases without an
        // effect have gone on to the next one before this line.
        effect->release();
    }
}

TEST_F(AbilityTest, AThiefTakesARandomItemButNeverTheQuestKey)
{
    struct Case
    {
        const char* item;
        bool can_be_taken;
    };
    const Case cases[] = {{"sword", true}, {"key_item6", false}};
    for (const Case& c : cases)
    {
        int taken = 0;
        for (uint32_t seed = 1; seed <= 12; ++seed)
        {
            LiveObject* hero = add_hero();
            // Made by hand instead of by the fixture's helper, because the loot and the countdown
            // checked below belong to Enemy.
            auto* thief = new Enemy();
            thief->label = "Thief";
            floor->add_character(thief, 4, 2);
            owned.push_back(thief);
            AbilityHeroInventory inventory;
            std::vector<Item*> items;
            // Fills all 35 cells with the same kind of item, so whichever cell the roll picks
            // holds one. An empty cell would lead to the gold instead, which has its own test.
            for (int i = 0; i < inventory.cell_count(); ++i)
            {
                auto* item = new Item(ItemType_Regular);
                item->name = c.item;
                item->label = "Loot";
                inventory.add(item, false);
                items.push_back(item);
            }
            // Seeded after the creatures and items are made, so that random numbers used in making
            // them cannot shift the rolls of the theft.
            Orvane::random_set_seed(seed);
            Ability_Attack pickpocket;
            pickpocket.damage_type = Damage_Steal;
            pickpocket.apply_on_hit(thief, 0, hero->tile.x, hero->tile.y);

            const std::vector<std::string> texts = floating_texts();
            ASSERT_EQ(texts.size(), 1u) << c.item << " seed " << seed;
            EXPECT_EQ(events.floating_texts[0].over, thief);
            const size_t left = held(inventory);
            if (texts[0] == "Stole")
            {
                ++taken;
                EXPECT_TRUE(c.can_be_taken) << c.item;
                ASSERT_EQ(thief->stolen_items.size(), 1u);
                // A theft takes one cell's item, leaving 34 of 35, and the thief holds the very
                // object that lay in the bag, not a copy. A failed try must leave both sides as
                // they were.
                EXPECT_EQ(left, static_cast<size_t>(inventory.cell_count()) - 1);
                EXPECT_TRUE(std::find(items.begin(), items.end(), thief->stolen_items[0]) != items.end());
                EXPECT_GE(thief->destroy_countdown, 1);
                EXPECT_LE(thief->destroy_countdown, 5);
            }
            else
            {
                EXPECT_EQ(texts[0], "Steal Failed") << c.item << " seed " << seed;
                EXPECT_TRUE(thief->stolen_items.empty());
                EXPECT_EQ(left, static_cast<size_t>(inventory.cell_count()));
            }
            expire_texts();
            for (Orvane::Reference* thing : owned)
                thing->release();
            owned.clear();
        }
        if (c.can_be_taken)
        {
            // With a chance of four in five, twelve seeds give about 9.6 thefts, so more than 6
            // leaves a margin. For the key no lower bound applies: a single theft already fails
            // the check inside the loop.
            EXPECT_GT(taken, 6) << "four thefts in five succeed";
        }
    }
}

TEST_F(AbilityTest, AThiefFindingAnEmptySlotTakesAShareOfTheGold)
{
    RunRecord record;
    int robbed = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        // Set anew for each seed, since a successful theft lowers it. The share is a twentieth:
        // 1000 loses 50 and keeps 950. The bag stays empty, so whichever cell is picked sends the
        // thief to the gold.
        record.gold = Gold(1000);
        LiveObject* hero = add_hero();
        auto* thief = new Enemy();
        floor->add_character(thief, 4, 2);
        owned.push_back(thief);
        AbilityHeroInventory inventory;
        Orvane::random_set_seed(seed);
        Ability_Attack pickpocket;
        pickpocket.damage_type = Damage_Steal;
        pickpocket.apply_on_hit(thief, 0, hero->tile.x, hero->tile.y);
        const std::vector<std::string> texts = floating_texts();
        ASSERT_EQ(texts.size(), 1u);
        if (texts[0] == "-50 Gold")
        {
            ++robbed;
            EXPECT_EQ(record.gold.amount, 950);
        }
        else
        {
            EXPECT_EQ(texts[0], "Steal Failed");
            EXPECT_EQ(record.gold.amount, 1000);
        }
        expire_texts();
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }
    // Two rolls stand between the thief and the gold, so fewer tries succeed than with items. The
    // bounds only ask that both outcomes occur among the twelve seeds.
    EXPECT_GT(robbed, 2);
    EXPECT_LT(robbed, 12) << "the roll for the gold fails now and then";
}

TEST_F(AbilityTest, StealingNeedsASeenVictimAndAnInventory)
{
    LiveObject* hero = add_hero();
    auto* thief = new Enemy();
    floor->add_character(thief, 4, 2);
    owned.push_back(thief);
    Ability_Attack pickpocket;
    pickpocket.damage_type = Damage_Steal;

    // With the victim unseen or the tile empty the theft is not even tried, so no text appears.
    // That differs from a try that fails, which shows "Steal Failed".
    tile(hero->tile)->in_view = false;
    pickpocket.apply_on_hit(thief, 0, hero->tile.x, hero->tile.y);
    EXPECT_TRUE(floating_texts().empty()) << "an unseen victim";
    pickpocket.apply_on_hit(thief, 0, 5, 3);
    EXPECT_TRUE(floating_texts().empty()) << "nobody on the tile";

    tile(hero->tile)->in_view = true;
    // No inventory is created in this test, so the theft must fail whatever the first roll gives.
    // Several seeds cover both results of that roll, and the texts add up to five because they are
    // not cleared.
    for (uint32_t seed = 1; seed <= 5; ++seed)
    {
        Orvane::random_set_seed(seed);
        pickpocket.apply_on_hit(thief, 0, hero->tile.x, hero->tile.y);
    }
    EXPECT_EQ(floating_texts(), std::vector<std::string>(5, "Steal Failed")) << "no inventory to rob";
}

TEST_F(AbilityTest, TheHeroRobbingACreatureSaysSoAndFailsOnEmptyLoot)
{
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    AbilityHeroInventory inventory;
    Ability_Attack pickpocket;
    pickpocket.damage_type = Damage_Steal;
    int tried = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed)
    {
        Orvane::random_set_seed(seed);
        pickpocket.apply_on_hit(hero, 0, rat->tile.x, rat->tile.y);
        // The log is not cleared between tries, so this is a running total and its last value
        // counts all ten. A try that fails its roll writes no line, which is why the total should
        // lie between 6 and 9, while all ten tries show the same failed text.
        tried = static_cast<int>(events.log_lines.size());
    }
    EXPECT_EQ(floating_texts(), std::vector<std::string>(10, "Steal Failed"));
    EXPECT_GT(tried, 5) << "the log tells of every theft that got past the roll";
    EXPECT_LT(tried, 10);
    ASSERT_FALSE(events.log_lines.empty());
    EXPECT_EQ(events.log_lines[0].text, "Used");
    EXPECT_EQ(events.log_lines[0].color, Orvane::Color(255, 255, 255, 255));
}

TEST_F(AbilityTest, AHeroRobbingACreatureKeepsRealLootOrDropsWhatDoesNotFit)
{
    AssetsCrafter crafter;
    // These two are the only items in the database, so any loot made for the rat must bear one of
    // their names.
    for (const char* name : {"gold", "apple"})
    {
        auto* definition = new ItemDefinition();
        definition->name = name;
        definition->label = name;
        definition->item_type = std::string(name) == "gold" ? ItemType_Money : ItemType_Eat;
        database.items.push_back(definition);
    }
    LiveObject* hero = add_hero();
    LiveObject* rat = add_creature(Creature_Enemy, 4, 2, "Rat");
    Ability_Attack pickpocket;
    pickpocket.damage_type = Damage_Steal;
    auto stolen_names = [](const Inventory& bag)
    {
        std::vector<std::string> names;
        for (int i = 0; i < bag.cell_count(); ++i)
            if (bag.at(i) != nullptr)
                names.push_back(bag.at(i)->get_name());
        return names;
    };
    // Reads the victim's tile anew at each call, so it can serve as the loop's condition. The type
    // check comes first and is what makes the cast to Item valid, as a tile may hold other objects
    // too.
    auto dropped_names = [&]
    {
        std::vector<std::string> names;
        for (GameObject* object : tile(rat->tile)->objects)
            if (object->get_type() == Object_Item)
                names.push_back(static_cast<Item*>(object)->get_name());
        return names;
    };

    {
        AbilityHeroInventory inventory;
        // A single try may fail its roll, so seeds are tried until something turns up, at most
        // twenty. Stopping at the first success also keeps the bag from filling, which would lead
        // to a drop and spoil the check after it.
        for (uint32_t seed = 1; seed <= 20 && stolen_names(inventory).empty(); ++seed)
        {
            Orvane::random_set_seed(seed);
            pickpocket.apply_on_hit(hero, 0, rat->tile.x, rat->tile.y);
        }
        const std::vector<std::string> stolen = stolen_names(inventory);
        ASSERT_FALSE(stolen.empty());
        for (const std::string& name : stolen)
            EXPECT_TRUE(name == "gold" || name == "apple") << name;
        EXPECT_TRUE(dropped_names().empty()) << "what fits is not dropped";
    }
    {
        // A second bag in its own block: the first one is gone by now, and this one becomes the
        // current inventory. It is filled to the last cell, so stolen loot has no place to go but
        // the floor.
        AbilityHeroInventory full;
        for (int i = 0; i < full.cell_count(); ++i)
            ASSERT_TRUE(full.add(database.create_item("apple"), false));
        for (uint32_t seed = 1; seed <= 20 && dropped_names().empty(); ++seed)
        {
            Orvane::random_set_seed(seed);
            pickpocket.apply_on_hit(hero, 0, rat->tile.x, rat->tile.y);
        }
        const std::vector<std::string> dropped = dropped_names();
        ASSERT_FALSE(dropped.empty()) << "a full inventory leaves the loot on the victim's tile";
        for (const std::string& name : dropped)
            EXPECT_TRUE(name == "gold" || name == "apple") << name;
    }
    // The floor's stack does not own what lies on it: the loot goes as a pick-up would take it.
    for (GameObject* object : std::vector<GameObject*>(tile(rat->tile)->objects))
    {
        if (object->get_type() != Object_Item)
            continue;
        ASSERT_TRUE(floor->remove_object_at(rat->tile.x, rat->tile.y, object));
        object->release();
    }
}

TEST_F(AbilityTest, TheSummonMakesARealKnightBesideItsUser)
{
    LiveObject* hero = add_hero();
    Database content(Database::EMPTY); // the real pet factory, in place of the recording one
    auto* knight = new EntityDefinition();
    knight->name = "pet_knight02";
    knight->label = "Knight";
    knight->kind = Creature_Pet;
    content.entities.push_back(knight);
    auto* boss_stats = new EntityStats();
    boss_stats->name = "regular_boss";
    // The health is a base that the level may raise, so the check below asks for at least 50 and
    // for a pet that starts with its health full.
    boss_stats->stats[Stat_Hp] = 50;
    content.entity_stats.push_back(boss_stats);
    DungeonFloor floor_entry;
    floor_entry.monsters_level = 2;
    descriptor.floor_entry = &floor_entry;
    Spell summon;
    summon.damage_type = Damage_Summon;

    ASSERT_TRUE(summon.apply_at_tile(hero, 5, 3));
    ASSERT_EQ(floor->pets.size(), 1u);
    // The recording factory makes a plain LiveObject, so a successful cast to Pet also shows that
    // the real factory was the one used.
    auto* pet = dynamic_cast<Pet*>(floor->pets.front());
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->name, "pet_knight02");
    EXPECT_EQ(pet->label, "Knight [Tamed]");
    EXPECT_EQ(pet->level, 3);
    EXPECT_GE(pet->max_hp(), 50);
    EXPECT_EQ(pet->current_hp, pet->max_hp());
    EXPECT_EQ(tile(5, 3)->occupant, pet);
    EXPECT_EQ(turns.actors.back(), pet);
    descriptor.floor_entry = nullptr;
    // The real factory does not fill the fixture's made pointer, so the destructor would not
    // release this pet. It is done here, while the floor, the turns and the local database still
    // exist.
    pet->release();
}
