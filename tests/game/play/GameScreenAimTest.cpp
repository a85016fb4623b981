/*
 * Drives the game screen's aiming and clicking in a bare 12 x 12 room: choosing targets, the
 * marker on the selected tile, abilities, thrown items, mouse, touch and gamepad. start_room
 * places the hero at (5, 5) and sets the camera so that floor pixels equal screen pixels, which
 * lets a test point at a tile by its centre. Input is queued by the fixture and takes effect on a
 * tick, while other tests call the screen's methods directly. Walks and flights take several
 * frames, so tests advance the frames or the animations before checking where things ended up.
 */
#include "engine/core/Sprite.h"
#include "engine/input/Touch.h"
#include "game/data/GameCamera.h"
#include "game/data/GameStatistics.h"
#include "engine/graphics/Font.h"
#include "game/gui/GameCursor.h"
#include "game/gui/Main_Bar.h"
#include "game/gui/TileSelector.h"
#include "game/play/ClipBoard.h"
#include "game/rules/Ability.h"
#include "game/rules/Equipment.h"
#include "game/rules/Weapon.h"
#include "game/world/Treasure_Chest.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class GameScreenAimTest : public GameScreenPlayFixture
{
protected:
    ~GameScreenAimTest() override
    {
        // A test may have pointed the screen at a local cursor and left early through a failed
        // ASSERT, so the pointer is dropped before the screen is torn down.
        screen.cursor = nullptr;
        // Members go in reverse order, which would destroy the spells before the bar that points
        // at them; resetting the bar here reverses that.
        bar.reset();
    }

    // An open room of 12 x 12 with the hero at (5, 5); the floor's pixels are the screen's.
    void start_room()
    {
        std::vector<std::string> rows = {std::string(12, '#')};
        for (int y = 1; y < 11; ++y)
            rows.push_back("#" + std::string(10, '.') + "#");
        rows.push_back(std::string(12, '#'));
        // Indexed row first, then column; with 5 for both it makes no difference here.
        rows[5][5] = '@';
        start(rows);
        // With no offset and a zoom of 1, the camera changes no coordinates, so a tile's centre on
        // the floor can be used directly as a pointer position.
        screen.camera->position = Vector2<float>(0.0f, 0.0f);
        screen.camera->origin = Vector2<float>(0.0f, 0.0f);
        screen.camera->zoom = 1.0f;
        screen.camera->size = Vector2<float>(2000.0f, 2000.0f);
        hero->base_stats[Stat_Mana] = 100;
        hero->current_mana = 100;
    }

    LiveObject* enemy_at(int x, int y) { return place_creature(new LiveObject(Creature_Enemy), x, y); }

    Vector2<float> centre_of(int x, int y) const { return floor->tile_to_pixel_center(x, y); }

    std::string alert() const { return alerts->get_text()->get_text(); }

    // The mouse from press to release, one frame each.
    void drag(const Vector2<float>& from, const Vector2<float>& to, int sdl_button = SDL_BUTTON_LEFT)
    {
        // The pointer gets a frame at the starting point before the button goes down, so the press
        // is registered there and not where the pointer was before.
        pointer(from.x, from.y);
        tick();
        button(sdl_button, true);
        tick();
        pointer(to.x, to.y);
        tick();
        button(sdl_button, false);
        tick();
    }

    Spell* make_spell(int rule)
    {
        auto* spell = new Spell();
        spell->name = "spark";
        spell->label = "spark";
        spell->cast_rule = rule;
        // A cooldown above zero makes a cast visible: afterwards is_ability_ready returns false.
        // The fixture keeps ownership of the spell, and the bar and the hero just point at it.
        spell->cooldown = 3;
        spells.emplace_back(spell);
        return spell;
    }

    void make_bar_with(Ability* ability)
    {
        bar = std::make_unique<Main_Bar>(Vector2<float>(0, 0), Vector2<float>(640, 480), 0.25f);
        bar->action_containers[Main_Bar::ABILITY_ACTION]->set_ability(ability);
        // The bar starts with the ability selected, as if the player were already aiming it.
        bar->selected_action = Main_Bar::ABILITY_ACTION;
    }

    std::unique_ptr<Main_Bar> bar;
    std::vector<std::unique_ptr<Spell>> spells;
};

