/*
 * Pins down how items stack, are spent, take effect, are saved, land on the ground and are drawn.
 * Tests that need no game state build an item alone; the others use a fixture and read the outcome
 * from recorders: log lines, creature hooks, modifiers and draw calls. Ownership matters
 * throughout, because merging, using or placing an item can release it, so the helpers watch for
 * that release before they delete or read an item again. Several tests run a table of cases and
 * trace the row, so a failure names the case that broke.
 */
#include "game/rules/Item.h"

#include "game/rules/StatusEffect.h"
#include "game/rules/StatusOperation.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "support/RecordingRunEvents.h"
#include "support/ResourceFakes.h"
#include "tests/game/rules/ItemFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <utility>

using namespace Murkhollow;

TEST(ItemTest, StackCountIsSavedAndRestoredOnlyForStacksOfSeveralUnits)
{
    struct StackCase
    {
        bool stackable;
        int count;
        const char* saved; // value of the stack-count key, null when none is written
        int restored;      // count of a fresh item of the same stackable flag after the restore
    };
    // Six units of a stackable item write "6" and come back as 6. A single unit writes no key,
    // since a fresh item already starts at 1, and a count of 6 on a non-stackable item is not
    // written either.
    const StackCase CASES[] = {
        {true, 6, "6", 6},
        {true, 1, nullptr, 1},
        {false, 6, nullptr, 1},
    };
    for (const StackCase& c : CASES)
    {
        SCOPED_TRACE(testing::Message() << "stackable " << c.stackable << " count " << c.count);
        Item item(ItemType_Drink);
        item.name = "potion";
        item.stackable = c.stackable;
        item.stack_count = c.count;
        item.set_tile_position(3, 4);
        DungeonProp prop(Object_Item, "");
        item.fill_prop(prop);
        std::string saved;
        // The return value tells whether the key exists at all, which is what separates "not
        // written" from "written as 1".
        EXPECT_EQ(prop.get_string(ItemPropKeys::STACK_COUNT, saved), c.saved != nullptr);
        if (c.saved)
        {
            EXPECT_EQ(saved, c.saved);
        }

        Item restored(ItemType_Drink);
        // The flag has to be set before the restore, because it decides whether a recorded count
        // is taken, as the key item at the end of this test shows.
        restored.stackable = c.stackable;
        restored.update_from_prop(prop);
        EXPECT_EQ(restored.stack_count, c.restored);
        EXPECT_EQ(restored.get_name(), "potion");
        EXPECT_EQ(restored.get_tile_position().x, 3);
    }

    // A record from elsewhere does not give a non-stackable item a stack.
    DungeonProp prop(Object_Item, "key");
    prop.add(ItemPropKeys::STACK_COUNT, "9");
    Item key(ItemType_Key);
    key.update_from_prop(prop);
    EXPECT_EQ(key.stack_count, 1);
}

TEST(ItemTest, AddingToAStackNeedsAStackableItemAndNeverWraps)
{
    Item gem(ItemType_Treasure);
    // Without the flag the call is ignored and the count stays at 1, not 5.
    gem.add_to_stack(4);
    EXPECT_EQ(gem.stack_count, 1);

    gem.stackable = true;
    gem.add_to_stack(4);
    EXPECT_EQ(gem.stack_count, 5);
    // 5 + INT_MAX does not fit a signed int, so the sum has to be bounded before it is formed; the
    // stack ends full at INT_MAX.
    gem.add_to_stack(INT_MAX);
    EXPECT_EQ(gem.stack_count, INT_MAX);
}

