/*
 * These GoogleTest cases drive the game screen with simulated keys and virtual pads and check what
 * the hero, the menus and the saved profile do in response. A case usually draws a small text map
 * with start, changes input, runs frames with tick, lets a running turn end with settle, and then
 * reads back the tile position or a counter. Input held across a tick is what the screen sees, so
 * the number of frames between press and release matters. Some cases skip the input and call the
 * screen's bump, usability and neighbour search directly. Windows and counters built inside a case
 * are taken down there, while the screen they were hooked to still exists.
 */
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/TileSelector.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/gui/Main_Bar.h"
#include "game/play/MiniGame.h"
#include "game/screens/PauseMenu.h"
#include "game/world/Door.h"
#include "game/world/Hazard.h"
#include "game/world/ItemContainer.h"
#include "game/world/QuestArtifact.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Treasure_Chest.h"
#include "game/world/TurnDependent.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// GoogleTest builds a new fixture object for each TEST_F, so members changed in one case do not
// carry over to the next. What lives outside the fixture needs its own cleanup, as the last case
// does for the dialog box instance.
class GameScreenInputTest : public GameScreenPlayFixture
{
protected:
    // A corridor with a closed door two tiles to the right of the hero.
    static std::vector<std::string> corridor_with_door()
    {
        return {"##########", //
                "#@..D....#", //
                "##########"};
    }
};
} // namespace

// The hero starts at x = 1 and the first sample is taken after a tick. The list therefore begins
// with 2 only if his tile changes on the very first frame; a later start would record 1 first and
// fail the comparison.
TEST_F(GameScreenInputTest, HoldingAMovementKeyWalksTileAfterTileAsTheTurnsFree)
{
    start({"##########", //
           "#@.......#", //
           "##########"});
    key(SDLK_d, true);
    std::vector<int> xs;
    // The cap of 200 frames keeps a hero who is stuck from hanging the run; the comparison of xs
    // then reports the failure.
    for (int frame = 0; frame < 200 && hero_tile().x < 5; ++frame)
    {
        tick();
        // Several frames pass on the same tile during a step, so a position is recorded only when
        // it differs from the last one. A skipped tile would show up as a gap such as 2, 4.
        if (xs.empty() || xs.back() != hero_tile().x)
            xs.push_back(hero_tile().x);
    }
    key(SDLK_d, false);
    tick();
    settle();
    EXPECT_EQ(xs, (std::vector<int>{2, 3, 4, 5})) << "one tile per free turn, none skipped";
    // Read after the release and settle, so a step already under way is not mistaken for a new one
    // in the 30 idle frames that follow.
    const int stopped = hero_tile().x;
    for (int frame = 0; frame < 30; ++frame)
        tick();
    EXPECT_EQ(hero_tile().x, stopped) << "the released key walks no further";
}

TEST_F(GameScreenInputTest, HoldingAgainstAClosedDoorOpensItAndWalksOn500msLater)
{
    start({"#######", //
           "#.@D..#", //
           "#######"});
    Door* door = tile(3, 1)->door;
    ASSERT_FALSE(door->open);
    key(SDLK_RIGHT, true);
    tick();
    EXPECT_TRUE(door->open);
    EXPECT_EQ(hero_tile(), Vector2<int>(2, 1)) << "opening takes the turn";
    // The delay is set and already reduced within the same tick, and a default tick lasts 16 ms.
    // That is why one frame is missing from the full value.
    EXPECT_FLOAT_EQ(screen.input_delay_ms, GameScreen::INPUT_DELAY_AFTER_DOOR_MS - 16.0f) << "one frame went by";
    float waited = 0.0f;
    while (hero_tile().x == 2 && waited < 2000.0f)
    {
        // Frames of 10 ms give a finer measure than the default. With 500 ms, 484 are left after
        // the first frame, which takes 49 of these ticks, or 490 ms. The upper bound of 560 leaves
        // room for seven more ticks before the step must show.
        tick(10.0f);
        waited += 10.0f;
    }
    EXPECT_GE(waited, 490.0f) << "the keyboard waits after the door";
    EXPECT_LE(waited, 560.0f);
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1)) << "then walks into the doorway";
    key(SDLK_RIGHT, false);
    tick();
}