// An item that notes on whom it was used.
class MarkedItem : public Item
{
public:
    MarkedItem() : Item(ItemType_Drink) {}
    // The base version is not called, so using the item has no effect beyond recording who used it
    // and on whom.
    void use(LiveObject* user, LiveObject* target) override
    {
        used_by = user;
        used_on = target;
    }
    LiveObject* used_by = nullptr;
    LiveObject* used_on = nullptr;
};
} // namespace

// ---- Targeting

TEST_F(GameScreenAimTest, TheCandidatesLieWithinTheSightCircle)
{
    start_room();
    // The test is on squared distance and includes the edge: (3, 0) gives 9, which equals 3 * 3
    // and is in, while (3, 1) gives 10 and is out.
    hero->base_stats[Stat_SightRadius] = 3;
    LiveObject* inside = enemy_at(8, 5);  // (3, 0)
    LiveObject* outside = enemy_at(8, 6); // (3, 1): 9 + 1 > 9
    ASSERT_TRUE(screen.cycle_target(true, true));
    EXPECT_EQ(screen.target, inside);
    ASSERT_TRUE(screen.cycle_target(true, true));
    EXPECT_EQ(screen.target, inside) << "the only candidate";
    (void)outside;
}

TEST_F(GameScreenAimTest, CyclingWrapsAndTheFirstTargetIsTheNearest)
{
    start_room();
    // Candidates are listed row by row: (2, 2), then (7, 5), then (5, 7). Their squared distances
    // from the hero are 18, 4 and 4, so the first target is the second entry. From there, cycling
    // follows the list and no longer the distance.
    LiveObject* far_first = enemy_at(2, 2);
    LiveObject* near_a = enemy_at(7, 5);
    LiveObject* near_b = enemy_at(5, 7); // as near as near_a, found later in row order
    screen.cycle_target(false, true);
    EXPECT_EQ(screen.target, near_a) << "the nearest, row order on a tie";
    screen.cycle_target(false, true);
    EXPECT_EQ(screen.target, near_b);
    screen.cycle_target(false, true);
    EXPECT_EQ(screen.target, far_first) << "past the last wraps to the first";
    screen.cycle_target(false, false);
    EXPECT_EQ(screen.target, near_b) << "backward from the first goes to the last";
}

TEST_F(GameScreenAimTest, NoEnemyAndNoTargetAreSaid)
{
    start_room();
    // Cycling returns true even though it finds nobody, whereas act_on_target returns false
    // without a target; both explain themselves through the alert.
    EXPECT_TRUE(screen.cycle_target(true, true));
    EXPECT_EQ(screen.target, nullptr);
    EXPECT_EQ(alert(), "NO ENEMIES IN SIGHT");
    EXPECT_FALSE(screen.act_on_target());
    EXPECT_EQ(alert(), "No Target Selected");
}

TEST_F(GameScreenAimTest, AHugeSightRadiusScansOnlyTheGrid)
{
    start_room();
    // Adding this radius to the hero's column would overflow an int, and a scan that wide would
    // not finish in reasonable time, so the range has to be limited to the grid first.
    hero->base_stats[Stat_SightRadius] = INT_MAX;
    LiveObject* enemy = enemy_at(1, 1);
    EXPECT_TRUE(screen.cycle_target(false, true));
    EXPECT_EQ(screen.target, enemy);
}

TEST_F(GameScreenAimTest, TheMarkerIsGreenOnlyWhenTheHeroCanHitNow)
{
    start_room();
    struct Case
    {
        const char* name;
        Vector2<int> at;
        bool bow;
        Orvane::Color colour;
    };
    const Orvane::Color green(0, 255, 0, 255);
    const Orvane::Color red(255, 0, 0, 255);
    // Without a bow the hero reaches a tile straight beside him but not a diagonal one; the bow
    // turns the same diagonal tile green.
    const Case cases[] = {
        {"beside, sword", {6, 5}, false, green},
        {"diagonal, sword", {6, 6}, false, red},
        {"diagonal, bow", {6, 6}, true, green},
        {"two away, sword", {7, 5}, false, red},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.bow)
            hero->equipment->equip(EquipmentSlot_Weapon, new Weapon(WeaponType_Bow, WeaponCategory_Ranged), false);
        LiveObject* enemy = enemy_at(c.at.x, c.at.y);
        screen.set_target(enemy);
        screen.update_target_marker();
        EXPECT_EQ(screen.get_tile_selector()->color, c.colour);
        EXPECT_EQ(screen.get_tile_selector()->get_target_marker()->color, c.colour) << "the marker drawn on it";
        // The room is built once for the whole table, so each case undoes its target, its occupant
        // and its bow by hand. unequip hands the weapon back, and the test deletes it.
        screen.set_target(nullptr);
        tile(c.at)->occupant = nullptr;
        if (c.bow)
            delete hero->equipment->unequip(EquipmentSlot_Weapon);
    }
}