TEST(ItemTest, TypeNamesOfTheItemsFile)
{
    // The match is case-sensitive: "Quest" falls back to the regular type just as the unknown
    // "potion" and the empty name do.
    const std::pair<const char*, ItemType> CASES[] = {
        {"regular", ItemType_Regular},   {"equipment", ItemType_Equipment},
        {"money", ItemType_Money},       {"eat", ItemType_Eat},
        {"drink", ItemType_Drink},       {"key", ItemType_Key},
        {"treasure", ItemType_Treasure}, {"book", ItemType_Book},
        {"bait", ItemType_Bait},         {"quest", ItemType_Quest},
        {"custom", ItemType_Custom},     {"Quest", ItemType_Regular},
        {"potion", ItemType_Regular},    {"", ItemType_Regular},
    };
    for (const auto& [name, type] : CASES)
        EXPECT_EQ(Item::type_from_name(name), type) << name;
}

namespace
{
// Items used in a game, and what their use tells the player.
class ItemUseTest : public ItemFixture
{
protected:
    // No item is ever handed this recorder, yet its log_lines grow when one is used. Tests compare
    // the number of lines before and after a use.
    TestSupport::RecordingRunEvents events;
};

// A heap item watched for its release; deletes it at the end unless something released it.
struct WatchedItem
{
    // Takes over a heap item that has not been released yet and listens to it from the start, so a
    // release during the tested call cannot be missed.
    explicit WatchedItem(Item* watched) : item(watched) { item->add_listener(&watch); }
    // A released item is no longer this guard's to delete; a second delete would be undefined
    // behaviour. The delete runs in the destructor body, while the watch still exists, so an item
    // that tells its listeners as it goes still reaches a live object.
    ~WatchedItem()
    {
        if (!released())
            delete item;
    }
    // Asks the watch and not the item, because the item pointer may dangle once the release has
    // been told.
    bool released() const { return !watch.told.empty(); }

    Item* item;
    WatchingReference watch;
};

// The caller owns the result and holds it in a unique_ptr, or in a WatchedItem when the tested
// call may release it. The count is written directly instead of through add_to_stack, so that
// cases can start from 0 or below.
Item* make_stack(ItemType type, const char* name, int count)
{
    auto* item = new Item(type);
    item->name = name;
    item->stackable = true;
    item->stack_count = count;
    return item;
}

// Hangs an operation on the item and returns it, so a test can still change a field such as
// on_target. The default of -1 turns is what the tests use for operations that act at once on a
// current value; a positive number of turns gives a timed modifier.
StatusOperation* add_operation(Item& item, const std::string& stat, int kind, float amount, int turns = -1)
{
    auto* operation = new StatusOperation();
    operation->set_stat_name(stat);
    operation->kind = kind;
    operation->amount = amount;
    operation->turns = turns;
    item.operations.push_back(operation);
    return operation;
}
} // namespace

TEST(ItemTest, StacksMergeUpToTheLimitOfTheirType)
{
    struct MergeCase
    {
        const char* what;
        ItemType type;
        int own;
        int other;
        bool used_up; // merge_from's answer: the other stack went
        int own_after;
        int other_after; // when it stays
    };
    // Forty treasures have room for 10 of the 15 offered, so the other stack stays with 5. Ten
    // drinks added to 5 make 15, which fits under 20, and only then does the other stack go. A
    // negative count on either side moves nothing, so no units appear or vanish.
    const MergeCase CASES[] = {
        {"treasure stacks to 50", ItemType_Treasure, 40, 15, false, 50, 5},
        {"others stack to 20", ItemType_Drink, 15, 10, false, 20, 5},
        {"a stack that fits is used up", ItemType_Drink, 5, 10, true, 15, 0},
        {"a full stack takes nothing", ItemType_Drink, 20, 3, false, 20, 3},
        {"a negative stack takes nothing", ItemType_Drink, -1, 3, false, -1, 3},
        {"a negative other gives nothing", ItemType_Drink, 4, -2, false, 4, -2},
    };
    for (const MergeCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Item> own(make_stack(c.type, "gem", c.own));
        // The merge may release this stack but not the receiving one, so this one is watched while
        // the receiver sits in a plain unique_ptr.
        WatchedItem other(make_stack(c.type, "gem", c.other));
        EXPECT_EQ(own->merge_from(other.item), c.used_up);
        EXPECT_EQ(own->stack_count, c.own_after);
        EXPECT_EQ(other.released(), c.used_up);
        // After a merge that used the other stack up, its pointer may dangle, so its count is read
        // only when it stayed.
        if (!c.used_up)
        {
            EXPECT_EQ(other.item->stack_count, c.other_after);
        }
    }
}