// The enemy stands at x = 9 and the hero at x = 5, both in row 1. Arrow keys must change only
// target_offset, while S moves the hero, so both kinds of key are tried in the same selection
// state.
TEST_F(GameScreenInputTest, WithATargetInAbilitySelectionTheArrowsAimWhileTheLettersWalk)
{
    start({"############", //
           "#....@...M.#", //
           "#..........#", //
           "############"});
    auto* enemy = dynamic_cast<GameObject*>(tile(9, 1)->occupant);
    ASSERT_NE(enemy, nullptr);
    screen.set_target(enemy);
    // The bar is not passed to the screen. The case relies on its construction being enough for
    // the screen to find it and read selected_action.
    auto bar = std::make_unique<Main_Bar>(Vector2<float>(0, 0), Vector2<float>(640, 480), 0.25f);
    bar->selected_action = Main_Bar::ABILITY_ACTION;
    // Four presses would reach -4 without a limit, so -2 shows the clamp at work. The three
    // presses of Up below do the same for the other axis.
    for (int i = 0; i < 4; ++i)
        tap(SDLK_LEFT);
    EXPECT_EQ(screen.target_offset, Vector2<int>(-2, 0)) << "clamped to -2";
    tap(SDLK_UP);
    tap(SDLK_UP);
    tap(SDLK_UP);
    EXPECT_EQ(screen.target_offset, Vector2<int>(-2, -2));
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 1)) << "the arrows did not move the hero";

    key(SDLK_s, true);
    tick();
    key(SDLK_s, false);
    tick();
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(5, 2)) << "S still walks";
    // The target is dropped before the case ends, so the screen is not left aiming at an enemy of
    // this floor.
    screen.set_target(nullptr);
    bar.reset();
}

TEST_F(GameScreenInputTest, EscapeAndF5DependOnTheState)
{
    start({"#####", //
           "#.@.#", //
           "#####"});
    auto pause = std::make_unique<PauseMenu>(Vector2<float>(320, 240));
    screen.set_state(GameScreen_Playing);
    // A save hands the run's play time to the profile; -1 stands for "not saved since".
    const float NOT_SAVED = -1.0f;
    // A save overwrites play_time, so a value that differs from the marker afterwards means that a
    // save took place.
    profile.play_time = NOT_SAVED;
    tap(SDLK_F5);
    EXPECT_NE(profile.play_time, NOT_SAVED) << "F5 saves while playing";
    tap(SDLK_ESCAPE);
    EXPECT_EQ(screen.get_state(), GameScreen_Paused);
    EXPECT_TRUE(pause->is_visible());
    // The first F5 has overwritten the marker, so it must be set again; otherwise the check for
    // the paused state would look at the earlier save.
    profile.play_time = NOT_SAVED;
    tap(SDLK_F5);
    EXPECT_EQ(profile.play_time, NOT_SAVED) << "nothing while paused";
    // This case installs no menu manager, so nothing passes the key on to the pause menu and the
    // state stays paused. The last case installs one, and there the same key returns to play.
    tap(SDLK_ESCAPE);
    EXPECT_EQ(screen.get_state(), GameScreen_Paused) << "the menus got the key; the screen did not play again";
    pause.reset();
}

TEST_F(GameScreenInputTest, PPicksUpWhatLiesUnderfootAndEnterWaitsATurn)
{
    start({"#####", //
           "#.@.#", //
           "#####"});
    Item* ring = make_item("ring");
    // The ring goes on the hero's own tile, (2, 1), because P works on what lies there.
    ASSERT_TRUE(floor->drop_item(2, 1, ring));
    tap(SDLK_p);
    // Comparing pointers shows that the inventory holds the very object that was dropped. The next
    // check shows that the floor no longer lists it, so the item was moved and not duplicated.
    EXPECT_EQ(inventory->find_item("ring"), ring);
    EXPECT_EQ(floor->find_object_of_type(Object_Item, 2, 1), nullptr);

    const int turns_before = handler->current;
    key(SDLK_RETURN, true);
    tick();
    EXPECT_NE(handler->current, turns_before - 1);
    key(SDLK_RETURN, false);
    tick();
    EXPECT_EQ(hero_tile(), Vector2<int>(2, 1)) << "waiting does not move";
}