TEST_F(GameScreenAimTest, ThePadsAbilityButtonWithNoEnemyInSightLeavesNoMarkOnTheHero)
{
    profile.gamepad_mode = true;
    struct Case
    {
        const char* name;
        int rule;
        std::vector<Vector2<int>> walls; // around the hero at (5, 5)
        bool cast;                       // where the aim stood when the button came up
    };
    // An ability that needs a creature is not cast when there is none. The ground and self
    // abilities are cast when the button comes up, even with walls on the four sides of the hero.
    const Case cases[] = {
        {"creature ability", CastRule_Target, {}, false},
        {"ground ability, no room beside the hero", CastRule_Ground, {{6, 5}, {4, 5}, {5, 4}, {5, 6}}, true},
        {"ground ability, room on the right", CastRule_Ground, {}, true},
        {"self ability", CastRule_Self, {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start_room();
        for (const Vector2<int>& wall : c.walls)
            tile(wall)->type = Tile_Wall;
        // One virtual pad serves all the cases. It needs a tick before the game has opened it and
        // pad() returns something.
        if (pads.empty())
        {
            pads.push_back(std::make_unique<TestSupport::VirtualPad>());
            tick();
            ASSERT_NE(pads[0]->pad(), nullptr);
        }
        // The profile names the pad the player uses, so it has to carry the id given to this one.
        profile.gamepad_id = static_cast<int32_t>(pads[0]->pad()->id);
        Spell* spell = make_spell(c.rule);
        spell->name = spell->label = c.name; // a hero learns each ability once
        ASSERT_TRUE(hero->learn_ability(spell));
        make_bar_with(spell);
        // The weapon is selected again, since make_bar_with leaves the ability selected; the
        // button press then has to switch over and back by itself.
        bar->selected_action = Main_Bar::WEAPON_ACTION;
        // ABILITY ATTACK is B by default: down, then up, then a few frames of play.
        pads[0]->set_button(SDL_CONTROLLER_BUTTON_B, true);
        tick();
        pads[0]->set_button(SDL_CONTROLLER_BUTTON_B, false);
        for (int frame = 0; frame < 5; ++frame)
            tick();
        TileSelector* selector = screen.get_tile_selector();
        const bool marked = selector->is_visible() && selector->mode == TileSelector::MODE_AREA;
        const Orvane::Rectangle<int> area = selector->area;
        // The area runs from its corner up to, but not including, corner plus size: one at (4, 4)
        // of 3 x 3 covers tiles 4 to 6 and so includes the hero at (5, 5).
        const bool on_hero =
            marked && area.x <= 5 && 5 < area.x + area.width && area.y <= 5 && 5 < area.y + area.height;
        EXPECT_FALSE(on_hero) << "area " << area.x << "," << area.y << " " << area.width << "x" << area.height;
        // Ready means not cast, so the two values must differ: a cast ability is on cooldown and
        // returns false.
        EXPECT_NE(hero->is_ability_ready(spell), c.cast);
        EXPECT_EQ(bar->selected_action, Main_Bar::WEAPON_ACTION) << "back to the weapon";
        // Removed before the next case builds a room and a bar of its own.
        bar.reset();
        for (const Vector2<int>& wall : c.walls)
            tile(wall)->type = Tile_Walkable;
    }
}

TEST_F(GameScreenAimTest, ATargetOutOfViewIsDroppedAtTheNextUpdate)
{
    start_room();
    LiveObject* enemy = enemy_at(7, 5);
    screen.cycle_target(false, true);
    ASSERT_EQ(screen.target, enemy);
    // A non-zero offset, so that its return to (0, 0) shows it was reset together with the target.
    screen.target_offset = Vector2<int>(1, 1);
    tile(7, 5)->in_view = false;
    screen.update_target_marker();
    EXPECT_EQ(screen.target, nullptr);
    EXPECT_EQ(screen.target_offset, Vector2<int>(0, 0));
}

TEST_F(GameScreenAimTest, ATargetThatDiesDuringAbilitySelectionSendsThePadsBarBackToTheWeapon)
{
    struct Case
    {
        bool pad;
        int action; // the bar's action once the target is gone
    };
    // When the target goes, the pad's bar falls back to the weapon, while with the mouse the
    // ability stays selected.
    for (const Case& c : {Case{true, Main_Bar::WEAPON_ACTION}, Case{false, Main_Bar::ABILITY_ACTION}})
    {
        SCOPED_TRACE(c.pad ? "pad" : "mouse");
        profile.gamepad_mode = c.pad;
        start_room();
        LiveObject* enemy = enemy_at(7, 5);
        make_bar_with(make_spell(CastRule_Target));
        ASSERT_TRUE(screen.cycle_target(false, true));
        ASSERT_EQ(screen.target, enemy);
        screen.target_offset = Vector2<int>(1, 0);

        enemy->notify_listeners(); // killed: whoever points at it is told it goes
        EXPECT_EQ(screen.target, nullptr);
        EXPECT_EQ(screen.target_offset, Vector2<int>(0, 0));
        EXPECT_EQ(bar->selected_action, c.action);
        EXPECT_EQ(screen.get_tile_selector()->mode, TileSelector::MODE_SINGLE);
        EXPECT_FALSE(screen.get_tile_selector()->get_target_marker()->is_visible());
        bar.reset();
    }
}

// The marker was left on a tile by an earlier move of the pointer; the camera has followed the hero since, and an
// enemy stepped onto that tile and was targeted with the keyboard. When it dies, the marker shown again is the
// pointer's, not one on the tile of the enemy that went.
TEST_F(GameScreenAimTest, TheMarkerShownAgainAfterTheTargetDiesIsThePointers)
{
    struct Case
    {
        const char* name;
        Vector2<int> pointer_tile;
        bool shown;
    };
    const Case cases[] = {
        {"the pointer over the floor", {3, 8}, true},
        {"the pointer over a wall", {0, 3}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start_room();
        // The pointer is placed before the enemy is targeted, and that position is where the
        // marker has to return.
        pointer(centre_of(c.pointer_tile.x, c.pointer_tile.y).x, centre_of(c.pointer_tile.x, c.pointer_tile.y).y);
        tick();
        TileSelector* selector = screen.get_tile_selector();
        LiveObject* enemy = enemy_at(7, 5);
        // Puts the marker on the enemy's tile by hand, standing for the one left there by an
        // earlier move of the pointer.
        selector->set_tile_position(7, 5);
        ASSERT_TRUE(screen.cycle_target(false, true));
        ASSERT_EQ(screen.target, enemy);

        enemy->notify_listeners();
        // The test announces the death without running a real kill, so it takes the creature off
        // the tile itself.
        tile(7, 5)->occupant = nullptr;
        ASSERT_EQ(screen.target, nullptr);
        EXPECT_FALSE(selector->get_target_marker()->is_visible());
        EXPECT_EQ(selector->mode, TileSelector::MODE_SINGLE);
        // The selector is positioned by the top left corner of its tile, not by the centre that
        // the pointer uses.
        const auto corner = [&](Vector2<int> at)
        {
            return Vector2<float>(static_cast<float>(at.x * floor->tile_size.x),
                                  static_cast<float>(at.y * floor->tile_size.y));
        };
        // Either being hidden or being elsewhere is enough here; the checks after it settle which
        // of the two applies.
        EXPECT_FALSE(selector->is_visible() && selector->position == corner({7, 5})) << "left on the dead enemy's tile";
        EXPECT_EQ(selector->is_visible(), c.shown);
        if (c.shown)
        {
            EXPECT_EQ(selector->position, corner(c.pointer_tile));
        }
    }
}

// The floor's pixels are the screen's here: the log's box lies over rows 8 and 9 of the room's left side.
TEST_F(GameScreenAimTest, TheAdventureLogLetsACreatureInViewUnderItShowThrough)
{
    struct Case
    {
        const char* name;
        Vector2<int> at;
        bool in_view;
        bool faded;
    };
    const Case cases[] = {
        {"an enemy under the box", {5, 9}, true, true},
        {"an enemy above the box", {5, 3}, true, false},
        {"an enemy under the box, out of view", {5, 9}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start_room();
        screen.adventure_log = log_box;
        // Ten tiles wide from the left edge and two tiles high from row 8, so an enemy at (5, 9)
        // is under the box and one at (5, 3) is not.
        log_box->position = Vector2<float>(0.0f, static_cast<float>(8 * floor->tile_size.y));
        log_box->set_size(static_cast<float>(10 * floor->tile_size.x), static_cast<float>(2 * floor->tile_size.y));
        enemy_at(c.at.x, c.at.y);
        tile(c.at)->in_view = c.in_view;
        tick();
        EXPECT_EQ(log_box->over_creature, c.faded);
        // The second tick runs with the creature gone, so the flag has to be worked out anew and
        // not merely switched on once.
        tile(c.at)->occupant = nullptr;
        tile(c.at)->in_view = true;
        tick();
        EXPECT_FALSE(log_box->over_creature) << "the creature has gone";
        screen.adventure_log = nullptr;
    }
}

TEST_F(GameScreenAimTest, ThePadProposesAnAreaRightLeftUpThenDown)
{
    profile.gamepad_mode = true;
    struct Case
    {
        const char* name;
        std::vector<Vector2<int>> walls;
        Vector2<int> offset;
    };
    // Each case walls off one more side of the hero, so the proposal moves on to the next side in
    // turn. The offset is relative to the hero: (1, 0) means tile (6, 5).
    const Case cases[] = {
        {"right", {}, {1, 0}},
        {"left", {{6, 5}}, {-1, 0}},
        {"up", {{6, 5}, {4, 5}}, {0, -1}},
        {"down", {{6, 5}, {4, 5}, {5, 4}}, {0, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        start_room();
        for (const Vector2<int>& wall : c.walls)
            tile(wall)->type = Tile_Wall;
        Spell* spell = make_spell(CastRule_Ground);
        make_bar_with(spell);
        screen.refresh_gamepad_target(true, false);
        EXPECT_EQ(screen.target_offset, c.offset);
        EXPECT_EQ(screen.get_tile_selector()->mode, TileSelector::MODE_AREA);
        bar.reset();
    }
}

TEST_F(GameScreenAimTest, TheWheelTurnedDownSelectsTheNextAbilityAndUpThePrevious)
{
    start_room();
    Spell* first = make_spell(CastRule_Ground);
    Spell* second = make_spell(CastRule_Ground);
    // make_spell gives every spell the same name, and the hero learns an ability of a given name
    // once, so the second needs a name of its own to be learned too.
    second->name = second->label = "flare";
    hero->learn_ability(first);
    hero->learn_ability(second);
    bar = std::make_unique<Main_Bar>(Vector2<float>(0, 0), Vector2<float>(640, 480), 0.25f);
    // Bound after both abilities are learned, so the bar meets a hero who already has them.
    bar->bind_hero(hero);
    const auto selected = [this] { return bar->action_containers[Main_Bar::ABILITY_ACTION]->ability; };
    const auto turn = [this](int notches)
    {
        // The event goes through SDL's own queue and is picked up by the tick. In SDL a negative y
        // is the wheel turned toward the user, which is down.
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        SDL_PushEvent(&event);
        tick();
    };
    turn(-1);
    const Ability* after_down = selected();
    ASSERT_NE(after_down, nullptr);
    turn(-1);
    EXPECT_NE(selected(), after_down) << "down again: the next one";
    turn(1);
    EXPECT_EQ(selected(), after_down) << "up: back to the previous one";
}

// ---- Abilities, items and throws

TEST_F(GameScreenAimTest, ASelfSpellLandsOnTheHeroWhereverTheClick)
{
    start_room();
    Spell* spell = make_spell(CastRule_Self);
    ASSERT_TRUE(hero->learn_ability(spell));
    ASSERT_TRUE(hero->is_ability_ready(spell));
    // A self spell aimed anywhere but at its caster is refused by the combat: it started, so it was aimed at the hero.
    EXPECT_TRUE(screen.use_ability(9, 9, spell));
    // The cooldown is the evidence that the spell was cast, although the tile passed in was (9, 9)
    // and the hero stands at (5, 5).
    EXPECT_FALSE(hero->is_ability_ready(spell)) << "its cooldown began";
}

TEST_F(GameScreenAimTest, AnAbilityOnCooldownSaysSoAndActsAsAClick)
{
    start_room();
    Spell* spell = make_spell(CastRule_Ground);
    hero->learn_ability(spell);
    // The cooldown is started by hand, so the spell is blocked without a cast having taken place.
    hero->start_cooldown(spell);
    EXPECT_FALSE(screen.use_ability(9, 5, spell));
    EXPECT_EQ(alert(), "This skill is still on cooldown!");
    EXPECT_TRUE(combat->active.empty());
    // No tick has run since use_ability, so the first step was already taken inside the call;
    // auto_walk stays on for the rest of the way.
    EXPECT_EQ(hero_tile(), Vector2<int>(6, 5)) << "the click walks toward the tile";
    EXPECT_TRUE(handler->auto_walk);
}

TEST_F(GameScreenAimTest, PotionsAndFoodCountAsFoodConsumed)
{
    start_room();
    for (ItemType type : {ItemType_Drink, ItemType_Eat})
    {
        Item* item = make_item("snack", type);
        item->stackable = true;
        // With five in the stack, using one leaves the item alive, so the test can still release
        // it after the turn.
        item->stack_count = 5;
        EXPECT_TRUE(screen.use_item(item));
        // Lets the turn finish, so the next item is used when the hero is free to act again.
        settle();
        item->release();
    }
    EXPECT_EQ(profile.statistics->counters[GameCounter_FoodConsumed], 2.0f);
    Item* sword = make_item("sword", ItemType_Equipment);
    // Equipment is neither eaten nor drunk, so use_item turns it down and the counter stays at 2.
    EXPECT_FALSE(screen.use_item(sword));
    sword->release();
    ASSERT_GE(log_box->get_lines().size(), 2u);
    EXPECT_EQ(log_box->get_lines()[0].text, "You drank the snack.");
    EXPECT_EQ(log_box->get_lines()[1].text, "You ate the snack.");
}

TEST_F(GameScreenAimTest, AThrownItemFliesJustAboveOrBelowTheGivenDepth)
{
    start_room();
    struct Case
    {
        Vector2<float> from;
        Vector2<float> to;
        float depth;
    };
    // An upward throw gets the given depth plus 0.00001. A downward or level one gets the same
    // amount less, so 0.5 becomes 0.50001 or 0.49999.
    for (const Case& c : {Case{{100, 200}, {100, 100}, 0.50001f}, Case{{100, 100}, {100, 200}, 0.49999f},
                          Case{{100, 100}, {200, 100}, 0.49999f}})
    {
        Item* cup = make_item("cup");
        ASSERT_TRUE(inventory->add_item(cup, 0));
        screen.throw_item(c.from, c.to, cup, 1000.0f, 0.5f);
        ASSERT_NE(screen.get_thrown_item_sprite(), nullptr);
        EXPECT_FLOAT_EQ(screen.get_thrown_item_sprite()->depth, c.depth);
        EXPECT_FALSE(GameScreen::turn_handler_idle()) << "the turn waits for the flight";
        // 70 steps of 16 ms make 1120 ms, a little more than the flight of 1000 ms, so the item
        // has landed and the turn is released.
        for (int i = 0; i < 70; ++i)
            animations.update(16.0f);
        EXPECT_TRUE(handler->action_turn->count == 0);
    }
}

TEST_F(GameScreenAimTest, AThrownItemLandsOnTheFloorBackInTheBagOrOnACreature)
{
    start_room();
    // A full stack on the target tile: the cup comes back.
    for (int i = 0; i < TileSlot::MAX_OBJECTS; ++i)
        tile(7, 5)->push(make_object(Object_Decor, true), false);
    Item* cup = make_item("cup");
    ASSERT_TRUE(inventory->add_item(cup, 0));
    screen.throw_item(hero->position, centre_of(7, 5), cup, 100.0f, 0.5f);
    // 160 ms in total, enough for a flight of 100 ms.
    for (int i = 0; i < 10; ++i)
        animations.update(16.0f);
    EXPECT_EQ(inventory->find_item("cup"), cup) << "back in the inventory";
    tile(7, 5)->objects.clear();

    auto* potion = new MarkedItem();
    potion->name = "potion";
    ASSERT_TRUE(inventory->add_item(potion, 0));
    // The potion lands on a tile with a creature on it, so it is used on that creature, with the
    // thrower as user, instead of being dropped.
    LiveObject* enemy = enemy_at(5, 8);
    screen.throw_item(hero->position, centre_of(5, 8), potion, 100.0f, 0.5f);
    for (int i = 0; i < 10; ++i)
        animations.update(16.0f);
    EXPECT_EQ(potion->used_on, enemy);
    EXPECT_EQ(potion->used_by, hero);

    // Thrown onto the hero's own tile it works on the hero, as on any creature it lands on.
    auto* tonic = new MarkedItem();
    tonic->name = "tonic";
    ASSERT_TRUE(inventory->add_item(tonic, 0));
    screen.throw_item(hero->position, centre_of(5, 5), tonic, 100.0f, 0.5f);
    for (int i = 0; i < 10; ++i)
        animations.update(16.0f);
    EXPECT_EQ(tonic->used_on, hero);
    EXPECT_EQ(tonic->used_by, hero);
    // The throw ended in use, so no item may lie on the tile as well.
    EXPECT_EQ(floor->find_object_of_type(Object_Item, 5, 5), nullptr) << "not dropped at the hero's feet";
}

// ---- Mouse and touch

TEST_F(GameScreenAimTest, ARelease29PixelsAwayIsAClickAnd30ADrag)
{
    struct Case
    {
        Vector2<float> move;
        Vector2<int> ends; // the hero's tile once the turns are free
        bool far;          // a click beyond the neighbours
    };
    // The press lies in tile 8 of row 5, three tiles right of the hero; a click walks to the tile released on.
    const Case cases[] = {
        {{29, 0}, {9, 5}, true},   // a click
        {{30, 0}, {6, 5}, false},  // a drag: one tile right
        {{-30, 0}, {4, 5}, false}, // left
        {{0, 30}, {5, 6}, false},  // down
        {{30, 30}, {6, 5}, false}, // a tie acts horizontally
        {{-30, -31}, {5, 4}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
        start_room();
        // Cleared so that a walk from the previous case can't count as a result of this one.
        handler->auto_walk = false;
        // Starting 14 pixels left of the centre, a move of 29 ends 15 pixels right of it, which is
        // already in column 9. That is why the click walks to (9, 5) although the press was in
        // column 8.
        const Vector2<float> press = centre_of(8, 5) - Vector2<float>(14.0f, 0.0f);
        drag(press, press + c.move);
        EXPECT_EQ(screen.press_position, press);
        // Runs until the walk is over and the turns are free; the limit of 300 frames makes a walk
        // that never ends fail the check below instead of hanging the test.
        for (int i = 0; i < 300 && (handler->auto_walk || !GameScreen::turn_handler_idle()); ++i)
            tick();
        EXPECT_EQ(hero_tile(), c.ends) << (c.far ? "walked to the tile" : "one tile the drag's way");
    }
}

TEST_F(GameScreenAimTest, AttackOnlyClicksDoNotWalkButStillHit)
{
    start_room();
    // With this setting, a click on an empty far tile is turned down: no step is taken and no
    // automatic walk starts.
    config.mouse_click_attack_only = true;
    EXPECT_FALSE(screen.click_tile(Vector2<int>(9, 5), centre_of(9, 5), false, true));
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 5));
    EXPECT_FALSE(handler->auto_walk);
    LiveObject* enemy = enemy_at(6, 5);
    screen.click_tile(Vector2<int>(6, 5), centre_of(6, 5), false, true);
    ASSERT_FALSE(combat->active.empty()) << "the adjacent enemy is attacked";
    // Attacking leaves the hero where he stands.
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 5));
    (void)enemy;
}

TEST_F(GameScreenAimTest, AFarChestIsWalkedToAndOpenedOnArrivalANearOneAtOnce)
{
    start_room();
    auto* near_chest = lay(new Treasure_Chest(0, "s", "c"), 6, 5);
    // A chest that can't be walked on makes the hero act from a neighbouring tile; here he is
    // beside it already and opens it without moving.
    near_chest->walkable = false;
    screen.click_tile(Vector2<int>(6, 5), centre_of(6, 5), false, true);
    EXPECT_TRUE(near_chest->is_open);
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 5));

    auto* far_chest = lay(new Treasure_Chest(0, "s", "c"), 5, 8);
    far_chest->walkable = false;
    screen.click_tile(Vector2<int>(5, 8), centre_of(5, 8), false, true);
    EXPECT_FALSE(far_chest->is_open);
    // The chest is remembered while the hero walks and forgotten once it has been opened. The walk
    // to (5, 8) ends at (5, 7), the tile before it.
    EXPECT_EQ(screen.pending_object, far_chest);
    for (int i = 0; i < 200 && (handler->auto_walk || !GameScreen::turn_handler_idle()); ++i)
        tick();
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 7));
    EXPECT_TRUE(far_chest->is_open) << "opened on arrival";
    EXPECT_EQ(screen.pending_object, nullptr);
}