TEST(ItemTest, AnItemStacksOnlyWithAnotherOfTheSameTypeNameAndFlag)
{
    std::unique_ptr<Item> potion(make_stack(ItemType_Drink, "potion", 2));
    struct StackCase
    {
        const char* what;
        ItemType type;
        const char* name;
        bool stackable;
        bool expected;
    };
    // Each row after the first differs from the potion in one property, so a failure points at one
    // comparison. The counts differ in every row, 2 against the 1 of a new item, which shows that
    // the count plays no part.
    const StackCase CASES[] = {
        {"the same kind", ItemType_Drink, "potion", true, true},
        {"another type", ItemType_Eat, "potion", true, false},
        {"another flag", ItemType_Drink, "potion", false, false},
        {"another name", ItemType_Drink, "elixir", true, false},
    };
    for (const StackCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Item other(c.type);
        other.name = c.name;
        other.stackable = c.stackable;
        EXPECT_EQ(potion->can_stack_with(&other), c.expected);
    }
    // An item must not count as its own partner: 2 + 2 would fit under the limit, and the merge
    // would then release the very stack it had just filled.
    EXPECT_FALSE(potion->can_stack_with(potion.get()));
    EXPECT_FALSE(potion->merge_from(potion.get()));
    EXPECT_EQ(potion->stack_count, 2);
}

TEST(ItemTest, TakingFromAStackReportsTheUnitsReallyThere)
{
    std::unique_ptr<Item> arrows(make_stack(ItemType_Regular, "arrow", 3));
    // Starts at a number no successful take reports, so an output left unwritten shows up.
    int taken = -1;
    ASSERT_TRUE(arrows->take_from_stack(2, &taken));
    EXPECT_EQ(taken, 2);
    // Only 3 - 2 = 1 unit is left, so asking for 5 still succeeds but reports 1. Callers have to
    // go by the reported number, not by the number they asked for.
    ASSERT_TRUE(arrows->take_from_stack(5, &taken));
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(arrows->stack_count, 0);
    // An empty stack still answers true, and a caller that does not need the number may pass null.
    EXPECT_TRUE(arrows->take_from_stack(1, nullptr));

    // A negative count and a non-stackable item are both refused, and a refusal leaves the count
    // as it was.
    arrows->stack_count = -2;
    EXPECT_FALSE(arrows->take_from_stack(1, &taken));
    EXPECT_EQ(arrows->stack_count, -2);
    Item sword(ItemType_Regular);
    EXPECT_FALSE(sword.take_from_stack(1, &taken));
    EXPECT_EQ(sword.stack_count, 1);
}

TEST_F(ItemUseTest, UsingSpendsOneUnitAndReleasesWhatIsUsedUp)
{
    struct SpendCase
    {
        const char* what;
        bool stackable;
        bool consumable;
        int count;
        bool released;
        int count_after; // when it stays
    };
    // A non-stackable item goes at its first use, even when it is not consumable. A consumable
    // stack goes with its last unit, while 3 units leave 2. A non-consumable stack is kept when it
    // reaches 0, and a count of 0 or -1 is not lowered any further.
    const SpendCase CASES[] = {
        {"a single item always goes", false, false, 1, true, 0},
        {"the last unit of a consumable stack", true, true, 1, true, 0},
        {"one unit of a larger stack", true, true, 3, false, 2},
        {"a non-consumable stack stays at 0", true, false, 1, false, 0},
        {"an empty non-consumable stack stays empty", true, false, 0, false, 0},
        {"a negative stack keeps its count", true, false, -1, false, -1},
    };
    RecordingCreature rat(Creature_Enemy);
    for (const SpendCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Item* item = make_stack(ItemType_Regular, "stone", c.count);
        // The helper makes stackable items, so the row's own flag has to replace that before the
        // use.
        item->stackable = c.stackable;
        item->consumable = c.consumable;
        WatchedItem watched(item);
        // The stone was given no operations or effects, so nothing but the spending can change the
        // outcome.
        item->use(&rat, &rat);
        EXPECT_EQ(watched.released(), c.released);
        if (!c.released)
        {
            EXPECT_EQ(item->stack_count, c.count_after);
        }
    }
}

