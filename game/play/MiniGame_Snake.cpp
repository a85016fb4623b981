/*
 * Runs the snake board over the game screen: each update ticks the snake, then tests its head
 * against its own body, the wall and the food, in that order. Activation, a crash, a full body and
 * a pad button all lead to new_game, which restarts snake, score and food together. A turn only
 * records a direction on the snake for a later tick. The food is a piece borrowed from the snake,
 * so it must go back to it, or into its body, before the pointer is dropped.
 */
#include "game/play/MiniGame_Snake.h"
#include "engine/core/Random.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Achievements.h"
#include "game/play/GameScreen.h"
#include "game/play/Snake.h"
#include "game/play/SnakePiece.h"

#include <algorithm>
#include <string>

namespace Murkhollow
{
namespace
{
const Orvane::Color WHITE(255, 255, 255, 255);
const Orvane::Color YELLOW(255, 255, 0, 255);
const Orvane::Color ORANGE(255, 151, 2, 255);
const Orvane::Color BLUE(0, 0, 255, 255);
const Orvane::Color WALL(255, 151, 2, 255);
const Orvane::Color SNAKE_VEIL(0, 0, 0, 210);
constexpr float VEIL_DEPTH = 0.9f;
constexpr float SCORE_ABOVE_BOARD = 10.0f;
constexpr int SCORE_SIZE = 15;
constexpr int JAPANESE_SCORE_SIZE = 14;
constexpr int YELLOW_FROM = 333;
constexpr int ORANGE_FROM = 666;
constexpr int BLUE_FROM = 1000;
constexpr float BOARD_SIDE = 384.0f;
constexpr float WALL_THICKNESS = 16.0f;

Orvane::Sprite* white_sprite(const Orvane::Color& tint)
{
    auto* sprite = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        sprite->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    sprite->color = tint;
    sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    return sprite;
}

Orvane::Sprite* wall(float x, float y, float width, float height)
{
    Orvane::Sprite* bar = white_sprite(WALL);
    bar->position = Orvane::Vector2<float>(x, y);
    bar->set_size(width, height);
    return bar;
}

Orvane::Vector2<float> back_buffer()
{
    return GameScreen::back_buffer_size();
}

bool japanese()
{
    return Localization::instance != nullptr && Localization::instance->current_language() == "japanese";
}
} // namespace

Orvane::Vector2<float> MiniGame_Snake::board_origin;

MiniGame_Snake::MiniGame_Snake()
{
    name = "MiniGame_Snake";
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    // Set before the snake is built, because its pieces are placed from this shared corner.
    board_origin = Orvane::Vector2<float>(visible.x + visible.width / 2.0f - BOARD_HALF,
                                          visible.y + visible.height / 2.0f - BOARD_HALF);
    const Orvane::Vector2<float>& b = board_origin;

    score_text = new Orvane::Font(ui_font_name(), japanese() ? JAPANESE_SCORE_SIZE : SCORE_SIZE);
    score_text->position = Orvane::Vector2<float>(b.x, b.y - SCORE_ABOVE_BOARD);
    // Four bars laid in a pinwheel, each stopping short of one corner that its neighbour fills.
    // Measured from the board corner, the space inside runs from 16 to 384 both ways: 368, or 23
    // cells of 16.
    walls.push_back(wall(b.x, b.y, BOARD_SIDE, WALL_THICKNESS));
    walls.push_back(wall(b.x + WALL_THICKNESS, b.y + BOARD_SIDE, BOARD_SIDE, WALL_THICKNESS));
    walls.push_back(wall(b.x, b.y + WALL_THICKNESS, WALL_THICKNESS, BOARD_SIDE));
    walls.push_back(wall(b.x + BOARD_SIDE, b.y, WALL_THICKNESS, BOARD_SIDE));
    veil = white_sprite(SNAKE_VEIL);
    const Orvane::Vector2<float> screen = back_buffer();
    veil->set_size(screen.x, screen.y);
    veil->depth = VEIL_DEPTH;
    snake = new Snake();
    snake->reset();
    show_score();
}

MiniGame_Snake::~MiniGame_Snake()
{
    // The food is handed back while the snake still exists, as recycle_piece needs a live snake.
    drop_food();
    delete snake;
    for (Orvane::Sprite* bar : walls)
        delete bar;
    delete veil;
    delete score_text;
}

void MiniGame_Snake::set_active(bool value)
{
    MiniGame::set_active(value);
    if (value)
        new_game();
}

void MiniGame_Snake::update(float& elapsed_ms)
{
    snake->tick(elapsed_ms);
    const SnakePiece* head = snake->head();
    if (head == nullptr)
        return;
    // The scan starts at begin() + 1 to leave out the head itself, and so needs a body of at least
    // one piece.
    const bool bitten = std::any_of(snake->body.begin() + 1, snake->body.end(),
                                    [head](const SnakePiece* piece) { return piece->cell == head->cell; });
    const bool walled =
        head->cell.x < FIRST_CELL || head->cell.x > LAST_CELL || head->cell.y < FIRST_CELL || head->cell.y > LAST_CELL;
    // new_game resets the snake, so the head read above must not be used afterwards; hence the
    // return before the food test.
    if (bitten || walled)
    {
        new_game();
        return;
    }
    if (food != nullptr && head->cell == food->cell)
        eat();
}

void MiniGame_Snake::eat()
{
    snake->grow(food);
    // The piece now belongs to the body. Clearing the pointer before place_food keeps its
    // drop_food from recycling a piece the snake still uses.
    food = nullptr;
    place_food();
    score += FOOD_POINTS;
    show_score();
    // Points come in tens, so the score cannot step over 1000 and the test holds once in a game.
    if (score == ACHIEVEMENT_SCORE && Achievements::instance != nullptr)
        Achievements::instance->add_progress(SCORE_ACHIEVEMENT, 1);
    // The step shortens down to a floor: from 80.2 ms the subtraction gives 79.9, and max keeps
    // 80.
    snake->interval_ms = std::max(FASTEST_INTERVAL_MS, snake->interval_ms - SPEED_UP_MS);
}

void MiniGame_Snake::show_score()
{
    score_text->set_text(std::to_string(score));
    // Highest limit first, or the lower ones would catch every big score. With points in tens the
    // colours change at 340, 670 and 1000.
    if (score >= BLUE_FROM)
        score_text->color = BLUE;
    else if (score >= ORANGE_FROM)
        score_text->color = ORANGE;
    else if (score >= YELLOW_FROM)
        score_text->color = YELLOW;
    else
        score_text->color = WHITE;
}

void MiniGame_Snake::draw()
{
    veil->draw();
    score_text->draw();
    snake->draw();
    for (Orvane::Sprite* bar : walls)
        bar->draw();
    if (food != nullptr)
        food->draw();
}

void MiniGame_Snake::turn(std::int32_t direction)
{
    // Indexed by the wanted direction, so it relies on Up, Down, Left, Right being 0 to 3 in that
    // order. While the snake goes up, a turn down finds reverse[Snake_Down], which is Snake_Up,
    // and is ignored.
    const std::int32_t reverse[] = {Snake_Down, Snake_Up, Snake_Right, Snake_Left};
    if (!snake->moved || snake->direction == reverse[direction])
        return;
    snake->direction = static_cast<SnakeDirection>(direction);
    // One turn for each step: otherwise a snake going right could take up and then left between
    // two steps and run back into its own neck. Asking for the direction it already has uses up
    // the step too.
    snake->moved = false;
}

void MiniGame_Snake::on_key_input()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (keyboard == nullptr)
        return;
    struct KeyTurn
    {
        int arrow;
        int letter;
        SnakeDirection direction;
    };
    const KeyTurn turns[] = {
        {Orvane::KeyCode_Up, Orvane::KeyCode_W, Snake_Up},
        {Orvane::KeyCode_Down, Orvane::KeyCode_S, Snake_Down},
        {Orvane::KeyCode_Left, Orvane::KeyCode_A, Snake_Left},
        {Orvane::KeyCode_Right, Orvane::KeyCode_D, Snake_Right},
    };
    for (const KeyTurn& key : turns)
    {
        if (keyboard->is_key_just_pressed(key.arrow) || keyboard->is_key_just_pressed(key.letter))
        {
            turn(key.direction);
            return;
        }
    }
    if (keyboard->is_key_just_released(Orvane::KeyCode_Escape))
        back_to_play();
}

