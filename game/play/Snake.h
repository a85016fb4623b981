#pragma once
#include "engine/core/Object2d.h"
#include "engine/core/StackList.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <vector>

namespace Murkhollow
{
class SnakePiece;

enum SnakeDirection : std::int32_t
{
    Snake_Up = 0,
    Snake_Down = 1,
    Snake_Left = 2,
    Snake_Right = 3,
};

// The body of the snake game, head first, moving one cell per tick. Pieces are never deleted while it lives: they
// circulate between the body, the growth list, the game's food and the free pieces, and the snake deletes every
// piece it holds when it goes (the food is handed back to it first).
class Snake : public Orvane::Object2d
{
public:
    static constexpr float START_INTERVAL_MS = 120.0f;
    static constexpr int START_LENGTH = 5;
    static constexpr int START_X = 12;
    static constexpr int START_Y = 12;

    Snake();
    ~Snake() override;
    Snake(const Snake&) = delete;
    Snake& operator=(const Snake&) = delete;

    // Five pieces from (12, 12) down to (12, 16), moving up every 120 ms. The growth list and the timer stay.
    void reset();
    // Moves once the timer runs out, then waits the interval again.
    virtual void tick(float& elapsed_ms);
    // One cell in the direction; the rest follow; a piece waiting to grow joins at the tail's last cell.
    virtual void move();
    void draw() override;
    // A free piece, else a new one; white.
    SnakePiece* take_piece();
    void recycle_piece(SnakePiece* piece);
    // The piece joins the body at the next move.
    void grow(SnakePiece* piece);

    SnakePiece* head() const { return body.empty() ? nullptr : body.front(); }
    static Orvane::Vector2<int> step(SnakeDirection direction);

    float interval_ms = START_INTERVAL_MS;
    SnakeDirection direction = Snake_Up;
    std::vector<SnakePiece*> body;   // head first; owned
    std::vector<SnakePiece*> growth; // owned; the last added joins first
    float timer_ms = START_INTERVAL_MS;
    Orvane::StackList<SnakePiece*> free_pieces; // owned
    // A move happened since the last turn: one turn per step at most.
    bool moved = false;
};
} // namespace Murkhollow