TEST_F(ItemUseTest, CurrentValueOperationsHealAndHurtAtOnceWithinTheirBounds)
{
    struct PotionCase
    {
        const char* what;
        const char* stat;
        int kind;
        float amount;
        int current;
        int after;
        std::vector<int> hook; // what on_hp_restored, on_mana_restored or on_damage_taken heard
        const char* line;      // the line told for the adventure log, or null
    };
    // A quarter of the maximum of 10 is 2.5. Healing rounds it up, so 5 becomes 8; a loss drops
    // the fraction, so 10 becomes 8. At 9 hit points the hook still hears 3 although only 1 fits,
    // whereas a loss is cut before it is told: 5 taken from 3 hit points is heard and logged as 3.
    // Gains write no log line.
    const PotionCase CASES[] = {
        {"a quarter of 10 heals ceil(2.5)", "current_hp", Modifier_Multiply, 0.25f, 5, 8, {3}, nullptr},
        {"healing stops at the maximum", "current_hp", Modifier_Multiply, 0.25f, 9, 10, {3}, nullptr},
        {"a quarter of 10 hurts the whole part of 2.5",
         "current_hp",
         Modifier_Multiply,
         -0.25f,
         10,
         8,
         {2},
         "Rat took 2 damage from Bad Potion"},
        {"a loss takes no more than there is",
         "current_hp",
         Modifier_Add,
         -5.0f,
         3,
         0,
         {3},
         "Rat took 3 damage from Bad Potion"},
        {"mana comes back", "current_mana", Modifier_Add, 4.0f, 2, 6, {4}, nullptr},
        {"mana never goes below 0", "current_mana", Modifier_Add, -5.0f, 2, 0, {}, "Rat lost 2 Mana from Bad Potion"},
    };
    for (const PotionCase& c : CASES)
    {
        SCOPED_TRACE(c.what);
        RecordingCreature rat(Creature_Enemy);
        rat.set_base_stat(Stat_Hp, 10);
        rat.set_base_stat(Stat_Mana, 10);
        // The conditional on the next line is an lvalue, so the starting value goes into the one
        // pool the row names.
        const bool hit_points = std::string(c.stat) == "current_hp";
        (hit_points ? rat.current_hp : rat.current_mana) = c.current;
        Item potion(ItemType_Drink);
        potion.label = "Bad Potion";
        add_operation(potion, c.stat, c.kind, c.amount);
        // Lines of earlier rows stay in the recorder, so only the growth during this row counts.
        const size_t lines = events.log_lines.size();

        // The user is null here: operations on a current value get by with a target alone.
        potion.apply_use_effects(nullptr, &rat);
        EXPECT_EQ(hit_points ? rat.current_hp : rat.current_mana, c.after);
        // A gain is looked up in the restore hook of its own pool. A loss is looked up in the
        // damage hook for mana as well, where the expected empty list shows that losing mana does
        // not count as damage.
        const std::vector<int>& heard = c.amount > 0 ? (hit_points ? rat.restored_hp : rat.restored_mana) : rat.damage;
        EXPECT_EQ(heard, c.hook);
        if (c.line)
        {
            ASSERT_EQ(events.log_lines.size(), lines + 1);
            EXPECT_EQ(events.log_lines.back().text, c.line);
            EXPECT_EQ(events.log_lines.back().color, Orvane::Color(255, 0, 0, 255));
        }
        else
        {
            EXPECT_EQ(events.log_lines.size(), lines);
        }
        // An operation that acts at once must leave no modifier behind, or it would act again at
        // the end of the turn.
        EXPECT_TRUE(rat.modifiers[Stat_CurrentHp].empty());
    }
}