void MiniGame_Snake::on_pad_input(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return;
    struct PadTurn
    {
        int button;
        int stick;
        SnakeDirection direction;
    };
    const PadTurn turns[] = {
        {Orvane::PadButton_DPadRight, Orvane::StickDirection_Right, Snake_Right},
        {Orvane::PadButton_DPadLeft, Orvane::StickDirection_Left, Snake_Left},
        {Orvane::PadButton_DPadUp, Orvane::StickDirection_Up, Snake_Up},
        {Orvane::PadButton_DPadDown, Orvane::StickDirection_Down, Snake_Down},
    };
    for (const PadTurn& entry : turns)
    {
        if (pad->is_button_just_pressed(entry.button) || pad->is_left_stick_pushed(entry.stick))
        {
            turn(entry.direction);
            return;
        }
    }
    if (pad->is_button_just_released(Orvane::PadButton_Y) || pad->is_button_just_released(Orvane::PadButton_Start))
        new_game();
}

void MiniGame_Snake::on_pad_back(Orvane::GamePad* pad)
{
    if (pad != nullptr && pad->is_button_just_released(Orvane::PadButton_B))
        back_to_play();
}

void MiniGame_Snake::back_to_play()
{
    if (GameScreen::instance != nullptr)
        GameScreen::instance->set_state(GameScreen_Playing);
}

void MiniGame_Snake::new_game()
{
    // Reset comes first: place_food needs the new body both to pass its length check and to know
    // which cells are free.
    snake->reset();
    score = 0;
    show_score();
    drop_food();
    place_food();
}

void MiniGame_Snake::drop_food()
{
    if (food == nullptr)
        return;
    food->color = WHITE;
    snake->recycle_piece(food);
    food = nullptr;
}

void MiniGame_Snake::place_food()
{
    drop_food();
    // With at most 428 pieces on 529 cells at least 101 are free, so the random draws below soon
    // end. The new game places its own food, hence the return.
    if (static_cast<int>(snake->body.size()) >= MAX_BODY)
    {
        new_game();
        return;
    }
    Orvane::Vector2<int> cell;
    do
    {
        cell.y = Orvane::random_int(FIRST_CELL, LAST_CELL);
        cell.x = Orvane::random_int(FIRST_CELL, LAST_CELL);
    } while (std::any_of(snake->body.begin(), snake->body.end(),
                         [&cell](const SnakePiece* piece) { return piece->cell == cell; }));
    food = snake->take_piece();
    food->set_cell(cell);
    food->color = BLUE;
}
} // namespace Murkhollow