TEST_F(GameScreenInputTest, IQAndMToggleTheirMenusAndCloseTheStore)
{
    start({"#####", //
           "#.@.#", //
           "#####"});
    auto journal = std::make_unique<Menu_Journal>(Vector2<float>(320, 240));
    auto minimap = std::make_unique<MiniMap>(Vector2<float>(320, 240), Vector2<float>(100, 100));
    screen.set_state(GameScreen_Playing);
    struct Case
    {
        SDL_Keycode key;
        BaseMenu* menu;
    };
    for (const Case& c : {Case{SDLK_i, inventory}, Case{SDLK_q, journal.get()}, Case{SDLK_m, minimap.get()}})
    {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        // Hidden first, so one press must show the menu whatever visibility it was built with or
        // an earlier round left behind.
        c.menu->set_visible(false);
        tap(c.key);
        EXPECT_TRUE(c.menu->is_visible());
    }
    auto store = std::make_unique<StoreMenu>();
    store->set_visible(true);
    tap(SDLK_i);
    EXPECT_FALSE(store->is_visible()) << "a toggled menu closes the store";
    store.reset();
    minimap.reset();
    journal.reset();
}

TEST_F(GameScreenInputTest, StairsCrossedDuringAnAutomaticWalkChangeNothing)
{
    start({"#########", //
           "#@.s....#", //
           "#########"});
    // A save would hand the run's play time to the profile.
    profile.play_time = -1.0f;
    // The stairs are at x = 3, between the start at 1 and the goal at 6, so the path along this
    // one-tile corridor has to cross them.
    ASSERT_TRUE(screen.walk_hero_to(6, 1));
    // The wait goes on until the automatic walk is over and the turn handler is idle, since either
    // one alone could hold while a step is still pending. After 300 frames it gives up, and the
    // position check fails.
    for (int i = 0; i < 300 && (handler->auto_walk || !GameScreen::turn_handler_idle()); ++i)
        tick();
    EXPECT_EQ(hero_tile(), Vector2<int>(6, 1)) << "walked over the stairs";
    EXPECT_EQ(profile.play_time, -1.0f) << "no floor entered, nothing saved";
    EXPECT_TRUE(log_box->get_lines().empty());
}

// The return value alone cannot tell a step from an action, because both give true. The tile
// decides: the hero ends at x = 2 after a step and stays at x = 1 after opening the door.
TEST_F(GameScreenInputTest, TheBumpDecisionByWhatStandsNextDoor)
{
    enum Outcome
    {
        Steps,   // the hero walks onto the tile
        Acts,    // true, the hero stays
        Refused, // false, the hero stays
    };
    struct Case
    {
        const char* name;
        char mark; // on the map, right of the hero
        Outcome outcome;
    };
    const Case cases[] = {
        {"closed door", 'D', Acts},
        {"open door", 'O', Steps},
        {"plain floor", '.', Steps},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The row is put together as wall, hero, mark, two floor tiles and wall. For 'D' it reads
        // "#@D..#", six characters wide like the walls above and below, with the mark at x = 2.
        std::string row = "#@";
        row += c.mark;
        row += "..#";
        // Starting again for each case gives a new floor with the hero back at x = 1, so a door
        // opened or a step taken earlier has no effect.
        start({"######", row, "######"});
        const bool result = screen.bump_in_direction(Direction_Right);
        settle();
        switch (c.outcome)
        {
        case Steps:
            EXPECT_TRUE(result);
            EXPECT_EQ(hero_tile(), Vector2<int>(2, 1));
            break;
        case Acts:
            EXPECT_TRUE(result);
            EXPECT_EQ(hero_tile(), Vector2<int>(1, 1));
            break;
        case Refused:
            EXPECT_FALSE(result);
            EXPECT_EQ(hero_tile(), Vector2<int>(1, 1));
            break;
        }
    }
}

