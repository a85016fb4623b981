/*
 * Plays the snake mini-game without drawing it and checks its rules: moves, turns, collisions,
 * growth, score, speed, leaving and restarting. The fixture puts the game on a real game screen,
 * and the tests drive it by handing in elapsed time and key or pad states. Many tests write the
 * cells of the pieces directly, so that the next move has a known result despite the randomly
 * placed food. An eaten piece joins the body one move later, so checks on the length have to allow
 * for that delay.
 */
#include "game/play/MiniGame_Snake.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/Snake.h"
#include "game/play/SnakePiece.h"
#include "game/rules/Hero.h"
#include "support/GuiTestResources.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// A pad whose buttons the test presses: each frame moves what was pressed into the current state.
class SnakeTestPad : public Orvane::GamePad
{
public:
    SnakeTestPad() : Orvane::GamePad(0) {}
    void frame(std::initializer_list<int> held)
    {
        // Buttons not listed count as released, so a frame with an empty list after a press is
        // what lets go of the button.
        std::fill(std::begin(incoming_buttons), std::end(incoming_buttons), false);
        for (int button : held)
            incoming_buttons[button] = true;
        advance_state();
    }
};

// The snake game on the run's screen (its mini-game), with a keyboard, the achievements and a 1280 x 720 back
// buffer: the board's corner is at (448, 168).
class MiniGame_SnakeTest : public FloorMapFixture
{
protected:
    MiniGame_SnakeTest()
    {
        gfx.set_back_buffer(1280, 720);
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        build(open_room());
        screen.hero = &hero;
        screen.enter_scenes();
        // Seeded before the game is made, so the food cells it draws are the same on each run.
        Orvane::random_set_seed(24);
        game = new MiniGame_Snake();
        screen.mini_games.push_back(game);
        screen.set_state(GameScreen_MiniGame);
        snake = game->get_snake();
    }

    // The screen is shut down here, while the hero, keyboard and other members it was used with
    // still exist.
    ~MiniGame_SnakeTest() override { screen.shutdown(); }

    std::vector<Vector2<int>> cells() const
    {
        std::vector<Vector2<int>> out;
        for (const SnakePiece* piece : snake->body)
            out.push_back(piece->cell);
        return out;
    }

    // One move now.
    void step()
    {
        // The timer counts down and a move needs it to go below zero, hence the small extra on top
        // of the time left.
        float elapsed = snake->timer_ms + 0.001f;
        game->update(elapsed);
    }

    void press(int key)
    {
        // The input handler runs once after the press and once after the release, so a key is up
        // again before the next one is pressed.
        keyboard.keys_down({key});
        keyboard.update();
        game->on_key_input();
        keyboard.keys_up({key});
        keyboard.update();
        game->on_key_input();
    }

    // The body laid along rows from the head at (1, 10) heading up, the rest filling rows 11 and below.
    void lay_heading_up()
    {
        for (size_t i = 0; i < snake->body.size(); ++i)
        {
            // Rows are filled over columns 1 to 23: piece 1 has rest 0 and lies at (1, 11), piece
            // 23 has rest 22 and lies at (23, 11), piece 24 starts the next row at (1, 12). Column
            // 1 above the head stays free.
            const int rest = static_cast<int>(i) - 1;
            snake->body[i]->set_cell(i == 0 ? Vector2<int>(1, 10) : Vector2<int>(1 + rest % 23, 11 + rest / 23));
        }
        snake->direction = Snake_Up;
    }

    // Lays the body out, puts the food in front of the head and moves onto it.
    void feed()
    {
        // Laying the body out anew each time lets this be called again and again: the head is back
        // at (1, 10) and cannot run into a wall or the body, however long the snake has grown.
        lay_heading_up();
        game->get_food()->set_cell(Vector2<int>(1, 9));
        step();
    }