TEST_F(GameScreenAimTest, ARightClickDuringAnAutomaticWalkOnlyStopsIt)
{
    start_room();
    // The first step, to (6, 5), starts with this call. Stopping the walk can't take that step
    // back, so the hero ends there.
    ASSERT_TRUE(screen.walk_hero_to(9, 5));
    ASSERT_TRUE(handler->auto_walk);
    const int action = bar != nullptr ? bar->selected_action : 0;
    // Press and release are on the same spot, so this is a click and not a drag.
    drag(centre_of(2, 2), centre_of(2, 2), SDL_BUTTON_RIGHT);
    EXPECT_FALSE(handler->auto_walk);
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(6, 5)) << "the step under way ends, nothing more";
    EXPECT_EQ(action, 0);
}

TEST_F(GameScreenAimTest, AClipboardItemDroppedFarLandsNearTheHero)
{
    start_room();
    ClipBoard clipboard;
    screen.clipboard = &clipboard;
    tile(5, 5)->push(make_object(Object_Scenario, false), false); // the hero's own tile takes nothing
    // Blocks the first tile the search would try, the upper left neighbour (4, 4), so the cup goes
    // to the next one down, (4, 5).
    tile(4, 4)->type = Tile_Wall;
    Item* cup = make_item("cup");
    ASSERT_TRUE(clipboard.pick_up(cup, nullptr));
    // The clicked tile is two columns from the hero, too far to put the item down there, yet the
    // click succeeds and empties the clipboard.
    EXPECT_TRUE(screen.click_tile(Vector2<int>(7, 5), centre_of(7, 5), false, true));
    EXPECT_FALSE(clipboard.is_holding());
    EXPECT_EQ(floor->find_object_of_type(Object_Item, 4, 5), cup) << "column by column from the left, top down";
    // The clipboard is local to this test and the screen outlives it, so the pointer must not stay
    // behind.
    screen.clipboard = nullptr;
}

