/*
 * Keeps a sprite's pixel position in step with its board cell, changing both together, and
 * remembers the cell before the latest move so that Snake::move can pass it to the piece behind.
 */
#include "game/play/SnakePiece.h"
#include "engine/core/ResourceManager.h"
#include "game/play/MiniGame_Snake.h"

namespace Murkhollow
{
namespace
{

Orvane::Vector2<float> cell_position(const Orvane::Vector2<int>& at)
{
    const Orvane::Vector2<float>& board = MiniGame_Snake::board_origin;
    return Orvane::Vector2<float>(board.x + SnakePiece::CELL_PIXELS * static_cast<float>(at.x),
                                  board.y + SnakePiece::CELL_PIXELS * static_cast<float>(at.y));
}
} // namespace

SnakePiece::SnakePiece()
{
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    name = "SnakePiece";
    set_size(CELL_PIXELS, CELL_PIXELS);
    set_scale(1.0f);
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
}

void SnakePiece::set_cell(const Orvane::Vector2<int>& at)
{
    previous_cell = at;
    cell = at;
    position = cell_position(at);
}

void SnakePiece::move_to_cell(const Orvane::Vector2<int>& at)
{
    // Must be saved before cell is overwritten, or the piece behind would land on this one.
    previous_cell = cell;
    cell = at;
    position = cell_position(at);
}
} // namespace Murkhollow
