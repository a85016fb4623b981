#pragma once
#include "engine/core/Vector2.h"
#include "game/play/MiniGame.h"

#include <cstdint>
#include <vector>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class Snake;
class SnakePiece;

// The hidden snake game of the pause menu: a board of 23 x 23 cells inside a wall, a snake that turns with the
// arrow keys, WASD or the pad, grows by a piece and speeds up a little for each food, and starts again at once when
// it hits the wall or itself. The score above the board changes colour at 333, 666 and 1000 points; reaching
// exactly 1000 advances an achievement.
class MiniGame_Snake : public MiniGame
{
public:
    static constexpr int FIRST_CELL = 1;
    static constexpr int LAST_CELL = 23;
    static constexpr float BOARD_HALF = 192.0f;
    // A body this long starts a new game instead of taking more food.
    static constexpr int MAX_BODY = 429;
    static constexpr int FOOD_POINTS = 10;
    static constexpr float SPEED_UP_MS = 0.3f;
    static constexpr float FASTEST_INTERVAL_MS = 80.0f;
    static constexpr int ACHIEVEMENT_SCORE = 1000;
    static constexpr int SCORE_ACHIEVEMENT = 24;

    // The board's top-left corner on screen, shared by every piece; set when a game is built.
    static Orvane::Vector2<float> board_origin;

    MiniGame_Snake();
    ~MiniGame_Snake() override;
    MiniGame_Snake(const MiniGame_Snake&) = delete;
    MiniGame_Snake& operator=(const MiniGame_Snake&) = delete;

    void update(float& elapsed_ms) override;
    // Activating starts a new game.
    void set_active(bool value) override;
    // The veil, the score, the snake, the walls and the food.
    void draw() override;
    void on_key_input() override;
    void on_pad_input(Orvane::GamePad* pad) override;
    void on_pad_back(Orvane::GamePad* pad) override;

    void new_game();
    // The food on a random free cell; a body of MAX_BODY pieces starts a new game instead.
    void place_food();

    Snake* get_snake() const { return snake; }
    SnakePiece* get_food() const { return food; }
    int get_score() const { return score; }
    Orvane::Font* get_score_text() const { return score_text; }

private:
    // Turns unless the snake has not moved since the last turn or the turn would reverse it.
    void turn(std::int32_t direction);
    void eat();
    void show_score();
    void back_to_play();
    // The food goes back to the free pieces.
    void drop_food();

    Snake* snake = nullptr;             // owned
    std::vector<Orvane::Sprite*> walls; // owned
    Orvane::Sprite* veil = nullptr;     // owned
    Orvane::Font* score_text = nullptr; // owned
    int score = 0;
    SnakePiece* food = nullptr; // the snake's piece, lent
};
} // namespace Murkhollow