TEST_F(ItemUseTest, OtherOperationsBecomeTimedModifiersOnTheTargetWhateverTheirCast)
{
    RecordingCreature hero(Creature_Hero, "Hero");
    RecordingCreature rat(Creature_Enemy);
    Item tonic(ItemType_Drink);
    // The cast flag says "not on the target", yet the modifier is expected on the rat and not on
    // the hero: operations ignore the flag that status effects obey.
    add_operation(tonic, "vitality", Modifier_Add, 3.0f, 5)->on_target = false;
    add_operation(tonic, "current_hp", Modifier_Multiply, 0.1f, 4); // timed: ticks at each end of turn
    add_operation(tonic, "no_such_stat", Modifier_Add, 9.0f, 5);    // names no stat: changes nothing

    tonic.apply_use_effects(&hero, &rat);
    ASSERT_EQ(rat.modifiers[Stat_Vitality].size(), 1u);
    const StatModifier& vitality = rat.modifiers[Stat_Vitality].front();
    EXPECT_EQ(vitality.value, 3.0f);
    EXPECT_EQ(vitality.turns, 5);
    EXPECT_FALSE(vitality.permanent);
    EXPECT_EQ(vitality.kind, Modifier_Add);
    ASSERT_EQ(rat.modifiers[Stat_CurrentHp].size(), 1u);
    EXPECT_EQ(rat.modifiers[Stat_CurrentHp].front().turns, 4);
    EXPECT_EQ(rat.current_hp, 100);
    EXPECT_TRUE(hero.modifiers[Stat_Vitality].empty());
}

TEST_F(ItemUseTest, StatusEffectsGoToTheTargetOrTheUserByTheirCastAndChance)
{
    // Registers the effect in the fixture's database under its name and returns the same pointer
    // for the flask's list.
    auto make_effect = [this](const char* name)
    {
        auto* effect = new StatusEffect();
        effect->name = name;
        database.status_effects[name] = effect;
        return effect;
    };
    RecordingCreature hero(Creature_Hero, "Hero");
    RecordingCreature rat(Creature_Enemy);
    Item flask(ItemType_Drink);
    flask.name = "flask";
    // An entry holds the effect, its chance and whether it goes to the target instead of the user.
    // Chances of 1 and 0 fix the outcome, so no row depends on luck. The null entry costs a log
    // line that names the item.
    flask.effects = {
        {make_effect("poisoned"), 1.0f, true},
        {make_effect("blessed"), 1.0f, false},
        {nullptr, 1.0f, true},
        {make_effect("stunned"), 0.0f, true},
    };
    flask.apply_use_effects(&hero, &rat);
    EXPECT_TRUE(rat.has_status_effect("poisoned"));
    EXPECT_FALSE(hero.has_status_effect("poisoned"));
    EXPECT_TRUE(hero.has_status_effect("blessed"));
    EXPECT_FALSE(rat.has_status_effect("blessed"));
    EXPECT_FALSE(rat.has_status_effect("stunned"));
    EXPECT_TRUE(logger.has("0:Invalid Status Effect pointer on item:flask not found"));
}

TEST(ItemTest, ValueIsPriceTimesUnitsAndNeverNegative)
{
    std::unique_ptr<Item> gems(make_stack(ItemType_Treasure, "gem", 3));
    // Nothing has set a price yet, so 30 for 3 units shows that a new item costs 10.
    EXPECT_EQ(gems->get_value().amount, 30);
    gems->price.set_amount(-10);
    // Three units at -10 would come to -30; the value stops at 0 instead.
    EXPECT_EQ(gems->get_value().amount, 0);
}