    // Every piece the game holds, wherever it is.
    std::set<const SnakePiece*> all_pieces() const
    {
        // A piece is in the body, waiting to grow, free, or the food. All four places are
        // gathered, since a piece moves between them during play.
        std::set<const SnakePiece*> pieces(snake->body.begin(), snake->body.end());
        pieces.insert(snake->growth.begin(), snake->growth.end());
        pieces.insert(snake->free_pieces.begin(), snake->free_pieces.end());
        if (game->get_food() != nullptr)
            pieces.insert(game->get_food());
        return pieces;
    }

    RecordingGfx gfx;
    Orvane::AnimationManager animations;
    Orvane::Keyboard keyboard;
    Achievements achievements{temp / "stats.sav"};
    Hero hero{HeroClass_Warrior};
    // Declared after the hero, so it is destroyed before the hero it points to.
    GameScreen screen;
    MiniGame_Snake* game = nullptr; // the screen's
    Snake* snake = nullptr;
};

const Orvane::Color SNAKE_WHITE(255, 255, 255, 255);
const Orvane::Color SNAKE_BLUE(0, 0, 255, 255);
} // namespace

TEST_F(MiniGame_SnakeTest, ANewGameHasFiveWhitePiecesMovingUpAndOneBlueFoodOnAFreeCell)
{
    EXPECT_TRUE(game->is_active());
    EXPECT_EQ(cells(), (std::vector<Vector2<int>>{{12, 12}, {12, 13}, {12, 14}, {12, 15}, {12, 16}}));
    for (const SnakePiece* piece : snake->body)
    {
        EXPECT_EQ(piece->color, SNAKE_WHITE);
        EXPECT_EQ(piece->position, Vector2<float>(448.0f + 16.0f * piece->cell.x, 168.0f + 16.0f * piece->cell.y));
    }
    const SnakePiece* food = game->get_food();
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->color, SNAKE_BLUE);
    EXPECT_GE(food->cell.x, 1);
    EXPECT_LE(food->cell.x, 23);
    EXPECT_GE(food->cell.y, 1);
    EXPECT_LE(food->cell.y, 23);
    const std::vector<Vector2<int>> body = cells();
    EXPECT_EQ(std::find(body.begin(), body.end(), food->cell), body.end());
    EXPECT_EQ(game->get_score(), 0);
    EXPECT_EQ(game->get_score_text()->get_text(), "0");

    float elapsed = 120.0f;
    game->update(elapsed);
    EXPECT_EQ(cells()[0], Vector2<int>(12, 12)) << "a move comes once 120 ms have passed";
    elapsed = 0.5f;
    game->update(elapsed);
    EXPECT_EQ(cells(), (std::vector<Vector2<int>>{{12, 11}, {12, 12}, {12, 13}, {12, 14}, {12, 15}}));
    // The interval starts afresh at each move: had the 0.5 ms overshoot carried over, these 120 ms
    // would already bring the next move.
    elapsed = 120.0f;
    game->update(elapsed);
    EXPECT_EQ(cells()[0], Vector2<int>(12, 11));
    elapsed = 0.5f;
    game->update(elapsed);
    EXPECT_EQ(cells()[0], Vector2<int>(12, 10)) << "every 120 ms";
}

TEST_F(MiniGame_SnakeTest, ATurnNeedsAMoveSinceTheLastAndNeverReverses)
{
    press(Orvane::KeyCode_Down);
    EXPECT_EQ(snake->direction, Snake_Up) << "down onto the neck on the first step is refused";
    press(Orvane::KeyCode_Left);
    EXPECT_EQ(snake->direction, Snake_Up) << "nothing moved yet";
    step();
    press(Orvane::KeyCode_Left);
    press(Orvane::KeyCode_Up);
    EXPECT_EQ(snake->direction, Snake_Left) << "left, then up within the same step: only left";
    step();
    EXPECT_EQ(cells()[0], Vector2<int>(11, 11));
    press(Orvane::KeyCode_Right);
    EXPECT_EQ(snake->direction, Snake_Left) << "no reversal";
    // The refused right key has not used up the turn of this step, so this one still counts.
    press(Orvane::KeyCode_S);
    EXPECT_EQ(snake->direction, Snake_Down) << "WASD turns too";
}

