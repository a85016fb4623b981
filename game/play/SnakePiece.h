#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

namespace Murkhollow
{
// One 16 x 16 cell of the snake game: a piece of the snake's body or its food. Drawn with the engine's white
// texture in its tint, at the board cell it stands on.
class SnakePiece : public Orvane::Sprite
{
public:
    static constexpr float CELL_PIXELS = 16.0f;

    SnakePiece();
    SnakePiece(const SnakePiece&) = delete;
    SnakePiece& operator=(const SnakePiece&) = delete;

    // Both cells become `at`, and the piece moves there.
    void set_cell(const Orvane::Vector2<int>& at);
    // The previous cell becomes the current one; the piece moves to `at`.
    void move_to_cell(const Orvane::Vector2<int>& at);

    Orvane::Vector2<int> previous_cell = Orvane::Vector2<int>(-1, -1);
    Orvane::Vector2<int> cell = Orvane::Vector2<int>(-1, -1);
};
} // namespace Murkhollow