TEST_F(ItemUseTest, OnlyAnItemThatLandsOnTheGroundIsHandedToTheFloor)
{
    Floor floor; // no grid yet: it takes no item
    auto* dagger = new Item(ItemType_Regular);
    dagger->name = "dagger";
    dagger->auto_delete = false; // kept to look at after its release
    dagger->throw_able = true;
    WatchingReference holder;
    dagger->add_listener(&holder);
    // Being throw_able does not lead to a release by itself: the holder hears nothing until
    // throw_ground is set as well.
    dagger->place_on_floor(3, 4);
    EXPECT_TRUE(holder.told.empty());
    EXPECT_FALSE(dagger->released);

    // A refused landing ends the item, after the holder let go.
    dagger->throw_ground = true;
    dagger->place_on_floor(3, 4);
    ASSERT_EQ(holder.told.size(), 1u);
    EXPECT_EQ(holder.told.front(), dagger);
    EXPECT_TRUE(dagger->released);
    EXPECT_TRUE(logger.has("1:Unable to place item dagger at 3, 4"));
    // With auto_delete off the release left the object in memory, so the test has to free it.
    delete dagger;
}

TEST_F(ItemUseTest, DrawingIntoABoxFitsThePictureAroundItsCentre)
{
    struct BoxCase
    {
        const char* area;
        Orvane::Vector2<float> box;
        Orvane::Vector2<float> drawn;
    };
    // The picture keeps its proportions and the tighter side of the box decides. The wide picture
    // is twice as wide as high, so a box 20 wide gives 20 x 10 although 40 of height are free.
    const BoxCase CASES[] = {
        {"wide", {40, 40}, {40, 20}},   // as wide as the box
        {"tall", {40, 40}, {20, 40}},   // as high as the box
        {"square", {40, 20}, {20, 20}}, // narrower than a low box: its height decides
        {"wide", {20, 40}, {20, 10}},   // wider than the box: shrunk to its width
    };
    for (const BoxCase& c : CASES)
    {
        SCOPED_TRACE(c.area);
        Item item(ItemType_Regular);
        item.set_sprite("common_items", c.area);
        item.position = Orvane::Vector2<float>(100, 100);
        // Draws of the previous row are dropped, so that front() below is the one of this row.
        gfx.draws.clear();
        batch.begin();
        item.draw_at(c.box);
        batch.end();
        ASSERT_EQ(gfx.draws.size(), 1u);
        const auto& vertices = gfx.draws.front().vertices;
        ASSERT_EQ(vertices.size(), 4u);
        // No vertex order is assumed: the drawn rectangle is the smallest and largest coordinate
        // over the four corners.
        float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
        for (const auto& vertex : vertices)
        {
            left = std::min(left, vertex.position.x);
            right = std::max(right, vertex.position.x);
            top = std::min(top, vertex.position.y);
            bottom = std::max(bottom, vertex.position.y);
        }
        EXPECT_NEAR(right - left, c.drawn.x, 1e-3f);
        EXPECT_NEAR(bottom - top, c.drawn.y, 1e-3f);
        // The position is the middle of the drawn picture, so the first case spans x 80 to 120 and
        // y 90 to 110.
        EXPECT_NEAR((left + right) / 2.0f, 100.0f, 1e-3f);
        EXPECT_NEAR((top + bottom) / 2.0f, 100.0f, 1e-3f);
    }

    // The picture is one that was drawn above, so the missing draw can only come from the
    // visibility flag.
    Item hidden(ItemType_Regular);
    hidden.set_sprite("common_items", "wide");
    hidden.set_visible(false);
    gfx.draws.clear();
    batch.begin();
    hidden.draw_at(Orvane::Vector2<float>(40, 40));
    batch.end();
    EXPECT_TRUE(gfx.draws.empty());
}