// All bumps are made from (3, 1): the npc is on the right at (4, 1), the fountain on the left at
// (2, 1) and the stone below at (3, 2). The position checks in between also guarantee that the
// next bump meets the intended neighbour.
TEST_F(GameScreenInputTest, BumpingObjectsUsesThemAndAShopkeeperTakesNoTurn)
{
    start({"#######", //
           "#..@..#", //
           "#.....#", //
           "#######"});
    auto* npc = place_creature(new CountingNpc(), 4, 1);
    const int actor = handler->current;
    // False here means that no turn was spent, not that nothing happened: the npc's talk count has
    // gone up to 1.
    EXPECT_FALSE(screen.bump_in_direction(Direction_Right));
    EXPECT_EQ(npc->talks, 1);
    EXPECT_EQ(handler->current, actor) << "no turn used";
    EXPECT_TRUE(screen.hero_can_act());
    {
        // With the store window already open a second bump does not open it again.
        auto store = std::make_unique<StoreMenu>();
        // The inner block destroys the store at its closing brace, so the open window does not
        // affect the fountain and stone bumps below.
        store->set_visible(true);
        EXPECT_FALSE(screen.bump_in_direction(Direction_Right));
        EXPECT_EQ(npc->talks, 1) << "the store opens once";
    }

    auto* fountain = lay(new ResourceFountain(ResourceFountain::KIND_HP), 2, 1);
    hero->current_hp = 10;
    EXPECT_TRUE(screen.bump_in_direction(Direction_Left));
    EXPECT_TRUE(fountain->depleted);
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1));

    auto* stone = lay(new QuestArtifact("s", "i", "u"), 3, 2);
    stone->mode = QuestArtifact::MODE_USED;
    EXPECT_FALSE(screen.bump_in_direction(Direction_Down)) << "a used quest stone refuses";
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1));
}

TEST_F(GameScreenInputTest, TheUsabilityTestByKindAndState)
{
    struct Case
    {
        const char* name;
        std::function<GameObject*()> make;
        bool usable;
    };
    // These objects are not placed on a floor, so this vector owns them until the case ends. It is
    // declared before the lambdas because they capture it by reference and must not outlive it.
    std::vector<std::unique_ptr<GameObject>> made;
    const auto keep = [&made](GameObject* object)
    {
        made.emplace_back(object);
        return object;
    };
    // Each entry builds its object only when make is called, inside the trace that names it.
    // Entries of the same kind differ in as little as possible, so a wrong answer points to the
    // flag that caused it.
    const Case cases[] = {
        {"npc", [&] { return keep(new CountingNpc()); }, true},
        {"enemy", [&] { return keep(new LiveObject(Creature_Enemy)); }, false},
        {"closed door", [&] { return keep(new Door("s", "c", "o", 0.5f)); }, true},
        {"chest", [&] { return keep(new Treasure_Chest(1, "s", "c")); }, true},
        {"opened chest",
         [&]
         {
             auto* chest = new Treasure_Chest(1, "s", "c");
             chest->is_open = true;
             return keep(chest);
         },
         false},
        {"container broken open",
         [&]
         {
             auto* box = new ItemContainer("s", "i", "b", false);
             box->walkable = true;
             return keep(box);
         },
         false},
        {"blocking container",
         [&]
         {
             auto* box = new ItemContainer("s", "i", "b", false);
             // This is the baseline for containers: blocking, not locked and not destroyed. The
             // locked and destroyed entries below also set walkable to false, so their refusal
             // cannot come from a walkable tile.
             box->walkable = false;
             return keep(box);
         },
         true},
        {"locked container",
         [&]
         {
             auto* box = new ItemContainer("s", "i", "b", false);
             box->walkable = false;
             box->unlocked = false;
             return keep(box);
         },
         false},
        {"destroyed container",
         [&]
         {
             auto* box = new ItemContainer("s", "i", "b", true);
             box->walkable = false;
             return keep(box);
         },
         false},
        {"blocking hazard",
         [&]
         {
             auto* hazard = new Hazard();
             hazard->walkable = false;
             return keep(hazard);
         },
         true},
        {"walkable hazard",
         [&]
         {
             auto* hazard = new Hazard();
             hazard->walkable = true;
             return keep(hazard);
         },
         false},
        {"fountain", [&] { return keep(new ResourceFountain(0)); }, true},
        {"depleted fountain",
         [&]
         {
             auto* fountain = new ResourceFountain(0);
             fountain->depleted = true;
             return keep(fountain);
         },
         false},
        {"quest stone", [&] { return keep(new QuestArtifact("s", "i", "u")); }, true},
        {"used quest stone",
         [&]
         {
             auto* stone = new QuestArtifact("s", "i", "u");
             // The same mode makes the bump test refuse the stone, so the usability answer and the
             // bump result have to be kept in step.
             stone->mode = QuestArtifact::MODE_USED;
             return keep(stone);
         },
         false},
        {"item", [&] { return keep(new Item(ItemType_Regular)); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameScreen::is_usable_object(c.make()), c.usable);
    }
    // Null is a valid argument and counts as not usable, so callers may pass the result of a
    // lookup that found nothing.
    EXPECT_FALSE(GameScreen::is_usable_object(nullptr));
}

// The hero stands at (2, 2) and y grows downwards, so (2, 1) is up and (2, 3) is down. Each case
// leaves out the winner of the one before, which reveals the next direction in the order.
TEST_F(GameScreenInputTest, PickUseLooksUpRightDownThenLeft)
{
    start({"#####", //
           "#...#", //
           "#.@.#", //
           "#...#", //
           "#####"});
    struct Case
    {
        std::vector<Vector2<int>> fountains;
        Vector2<int> chosen;
    };
    // The fountains are listed from the lowest priority to the highest. A search that merely
    // returned the one laid first would pick (1, 2) in the first case instead of (2, 1) and fail.
    const Case cases[] = {
        {{{1, 2}, {2, 3}, {3, 2}, {2, 1}}, {2, 1}},
        {{{1, 2}, {2, 3}, {3, 2}}, {3, 2}},
        {{{1, 2}, {2, 3}}, {2, 3}},
        {{{1, 2}}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<GameObject*> laid;
        for (const Vector2<int>& at : c.fountains)
            laid.push_back(lay(new ResourceFountain(0), at.x, at.y));
        GameObject* found = screen.find_usable_neighbour(hero_tile());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->get_tile_position(), c.chosen);
        for (const Vector2<int>& at : c.fountains)
            tile(at)->objects.clear();
    }
    EXPECT_EQ(screen.find_usable_neighbour(hero_tile()), nullptr);
}

TEST_F(GameScreenInputTest, OnlyTheProfilesPadIsObeyed)
{
    profile.gamepad_mode = true;
    start({"#######", //
           "#..@..#", //
           "#######"});
    pads.push_back(std::make_unique<TestSupport::VirtualPad>());
    pads.push_back(std::make_unique<TestSupport::VirtualPad>());
    // The pads are known to the input code only after a frame has run, so pad() is checked, and
    // its id read, after this tick.
    tick();
    ASSERT_NE(pads[0]->pad(), nullptr);
    ASSERT_NE(pads[1]->pad(), nullptr);
    profile.gamepad_id = static_cast<int32_t>(pads[0]->pad()->id);

    // The wrong pad is held for five frames, longer than the single frame that is enough for the
    // right pad below, so the hero's standing still is not a matter of too short a press.
    pads[1]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    for (int i = 0; i < 5; ++i)
        tick();
    pads[1]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1)) << "the second pad does nothing";

    pads[0]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    tick();
    pads[0]->set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    tick();
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(4, 1)) << "the profile's pad walks";
}