TEST_F(MiniGame_SnakeTest, EnteringAWallRestartsWithScoreZero)
{
    struct WallCase
    {
        std::vector<Vector2<int>> body;
        SnakeDirection direction;
    };
    // Each head stands one cell inside the wall it faces: walls are at 0 and 24, so from (1, 5) a
    // move left enters (0, 5).
    const WallCase cases[] = {
        {{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}, Snake_Left},
        {{{23, 5}, {22, 5}, {21, 5}, {20, 5}, {19, 5}}, Snake_Right},
        {{{5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, Snake_Up},
        {{{5, 23}, {5, 22}, {5, 21}, {5, 20}, {5, 19}}, Snake_Down},
    };
    for (const WallCase& c : cases)
    {
        SCOPED_TRACE(c.direction);
        // Eating first gives a score of 10 and a shorter interval, so the return to 0 and 120 ms
        // can be told from a game that never changed.
        feed();
        ASSERT_EQ(game->get_score(), 10);
        // A body longer than the five listed cells would have its other pieces stacked on the last
        // one.
        for (size_t i = 0; i < snake->body.size(); ++i)
            snake->body[i]->set_cell(i < c.body.size() ? c.body[i] : c.body.back());
        snake->direction = c.direction;
        step();
        EXPECT_EQ(game->get_score(), 0);
        EXPECT_EQ(cells(), (std::vector<Vector2<int>>{{12, 12}, {12, 13}, {12, 14}, {12, 15}, {12, 16}}));
        EXPECT_FLOAT_EQ(snake->interval_ms, 120.0f);
    }

    // Its own body is a wall too.
    lay_heading_up();
    // Puts a body piece on the cell the head enters next.
    snake->body[2]->set_cell(Vector2<int>(1, 9));
    step();
    EXPECT_EQ(cells()[0], Vector2<int>(12, 12));
}

TEST_F(MiniGame_SnakeTest, EatingGrowsAtTheTailOnTheNextMoveScoresAndSpeedsUp)
{
    lay_heading_up();
    const Vector2<int> tail = snake->body.back()->cell;
    SnakePiece* eaten = game->get_food();
    eaten->set_cell(Vector2<int>(1, 9));
    step();
    EXPECT_EQ(game->get_score(), 10);
    EXPECT_EQ(game->get_score_text()->get_text(), "10");
    // One food takes 0.3 ms off the starting 120 ms.
    EXPECT_FLOAT_EQ(snake->interval_ms, 119.7f);
    EXPECT_EQ(snake->body.size(), 5u) << "not yet";
    EXPECT_EQ(eaten->color, SNAKE_WHITE);
    ASSERT_NE(game->get_food(), nullptr);
    EXPECT_NE(game->get_food(), eaten);
    EXPECT_EQ(game->get_food()->color, SNAKE_BLUE);

    // Read after the eating move, because the piece is added where the tail stands just before the
    // following move.
    const Vector2<int> tail_before_move = snake->body.back()->cell;
    step();
    ASSERT_EQ(snake->body.size(), 6u);
    EXPECT_EQ(snake->body.back(), eaten);
    EXPECT_EQ(snake->body.back()->cell, tail_before_move) << "on the cell the tail just left";
    EXPECT_NE(tail, Vector2<int>(-1, -1));
}

TEST_F(MiniGame_SnakeTest, TheScoreChangesColourTheAchievementMovesOnceAndTheIntervalStopsAt80)
{
    struct Mark
    {
        int foods;
        Orvane::Color colour;
    };
    // Pairs around each change of colour: 33 foods score 330 and are still white, 34 score 340 and
    // are yellow. The same holds for 66 and 67, and for 99 and 100.
    const Mark marks[] = {
        {33, Orvane::Color(255, 255, 255, 255)}, {34, Orvane::Color(255, 255, 0, 255)},
        {66, Orvane::Color(255, 255, 0, 255)},   {67, Orvane::Color(255, 151, 2, 255)},
        {99, Orvane::Color(255, 151, 2, 255)},   {100, Orvane::Color(0, 0, 255, 255)},
        {134, Orvane::Color(0, 0, 255, 255)},
    };
    int eaten = 0;
    for (const Mark& mark : marks)
    {
        // The count runs on across the marks, so all of them belong to one game; a restart on the
        // way would fail the score check below.
        while (eaten < mark.foods)
        {
            feed();
            ++eaten;
            ASSERT_EQ(game->get_score(), 10 * eaten);
            EXPECT_EQ(achievements.get_counter(MiniGame_Snake::SCORE_ACHIEVEMENT).current, eaten >= 100 ? 1 : 0)
                << eaten;
        }
        EXPECT_EQ(game->get_score_text()->color, mark.colour) << mark.foods;
    }
    // 134 foods would take off 40.2 ms and leave 79.8, so the lower limit has just been reached;
    // after 133 it would be 80.1.
    EXPECT_FLOAT_EQ(snake->interval_ms, 80.0f);
    feed();
    EXPECT_FLOAT_EQ(snake->interval_ms, 80.0f);
}

TEST_F(MiniGame_SnakeTest, ABodyOf429RestartsAtTheNextFood)
{
    // Pieces go straight into the body, as eating over 400 foods is not needed to reach the limit.
    while (snake->body.size() < 429)
        snake->body.push_back(snake->take_piece());
    // The length is checked when food is placed, so no move is needed to bring about the restart.
    game->place_food();
    EXPECT_EQ(snake->body.size(), 5u);
    EXPECT_EQ(game->get_score(), 0);
    ASSERT_NE(game->get_food(), nullptr);

    while (snake->body.size() < 428)
        snake->body.push_back(snake->take_piece());
    lay_heading_up(); // rows 11 to 29: some pieces lie outside the board, which only the head's cell minds
    game->place_food();
    EXPECT_EQ(snake->body.size(), 428u) << "428 still take food";
}

TEST_F(MiniGame_SnakeTest, EscapeAndPadBReturnToPlayAndPadYOrStartBeginAnew)
{
    press(Orvane::KeyCode_Escape);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    EXPECT_FALSE(game->is_active());

    SnakeTestPad pad;
    screen.set_state(GameScreen_MiniGame);
    // Held in this frame and let go in the next; the game leaves on the second.
    pad.frame({Orvane::PadButton_B});
    game->on_pad_back(&pad);
    EXPECT_EQ(screen.get_state(), GameScreen_MiniGame) << "on release";
    pad.frame({});
    game->on_pad_back(&pad);
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);

    screen.set_state(GameScreen_MiniGame);
    for (int button : {static_cast<int>(Orvane::PadButton_Y), static_cast<int>(Orvane::PadButton_Start)})
    {
        SCOPED_TRACE(button);
        // A score of 10 makes the restart visible for each of the two buttons.
        feed();
        ASSERT_EQ(game->get_score(), 10);
        pad.frame({button});
        game->on_pad_input(&pad);
        pad.frame({});
        game->on_pad_input(&pad);
        EXPECT_EQ(game->get_score(), 0);
    }

    // The restarted snake has to move once before it takes a turn; it heads up, so right is
    // allowed.
    step();
    pad.frame({Orvane::PadButton_DPadRight});
    game->on_pad_input(&pad);
    EXPECT_EQ(snake->direction, Snake_Right);
}

TEST_F(MiniGame_SnakeTest, RestartsReuseThePiecesAndFreeNone)
{
    for (int i = 0; i < 3; ++i)
        feed();
    // The third piece eaten is still waiting to grow; this move adds it, so the restarts begin
    // with a body of eight.
    step();
    const std::set<const SnakePiece*> before = all_pieces();
    for (int i = 0; i < 5; ++i)
        game->new_game();
    // The sets compare addresses, so a piece lost or newly made by a restart would make them
    // differ.
    const std::set<const SnakePiece*> after = all_pieces();
    EXPECT_EQ(after, before) << "the same pieces circulate: none made, none freed";
}