TEST_F(GameScreenAimTest, ThePointerOverAnEnemyShowsTheAttackCursorAndTouchesActAsTheMouse)
{
    start_room();
    GameCursor cursor;
    screen.cursor = &cursor;
    enemy_at(8, 5);
    // The attack cursor needs just the pointer over the enemy and a tick; no button is involved.
    pointer(centre_of(8, 5).x, centre_of(8, 5).y);
    tick();
    EXPECT_EQ(cursor.get_mode(), GameCursor::MODE_ATTACK);
    pointer(centre_of(8, 7).x, centre_of(8, 7).y);
    tick();
    EXPECT_EQ(cursor.get_mode(), GameCursor::MODE_NORMAL);

    Orvane::Touch finger;
    finger.position = centre_of(5, 8);
    // The list holds pointers to the finger, so the finger has to live until both touch calls have
    // been made.
    std::vector<Orvane::Touch*> touches = {&finger};
    screen.on_touches_began(touches);
    // Beginning and end of the touch get a tick each, just as a mouse press and release do.
    tick();
    EXPECT_EQ(screen.press_position, centre_of(5, 8));
    // The touch counts as one mouse press, and the pointer moves before it counted as none.
    EXPECT_EQ(profile.statistics->counters[GameCounter_MousePressed], 1.0f);
    screen.on_touches_ended(touches);
    tick();
    EXPECT_TRUE(handler->auto_walk) << "the touch clicked a far tile";
    screen.cursor = nullptr;
}