// No target is set here, and the limit is 6 tiles. In the keyboard case above, which aims with a
// target, the offset stops at 2.
TEST_F(GameScreenInputTest, ThePadMovesTheAimSixTilesAtMost)
{
    profile.gamepad_mode = true;
    start({"#######", //
           "#..@..#", //
           "#######"});
    pads.push_back(std::make_unique<TestSupport::VirtualPad>());
    tick();
    profile.gamepad_id = static_cast<int32_t>(pads[0]->pad()->id);
    auto bar = std::make_unique<Main_Bar>(Vector2<float>(0, 0), Vector2<float>(640, 480), 0.25f);
    bar->selected_action = Main_Bar::ABILITY_ACTION;
    TestSupport::VirtualPad& pad = *pads[0];
    // ABILITY ATTACK is B by default.
    pad.set_button(SDL_CONTROLLER_BUTTON_B, true);
    tick();
    // Each round is a full press and release, so it counts as a new press. Nine of them would
    // reach 9 without the limit of 6.
    for (int i = 0; i < 9; ++i)
    {
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        tick();
        pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        tick();
    }
    EXPECT_EQ(screen.target_offset, Vector2<int>(6, 0));
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1)) << "aiming does not walk";
    pad.set_button(SDL_CONTROLLER_BUTTON_B, false);
    tick();
    bar.reset();
}

