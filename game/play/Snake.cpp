/*
 * Moves a snake over a grid by handing cells down its body: the head steps in the current
 * direction and each piece behind takes the cell just left in front of it. Pieces queue in growth,
 * enter the body in move, and go back to the free list in reset.
 */
#include "game/play/Snake.h"
#include "game/play/SnakePiece.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color WHITE(255, 255, 255, 255);
} // namespace

Snake::Snake()
{
    name = "Snake";
}

Snake::~Snake()
{
    // A piece must sit in one list at a time, or it would be deleted twice here.
    for (SnakePiece* piece : body)
        delete piece;
    for (SnakePiece* piece : growth)
        delete piece;
    for (SnakePiece* piece : free_pieces)
        delete piece;
}

Orvane::Vector2<int> Snake::step(SnakeDirection heading)
{
    switch (heading)
    {
    case Snake_Down:
        return Orvane::Vector2<int>(0, 1);
    case Snake_Left:
        return Orvane::Vector2<int>(-1, 0);
    case Snake_Right:
        return Orvane::Vector2<int>(1, 0);
    default:
        return Orvane::Vector2<int>(0, -1);
    }
}

void Snake::reset()
{
    for (SnakePiece* piece : body)
        free_pieces.push_back(piece);
    body.clear();
    for (int i = 0; i < START_LENGTH; ++i)
    {
        SnakePiece* piece = take_piece();
        piece->set_cell(Orvane::Vector2<int>(START_X, START_Y + i));
        body.push_back(piece);
    }
    interval_ms = START_INTERVAL_MS;
    direction = Snake_Up;
    moved = false;
}

void Snake::tick(float& elapsed_ms)
{
    timer_ms -= elapsed_ms;
    if (timer_ms < 0.0f)
    {
        move();
        // Time past zero is dropped, so a tick makes at most one move: 20 ms left and 200 elapsed
        // give one step and a full new interval.
        timer_ms = interval_ms;
    }
}

void Snake::move()
{
    moved = true;
    if (body.empty())
        return;
    const Orvane::Vector2<int> ahead = step(direction);
    body[0]->move_to_cell(Orvane::Vector2<int>(body[0]->cell.x + ahead.x, body[0]->cell.y + ahead.y));
    // Must run from front to back, because each move_to_cell saves the cell that the next piece
    // reads. After a reset the head goes to (12, 11) and the second piece to (12, 12).
    for (size_t i = 1; i < body.size(); ++i)
        body[i]->move_to_cell(body[i - 1]->previous_cell);
    if (growth.empty())
        return;
    SnakePiece* joining = growth.back();
    growth.pop_back();
    joining->set_cell(body.back()->previous_cell);
    body.push_back(joining);
}

void Snake::draw()
{
    for (SnakePiece* piece : body)
        piece->draw();
}

SnakePiece* Snake::take_piece()
{
    SnakePiece* piece = free_pieces.empty() ? new SnakePiece() : free_pieces.take_back();
    piece->color = WHITE;
    return piece;
}

void Snake::recycle_piece(SnakePiece* piece)
{
    if (piece != nullptr)
        free_pieces.push_back(piece);
}

void Snake::grow(SnakePiece* piece)
{
    if (piece == nullptr)
        return;
    piece->color = WHITE;
    growth.push_back(piece);
}
} // namespace Murkhollow