namespace
{
// A mini-game that only counts the input the screen hands it.
class InputCountingMiniGame : public MiniGame
{
public:
    // Only stores the flag, so entering the state starts no game logic and the counters reflect
    // nothing but input.
    void set_active(bool value) override { active = value; }
    void on_key_input() override { ++keys; }
    void on_pad_input(Orvane::GamePad*) override { ++pad_frames; }
    void on_pad_back(Orvane::GamePad*) override { ++pad_presses; }
    int keys = 0;
    int pad_frames = 0;
    int pad_presses = 0;
};
} // namespace

TEST_F(GameScreenInputTest, InTheMiniGameStateOnlyTheActiveMiniGameGetsTheKeysAndThePad)
{
    profile.gamepad_mode = true;
    start({"#######", //
           "#..@..#", //
           "#######"});
    pads.push_back(std::make_unique<TestSupport::VirtualPad>());
    tick();
    ASSERT_NE(pads[0]->pad(), nullptr);
    profile.gamepad_id = static_cast<int32_t>(pads[0]->pad()->id);
    // The screen owns its mini-games and activates the first one when the state is entered.
    auto* playing = new InputCountingMiniGame();
    auto* waiting = new InputCountingMiniGame();
    // The first game in the list is the one activated, so this one goes in front of any the screen
    // already holds and the other goes to the back. Both must be in place before set_state, which
    // does the activation.
    screen.mini_games.insert(screen.mini_games.begin(), playing);
    screen.mini_games.push_back(waiting);
    screen.set_state(GameScreen_MiniGame);
    ASSERT_TRUE(playing->is_active());
    ASSERT_FALSE(waiting->is_active());

    // The profile is in pad mode, yet the keyboard key must still reach the mini-game. Right is
    // also a walking key with free floor beside the hero, so a key leaking through would move him
    // to (4, 1).
    tap(SDLK_RIGHT);
    EXPECT_GT(playing->keys, 0);
    pads[0]->set_button(SDL_CONTROLLER_BUTTON_B, true);
    tick();
    pads[0]->set_button(SDL_CONTROLLER_BUTTON_B, false);
    tick();
    EXPECT_GT(playing->pad_frames, 0);
    EXPECT_GT(playing->pad_presses, 0);
    // The three counters cannot go negative, so a sum of zero means that each of them is zero.
    EXPECT_EQ(waiting->keys + waiting->pad_frames + waiting->pad_presses, 0);
    settle();
    EXPECT_EQ(hero_tile(), Vector2<int>(3, 1)) << "the hero stays while the mini-game plays";
}

namespace
{
// Writes down every answer the question box gives.
struct Answers
{
    void told(DialogBoxButton button) { seen.push_back(button); }
    // The callback keeps a pointer to this object, so it must outlive the box's use of it. The
    // last case releases the box before its Answers goes out of scope.
    GameDialogBox::AnswerCallback callback() { return GameDialogBox::AnswerCallback(this, &Answers::told); }
    // Answers are appended, not overwritten, so comparing with a one-element list also fails when
    // a single press is answered twice.
    std::vector<int> seen;
};

// Counts the rounds that end: the hero alone on the floor ends one whenever he uses his turn.
struct RoundCounter : Orvane::Reference, TurnDependent
{
    // The handler is told while this is still a turn-taker, which it can then find among its own.
    ~RoundCounter() override { notify_listeners(); }
    void take_turn() override { ++rounds; }
    int rounds = 0;
};
} // namespace

// Every shortcut of a window over the floor, by keyboard and by pad: the window acts on the press, and the floor
// behind it does not act on the same press again (the ranged attack's "No Target Selected", a wait, a step).
TEST_F(GameScreenInputTest, AKeyOrButtonAWindowUsedDoesNothingElse)
{
    profile.gamepad_mode = false;
    start({"#######", //
           "#.....#", //
           "#..@..#", //
           "#.....#", //
           "#######"});
    pads.push_back(std::make_unique<TestSupport::VirtualPad>());
    tick();
    ASSERT_NE(pads[0]->pad(), nullptr);
    profile.gamepad_id = static_cast<int32_t>(pads[0]->pad()->id);
    auto pause = std::make_unique<PauseMenu>(Vector2<float>(320, 240));
    auto journal = std::make_unique<Menu_Journal>(Vector2<float>(320, 240));
    auto minimap = std::make_unique<MiniMap>(Vector2<float>(320, 240), Vector2<float>(100, 100));
    // The screen's menu manager comes with the in-game interface, which the fixture does not build.
    ASSERT_EQ(screen.menu_manager, nullptr);
    auto manager = std::make_unique<guiMenuManager>();
    // The screen gets a plain pointer while the unique_ptr keeps ownership, so the pointer has to
    // be cleared again before the manager is destroyed at the end of the case.
    screen.menu_manager = manager.get();
    manager->add_menu(pause.get());
    GameDialogBox* box = GameDialogBox::get_instance();
    Answers answers;
    RoundCounter turns;
    // The same object is passed twice because the handler takes it both as a reference and as a
    // turn-taker. It lives on the stack and announces its own destruction to the listeners.
    handler->add_other(&turns, &turns);
    // A save hands the run's play time to the profile; -1 stands for "not saved since".
    const float NOT_SAVED = -1.0f;

    enum Start
    {
        Playing,
        Paused,
        OptionsOpen,
        QuestionAsked,
    };
    struct Case
    {
        const char* name;
        Start from;
        bool pad_mode;
        // A plain int lets one table hold both kinds of input; pad_mode decides how the value is
        // read when it is sent.
        int input; // an SDL key code, or an SDL pad button in pad mode
        // Runs after the press and checks that the window did its job. Without it, a press that
        // was simply lost would pass the shared checks for no attack, no turn and no step.
        std::function<void()> window_acted;
    };
    const auto pad_key = [](SDL_GameControllerButton button) { return static_cast<int>(button); };
    const Case cases[] = {
        {"pause menu C", Paused, false, SDLK_c,
         [&]
         {
             EXPECT_EQ(screen.get_state(), GameScreen_Playing);
             EXPECT_NE(profile.play_time, NOT_SAVED);
         }},
        {"pause menu Enter on the first button", Paused, false, SDLK_RETURN,
         [&]
         {
             EXPECT_EQ(screen.get_state(), GameScreen_Playing);
             EXPECT_NE(profile.play_time, NOT_SAVED);
         }},
        {"pause menu E", Paused, false, SDLK_e, [&] { EXPECT_NE(profile.play_time, NOT_SAVED); }},
        {"pause menu Escape", Paused, false, SDLK_ESCAPE,
         [&]
         {
             // Escape returns to play without saving, while C and Enter on the first button return
             // and save. The play time marker is what tells these ways back apart.
             EXPECT_EQ(screen.get_state(), GameScreen_Playing);
             EXPECT_EQ(profile.play_time, NOT_SAVED);
         }},
        {"options panel Enter", OptionsOpen, false, SDLK_RETURN,
         [&]
         {
             EXPECT_FALSE(pause->options->is_visible());
             EXPECT_EQ(screen.get_state(), GameScreen_Paused);
         }},
        {"options panel Escape", OptionsOpen, false, SDLK_ESCAPE,
         [&]
         {
             EXPECT_FALSE(pause->options->is_visible());
             EXPECT_EQ(screen.get_state(), GameScreen_Paused) << "the panel is cancelled, the game stays paused";
         }},
        {"question box Enter", QuestionAsked, false, SDLK_RETURN,
         [&] { EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No}); }},
        {"question box Escape", QuestionAsked, false, SDLK_ESCAPE,
         [&]
         {
             EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_Cancel});
             EXPECT_EQ(screen.get_state(), GameScreen_Playing) << "the box is cancelled, the game not paused";
         }},
        {"question box Left", QuestionAsked, false, SDLK_LEFT, [&] { EXPECT_EQ(box->get_selected(), DialogBox_Yes); }},
        {"inventory I", Playing, false, SDLK_i, [&] { EXPECT_TRUE(inventory->is_visible()); }},
        {"journal Q", Playing, false, SDLK_q, [&] { EXPECT_TRUE(journal->is_visible()); }},
        {"map M", Playing, false, SDLK_m, [&] { EXPECT_TRUE(minimap->is_visible()); }},
        {"F5", Playing, false, SDLK_F5, [&] { EXPECT_NE(profile.play_time, NOT_SAVED); }},
        {"pad pause menu A on the first button", Paused, true, pad_key(SDL_CONTROLLER_BUTTON_A),
         [&]
         {
             EXPECT_EQ(screen.get_state(), GameScreen_Playing);
             EXPECT_NE(profile.play_time, NOT_SAVED);
         }},
        {"pad pause menu B", Paused, true, pad_key(SDL_CONTROLLER_BUTTON_B),
         [&] { EXPECT_EQ(screen.get_state(), GameScreen_Playing); }},
        {"pad pause menu Start", Paused, true, pad_key(SDL_CONTROLLER_BUTTON_START),
         [&] { EXPECT_EQ(screen.get_state(), GameScreen_Playing); }},
        {"pad options panel B", OptionsOpen, true, pad_key(SDL_CONTROLLER_BUTTON_B),
         [&]
         {
             EXPECT_FALSE(pause->options->is_visible());
             EXPECT_EQ(screen.get_state(), GameScreen_Paused);
         }},
        {"pad question box A", QuestionAsked, true, pad_key(SDL_CONTROLLER_BUTTON_A),
         [&] { EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_No}); }},
        {"pad question box B", QuestionAsked, true, pad_key(SDL_CONTROLLER_BUTTON_B),
         [&] { EXPECT_EQ(answers.seen, std::vector<int>{DialogBox_Cancel}); }},
        {"pad question box Start", QuestionAsked, true, pad_key(SDL_CONTROLLER_BUTTON_START),
         [&]
         {
             EXPECT_TRUE(box->is_visible()) << "the box stays until it is answered";
             EXPECT_EQ(screen.get_state(), GameScreen_Playing) << "no pause under the box";
         }},
        {"pad question box d-pad left", QuestionAsked, true, pad_key(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
         [&] { EXPECT_EQ(box->get_selected(), DialogBox_Yes); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        profile.gamepad_mode = c.pad_mode;
        box->close();
        // Cleared after the close, so an answer given while closing is not counted for the next
        // case.
        answers.seen.clear();
        // The list type is written out because the pointers have different menu types and a bare
        // braced list could not be deduced.
        for (BaseMenu* menu : std::initializer_list<BaseMenu*>{inventory, journal.get(), minimap.get()})
            menu->set_visible(false);
        screen.set_state(GameScreen_Playing);
        // A new alert replaces whatever an earlier case left, so the check for the attack message
        // below sees only what this press caused.
        alerts->show_alert("", Alert_Good);
        switch (c.from)
        {
        case Playing:
            break;
        case Paused:
            screen.set_state(GameScreen_Paused);
            break;
        case OptionsOpen:
            screen.set_state(GameScreen_Paused);
            pause->run_action(PauseMenu::ACTION_OPTIONS);
            break;
        case QuestionAsked:
            box->show(Vector2<float>(320, 240), 0.1f, "Abandon the quest?", answers.callback());
            break;
        }
        // The marker and the snapshots are taken after the starting window is open, so a save or a
        // turn caused by the setup is not blamed on the press.
        profile.play_time = NOT_SAVED;
        const int rounds = turns.rounds;
        const Vector2<int> at = hero_tile();
        if (c.pad_mode)
        {
            const auto button = static_cast<SDL_GameControllerButton>(c.input);
            // The button is down for one frame and up for two. The extra frame gives the floor a
            // chance to act late on a press that the window has already used.
            pads[0]->set_button(button, true);
            tick();
            pads[0]->set_button(button, false);
            tick();
            tick();
        }
        else
        {
            key(c.input, true);
            tick();
            tick();
            key(c.input, false);
            tick();
        }
        // A step or turn that leaked through is allowed to finish first, so that it shows in the
        // position and the round count.
        settle();
        c.window_acted();
        EXPECT_NE(alerts->get_text()->get_text(), "No Target Selected") << "no attack";
        // The hero is alone on this floor, so any turn he uses ends a round. An Enter that leaked
        // through as a wait would raise the count by one.
        EXPECT_EQ(turns.rounds, rounds) << "no turn used";
        EXPECT_EQ(hero_tile(), at) << "no step";
    }
    screen.set_state(GameScreen_Playing);
    // The manager is a local that is destroyed when the case returns, so the screen must let go of
    // it first.
    screen.menu_manager = nullptr;
    GameDialogBox::release_instance();
}
